/*
 * Runs a confirmation dialog on widgets looked up by name in its layout. addEvents() gives all
 * three buttons a handler that closes the dialog, and the setOn...Click() methods swap it for a
 * caller's callback tied to an owner. The owners sit in one list of weak pointers, watched by a
 * scheduled check that closes the dialog when one of them has gone. The price line and the rich
 * title are built on request and placed by nodes of the layout.
 */
#include "ui/YesNoDialog.h"

#include "config/StringManager.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

constexpr char kTitleName[] = "LC_title_text";
constexpr char kBodyName[] = "lc_content_text";
constexpr char kAmountFont[] = "res/fonts/King_Arthur_Legend.ttf";

constexpr float kCooldownSeconds = 3;
constexpr Size kPriceLineSize{300, 50};
constexpr Vec2 kPriceLineOffset{0, -10};
constexpr float kPriceIconScale = 0.75f;
constexpr int kCaptionOpacity = 250;
constexpr Vec2 kPriceShadowOffset{2, -2};
constexpr Size kRichTitleSize{350, 42};
constexpr char kOwnerWatch[] = "ownerWatch";

}  // namespace

YesNoDialog* YesNoDialog::create() {
    return make<YesNoDialog>("YesNoDialog.csb");
}

// The widget pointers are null until this has run. setOkMode() and replaceClick() pass over a null
// button, so calling them earlier changes nothing.
void YesNoDialog::addEvents() {
    BaseDialog::addEvents();
    m_yesButton = bindClosingButton("LC_yes_btn");
    m_noButton = bindClosingButton("LC_no_btn");
    m_okButton = bindClosingButton("LC_ok_btn");

    m_checkBox = require<CheckBox>("CheckBox");
    m_checkBoxCaption = require<Text>("LC_text_pass_des");
    setShown("CheckBox", false);
    setShown("LC_text_pass_des", false);
    kit::placeRightOf(m_checkBoxCaption, m_checkBox, kit::kCheckBoxGap);
}

Button* YesNoDialog::bindClosingButton(const std::string& name) {
    Button* button = kit::outlineTitle(require<Button>(name));
    return kit::onClick(button, [this, button] {
        // Part of the default handler only: a button that is given a callback no longer starts
        // this cooldown.
        button->startCooldown(kCooldownSeconds);
        hideDialog(true);
    });
}

void YesNoDialog::setContent(const std::string& text, const std::string& title) {
    setText(kTitleName, title.empty() ? kit::msgText("confirmTitle") : title);
    setText(kBodyName, text);
}

void YesNoDialog::setContentQiut(const std::string& text, const std::string& title) {
    if (Text* body = require<Text>(kBodyName)) body->setAlignment(Align::Center);
    setContent(text, title);
}

void YesNoDialog::setOkMode(bool singleOk) {
    for (Button* button : {m_yesButton, m_noButton, m_okButton}) {
        if (!button) continue;
        // With singleOk true, only the OK button compares equal. With false, OK gives true ==
        // false and is switched off, while yes and no give false == false and stay on.
        const bool wanted = (button == m_okButton) == singleOk;
        button->setEnabled(wanted);
        button->setVisible(wanted);
    }
}

void YesNoDialog::setPrice(enumResourceType resource, bool isCost, int amount) {
    const Node* spot = require("price_loc");
    if (!spot) return;
    // A further call replaces the line instead of stacking a second one on it. When the layout has
    // no spot, the method has already returned and an existing line stays.
    if (m_priceLine) m_priceLine->removeFromParent();

    m_priceLine = RichText::create();
    m_priceLine->addText(kit::msgText(isCost ? "costInfo" : "gainInfo") + "  ",
                         {.font = StringManager::sharedInstance()->getFontName(),
                          .size = 28,
                          .color = (isCost ? colors::kRed : colors::kGreen).withAlpha(kCaptionOpacity),
                          .shadowColor = colors::kBlack.withAlpha(kCaptionOpacity),
                          .shadowOffset = kPriceShadowOffset});
    // A resource without an icon still gets its caption and amount.
    if (const std::string icon = kit::resourceIcon(resource); !icon.empty())
        m_priceLine->addPicture(icon, kPriceIconScale);
    m_priceLine->addText(
        kit::grouped(amount),
        {.font = kAmountFont, .size = 20, .shadowColor = colors::kBlack, .shadowOffset = kPriceShadowOffset});
    m_priceLine->setAlignment(Align::Center);
    m_priceLine->setContentSize(kPriceLineSize);
    m_priceLine->setPosition(spot->getPosition() + kPriceLineOffset);
    getRoot()->addChild(m_priceLine, 0, "priceLine");
}

void YesNoDialog::setRichTitleEnabale(bool enabled) {
    // Runs whether the title is being enabled or disabled, so there is at most one rich title. The
    // pointer is cleared along with the removal because the early return below would otherwise
    // leave it pointing at a removed node.
    if (m_richTitle) std::exchange(m_richTitle, nullptr)->removeFromParent();
    const Node* title = require(kTitleName);
    if (!enabled || !title) return;

    m_richTitle = RichText::create();
    m_richTitle->setContentSize(kRichTitleSize);
    m_richTitle->setPosition(title->getPosition());
    getRoot()->addChild(m_richTitle);
}

void YesNoDialog::setOnYesClick(const Object* owner, Callback callback) {
    replaceClick(m_yesButton, owner, std::move(callback));
}

void YesNoDialog::setOnNoClick(const Object* owner, Callback callback) {
    replaceClick(m_noButton, owner, std::move(callback));
}

void YesNoDialog::setOnOkClick(const Object* owner, Callback callback) {
    replaceClick(m_okButton, owner, std::move(callback));
}

void YesNoDialog::replaceClick(Button* button, const Object* owner, Callback callback) {
    if (!button) return;
    button->setActsOnce(false);  // whether the dialog stays open is the callback's to say
    // Without an owner there is nothing to watch: the callback is bound directly and the owner
    // list stays as it is.
    if (!owner) return button->onClick(Widget::ClickHandler(std::move(callback)));
    if (!contains(m_owners, owner)) m_owners.emplace_back(owner);
    // The owner is captured weakly. A strong capture would keep it alive as long as the handler,
    // and closeWithOwners() would not see it go.
    button->onClick([this, owner = WeakPtr<const Object>(owner), callback = std::move(callback)](Widget* sender) {
        const RefPtr<const Object> kept = owner.lock();
        kept ? callback(sender) : hideDialog(true);
    });
    // One watch under one name serves every button, since closeWithOwners() goes through the whole
    // list.
    schedule(kOwnerWatch, 0, [this](float) { closeWithOwners(); });
}

// A question left behind by a dialog that has gone goes too.
void YesNoDialog::closeWithOwners() {
    // One lost owner is enough: if yes and no belong to different owners and only one of them has
    // gone, the dialog still closes.
    if (std::ranges::all_of(m_owners, &WeakPtr<const Object>::isAlive)) return;
    unschedule(kOwnerWatch);
    hideDialog(true);
}

void YesNoDialog::setYesButtonTitle(const std::string& title) {
    kit::setText(m_yesButton, title);
}

void YesNoDialog::setNoButtonTitle(const std::string& title) {
    kit::setText(m_noButton, title);
}

void YesNoDialog::setOkButtonTitle(const std::string& title) {
    kit::setText(m_okButton, title);
}
