/*
 * Loads the bag and the warehouse from the saved item rows, then carries each later change through
 * the item, its icon, the grid and the row. Additions go through tryAddItemGO(), which tops up
 * matching stacks before it takes a free position. Removals from a grid go through takeOut(), and
 * a changed count of a held stack through storeCount(). hasEnoughSpace() only calculates, so an
 * operation that must be all or nothing asks it before it adds. Occupied positions count from 1,
 * which leaves 0 and negative numbers to say that no place was found.
 */
#include "model/ItemGOManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "castle/items/Bag.h"
#include "castle/items/WareHouse.h"
#include "model/EquipmentObject.h"
#include "storage/BagDAO.h"
#include "ui/CastleUIManager.h"
#include "ui/PageExpander.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

constexpr int kRowsPerPage = 3;
constexpr int kBagColumns = 5;
constexpr int kWarehouseColumns = 8;

ItemGOManager* s_instance = nullptr;

// A page holds rows times columns: 3 x 5 = 15 positions for the bag and 3 x 8 = 24 for the
// warehouse.
ItemGOModel* makeModel(EContainerType type, int columns) {
    ItemGOModel* model = make<ItemGOModel>();
    model->initGridSize(kRowsPerPage, columns);
    model->setContainerType(type);
    return model;
}

// Equipment takes its level and quality at creation and restores its variable properties from the
// saved text; the other types read a count instead, and of these only Honour reads a level.
// Returns null when the unit id yields no object.
ItemObject* createFromRow(const Row& row, EnumItemType type) {
    const int unitId = row.integer("ItemID");
    if (type == EnumItemType::Equipment) {
        EquipmentObject* piece = EquipmentObject::create(unitId, row.integer("Level"), row.integer("Quality"));
        if (piece) piece->setVariablePropertyByStr(row.text("variablePropertyStr"));
        return piece;
    }
    ItemObject* item = ItemObject::create(unitId, row.integer("Count"));
    if (!item) return nullptr;
    if (type == EnumItemType::Honour) item->setLevel(row.integer("Level"));
    item->setItemType(type);
    item->setQuality(static_cast<EnumItemQuality>(row.integer("Quality")));
    return item;
}

bool isStackable(const ItemObject& item) {
    return !item.isEquipment() && item.getMaxCount() > 1;
}

// Units that still fit: 18 of 20 leaves 2. Equipment and items with a maximum of 1 have no room,
// and a count above the maximum gives 0, not a negative number.
int roomIn(const ItemObject& stack) {
    return isStackable(stack) ? std::max(stack.getMaxCount() - stack.getCount(), 0) : 0;
}

// A purchase that arrives while the bag shows only its food can land on the position of something hidden. Without a
// free position its row waits for a later loading.
void rehouse(const ItemIcons& displaced, ItemGOModel& model) {
    for (ItemGameObject* icon : displaced) {
        const int position = model.getEmptyPosID();
        if (position < 0) return;
        // The item, the grid and the row all take the new position, so the next loading finds no
        // clash here.
        icon->getItem()->setPosID(position);
        model.setItemGO(position, icon);
        BagDAO::updateContainer(icon->getItem());
    }
}

}  // namespace

ItemGOManager* ItemGOManager::getInstance() {
    if (!s_instance) {
        s_instance = make<ItemGOManager>();
        // This reference belongs to s_instance and is given back in destroyInstance().
        s_instance->retain();
    }
    return s_instance;
}

void ItemGOManager::destroyInstance() {
    // The pointer is cleared before the release, so that nothing reaches the manager through it
    // while it is being destroyed.
    if (s_instance) std::exchange(s_instance, nullptr)->release();
}

ItemGOManager::ItemGOManager() = default;
ItemGOManager::~ItemGOManager() = default;

bool ItemGOManager::init() {
    loadContainer(ContainerBag, false);
    loadContainer(ContainerWareHouse, false);
    m_pageExpander = PageExpander::create(ContainerBag);
    return true;
}

ItemGOModel* ItemGOManager::loadBagModel() {
    if (!m_bagModel) m_bagModel = makeModel(ContainerBag, kBagColumns);
    return m_bagModel;
}

ItemGOModel* ItemGOManager::loadWarehouseModel() {
    if (!m_warehouseModel) m_warehouseModel = makeModel(ContainerWareHouse, kWarehouseColumns);
    return m_warehouseModel;
}

