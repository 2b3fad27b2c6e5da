/*
 * Supplies the table of properties and the building blocks of a character sheet: value texts,
 * arrows, trait chips with their bubble, and the figure. The functions keep no state between
 * calls. They find earlier nodes again by a name derived from the label or by a tag. A chip
 * carries its trait as user object, so showTraitBubble needs a list filled by makeTraitItem.
 */
#include "castle/heroes/SheetParts.h"

#include <algorithm>

#include "battle/actor/ActorArmature.h"
#include "battle/view/ActionCreator.h"
#include "castle/items/ItemBox.h"
#include "config/GameData.h"
#include "model/CharactorData.h"
#include "model/ItemTypes.h"
#include "ui/CastleUIManager.h"
#include "ui/UiKit.h"

using namespace engine;

namespace sheet {
namespace {

using enum StatRow::Style;

// Labels and captions are node names that the sheets look up, so they have to match the layout.
// MaxHp has no caption to be aligned with, and showProperties overwrites its label with current
// and maximum health.
constexpr StatRow kStatRows[] = {
    {EnumBaseProperty::Attack, "attack_count", "LC_attack", Rounded},
    {EnumBaseProperty::HealPoint, "heal_count", "LC_heal", Rounded},
    {EnumBaseProperty::Speed, "speed_count", "LC_speed", Truncated},
    {EnumBaseProperty::Protection, "defensive_count", "LC_defensive", Rounded},
    {EnumBaseProperty::MaxHp, "blood_count", nullptr, Rounded},
    {EnumBaseProperty::Dodge, "dodge_count", "LC_dodge", Hundredths},
    {EnumBaseProperty::Accuracy, "acc_count", "LC_acc", Hundredths},
    {EnumBaseProperty::Critical, "critical_count", "LC_critical", Hundredths},
    {EnumBaseProperty::CriticalRes, "anti_cri_value", "LC_anti_cri", Hundredths},
    {EnumBaseProperty::DeathRes, "DeathRes_count", "LC_DeathRes", Percent},
    {EnumBaseProperty::Recovery, "recover_count", "LC_recover", Rounded},
    {EnumBaseProperty::Luck, "value_luck", "LC_txt_luck", Rounded},
    {EnumBaseProperty::Penetration, "value_penetration", "LC_txt_penetration", Rounded},
    {EnumBaseProperty::Trap, "value_trap", "LC_txt_trap", Percent},
    {EnumBaseProperty::Runaway, "value_runaway", "LC_txt_runawy", Percent},
};

constexpr float kArrowOffset = 70;
constexpr int kFigureZOrder = 10;
constexpr int kTraitFontSize = 24;
constexpr int kTraitNameTag = 1;
constexpr float kTraitHeight = 30;
constexpr float kTraitPadding = 10;

}  // namespace

// A value of 7.9 reads 8 when rounded and 7 when truncated. Hundredths and Percent expect
// fractions: 0.137 becomes 14, which Percent passes on to kit::percent.
std::string StatRow::format(float value) const {
    switch (style) {
        case Truncated: return std::to_string(static_cast<int>(value));
        case Hundredths: return formatText("%.0f", value * 100);
        case Percent: return kit::percent(formatText("%.0f", value * 100));
        default: return formatText("%.0f", value);
    }
}

std::string StatRow::formatChange(float difference) const {
    // One decimal, so that a change of 0.4 does not vanish as it would under Rounded.
    if (property == EnumBaseProperty::Protection) return formatShown("%.1f", difference);
    // Percent changes skip kit::percent, so one that rounds away reads as a bare 0, which
    // setCompareData recognises and drops.
    return style == Percent ? formatText("%.0f", difference * 100) : format(difference);
}

std::span<const StatRow> statRows() {
    return kStatRows;
}

std::string formatBattlePower(std::int64_t score) {
    return kit::shortNumber(score);
}

Color qualityColor(int quality) {
    return quality >= IQNormal && quality <= IQGodlike ? ItemBox::getColorByLevel(quality) : colors::kWhite;
}

void showUpOrDownArrow(Text& label, Color color) {
    label.setTextColor(color);
    // Done before the colour test, so that a value turning to a neutral colour loses its arrow and
    // repeated calls do not pile arrows up.
    removeUpOrDownArrowImage(label);
    if (color != colors::kGreen && color != colors::kRed) return;
    Sprite* arrow = kit::sprite(color == colors::kGreen ? "greenplus.png" : "redReduce.png");
    arrow->setPosition(label.getPosition() + Vec2(kArrowOffset, 0));
    label.getParent()->addChild(arrow, 20, label.getName() + "_icon");
}

void removeUpOrDownArrowImage(const Node& label) {
    label.getParent()->removeChildByName(label.getName() + "_icon");
}

void watchList(ListView& list, ListView::Handler onItem, ListView::Handler onMove) {
    list.setSwallowTouches(false);
    list.setIsSpecialLogic(true);
    list.onItem(std::move(onItem));
    list.addEventMoveListener(std::move(onMove));
}

Widget* makeTraitItem(CharactorData* trait, Color color) {
    // Each on a plate of its own, or names of several words would run into each other.
    Label* name = kit::label(trait->getNameStr(), kTraitFontSize, color);
    // A name 100 wide gets a plate of 120; the height exceeds 30 only for taller text.
    const Size size{name->getContentSize().width + 2 * kTraitPadding,
                    std::max(kTraitHeight, name->getContentSize().height)};
    NineSlice* plate = NineSlice::create("trait_plate.png", size);
    plate->setPosition(size.center());
    name->setPosition(size.center());
    Panel* item = Panel::create(size);
    item->addChild(plate);
    item->addChild(name, 1, kTraitNameTag);
    item->setUserObject(trait);
    item->setTouchEnabled(true);
    item->setSwallowTouches(false);
    return item;
}

MsgInfoBubble* showTraitBubble(ListView& list) {
    Widget* item = list.getItem(list.getCurSelectedIndex());
    Node* scene = CastleUIManager::sharedInstance()->getMainScene();
    if (!item || !scene) return nullptr;
    const auto* trait = item->getUserObject<CharactorData>();
    // Starts 20 above the anchor point on the item's right and goes through world space, because
    // the item and the scene measure from different origins.
    const Vec2 point = item->convertToWorldSpace(item->getContentSize().at(anchor::kRight)) + Vec2(0, 20);
    return CastleUIManager::showMsgBubbleOn(scene, trait->getNameStr(), trait->getDesc(),
                                            scene->convertToNodeSpace(point), EnumOritation::Above, item, {300, 0});
}

void hideTraitBubble() {
    if (Node* scene = CastleUIManager::sharedInstance()->getMainScene()) CastleUIManager::hideMsgBubbleOn(scene);
}

Armature* showFigure(Node& root, int unitId, int tag, const std::function<float(Size)>& scaleFor) {
    // The old figure goes before the new unit is looked up, so a failed lookup leaves the stand
    // empty and not with the wrong figure.
    root.removeChildByTag(tag);
    const actorConfigInfo* unit = GameData::getActorInfoFromMap(unitId);
    Armature* figure = unit ? ActionCreator::createArmature(unit->anim_right) : nullptr;
    if (!figure) return nullptr;
    figure->setPosition(root.require("node_armature_stand")->getPosition());
    // An empty size is not passed on, so scaleFor may divide by it; such a figure keeps the scale
    // it came with.
    if (const Size size = figure->getContentSize(); !size.isEmpty()) figure->setScale(scaleFor(size));
    root.addChild(figure, kFigureZOrder, tag);
    figure->play("breath", Armature::Loop::Forever);
    return figure;
}

}  // namespace sheet
