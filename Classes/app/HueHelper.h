#pragma once

#include <map>

#include "app/Hue.h"

// The hue states in use, grouped under an id that their owner chooses and releases when it goes.
class HueHelper {
public:
    static HueHelper* getInstance();
    static void destroyInstance();

    // Without `create`, only a sprite that already has a hue under this owner is changed.
    void setHue(unsigned owner, engine::Sprite* sprite, float hue, bool create = true);
    void releaseHues(unsigned owner) { m_hues.erase(owner); }

    engine::RefVector<Hue> findHueVector(unsigned owner) const;
    static Hue* findHue(const engine::RefVector<Hue>& hues, const engine::Node* node);
    static void checkHueValue(float& hue);  // clamps it to one turn

private:
    void dropUnused();

    std::map<unsigned, engine::RefVector<Hue>> m_hues;
};
