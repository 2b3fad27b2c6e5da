/*
 * Keeps a row of slot nodes and, index for index, the heroes that hold them. bind has to come
 * first, because it sizes both lists and the other methods index into them. Putting, removing or
 * packing heroes changes only the list, so a caller then clears the nodes and draws the heads
 * again. A drawn head hangs on its slot node under a fixed tag, and hit tests look for that tag,
 * so they see what was drawn last and not what the list holds.
 */
#include "castle/buildings/HeroSlots.h"

#include "castle/Services.h"
#include "castle/heroes/WorkEmblem.h"
#include "model/HeroData.h"

using namespace engine;
using namespace services;

namespace {

constexpr Size kButtonSize{56, 56};
constexpr int kHeadTag = 100;
constexpr int kEmblemZOrder = 10;

}  // namespace

void HeroSlots::bind(Node* panel, int count, float headScale) {
    m_headScale = headScale;
    m_nodes.clear();
    for (int number = 1; number <= count; ++number) m_nodes.push_back(panel->require(formatText("Node_%d", number)));
    m_heroes.assign(m_nodes.size(), nullptr);
}

RefVector<HeroData> HeroSlots::heroes() const {
    RefVector<HeroData> present = m_heroes;
    std::erase_if(present, [](const HeroData* hero) { return !hero; });
    return present;
}

int HeroSlots::getFirstEmptySlot(int from) const {
    for (int slot = from; slot < size(); ++slot) {
        // With a working hero, a standby one and an empty slot in that order, the answer is 1, not
        // 2.
        if (!hero(slot) || hero(slot)->getAppointStatus() == AppointStandby) return slot;
    }
    return kNone;
}

int HeroSlots::slotWithHeadAt(Vec2 worldPoint) const {
    for (int slot = 0; slot < size(); ++slot) {
        if (head(slot) && head(slot)->containsWorldPoint(worldPoint)) return slot;
    }
    return kNone;
}

void HeroSlots::put(int slot, HeroData* hero) {
    if (slot != kNone) m_heroes.at(slot) = hero;
}

bool HeroSlots::remove(const HeroData* hero) {
    const int slot = slotOf(hero);
    if (slot == kNone) return false;
    // The slot of a dismissed hero is the last to hold it, and the caller goes on using it.
    hero->retain();
    hero->autorelease();
    put(slot, nullptr);
    return true;
}

void HeroSlots::closeGaps() {
    // Dropping the nulls shortens the list and resize pads it again, so [null, A, B] becomes [A,
    // B, null] and there is still one entry for each node.
    m_heroes = heroes();
    m_heroes.resize(m_nodes.size());
}

void HeroSlots::clearNodes() const {
    for (Node* slot : m_nodes) slot->removeAllChildren();
}

void HeroSlots::drawHead(int slot, bool withEmblem) const {
    // The slot must hold a hero; callers test that first.
    const HeroData& shown = *hero(slot);
    Sprite* icon = CastleUIManager::getHeadIcon(shown.getUnitId(), shown.getQuality());
    icon->setScale(m_headScale);
    node(slot)->addChild(icon, 0, kHeadTag);
    const char* emblem = withEmblem ? workEmblem(shown.getAppointStatus()) : nullptr;
    if (emblem) addCentred(icon, kit::sprite(emblem), kEmblemZOrder);
}

Node* HeroSlots::head(int slot) const {
    return node(slot)->getChildByTag(kHeadTag);
}

Label* HeroSlots::createLeftDay(int slot, int days, float y, int zOrder) const {
    Label* label = kit::label(formatText(kit::uiText("leftTime"), days), 24, kit::kTitleColor);
    label->setPosition(0, y);
    node(slot)->addChild(label, zOrder);
    return label;
}

void HeroSlots::standClearAbove(Label& words, const Sprite& below) {
    constexpr float kClearShare = 0.25f;
    const Node& slot = *words.getParent();
    const Rect ink = words.getWorldTransform().apply(words.getInkBox());
    const float inkBottom = slot.convertToNodeSpace({ink.minX(), ink.minY()}).y;
    const float belowTop = slot.convertToNodeSpace({ink.minX(), paintedTop(below)}).y;
    // Both heights are in the slot's own space. With the ink ending at 90, the picture's top at 95
    // and a font size of 24, the label rises by 95 + 6 - 90 = 11. A label that is already clear
    // gives zero or less and stays where it is.
    const float rise = belowTop + kClearShare * words.getFontSize() - inkBottom;
    if (rise > 0) words.setPositionY(words.getPositionY() + rise);
}

float HeroSlots::paintedTop(const Sprite& picture) {
    const SpriteFrame* frame = picture.getSpriteFrame();
    float top = picture.getContentSize().height;
    // The frame's numbers are turned into a share of the drawn height: a frame 100 high with an
    // offset of 10, shown 50 high, has its top at 45.
    if (frame && frame->size.height > 0) top *= (frame->size.height - frame->offset.y) / frame->size.height;
    return picture.convertToWorldSpace({0, top}).y;
}

Button* HeroSlots::addButton(int slot, const std::string& picture, float y, std::function<void()> onClick) const {
    Button* button = Button::create(picture);
    button->setContentSize(kButtonSize);
    button->setPosition(0, y);
    button->onClick(std::move(onClick));
    node(slot)->addChild(button, 1, kButton);
    return button;
}
