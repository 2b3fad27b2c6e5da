/*
 * Steps for play tests that start a battle and act for the heroes: springAmbush() begins it, then
 * waitForOrders() and giveOrders() alternate until the former returns false.
 */
#include "tests/play/BattleErrands.h"

#include "battle/BattleServices.h"
#include "dungeon/scene/ScrollMapScene.h"
#include "model/ItemObject.h"

namespace play {

using battle::control;

void springAmbush(Driver& driver) {
    constexpr int kAmbushEvent = 500;
    auto* screen = driver.find<ScrollMapScene>("ScrollMapScene");
    BattleUIManager::Loot loot;
    battle::presentation().triggerEvent(kAmbushEvent, nullptr, loot, 1, screen->getTeamLocation());
    driver.waitUntil([] { return control().isBattleRunning(); }, "the battle to begin");
}

// Returns false when the battle is over and also when 60 seconds pass without a hero's turn.
bool waitForOrders(Driver& driver) {
    const auto heroWaits = [] {
        const RoundActor* actor = control().getControlActor();
        return actor && actor->getRoundState() == enumRoundState::WaitingForPlayer;
    };
    const bool settled =
        driver.waitUntil([&] { return !control().isBattleRunning() || heroWaits(); }, "a hero's turn", 60);
    return settled && control().isBattleRunning();
}

// Needs a hero in control, so call it after waitForOrders() returned true. The first usable skill
// that does damage is tapped; without one the hero passes.
void giveOrders(Driver& driver) {
    const RoundActor& hero = *control().getControlActor();
    for (SkillData* skill : hero.getSkillVector()) {
        if (skill->getAttackProp(SkillData::EQDamageRate) > 0 &&
            skill->getIsCanUse(battle::world()) == SkillUsability::Usable) {
            driver.tap("skillbtn_" + std::to_string(hero.getSlotBySkill(skill)));
            return;
        }
    }
    driver.tap("Button_pass");
}

}  // namespace play
