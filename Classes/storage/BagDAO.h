#pragma once

#include "storage/Row.h"

class ItemObject;

// The rows of the ItemObject table: every item in the bag, in the warehouse and on a hero.
class BagDAO {
public:
    BagDAO() = delete;

    static RowList selectItem(int identity);
    static RowList selectItems(int containerType);
    static int selectMaxIdentity();
    static int nextIdentity();

    static bool insertItem(ItemObject* item, bool inTransaction = false);
    static bool updateContainer(ItemObject* item, bool inTransaction = false);
    static bool updateItemContainerType(ItemObject* item, bool inTransaction = false);
    static bool updateItemCount(ItemObject* item, bool inTransaction = false);
    static bool updateItemProperty(ItemObject* item, bool inTransaction = false);
    static bool deleteItem(int identity);
    static bool clearBag();
    static bool insertByContainer(const RowList& rows);  // into the second database
};
