/*
 * Files icons by name and keeps each one's owner pointer in step with its membership: set on
 * adding, cleared on removal.
 */
#include "model/ItemGOContainer.h"

#include "model/Rules.h"

ItemGameObject* ItemGOContainer::get(const std::string& key) const {
    const auto found = m_icons.find(key);
    return found == m_icons.end() ? nullptr : found->second.get();
}

bool ItemGOContainer::add(ItemGameObject* icon) {
    const bool added = m_icons.try_emplace(icon->getName(), icon).second;
    if (added) icon->setOwner(m_owner);
    return added;
}

bool ItemGOContainer::remove(const std::string& key) {
    const auto found = m_icons.find(key);
    if (found == m_icons.end()) return false;
    found->second->setOwner(nullptr);
    // Erasing drops the grid's reference, so the icon is kept alive first for callers that hold a
    // bare pointer to it.
    rules::keepUntilFrameEnds(found->second);
    m_icons.erase(found);
    return true;
}

bool ItemGOContainer::remove(const ItemGameObject* icon) {
    // Another icon of the same name must not be removed in its place.
    return icon && get(icon->getName()) == icon && remove(icon->getName());
}

void ItemGOContainer::removeAll() {
    for (const auto& [key, icon] : m_icons) icon->setOwner(nullptr);
    m_icons.clear();
}
