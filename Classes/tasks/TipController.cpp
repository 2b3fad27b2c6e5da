#include "tasks/TipController.h"

#include <algorithm>

#include "app/CSBCreator.h"
#include "castle/heroes/HeadListLayer.h"
#include "storage/KeyValueDAO.h"
#include "ui/CastleUIManager.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

constexpr char kPointerLayout[] = "tip_node.csb";
constexpr int kPointerTag = 249;
constexpr Vec2 kHandPosition{27, 0};
constexpr float kSpeechBoxHeight = 60;
constexpr float kSpeechBoxSlack = 1.2f;

// The way the hand comes in, numbered like the layout's clips, and where that leaves room for the words.
struct Direction {
    int clip;
    Vec2 textAnchor;
};
constexpr Direction kUpRight{1, anchor::kBottomLeft};
constexpr Direction kDownRight{2, anchor::kTopLeft};
constexpr Direction kDownLeft{3, anchor::kTopRight};
constexpr Direction kUpLeft{4, anchor::kBottomRight};

// A step names a clip to come from a corner of its choosing. The words of a clip from the left stand left of the
// hand, as the rule below puts them; those of any other stand to the right.
Direction directionNamed(const std::string& aniName) {
    for (const Direction& direction : {kDownLeft, kUpLeft}) {
        if (aniName == formatText("tipAnim_%d", direction.clip)) return direction;
    }
    return kUpRight;
}

Direction directionAt(Vec2 point) {
    const Size window = winSize();
    const bool isHigh = point.y >= window.height / 2;
    if (point.x < window.width / 4) return isHigh ? kDownRight : kUpRight;
    if (point.x < window.width / 2) return isHigh ? kUpLeft : kDownLeft;
    return isHigh ? kDownLeft : kUpLeft;
}

Node* findPointer() {
    const Scene* scene = director().getRunningScene();
    return scene ? scene->getChildByTag(kPointerTag) : nullptr;
}

// Hidden, and made if the scene has none yet.
Node* preparePointer() {
    Node* pointer = findPointer();
    if (Scene* scene = director().getRunningScene(); scene && !pointer) {
        pointer = CSBCreator::create(kPointerLayout);
        scene->addChild(pointer, zorder::kTutorial, kPointerTag);
    }
    if (pointer) pointer->setVisible(false);
    return pointer;
}

// A clip starts from the pose that it finds, so the last one's must be undone.
void restHand(Node& hand) {
    hand.setPosition(kHandPosition);
    hand.require("wrist")->setRotation(0);
    hand.require("finger")->setPosition({});
}

void showSpeech(Text& words, const std::string& text, Direction direction) {
    kit::setText(&words, text);
    const Size size = words.getContentSize();
    NineSlice* box = NineSlice::create("diaoldb.png", {size.width * kSpeechBoxSlack, kSpeechBoxHeight});
    box->setPosition(size.center());
    words.removeAllChildren();
    words.addChild(box, -1);
    words.setAnchorPoint(direction.textAnchor);
    words.setPosition(kHandPosition);
}

}  // namespace

TipController* TipController::create() {
    return make<TipController>();
}

TipController::~TipController() {
    hideTipAni();
}

bool TipController::init() {
    if (const Node* pointer = preparePointer()) kit::setText(pointer->require("tip_text"), "");
    return true;
}

bool TipController::loadTipShowed(const std::string& key) {
    m_tipShowed = KeyValueDAO::loadIntValue(key) != 0;
    return m_tipShowed;
}

void TipController::saveTipShowed(bool showed) {
    m_tipShowed = true;
    KeyValueDAO::saveIntValue(m_tipShowedKey, showed ? 1 : 0);
}

