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
// lower one between them. What a clipping view or the window's edge hides does not count.
std::vector<Overlap> overlappingTexts(const std::vector<engine::Node*>& nodes);

}  // namespace play::screen
