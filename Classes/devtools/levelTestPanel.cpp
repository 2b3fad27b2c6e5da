/*
 * Gives the region map buttons that prepare a roster and a level for testing. Hero and suit
 * buttons change each hero of the roster, progress buttons move the completed level, and one
 * button starts the battle test and swaps in the battle scene. The suit level is typed into a box,
 * stored in a member by its own button, and read when a suit button is tapped.
 */
#include "devtools/levelTestPanel.h"

#include <algorithm>

#include "battle/flow/GameControlManager.h"
#include "battle/flow/RoundBattleScene.h"
#include "battle/skill/SkillData.h"
#include "castle/Services.h"
#include "config/TextUtil.h"
#include "devtools/DeveloperPanel.h"
#include "devtools/TestManager.h"
#include "model/HeroData.h"
#include "tasks/TaskManager.h"

using namespace engine;
using namespace services;
using namespace developer_panel;

namespace {

// Rows run downwards in window fractions: the ten hero levels go from 0.8 to 0.35 and the five
// suits from 0.8 to 0.6. A longer list continues further down.
constexpr double kTopRow = 0.8;
constexpr double kRowStep = 0.05;
constexpr float kButtonScale = 2;
constexpr int kHeroLevels[] = {1, 5, 10, 15, 20, 25, 30, 35, 40, 45};

constexpr std::pair<const char*, SuitesIndex> kSuites[] = {
    {"Wear suites_one for heroes", SuitesIndex::White},
    {"Wear suites_two for heroes", SuitesIndex::Green},
    {"Wear suites_three for heroes", SuitesIndex::Yellow},
    {"Wear suites_four for heroes", SuitesIndex::Orange},
    {"Wear luck suites", SuitesIndex::Newbie},
};

// If the test refuses to start, for want of a level, a full team or monsters, the current scene
// stays untouched. The test state is set before the battle scene is created.
void startBattleTest() {
    if (!TestManager::sharedInstance()->startTest()) return;
    ui().clearMainScene();
    director().replaceScene(RoundBattleScene::createScene(), Transition::crossFade(0.5f));
}

// The highest skill level depends on the hero's level, so this has to run after the level is
// final. A skill that is below or above it is initialised again under the same id and then given
// its owner.
void updateHeroSkill2Max(HeroData* hero) {
    for (SkillData* skill : hero->getSkills()) {
        const int highest = skill->maxLevelByCurHeroLevel();
        if (highest == skill->getSkillLevel()) continue;
        skill->initWith(skill->getSkillId(), highest, nullptr);
        skill->setOwnerData(hero);
    }
}

// Starts each hero again from level 1 with no experience and grants what the target level needs.
// This also works downwards, so a hero at 30 can be set to 10. Saving comes last, when properties
// and skills are up to date.
void setHeroLv(int level) {
    for (HeroData* hero : profile().getRoster()) {
        hero->setExp(0);
        hero->setLevel(1);
        hero->gainExp(HeroData::getLvNeedExp(level));
        // Going back to level 1 is no level-up, and so would keep the old properties.
        hero->caculateFinalProperty(false);
        updateHeroSkill2Max(hero);
        profile().saveHero(hero);
    }
}

void setHeroSuites(SuitesIndex suite, int level) {
    // A typed level of 0 or less is raised to 1.
    for (HeroData* hero : profile().getRoster()) profile().wearSuite(hero, suite, std::max(level, 1));
}

void completeUpTo(int level) {
    profile().setAllLvComplete(level);
    // The discovery level is read after the levels are completed, so tasks are checked against the
    // new progress.
    TaskManager::getInstance()->checkNewTask(profile().getDiscoveryLv());
}

}  // namespace

bool levelTestPanel::init() {
    addButton(this, {"startTestLv", {0.3, 0.9}, startBattleTest}, kButtonScale);
    addHeroButtons();
    addProgressButtons();
    return true;
}

void levelTestPanel::addHeroButtons() {
    double y = kTopRow;
    for (const int level : kHeroLevels) {
        // The level is captured by value, since the loop variable is gone when the button is
        // tapped.
        addButton(this, {formatText("setHeroLv %d", level), {0.05, y}, [level] { setHeroLv(level); }}, kButtonScale);
        y -= kRowStep;
    }
    y = kTopRow;
    for (const auto& row : kSuites) {
        // The suit is fixed for each button, but m_suitLevel is read through the panel at the tap
        // and so follows the latest setting.
        addButton(this, {row.first, {0.2, y}, [this, suite = row.second] { setHeroSuites(suite, m_suitLevel); }},
                  kButtonScale);
        y -= kRowStep;
    }
    // Centred on its place, unlike the castle panel's boxes.
    EditBox* box = EditBox::create({120, 30}, "xt1.png");
    box->setFontSize(20);
    box->setTextColor(colors::kWhite);
    box->setPosition(windowAt(0.4f, 0.5f));
    addChild(box);
    addButton(this, {"set suites level", {0.2, 0.5}, [this, box] { m_suitLevel = text::toInt(box->getText()); }},
              kButtonScale);
}

void levelTestPanel::addProgressButtons() {
    const std::vector<Command> commands = {
        {"unlockAll", {0.55, 0.8}, [] { completeUpTo(kMaxDiscoveryLevel); }},
        {"unlock nightmare", {0.55, 0.85}, [] { completeUpTo(72); }},
        {"unlock nornal", {0.55, 0.9}, [] { completeUpTo(36); }},
        {"next level", {0.55, 0.75}, [] { profile().setCompleteLevel(profile().getMaxCompletedLv() + 1); }},
        {"reset level", {0.55, 0.7}, [] { profile().resetCompleteLv(); }},
        {"Refresh wanted", {0.55, 0.6}, [] { GameControlManager::sharedInstance()->setForceRefreshWanted(true); }},
    };
    addButtons(this, commands, kButtonScale);
}

// Both directions share this path. The flag changes at once, before the slide ends, and a slide
// still in progress is stopped so that a quick second tap simply reverses it.
void levelTestPanel::slide(bool shown) {
    m_isShow = shown;
    stopAllActions();
    runAction(act::moveTo(0.2f, {0, shown ? 0 : -winSize().height}));
}
