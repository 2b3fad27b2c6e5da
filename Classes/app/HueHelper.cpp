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
    checkHueValue(hue);
    Hue* state = findHue(findHueVector(owner), sprite);
    if (!state && create) state = m_hues[owner].emplace_back(Hue::create(sprite));
    if (state) state->setHue(hue);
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
