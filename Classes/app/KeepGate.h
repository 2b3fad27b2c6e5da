#pragma once

namespace engine {
class Armature;
}

// The keep's gate between its two torches: the title screen's backdrop, and the door through which play begins.
namespace keep_gate {

inline constexpr char kAnimation[] = "anim/ui/login";
inline constexpr char kShut[] = "login_1";
inline constexpr char kOpening[] = "login_2";

// In the middle of the window, playing the movement. Null when the animation is missing.
engine::Armature* create(const char* movement);

}  // namespace keep_gate
