#pragma once

#include <string>

#include "model/ItemGOContainer.h"

// The grid of the bag or the warehouse. Positions count from 1, row by row and page after page; a position's key is
// its decimal text. Only ItemGOManager changes a grid.
class ItemGOModel : public engine::Object {
public:
    bool init() { return true; }
    void initGridSize(int rows, int columns);

    int getNumOfRows() const { return m_rows; }
    int getNumOfCols() const { return m_columns; }
    EContainerType getContainerType() const { return m_containerType; }
    void setContainerType(EContainerType type) { m_containerType = type; }

    int loadTotalPage() const;
    int getMaxCount() const { return m_rows * m_columns * loadTotalPage(); }
    int getTotalCount() const { return m_container.size(); }
    int getEmptyCount() const { return getMaxCount() - getTotalCount(); }
    bool isExpandable() const;
    // The lowest free position, or -1.
    int getEmptyPosID() const;

    ItemGameObject* getItemGO(const std::string& key) const { return m_container.get(key); }
    ItemGameObject* getItemGO(int position) const { return getItemGO(std::to_string(position)); }
    // The icons in position order. A copy, so the grid may change while it is walked.
    ItemIcons getItemGOs() const;

    // Takes the icon out of the grid that held it. A null icon empties the position.
    bool setItemGO(const std::string& key, ItemGameObject* icon);
    bool setItemGO(int position, ItemGameObject* icon) { return setItemGO(std::to_string(position), icon); }
    bool addItemGO(ItemGameObject* icon) { return m_container.add(icon); }
    bool removeItemGO(const std::string& key) { return m_container.remove(key); }
    bool removeItemGO(const ItemGameObject* icon) { return m_container.remove(icon); }
    void removeAllItemGOs() { m_container.removeAll(); }

private:
    EContainerType m_containerType = ContainerNone;
    int m_rows = 0;
    int m_columns = 0;
    ItemGOContainer m_container{this};
};
