/*
 * Moves items between bag, warehouse and heroes, sorts a grid, and takes items away at the end of
 * a run. A move asked for by the player enters at exchangeContainer(), which hands over to one
 * function per target and redraws both ends only if that succeeds. A hero has no grid here, so for
 * worn pieces the hero's equipment slot has to be changed alongside the item's place. Sorting
 * first merges counts in memory, then writes the new order in one transaction and reloads the grid
 * if that fails.
 */
#include <algorithm>
#include <ranges>

#include "castle/heroes/HeroDetailDialog.h"
#include "model/HeroData.h"
#include "model/ItemGOManager.h"
#include "model/Rules.h"
#include "storage/BagDAO.h"
#include "storage/DBManager.h"
#include "ui/CastleUIManager.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

constexpr float kRefusalHeight = 0.7f;

// The hero that the caller names, else the one on the hero sheet.
HeroData* wearer(HeroData* named) {
    const HeroDetailDialog* sheet = CastleUIManager::sharedInstance()->getHeroDetailDialog();
    return named || !sheet ? named : sheet->getHeroData();
}

}  // namespace

// A null icon is accepted and ignored, which putOnHero() relies on when the slot was empty.
void ItemGOManager::updateContainer(ItemGameObject* icon, EContainerType type, int position) {
    if (!icon) return;
    ItemObject* item = icon->getItem();
    // The old entry is filed under the old position, so it has to go before the item is given its
    // new one. For a move from 4 to 9, the grid drops "4" first. A hero has no grid, and this step
    // is then skipped.
    if (ItemGOModel* source = getItemGOModel(item->getContainerType()))
        source->removeItemGO(std::to_string(item->getPosID()));

    item->setPosID(position);
    item->setContainerType(type);
    BagDAO::updateContainer(item);
    if (ItemGOModel* target = getItemGOModel(type)) target->setItemGO(position, icon);
}

void ItemGOManager::exchangeContainer(ItemGameObject* icon, EContainerType target, int position, HeroData* hero) {
    if (!icon) return;
    // Remembered now, because the move overwrites the item's container and the place it left must
    // be redrawn too.
    const EContainerType source = icon->getItem()->getContainerType();
    if (target == source) {
        kit::report("newCType == previousCType");
        if (target != ContainerBag) return;  // moveToBag() has a refusal of its own
    }

    if (target == ContainerHero && !putOnHero(icon, position, wearer(hero))) return;
    if (target == ContainerBag && !moveToBag(icon, position, wearer(hero))) return;
    if (target == ContainerWareHouse && !moveToWarehouse(icon, wearer(hero))) return;
    dispatchContentChangeEvent(target);
    dispatchContentChangeEvent(source);
}

// The piece that comes off takes the new one's place.
bool ItemGOManager::putOnHero(ItemGameObject* icon, int slot, HeroData* hero) {
    if (!hero || !icon->getEquipment()) return false;
    const EContainerType source = icon->getItem()->getContainerType();
    const int vacated = icon->getItem()->getPosID();
    // Read before setEquipment() puts the new piece in this slot.
    ItemGameObject* previous = hero->getEquipment(static_cast<EnumEquipmentType>(slot));

    hero->setEquipment(static_cast<EnumEquipmentType>(slot), icon);
    updateContainer(icon, ContainerHero, slot);
    // Runs second, since the first call has to clear the position that this piece moves into. A
    // piece taken from bag position 7 thus leaves its predecessor at 7.
    updateContainer(previous, source, vacated);
    return true;
}

// The item's saved place is not enough: that hero must hold this very icon in the slot that the
// item names.
bool ItemGOManager::isWornBy(const ItemGameObject* icon, const HeroData* hero) {
    const ItemObject* item = icon->getItem();
    return hero && item->getContainerType() == ContainerHero &&
           hero->getEquipment(static_cast<EnumEquipmentType>(item->getPosID())) == icon;
}

// Taking a piece off anyone else would leave it on its wearer as well as in the new place.
bool ItemGOManager::isFreeToMove(const ItemGameObject* icon, const HeroData* hero) {
    if (icon->getItem()->getContainerType() != ContainerHero || isWornBy(icon, hero)) return true;
    kit::report("the piece is not worn by the hero it is taken from");
    return false;
}

bool ItemGOManager::moveToBag(ItemGameObject* icon, int position, HeroData* hero) {
    if (!isFreeToMove(icon, hero)) return false;
    if (!hasEnoughSpace(ContainerBag, icon)) {
        kit::toastMsg("notEnoughSpace", kRefusalHeight);
        return false;
    }
    const ItemObject* item = icon->getItem();
    if (item->getContainerType() == ContainerWareHouse) return tryAddItemGO(icon, ContainerBag) > 0;
    if (item->getContainerType() != ContainerHero) {
        kit::report("previousCType == ContainerBag & newType == ContainerBag");
        return false;
    }

    // The slot is read here because updateContainer() replaces the position with one in the bag.
    const auto slot = static_cast<EnumEquipmentType>(item->getPosID());
    const ItemGOModel* bag = loadBagModel();
    // The wish is met only for an existing, empty position. Anything else, such as -1, falls back
    // to the first free one.
    const bool isFree = position >= 1 && position <= bag->getMaxCount() && !bag->getItemGO(position);
    updateContainer(icon, ContainerBag, isFree ? position : bag->getEmptyPosID());
    // The hero cannot be null here: for a worn piece, isFreeToMove() lets only its actual wearer
    // through.
    hero->setEquipment(slot, nullptr);
    return true;
}

