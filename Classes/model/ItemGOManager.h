#pragma once

#include <map>
#include <string>
#include <vector>

#include "model/ItemGOModel.h"

class HeroData;
class PageExpander;
class Row;

// Owns the bag and the warehouse, and keeps them in step with the item rows of the save.
// Unless an operation says otherwise, the caller redraws the screens with dispatchContentChangeEvent().
class ItemGOManager : public engine::Object {
public:
    using Groups = std::map<int, ItemIcons>;

    static ItemGOManager* getInstance();
    static void destroyInstance();
    ItemGOManager();
    ~ItemGOManager() override;
    bool init();

    // --- Grids and loading (ItemGOManager.cpp) ---

    ItemGOModel* loadBagModel();
    ItemGOModel* loadWarehouseModel();
    // Null for anything but the bag and the warehouse.
    ItemGOModel* getItemGOModel(EContainerType type);
    int getTotalItemCount(EContainerType type);
    int getEmptyCount(EContainerType type);
    bool isExpandable(EContainerType type);
    void dispatchContentChangeEvent(EContainerType type);

    void loadContainer(EContainerType type, bool foodOnly);
    static ItemObject* loadItemObject(const Row& row);
    static ItemGameObject* loadEquipItemGO(int identity);

    // --- Adding ---

    // Tops up equal stacks, then takes the lowest free position. Returns the position, or -1 when some of it is left.
    int tryAddItemGO(ItemGameObject* icon, EContainerType type);
    int buyNewItemGO(ItemGameObject* icon) { return tryAddItemGO(icon, ContainerBag); }
    bool hasEnoughSpace(EContainerType type, const ItemIcons& icons);
    bool hasEnoughSpace(EContainerType type, ItemGameObject* icon);
    // The message key of a refusal for want of room in `type`, which names that place.
    static const char* fullMessageKey(EContainerType type);
    // All into the bag, else all into the warehouse, else none; the player is told which. False when none.
    bool addItemAMAP(const ItemIcons& icons);

    // --- Removing and using ---

    // For worn equipment, which no grid holds: detaches the icon and deletes its row.
    void removeItemGO(ItemGameObject* icon);
    void removeItemGO(ItemGameObject* icon, EContainerType type, bool deleteRow);
    void clearAllItemGOs(EContainerType type, bool deleteRows);
    // Uses one unit. When that was the last, `icon` becomes null and the result is false.
    bool useItemGO(ItemGameObject*& icon, EContainerType type);
    // With too few units it uses up what there is and returns false: count first.
    bool useItemByUnitId(int unitId, EContainerType type, int count);
    int checkItemCountByUnitId(int unitId, EContainerType type);
    // What a pending dungeon action will cost from the bag.
    std::vector<SItemPair>& getPreparedMaterials() { return m_preparedMaterials; }
    void usePreparedMaterial();

    // --- Moving, sorting and the end of a run (ItemGOManagerMoves.cpp) ---

    void updateContainer(ItemGameObject* icon, EContainerType type, int position);
    // The player's move; it redraws both ends. `position` is a slot number for a hero, a bag position or -1.
    // `hero` is the wearer when the hero sheet is not open. A worn piece comes off only the hero who wears it.
    void exchangeContainer(ItemGameObject* icon, EContainerType target, int position, HeroData* hero);
    static bool isWornBy(const ItemGameObject* icon, const HeroData* hero);
    void sort(EContainerType type);
    static void mergeCount(ItemGameObject* icon, Groups& groups);
    void tryLoseItem(ItemIcons& lost, float probability);
    // Appends the bag's food, cheapest first, and returns how many units there are.
    int findAllFoodInBag(ItemIcons& food);
    void clearJustInDungeonItem();

    // --- For the developer panels (ItemGOManagerDebug.cpp) ---

    ItemGameObject* addItemByUnitId(int unitId, int level);
    void addEquipmentByUnitId(int unitId, int level);
    void randomBook(int count);
    void getKey(int count);
    void getMaterial();

    // --- State kept for the screens ---

    engine::Layer* getMainLayer() const { return m_mainLayer; }
    void setMainLayer(engine::Layer* layer) { m_mainLayer = layer; }
    // While on, a tap moves an item straight between the bag and the warehouse.
    bool getisBatchSaveMode() const { return m_isBatchSaveMode; }
    void setisBatchSaveMode(bool on) { m_isBatchSaveMode = on; }

private:
    static void reportUnknownUnit(int unitId);
    static void storeCount(ItemGameObject& icon, int count);
    static void takeOut(ItemGameObject& held, bool deleteRow);
    ItemIcons iconsIn(EContainerType type);
    int fillStacks(ItemGameObject* icon, const ItemGOModel& model);
    bool addToBagIfRoom(ItemObject* item);
    static bool isFreeToMove(const ItemGameObject* icon, const HeroData* hero);
    bool putOnHero(ItemGameObject* icon, int slot, HeroData* hero);
    bool moveToBag(ItemGameObject* icon, int position, HeroData* hero);
    bool moveToWarehouse(ItemGameObject* icon, HeroData* hero);
    bool storeSorted(ItemGOModel& model, const Groups& groups);

    engine::RefPtr<ItemGOModel> m_bagModel;
    engine::RefPtr<ItemGOModel> m_warehouseModel;
    engine::RefPtr<PageExpander> m_pageExpander;
    std::vector<SItemPair> m_preparedMaterials;
    engine::Layer* m_mainLayer = nullptr;
    bool m_isBatchSaveMode = false;
};
