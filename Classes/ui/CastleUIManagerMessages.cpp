/*
 * Puts short messages and notices on the main scene: the banner, speech bubbles, the information
 * and waiting boxes and the message layer. Except for the speech bubbles, an overlay is found
 * again by a tag or name on its parent, so a repeated call can reuse, replace or skip the one that
 * is up. The banner also works with the toast queue, hiding the toasts it would cover. Without a
 * main scene these calls do nothing.
 */
#include "app/CSBCreator.h"
#include "battle/actor/RoundActor.h"
#include "battle/flow/GameControlManager.h"
#include "battle/view/HeroTalkDialog.h"
#include "castle/town/MainCastle.h"
#include "config/StringManager.h"
#include "storage/KeyValueDAO.h"
#include "storage/StorageKeys.h"
#include "ui/CastleUIManager.h"
#include "ui/Markup.h"
#include "ui/MsgInfoBubble.h"
#include "ui/MsgInfoLayer.h"
#include "ui/TipsDialog.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

constexpr int kBannerFontSize = 36;
constexpr float kBannerOpenSeconds = 0.4f;
constexpr float kBannerImageGap = 20;
constexpr float kBannerSideRoom = 150;

constexpr Vec2 kTalkAboveFeet{0, 290};
constexpr float kTalkAtPointScale = 0.7f;
constexpr char kWaitingBoxName[] = "watingTip";

// The banner spans the window, while its height comes from the image. The text keeps
// kBannerSideRoom free on both sides: in a window 1280 wide it wraps at 1280 - 2 * 150 = 980.
Node* makeBanner() {
    NineSlice* banner = NineSlice::create("xiaoxi_bg.png");
    banner->setContentSize({winSize().width, banner->getOriginalSize().height});
    Label* content = kit::label("", kBannerFontSize);
    content->setMaxWidth(winSize().width - 2 * kBannerSideRoom);
    content->setPosition(banner->getContentSize().center());
    banner->addChild(content, 0, "content");
    return banner;
}

// The bubble gets no tag, so a new line of speech does not replace an earlier one. Without a scene
// no bubble is created at all.
void talk(Node* scene, const std::string& text, Uitype kind, Vec2 position, float scale) {
    HeroTalkDialog* bubble = scene ? HeroTalkDialog::create() : nullptr;
    if (!bubble) return;
    scene->addChild(bubble, zorder::kMessage);
    bubble->setUIPos(kind, position, scale);
    bubble->showHeroTalk(text, kind);
}

}  // namespace

// A banner that is still up is reused: it takes the new text and image and opens again from the
// start. The image is optional, and seconds counts from the end of the opening, so a value of 2
// keeps the banner for about 2.4 seconds.
void CastleUIManager::showImportantInfo(const std::string& text, float seconds, Sprite* image) {
    if (canOpen(tag::kBanner)) getMainScene()->addChild(makeBanner(), zorder::kBanner, tag::kBanner);
    Node* banner = findOnScene(tag::kBanner);
    if (!banner) return;

    Node* content = banner->getChildByName("content");
    kit::setText(content, text);
    // Removed even when this call brings no image, or the earlier picture would stay beside the
    // new text.
    banner->removeChildByName("image");
    if (image) {
        // Measured after the text is set, since the label's left edge depends on it. With that
        // edge at 400 and an image 60 wide, x is 400 - 20 - 30 = 350, which leaves the gap of 20.
        const float x = content->getBoundingBox().minX() - kBannerImageGap - image->getBoundingBox().size.width / 2;
        image->setPosition(x, content->getPositionY());
        banner->addChild(image, 0, "image");
    }

    // An earlier sequence ends in removeSelf; left running, it would take the banner away in the
    // middle of the new message.
    banner->stopAllActions();
    banner->setPosition(getPosAt(0.5f, 0.5f));
    banner->setScale(1, 0);
    banner->runAction(act::sequence(act::scaleTo(kBannerOpenSeconds, 1), act::delay(seconds), act::removeSelf()));
    // Called once the banner has its position, which decides the toasts to hide. They vanish now
    // rather than at the next timer step.
    holdToastsUnder(banner);
}

// A node carries one bubble at a time, so the earlier one goes first. When no owner is given, the
// node itself becomes the owner.
MsgInfoBubble* CastleUIManager::showMsgBubbleOn(Node* node, const std::string& title, const std::string& text,
                                                Vec2 position, EnumOritation side, Node* owner, Size size) {
    if (!node) return nullptr;
    hideMsgBubbleOn(node);
    MsgInfoBubble* bubble = MsgInfoBubble::create(title, text, size);
    node->addChild(bubble, zorder::kTopmost, tag::kBubble);
    bubble->lanchAtPos(position, side, 0);
    bubble->setOwner(owner ? owner : node);
    return bubble;
}

