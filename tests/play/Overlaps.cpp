#include "tests/play/Overlaps.h"

#include <array>
#include <sstream>

#include "config/StringManager.h"
#include "engine/Engine.h"
#include "tests/play/Screen.h"
#include "ui/BaseDialog.h"
#include "ui/MsgInfoBox.h"

using namespace engine;

namespace play::screen {
namespace {

// Fainter than this, a text or a cover is taken as not there: toasts fade out over what follows them.
constexpr int kSeenOpacity = 120;
constexpr int kCoveringOpacity = 200;
// Line boxes include the leading; two lines must share more than this much of the lower one's height to touch.
constexpr float kTouchingShare = 0.3f;
constexpr float kTouchingWidth = 4;
// Glyphs nearer than this share of their size to a neighbour's, or to the edge of their button, read as one with it.
constexpr float kCrowdingShare = 0.15f;
// A badge, a square picture, draws a frame within its edge, which its caption must keep clear of as well.
constexpr float kBadgeRoomShare = 0.5f;
constexpr float kSquareness = 0.2f;
// A button draws its frame within its edge too: its title keeps this share of its size clear of the edge, or it
// reads as pressed against the frame.
constexpr float kButtonRoomShare = 0.5f;
// A framed panel draws its border within its edge, and the texts set over it keep clear of that too.
constexpr float kFrameRoomShare = 0.3f;
// Two texts whose boxes share more than this share of the lower one's height stand on one line.
constexpr float kSameLineShare = 0.5f;
// Antialiasing and outlines may stray this far over an edge.
constexpr float kSlack = 2;
// A plate is a strip no taller than this many times the size of its words; a window is not.
constexpr float kPlateHeight = 4;
// A mark is a painted node no larger than this many times the size of the text beside it.
constexpr float kMarkSize = 1;
// The words after a check box keep this share of their size clear of its frame, so that the two read as a box and its
// caption, not as a box drawn over the first letter.
constexpr float kCheckBoxRoomShare = 0.3f;
// The hint's layout: its words, the speech box drawn behind them, and the hand that points.
constexpr std::string_view kHintWords = "tip_text";
constexpr std::string_view kHintHand = "shouzhi";
constexpr const char* kHandPart = "pointing hand";
// A picture no larger than this many times the size of the words is a control or a figure, which must not stand over
// them; a larger one is a panel, over which the words are not meant to be read.
constexpr float kPieceSize = 8;
// A picture's soft edge, a glow or a shadow, may reach a little over the words; over half a glyph it hides letters.
constexpr float kHiddenGlyphShare = 0.5f;

// Overlaps that the rules of the game make, by the names of the nodes that hold the texts: one fighter's floating
// labels wait for each other, but those of two neighbours rise each on their own, and on a narrow window a wide
// figure over one reaches over the other's.
constexpr std::pair<std::string_view, std::string_view> kAllowed[] = {{"fighterLabel", "fighterLabel"}};

struct DrawnText {
    const Node* node;    // in the list of visible nodes
    const Node* glyphs;  // the label or rich text that draws them; the picture that has them painted in
    std::string holder;
    std::string words;
    Rect ink;  // in the world, whole
    Rect box;  // what shows of it, cut by the clipping views above it and the window
    std::size_t order;
    float size;  // of the font in the world; 0 when unknown
    bool painted = false;
    bool backed = false;  // painted over an opaque part of its picture
};

Rect windowBox() {
    return {{0, 0}, director().getWinSize()};
}

// The words that the content build painted into the pictures, as it measured them. A line is
// "language picture x y width height backed size words", the box in pixels from the picture's top left.
struct PaintedWords {
    Rect box;
    bool backed;
    float size;
    std::string words;
};
using Lettering = std::map<std::string, std::vector<PaintedWords>, std::less<>>;

const Lettering& letteringOf(const std::string& language) {
    static std::map<std::string, Lettering> byLanguage;
    const auto [entry, isNew] = byLanguage.try_emplace(language);
    if (!isNew) return entry->second;
    std::istringstream lines(files::read("lettering.txt").value_or(""));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string lineLanguage, picture;
        PaintedWords painted{};
        int backed = 0;
        fields >> lineLanguage >> picture >> painted.box.origin.x >> painted.box.origin.y >> painted.box.size.width >>
            painted.box.size.height >> backed >> painted.size;
        if (!fields || lineLanguage != language) continue;
        std::getline(fields >> std::ws, painted.words);
        painted.backed = backed != 0;
        entry->second[picture].push_back(std::move(painted));
    }
    return entry->second;
}

const std::vector<PaintedWords>* paintedWordsOf(const Node& node) {
    const auto* sprite = dynamic_cast<const Sprite*>(&node);
    if (!sprite || !sprite->getSpriteFrame()) return nullptr;
    const Lettering& lettering = letteringOf(StringManager::sharedInstance()->getCurLanguageStr());
    const auto found = lettering.find(sprite->getSpriteFrame()->name);
    return found == lettering.end() ? nullptr : &found->second;
}

// The label that shows a node's words: the node itself, or the part that a text widget or a button draws them with.
const Label* labelOf(const Node& node) {
    if (const auto* text = dynamic_cast<const Text*>(&node)) return text->getLabel();
    if (const auto* button = dynamic_cast<const Button*>(&node)) return button->getTitleLabel();
    return dynamic_cast<const Label*>(&node);
}

const Node* glyphsOf(const Node& node) {
    if (const Label* label = labelOf(node)) return label;
    return dynamic_cast<const RichText*>(&node);
}

std::optional<Rect> inkOf(const Node& glyphs) {
    if (const auto* label = dynamic_cast<const Label*>(&glyphs)) return label->getInkBox();
    if (const auto* rich = dynamic_cast<const RichText*>(&glyphs)) return rich->getInkBox();
    return std::nullopt;
}

float worldScale(const Node& node) {
    const Transform toWorld = node.getWorldTransform();
    return std::hypot(toWorld.c, toWorld.d);
}

bool isScrolling(const Node& node) {
    return dynamic_cast<const ScrollView*>(&node) != nullptr || dynamic_cast<const PageView*>(&node) != nullptr;
}

bool isWithin(const Node& node, const Node& ancestor) {
    for (const Node* above = node.getParent(); above; above = above->getParent()) {
        if (above == &ancestor) return true;
    }
    return false;
}

bool isWithinScrolling(const Node& node) {
    for (const Node* above = node.getParent(); above; above = above->getParent()) {
        if (isScrolling(*above)) return true;
    }
    return false;
}

// The world box that the clipping views above the node leave to it, or none when there are none.
std::optional<Rect> clipOf(const Node& node, bool scrollingOnly = false) {
    std::optional<Rect> clip;
    for (const Node* above = node.getParent(); above; above = above->getParent()) {
        const auto* widget = dynamic_cast<const Widget*>(above);
        if (!widget || !widget->isClippingEnabled() || (scrollingOnly && !isScrolling(*above))) continue;
        clip = clip ? clip->intersected(widget->getWorldBox()) : widget->getWorldBox();
    }
    return clip;
}

bool isInside(const Rect& inner, const Rect& outer) {
    return inner.minX() >= outer.minX() - kSlack && inner.maxX() <= outer.maxX() + kSlack &&
           inner.minY() >= outer.minY() - kSlack && inner.maxY() <= outer.maxY() + kSlack;
}

std::optional<Rect> shown(const Rect& ink, const std::optional<Rect>& clip) {
    Rect box = ink;
    for (const Rect& cut : {clip.value_or(ink), windowBox()}) {
        if (!box.intersects(cut)) return std::nullopt;
        box = box.intersected(cut);
    }
    if (box.size.width <= 0 || box.size.height <= 0) return std::nullopt;
    return box;
}

// Whether the node paints its whole box. Widgets draw their pictures themselves, not as children. A picture with
// words painted in is mostly clear: only what lies behind its words is taken as hidden.
bool paints(const Node& node) {
    if (const auto* sprite = dynamic_cast<const Sprite*>(&node)) {
        return sprite->getSpriteFrame() != nullptr && !paintedWordsOf(node);
    }
    if (dynamic_cast<const ColorLayer*>(&node)) return true;
    if (const auto* image = dynamic_cast<const ImageView*>(&node)) return image->getRenderer()->getSpriteFrame();
    if (const auto* button = dynamic_cast<const Button*>(&node)) return button->getRenderer()->getSpriteFrame();
    if (const auto* panel = dynamic_cast<const Panel*>(&node)) return panel->hasBackground();
    return false;
}

bool isCover(const Node& node) {
    return node.getDisplayedOpacity() >= kCoveringOpacity && paints(node);
}

// The nearest named node that holds a text, as a selector would find it.
std::string holderOf(const Node& text) {
    const Node* holder = &text;
    while (holder && holder->getName().empty()) holder = holder->getParent();
    return holder ? holder->getName() : className(text);
}

void addPainted(std::vector<DrawnText>& texts, const Node& node, std::size_t order) {
    const std::vector<PaintedWords>* painted = paintedWordsOf(node);
    if (!painted || node.getDisplayedOpacity() < kSeenOpacity) return;
    const auto& frame = *dynamic_cast<const Sprite&>(node).getSpriteFrame();
    const Transform toWorld = node.getWorldTransform();
    const std::optional<Rect> clip = clipOf(node);
    for (const PaintedWords& words : *painted) {
        // From the picture's top left to the node's space, whose origin is its bottom left.
        const Rect local{words.box.minX(), frame.size.height - words.box.maxY(), words.box.size.width,
                         words.box.size.height};
        const Rect ink = toWorld.apply(local);
        const std::optional<Rect> box = shown(ink, clip);
        if (!box) continue;
        texts.push_back({&node, &node, holderOf(node) + ' ' + frame.name, words.words, ink, *box, order,
                         words.size * worldScale(node), true, words.backed});
    }
}

std::vector<DrawnText> drawnTexts(const std::vector<Node*>& nodes) {
    std::vector<DrawnText> texts;
    for (std::size_t index = 0; index < nodes.size(); ++index) {
        const Node& node = *nodes[index];
        addPainted(texts, node, index);
        const Node* glyphs = glyphsOf(node);
        if (!glyphs || !glyphs->isVisible() || glyphs->getDisplayedOpacity() < kSeenOpacity) continue;
        std::string words = textOf(node);
        const std::optional<Rect> ink = inkOf(*glyphs);
        if (words.empty() || !ink || ink->size.width <= 0 || ink->size.height <= 0) continue;
        const Rect world = glyphs->getWorldTransform().apply(*ink);
        const std::optional<Rect> box = shown(world, clipOf(*glyphs));
        if (!box) continue;
        const auto* label = dynamic_cast<const Label*>(glyphs);
        const float size = label ? label->getFontSize() * worldScale(*label) : 0;
        texts.push_back({&node, glyphs, holderOf(node), std::move(words), world, *box, index, size});
    }
    return texts;
}

// Whether something painted, dim or opaque, lies between two nodes of the list over the point: the one below is then
// the background of the one above, and the two are not read together.
bool isLayerBetween(std::size_t lower, std::size_t upper, Vec2 point, const Node& inLower,
                    const std::vector<Node*>& nodes) {
    for (std::size_t index = lower + 1; index < upper; ++index) {
        const Node& node = *nodes[index];
        if (paints(node) && !isWithin(inLower, node) && node.getWorldBox().contains(point)) return true;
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
    if (upper.backed) return true;
    const Rect shared = lower.box.intersected(upper.box);
    for (std::size_t index = lower.order + 1; index < upper.order; ++index) {
        const Node& node = *nodes[index];
        if (isCover(node) && !isWithin(*lower.node, node) && node.getWorldBox().contains(shared.center())) {
            return true;
        }
    }
    return false;
}

std::string describeText(const DrawnText& text) {
    return '"' + text.words + "\" in " + text.holder;
}

bool isAllowed(const DrawnText& lower, const DrawnText& upper) {
    return std::ranges::any_of(
        kAllowed, [&](const auto& pair) { return pair.first == lower.holder && pair.second == upper.holder; });
}

bool isApart(const DrawnText& a, const DrawnText& b) {
    return isEcho(a, b) || isWithin(*b.node, *a.node) || isWithin(*a.node, *b.node) || isAllowed(a, b) ||
           isAllowed(b, a);
}

// What a picture paints of its box, in the space of the node that draws it: a frame may have lost its clear margins
// to the atlas.
std::pair<const Node*, Rect> paintedPart(const Node& node) {
    const Sprite* sprite = dynamic_cast<const Sprite*>(&node);
    if (const auto* image = dynamic_cast<const ImageView*>(&node)) sprite = image->getRenderer();
    const SpriteFrame* frame = sprite ? sprite->getSpriteFrame() : nullptr;
    if (!frame || frame->size.width <= 0 || frame->size.height <= 0 || frame->insets) {
        return {&node, {{0, 0}, node.getContentSize()}};
    }
    const Size stretch{sprite->getContentSize().width / frame->size.width,
                       sprite->getContentSize().height / frame->size.height};
    const Rect kept{frame->offset.x * stretch.width,
                    (frame->size.height - frame->offset.y - frame->rect.size.height) * stretch.height,
                    frame->rect.size.width * stretch.width, frame->rect.size.height * stretch.height};
    return {sprite, kept};
}

Rect paintedBox(const Node& node) {
    const auto [drawer, kept] = paintedPart(node);
    return drawer->getWorldTransform().apply(kept);
}

bool isWidePlate(const Rect& plate, const DrawnText& text) {
    return plate.size.width > 2 * plate.size.height && plate.size.height >= text.size;
}

bool isBadge(const Rect& plate, const DrawnText& text) {
    return std::abs(plate.size.width - plate.size.height) <= kSquareness * plate.size.height &&
           std::abs(text.ink.center().x - plate.center().x) < kSlack;
}

// The button or the plate that a label is written on: the button whose title it is, or a picture that holds it and
// is wider than it is tall, as a ribbon or a name plate is, or a square badge that it is written across.
const Node* plateOf(const DrawnText& text) {
    if (text.painted) return nullptr;
    if (dynamic_cast<const Button*>(text.node)) return text.node;
    const Node* parent = text.node->getParent();
    if (!parent || !paints(*parent) || dynamic_cast<const ColorLayer*>(parent)) return nullptr;
    const Rect plate = parent->getWorldBox();
    const bool onIt = plate.contains(text.ink.center()) && text.ink.size.height <= plate.size.height + kSlack;
    return (isWidePlate(plate, text) || isBadge(plate, text)) && onIt ? parent : nullptr;
}

// The framed panel that a text of the same layout is set over, as the rows of a table are over their inset: the
// topmost sibling panel drawn before the text, larger than it both ways, with the middle of its ink inside and nothing
// painted between the two there.
const Node* frameUnder(const DrawnText& text, const std::vector<Node*>& nodes) {
    if (text.painted) return nullptr;
    const Vec2 middle = text.ink.center();
    for (std::size_t index = text.order; index-- > 0;) {
        const Node& node = *nodes[index];
        const auto* panel = dynamic_cast<const Panel*>(&node);
        if (!panel || !panel->hasBackground() || node.getDisplayedOpacity() < kSeenOpacity ||
            node.getParent() != text.node->getParent()) {
            continue;
        }
        const Rect box = node.getWorldBox();
        if (!box.contains(middle)) continue;
        const bool larger = box.size.width > 2 * text.ink.size.width && box.size.height > 2 * text.ink.size.height;
        if (!larger || isLayerBetween(index, text.order, middle, node, nodes)) return nullptr;
        return &node;
    }
    return nullptr;
}

// Two plates of one layout side by side, as a row of buildings has, that meet or nearly: the words on them read as
// one sign.
// Buttons stand in rows on purpose, and are left to the checks of their titles.
bool platesTouch(const DrawnText& a, const DrawnText& b, float size) {
    const Node* first = plateOf(a);
    const Node* second = plateOf(b);
    if (!first || !second || first == second || first == a.node || second == b.node ||
        first->getParent() != second->getParent()) {
        return false;
    }
    const Rect left = paintedBox(*first);
    const Rect right = paintedBox(*second);
    if (left.size.height > a.size * kPlateHeight || right.size.height > b.size * kPlateHeight) return false;
    const float sharedHeight = std::min(left.maxY(), right.maxY()) - std::max(left.minY(), right.minY());
    const float gap = std::max(left.minX(), right.minX()) - std::min(left.maxX(), right.maxX());
    return sharedHeight > std::min(left.size.height, right.size.height) * kSameLineShare && gap < size * kCrowdingShare;
}

// The part of a hint that the node is, when it is one that covers: its speech box or its hand.
const char* hintPartOf(const Node& node) {
    if (!paints(node) || node.getDisplayedOpacity() < kSeenOpacity) return nullptr;
    if (node.getParent() && node.getParent()->getName() == kHintWords) return "speech box";
    for (const Node* above = node.getParent(); above; above = above->getParent()) {
        if (above->getName() == kHintHand) return kHandPart;
    }
    return nullptr;
}

// The layout that holds a part of a hint: its words belong to it.
const Node& hintOf(const Node& part) {
    const Node* layout = &part;
    while (layout->getParent() && layout->getName() != kHintWords && layout->getName() != kHintHand) {
        layout = layout->getParent();
    }
    return layout->getParent() ? *layout->getParent() : *layout;
}

// Whether a turned rectangle, given by its corners in order, and a box share more than a sliver. The sides of the
// two are the only axes that can part them.
bool crosses(const std::array<Vec2, 4>& corners, const Rect& box) {
    const Rect inner{box.origin + Vec2(kSlack, kSlack), {box.size.width - 2 * kSlack, box.size.height - 2 * kSlack}};
    if (inner.size.width <= 0 || inner.size.height <= 0) return false;
    const std::array<Vec2, 4> boxCorners{inner.origin, Vec2(inner.maxX(), inner.minY()),
                                         Vec2(inner.maxX(), inner.maxY()), Vec2(inner.minX(), inner.maxY())};
    const std::array<Vec2, 4> axes{Vec2(1, 0), Vec2(0, 1), corners[1] - corners[0], corners[3] - corners[0]};
    for (const Vec2 axis : axes) {
        const auto project = [&](const std::array<Vec2, 4>& points) {
            std::pair<float, float> range{INFINITY, -INFINITY};
            for (const Vec2 point : points) {
                const float along = point.x * axis.x + point.y * axis.y;
                range = {std::min(range.first, along), std::max(range.second, along)};
            }
            return range;
        };
        const auto [minA, maxA] = project(corners);
        const auto [minB, maxB] = project(boxCorners);
        if (maxA <= minB || maxB <= minA) return false;
    }
    return true;
}

using Corners = std::array<Vec2, 4>;

Corners cornersOf(const Node& drawer, const Rect& part) {
    const Transform toWorld = drawer.getWorldTransform();
    return {toWorld.apply(part.origin), toWorld.apply(Vec2(part.maxX(), part.minY())),
            toWorld.apply(Vec2(part.maxX(), part.maxY())), toWorld.apply(Vec2(part.minX(), part.maxY()))};
}

// The gauntlet, as shares of its picture from the bottom left: a finger a fifth of its width stands up from the
// fingertip, the middle of its lower edge, to the fist and the cuff. Beside the finger the picture is clear, so the
// hand may point at the end of a word without covering it.
constexpr Rect kFingerShare{{0.41f, 0.03f}, {0.18f, 0.34f}};
constexpr Rect kFistShare{{0.12f, 0.34f}, {0.79f, 0.63f}};

std::vector<Corners> coverOf(const Node& part, bool isHand) {
    if (!isHand) return {cornersOf(*paintedPart(part).first, paintedPart(part).second)};
    const Size size = part.getContentSize();
    std::vector<Corners> pieces;
    for (const Rect& share : {kFingerShare, kFistShare}) {
        pieces.push_back(cornersOf(part, {{share.minX() * size.width, share.minY() * size.height},
                                          {share.size.width * size.width, share.size.height * size.height}}));
    }
    return pieces;
}

bool isHiddenBetween(const DrawnText& text, std::size_t upper, const std::vector<Node*>& nodes) {
    for (std::size_t index = text.order + 1; index < upper; ++index) {
        const Node& node = *nodes[index];
        if (isCover(node) && !isWithin(*text.node, node) && isInside(text.box, node.getWorldBox())) return true;
    }
    return false;
}

float sizeOf(const DrawnText& text) {
    return text.size > 0 ? text.size : text.box.size.height;
}

bool isPiece(const Rect& picture, const DrawnText& text) {
    return picture.size.width <= sizeOf(text) * kPieceSize && picture.size.height <= sizeOf(text) * kPieceSize;
}

// A picture that holds the words whole, and the picture that they are set on as well, is a frame around both, as a
// picked cell's is, with nothing drawn in its middle; so is one far larger than the words.
bool isFrameAround(const Rect& picture, const DrawnText& text) {
    if (!isInside(text.box, picture)) return false;
    if (picture.size.width > 2 * text.box.size.width && picture.size.height > 2 * text.box.size.height) return true;
    const Node* parent = text.node->getParent();
    return parent && std::ranges::any_of(parent->getChildren(), [&](const Node* sibling) {
               const Rect box = sibling->getWorldBox();
               return sibling != text.node && paints(*sibling) && box.size.width > text.box.size.width &&
                      isInside(box, picture);
           });
}

// Whether a panel drawn later hides the words whole, as a dialog opened over the screen does.
bool isUnderPanel(const DrawnText& text, const std::vector<Node*>& nodes) {
    for (std::size_t index = text.order + 1; index < nodes.size(); ++index) {
        const Node& node = *nodes[index];
        if (!isCover(node) || isWithin(*text.node, node)) continue;
        const Rect box = node.getWorldBox();
        if (!isPiece(box, text) && isInside(text.box, box)) return true;
    }
    return false;
}

}  // namespace

std::string Overlap::describe() const {
    return lower + " under " + upper;
}

std::vector<Overlap> overlappingTexts(const std::vector<Node*>& nodes) {
    const std::vector<DrawnText> texts = drawnTexts(nodes);
    std::vector<Overlap> overlaps;
    for (std::size_t lower = 0; lower < texts.size(); ++lower) {
        for (std::size_t upper = lower + 1; upper < texts.size(); ++upper) {
            const DrawnText& a = texts[lower];
            const DrawnText& b = texts[upper];
            if (!touch(a.box, b.box) || isApart(a, b) || isCovered(a, b, nodes)) continue;
            overlaps.push_back({describeText(a), describeText(b)});
        }
    }
    return overlaps;
}

std::vector<std::string> cutTexts(const std::vector<Node*>& nodes) {
    std::vector<std::string> faults;
    for (const DrawnText& text : drawnTexts(nodes)) {
        const std::string what = describeText(text);
        const std::optional<Rect> clip = clipOf(*text.glyphs);
        const std::optional<Rect> scrolled = clipOf(*text.glyphs, true);
        const bool scrolls = isWithinScrolling(*text.glyphs);
        const Rect unclipped = scrolled ? text.ink.intersected(*scrolled) : text.ink;
        const Node* holder = text.painted ? text.glyphs : text.node->getParent();
        const bool holderInside = holder && isInside(holder->getWorldBox(), windowBox());
        if (holderInside && !isInside(unclipped, windowBox())) {
            faults.push_back(what + " is cut by the window's edge");
        }
        if (clip && !scrolls && !isInside(text.ink, *clip)) faults.push_back(what + " is cut by its panel");
        if (text.painted && !isInside(text.ink, text.glyphs->getWorldBox())) {
            faults.push_back(what + " is cut by the edge of its picture");
        }
        if (const Node* plate = plateOf(text)) {
            const Rect edges = paintedBox(*plate);
            if (text.ink.minX() < edges.minX() - kSlack || text.ink.maxX() > edges.maxX() + kSlack) {
                faults.push_back(what + " runs out of " + holderOf(*plate));
            }
        }
    }
    return faults;
}

std::vector<std::string> crowdedTexts(const std::vector<Node*>& nodes) {
    const std::vector<DrawnText> texts = drawnTexts(nodes);
    std::vector<std::string> faults;
    for (std::size_t first = 0; first < texts.size(); ++first) {
        const DrawnText& a = texts[first];
        for (std::size_t second = first + 1; second < texts.size(); ++second) {
            const DrawnText& b = texts[second];
            const float size = std::min(a.size > 0 ? a.size : b.size, b.size > 0 ? b.size : a.size);
            if (size <= 0 || touch(a.box, b.box)) continue;
            const float sharedHeight = std::min(a.box.maxY(), b.box.maxY()) - std::max(a.box.minY(), b.box.minY());
            const float gap = std::max(a.box.minX(), b.box.minX()) - std::min(a.box.maxX(), b.box.maxX());
            const float lowest = std::min(a.box.size.height, b.box.size.height);
            // A panel drawn over the space between them, such as the edge of a box that hides the lower one in part,
            // parts them as well as one over the lower text.
            const Vec2 between{(std::max(a.box.minX(), b.box.minX()) + std::min(a.box.maxX(), b.box.maxX())) / 2,
                               std::max(a.box.minY(), b.box.minY()) + sharedHeight / 2};
            const bool parted = isLayerBetween(a.order, b.order, a.box.center(), *a.node, nodes) ||
                                isLayerBetween(a.order, b.order, between, *a.node, nodes);
            if (sharedHeight > lowest * kSameLineShare && gap < size * kCrowdingShare && !isApart(a, b) && !parted) {
                faults.push_back(describeText(a) + " and " + describeText(b) + " run together");
            }
            if (platesTouch(a, b, size)) {
                faults.push_back("the plates of " + describeText(a) + " and " + describeText(b) + " touch");
            }
        }
        if (a.size <= 0) continue;
        if (const Node* plate = plateOf(a)) {
            const Rect edges = paintedBox(*plate);
            const float room = std::min(a.ink.minX() - edges.minX(), edges.maxX() - a.ink.maxX());
            const bool onBadge = plate != a.node && !isWidePlate(plate->getWorldBox(), a);
            const float share = onBadge ? kBadgeRoomShare : plate == a.node ? kButtonRoomShare : kCrowdingShare;
            if (room >= -kSlack && room < a.size * share) {
                faults.push_back(describeText(a) + " touches the edge of " + holderOf(*plate));
            }
        }
        if (const Node* frame = frameUnder(a, nodes)) {
            const Rect edges = frame->getWorldBox();
            const float room = std::min({a.ink.minX() - edges.minX(), edges.maxX() - a.ink.maxX(),
                                         a.ink.minY() - edges.minY(), edges.maxY() - a.ink.maxY()});
            if (room < a.size * kFrameRoomShare) {
                faults.push_back(describeText(a) + " touches the edge of the frame " + holderOf(*frame));
            }
        }
        for (std::size_t index = 0; index < nodes.size(); ++index) {
            const auto* box = dynamic_cast<const CheckBox*>(nodes[index]);
            if (!box || box->getDisplayedOpacity() < kSeenOpacity || isWithin(*a.node, *box)) continue;
            const Rect edges = box->getWorldBox();
            const float sharedHeight = std::min(a.ink.maxY(), edges.maxY()) - std::max(a.ink.minY(), edges.minY());
            const bool onItsLine = sharedHeight > a.ink.size.height * kSameLineShare;
            // A panel drawn between the two, such as a dialog opened over the box, parts them.
            const auto [lower, upper] = std::minmax(index, a.order);
            const bool parted = isLayerBetween(lower, upper, {edges.maxX(), edges.midY()}, *nodes[lower], nodes) ||
                                isLayerBetween(lower, upper, a.ink.center(), *nodes[lower], nodes);
            if (onItsLine && !parted && a.ink.maxX() > edges.maxX() &&
                a.ink.minX() - edges.maxX() < a.size * kCheckBoxRoomShare) {
                faults.push_back(describeText(a) + " touches the check box " + holderOf(*box));
            }
        }
        for (std::size_t index = 0; index < nodes.size(); ++index) {
            const Node* mark = nodes[index];
            const Rect box = mark->getWorldBox();
            if (mark == a.node || box.size.width > a.size * kMarkSize || box.size.height > a.size * kMarkSize ||
                !box.intersects(a.box) || mark->getDisplayedOpacity() < kSeenOpacity || !paints(*mark) ||
                dynamic_cast<const Button*>(mark) || dynamic_cast<const ColorLayer*>(mark) ||
                isWithin(*a.node, *mark)) {
                continue;
            }
            const Rect shared = box.intersected(a.box);
            const auto [lower, upper] = std::minmax(index, a.order);
            if (shared.size.width > kSlack && shared.size.height > kSlack &&
                !isLayerBetween(lower, upper, box.center(), *nodes[lower], nodes)) {
                faults.push_back(describeText(a) + " lies over the mark " + holderOf(*mark));
            }
        }
    }
    return faults;
}

std::vector<std::string> textsUnderHints(const std::vector<Node*>& nodes) {
    const std::vector<DrawnText> texts = drawnTexts(nodes);
    std::vector<std::string> faults;
    for (std::size_t index = 0; index < nodes.size(); ++index) {
        const Node& part = *nodes[index];
        const char* what = hintPartOf(part);
        if (!what) continue;
        const Node& hint = hintOf(part);
        const std::vector<Corners> cover = coverOf(part, std::string_view(what) == kHandPart);
        for (const DrawnText& text : texts) {
            const bool under =
                std::ranges::any_of(cover, [&](const Corners& piece) { return crosses(piece, text.box); });
            if (text.order >= index || text.node == &hint || isWithin(*text.node, hint) || !under ||
                isHiddenBetween(text, index, nodes)) {
                continue;
            }
            faults.push_back(describeText(text) + " lies under the hint's " + what);
        }
    }
    return faults;
}

std::vector<std::string> textsUnderPictures(const std::vector<Node*>& nodes) {
    const std::vector<DrawnText> texts = drawnTexts(nodes);
    std::vector<std::string> faults;
    std::vector<bool> reported(texts.size(), false);
    for (std::size_t index = 0; index < nodes.size(); ++index) {
        const Node& picture = *nodes[index];
        if (!isCover(picture) || dynamic_cast<const ColorLayer*>(&picture) || hintPartOf(picture)) continue;
        const std::optional<Rect> cover = shown(paintedBox(picture), clipOf(picture));
        if (!cover) continue;
        for (std::size_t which = 0; which < texts.size(); ++which) {
            const DrawnText& text = texts[which];
            if (reported[which] || text.order >= index || text.node == &picture || isWithin(picture, *text.node) ||
                isWithin(*text.node, picture) || !touch(text.box, *cover) || !isPiece(*cover, text) ||
                text.box.intersected(*cover).size.width < sizeOf(text) * kHiddenGlyphShare ||
                isFrameAround(*cover, text)) {
                continue;
            }
            const Vec2 shared = text.box.intersected(*cover).center();
            if (isLayerBetween(text.order, index, shared, *text.node, nodes) || isUnderPanel(text, nodes)) continue;
            reported[which] = true;
            faults.push_back(describeText(text) + " lies under " + holderOf(picture));
        }
    }
    return faults;
}

std::vector<std::string> controlsUnderToasts(const std::vector<Node*>& nodes) {
    std::vector<std::string> faults;
    for (std::size_t index = 0; index < nodes.size(); ++index) {
        const auto* toast = dynamic_cast<const MsgInfoBox*>(nodes[index]);
        if (!toast || toast->getDisplayedOpacity() < kSeenOpacity || toast->getActionCount() > 0) continue;
        const Rect box = toast->getWorldBox();
        for (std::size_t below = 0; below < index; ++below) {
            const auto* button = dynamic_cast<const Button*>(nodes[below]);
            if (!button || !button->isTouchEnabled() || !box.intersects(button->getWorldBox())) continue;
            const bool inDialog = std::ranges::any_of(nodes, [&](const Node* node) {
                return dynamic_cast<const BaseDialog*>(node) && isWithin(*button, *node);
            });
            if (inDialog) faults.push_back("the button " + holderOf(*button) + " lies under a toast");
        }
    }
    return faults;
}

}  // namespace play::screen
