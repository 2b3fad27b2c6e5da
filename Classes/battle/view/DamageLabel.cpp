#include "battle/view/DamageLabel.h"

#include <algorithm>

using namespace engine;

namespace {

// Outlines and the ink of the widest glyphs may stray a little past a label's box.
constexpr float kEdgeMargin = 8;

// The world box of a node with everything drawn below it: a word with its icon beside it is a bare node of two.
std::optional<Rect> drawnBox(const Node& node) {
    std::optional<Rect> box;
    if (!node.getContentSize().isEmpty()) box = node.getWorldBox();
    for (const Node* child : node.getChildren()) {
        if (const std::optional<Rect> part = drawnBox(*child)) box = box ? box->united(*part) : *part;
    }
    return box;
}

}  // namespace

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
    const auto clearAt = [&](float drop) {
        const Rect moved(box.minX(), box.minY() - drop, box.size.width, box.size.height);
        return std::ranges::none_of(taken, [&](const Rect& other) {
            return moved.minX() < other.maxX() + gap.width && other.minX() < moved.maxX() + gap.width &&
                   moved.minY() < other.maxY() + gap.height && other.minY() < moved.maxY() + gap.height;
        });
    };
    std::vector<float> drops{0};
    for (const Rect& other : taken) {
        const float under = box.maxY() + gap.height - other.minY();
        if (under > 0) drops.push_back(under);
    }
    std::ranges::sort(drops);
    const auto clear = std::ranges::find_if(drops, clearAt);
    return clear == drops.end() ? drops.back() : *clear;
}

void DamageLabel::launch(Node* label, float duration, float rise) {
    launchUnder(label, duration, rise, {});
}

void DamageLabel::launchUnder(Node* label, float duration, float rise, const std::vector<Rect>& risen) {
    namespace act = engine::act;
    constexpr float kRest = 0.2f;
    // Words that share a row keep more than a space between them, so that two are not read as one line.
    constexpr Size kGap{24, 2};
    if (const Node* parent = label->getParent(); parent && parent->isRunning()) {
        if (const std::optional<Rect> box = drawnBox(*label)) {
            const float shift = shiftInside(box->minX(), box->maxX(), winSize().width, kEdgeMargin);
            const Rect inside(box->minX() + shift, box->minY(), box->size.width, box->size.height);
            const float drop = dropClearOf(inside, risen, kGap);
            if (shift != 0 || drop != 0) {
                const Vec2 world = parent->convertToWorldSpace(label->getPosition());
                label->setPosition(parent->convertToNodeSpace(world + Vec2(shift, -drop)));
            }
        }
    }
    label->runAction(act::sequence(act::delay(kRest), act::moveBy(duration - kRest, {0, rise}), act::removeSelf()));
}
