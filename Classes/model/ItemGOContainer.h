#pragma once

#include <map>
#include <string>

#include "model/ItemGameObject.h"

// The icons of one grid, each filed under its own name.
class ItemGOContainer {
public:
    explicit ItemGOContainer(ItemGOModel* owner) : m_owner(owner) {}
    ItemGOContainer(const ItemGOContainer&) = delete;
    ItemGOContainer& operator=(const ItemGOContainer&) = delete;
    ~ItemGOContainer() { removeAll(); }

    ItemGameObject* get(const std::string& key) const;
    // False when the name is taken.
    bool add(ItemGameObject* icon);
    bool remove(const std::string& key);
    bool remove(const ItemGameObject* icon);
    void removeAll();
    bool isEmpty() const { return m_icons.empty(); }
    int size() const { return static_cast<int>(m_icons.size()); }

private:
    std::map<std::string, engine::RefPtr<ItemGameObject>> m_icons;
    ItemGOModel* m_owner;
};
