/*
 * Lays a help overlay over one of three screens. init() chooses the screen, and the explain
 * functions measure its live controls and hand a position, anchor and scale to
 * addTutorialSprite(). That places two pictures on the same spot: one in the stencil, which opens
 * the dimming there, and one above it with the explanation. The stencil must therefore exist
 * before anything is explained. Positions are read once, while the overlay is built, so it does
 * not follow a control that moves later.
 */
#include "tasks/TutorialNode.h"

#include "battle/view/BattleUIManager.h"
#include "battle/view/RoundBattleDialog.h"
#include "castle/town/MainCastle.h"
#include "config/ConfigManager.h"
#include "dungeon/map/MapManager.h"
#include "dungeon/scene/MapControlDialog.h"
#include "dungeon/scene/ScrollMapScene.h"
#include "tasks/TaskPanel.h"
#include "ui/CastleUIManager.h"
#include "ui/UiKit.h"

using namespace engine;
using enum enumTutoPlace;

namespace {

constexpr Color kDimming{0, 0, 0, 150};
constexpr int kPictureTag = 10;
constexpr float kNotchShift = 80;
// The distance between the gem and water icons at which the counters' picture is shown at scale 1.
constexpr float kDrawnCounterSpan = 355;

// Each stem names two files: "TutoMapTask" gives "TutoMapTask.png" for the picture and
// "TutoMapTask_bg.png" for its hole.
constexpr std::pair<enumTutoPlace, const char*> kStems[] = {
    {TUTO_MAP_CONTROL, "TutoMapControl"},
    {TUTO_MAP_GIVEUP, "TutoMapGiveup"},
    {TUTO_MAP_TASK, "TutoMapTask"},
    {TUTO_BATTLE_CONTROL, "TutoBattleControl"},
    {TUTO_CASTLE_CONTROL, "TutoCastleControl"},
    {TUTO_CASTLE_RES, "TutoCastleRes"},
    {TUTO_CASTLE_START, "TutoCastleStart"},
    {TUTO_CASTLE_TREASURE, "TutoCastleTreasure"},
    {TUTO_CASTLE_TASK, "TutoCastleTask"},
    {TUTO_CASTLE_HERO, "TutoCastleHero"},
    {TUTO_CASTLE_BAG, "TutoCastleBag"},
    {TUTO_CASTLE_SETTING, "TutoCastleSetting"},
    {TUTO_CASTLE_HELP, "TutoCastleHelp"},
};

// A button of the castle's HUD; its picture is pinned to it by the same anchor.
struct HudButton {
    enumTutoPlace place;
    int tag;
    Vec2 anchor;
};
constexpr HudButton kHudButtons[] = {
    {TUTO_CASTLE_TREASURE, tag::kStoreButton, anchor::kBottom},
    {TUTO_CASTLE_TASK, tag::kTaskButton, anchor::kBottom},
    {TUTO_CASTLE_HERO, tag::kHeroButton, anchor::kBottom},
    {TUTO_CASTLE_BAG, tag::kBagButton, anchor::kBottom},
    {TUTO_CASTLE_SETTING, tag::kSettingsButton, anchor::kTopRight},
    {TUTO_CASTLE_HELP, tag::kHelpButton, anchor::kTopRight},
};

// A place that has no row gives an empty stem, so a new enumerator needs a row here as well as its
// two pictures.
std::string stemOf(enumTutoPlace place) {
    for (const auto& [candidate, stem] : kStems) {
        if (candidate == place) return stem;
    }
    return {};
}

// The node's world position, moved by these fractions of its size.
Vec2 pointOn(const Node& node, Vec2 fraction) {
    // For a node of 200 by 100 at scale 0.5, the fraction {-0.5, 0.5} moves the point 50 left and
    // 25 up. That is the top left corner when the node is anchored at its centre. Only the node's
    // own scale counts, not that of its parents.
    return node.getWorldPosition() + node.getContentSize().at(fraction) * node.getScale();
}

// The bar's counters stand further apart in a wider window, and their picture grows with them.
float counterSpread(const Node& bar) {
    const Node* first = bar.getChildByTag(tag::kGemIcon);
    const Node* last = bar.getChildByTag(tag::kWaterIcon);
    // Icons 710 apart give 2. If either is missing, the picture keeps its drawn size.
    return first && last ? (last->getPositionX() - first->getPositionX()) / kDrawnCounterSpan : 1;
}

}  // namespace

TutorialNode* TutorialNode::create(enumTutoPlace place) {
    return make<TutorialNode>(place);
}

bool TutorialNode::init(enumTutoPlace place) {
    // Only these three places open a screen's overlay. With another one m_stencil stays null, and
    // the layer holds just the close button.
    if (isAnyOf(place, TUTO_MAP_CONTROL, TUTO_BATTLE_CONTROL, TUTO_CASTLE_CONTROL)) createClipper();
    if (place == TUTO_MAP_CONTROL) explainMap();
    if (place == TUTO_BATTLE_CONTROL) explainPanel(place, BattleUIManager::sharedInstance()->getBattlePanel());
    if (place == TUTO_CASTLE_CONTROL) explainCastle();
    addCloseButton();
    // Claims the touches that reach the overlay and swallows them, so that the controls showing
    // through the holes do not react.
    addTouchListener({.began = [](const Touch&) { return true; }, .swallow = true});
    return true;
}

