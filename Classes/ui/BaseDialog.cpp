/*
 * Loads a dialog's layout, wires its standard widgets and takes it through showing and hiding.
 * showDialog() picks a place and an animation, and every way in ends in onDialogShowed().
 * hideDialog() goes out by the type remembered from the last show and ends in finishHiding(). Two
 * flags guard this cycle: a show under way blocks another show, and a hide under way blocks
 * another hide. The rest places the dialog and its widgets and times long presses.
 */
#include "ui/BaseDialog.h"

#include <cmath>

#include "app/CSBCreator.h"
#include "config/StringManager.h"
#include "ui/CastleUIManager.h"
#include "ui/ScrollCue.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

constexpr char kBackgroundName[] = "bg";
constexpr char kCloseButtonName[] = "btnClose";
constexpr char kTitleName[] = "LC_sp_title";
constexpr char kLongPressTimer[] = "longPress";

constexpr int kLayoutZ = 10;
constexpr float kSlideSeconds = 0.2f;
constexpr float kPopSeconds = 0.05f;
constexpr float kPopStartScale = 0.6f;
constexpr float kEdgeGap = 20;
constexpr float kBottomBarHeight = 60;

// Puts the middle of the node's right edge on the point. The node must already have a parent, in
// whose space the position is set.
void placeByRightEdge(Node& node, Vec2 worldPoint) {
    node.setAnchorIgnored(false);
    node.setAnchorPoint(anchor::kRight);
    node.setPosition(node.getParent()->convertToNodeSpace(worldPoint));
}

}  // namespace

bool BaseDialog::init(const std::string& layout) {
    return createUI(layout);
}

bool BaseDialog::createUI(const std::string& layout) {
    m_root = CSBCreator::create(layout);
    // m_root stays null after a failed load, which is why many methods below test it first.
    if (!m_root) return false;

    addChild(m_root, kLayoutZ, "UI");
    setName(layout);
    // The texts are looked up by the layout's name without its ending: "InnDialog.csb" gives
    // "InnDialog". A name without ".csb" is used whole.
    StringManager::sharedInstance()->initLocationText(layout.substr(0, layout.find(".csb")), m_root);
    // The root is attached and localised by now, so the two hooks can look up widgets and replace
    // their texts.
    initDialog();
    addEvents();
    correctSafeArena(0);
    // Comes after the hooks, so it sees the layout as they leave it.
    if (cuesItsLists()) scroll_cue::attachToEvery(*m_root);
    return true;
}

void BaseDialog::addEvents() {
    listenForTouches(true);
    // Draws the background behind its siblings, whatever their order in the layout.
    if (Node* panel = m_root->getChildByName(kBackgroundName)) panel->setLocalZOrder(-1);
    if (Button* close = m_root->find<Button>(kCloseButtonName))
        close->onClick([this](Widget* sender) { onCloseClicked(sender); });
}

void BaseDialog::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    // Both timers start each time the dialog enters a scene, so a dialog that is added again runs
    // secondPhaseInit() again. The hooks receive the nominal delay, not the measured time.
    scheduleOnce("secondPhaseInit", 0.01f, [this] { secondPhaseInit(0.01f); });
    scheduleOnce("correctSafeArena", 0.1f, [this] { correctSafeArena(0.1f); });
}

void BaseDialog::showDialog(enumDialogAniType type, int dx, int dy) {
    if (!m_root || m_isShowing) return;
    m_currentAniType = type;
    // Undoes the pause that a hide still under way has put on the touches.
    setListenersPaused(false);

    const Size window = winSize();
    const float notch = CastleUIManager::hasNotch() ? kNotchMargin : 0;
    switch (type) {
        case DialogAniCentre: {
            // Whole points keep the picture sharp: a background 501 wide in a window of 1280 gives
            // 389.5, cut to 389. Nothing is animated here, so the dialog counts as shown at once.
            const Vec2 corner = window.center() - getBackgroundSize().center();
            setPosition(std::trunc(corner.x), std::trunc(corner.y));
            return onDialogShowed();
        }
        case DialogAniRight: {
            const Vec2 rest = slideRest();
            return slideIn({window.width, rest.y}, rest);
        }
        case DialogAniLeft: return slideIn({-slideWidth(), 0}, {notch, 0});
        // With the root anchored at its foot, x is the dialog's middle. `dx` counts from the
        // window's middle but `dy` from its bottom: 100 and 20 in a window 1280 wide end at (740,
        // 20).
        case DialogAniBottom:
            m_root->setAnchorIgnored(false);
            m_root->setAnchorPoint(anchor::kBottom);
            setVisible(true);
            return slideIn({window.width / 2, -getContentSize().height},
                           {window.width / 2 + static_cast<float>(dx), dy});
        case DialogAniScale: return popIn();
        case DialogAniNone: return onDialogShowed();
    }
}

