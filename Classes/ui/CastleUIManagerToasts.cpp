#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <ranges>

#include <fmt/format.h>

#include "config/GameData.h"
#include "model/ItemGameObject.h"
#include "player/PlayerManager.h"
#include "storage/DBManager.h"
#include "ui/BaseDialog.h"
#include "ui/CastleUIManager.h"
#include "ui/LocalText.h"
#include "ui/MsgInfoBox.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

constexpr std::size_t kMaxToastBytes = 2000;
constexpr float kStaySeconds = 2;
constexpr float kShiftSeconds = 0.2f;
constexpr float kToastGap = 5;
// The soft rim of a toast's frame may touch the top of the window.
constexpr float kFrameRim = 2;
constexpr Color kMarkColor{150, 20, 20, 220};
constexpr int kMarkFontSize = 20;
constexpr float kMarkPadding = 16;
constexpr float kMarkCornerRoom = 110;

std::string gainText(const ItemObject& item) {
    if (item.getItemType() == EnumItemType::Ordinary)
        return formatText(kit::msgText("getQuestItem"), item.getNameStr());
    if (item.getCount() < 2) return formatText(kit::msgText("gainSingle"), item.getNameStr(), item.getQuality());
    return formatText(kit::msgText("getSomething"), item.getNameStr(), item.getQuality(),
                      kit::grouped(item.getCount()));
}

float pitchBetween(const Node& one, const Node& other) {
    return (one.getContentSize().height + other.getContentSize().height) / 2 + kToastGap;
}

}  // namespace

void CastleUIManager::showWeakMsgInfo(const std::string& title, const std::string& text, Vec2 position) {
    if (!getMainScene()) return;
    const std::string shown = text.size() > kMaxToastBytes ? "over maxLength!!" : text;
    tryResetWeakMsg(title, shown);
    queueToast(MsgInfoBox::create(title, shown), position);
}

void CastleUIManager::queueToast(MsgInfoBox* toast, Vec2 position) {
    if (!toast) return;
    if (position == kWindowCentre) position = getPosAt(0.5f, 0.5f);
    toast->setlanchPos(position);
    toast->setPosition(position);
    m_toasts.emplace_back(toast);
    setTimerPaused(kToastTimer, false);
}

bool CastleUIManager::tryResetWeakMsg(const std::string& title, const std::string& text) {
    const auto same =
        std::ranges::find_if(m_toasts, [&](const MsgInfoBox* toast) { return toast->isSameMsg(title, text); });
    if (same == m_toasts.end()) return false;
    (*same)->removeFromParent();
    m_toasts.erase(same);
    return true;
}

// Toasts enter one at a time, each pushing the earlier ones up, and leave when they have been read.
void CastleUIManager::checkAndShowMsgInfo(float elapsed) {
    if (!getMainScene() || director().isPaused()) return;
    if (m_toasts.empty()) return setTimerPaused(kToastTimer, true);

    for (MsgInfoBox* toast : m_toasts) {
        // One held under a banner since the last step has not been read, so it has not aged.
        if (!toast->getisMoveIn() || toast->getisMovingOut() || !toast->isVisible()) continue;
        toast->setboxDelayTime(toast->getboxDelayTime() + elapsed);
        if (toast->getboxDelayTime() <= kStaySeconds) continue;
        toast->stopAllActions();
        // One still making room for a newcomer leaves from where it was going, not across the one under it.
        toast->setPosition(toast->getlanchPos() + Vec2(0, MsgInfoBox::kRise));
        toast->moveOut(toast->getlanchPos());
    }
    holdToastsUnder(findOnScene(tag::kBanner));
    moveToastsOffDialogWords();

    const auto next = std::ranges::find(m_toasts, false, &MsgInfoBox::getisMoveIn);
    if (next == m_toasts.end() || (*next)->getisMovingIn()) return;
    MsgInfoBox* entering = *next;
    // A banner across the middle is read first, and a toast that would push the earlier ones off the top of the
    // window, or over a button of the dialog under them, waits until they have gone. Nor are the toasts pushed up into
    // one that is leaving.
    if (findOnScene(tag::kBanner) || !hasRoomFor(*entering)) return;
    if (std::ranges::any_of(m_toasts, &MsgInfoBox::getisMovingOut)) return;
    // Over an open list or a line of the screen it moves aside, rather than cut the words that it lies across or hide a
    // button.
    const Vec2 launch = entering->keptInWindow(entering->getlanchPos());
    entering->setlanchPos(launch);
    const Rect path = entering->comingInFrom(launch);
    const Vec2 aside = MsgInfoBox::shiftClearOfWords(path, MsgInfoBox::wordsOn(*getMainScene(), path), winSize(),
                                                     MsgInfoBox::controlsOn(*getMainScene(), path));
    if (aside != Vec2()) entering->setlanchPos(launch + aside);
    if (aside.y != 0) entering->setFadesInPlace();
    const auto rises = risesFor(*entering);
    const bool makesRoom = std::ranges::any_of(rises, [](const auto& rise) { return rise.second > 0; });
    entering->moveIn(entering->getlanchPos(), makesRoom ? shiftSeconds() : 0);
    getMainScene()->addChild(entering, zorder::kMessage, tag::kToast);
    shiftToastsAbove(*entering);
}

