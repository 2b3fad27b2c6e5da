#pragma once

#include <string>

#include "config/TextUtil.h"
#include "engine/java/Java.h"

// The app's version as the Java side reports it, in the three forms that the game uses.
namespace game_version {

inline std::string name() {
    return engine::java::getVersionNameJNI();
}
inline std::string label() {
    return "ver " + name();
}
inline float number() {
    return text::toFloat(name());
}  // "1.2.0" counts as 1.2

}  // namespace game_version
