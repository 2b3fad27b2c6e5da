#include <algorithm>
#include <cmath>

#include "battle/view/ActionCreator.h"
#include "castle/Services.h"
#include "castle/buildings/HuntZone.h"
#include "castle/town/HubWidgets.h"
#include "castle/town/MainCastle.h"
#include "castle/town/SimpleCamera.h"

using namespace engine;
using namespace services;

namespace {

constexpr int kLockTag = 1010;
constexpr int kNewIconTag = 1011;
constexpr int kUnlightAction = 1155;

constexpr float kTapSlack = 15;
constexpr float kZoom = 1.5f;
constexpr float kTitleMargin = 6;
// A control within this share of the window's width from a side stands by that side.
constexpr float kSideShare = 0.25f;
// A control that reaches less than this share into a plate's height, such as a button of the bottom bar below the
// lower row's margin, stands beside the row rather than in it.
constexpr float kSharedRowShare = 0.3f;
constexpr float kZoomInTime = 0.5f;
constexpr float kZoomOutTime = 0.3f;
// The camera starts a few steps late, and only zooms back out once it has arrived.
constexpr float kBirdStagger = 0.3f;
constexpr Color kShuttered{125, 130, 160};

void openShop(enumShopType shop) {
    ui().showShopUI(zorder::kBuilding, shop);
    ui().showBagDialog(ContainerBag, {}, false);
}

struct BuildingRow {
    const char* key;
    void (*open)();
    int firstBird = 1;
    int lastBird = 0;
};

constexpr BuildingRow kBuildings[] = {
    {building::kTavern, [] { ui().showHeroBar(); }, 1, 2},
    {building::kTraining, [] { ui().showSkillTrian(); }},
    {building::kInn, [] { ui().showInn(); }},
    {building::kGraveyard, [] { ui().showGraveYard(); }, 5, 9},
    {building::kShop, [] { openShop(enumShopType::Town); }},
    {building::kWarehouse, [] { ui().showWarehouse(); }},
    {building::kHospital, [] { ui().showHospital(); }, 3, 4},
    {building::kHunting, [] { ui().showHuntZone(); }, 5, 9},
    {building::kGamble, [] { openShop(enumShopType::Gamble); }},
};

// The name that a building's plate shows, as the town's captions give it.
std::string plateName(const Node& plate) {
    for (const Node* child : plate.getChildren()) {
        if (const auto* caption = dynamic_cast<const Text*>(child)) return caption->getString();
    }
    return {};
}

}  // namespace

bool MainCastle::Building::contains(Vec2 point) const {
    return widget->containsWorldPoint(point) || title->containsWorldPoint(point);
}

void MainCastle::findBuildings() {
    for (const BuildingRow& row : kBuildings) {
        auto* widget = m_town->require<Widget>(row.key);
        widget->setTouchEnabled(true);
        widget->setSwallowTouches(false);
        Node* title = m_town->require(formatText("%s_title", row.key));
        m_buildings.push_back({widget, title, row.open, title->getPositionX()});
    }
}

namespace {

// Moves a plate sideways by a distance in the window, from where the town put it.
void shiftTitle(Node& title, float townX, float shift) {
    title.setPositionX(townX);
    if (shift == 0) return;
    const Node* parent = title.getParent();
    const Vec2 origin = title.getWorldBox().origin;
    const Vec2 from = parent->convertToNodeSpace(origin);
    const Vec2 to = parent->convertToNodeSpace(origin + Vec2{shift, 0});
    title.setPositionX(townX + to.x - from.x);
}

}  // namespace

// What stands still over the town by its sides: the badges, the banner under them, the arrows and the corner
// buttons. Wide things such as the bottom bar stand below the names.
std::vector<Rect> MainCastle::sideControls() const {
    const float width = winSize().width;
    std::vector<Rect> boxes;
    const auto take = [&](const Node& node) {
        if (&node == m_scrollView || !node.isVisible()) return;
        const Rect box = node.getWorldBox();
        const bool bySide = box.maxX() < width * kSideShare || box.minX() > width * (1 - kSideShare);
        if (!box.size.isEmpty() && bySide) boxes.push_back(box);
    };
    for (const Node* child : getRoot()->getChildren()) take(*child);
    for (const Node* child : getChildren()) {
        if (dynamic_cast<const Button*>(child)) take(*child);
    }
    return boxes;
}

