#include "ui/ScrollCue.h"

#include <algorithm>

#include "engine/Engine.h"
#include "ui/UiKit.h"

using namespace engine;

namespace scroll_cue {
namespace {

constexpr float kArrowScale = 0.8f;
constexpr float kEdgeMargin = 6;
// Less than this much more of the container hidden at an end is nothing to scroll for.
constexpr float kHiddenSlack = 4;
constexpr float kPulseSeconds = 0.8f;
constexpr int kDimOpacity = 190;
constexpr char kWatch[] = "scrollCue";
// A tap on an arrow moves the view on by this share of its width.
constexpr float kStepShare = 0.6f;
constexpr float kStepSeconds = 0.3f;

float hiddenWidth(ScrollView& view) {
    return view.getInnerContainerSize().width - view.getContentSize().width;
}

void step(ScrollView& view, float direction) {
    const float hidden = hiddenWidth(view);
    if (hidden <= 0) return;
    const float shown = -view.getInnerContainerPosition().x + direction * kStepShare * view.getContentSize().width;
    view.scrollToPercentHorizontal(std::clamp(shown / hidden, 0.0f, 1.0f) * 100, kStepSeconds, true);
}

Button* addArrow(ScrollView& view, const std::string& name, float direction, float x, float y) {
    Button* arrow = Button::create(name + ".png");
    arrow->setName(name);
    arrow->setPressedZoomEnabled(true);
    arrow->onClick([watched = RefPtr<ScrollView>(&view), direction] { step(*watched, direction); });
    arrow->setScale(kArrowScale);
    arrow->setAnchorPoint(anchor::kCenter);
    arrow->setPosition(x, y);
    arrow->setVisible(false);
    view.getParent()->addChild(arrow, view.getLocalZOrder() + 1);
    arrow->runAction(
        act::repeatForever(act::sequence(act::fadeTo(kPulseSeconds, kDimOpacity), act::fadeTo(kPulseSeconds, 255))));
    return arrow;
}

}  // namespace

void attach(ScrollView& view, float height) {
    if (!view.getParent()) return;
    const Rect box = view.getBoundingBox();
    const float y = box.minY() + box.size.height * height;
    const float inset = kEdgeMargin + 36 * kArrowScale;
    Button* left = addArrow(view, kLeftArrow, -1, box.minX() + inset, y);
    Button* right = addArrow(view, kRightArrow, 1, box.maxX() - inset, y);
    // The arrows go when the view's parent does; until then they keep the view to read.
    left->schedule(kWatch, 0, [watched = RefPtr<ScrollView>(&view), left, right](float) {
        const float x = watched->getInnerContainerPosition().x;
        left->setVisible(x < -kHiddenSlack);
        right->setVisible(x > kHiddenSlack - hiddenWidth(*watched));
    });
}

}  // namespace scroll_cue