ItemGOModel* ItemGOManager::getItemGOModel(EContainerType type) {
    if (type == ContainerBag) return loadBagModel();
    return type == ContainerWareHouse ? loadWarehouseModel() : nullptr;
}

// Returns a list by value. Loops over it can therefore take icons out of the grid without
// disturbing their own iteration. An unsupported container gives an empty list, so such loops
// simply do nothing.
ItemIcons ItemGOManager::iconsIn(EContainerType type) {
    const ItemGOModel* model = getItemGOModel(type);
    return model ? model->getItemGOs() : ItemIcons{};
}

int ItemGOManager::getTotalItemCount(EContainerType type) {
    const ItemGOModel* model = getItemGOModel(type);
    return model ? model->getTotalCount() : 0;
}

int ItemGOManager::getEmptyCount(EContainerType type) {
    const ItemGOModel* model = getItemGOModel(type);
    return model ? model->getEmptyCount() : 0;
}

bool ItemGOManager::isExpandable(EContainerType type) {
    const ItemGOModel* model = getItemGOModel(type);
    return model && model->isExpandable();
}

void ItemGOManager::dispatchContentChangeEvent(EContainerType type) {
    CastleUIManager* ui = CastleUIManager::sharedInstance();
    if (type == ContainerHero) {
        ui->refreshEquipUI();
    } else if (type == ContainerBag) {
        // A dialog that does not exist has nothing to redraw.
        if (Bag* bag = ui->getBagDialog()) bag->refresh();
    } else if (type == ContainerWareHouse) {
        if (WareHouse* warehouse = ui->getWareHouse()) warehouse->refresh();
    }
}

void ItemGOManager::loadContainer(EContainerType type, bool foodOnly) {
    if (type == ContainerHero) return;  // each hero loads what it wears
    ItemGOModel* model = getItemGOModel(type);
    if (!model) return kit::report(fmt::format("unhanle loadContainer {}", static_cast<int>(type)));

    // The old icons leave the screen, but their rows must stay: they are read again just below.
    clearAllItemGOs(type, false);
    model->removeAllItemGOs();
    const RowList rows = BagDAO::selectItems(type);
    ItemIcons displaced;
    for (const Row& row : dataRows(rows)) {
        ItemObject* item = loadItemObject(row);
        // A row that the tables lack (a save from other tables) stays as it is, unseen, until they have it again;
        // whatever takes its place meanwhile is moved aside then.
        if (!item || (foodOnly && item->getItemType() != EnumItemType::Food)) continue;
        // The first row to claim a position keeps it, and later claimants wait in `displaced`.
        // They are housed only after the loop, because until every row has been placed a position
        // that looks free may belong to a row still to come.
        if (model->getItemGO(item->getPosID())) {
            displaced.emplace_back(ItemGameObject::create(item));
        } else {
            model->setItemGO(item->getPosID(), ItemGameObject::create(item));
        }
    }
    // With only the food loaded, the positions of hidden items look empty, so nothing may be moved
    // into them.
    if (!foodOnly) rehouse(displaced, *model);
}

// Rebuilds an item from its row, together with its identity and place. An unknown unit id is
// reported and gives null; the row itself is not touched.
ItemObject* ItemGOManager::loadItemObject(const Row& row) {
    ItemObject* item = createFromRow(row, static_cast<EnumItemType>(row.integer("ItemType")));
    if (!item) {
        reportUnknownUnit(row.integer("ItemID"));
        return nullptr;
    }
    item->setIdentity(row.integer("Identity"));
    item->setPosID(row.integer("PosID"));
    item->setContainerType(static_cast<EContainerType>(row.integer("ContainerType")));
    return item;
}

// Gives null when the row is missing, its unit is unknown or it is not equipment.
ItemGameObject* ItemGOManager::loadEquipItemGO(int identity) {
    const RowList rows = BagDAO::selectItem(identity);
    if (dataRows(rows).empty()) return nullptr;
    ItemObject* item = loadItemObject(dataRows(rows).front());
    return item && item->isEquipment() ? ItemGameObject::create(item) : nullptr;
}

void ItemGOManager::reportUnknownUnit(int unitId) {
    kit::report(fmt::format("error unitid[{}]", unitId));
}

