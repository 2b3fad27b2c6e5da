#include "tests/play/Overlaps.h"

#include "engine/Engine.h"
#include "tests/play/Screen.h"

using namespace engine;

namespace play::screen {
namespace {

// Fainter than this, a text or a cover is taken as not there: toasts fade out over what follows them.
constexpr int kSeenOpacity = 120;
constexpr int kCoveringOpacity = 200;
// Line boxes include the leading; two lines must share more than this much of the lower one's height to touch.
constexpr float kTouchingShare = 0.3f;
constexpr float kTouchingWidth = 4;

// Overlaps that the rules of the game make, by the names of the nodes that hold the texts: a fighter's floating labels
// leave its queue 0.16 s apart, while each rests for 0.2 s before it rises.
constexpr std::pair<std::string_view, std::string_view> kAllowed[] = {{"fighterLabel", "fighterLabel"}};

struct DrawnText {
    const Node* node;
    std::string holder;
    std::string words;
    Rect box;
    std::size_t order;
};

Rect windowBox() {
    return {{0, 0}, director().getWinSize()};
}

std::optional<Rect> inkOf(const Node& node) {
    if (const auto* label = dynamic_cast<const Label*>(&node)) return label->getInkBox();
    if (const auto* rich = dynamic_cast<const RichText*>(&node)) return rich->getInkBox();
    return std::nullopt;
}

// The world box of the glyphs, cut by every clipping view above the text; empty when nothing of it shows.
std::optional<Rect> drawnBox(const Node& text) {
    const std::optional<Rect> ink = inkOf(text);
    if (!ink || ink->size.width <= 0 || ink->size.height <= 0) return std::nullopt;
    Rect box = text.getWorldTransform().apply(*ink);
    for (const Node* above = text.getParent(); above; above = above->getParent()) {
        const auto* widget = dynamic_cast<const Widget*>(above);
        if (widget && widget->isClippingEnabled()) {
            if (!box.intersects(widget->getWorldBox())) return std::nullopt;
            box = box.intersected(widget->getWorldBox());
        }
    }
    if (!box.intersects(windowBox())) return std::nullopt;
    return box.intersected(windowBox());
}

// Whether the node paints its whole box. Widgets draw their pictures themselves, not as children.
bool paints(const Node& node) {
    if (const auto* sprite = dynamic_cast<const Sprite*>(&node)) return sprite->getSpriteFrame() != nullptr;
    if (dynamic_cast<const ColorLayer*>(&node)) return true;
    if (const auto* image = dynamic_cast<const ImageView*>(&node)) return image->getRenderer()->getSpriteFrame();
    if (const auto* button = dynamic_cast<const Button*>(&node)) return button->getRenderer()->getSpriteFrame();
    if (const auto* panel = dynamic_cast<const Panel*>(&node)) return panel->hasBackground();
    return false;
}

bool isCover(const Node& node) {
    return node.getDisplayedOpacity() >= kCoveringOpacity && paints(node);
}

bool isWithin(const Node& node, const Node& ancestor) {
    for (const Node* above = node.getParent(); above; above = above->getParent()) {
        if (above == &ancestor) return true;
    }
    return false;
}

bool touch(const Rect& lower, const Rect& upper) {
    if (!lower.intersects(upper)) return false;
    const Rect shared = lower.intersected(upper);
    const float lowest = std::min(lower.size.height, upper.size.height);
    return shared.size.width > kTouchingWidth && shared.size.height > lowest * kTouchingShare;
}

// The same words drawn twice in one place are a shadow or an outline.
bool isEcho(const DrawnText& a, const DrawnText& b) {
    return a.words == b.words && a.box.center().distance(b.box.center()) < 3;
}

bool isCovered(const DrawnText& lower, const DrawnText& upper, const std::vector<Node*>& nodes) {
    const Rect shared = lower.box.intersected(upper.box);
    for (std::size_t index = lower.order + 1; index < upper.order; ++index) {
        const Node& node = *nodes[index];
        if (isCover(node) && !isWithin(*lower.node, node) && node.getWorldBox().contains(shared.center())) {
            return true;
        }
    }
    return false;
}

// The nearest named node that holds a text, as a selector would find it.
std::string holderOf(const Node& text) {
    const Node* holder = &text;
    while (holder && holder->getName().empty()) holder = holder->getParent();
    return holder ? holder->getName() : className(text);
}

std::string describeText(const DrawnText& text) {
    return '"' + text.words + "\" in " + text.holder;
}

bool isAllowed(const DrawnText& lower, const DrawnText& upper) {
    return std::ranges::any_of(
        kAllowed, [&](const auto& pair) { return pair.first == lower.holder && pair.second == upper.holder; });
}

}  // namespace

std::string Overlap::describe() const {
    return lower + " under " + upper;
}

std::vector<Overlap> overlappingTexts(const std::vector<Node*>& nodes) {
    std::vector<DrawnText> texts;
    for (std::size_t index = 0; index < nodes.size(); ++index) {
        const Node& node = *nodes[index];
        const bool isText = dynamic_cast<const Label*>(&node) || dynamic_cast<const RichText*>(&node);
        if (!isText || node.getDisplayedOpacity() < kSeenOpacity) continue;
        std::string words = textOf(node);
        if (words.empty()) continue;
        if (const std::optional<Rect> box = drawnBox(node))
            texts.push_back({&node, holderOf(node), std::move(words), *box, index});
    }
    std::vector<Overlap> overlaps;
    for (std::size_t lower = 0; lower < texts.size(); ++lower) {
        for (std::size_t upper = lower + 1; upper < texts.size(); ++upper) {
            const DrawnText& a = texts[lower];
            const DrawnText& b = texts[upper];
            if (!touch(a.box, b.box) || isEcho(a, b) || isWithin(*b.node, *a.node) || isAllowed(a, b) ||
                isCovered(a, b, nodes)) {
                continue;
            }
            overlaps.push_back({describeText(a), describeText(b)});
        }
    }
    return overlaps;
}

}  // namespace play::screen
