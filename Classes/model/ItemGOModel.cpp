/*
 * Works out how many pages a bag or warehouse grid has and places icons in it. Capacity follows
 * from rows, columns and unlocked pages, and the walks over positions stop there, so a grid has no
 * positions until initGridSize has run. setItemGO clears the target position, detaches the icon
 * from its old grid, then stores it.
 */
#include "model/ItemGOModel.h"

#include <fmt/format.h>

#include "player/PlayerManager.h"
#include "ui/CastleUIManager.h"

namespace {

constexpr int kMaxPages = 6;
constexpr int kFreeBagPages = 2;
constexpr int kFreeWarehousePages = 1;
constexpr int kPagesWhenExpanded = 4;

}  // namespace

void ItemGOModel::initGridSize(int rows, int columns) {
    m_rows = rows;
    m_columns = columns;
}

int ItemGOModel::loadTotalPage() const {
    const bool isBag = m_containerType == ContainerBag;
    if (!isBag && m_containerType != ContainerWareHouse) return 0;

    const PlayerManager* player = PlayerManager::sharedInstance();
    const int freePages = isBag ? kFreeBagPages : kFreeWarehousePages;
    // Counts down and stops at the highest unlocked page without looking at those below it: a bag
    // with page 4 open and 5 and 6 closed gives 4.
    for (int page = kMaxPages; page > freePages; --page) {
        if (isBag ? player->isUnlock(page) : player->isUnlockWareHouse(page)) return page;
    }
    return freePages;
}

bool ItemGOModel::isExpandable() const {
    return loadTotalPage() < kPagesWhenExpanded;
}

int ItemGOModel::getEmptyPosID() const {
    const int capacity = getMaxCount();
    for (int position = 1; position <= capacity; ++position) {
        if (!getItemGO(position)) return position;
    }
    return -1;
}

ItemIcons ItemGOModel::getItemGOs() const {
    ItemIcons icons;
    const int capacity = getMaxCount();
    for (int position = 1; position <= capacity; ++position) {
        if (ItemGameObject* icon = getItemGO(position)) icons.emplace_back(icon);
    }
    return icons;
}

bool ItemGOModel::setItemGO(const std::string& key, ItemGameObject* icon) {
    if (const ItemGameObject* held = getItemGO(key)) {
        if (icon) {
            CastleUIManager::printAssertInfo(
                fmt::format("existItem [{}] posid:{}", held->getItem()->getNameStr(), key));
        }
        removeItemGO(key);
    }
    if (!icon) return true;

    if (ItemGOModel* previous = icon->getOwner()) previous->removeItemGO(icon);
    // addItemGO is given no key, so the name must be set before it.
    icon->setName(key);
    return addItemGO(icon);
}