int ItemGOManager::tryAddItemGO(ItemGameObject* icon, EContainerType type) {
    ItemGOModel* model = getItemGOModel(type);
    if (!icon || !model) {
        kit::report("itemGO should not == NULL");
        return -1;
    }
    // A positive result means that the stacks took everything and the incoming icon has already
    // been removed, so it must not be placed as well.
    if (const int lastStack = fillStacks(icon, *model); lastStack > 0) return lastStack;

    ItemObject* item = icon->getItem();
    const int position = model->getEmptyPosID();
    if (position < 0) {
        // What the stacks took must not stay in the row of the place it came from.
        if (item->getIdentity() > 0) BagDAO::updateItemCount(item);
        return -1;
    }

    // Container and position are set before the row is written, because the DAO calls take them
    // from the item.
    item->setContainerType(type);
    item->setPosID(position);
    model->setItemGO(position, icon);
    // An identity above 0 marks an item that already has a row, which is moved. Otherwise the item
    // gets a fresh identity first and then a row of its own.
    if (item->getIdentity() > 0) {
        BagDAO::updateContainer(item);
    } else {
        item->setIdentity(BagDAO::nextIdentity());
        BagDAO::insertItem(item);
    }
    return position;
}

// Returns the position of the stack that took the last unit, or 0 when some are left.
int ItemGOManager::fillStacks(ItemGameObject* icon, const ItemGOModel& model) {
    ItemObject* item = icon->getItem();
    if (!isStackable(*item)) return 0;

    for (ItemGameObject* held : model.getItemGOs()) {
        const ItemObject* stack = held->getItem();
        const int room = roomIn(*stack);
        // An icon must not be stacked onto itself, which could happen when it already lies in this
        // grid.
        if (held == icon || room == 0) continue;
        if (stack->getUnitID() != item->getUnitID() || stack->getItemType() != item->getItemType()) continue;

        // With 18 of 20 held and 5 arriving, room is 2: the stack is stored as 20 and the icon
        // goes on to the next stack with 3. Had only 2 arrived, the stack would take them all and
        // the icon would be removed.
        storeCount(*held, stack->getCount() + std::min(room, item->getCount()));
        if (item->getCount() <= room) {
            // The icon is looked up where its item came from, since its container type has not
            // been changed yet; its row goes too, as the units now belong to the stack.
            removeItemGO(icon, item->getContainerType(), true);
            return stack->getPosID();
        }
        item->setCount(item->getCount() - room);
        // Only the object and its label change here. The row is brought up to date by
        // tryAddItemGO(), whether or not it finds a position for the rest.
        icon->setCountLabel(item->getCount());
    }
    return 0;
}

// Plays the additions through on paper, so that two icons never count on the same room.
bool ItemGOManager::hasEnoughSpace(EContainerType type, const ItemIcons& icons) {
    std::map<int, int> stackRoom;
    for (const ItemGameObject* held : iconsIn(type))
        stackRoom[held->getItem()->getUnitID()] += roomIn(*held->getItem());

    // Suppose the stacks of a unit have room for 3, the maximum is 20 and two icons of 2 arrive.
    // The first leaves room for 1. The second has 1 unit left over, so it takes a free position
    // and opens a new stack with room for 19, on which later icons of that unit can draw.
    int freePositions = getEmptyCount(type);
    for (const ItemGameObject* icon : icons) {
        if (!icon) continue;
        const ItemObject& item = *icon->getItem();
        int& room = stackRoom[item.getUnitID()];
        const int left = item.getCount() - room;
        if (left <= 0) {
            room = -left;
        } else if (--freePositions < 0) {
            return false;
        } else {
            room = isStackable(item) ? std::max(item.getMaxCount() - left, 0) : 0;
        }
    }
    return true;
}

bool ItemGOManager::hasEnoughSpace(EContainerType type, ItemGameObject* icon) {
    return hasEnoughSpace(type, ItemIcons{icon});
}

const char* ItemGOManager::fullMessageKey(EContainerType type) {
    return type == ContainerWareHouse ? "notEnoughSpaceWareHouse" : "notEnoughSpace";
}

