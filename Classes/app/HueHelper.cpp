#include "app/HueHelper.h"

#include <numbers>

using namespace engine;

namespace {

HueHelper* instance = nullptr;

}  // namespace

HueHelper* HueHelper::getInstance() {
    if (!instance) instance = new HueHelper();
    return instance;
}

void HueHelper::destroyInstance() {
    delete std::exchange(instance, nullptr);
}

void HueHelper::setHue(unsigned owner, Sprite* sprite, float hue, bool create) {
    if (!sprite) return;
    dropUnused();
    checkHueValue(hue);
    Hue* state = findHue(findHueVector(owner), sprite);
    if (!state && create) state = m_hues[owner].emplace_back(Hue::create(sprite));
    if (state) state->setHue(hue);
}

// An owner that lives long, such as a piece that a hero wears, would otherwise gather the hues of every picture of it
// that a screen ever showed.
void HueHelper::dropUnused() {
    for (auto& [owner, hues] : m_hues) std::erase_if(hues, [](const Hue* hue) { return hue->isSpriteUnused(); });
    std::erase_if(m_hues, [](const auto& owned) { return owned.second.empty(); });
}

RefVector<Hue> HueHelper::findHueVector(unsigned owner) const {
    const auto found = m_hues.find(owner);
    return found == m_hues.end() ? RefVector<Hue>() : found->second;
}

Hue* HueHelper::findHue(const RefVector<Hue>& hues, const Node* node) {
    for (Hue* hue : hues) {
        if (hue->getSprite() == node) return hue;
    }
    return nullptr;
}

void HueHelper::checkHueValue(float& hue) {
    hue = hue > 0 ? std::min(hue, 2 * std::numbers::pi_v<float>) : 0;
}
