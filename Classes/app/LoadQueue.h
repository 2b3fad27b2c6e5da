#pragma once

#include <string>
#include <utility>
#include <vector>

// What the loading screen has to load: pairs of a path and one of the kinds below.
using LoadQueue = std::vector<std::pair<std::string, std::string>>;

// The digits put the kinds in loading order.
namespace resource_kind {
inline constexpr char kTexture[] = "0_texture";
inline constexpr char kCompressedPack[] = "1_pvrcczframe";
inline constexpr char kPack[] = "1_spriteframe";
inline constexpr char kArmature[] = "2_armature";
}  // namespace resource_kind
