#pragma once

#include <algorithm>
#include <string>

#include "castle/Services.h"
#include "engine/input/InputDispatcher.h"
#include "model/HeroData.h"
#include "tests/play/TownErrands.h"
#include "tests/support/PlayFixture.h"
#include "ui/MsgInfoBox.h"

// What the tests of the town and the region map share.
namespace play {

// Whether a toast with these words is up or waits its turn.
inline bool isToasted(const std::string& words) {
    return std::ranges::any_of(services::ui().getPendingToasts(), [&](const MsgInfoBox* toast) {
        return toast->isSameMsg("", words) || toast->isSameMsg(words, "");
    });
}

template <class... Args>
bool isTold(const char* messageKey, const Args&... arguments) {
    return isToasted(engine::formatText(kit::msgText(messageKey), arguments...));
}

inline int gold() {
    return services::profile().getGold();
}
inline int water() {
    return services::profile().getResource(enumResourceType::Water);
}
inline int gems() {
    return services::profile().getResource(enumResourceType::Gem);
}
inline int inBag(int unitId) {
    return services::inventory().checkItemCountByUnitId(unitId, ContainerBag);
}
inline int inWarehouse(int unitId) {
    return services::inventory().checkItemCountByUnitId(unitId, ContainerWareHouse);
}
inline float maxHp(const HeroData& hero) {
    return hero.getProperty(EnumBaseProperty::MaxHp, PropComeFrom::Final);
}

// Without the pause that the driver's own taps end with.
inline void tapAtOnce(Driver& driver, engine::Vec2 point) {
    engine::input().beginTouch(point);
    driver.step();
    engine::input().endTouch(point);
}

inline void doubleTap(Driver& driver, const std::string& selector) {
    const engine::Vec2 point = driver.locate(selector).value_or(engine::Vec2{});
    tapAtOnce(driver, point);
    tapAtOnce(driver, point);
    driver.wait(0.5f);
}

// As a hurried thumb taps twice: a tenth of a second or so between the taps, several steps, not one.
inline void doubleTapByHand(Driver& driver, engine::Vec2 point) {
    constexpr int kStepsBetween = 8;
    tapAtOnce(driver, point);
    driver.step(kStepsBetween);
    tapAtOnce(driver, point);
    driver.wait(0.5f);
}
inline void doubleTapByHand(Driver& driver, const std::string& selector) {
    doubleTapByHand(driver, driver.locate(selector).value_or(engine::Vec2{}));
}

// Every draw of the die gives this fraction from now on.
inline void loadDie(double fraction) {
    engine::random::setSource([fraction] { return static_cast<int>(fraction * engine::random::kMax); });
}

}  // namespace play
