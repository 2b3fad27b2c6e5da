#pragma once

#include <string>

namespace engine {
class Node;
class ScrollView;
}  // namespace engine

// Arrows at the two ends of a scroll view that say there is more to see that way: each shows while the view can still
// move towards it, and a tap on it moves the view that way. They stand beside the view, in its parent, and go with it.
// A sideways view has them at its left and right ends, an upright one at its top and bottom.
namespace scroll_cue {

// The arrows' names; the sideways ones are also their pictures', which the upright ones turn.
inline constexpr char kLeftArrow[] = "arrow_left";
inline constexpr char kRightArrow[] = "arrow_right";
inline constexpr char kUpArrow[] = "arrow_up";
inline constexpr char kDownArrow[] = "arrow_down";

// Across the view, at that share of its height from its bottom, or of its width from its left; an upright view's may
// stand at its left end instead, where its rows' pictures are, rather than over their words.
inline constexpr float kAtStart = -1;
// They stand beside its ends where its parent leaves them room, or inside when `besideIt` is false, as for a view that
// fills the window.
void attach(engine::ScrollView& view, float across = 0.5f, bool besideIt = true);

// How much room a sideways view of that height leaves beside each of its ends for its arrow to stand clear of it.
float roomBeside(float viewHeight);

// Every scroll view below `root` that the player scrolls one way gets them, so that no list of a dialog runs past its
// frame unannounced.
void attachToEvery(engine::Node& root);

}  // namespace scroll_cue
