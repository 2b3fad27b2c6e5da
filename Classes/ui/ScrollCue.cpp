#include "ui/ScrollCue.h"

#include <algorithm>
#include <vector>

#include "engine/Engine.h"
#include "ui/UiKit.h"

using namespace engine;

namespace scroll_cue {
namespace {

constexpr float kArrowScale = 0.8f;
constexpr float kArrowHalf = 36 * kArrowScale;
constexpr float kEdgeMargin = 6;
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
                 float turn) {
    Button* arrow = Button::create(picture + ".png");
    arrow->setName(name);
    arrow->setPressedZoomEnabled(true);
    arrow->onClick([watched = RefPtr<ScrollView>(&view), direction] { step(*watched, direction); });
    arrow->setScale(kArrowScale);
    arrow->setRotation(turn);
    arrow->setAnchorPoint(anchor::kCenter);
    arrow->setPosition(at);
    arrow->setVisible(false);
    view.getParent()->addChild(arrow, view.getLocalZOrder() + 1);
    arrow->runAction(
        act::repeatForever(act::sequence(act::fadeTo(kPulseSeconds, kDimOpacity), act::fadeTo(kPulseSeconds, 255))));
    return arrow;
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

void attach(ScrollView& view, float across) {
    if (!view.getParent()) return;
    const Rect box = view.getBoundingBox();
    const float inset = kEdgeMargin + kArrowHalf;
    Button* back = nullptr;
    Button* on = nullptr;
    if (isUpright(view)) {
        // Just past its top and bottom edges, over the frame around it, where they cover none of its rows' words;
        // rows mostly start with a picture, so by default they stand at that end.
        const float x = across < 0 ? box.minX() + inset : box.minX() + box.size.width * across;
        back = addArrow(view, kUpArrow, kRightArrow, -1, {x, box.maxY() + kArrowHalf}, -kUpTurn);
        on = addArrow(view, kDownArrow, kRightArrow, 1, {x, box.minY() - kArrowHalf}, kUpTurn);
    } else {
        // Beside the ends where the view's parent leaves room for them, so that they lie over none of its cards.
        const float y = box.minY() + box.size.height * across;
        const bool besideFits =
            box.minX() >= 2 * inset && box.maxX() + 2 * inset <= view.getParent()->getContentSize().width;
        const float reach = besideFits ? -inset : inset;
        back = addArrow(view, kLeftArrow, kLeftArrow, -1, {box.minX() + reach, y}, 0);
        on = addArrow(view, kRightArrow, kRightArrow, 1, {box.maxX() - reach, y}, 0);
    }
    // The arrows go when the view's parent does; until then they keep the view to read.
    back->schedule(kWatch, 0, [watched = RefPtr<ScrollView>(&view), back, on](float) {
        const float moved = travelled(*watched);
        back->setVisible(moved > kHiddenSlack);
        on->setVisible(moved < hiddenLength(*watched) - kHiddenSlack);
    });
}

void attachToEvery(Node& root) {
    std::vector<ScrollView*> views;
    collect(root, views);
    for (ScrollView* view : views) attach(*view, view->getDirection() == ScrollDirection::Vertical ? kAtStart : 0.5f);
}

}  // namespace scroll_cue
