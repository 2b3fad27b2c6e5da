/*
 * Works out where a floating label may fly, then runs its actions. A launch measures the label in
 * world coordinates, shifts it in from the window's sides, drops it clear of labels already
 * rising, and checks how far it can rise under the ceiling boxes. The geometry helpers work on
 * plain boxes and keep no state. The label must already be on a running parent, or the placing is
 * skipped and it simply rises.
 */
#include "battle/view/DamageLabel.h"

#include <algorithm>

using namespace engine;

namespace {

// Outlines and the ink of the widest glyphs may stray a little past a label's box.
constexpr float kEdgeMargin = 8;

// The world box of a node with everything drawn below it: a word with its icon beside it is a bare node of two.
std::optional<Rect> drawnBox(const Node& node) {
    // Stays empty when neither the node nor anything below it has a size, which callers read as
    // nothing drawn.
    std::optional<Rect> box;
    if (!node.getContentSize().isEmpty()) box = node.getWorldBox();
    for (const Node* child : node.getChildren()) {
        if (const std::optional<Rect> part = drawnBox(*child)) box = box ? box->united(*part) : *part;
    }
    return box;
}

}  // namespace

// With width 100 and margin 8 the room is 84. A box from -4 to 30 moves by 12 to start at 8; one
// from 0 to 90 is too wide and moves by 5, so that its middle lies at 50.
float DamageLabel::shiftInside(float minX, float maxX, float width, float margin) {
    const float room = width - 2 * margin;
    if (maxX - minX >= room) return width / 2 - (minX + maxX) / 2;
    if (minX < margin) return margin - minX;
    if (maxX > width - margin) return width - margin - maxX;
    return 0;
}

bool DamageLabel::wouldCover(const Node& label, const Node& earlier) {
    const std::optional<Rect> box = drawnBox(label);
    const std::optional<Rect> risen = drawnBox(earlier);
    return box && risen && box->intersects(*risen);
}

std::optional<Rect> DamageLabel::drawnBoxOf(const Node& label) {
    return drawnBox(label);
}

float DamageLabel::dropClearOf(const Rect& box, const std::vector<Rect>& taken, Size gap) {
    // The comparisons are strict, so a box exactly one gap away counts as clear. The candidate
    // drops below land on just that distance.
    const auto clearAt = [&](float drop) {
        const Rect moved(box.minX(), box.minY() - drop, box.size.width, box.size.height);
        return std::ranges::none_of(taken, [&](const Rect& other) {
            return moved.minX() < other.maxX() + gap.width && other.minX() < moved.maxX() + gap.width &&
                   moved.minY() < other.maxY() + gap.height && other.minY() < moved.maxY() + gap.height;
        });
    };
    std::vector<float> drops{0};
    for (const Rect& other : taken) {
        // A box from 100 to 120 meeting one from 110 to 130, with a gap of 2, gets the candidate
        // 12: its top comes to 108, two below the other's bottom.
        const float under = box.maxY() + gap.height - other.minY();
        if (under > 0) drops.push_back(under);
    }
    std::ranges::sort(drops);
    const auto clear = std::ranges::find_if(drops, clearAt);
    // Sorting makes the first clear candidate the smallest. The largest puts the box under the
    // lowest bottom edge, so it also serves as the fallback.
    return clear == drops.end() ? drops.back() : *clear;
}

float DamageLabel::riseUnder(const Rect& box, float rise, const std::vector<Rect>& ceiling, float gap) {
    float reach = rise;
    for (const Rect& above : ceiling) {
        const bool sharesWidth = above.minX() < box.maxX() && box.minX() < above.maxX();
        // With the box's top at 100, a ceiling box starting at 130 and a gap of 6, a rise of 60 is
        // cut to 24. A box already overlapped gives a negative reach, raised to 0 at the end.
        if (sharesWidth && above.maxY() > box.minY()) reach = std::min(reach, above.minY() - gap - box.maxY());
    }
    return std::max(reach, 0.0f);
}

void DamageLabel::launch(Node* label, float duration, float rise, const std::vector<Rect>& ceiling) {
    launchUnder(label, duration, rise, {}, ceiling);
}

void DamageLabel::launchUnder(Node* label, float duration, float rise, const std::vector<Rect>& risen,
                              const std::vector<Rect>& ceiling) {
    namespace act = engine::act;
    constexpr float kRest = 0.2f;
    // Words that share a row keep more than a space between them, so that two are not read as one line.
    constexpr Size kGap{24, 2};
    constexpr float kCeilingGap = 6;
    constexpr float kFadeSeconds = 0.15f;
    float fadeAt = -1;  // the share of the way up at which the label has gone, if it must go early
    if (const Node* parent = label->getParent(); parent && parent->isRunning()) {
        if (const std::optional<Rect> box = drawnBox(*label)) {
            const float shift = shiftInside(box->minX(), box->maxX(), winSize().width, kEdgeMargin);
            const Rect inside(box->minX() + shift, box->minY(), box->size.width, box->size.height);
            const float drop = dropClearOf(inside, risen, kGap);
            if (shift != 0 || drop != 0) {
                // The shift and drop are world distances, so the position goes to world space and
                // back rather than being changed in the parent's own units.
                const Vec2 world = parent->convertToWorldSpace(label->getPosition());
                label->setPosition(parent->convertToNodeSpace(world + Vec2(shift, -drop)));
            }
            const Rect placed(inside.minX(), inside.minY() - drop, inside.size.width, inside.size.height);
            // Subtracting the converted origin cancels the parent's position and leaves the rise
            // as a world distance, comparable with the ceiling boxes.
            const float worldRise = parent->convertToWorldSpace({0, rise}).y - parent->convertToWorldSpace({}).y;
            const float reach = riseUnder(placed, worldRise, ceiling, kCeilingGap);
            if (worldRise > 0 && reach > 0 && reach < worldRise) fadeAt = reach / worldRise;
        }
    }
    label->runAction(act::sequence(act::delay(kRest), act::moveBy(duration - kRest, {0, rise}), act::removeSelf()));
    if (fadeAt < 0) return;
    // For a duration of 1.2 and a reach of 24 out of 60, the share is 0.4: the label is gone at
    // 0.6 seconds and starts to fade at 0.45.
    const float gone = kRest + (duration - kRest) * fadeAt;
    // Never longer than the time before it, so the delay below cannot be negative.
    const float fade = std::min(kFadeSeconds, gone);
    // A label may be a bare node holding a word and an icon, so the fade has to reach its
    // children.
    label->setCascadeOpacityEnabled(true);
    label->runAction(act::sequence(act::delay(gone - fade), act::fadeOut(fade)));
}
