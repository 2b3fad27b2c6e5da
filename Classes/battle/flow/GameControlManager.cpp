/*
 * Sets up and tears down the state of a battle for the one shared controller. Clearing is layered:
 * the group's data is part of the battle's, which in turn is part of leaving the scene or ending
 * the run. The rest guards the party's walking and the skill tip.
 */
#include "battle/flow/GameControlManager.h"

#include "app/Messages.h"
#include "battle/BattleServices.h"
#include "battle/view/RoundBattleDialog.h"
#include "model/CharactorData.h"

using namespace engine;

namespace {

GameControlManager* g_instance = nullptr;

}  // namespace

GameControlManager* GameControlManager::sharedInstance() {
    if (!g_instance) g_instance = new GameControlManager();
    return g_instance;
}

void GameControlManager::destroy() {
    clearAllBless();
    clearBattleData();
    // Cleared before the release, so the next call to sharedInstance builds a new controller while
    // this one lives out the current call.
    g_instance = nullptr;
    autorelease();  // a task that it is running may be the caller
}

GameControlManager::GameControlManager() {
    // Gives each kind an entry with no count and no rooms left.
    for (int kind = 0; kind < kBlessKindCount; ++kind) m_blessings[static_cast<enumBless>(kind)] = {};
}

GameControlManager::~GameControlManager() = default;

void GameControlManager::prepareToBattle(RoundBattleScene* scene) {
    // Must come first: it drops the common skills and this object's listeners, which are set up
    // again below. Preparing twice therefore does not double the listeners.
    clearBattleData();
    if (battle::isStandalone()) m_testTraits.clear();
    m_commonSkills[battle::kAttackAllySkill] = SkillData::create(battle::kAttackAllySkill, 1, nullptr);
    m_mainScene = scene;
    m_playerAction = PlayerAction::BattleStart;

    events().listen(this, event::kCloseup, [this](Event& event) { catchCondition(event.getText()); });
    events().listen(this, event::kMove, [this](Event& event) { catchMoveEvent(event.getObject<RoundActor>()); });
}

void GameControlManager::clearGroupData() {
    m_controlActor.reset();
    for (TaskList* tasks : {&m_runningTasks, &m_waitingTasks, &m_conditionTasks, &m_newTasks}) tasks->clear();
    m_deadHeroes.clear();
    m_deadEnemies.clear();
    // Only the running tally goes; the previous round's tally and the round count last until the
    // whole battle is cleared.
    m_slotDamage = {};
}

void GameControlManager::clearBattleData() {
    clearGroupData();
    m_roundCount = 0;
    m_isInCloseUp = false;
    m_actionQueue.clear();
    m_battleReports.clear();
    m_prevSlotDamage = {};
    m_commonSkills.clear();
    events().removeAll(this);
}

void GameControlManager::clearMainScene() {
    clearBattleData();
    m_mainScene = nullptr;
}

void GameControlManager::restartGame() {
    if (m_mainScene) m_mainScene->restart();
}

void GameControlManager::setLoginData() {
    m_playerAction = PlayerAction::None;
    clearBattleExp();
    clearAllBless();
    shuffleAccidentQueue();
}

void GameControlManager::setPlayerAction(PlayerAction action) {
    using enum PlayerAction;
    static constexpr PlayerAction kBusy[] = {BattleStart, BackToMap, Rearranging,  IntoGate,
                                             OutOfGate,   Digging,   ChangingFloor};

    m_playerAction = action;
    // Walking leaves the ban as it stands. Digging sets it, a later Walking keeps it, and Battle
    // lifts it.
    if (action != Walking) m_isForbideMove = contains(kBusy, action);
}

SkillData* GameControlManager::getCommonSkill(int skillId) const {
    const auto found = m_commonSkills.find(skillId);
    return found == m_commonSkills.end() ? nullptr : found->second.get();
}

void GameControlManager::showSkillTip() {
    RoundBattleDialog* panel = battle::presentation().getBattlePanel();
    // Shown only on a hero's turn, whereas hiding does not ask whose turn it is.
    if (panel && m_controlActor && m_controlActor->isOnHeroSide()) panel->showSkillTip();
}

void GameControlManager::hideSkillTip() {
    if (RoundBattleDialog* panel = battle::presentation().getBattlePanel()) panel->hideSkillTip();
}