void CastleUIManager::moveToastsOffDialogWords() {
    for (MsgInfoBox* toast : m_toasts) {
        // One still on its way is judged where it comes to rest.
        if (!toast->getisMoveIn() || toast->getisMovingOut() || !toast->isVisible() || toast->getActionCount() > 0)
            continue;
        const Rect path = toast->pathBox();
        const BaseDialog* dialog = MsgInfoBox::frontDialogAcross(*getMainScene(), path);
        if (!dialog) continue;
        const Vec2 aside = MsgInfoBox::shiftClearOfWords(path, MsgInfoBox::wordsOf(*dialog), winSize(),
                                                         MsgInfoBox::controlsOf(*dialog));
        if (aside == Vec2()) continue;
        toast->runAction(act::moveBy(shiftSeconds(), aside));
        toast->setlanchPos(toast->getlanchPos() + aside);
        if (aside.y != 0) toast->setFadesInPlace();
    }
}

// The banner across the middle is read alone: the toasts that it would cross wait unseen until it has gone, and are
// then read for their whole time.
void CastleUIManager::holdToastsUnder(const Node* banner) {
    std::optional<Rect> across;
    if (banner && banner->getParent()) {
        // It opens from a line, so it is taken at its full height from the start.
        const Size size{banner->getContentSize().width * std::abs(banner->getScaleX()),
                        banner->getContentSize().height};
        const Vec2 corner = banner->getPosition() -
                            Vec2(size.width * banner->getAnchorPoint().x, size.height * banner->getAnchorPoint().y);
        const Vec2 world = banner->getParent()->convertToWorldSpace(corner);
        across = Rect(world.x, world.y, size.width, size.height);
    }
    for (MsgInfoBox* toast : m_toasts) {
        if (toast->getParent()) toast->setVisible(!across || !toast->pathBox().intersects(*across));
    }
}

// Each rises until it clears the one below, so toasts of different heights never overlap. One that was launched well
// under the newcomer stays, or it would be thrown off the top of the window.
std::vector<std::pair<MsgInfoBox*, float>> CastleUIManager::risesFor(const MsgInfoBox& entering) const {
    std::vector<std::pair<MsgInfoBox*, float>> rises;
    const MsgInfoBox* below = &entering;
    float belowLaunch = entering.getlanchPos().y;
    for (MsgInfoBox* toast : std::views::reverse(m_toasts)) {
        if (!toast->getisMoveIn() || toast->getisMovingOut()) continue;
        if (toast->getlanchPos().y + pitchBetween(*toast, entering) <= entering.getlanchPos().y) continue;
        const float clear = belowLaunch + pitchBetween(*toast, *below);
        const float rise = std::max(clear - toast->getlanchPos().y, 0.0f);
        rises.emplace_back(toast, rise);
        below = toast;
        belowLaunch = toast->getlanchPos().y + rise;
    }
    return rises;
}

bool CastleUIManager::hasRoomFor(MsgInfoBox& entering) const {
    entering.prepare();
    // A screen's own messages, such as the loot told over the map, rise outside the queue; a toast waits for them.
    const Rect path = entering.reachFrom(entering.getlanchPos());
    for (const MsgInfoBox* other : MsgInfoBox::toastsOn(*getMainScene())) {
        if (std::ranges::find(m_toasts, other) == m_toasts.end() && other->reach().intersects(path)) return false;
    }
    const float top = winSize().height + kFrameRim;
    return std::ranges::all_of(risesFor(entering), [this, top](const auto& rise) {
        const MsgInfoBox& toast = *rise.first;
        const float height = toast.getContentSize().height * toast.getScaleY();
        if (toast.getlanchPos().y + rise.second + MsgInfoBox::kRise + height / 2 > top) return false;
        // Nor may it push them onto a button of the dialog under them.
        Rect raised = toast.pathBox();
        raised.origin.y += rise.second;
        const std::vector<Rect> controls = MsgInfoBox::controlsOn(*getMainScene(), raised);
        return rise.second <= 0 ||
               std::ranges::none_of(controls, [&](const Rect& control) { return control.intersects(raised); });
    });
}

