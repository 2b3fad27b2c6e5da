#pragma once

#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace play::screen {

// Two texts whose glyphs the player sees on top of each other.
struct Overlap {
    std::string lower;
    std::string upper;

    // The words and the names of the nodes that hold them, for a report.
    std::string describe() const;
};

// Of the visible nodes, back to front: the pairs of texts whose glyphs cross, when nothing opaque is drawn over the
// lower one between them. A dim layer between them does not hide the lower one. What a clipping view or the window's
// edge hides does not count. The words that the game's pictures have painted in count as texts.
std::vector<Overlap> overlappingTexts(const std::vector<engine::Node*>& nodes);

// Texts that a reader sees only in part: cut by the window's edge while what holds them is inside it, by a clipping
// panel other than a scrolling list, or by the edge of the picture that they are painted in; or running out of the
// button or plate that they are written on. One line for each.
std::vector<std::string> cutTexts(const std::vector<engine::Node*>& nodes);

// Texts whose glyphs come closer than a small share of their size to another text on the same line, to the edge of
// the button or plate that they are written on or of the framed panel that they are set over, or to the check box
// that they follow, or that lie over a small mark such as a dot or a pip.
std::vector<std::string> crowdedTexts(const std::vector<engine::Node*>& nodes);

// Texts of the screen that a hint's speech box or its pointing hand lies over, as far as their pictures reach: the
// hint's own words do not count, nor words that a panel drawn between already hides.
std::vector<std::string> textsUnderHints(const std::vector<engine::Node*>& nodes);

// Texts that a picture of the size of a control lies over in part, as a button, an icon or a figure drawn over a
// banner or a name: the first such picture for each. A panel that hides the words whole is their background, and
// what lies behind a dim layer or a panel drawn between is set back and not read with what lies in front.
std::vector<std::string> textsUnderPictures(const std::vector<engine::Node*>& nodes);

// Buttons of an open dialog that a toast at rest lies over: a toast may cross the screen, but not hide what a
// dialog offers to press.
std::vector<std::string> controlsUnderToasts(const std::vector<engine::Node*>& nodes);

}  // namespace play::screen