// A name plate that the window's edge, or a control standing at the side over the town, cuts slides inwards until it
// is whole, so that nothing cuts a name: the plate of a building at the edge waits there, beside the arrow that says
// the town goes on, until it has gone past, and one that has gone past under a control is not shown.
// A plate that slides in pushes the plates of its row before it, so that two names never touch.
void MainCastle::keepTitlesInView() {
    const std::vector<Rect> controls = sideControls();
    struct Plate {
        const Building* building;
        Rect box;  // in the window, at the building's own place
        float shift = 0;
    };
    std::vector<Plate> plates;
    for (const Building& building : m_buildings) {
        building.title->setPositionX(building.titleX);
        const Rect box = building.title->getWorldBox();
        float left = kTitleMargin;
        float right = winSize().width - kTitleMargin;
        bool under = false;
        for (const Rect& control : controls) {
            const float shared = std::min(control.maxY(), box.maxY()) - std::max(control.minY(), box.minY());
            if (shared < box.size.height * kSharedRowShare) continue;
            if (control.midX() < winSize().width / 2) {
                left = std::max(left, control.maxX() + kTitleMargin);
            } else {
                right = std::min(right, control.minX() - kTitleMargin);
            }
            under = under || control.intersects(box);
        }
        // Beside a control, a plate waits for as long as the middle of its building shows.
        const float middle = building.widget->getWorldBox().midX();
        const bool shows = middle >= 0 && middle <= winSize().width;
        const float reach = box.size.width + kTitleMargin;
        float shift = 0;
        if (box.maxX() > right && (box.maxX() - right < reach || (shows && right < winSize().width - kTitleMargin)))
            shift = right - box.maxX();
        if (box.minX() < left && (left - box.minX() < reach || (shows && left > kTitleMargin)))
            shift = left - box.minX();
        building.title->setVisible(shift != 0 || !under);
        plates.push_back({&building, box, shift});
    }
    std::ranges::sort(plates, {}, [](const Plate& plate) { return plate.box.minX(); });
    const auto sameRow = [](const Plate& a, const Plate& b) {
        return std::abs(a.box.midY() - b.box.midY()) < std::min(a.box.size.height, b.box.size.height);
    };
    // From the right edge leftwards, then from the left edge rightwards, each plate makes room for the one it meets.
    for (std::size_t index = plates.size(); index-- > 0;) {
        const Plate& pusher = plates[index];
        if (pusher.shift >= 0) continue;
        for (std::size_t before = index; before-- > 0;) {
            Plate& pushed = plates[before];
            if (!sameRow(pusher, pushed)) continue;
            const float limit = pusher.box.minX() + pusher.shift - kTitleMargin;
            pushed.shift = std::min(pushed.shift, limit - pushed.box.maxX());
            break;
        }
    }
    for (std::size_t index = 0; index < plates.size(); ++index) {
        const Plate& pusher = plates[index];
        if (pusher.shift <= 0) continue;
        for (std::size_t after = index + 1; after < plates.size(); ++after) {
            Plate& pushed = plates[after];
            if (!sameRow(pusher, pushed)) continue;
            const float limit = pusher.box.maxX() + pusher.shift + kTitleMargin;
            pushed.shift = std::max(pushed.shift, limit - pushed.box.minX());
            break;
        }
    }
    for (const Plate& plate : plates) shiftTitle(*plate.building->title, plate.building->titleX, plate.shift);
}

void MainCastle::markBuildings() {
    for (const BuildingRow& row : kBuildings) checkBuiding(row.key);
}

void MainCastle::checkBuiding(const std::string& building) {
    if (!profile().isBuildingUnlock(building)) {
        addLockOnBuilding(building);
    } else if (!profile().isClickedBuilding(building) || hasWaitingCatch(building)) {
        addNewIconOnBuilding(building);
    }
}

// A catch that found no room waits at the hunting ground, which keeps its mark until the catch is collected.
bool MainCastle::hasWaitingCatch(const std::string& building) {
    return building == building::kHunting && HuntZone::isAnyCatchWaiting();
}

void MainCastle::addLockOnBuilding(const std::string& building) {
    Node* widget = m_town->getChildByName(building);
    if (!widget) return;
    widget->getChildByName(building)->setColor(kShuttered);
    addCentred(widget, kit::sprite("lock.png"), 1, kLockTag);
}

void MainCastle::addNewIconOnBuilding(const std::string& building) {
    Node* widget = m_town->getChildByName(building);
    if (!widget || widget->getChildByTag(kLockTag)) return;
    widget->removeChildByTag(kNewIconTag);
    ActionCreator::runFlotageAction(addCentred(widget, kit::sprite("new_char.png"), 1, kNewIconTag), 0.5f);
}

