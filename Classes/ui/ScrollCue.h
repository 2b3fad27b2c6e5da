#pragma once

#include <string>

namespace engine {
class ScrollView;
}

// Arrows at the two ends of a sideways scroll view that say there is more to see that way: each shows while the view
// can still move towards it, and a tap on it moves the view that way. They stand beside the view, in its parent, and go
// with it.
namespace scroll_cue {

// The arrows' names, which are also their pictures'.
inline constexpr char kLeftArrow[] = "arrow_left";
inline constexpr char kRightArrow[] = "arrow_right";

// At that share of the view's height, from its bottom.
void attach(engine::ScrollView& view, float height = 0.5f);

}  // namespace scroll_cue