Node* TipController::advanceTo(int id, Node* target) {
    if (m_tipShowed) return nullptr;
    const bool applies = id == m_curTip.id ? !isTipAniVisible() : id == m_curTip.nextId;
    if (!applies) return nullptr;
    hideTipAni();
    if (id == kFinished) saveTipShowed(true);
    if (id < 0 || id >= static_cast<int>(m_tipList.size())) return nullptr;
    m_curTip = m_tipList[id];
    return target ? target : m_curTip.node.get();
}

void TipController::showNextTip(int id, Node* target) {
    if (const Node* node = advanceTo(id, target)) {
        showTipAni(getNodeWroldpt(node, m_curTip.offset), m_curTip.text, m_curTip.aniName);
    }
}

void TipController::showNextTipOnHeadList(int id, Node* target) {
    const Node* node = advanceTo(id, target);
    const HeadListLayer* list = node ? CastleUIManager::sharedInstance()->getHeadListLayer() : nullptr;
    if (!list) return;
    const Vec2 point{list->getMoveDistance() + node->getPositionX(), getNodeWroldpt(node, m_curTip.offset).y};
    showTipAni(point, m_curTip.text, m_curTip.aniName);
}

// A step that names its clip keeps it while its panel slides in, so that its words can stand clear of the panel's.
void TipController::showNextTipOnShowAnimationDialog(int id, Vec2 slide, Node* target) {
    const Node* node = advanceTo(id, target);
    if (!node) return;
    const Vec2 point = getNodeWroldpt(node, m_curTip.offset);
    showTipAni({point.x + slide.x, point.y > slide.y ? point.y - slide.y : point.y}, m_curTip.text, m_curTip.aniName);
}

void TipController::jumpTo(int id) {
    if (m_tipShowed) return;
    hideTipAni();
    if (id >= 1 && id < static_cast<int>(m_tipList.size())) m_curTip = m_tipList[id];
}

void TipController::showSpecificTip(int id) {
    jumpTo(id);
    showNextTip(id);
}

void TipController::showSpecificTipOnShowAnimationDialog(int id, Vec2 slide) {
    jumpTo(id);
    showNextTipOnShowAnimationDialog(id, slide);
}

// The offset is a share of the target as it is drawn: a panel shrunk to fit a narrow window is pointed at the same
// widget as on a wide one.
Vec2 TipController::getNodeWroldpt(const Node* node, Vec2 offset) {
    const Vec2 share = node->getContentSize().at(offset);
    const Vec2 point = node->getPosition() + Vec2(share.x * node->getScaleX(), share.y * node->getScaleY());
    return node->getParent() ? node->getParent()->convertToWorldSpace(point) : point;
}

void TipController::showTipAni(Vec2 worldPoint, const std::string& text, std::string aniName) {
    Node* pointer = preparePointer();
    if (!pointer) return;
    pointer->stopAllActions();
    pointer->setPosition(pointer->getParent()->convertToNodeSpace(worldPoint));
    restHand(*pointer->require("shouzhi"));

    const Direction direction = aniName.empty() ? directionAt(pointer->getPosition()) : directionNamed(aniName);
    if (aniName.empty()) aniName = formatText("tipAnim_%d", direction.clip);
    showSpeech(*pointer->require<Text>("tip_text"), text, direction);
    if (Action* pointing = CSBCreator::createTimeline(kPointerLayout, aniName)) pointer->runAction(pointing);
    pointer->setVisible(true);
}

void TipController::hideTipAni() {
    if (Node* pointer = findPointer()) pointer->stopAllActions();
    setTipVisible(false);
}

void TipController::setTipVisible(bool visible) {
    if (Node* pointer = findPointer()) pointer->setVisible(visible);
}

bool TipController::isTipAniVisible() {
    const Node* pointer = findPointer();
    return pointer && pointer->isVisible();
}

std::optional<Rect> TipController::shownSpeechBox() {
    if (!isTipAniVisible()) return std::nullopt;
    const Node* words = findPointer()->require("tip_text");
    Rect box = words->getWorldBox();
    for (const Node* child : words->getChildren()) box = box.united(child->getWorldBox());
    return box;
}