void CastleUIManager::hideMsgBubbleOn(Node* node) {
    if (node) node->removeChildByTag(tag::kBubble);
}

void CastleUIManager::showHeroTalkDailog(const std::string& text, Uitype kind, Vec2 position) {
    talk(getMainScene(), text, kind, position, kTalkAtPointScale);
}

// The facing comes from the battle's control manager, not from the fighter. The tail is on the
// side opposite to it: facing left gives TailRight.
void CastleUIManager::showHeroTalkDailog(RoundActor* fighter, const std::string& text) {
    if (!fighter) return;
    const bool facesLeft = GameControlManager::sharedInstance()->getHeroFace() == EFaceOritation::Left;
    talk(getMainScene(), text, facesLeft ? Uitype::TailRight : Uitype::TailLeft,
         fighter->getWorldPosition() + kTalkAboveFeet, 1);
}

void CastleUIManager::showTipsDialog() {
    if (getMainScene()) openCentred(TipsDialog::create(), zorder::kNotice, tag::kTips, DialogAniNone, true);
}

// Works only while the main scene is a MainCastle. An open box is removed before the new one
// loads, so a layout that fails to load leaves none on screen.
void CastleUIManager::showInformationBox(int number, const std::string& content) {
    auto* castle = dynamic_cast<MainCastle*>(getMainScene());
    if (!castle) return;
    castle->removeChildByTag(tag::kInformationBox);
    Node* box = CSBCreator::create("info_panel.csb");
    if (!box) return;

    StringManager::sharedInstance()->initLocationText("info_panel", box);
    kit::onClick(box->require<Button>("btnClose"), [this] { hideInformationBox(); });
    kit::setText(box->require("txt_content"), content);
    kit::setText(box->require("txt_time"), std::to_string(number));
    box->setPosition(getPosAt(0.5f, 0.5f));
    castle->addChild(box, zorder::kInformationBox, tag::kInformationBox);
}

void CastleUIManager::hideInformationBox() {
    auto* castle = dynamic_cast<MainCastle*>(getMainScene());
    if (!castle) return;
    castle->removeChildByTag(tag::kInformationBox);
    // Closing counts as having read: the newest notice is stored as the shown one. This happens
    // even if no box was open.
    KeyValueDAO::saveIntValue(key::kShownNotice, KeyValueDAO::loadIntValue(key::kNewestNotice));
}

void CastleUIManager::showWaitingBox() {
    Layer* scene = getMainScene();
    // The name lookup keeps a second box from being stacked on the first, so one hideWaitingBox is
    // enough however often this was called.
    Node* box = scene && !scene->getChildByName(kWaitingBoxName) ? CSBCreator::create("watingTip.csb") : nullptr;
    if (!box) return;

    box->setPosition(getPosAt(0.5f, 0.4f));
    scene->addChild(box, zorder::kTopmost, kWaitingBoxName);
    kit::setText(box->require("LC_connect_server"), kit::msgText("msg_payingIap"));
    if (Node* icon = box->require("icon")) icon->runAction(act::repeatForever(act::rotateBy(1, 360)));
}

void CastleUIManager::hideWaitingBox() {
    if (Layer* scene = getMainScene()) scene->removeChildByName(kWaitingBoxName);
}

// The layer is created on first need; later messages are pushed to the same one.
void CastleUIManager::showMsgInfo(const std::string& title, const std::string& text) {
    if (canOpen(tag::kMessageLayer))
        getMainScene()->addChild(MsgInfoLayer::create(), zorder::kMessage, tag::kMessageLayer);
    if (auto* layer = findOnScene<MsgInfoLayer>(tag::kMessageLayer)) layer->pushMsg({title, text});
}

// The finger is taken out of its layout and returned without a parent, so the caller has to add it
// to a node. Null if the layout or the finger in it is not found.
Node* CastleUIManager::createFinger() {
    const Node* layout = CSBCreator::create("tip_node.csb");
    Node* finger = layout ? layout->require("shouzhi") : nullptr;
    if (finger) finger->removeFromParent(false);
    return finger;
}

RichText* CastleUIManager::generateRichText(const std::string& markup, Size size, int fontSize) {
    RichText* rich = markup::richText(markup::parse(markup), fontSize);
    rich->setContentSize(size);
    return rich;
}
