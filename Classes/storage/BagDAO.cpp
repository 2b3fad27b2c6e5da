/*
 * Turns items into rows of the ItemObject table and back into row lists, with Identity as the key
 * by which a single item is read, changed or deleted. Inserts, whether from a live item or from a
 * row of another save, share one statement and so one column order. The updates each write a few
 * columns and leave the others as stored, so the caller picks the one that covers what has
 * changed.
 */
#include "storage/BagDAO.h"

#include "model/EquipmentObject.h"
#include "storage/DBManager.h"
#include "storage/Sql.h"

namespace {

// Values are bound by position, so insertItem and valuesOfRow must list theirs in exactly this
// order; a column added here needs a value at the same place in both.
constexpr const char* kColumns[] = {
    "Identity", "ItemID", "ItemType", "PosID", "Count", "ContainerType", "variablePropertyStr", "Quality", "Level"};

std::string insertStatement() {
    return sql::insertInto("ItemObject", kColumns);
}

// Only equipment has such a text; for other items asEquipment gives null and the column is stored
// empty.
std::string extraProperties(ItemObject* item) {
    const EquipmentObject* equipment = item->asEquipment();
    return equipment ? equipment->getVariablePropertyStr() : std::string();
}

SqlValues valuesOfRow(const Row& row) {
    return {
        row.integer("Identity"), row.integer("ItemID"),        row.integer("ItemType"),         row.integer("PosID"),
        row.integer("Count"),    row.integer("ContainerType"), row.text("variablePropertyStr"), row.integer("Quality"),
        row.integer("Level")};
}

}  // namespace

RowList BagDAO::selectItem(int identity) {
    return sql::query("SELECT * FROM ItemObject WHERE Identity=?;", {identity});
}

RowList BagDAO::selectItems(int containerType) {
    return sql::query("SELECT * FROM ItemObject WHERE ContainerType=?;", {containerType});
}

int BagDAO::nextIdentity() {
    return DBManager::getInstance()->nextKey("ItemObject", "Identity");
}

// Sees only rows already in the table. With no rows, MAX gives a single NULL rather than no
// result.
int BagDAO::selectMaxIdentity() {
    return sql::queryInt("SELECT MAX(Identity) AS MaxIdentity FROM ItemObject;", {}, "MaxIdentity");
}

bool BagDAO::insertItem(ItemObject* item, bool inTransaction) {
    // Items that are neither equipment nor of the Honour type are stored with level 0, whatever
    // getLevel would say.
    const bool hasLevel = item->isEquipment() || item->getItemType() == EnumItemType::Honour;
    const SqlValues values{item->getIdentity(),   item->getUnitID(),  static_cast<int>(item->getItemType()),
                           item->getPosID(),      item->getCount(),   item->getContainerType(),
                           extraProperties(item), item->getQuality(), hasLevel ? item->getLevel() : 0};
    return sql::write(insertStatement(), values, inTransaction);
}

bool BagDAO::updateContainer(ItemObject* item, bool inTransaction) {
    return sql::write("UPDATE ItemObject SET PosID=?, Count=?, ContainerType=? WHERE Identity=?;",
                      {item->getPosID(), item->getCount(), item->getContainerType(), item->getIdentity()},
                      inTransaction);
}

// Unlike updateContainer this leaves Count alone, so a move that also splits or merges a stack
// needs the other one.
bool BagDAO::updateItemContainerType(ItemObject* item, bool inTransaction) {
    return sql::write("UPDATE ItemObject SET ContainerType=?, PosID=? WHERE Identity=?;",
                      {item->getContainerType(), item->getPosID(), item->getIdentity()}, inTransaction);
}

bool BagDAO::updateItemCount(ItemObject* item, bool inTransaction) {
    return sql::write("UPDATE ItemObject SET Count=? WHERE Identity=?;", {item->getCount(), item->getIdentity()},
                      inTransaction);
}

bool BagDAO::updateItemProperty(ItemObject* item, bool inTransaction) {
    return sql::write("UPDATE ItemObject SET Level=?, variablePropertyStr=? WHERE Identity=?;",
                      {item->getLevel(), extraProperties(item), item->getIdentity()}, inTransaction);
}

bool BagDAO::deleteItem(int identity) {
    return sql::write("DELETE FROM ItemObject WHERE Identity=?;", {identity}, false);
}

// Items in other containers, such as the warehouse, keep their rows.
bool BagDAO::clearBag() {
    return sql::write("DELETE FROM ItemObject WHERE ContainerType=?;", {ContainerBag}, false);
}

// The rows pass through valuesOfRow, which reads the columns by name, so their order in the source
// does not matter.
bool BagDAO::insertByContainer(const RowList& rows) {
    return sql::importRows(insertStatement(), rows, valuesOfRow);
}