void BaseDialog::hideDialog(bool remove) {
    if (!m_root || m_isHiding) return;
    m_isHiding = true;
    // A show that is cut short never reaches its end, and must not block the next one.
    m_isShowing = false;
    // A dialog on its way out takes no more touches: its buttons have done what they do.
    setListenersPaused(true);

    switch (m_currentAniType) {
        case DialogAniRight: return slideOut({winSize().width, getPositionY()}, remove);
        case DialogAniLeft: return slideOut({-slideWidth(), getPositionY()}, remove);
        case DialogAniBottom: return slideOut({winSize().width / 2, -getContentSize().height}, remove);
        // These types leave without a slide, so the hide is finished before hideDialog() returns.
        // A pop still running is stopped first, or its last step would mark the hidden dialog as
        // shown.
        default: stopActionByTag(tag::kPopAction); return finishHiding(remove);
    }
}

Vec2 BaseDialog::slideRest() const {
    const float notch = CastleUIManager::hasNotch() ? kNotchMargin : 0;
    // The height is the middle of the space above the bottom bar. In a window of 1280 by 720
    // without a notch, a dialog 400 wide rests at (860, 390).
    return {winSize().width - slideWidth() - kEdgeGap - notch, std::trunc((winSize().height + kBottomBarHeight) / 2)};
}

Rect BaseDialog::frameBox() const {
    const Node* frame = background();
    Rect box = frame->getWorldBox();
    // Only direct children of the frame and the root are counted, and hidden ones are left out. In
    // a layout without "bg" the frame is the root, and visiting its children twice does not change
    // the union. The layout must be loaded.
    for (const Node* parent : {frame, static_cast<const Node*>(m_root)}) {
        for (const Node* child : parent->getChildren()) {
            if (child->isVisible() && child != frame) box = box.united(child->getWorldBox());
        }
    }
    return box;
}

float BaseDialog::slideWidth() const {
    return m_root->getContentSize().width * getScale();
}

void BaseDialog::slideIn(Vec2 from, Vec2 to) {
    m_isShowing = true;
    m_isHiding = false;  // a slide out ends here
    // Two moves at once would fight over the position. Stopping a slide out also drops its
    // finishHiding(), which is why the flag is cleared above.
    stopActionByTag(tag::kSlideAction);
    setPosition(from);
    runAction(act::sequence(act::moveTo(kSlideSeconds, to), act::call([this] { onDialogShowed(); })),
              tag::kSlideAction);
}

void BaseDialog::slideOut(Vec2 to, bool remove) {
    // The slide out starts from wherever the dialog is, so a show that is cut short turns back
    // from there.
    stopActionByTag(tag::kSlideAction);
    runAction(act::sequence(act::moveTo(kSlideSeconds, to), act::call([this, remove] { finishHiding(remove); })),
              tag::kSlideAction);
}

void BaseDialog::popIn() {
    m_isShowing = true;
    stopActionByTag(tag::kPopAction);
    // Relative to the fitted scale: a dialog fitted at 0.9 pops from 0.54 to 0.9.
    setScale(m_prefabScale * kPopStartScale);
    runAction(
        act::sequence(act::show(), act::scaleTo(kPopSeconds, m_prefabScale), act::call([this] { onDialogShowed(); })),
        tag::kPopAction);
}

void BaseDialog::onDialogShowed() {
    m_isShowing = false;
    m_isShowed = true;
}

// Hiding stays set through the hook, whose listeners often ask for the dialog to be hidden again.
void BaseDialog::finishHiding(bool remove) {
    m_isShowed = false;
    onDialogHided();
    m_isHiding = false;
    // Nothing may follow the removal, since the parent may hold the last reference. Only a dialog
    // that is kept gets its touches back.
    if (remove) return removeFromParent();
    setListenersPaused(false);
}

void BaseDialog::onCloseClicked(Object* /*sender*/) {
    hideDialog(true);
}

