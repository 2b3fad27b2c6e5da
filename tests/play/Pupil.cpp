/*
 * Plays the tutorial through the game's own buttons until a given lesson counts as complete. The
 * entry call gets from the menu to the map if needed, then repeats one small step: confirm a page,
 * take a turn in battle or explore. Each step reads the tutorial, battle and map state afresh and
 * keeps no plan, so work that spans several steps is picked up again from what the game shows.
 */
#include "tests/play/Pupil.h"

#include <cmath>

#include "battle/actor/RoundActor.h"
#include "battle/flow/GameControlManager.h"
#include "battle/skill/SkillData.h"
#include "config/ConfigManager.h"
#include "dungeon/map/ScrollMapNode.h"
#include "dungeon/scene/ScrollMapScene.h"
#include "tasks/TutorialDialog.h"
#include "tasks/TutorialManager.h"
#include "tests/play/Belongings.h"
#include "tests/play/Explorer.h"
#include "ui/CastleUIManager.h"

using namespace engine;

namespace play {
namespace {

constexpr int kMostSteps = 4000;
constexpr int kRation = 11008;
constexpr int kRunningAwayLesson = 9;
// Strictly within this distance a chest is touched instead of walked to: 149 away is touched, 150
// is not.
constexpr float kReach = 150;

// A skill that pays off once its set-up has been stacked on the target.
struct Finisher {
    int skillId;
    EnumBuffID needs;
};
constexpr Finisher kFinishers[] = {{16, EnumBuffID::BuffBleed}, {7, EnumBuffID::BuffPoison}};

TutorialManager& tutorials() {
    return *TutorialManager::getInstance();
}

GameControlManager& control() {
    return *GameControlManager::sharedInstance();
}

// The nearest thing that the lesson still wants the party to come to.
ScrollMapNode* nextGoal() {
    const auto distance = [](const ScrollMapNode* node) { return std::abs(node->getPositionX() - Explorer::partyX()); };
    using enum enumMapNodeType;
    // The order of the types is a priority, and distance decides only within one type: an unused
    // item 900 away is chosen before a chest 50 away.
    for (const enumMapNodeType type : {item, chest, trap, guide_point, group}) {
        std::vector<ScrollMapNode*> goals = nodesOfType(type);
        std::erase_if(goals, [](const ScrollMapNode* node) { return node->getIsUsed(); });
        if (!goals.empty()) return std::ranges::min(goals, {}, distance);
    }
    return nullptr;
}

// The slot of the skill to use, or -1 when none can be.
int chooseSkill(RoundActor& hero, RoundActor& target) {
    // The first usable skill is kept as a fallback, while a finisher whose buff has at least two
    // stacks wins at once. With skills 5 and 16 usable, two stacks of bleed give the slot of 16,
    // one stack the slot of 5.
    int plain = -1;
    for (SkillData* skill : hero.getSkillVector()) {
        if (skill->isExchange() || skill->getIsCanUse(&Explorer::scene()) != SkillUsability::Usable) continue;
        const auto finisher = std::ranges::find(kFinishers, skill->getSkillId(), &Finisher::skillId);
        const Buff* setUp = finisher == std::end(kFinishers) ? nullptr : target.heldBuff(finisher->needs);
        if (setUp && setUp->getTimes() >= 2) return hero.getSlotBySkill(skill);
        if (plain < 0) plain = hero.getSlotBySkill(skill);
    }
    return plain;
}

// The camp must have a living fighter, since the minimum of an empty range is undefined; fight()
// checks the enemies before it asks.
RoundActor* frontOf(EnumCampMask camp) {
    return std::ranges::min(Explorer::scene().livingOf(camp), {},
                            [](const RoundActor* fighter) { return fighter->getStandingSlot(); });
}

const RoundActor* aheadOf(const RoundActor& hero) {
    for (const RoundActor* ally : Explorer::scene().livingOf(EnumCampMask::HeroMask)) {
        if (ally->getStandingSlot() == hero.getStandingSlot() - 1) return ally;
    }
    return nullptr;
}

}  // namespace

bool Pupil::passLesson(int lesson) {
    if (!Explorer::isOnMap()) {
        m_driver.waitFor("MenuScene");
        m_driver.tap("startButton");
        m_driver.waitFor("ScrollMapScene");
    }
    // Completion is tested before each step, and a later lesson counts too. Each step waits 0.1
    // first, so the limit allows at least 4000 * 0.1 = 400 of waiting.
    for (int steps = 0; steps < kMostSteps && !m_driver.hasProblems(); ++steps) {
        if (tutorials().getCompleteLessonId() >= lesson) return true;
        takeOneStep();
    }
    m_driver.noteProblem(formatText("stuck in lesson %d", tutorials().getRunningLessonId()));
    return false;
}

void Pupil::takeOneStep() {
    m_driver.wait(0.1f);
    if (const TutorialDialog* page = CastleUIManager::sharedInstance()->getTutorialDialog()) {
        // A page still opening takes no tap yet; the next step looks again.
        if (!page->isDialogShowed()) return;
        if (onPage) onPage();
        m_driver.tap("TutorialDialog/LC_Button_confirm");
    } else if (tutorials().getLessonStatus() != LESSON_RUNNING) {
        return;
    } else if (control().getPlayerAction() == PlayerAction::Battle) {
        fight();
    } else if (control().getPlayerAction() == PlayerAction::Idle) {
        explore();
    }
}

void Pupil::explore() {
    if (onMove) onMove();
    if (countOf(kRation) > 0 && frontOf(EnumCampMask::HeroMask)->getHpRatio() < 0.5f) return eat();
    const ScrollMapNode* goal = nextGoal();
    if (!goal) return;
    // Groups come last in nextGoal(), so everything else is dealt with before the bag is emptied
    // and the fight begins.
    const bool isDressing = tutorials().getRunningLessonId() == tutorial::kEquipmentLesson;
    if (isDressing && goal->getType() == enumMapNodeType::group &&
        ItemGOManager::getInstance()->getTotalItemCount(ContainerBag) > 0) {
        return putOnEquipment();
    }
    if (goal->getType() == enumMapNodeType::chest && std::abs(goal->getPositionX() - Explorer::partyX()) < kReach) {
        Explorer(m_driver).touch(goal);
        return m_driver.wait(2);
    }
    walkTowards(goal->getPositionX());
}

// A few paces at a time, since a page may come up at any moment.
void Pupil::walkTowards(float x) {
    // The side is chosen anew on each call, so overshooting the goal is corrected by the next one.
    m_driver.hold(x > Explorer::partyX() ? "Button_right" : "Button_left", 0.3f);
}

void Pupil::eat() {
    m_driver.tap("select_hero_panel/slot_0");
    m_driver.tap("=" + ConfigManager::sharedInstance()->getMapInfo("hero_func_btn_0"));
    m_driver.wait(0.5f);
    tapItem(m_driver, kRation);
    m_driver.tap("Bag/btnClose");
    m_driver.waitGone("Bag");
}

// Takes two steps: the first only opens the bag, and explore() returns here while the bag still
// holds items.
void Pupil::putOnEquipment() {
    if (!Driver::sees("Bag")) {
        m_driver.tap("btn_bag");
        return m_driver.wait(0.5f);
    }
    m_driver.tap("LC_Button_equip_all");
    m_driver.tap("HeroDetailDialog/btnClose");
    m_driver.waitGone("Bag");
}

void Pupil::fight() {
    RoundActor* hero = control().getControlActor();
    // Outside the player's turn the step ends without a move, so onMove is not called either.
    if (!hero || hero->getRoundState() != enumRoundState::WaitingForPlayer) return;
    const auto enemies = Explorer::scene().livingOf(EnumCampMask::EnemyMask);
    if (enemies.empty()) return;
    if (onMove) onMove();
    if (tutorials().getRunningLessonId() == kRunningAwayLesson && enemies.size() == 1) {
        m_driver.tap("taopao");
    } else if (const int slot = chooseSkill(*hero, *frontOf(EnumCampMask::EnemyMask)); slot >= 0) {
        m_driver.tap(formatText("skillbtn_%d", slot));
    } else if (const RoundActor* ahead = aheadOf(*hero)) {
        m_driver.tap("Button_exchange");
        m_driver.tap(ahead->getSlotBox().center());
    } else {
        m_driver.tap("Button_pass");
    }
}

}  // namespace play