std::string TutorialNode::getTutoTexture(enumTutoPlace place) {
    return stemOf(place) + ".png";
}

std::string TutorialNode::getTutoBGTexture(enumTutoPlace place) {
    return stemOf(place) + "_bg.png";
}

void TutorialNode::createClipper() {
    m_stencil = Layer::create();
    ClippingNode* clipper = ClippingNode::create(m_stencil);
    // Inverted, the clipper draws the dimming where the stencil is empty. Otherwise only the
    // controls would be darkened.
    clipper->setInverted(true);
    clipper->addChild(ColorLayer::create(kDimming));
    addChild(clipper);
}

void TutorialNode::explainMap() {
    const CastleUIManager* ui = CastleUIManager::sharedInstance();
    explainPanel(TUTO_MAP_CONTROL, ui->getMapControlDialog());
    const auto* dungeon = dynamic_cast<ScrollMapScene*>(ui->getMainScene());
    // The control dialog has been explained by now; the task list and the retreat button exist
    // only on a ScrollMapScene.
    if (!dungeon) return;

    const TaskPanel* tasks = dungeon->getTaskPanel();
    if (tasks && tasks->isVisible() && MapManager::getInstance()->getMapMode() != enumMapMode::Tutorial) {
        // The panel's own anchor and scale are reused so that the picture lines up with it. The
        // offset is in points and does not scale.
        addTutorialSprite(TUTO_MAP_TASK, tasks->getWorldPosition() + Vec2(-2, -26), tasks->getAnchorPoint(),
                          tasks->getScale());
    }
    if (const Node* retreat = dungeon->getRetreatButton()) {
        addTutorialSprite(TUTO_MAP_GIVEUP, retreat->getWorldPosition() + Vec2(-5, 5), anchor::kTopLeft,
                          retreat->getScale());
    }
}

void TutorialNode::explainPanel(enumTutoPlace place, const BaseDialog* panel) {
    if (!panel) return;
    // The x is half the panel's content width and ignores the panel's own x. The scale comes from
    // the layout's root, so a panel passed here must have its layout loaded.
    addTutorialSprite(place, {panel->getContentSize().width / 2, panel->getPositionY()}, anchor::kBottom,
                      panel->getRoot()->getScale());
}

void TutorialNode::explainCastle() {
    const CastleUIManager* ui = CastleUIManager::sharedInstance();
    if (const Node* bar = ui->getBottomInfo()) {
        const float left = CastleUIManager::hasNotch() ? kNotchShift : 0;
        addTutorialSprite(TUTO_CASTLE_RES, {left, 0}, anchor::kBottomLeft, counterSpread(*bar));
    }
    if (const auto* castle = dynamic_cast<MainCastle*>(ui->getMainScene())) {
        if (const Node* panels = castle->find("blue_bg")) {
            addTutorialSprite(TUTO_CASTLE_CONTROL, pointOn(*panels, {-0.5f, 0.5f}) + Vec2(-2, 3), anchor::kTopLeft,
                              panels->getScale());
        }
        if (const Node* start = castle->getStartButton()) {
            // For a start button 100 high and anchored at its centre, the picture's foot stands 63
            // below the centre, which is 13 below the button's lower edge.
            addTutorialSprite(TUTO_CASTLE_START, pointOn(*start, {0, -0.63f}), anchor::kBottom, start->getScale());
        }
    }
    for (const HudButton& row : kHudButtons) {
        if (const Node* button = ui->findOnScene(row.tag)) {
            // Subtracting the centre turns an anchor into an offset from the middle: the bottom
            // anchor becomes {0, -0.5}, the middle of the lower edge. This relies on the buttons
            // being positioned by their centres.
            addTutorialSprite(row.place, pointOn(*button, row.anchor - anchor::kCenter), row.anchor,
                              button->getScale());
        }
    }
}

void TutorialNode::addTutorialSprite(enumTutoPlace place, Vec2 position, Vec2 anchor, float scale) {
    const auto placed = [&](const std::string& file) {
        Sprite* sprite = kit::sprite(file);
        sprite->setAnchorPoint(anchor);
        sprite->setPosition(position);
        sprite->setScale(scale);
        return sprite;
    };
    // Both sprites must share position, anchor and scale, or the hole would not match its picture.
    // They are separate sprites because a node has only one parent.
    m_stencil->addChild(placed(getTutoBGTexture(place)));
    addChild(placed(getTutoTexture(place)), 1, kPictureTag);
}

void TutorialNode::addCloseButton() {
    Button* close = Button::create("btn_bottom_1.png", "btn_bottom_2.png", "btn_bottom_1.png");
    close->setTitleFontSize(28);
    close->setTitleOutline(colors::kBlack, 1);
    kit::setText(close, kit::tipText("tip_tutorial_close"));
    close->setPosition(getContentSize().center());
    close->setScale(CastleUIManager::sharedInstance()->getScaleFactor());
    close->onClick([this] { onCloseClicked(); });
    // Above the pictures, which lie at 1, so that none of them can cover the button.
    addChild(close, 2, "closeHelp");
}
