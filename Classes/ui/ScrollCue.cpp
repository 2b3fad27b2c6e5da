#include "ui/ScrollCue.h"

#include <algorithm>
#include <vector>

#include "engine/Engine.h"
#include "ui/UiKit.h"

using namespace engine;

namespace scroll_cue {
namespace {

constexpr float kArrowScale = 0.8f;
constexpr float kArrowPicture = 72;
constexpr float kArrowHalf = kArrowPicture / 2 * kArrowScale;
constexpr float kEdgeMargin = 6;
constexpr float kTouchSlack = 6;
// Less than this much more of the container hidden at an end is nothing to scroll for.
constexpr float kHiddenSlack = 4;
constexpr float kPulseSeconds = 0.8f;
constexpr int kDimOpacity = 190;
constexpr char kWatch[] = "scrollCue";
// A tap on an arrow moves the view on by this share of its length.
constexpr float kStepShare = 0.6f;
constexpr float kStepSeconds = 0.3f;
// The sideways pictures, turned to point up and down.
constexpr float kUpTurn = 90;

bool isUpright(const ScrollView& view) {
    return view.getDirection() == ScrollDirection::Vertical;
}

// How much of the container lies outside the view along its direction.
float hiddenLength(ScrollView& view) {
    const Size inner = view.getInnerContainerSize();
    const Size shown = view.getContentSize();
    return isUpright(view) ? inner.height - shown.height : inner.width - shown.width;
}

// How far the view has moved from its start, the left or the top, towards its far end.
float travelled(ScrollView& view) {
    const Vec2 at = view.getInnerContainerPosition();
    return isUpright(view) ? at.y + hiddenLength(view) : -at.x;
}

// `direction` is -1 towards the start, 1 towards the far end.
void step(ScrollView& view, float direction) {
    const float hidden = hiddenLength(view);
    if (hidden <= 0) return;
    const float length = isUpright(view) ? view.getContentSize().height : view.getContentSize().width;
    const float percent = std::clamp((travelled(view) + direction * kStepShare * length) / hidden, 0.0f, 1.0f) * 100;
    if (isUpright(view)) {
        view.scrollToPercentVertical(percent, kStepSeconds, true);
    } else {
        view.scrollToPercentHorizontal(percent, kStepSeconds, true);
    }
}

Button* addArrow(ScrollView& view, const std::string& name, const std::string& picture, float direction, Vec2 at,
                 float turn, float scale = kArrowScale) {
    Button* arrow = Button::create(picture + ".png");
    arrow->setName(name);
    arrow->setPressedZoomEnabled(true);
    arrow->onClick([watched = RefPtr<ScrollView>(&view), direction] { step(*watched, direction); });
    arrow->setScale(scale);
    arrow->setRotation(turn);
    arrow->setAnchorPoint(anchor::kCenter);
    arrow->setPosition(at);
    arrow->setVisible(false);
    view.getParent()->addChild(arrow, view.getLocalZOrder() + 1);
    arrow->runAction(
        act::repeatForever(act::sequence(act::fadeTo(kPulseSeconds, kDimOpacity), act::fadeTo(kPulseSeconds, 255))));
    return arrow;
}

// Whether an arrow centred there, in the space of the view's parent, stays inside the parent and off everything else
// that the parent shows there; a panel that holds it whole, such as the frame, does not count.
bool isFreeBeside(const ScrollView& view, Vec2 at, float half) {
    const Node& parent = *view.getParent();
    const Rect arrow{at.x - half, at.y - half, 2 * half, 2 * half};
    // Neighbours whose boxes only touch it, such as the row below or the margin of a caption above, leave it free.
    const Rect core{arrow.minX() + kTouchSlack, arrow.minY() + kTouchSlack, arrow.size.width - 2 * kTouchSlack,
                    arrow.size.height - 2 * kTouchSlack};
    const Size room = parent.getContentSize();
    if (arrow.minX() < 0 || arrow.maxX() > room.width || arrow.minY() < 0 || arrow.maxY() > room.height) return false;
    return std::ranges::none_of(parent.getChildren(), [&](const Node* other) {
        const Rect box = other->getBoundingBox();
        const bool holds = box.minX() <= arrow.minX() && box.maxX() >= arrow.maxX() && box.minY() <= arrow.minY() &&
                           box.maxY() >= arrow.maxY();
        const bool blocks =
            other != &view && other->isVisible() && !box.size.isEmpty() && box.intersects(core) && !holds;
        return blocks;
    });
}

// Shortens the view by that much at its top and at its bottom, in the space of its parent.
void giveUpEnds(ScrollView& view, float top, float bottom) {
    const Rect before = view.getBoundingBox();
    const Size size = view.getContentSize();
    const float scale = before.size.height / size.height;
    view.setContentSize({size.width, std::max(0.0f, size.height - (top + bottom) / scale)});
    view.setPositionY(view.getPositionY() + before.minY() + bottom - view.getBoundingBox().minY());
}

// Narrows the view by that much at its left and at its right, in the space of its parent.
void giveUpSides(ScrollView& view, float left, float right) {
    const Rect before = view.getBoundingBox();
    const Size size = view.getContentSize();
    const float scale = before.size.width / size.width;
    view.setContentSize({std::max(0.0f, size.width - (left + right) / scale), size.height});
    view.setPositionX(view.getPositionX() + before.minX() + left - view.getBoundingBox().minX());
}

float arrowScale(float viewHeight) {
    return std::min(kArrowScale, viewHeight / kArrowPicture);
}

// Views only: their arrows are added as they are found, to the lists being walked.
void collect(Node& node, std::vector<ScrollView*>& views) {
    for (Node* child : node.getChildren()) {
        // A list that the player cannot scroll, such as a log that keeps its newest line in sight, needs none.
        if (auto* view = dynamic_cast<ScrollView*>(child); view && view->isTouchEnabled()) {
            const ScrollDirection way = view->getDirection();
            if (way == ScrollDirection::Horizontal || way == ScrollDirection::Vertical) views.push_back(view);
        }
        collect(*child, views);
    }
}

}  // namespace

void attach(ScrollView& view, float across, bool besideIt) {
    if (!view.getParent()) return;
    const Rect box = view.getBoundingBox();
    const float inset = kEdgeMargin + kArrowHalf;
    Button* back = nullptr;
    Button* on = nullptr;
    if (isUpright(view)) {
        // Just past its top and bottom edges, so that they cover none of its rows' pictures or words: where the frame
        // leaves no room past an end, the view gives up that much of its height there.
        const float x = across < 0 ? box.minX() + inset : box.minX() + box.size.width * across;
        const float top =
            besideIt && !isFreeBeside(view, {x, box.maxY() + kArrowHalf}, kArrowHalf) ? 2 * kArrowHalf : 0;
        const float bottom =
            besideIt && !isFreeBeside(view, {x, box.minY() - kArrowHalf}, kArrowHalf) ? 2 * kArrowHalf : 0;
        const float backY = besideIt ? box.maxY() - top + kArrowHalf : box.maxY() - inset;
        const float onY = besideIt ? box.minY() + bottom - kArrowHalf : box.minY() + inset;
        back = addArrow(view, kUpArrow, kRightArrow, -1, {x, backY}, -kUpTurn);
        on = addArrow(view, kDownArrow, kRightArrow, 1, {x, onY}, kUpTurn);
        // Only once it has more than it shows, so that a list that never does keeps its whole height.
        if (top > 0 || bottom > 0) {
            view.schedule(kWatch, 0, [watched = &view, top, bottom](float) {
                if (hiddenLength(*watched) <= kHiddenSlack) return;
                giveUpEnds(*watched, top, bottom);
                watched->unschedule(kWatch);
            });
        }
    } else {
        // Beside each end where the view's parent leaves room for it, so that it lies over none of the cards; no
        // taller than a low row, which has neighbours above and below. Where the frame leaves no room past an end,
        // the view gives up that much of its width there, as an upright one does of its height.
        const float scale = arrowScale(box.size.height);
        const float half = kArrowPicture / 2 * scale;
        const float reach = kEdgeMargin + half;
        const float y = box.minY() + box.size.height * across;
        const bool backBeside = besideIt && isFreeBeside(view, {box.minX() - reach, y}, half);
        const bool onBeside = besideIt && isFreeBeside(view, {box.maxX() + reach, y}, half);
        const float backX = backBeside ? box.minX() - reach : box.minX() + reach;
        const float onX = onBeside ? box.maxX() + reach : box.maxX() - reach;
        back = addArrow(view, kLeftArrow, kLeftArrow, -1, {backX, y}, 0, scale);
        on = addArrow(view, kRightArrow, kRightArrow, 1, {onX, y}, 0, scale);
        const float left = besideIt && !backBeside ? 2 * reach : 0;
        const float right = besideIt && !onBeside ? 2 * reach : 0;
        if (left > 0 || right > 0) {
            view.schedule(kWatch, 0, [watched = &view, left, right](float) {
                if (hiddenLength(*watched) <= kHiddenSlack) return;
                giveUpSides(*watched, left, right);
                watched->unschedule(kWatch);
            });
        }
    }
    // The arrows go when the view's parent does; until then they keep the view to read.
    back->schedule(kWatch, 0, [watched = RefPtr<ScrollView>(&view), back, on](float) {
        const float moved = travelled(*watched);
        back->setVisible(moved > kHiddenSlack);
        on->setVisible(moved < hiddenLength(*watched) - kHiddenSlack);
    });
}

float roomBeside(float viewHeight) {
    return 2 * (kEdgeMargin + kArrowPicture / 2 * arrowScale(viewHeight));
}

void attachToEvery(Node& root) {
    std::vector<ScrollView*> views;
    collect(root, views);
    for (ScrollView* view : views) attach(*view, isUpright(*view) ? kAtStart : 0.5f);
}

}  // namespace scroll_cue