void MainCastle::clearNewIconOnBuilding() {
    if (m_pressed) m_pressed->widget->removeChildByTag(kNewIconTag);
}

void MainCastle::showAnimations() {
    for (const BuildingRow& row : kBuildings) {
        const Node* home = m_town->getChildByName(row.key);
        for (int number = row.firstBird; number <= row.lastBird; ++number) {
            auto* bird = home->require<Armature>(formatText("bird_%d", number));
            if (!bird) continue;
            bird->stop();
            bird->runAction(act::callAfter(static_cast<float>(number - row.firstBird) * kBirdStagger,
                                           [bird] { bird->play("Animation1", Armature::Loop::Forever); }));
        }
    }
}

const MainCastle::Building* MainCastle::buildingAt(Vec2 point) const {
    for (const Building& building : m_buildings) {
        if (building.widget->containsWorldPoint(point)) return &building;
    }
    for (const Building& building : m_buildings) {
        if (building.title->containsWorldPoint(point)) return &building;
    }
    return nullptr;
}

bool MainCastle::onTouchBegan(const Touch& touch) {
    if (m_pressed || ui().getIsWaitForFirstTutor()) return false;
    if (touchPanels(touch.location)) return true;
    if (!BaseDialog::onTouchBegan(touch)) return false;
    m_pressed = buildingAt(touch.location);
    setBuildingEffect(true);
    return true;
}

void MainCastle::onTouchMoved(const Touch& touch) {
    if (m_pressed && !m_pressed->contains(touch.location)) setBuildingEffect(false);
}

void MainCastle::onTouchEnded(const Touch& touch) {
    if (!m_pressed) return;
    const bool tapped = std::abs(touch.location.x - touch.start.x) <= kTapSlack && m_pressed->contains(touch.location);
    if (tapped && profile().isBuildingUnlock(m_pressed->widget->getName())) return onBuildingClicked();
    if (tapped) pointOutMessage(*m_pressed);
    setBuildingEffect(false);
}

void MainCastle::onTouchCancelled(const Touch&) {
    setBuildingEffect(false);
}

void MainCastle::setBuildingEffect(bool on) {
    if (m_pressed) hub::highlight(m_pressed->picture(), on);
    if (!on) m_pressed = nullptr;
}

void MainCastle::pointOutMessage(const Building& building) {
    Widget* widget = building.widget;
    if (Node* lock = widget->getChildByTag(kLockTag)) ActionCreator::runDuangAction(lock, 0.3f, 1.1f);
    kit::toast(formatText(kit::uiText("lockBuilingMessage"), plateName(*building.title),
                          PlayerManager::getBuildingUnlockLevel(widget->getName())));
}

void MainCastle::onBuildingClicked() {
    playSound("deep_click");
    playScrollBg(kZoomInTime);
    playZoomBg(kZoomInTime);
}

void MainCastle::playScrollBg(float seconds) {
    const float half = winSize().width / 2;
    const float townWidth = m_town->getContentSize().width;
    const float x = m_pressed->widget->getPositionX();
    const float percent = x > townWidth - half ? 100 : std::max(x - half, 0.0f) * 100 / (townWidth - half);
    m_scrollView->scrollToPercentHorizontal(percent, seconds);
}

void MainCastle::playZoomBg(float seconds) {
    const float half = winSize().width / 2;
    const float margin = half / kZoom;
    const float farEdge = m_town->getContentSize().width - margin;
    Vec2 focus = m_pressed->widget->getPosition();
    if (focus.x >= margin) focus.x = half + std::max(focus.x - farEdge, 0.0f);

    SimpleCamera& camera = *SimpleCamera::getInstance();
    camera.setFocusNode(m_scrollView);
    camera.zoomIn(focus, seconds, kZoom, director().getVisibleRect(), 0);
    runAction(act::callAfter(seconds, [this] { enterBuilding(); }));
}

void MainCastle::enterBuilding() {
    if (m_pressed && !m_isLeaving && ui().getUIStatus() == UIStatusCastle) m_pressed->open();
}

void MainCastle::onCloseUpOver() {
    if (hasWaitingCatch(building::kHunting)) addNewIconOnBuilding(building::kHunting);
    SimpleCamera::getInstance()->zoomOutOrigin(kZoomOutTime);
    runActionHideBuildBg(kZoomOutTime);
}

void MainCastle::runActionHideBuildBg(float delay) {
    if (!m_pressed || getActionByTag(kUnlightAction)) return;
    runAction(act::callAfter(delay, [this] { setBuildingEffect(false); }), kUnlightAction);
}
