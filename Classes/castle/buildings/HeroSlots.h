#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"

class HeroData;

// A row of places for heroes: the nodes "Node_1", "Node_2" ... of a panel. Slots count from 0.
class HeroSlots {
public:
    static constexpr int kNone = -1;
    static constexpr char kButton[] = "slot_button";

    void bind(engine::Node* panel, int count, float headScale = 1);
    int size() const { return static_cast<int>(m_nodes.size()); }
    engine::Node* node(int slot) const { return m_nodes.at(slot); }
    HeroData* hero(int slot) const { return m_heroes.at(slot); }
    engine::RefVector<HeroData> heroes() const;
    int slotOf(const HeroData* hero) const { return hero ? engine::indexOf(m_heroes, hero) : kNone; }
    // A hero who is only picked does not hold a slot against the next one.
    int getFirstEmptySlot(int from = 0) const;
    int slotWithHeadAt(engine::Vec2 worldPoint) const;

    void put(int slot, HeroData* hero);
    // False when the hero was in no slot.
    bool remove(const HeroData* hero);
    // Packs the heroes into the first slots, keeping their order.
    void closeGaps();

    void clearNodes() const;
    // The hero's head, under the emblem of the work it is at unless the building lays its own cover on it.
    void drawHead(int slot, bool withEmblem = true) const;
    engine::Node* head(int slot) const;
    engine::Label* createLeftDay(int slot, int days, float y, int zOrder) const;
    // Raises `words` until their letters clear what `below`, a picture on the same slot, paints by a quarter of their
    // size: the letters of some scripts reach below the line.
    static void standClearAbove(engine::Label& words, const engine::Sprite& below);
    // The height, in the window, of the top of what `picture` paints, its transparent margin aside.
    static float paintedTop(const engine::Sprite& picture);
    engine::Button* addButton(int slot, const std::string& picture, float y, std::function<void()> onClick) const;

private:
    float m_headScale = 1;
    std::vector<engine::Node*> m_nodes;
    engine::RefVector<HeroData> m_heroes;  // null for an empty slot
};
