#pragma once

#include <functional>
#include <string>

namespace engine {

class Action;
class Node;

// The node tree of a layout file (docs/formats.md), or null when it is missing or malformed.
// `onCreated` is called for each node, children before their parent.
Node* loadLayout(const std::string& path, const std::function<void(Node*)>& onCreated = {});

// An action that plays one of the layout's clips on the nodes below its target; with an empty name, the first clip.
// Null when there is no such clip.
Action* loadTimeline(const std::string& path, const std::string& clip = {}, bool loop = true);

}  // namespace engine