void BaseDialog::setUIPos(Vec2 worldPoint, Vec2 anchor, float scale) {
    // A scale of 1 leaves the present scale alone; it does not reset it. Scaling comes before the
    // position, because convertToNodeSpace() depends on it.
    if (scale != 1) {
        setScale(scale);
        m_prefabScale = scale;  // or a pop would undo the fitting
    }
    if (!m_root) return;
    m_root->setAnchorPoint(anchor);
    m_root->setPosition(convertToNodeSpace(worldPoint));
}

void BaseDialog::placeAtCentre() {
    setUIPos(winSize().center(), anchor::kCenter, CastleUIManager::sharedInstance()->getScaleFactor());
}

Vec2 BaseDialog::getUIWorldPos() const {
    return m_root ? convertToWorldSpace(m_root->getPosition()) : Vec2{};
}

Node* BaseDialog::background() const {
    Node* panel = m_root ? m_root->getChildByName(kBackgroundName) : nullptr;
    // Without a "bg" the whole layout serves as background, so null means that there is no layout.
    return panel ? panel : m_root;
}

Size BaseDialog::getBackgroundSize() const {
    // Measured in the parent's space, so the panel's own scale counts but the dialog's does not.
    return m_root ? background()->getBoundingBox().size : Size{};
}

bool BaseDialog::isContainPos(Vec2 worldPoint) const {
    const Node* panel = background();
    // The bounding box lies in the parent's space, so the point is converted to that and not to
    // the panel's.
    return panel && panel->getBoundingBox().contains(panel->getParent()->convertToNodeSpace(worldPoint));
}

void BaseDialog::setCloseButtonVisible(bool visible) {
    if (Button* close = find<Button>(kCloseButtonName)) close->setVisible(visible);
}

void BaseDialog::calsButtonPosition() {
    if (!m_root) return;
    Vec2 point{kEdgeGap, winSize().height - kEdgeGap};
    if (Button* close = m_root->find<Button>(kCloseButtonName)) {
        // In a window 720 high, a button of 60 by 60 moves the point from (20, 700) to (80, 670),
        // leaving 20 free to its left and above it. A title 200 wide then ends at 300 and starts
        // at 100, again 20 away.
        point += {close->getContentSize().width, -close->getContentSize().height / 2};
        placeByRightEdge(*close, point);
    }
    if (Node* title = m_root->getChildByName(kTitleName)) {
        placeByRightEdge(*title, point + Vec2{title->getContentSize().width + kEdgeGap, 0});
    }
}

void BaseDialog::correctSafeArena(float /*dt*/) {
    CastleUIManager::correctSafeArena(m_root, [](Node* control) { doAdjustLocation(control, true); });
}

void BaseDialog::doAdjustLocation(Node* node, bool left) {
    if (!node) return;
    const float width = node->getBoundingBox().size.width;
    const float leftmost = kNotchMargin + width * node->getAnchorPoint().x;
    const float rightmost = winSize().width - kNotchMargin - width * (1 - node->getAnchorPoint().x);
    // Only moves a node that reaches into the margin; one that is clear of it stays. The limits
    // allow for the anchor: a node 100 wide and anchored at its centre stops 50 beyond the margin.
    node->setPositionX(left ? std::max(node->getPositionX(), leftmost) : std::min(node->getPositionX(), rightmost));
}

Button* BaseDialog::onClick(const std::string& name, std::function<void()> handler) const {
    return kit::onClick(require<Button>(name), std::move(handler));
}

void BaseDialog::setText(const std::string& name, const std::string& text) const {
    kit::setText(require(name), text);
}

void BaseDialog::setShown(const std::string& name, bool visible) const {
    if (Node* widget = require(name)) widget->setVisible(visible);
}

void BaseDialog::setActive(const std::string& name, bool active) const {
    kit::setActive(require<Widget>(name), active);
}

bool BaseDialog::onTouchBegan(const Touch& touch) {
    // With a "bg", touches outside it are left to others. Without one, every touch is claimed.
    if (background() != m_root && !isContainPos(touch.location)) return false;
    if (m_longPressInterval > 0) {
        m_longPressPoint = touch.location;
        scheduleOnce(kLongPressTimer, m_longPressInterval, [this] { longPressCallBack(m_longPressInterval); });
    }
    return true;
}

void BaseDialog::onTouchEnded(const Touch& /*touch*/) {
    cancelLongPress();
}

void BaseDialog::onTouchCancelled(const Touch& /*touch*/) {
    cancelLongPress();
}

void BaseDialog::cancelLongPress() {
    // The point is cleared when the touch ends, so it can be read only while the finger is down,
    // which includes the time of the callback.
    m_longPressPoint = {};
    unschedule(kLongPressTimer);
}
