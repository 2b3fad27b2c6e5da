/*
 * Draws an item as one node with a frame, a picture and a level or count label, and turns touches
 * on it into drags. init builds the node first, then the sprites, then the label, since each step
 * uses what the one before made. The touch callbacks record positions and steer a running drag:
 * startDragMode puts a copy of the picture beside m_topNode, onTouchMoved moves it, and
 * stopDragMode clears it away and reports to m_dragAgent.
 */
#include "model/ItemGameObject.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/HueHelper.h"
#include "battle/actor/RoundActor.h"
#include "battle/view/ParticleManager.h"
#include "config/TextUtil.h"
#include "ui/CastleUIManager.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

enum ZOrder { kBackgroundZ, kPictureZ, kLabelZ, kSelectionZ };

// The label's bottom-right corner, from the picture, which stands at the origin. On the picture, it keeps to the
// picture's lower edge, which is 36 points below its centre.
constexpr Vec2 kLabelCorner{31, -69};
constexpr Vec2 kLabelCornerOnPicture{31, -36};
constexpr int kCountFontSize = 22;
constexpr int kLevelFontSize = 20;
constexpr int kParticleTag = 100;

constexpr float kLongPressSeconds = 0.3f;
constexpr float kLongPressSlack = 15;
constexpr int kLiftedOpacity = 128;

std::string countText(int count) {
    return count == 1 ? "" : kit::grouped(count);
}

}  // namespace

ItemGameObject* ItemGameObject::create(ItemObject* item) {
    return make<ItemGameObject>(item);
}

ItemGameObject::~ItemGameObject() {
    // An icon whose init was refused has no item and no node, so there is nothing to undo.
    if (!m_item) return;
    if (m_item->getHueValue() != 0) HueHelper::getInstance()->releaseHues(m_item->getUnitID());
    // Nobody is told: the observers must not be handed a dying icon.
    leaveDragMode();
    // The listener's callbacks hold a bare this, and others may still hold the node, so the
    // listener must come off before the icon is gone. With drag mode already left, stopDragMode
    // returns without a report.
    setDragEnabled(false);
}

bool ItemGameObject::init(ItemObject* item) {
    if (!item) return false;
    m_item = item;
    m_labelCorner = kLabelCorner;
    initNode();
    initSprite(item->getTextureFile());

    // Equipment and Honour items show a level where others show a count. A stack whose count or
    // maximum is 0 gets no label here.
    if (item->isEquipment() || item->getItemType() == EnumItemType::Honour) {
        initLevelLabel(item->getLevel());
    } else if (item->getCount() > 0 && item->getMaxCount() > 0) {
        initCountLabel(item->getCount());
    }
    return true;
}

void ItemGameObject::initNode() {
    m_node = Node::create();
    m_node->setCascadeOpacityEnabled(true);
    setDragEnabled(true);
}

void ItemGameObject::initSprite(const std::string& file) {
    m_background = kit::sprite(m_item->getBgFile());
    m_node->addChild(m_background, kBackgroundZ);
    m_sprite = kit::sprite(file);
    applyHue(m_sprite);
    m_node->addChild(m_sprite, kPictureZ);
}

void ItemGameObject::applyHue(Sprite* sprite) const {
    if (m_item->getHueValue() != 0)
        HueHelper::getInstance()->setHue(m_item->getUnitID(), sprite, m_item->getHueValue(), true);
}

void ItemGameObject::showLabel(const std::string& text, int fontSize) {
    // An existing label only gets the new text; fontSize and the corner count when the label is
    // made.
    if (m_label) return m_label->setString(text);
    m_label = kit::label(text, fontSize);
    m_label->setAnchorPoint(anchor::kBottomRight);
    m_label->setPosition(m_sprite->getPosition() + m_labelCorner);
    m_node->addChild(m_label, kLabelZ);
}

// The corner is kept, so that a label made later stands there too. Switching to the picture lifts
// the label by 33 points, from 69 to 36 below the centre.
void ItemGameObject::setLabelOnPicture(bool onPicture) {
    m_labelCorner = onPicture ? kLabelCornerOnPicture : kLabelCorner;
    if (m_label) m_label->setPosition(m_sprite->getPosition() + m_labelCorner);
}

void ItemGameObject::initCountLabel(int count) {
    showLabel(countText(count), kCountFontSize);
}

void ItemGameObject::initLevelLabel(int level) {
    if (level <= 0) return;
    showLabel("", kLevelFontSize);
    kit::setIconLevel(m_label, level, kLevelFontSize, getFrameWidth());
}

float ItemGameObject::getFrameWidth() const {
    const float frame = m_background ? m_background->getBoundingBox().size.width : 0;
    return frame > 0 ? frame : m_sprite->getBoundingBox().size.width;
}

void ItemGameObject::resetLevelLabel(int level) {
    initLevelLabel(level);
}

void ItemGameObject::setCountLabel(int count) {
    if (m_item->getMaxCount() > 1) initCountLabel(count);
}

int ItemGameObject::getCountLabel() const {
    const int shown = m_label ? text::toInt(m_label->getString()) : 0;
    // An empty label stands for a single item, as countText writes it, so it is read back as 1.
    return shown == 0 ? 1 : shown;
}

void ItemGameObject::setBgVisible(bool visible) {
    m_background->setVisible(visible);
}

