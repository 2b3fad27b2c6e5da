/*
 * Decides which buttons an item's pop-up offers and how its properties compare with the piece
 * already worn. Both are plain calculations that keep no state: buttonsFor() combines bits from
 * the caller, the open building and the item, while differences() works on its own copy of the
 * table.
 */
#include "ui/ItemPopupRules.h"

#include <cmath>

#include "config/ids/Items.h"
#include "model/ItemObject.h"

namespace item_popup {
namespace {

using enum EnumBaseProperty;

constexpr float kHealShareOfAttack = 0.3f;
constexpr std::array kShownAsPercent = {Accuracy, Critical, Dodge, DeathRes, CriticalRes};

bool isInTown(enumUIStatus screen) {
    return screen == UIStatusCastle || screen == UIStatusDungeonSelect;
}

// Worn gear can be taken off in town only; gear in the bag can also be put on while on the dungeon
// map.
int equipmentButton(EContainerType container, enumUIStatus screen) {
    if (container == ContainerHero && isInTown(screen)) return item_button::kPutDown;
    if (container == ContainerBag && (isInTown(screen) || screen == UIStatusDungeonMap)) return item_button::kEquip;
    return 0;
}

int useButton(const ItemObject& item, enumUIStatus screen, enumUIStatus current) {
    const bool inBag = item.getContainerType() == ContainerBag;
    const bool carried = inBag && screen == UIStatusDungeonMap;
    switch (item.getItemType()) {
        case EnumItemType::Honour:
            return inBag || item.getContainerType() == ContainerWareHouse ? item_button::kOpen : 0;
        case EnumItemType::Blessing: return carried ? item_button::kOpen : 0;
        case EnumItemType::Ordinary: return carried ? item_button::kRead : 0;
        case EnumItemType::Book: {
            // Books up to and including kLastSkillBook get no button here.
            const bool givesExperience = item.getUnitID() > item::kLastSkillBook;
            return givesExperience && inBag && isInTown(screen) && current != UIStatusWarehouse ? item_button::kOpen
                                                                                                : 0;
        }
        default: return 0;
    }
}

// The sheet shows whole numbers, so half a point or more is nudged up to count as one.
float nudged(EnumBaseProperty property, float difference) {
    const bool isFraction = difference != 0 && std::abs(difference) < 1;
    // 0.5 becomes 1.0 and -0.6 becomes -1.1, while 1.5 is left alone. Properties shown as
    // percentages keep their fraction, since it is visible there.
    return isFraction && !engine::contains(kShownAsPercent, property) ? difference + std::copysign(0.5f, difference)
                                                                      : difference;
}

}  // namespace

int buttonsFor(const ItemObject& item, int asked, enumUIStatus screen, enumUIStatus current) {
    // Overrides everything below, selling and storing included.
    if (asked == item_button::kNone) return 0;

    int buttons = asked;
    if (current == UIStatusShop && item.getContainerType() == ContainerBag && item.getSellPrice() > 0)
        buttons |= item_button::kSell;
    if (current == UIStatusWarehouse) buttons |= item_button::kSave;
    // Tested after the sell and save bits are added, so gear that can be sold in the shop shows
    // the sell button and not the equip one.
    if (buttons == 0 && item.isEquipment()) return equipmentButton(item.getContainerType(), screen);
    return buttons | useButton(item, screen, current);
}

PropertyTable differences(const PropertyTable& piece, const PropertyTable* worn, bool healsByAttack) {
    PropertyTable result = piece;
    if (worn) {
        // Zeros go before the subtraction, so a property that both pieces give equally remains,
        // with a difference of 0.
        std::erase_if(result, [](const auto& entry) { return entry.second == 0; });
        for (const auto& [property, value] : *worn) {
            // A property that only the worn piece has starts from 0 here and ends up as a loss:
            // worn Dodge 5 becomes -5.
            if (value != 0) result[property] -= value;
        }
        for (auto& [property, difference] : result) difference = nudged(property, difference);
    }
    // Runs with or without a worn piece, and on the attack after nudging. Attack 20 with HealPoint
    // 5 gives 11; a loss of 10 attack takes 3 off. The contains() test keeps the lookup from
    // adding an Attack entry.
    if (healsByAttack && result.contains(Attack) && result[Attack] != 0) {
        result[HealPoint] += kHealShareOfAttack * result[Attack];
    }
    return result;
}

}  // namespace item_popup
