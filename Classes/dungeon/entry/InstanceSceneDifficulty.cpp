/*
 * Switches the difficulty, fades the map's hue towards the one that belongs to it, and slides the
 * header in and out. The saved mode in the profile is the one source for the target hue: a click
 * stores it, and a repeating timer moves m_currentHue a step nearer until the two meet.
 * checkUnlockNightmare has to run before slideHeader, as it fills m_header with the places to
 * slide between.
 */
#include <cmath>

#include "app/HueHelper.h"
#include "castle/Services.h"
#include "dungeon/entry/InstanceScene.h"
#include "dungeon/map/DungeonEnums.h"

using namespace engine;
using namespace services;

namespace {

struct Difficulty {
    const char* button;
    float hue;  // radians, a whole number of steps
};

// By enumDifficultMode.
constexpr Difficulty kDifficulties[] = {{"LC_Button_normal", 0}, {"LC_Button_emeng", 5}, {"LC_Button_hell", 3}};

constexpr char kHueTimer[] = "hue";
// From hue 0 to 5 takes 25 steps, or 1.25 seconds at kHueInterval; from 5 to 3 takes 10. A hue
// between two steps would make the timer swing around it without stopping.
constexpr double kHueStep = 0.2;
constexpr float kHueInterval = 0.05f;

constexpr float kButtonGap = 10;
constexpr float kColumnIndent = 70;
constexpr Vec2 kButtonsAway{0, 200};
constexpr Vec2 kBadgesAway{-300, 0};

float wantedHue() {
    return kDifficulties[static_cast<int>(profile().getDiffcultMode())].hue;
}

}  // namespace

void InstanceScene::checkUnlockNightmare() {
    float top = winSize().height - kButtonGap;
    for (std::size_t index = 0; index < m_difficultyButtons.size(); ++index) {
        Button* button = m_difficultyButtons[index] = require<Button>(kDifficulties[index].button);
        const Size size = button->getContentSize();
        // The anchor is the top right corner, so this is where the button's right edge stands.
        // With a window 640 high and buttons 60 high, the tops come to 630, 560 and 490.
        const Vec2 shown{m_rootNode->getContentSize().width - kColumnIndent - size.width, top};
        button->setAnchorPoint(anchor::kTopRight);
        button->setPosition(shown + kButtonsAway);
        button->onClick([this, index] { OnSwitchDifficultBtnClick(static_cast<enumDifficultMode>(index)); });
        m_header.push_back({button, shown, shown + kButtonsAway});
        top -= size.height + kButtonGap;
    }
    for (const char* name : {"day_bg", "discovery_panel"}) {
        Node* badge = require(name);
        // The badge's laid-out position is read as a window position and converted, so the badge
        // keeps its distance from the window's corner when the root is offset.
        const Vec2 shown = m_rootNode->convertToNodeSpace(badge->getPosition());
        badge->setPosition(shown);
        m_header.push_back({badge, shown, shown + kBadgesAway});
    }
    // The mode equals the saved one, so this only lights the right button and starts no timer; the
    // hue is then set at once, without a fade.
    OnSwitchDifficultBtnClick(profile().getDiffcultMode());
    applyHue(wantedHue());
}

void InstanceScene::OnSwitchDifficultBtnClick(enumDifficultMode difficulty) {
    for (Button* button : m_difficultyButtons) {
        const bool chosen = button == m_difficultyButtons[static_cast<std::size_t>(difficulty)];
        button->setBright(chosen);
        button->setHighlighted(chosen);
    }
    if (difficulty == profile().getDiffcultMode()) return;
    profile().setDiffcultMode(difficulty);
    // A running timer needs no restart, since stepHue reads the wanted hue afresh on each tick.
    if (!isScheduled(kHueTimer)) schedule(kHueTimer, kHueInterval, [this](float) { stepHue(); });
}

void InstanceScene::stepHue() {
    const float gap = wantedHue() - m_currentHue;
    // Adding 0.2 over and over in floating point rarely lands exactly on the target, hence the
    // tolerance.
    if (std::abs(gap) <= 0.01f) return unschedule(kHueTimer);
    applyHue(static_cast<float>(m_currentHue + std::copysign(kHueStep, gap)));
}

void InstanceScene::applyHue(float hue) {
    m_currentHue = hue;
    HueHelper::getInstance()->setHue(kHueOwner, m_buildingBg->getRenderer(), hue);
}

void InstanceScene::slideHeader(bool shown) {
    // Out of reach while a level list is open, because the list is filtered by difficulty only
    // when it is filled.
    for (Button* button : m_difficultyButtons) button->setTouchEnabled(shown);
    for (const Sliding& part : m_header) {
        // A slide still under way would compete with the new one for the node's position.
        part.node->stopActionByTag(tag::kSlideAction);
        part.node->runAction(act::moveTo(kSlideTime, shown ? part.shown : part.hidden), tag::kSlideAction);
    }
}