// Places are chosen for the whole list, never icon by icon, so a delivery is not split between bag
// and warehouse. Null entries are skipped, both in the calculation and in the adding.
bool ItemGOManager::addItemAMAP(const ItemIcons& icons) {
    CastleUIManager* ui = CastleUIManager::sharedInstance();
    const auto notify = [ui](const char* key) { ui->showWeakMsgInfo(kit::msgText(key), "", ui->getPosAt(0.5f, 0.7f)); };

    const EContainerType target = hasEnoughSpace(ContainerBag, icons) ? ContainerBag : ContainerWareHouse;
    if (!hasEnoughSpace(target, icons)) {
        notify("notEnoughSpace");
        return false;
    }
    for (ItemGameObject* icon : icons) {
        if (!icon) continue;
        // Stacking eats into the icon's count, so the toast is worded first.
        MsgInfoBox* toast = ui->getGainItemMsg(icon);
        if (tryAddItemGO(icon, target) > 0) ui->queueToast(toast, ui->getPosAt(0.5f, 0.5f));
    }
    if (target == ContainerWareHouse) notify("notEnoughSpaceAndEntranceHouse");
    return true;
}

void ItemGOManager::removeItemGO(ItemGameObject* icon) {
    if (!icon) return;
    icon->getNode()->removeFromParent();
    BagDAO::deleteItem(icon->getItem()->getIdentity());
}

void ItemGOManager::removeItemGO(ItemGameObject* icon, EContainerType type, bool deleteRow) {
    if (!icon) return;
    // A screen may hold an icon of its own for the item, so the identity decides.
    for (ItemGameObject* held : iconsIn(type)) {
        if (held->getItem()->getIdentity() == icon->getItem()->getIdentity()) return takeOut(*held, deleteRow);
    }
}

// Changes the count in the object, on the label and in the row together, so that the three cannot
// drift apart.
void ItemGOManager::storeCount(ItemGameObject& icon, int count) {
    icon.getItem()->setCount(count);
    icon.setCountLabel(count);
    BagDAO::updateItemCount(icon.getItem());
}

void ItemGOManager::takeOut(ItemGameObject& held, bool deleteRow) {
    held.getNode()->removeFromParent();
    // An icon that is in no grid has no owner; then only its node and, if asked, its row are
    // removed.
    if (ItemGOModel* model = held.getOwner()) model->removeItemGO(&held);
    if (deleteRow) BagDAO::deleteItem(held.getItem()->getIdentity());
}

void ItemGOManager::clearAllItemGOs(EContainerType type, bool deleteRows) {
    for (ItemGameObject* held : iconsIn(type)) takeOut(*held, deleteRows);
}

bool ItemGOManager::useItemGO(ItemGameObject*& icon, EContainerType type) {
    if (!icon) return false;
    const int count = icon->getItem()->getCount();
    if (count < 2) {
        // The caller's pointer is cleared as the icon is handed over, so the caller cannot go on
        // using an icon that has been removed.
        removeItemGO(std::exchange(icon, nullptr), type, true);
        return false;
    }
    storeCount(*icon, count - 1);
    return true;
}

bool ItemGOManager::useItemByUnitId(int unitId, EContainerType type, int count) {
    if (count <= 0) return false;
    // Stacks are used up in grid order. To use 5 from stacks of 3 and 4, the first is taken out
    // whole, leaving 2 to find, and the second is stored as 2.
    for (ItemGameObject* held : iconsIn(type)) {
        if (held->getItem()->getUnitID() != unitId) continue;
        const int stack = held->getItem()->getCount();
        if (stack > count) {
            storeCount(*held, stack - count);
            return true;
        }
        takeOut(*held, true);
        // A vanished stack changes the layout and needs a redraw; a reduced one has already had
        // its label updated by storeCount().
        dispatchContentChangeEvent(type);
        count -= stack;
        if (count == 0) return true;
    }
    return false;
}

int ItemGOManager::checkItemCountByUnitId(int unitId, EContainerType type) {
    int total = 0;
    for (const ItemGameObject* held : iconsIn(type)) {
        if (held->getItem()->getUnitID() == unitId) total += held->getItem()->getCount();
    }
    return total;
}

void ItemGOManager::usePreparedMaterial() {
    // The list is emptied before anything is used, so a second call does not charge the same costs
    // again.
    for (const SItemPair& cost : std::exchange(m_preparedMaterials, {}))
        useItemByUnitId(cost.unitId, ContainerBag, cost.count);
}