bool ItemGOManager::moveToWarehouse(ItemGameObject* icon, HeroData* hero) {
    if (!isFreeToMove(icon, hero)) return false;
    if (!hasEnoughSpace(ContainerWareHouse, icon)) {
        kit::toastMsg(fullMessageKey(ContainerWareHouse), kRefusalHeight);
        return false;
    }
    // Both values must be taken before tryAddItemGO(), which gives the item its new container and
    // position.
    const bool wasWorn = icon->getItem()->getContainerType() == ContainerHero;
    const auto slot = static_cast<EnumEquipmentType>(icon->getItem()->getPosID());
    tryAddItemGO(icon, ContainerWareHouse);
    if (wasWorn) hero->setEquipment(slot, nullptr);
    return true;
}

void ItemGOManager::sort(EContainerType type) {
    ItemGOModel* model = getItemGOModel(type);
    if (!model) return;

    Groups groups;
    // Emptied icons stay in their groups, because storeSorted() still has to delete their rows.
    for (ItemGameObject* icon : model->getItemGOs()) mergeCount(icon, groups);

    DBManager* database = DBManager::getInstance();
    database->startTransaction();
    const bool written = storeSorted(*model, groups);
    // endTransaction() stands first so that it runs even after a failed write; with `written` in
    // front, the transaction would be left open.
    const bool committed = database->endTransaction(!written) == 0 && written;
    if (committed) return;

    // The rows are as they were, so the half-sorted grid is thrown away.
    kit::report("BagDAO::updateContainer error");
    for (const auto& [unitId, icons] : groups) {
        // These icons are no longer all in the grid, so the clearing in loadContainer() would not
        // reach every one of them.
        for (const ItemGameObject* icon : icons) icon->getNode()->removeFromParent();
    }
    loadContainer(type, false);
}

// Highest unit id first, and within one id the stack with the remainder first.
bool ItemGOManager::storeSorted(ItemGOModel& model, const Groups& groups) {
    // The grid is emptied first and refilled from position 1 without gaps. The first failed write
    // ends the work at once and leaves the recovery to sort().
    model.removeAllItemGOs();
    int position = 0;
    for (const auto& [unitId, icons] : std::views::reverse(groups)) {
        for (ItemGameObject* icon : std::views::reverse(icons)) {
            ItemObject* item = icon->getItem();
            if (item->getCount() == 0) {
                // Keeps the icon alive while its node is detached and its item is still needed for
                // the identity.
                rules::keepUntilFrameEnds(icon);
                icon->getNode()->removeFromParent();
                if (!BagDAO::deleteItem(item->getIdentity())) return false;
                continue;
            }
            item->setPosID(++position);
            if (!BagDAO::updateContainer(item, true)) return false;
            // mergeCount() changed only the number in the object, so the label catches up here.
            icon->setCountLabel(item->getCount());
            model.setItemGO(position, icon);
        }
    }
    return true;
}

void ItemGOManager::mergeCount(ItemGameObject* icon, Groups& groups) {
    ItemObject* item = icon->getItem();
    ItemIcons& group = groups[item->getUnitID()];
    for (const ItemGameObject* earlier : group) {
        ItemObject* stack = earlier->getItem();
        // Earlier stacks fill up first. With a maximum of 20, stacks of 15, 10 and 8 become 20, 13
        // and 0. Reversed by storeSorted(), the empty one is deleted, 13 goes first and 20
        // follows.
        const int moved = std::min(stack->getMaxCount() - stack->getCount(), item->getCount());
        if (moved <= 0) continue;
        stack->setCount(stack->getCount() + moved);
        item->setCount(item->getCount() - moved);
    }
    group.emplace_back(icon);
}

void ItemGOManager::tryLoseItem(ItemIcons& lost, float probability) {
    for (ItemGameObject* icon : iconsIn(ContainerBag)) {
        const ItemObject* item = icon->getItem();
        const int units = item->isEquipment() ? 1 : item->getCount();
        if (item->getItemType() == EnumItemType::Ordinary || units < 0) continue;

        int dropped = 0;
        // Each unit is drawn for separately, so a stack can be lost in part; a piece of equipment
        // counts as one unit.
        for (int i = 0; i < units; ++i) dropped += rules::chance(probability) ? 1 : 0;
        // If all 5 units of a stack drop, its own icon goes to `lost` and the row is deleted. If 2
        // drop, `lost` gets a new icon with 2 and the bag keeps 3.
        if (dropped == units) {
            lost.emplace_back(icon);
            takeOut(*icon, true);
        } else if (dropped > 0) {
            lost.emplace_back(ItemGameObject::create(ItemObject::create(item->getUnitID(), dropped)));
            storeCount(*icon, units - dropped);
        }
    }
}

int ItemGOManager::findAllFoodInBag(ItemIcons& food) {
    ItemIcons found;
    int total = 0;
    for (ItemGameObject* icon : iconsIn(ContainerBag)) {
        const ItemObject* item = icon->getItem();
        if (item->getItemType() != EnumItemType::Food) continue;
        total += item->getCount();
        if (item->getQuality() >= IQNormal && item->getQuality() <= IQLegend) found.emplace_back(icon);
    }
    // Sorting a separate list leaves alone what the caller already had in `food`; the stable sort
    // keeps bag order within one quality.
    std::ranges::stable_sort(found, {}, [](const ItemGameObject* icon) { return icon->getItem()->getQuality(); });
    food.insert(food.end(), found.begin(), found.end());
    return total;
}

void ItemGOManager::clearJustInDungeonItem() {
    bool removed = false;
    for (ItemGameObject* icon : iconsIn(ContainerBag)) {
        if (icon->getItem()->getItemType() != EnumItemType::DungeonOnly) continue;
        takeOut(*icon, true);
        removed = true;
    }
    // Sorting closes the gaps, once for all removals, and is skipped when nothing was removed.
    if (removed) sort(ContainerBag);
}