float CastleUIManager::shiftSeconds() {
    return kShiftSeconds * static_cast<float>(PlayerManager::sharedInstance()->getTimeScale());
}

void CastleUIManager::shiftToastsAbove(const MsgInfoBox& entering) {
    const float seconds = shiftSeconds();
    for (const auto& [toast, rise] : risesFor(entering)) {
        toast->runAction(act::moveBy(seconds, {0, rise}));
        toast->setlanchPos(toast->getlanchPos() + Vec2(0, rise));
    }
}

void CastleUIManager::showSaveRefused() {
    const std::string text = kit::msgText("saveRefused");
    showWeakMsgInfo("", text);
    for (MsgInfoBox* toast : m_toasts) {
        if (toast->isSameMsg("", text)) toast->setName(kSaveNoticeName);
    }
}

std::string CastleUIManager::unsavedReason() {
    const bool isFull = DBManager::getInstance()->refusal() == DBManager::Refusal::DiskFull;
    return kit::msgText(isFull ? "unsavedDiskFull" : "unsavedNoWrites");
}

void CastleUIManager::showUnsavedMark() {
    Layer* scene = getMainScene();
    if (!scene) return;
    if (Node* earlier = scene->getChildByName(kUnsavedMarkName)) earlier->removeFromParent();
    Label* words = kit::label(unsavedReason() + "\n" + kit::msgText("unsavedFreeSpace"), kMarkFontSize);
    words->setAlignment(Align::Center);
    const Size box{words->getContentSize().width + 2 * kMarkPadding, words->getContentSize().height + kMarkPadding};
    ColorLayer* mark = ColorLayer::create(kMarkColor, box);
    mark->setAnchorIgnored(false);
    mark->setAnchorPoint(anchor::kTop);
    mark->setPosition(getPosAt(0.5f, 1));
    // Clear of the buttons in the top corners, however narrow the window.
    mark->setScale(std::min(1.0f, (winSize().width - 2 * kMarkCornerRoom) / box.width));
    words->setPosition(box.width / 2, box.height / 2);
    mark->addChild(words);
    scene->addChild(mark, zorder::kTopmost, kUnsavedMarkName);
}

void CastleUIManager::hideUnsavedMark() {
    if (Node* mark = getMainScene() ? getMainScene()->getChildByName(kUnsavedMarkName) : nullptr)
        mark->removeFromParent();
}

void CastleUIManager::removeMsgBoxFromVector(const MsgInfoBox* toast) {
    eraseFirst(m_toasts, toast);
}

void CastleUIManager::stopAndRemoveMsgInfo() {
    for (MsgInfoBox* toast : std::exchange(m_toasts, {})) toast->removeFromParent();
}

MsgInfoBox* CastleUIManager::getGainItemMsg(ItemGameObject* icon) {
    return icon ? MsgInfoBox::create("", gainText(*icon->getItem())) : nullptr;
}

void CastleUIManager::showGainItemMsgInfo(ItemGameObject* icon, Vec2 position) {
    queueToast(getGainItemMsg(icon), position);
}

void CastleUIManager::showResItemMsginfo(int unitId, int count, Vec2 position) {
    const baseItemInfo* row = GameData::getItemInfoFromMap(unitId);
    if (!row) return;
    const std::string name = localText(row->local_name);
    queueToast(MsgInfoBox::create("", formatText(kit::msgText("getSomething"), name, IQNormal, kit::grouped(count))),
               position);
}

void CastleUIManager::pushAndShowItem(ItemObject* item) {
    if (item) showAllDropItemMsg({item});
}

void CastleUIManager::showAllDropItemMsg(const RefVector<ItemObject>& items) {
    std::map<std::string, int> totals;
    for (const ItemObject* item : items) totals[item->getNameStr()] += item->getCount();

    std::string lines;
    for (const auto& [name, count] : totals) lines += fmt::format("[{} x{}]\n", name, kit::grouped(count));
    if (!lines.empty()) showWeakMsgInfo(kit::msgText("getResource"), lines, getPosAt(0.5f, 0.4f));
}

void CastleUIManager::showExtendLocalMsg(const std::string& key) {
    const std::string text = localText("LC_EXTEND_" + key);
    if (text.empty()) return printAssertInfo("not find local info " + key);
    showWeakMsgInfo("", text);
}
