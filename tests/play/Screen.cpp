/*
 * Flattens the running scene's node tree into lists that can be searched by selector or printed.
 * Searching and dumping both go through walk(), so they agree on what counts as visible and on the
 * order, back to front. findAll() cuts a selector at its slashes and lets matchStep() narrow the
 * tree one step at a time. The node pointers handed out own nothing and are good only while the
 * scene keeps those nodes.
 */
#include "tests/play/Screen.h"

#include <typeindex>

#include <cxxabi.h>

#include "engine/Engine.h"

using namespace engine;

namespace play::screen {
namespace {

// A hidden node or a bone ends the walk for everything below it too. The children are sorted in a
// copy, which leaves the node's own list alone. Siblings with equal z order keep their places: A,
// B, C with orders 1, 0, 1 are visited as B, A, C.
void walk(Node& node, int depth, const std::function<void(Node&, int)>& visit) {
    if (!node.isVisible() || dynamic_cast<Bone*>(&node)) return;
    visit(node, depth);
    std::vector<Node*> children(node.getChildren().begin(), node.getChildren().end());
    std::ranges::stable_sort(children, {}, &Node::getLocalZOrder);
    for (Node* child : children) walk(*child, depth + 1, visit);
}

std::vector<Node*> nodesFrom(Node* root) {
    std::vector<Node*> nodes;
    if (root) walk(*root, 0, [&nodes](Node& node, int) { nodes.push_back(&node); });
    return nodes;
}

// The root itself is a candidate too. "row#1" splits into the name "row" and the index 1, the
// second match from the back; an index past the end gives an empty list. A step that begins with
// "=" is text to its end, so a "#" in it is searched for literally.
std::vector<Node*> matchStep(Node* root, const std::string& step) {
    const std::size_t hash = step.starts_with('=') ? std::string::npos : step.find('#');
    const std::string wanted = step.substr(0, hash);
    std::vector<Node*> nodes = nodesFrom(root);
    std::erase_if(nodes, [&](const Node* node) {
        if (wanted.starts_with('=')) return textOf(*node).find(wanted.substr(1)) == std::string::npos;
        return node->getName() != wanted && className(*node) != wanted;
    });
    if (hash == std::string::npos) return nodes;
    const auto index = static_cast<std::size_t>(std::atoi(step.c_str() + hash + 1));
    return index < nodes.size() ? std::vector{nodes[index]} : std::vector<Node*>();
}

// Relies on the Itanium C++ ABI's type names, where engine::Label is "N6engine5LabelE".
bool isGameClass(const Node& node) {
    return !std::string_view(typeid(node).name()).starts_with("N6engine");
}

}  // namespace

std::vector<Node*> visibleNodes() {
    return nodesFrom(director().getRunningScene());
}

// Demangles each type once. "engine::Label" is cut after its last colon to "Label"; without a
// colon, npos + 1 wraps to 0 and nothing is cut. The demangled string comes from malloc, hence the
// free().
std::string className(const Node& node) {
    static std::map<std::type_index, std::string> names;
    const auto [entry, isNew] = names.try_emplace(typeid(node));
    if (isNew) {
        char* full = abi::__cxa_demangle(typeid(node).name(), nullptr, nullptr, nullptr);
        entry->second = full;
        entry->second.erase(0, entry->second.rfind(':') + 1);
        std::free(full);
    }
    return entry->second;
}

std::string textOf(const Node& node) {
    if (const auto* label = dynamic_cast<const Label*>(&node)) return label->getString();
    if (const auto* text = dynamic_cast<const Text*>(&node)) return text->getString();
    if (const auto* button = dynamic_cast<const Button*>(&node)) return button->getTitleText();
    if (const auto* rich = dynamic_cast<const RichText*>(&node)) return rich->getPlainText();
    if (const auto* box = dynamic_cast<const EditBox*>(&node)) return box->getText();
    return {};
}

// Each step but the last goes on from its front-most match. When a step matches nothing, root
// becomes null and the result is empty. Splitting stops at "=", so "Bag/=1/2" looks in Bag for the
// text "1/2".
std::vector<Node*> findAll(const std::string& selector) {
    Node* root = director().getRunningScene();
    std::string rest = selector;
    for (std::size_t slash = rest.find('/'); !rest.starts_with('=') && slash != std::string::npos;
         slash = rest.find('/')) {
        const std::vector<Node*> matches = matchStep(root, rest.substr(0, slash));
        root = matches.empty() ? nullptr : matches.back();
        rest.erase(0, slash + 1);
    }
    return matchStep(root, rest);
}

Node* find(const std::string& selector) {
    const std::vector<Node*> matches = findAll(selector);
    return matches.empty() ? nullptr : matches.back();
}

// Nodes that are left out still count towards the depth, so the indent can jump by more than one
// space. Line breaks in a text become "$" to keep one node on one line.
std::string dump() {
    std::string lines;
    if (!director().getRunningScene()) return lines;
    walk(*director().getRunningScene(), 0, [&lines](Node& node, int depth) {
        std::string text = textOf(node);
        if (node.getName().empty() && text.empty() && !isGameClass(node)) return;
        std::ranges::replace(text, '\n', '$');
        const Rect box = node.getWorldBox();
        const auto* widget = dynamic_cast<Widget*>(&node);
        lines += std::string(static_cast<std::size_t>(depth), ' ') +
                 formatText("%s <%s> at %d,%d size %dx%d", node.getName(), className(node), box.midX(), box.midY(),
                            box.size.width, box.size.height) +
                 (widget && !widget->isEnabled() ? " disabled" : "") + (text.empty() ? "" : " \"" + text + '"') + '\n';
    });
    return lines;
}

}  // namespace play::screen