// Hands a 0 on as well, which applyHue would skip, since the picture may carry an earlier hue.
void ItemGameObject::setHue(int hue) {
    m_item->setHueValue(static_cast<float>(hue));
    HueHelper::getInstance()->setHue(m_item->getUnitID(), m_sprite, m_item->getHueValue(), true);
}

void ItemGameObject::showParticle() {
    ParticleSystem* glitter = ParticleManager::sharedInstance()->getParticleWithType(ParticleType::Blink);
    if (!glitter) return;
    const Color color = RoundActor::getColorByQuality(m_item->getQuality());
    glitter->setStartColor(color);
    glitter->setEndColor(color);
    glitter->setPositionType(ParticleSystem::PositionType::Relative);
    glitter->setPosition(m_sprite->getContentSize().center());
    m_sprite->addChild(glitter, 1, kParticleTag);
}

void ItemGameObject::hideParticle() {
    m_sprite->removeChildByTag(kParticleTag);
}

void ItemGameObject::setSpriteSelected(const std::string& name) {
    // The frame can be reached in two ways: by name in setSpriteUnSelected, and through
    // m_selectionFrame in setSpriteUnSelectedSelf, which needs no name.
    m_selectionFrame = kit::sprite("batch_select.png");
    m_node->addChild(m_selectionFrame, kSelectionZ, name);
    m_selected = true;
}

void ItemGameObject::setSpriteUnSelected(const std::string& name) {
    m_selected = false;
    // The pictures and the label have no name, and must not answer to an empty one.
    if (!name.empty()) m_node->removeChildByName(name);
}

void ItemGameObject::setSpriteUnSelectedSelf() {
    m_selected = false;
    if (m_selectionFrame) m_selectionFrame->removeFromParent();
    m_selectionFrame.reset();
}

// Tests the direct children of the node, so the label and the selection frame can widen the
// touchable area beyond the picture.
bool ItemGameObject::hitTest(Vec2 worldPoint) const {
    return std::ranges::any_of(m_node->getChildren(),
                               [worldPoint](const Node* child) { return child->containsWorldPoint(worldPoint); });
}

// The listener does not swallow: the screen below hears the same touch and handles the tap.
void ItemGameObject::setDragEnabled(bool enabled) {
    if (enabled == isDragEnable()) return;
    if (enabled) {
        m_touchListener = m_node->addTouchListener({
            .began = [this](const Touch& touch) { return onTouchBegan(touch.location); },
            .moved = [this](const Touch& touch) { onTouchMoved(touch.location); },
            .ended = [this](const Touch& touch) { onTouchEnded(touch.location); },
        });
    } else {
        // Zeroing the number makes isDragEnable false. No end of the touch will arrive any more,
        // so the touch and a running drag are ended here.
        m_node->removeTouchListener(std::exchange(m_touchListener, 0));
        m_touching = false;
        stopDragMode();
    }
}

bool ItemGameObject::onTouchBegan(Vec2 location) {
    if (!hitTest(location) || !CastleUIManager::sharedInstance()->isItemVisible(this)) return false;
    m_touching = true;
    m_touchBegan = m_touchMove = location;
    return true;
}

void ItemGameObject::onTouchMoved(Vec2 location) {
    if (!m_dragMode) return;
    m_touchMove = location;
    if (const Node* stage = m_dragCopy->getParent()) m_dragCopy->setPosition(stage->convertToNodeSpace(location));
}

void ItemGameObject::onTouchEnded(Vec2 location) {
    m_touching = false;
    // stopDragMode hands m_touchEnd to the drag agent, so it has to be stored first.
    m_touchEnd = location;
    stopDragMode();
}

void ItemGameObject::updateLongPress(float dt) {
    // Time adds up only while a finger is down and no drag runs; otherwise it starts again from 0.
    // With steps of 0.2 seconds, the second brings 0.4 and passes the limit of 0.3.
    if (!m_touching || m_dragMode) {
        m_pressTime = 0;
        return;
    }
    m_pressTime += dt;
    if (m_pressTime >= kLongPressSeconds && m_touchMove.distance(m_touchBegan) < kLongPressSlack) startDragMode();
}

void ItemGameObject::startDragMode() {
    // The copy is added to the parent of m_topNode, so both must exist, and its positions are in
    // that parent's space.
    Node* stage = m_topNode ? m_topNode->getParent() : nullptr;
    if (m_dragMode || !stage) return;

    m_dragMode = true;
    m_dragCopy = Sprite::createWithFrame(m_sprite->getSpriteFrame());
    applyHue(m_dragCopy);
    m_dragCopy->setAnchorPoint(anchor::kBottom);
    m_dragCopy->setPosition(stage->convertToNodeSpace(m_node->getWorldPosition()));
    stage->addChild(m_dragCopy, zorder::kTopmost);
    setBgVisible(false);
    m_sprite->setOpacity(kLiftedOpacity);
}

void ItemGameObject::stopDragMode() {
    if (!m_dragMode) return;
    // The drag is over before the observers hear of it, so one that asks sees getDragMode false,
    // and a nested stopDragMode returns at once.
    leaveDragMode();
    const RefPtr<ItemGameObject> self = this;  // an observer may use the item up
    m_dragAgent.onDragStop(m_touchEnd, this);
}

void ItemGameObject::leaveDragMode() {
    if (!m_dragMode) return;
    m_dragMode = false;
    m_pressTime = 0;
    setBgVisible(true);
    m_sprite->setOpacity(255);
    m_dragCopy->removeFromParent();
    m_dragCopy.reset();
}
