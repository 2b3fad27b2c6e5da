/*
 * Asks the player for something: a rating, a visit to the store or a line of text. The two
 * questions go through kit::confirm with a plain function for yes. The edit box is made once by
 * createEditBox, then shown and hidden repeatedly by a caller that keeps the node, with a guard
 * layer beneath it while it is up.
 */
#include "app/CSBCreator.h"
#include "battle/view/ActionCreator.h"
#include "config/StringManager.h"
#include "platform/QuickSDKMgr.h"
#include "player/PlayerManager.h"
#include "storage/KeyValueDAO.h"
#include "ui/CastleUIManager.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

constexpr char kRatingCountdownKey[] = "askCommentCD";
constexpr int kChancesBetweenRatingRequests = 3;

constexpr char kFieldName[] = "editbox";
constexpr Size kFieldSize{270, 45};
constexpr float kFieldFontSize = 28;
constexpr Vec2 kEditBoxDrop{0, -150};
constexpr float kEditBoxSlideSeconds = 0.2f;

Size panelSize(const Node& box) {
    const Node* panel = box.getChildByName("bg");
    return panel ? panel->getContentSize() : Size{};
}

void onYesCommentClicked() {
    QuickSDKMgr::getInstance()->gotoAppstore();
}

void onConfirmGotoStoreYes() {
    CastleUIManager::sharedInstance()->onGotoStore();
}

}  // namespace

void CastleUIManager::showCommentRequire() {
    if (!getMainScene() || PlayerManager::sharedInstance()->getHasComment()) return;

    const int countdown = KeyValueDAO::loadIntValue(kRatingCountdownKey);
    // Saved before asking, so the count restarts whatever the answer. A stored 0 asks and saves 3;
    // the next three calls find 3, 2 and 1 and stay silent, and the fourth asks again.
    KeyValueDAO::saveIntValue(kRatingCountdownKey, countdown < 1 ? kChancesBetweenRatingRequests : countdown - 1);
    if (countdown >= 1) return;
    kit::confirm(this, {.text = kit::uiText("comment_require"),
                        .title = kit::uiText("comment_require_title"),
                        .onYes = onYesCommentClicked,
                        .zOrder = zorder::kNotice,
                        .tag = tag::kRating,
                        .closesOnOutsideTap = false});
}

void CastleUIManager::showGotoStoreRequire() {
    kit::confirm(this, {.text = kit::msgText("buyGemConfirm"),
                        .onYes = onConfirmGotoStoreYes,
                        .zOrder = zorder::kGotoStore,
                        .tag = tag::kGotoStore,
                        .closesOnOutsideTap = false});
}

// The box is returned without a parent; showEditBox puts it on the scene. Null if the layout or
// the spot for the field is missing.
Node* CastleUIManager::createEditBox(const std::string& title, const std::string& hint) {
    Node* box = CSBCreator::create("textfield.csb");
    const Node* spot = box ? box->require("editBoxBg") : nullptr;
    if (!spot) return nullptr;

    EditBox* field = EditBox::create(kFieldSize, "xt1.png");
    field->setPosition(spot->getPosition());
    field->setFontName(StringManager::sharedInstance()->getFontName());
    field->setFontSize(kFieldFontSize);
    field->setTextColor(colors::kWhite);
    field->setPlaceholderColor(colors::kGray);
    box->addChild(field, 0, kFieldName);

    StringManager::sharedInstance()->initLocationText("textfield", box);
    // Follows initLocationText, so that the caller's title is the one that stays.
    setEditBoxContent(box, title, hint);
    return box;
}

// The box must not be null. The hint is fitted to the field's width using the same font and size
// as the field.
void CastleUIManager::setEditBoxContent(Node* box, const std::string& title, const std::string& hint) {
    kit::setText(box->require("LC_txt_title"), title);
    EditBox* field = box->require<EditBox>(kFieldName);
    if (!field) return;
    StringManager* strings = StringManager::sharedInstance();
    const auto width = static_cast<int>(field->getContentSize().width);
    field->setPlaceholder(strings->getContentByPixel(hint, width, strings->getFontName(), kFieldFontSize));
}

void CastleUIManager::showEditBox(Node* box, const std::string& title, const std::string& hint,
                                  std::function<void()> onShown) {
    Layer* scene = getMainScene();
    if (!scene) return showWeakMsgInfo("", "not found mainscene");
    if (!box) return;

    // The box may still be on the scene from its last use, and then it must not be added twice.
    if (box->getParent() != scene) scene->addChild(box, zorder::kEditBox);
    // Ends a slide still under way and an earlier onShown still waiting. It has to precede
    // moveInFrom, or it would stop the new slide too.
    box->stopAllActions();
    box->setVisible(true);
    ActionCreator::moveInFrom(box, EnumOritation::Above, kEditBoxDrop, kEditBoxSlideSeconds, panelSize(*box));
    // Runs when the slide is over; hiding the box sooner drops the call, because hideEditBox stops
    // the box's actions.
    if (onShown) box->runAction(act::callAfter(kEditBoxSlideSeconds, std::move(onShown)));
    // The box is kept between uses; what was typed last time, taken or refused, is not to be typed after.
    if (EditBox* field = box->find<EditBox>(kFieldName)) field->setText("");
    setEditBoxContent(box, title, hint);
    // The guard reads the box's z order, so the box must be on the scene by now.
    showGuardModalLayer(box, true, tag::kGuard);
}

void CastleUIManager::hideEditBox(Node* box) {
    if (!box) return;
    // The box stays on stage, out of sight, and must not keep the keyboard.
    box->stopAllActions();
    if (EditBox* field = box->find<EditBox>(kFieldName)) field->blur();
    ActionCreator::moveOutTo(box, EnumOritation::Above, kEditBoxSlideSeconds, panelSize(*box));
    // False leaves the guard's target in place, since the box is needed again.
    hideGuardModalLayer(false, tag::kGuard);
}
