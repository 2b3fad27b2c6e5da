/*
 * Builds the behaviour trees of monster families that score their skills by rules of their own.
 * The families share one tree: the scores are filled in first, the best skill is then used, and if
 * that fails the monster tries to change places or gives up its turn. A family supplies the
 * scoring part through addScores, which mixes hand-written sequences with skills passed to
 * addSkillAI2 by id.
 */
#include "battle/ai/SpecialMonsters.h"

#include "battle/BattleServices.h"
#include "battle/ai/BTLComposite.h"
#include "battle/ai/SkillConditions.h"
#include "battle/ai/TurnActions.h"

using namespace engine;
using battle::kExchangeSkill;

namespace {

constexpr EnumCampMask kHeroes = EnumCampMask::HeroMask;
constexpr EnumCampMask kMonsters = EnumCampMask::EnemyMask;
constexpr bool kAtLeast = CheckActorCount::kAtLeast;
constexpr bool kAtMost = CheckActorCount::kAtMost;

}  // namespace

void ScriptedMonster::initCategoryBehaviorTree() {
    // The selector takes the first branch that succeeds. DoNothing succeeds whatever the state, so
    // it must stay last.
    auto root = std::make_unique<BTLSelector>();
    auto& choice = root->add<BTLSequence>();
    addScores(choice.add<BTLConcurrent>(static_cast<int>(getSkillVector().size())));
    choice.add<SelectPriorityTarget>();
    root->add<DoExchange>();
    root->add<DoNothing>();
    setBehaviorRoot(std::move(root));
}

BTLSequence& ScriptedMonster::addScripted(BTLConcurrent& scores, int skillId, int baseScore) {
    auto& sequence = scores.add<BTLSequence>();
    sequence.add<BTLSkillNode>(skillId, baseScore);
    // Needs the skill that BTLSkillNode has just put on the blackboard, and fills the targets that
    // the family's checks read. Its weight lifts a base score of 0 to 1, above the 0 that
    // SelectPriorityTarget refuses.
    sequence.add<CheckSkillRange>(1);
    return sequence;
}

void ScriptedMonster::addFromTable(BTLConcurrent& scores, std::initializer_list<int> skillIds) const {
    for (const int id : skillIds) addSkillAI2(scores, id);
}

MonSuccubus* MonSuccubus::create(int unitId, int globalId, bool withSkills, int level) {
    return make<MonSuccubus>(unitId, globalId, withSkills, level);
}

void MonSuccubus::addScores(BTLConcurrent& scores) const {
    constexpr int kEnthrall = 245;

    // She needs a free slot for her captive, and never takes the last hero.
    BTLSequence& enthrall = addScripted(scores, kEnthrall, 1);
    // A weight of 0 makes this a pure gate. With three monsters and two heroes the score is 1 + 1
    // + 0 + 10 = 12.
    enthrall.add<CheckActorCount>(0, kAtMost, 3, kMonsters);
    enthrall.add<CheckActorCount>(10, kAtLeast, 2, kHeroes);
    addFromTable(scores, {203, 241, 244, kExchangeSkill, 253});
}

void MonSuccubus::afterDead() {
    RoundActor::afterDead();
    releaseCaptive();
}

void MonSuccubus::releaseCaptive() {
    // Captives stand on the monsters' side, so the buff is cleared there.
    battle::formation().runEveryRoleByMask(kMonsters,
                                           [](RoundActor* actor) { actor->clearBuffById(EnumBuffID::BuffCaptive); });
}

MonSwallower* MonSwallower::create(int unitId, int globalId, bool withSkills, int level) {
    return make<MonSwallower>(unitId, globalId, withSkills, level);
}

void MonSwallower::addScores(BTLConcurrent& scores) const {
    constexpr int kBite = 231;
    constexpr int kCallWorshippers = 234;
    constexpr int kSwallow = 236;
    constexpr float kHungryBelow = 0.8f;

    addScripted(scores, kBite, 1);
    // Scores 0 + 1 + 5 = 6 while at most two monsters live, ahead of the bite's 1 + 1 = 2.
    addScripted(scores, kCallWorshippers, 0).add<CheckActorCount>(5, kAtMost, 2, kMonsters);

    BTLSequence& swallow = addScripted(scores, kSwallow, 1);
    swallow.add<CheckBlood>(0, enumTargetType::Self, kHungryBelow, true);
    swallow.add<CheckActorCount>(10, kAtLeast, 2, kMonsters);
    // Must follow the range check, whose target list it narrows. With no such unit left the skill
    // drops to 0; otherwise it keeps 1 + 1 + 0 + 10 = 12.
    swallow.add<SelectTarget>(std::vector{20800, 20900, 21000});
    addFromTable(scores, {229, 232, 243, kExchangeSkill});
}

MonJoker* MonJoker::create(int unitId, int globalId, bool withSkills, int level) {
    return make<MonJoker>(unitId, globalId, withSkills, level);
}

void MonJoker::addScores(BTLConcurrent& scores) const {
    addScripted(scores, 247, 1).add<CheckActorCount>(10, kAtMost, 2, kMonsters);
    addFromTable(scores, {252, 248, 249, 259, kExchangeSkill});
}

MonScientist* MonScientist::create(int unitId, int globalId, bool withSkills, int level) {
    return make<MonScientist>(unitId, globalId, withSkills, level);
}

void MonScientist::addScores(BTLConcurrent& scores) const {
    // A poisoned target gives 0 + 1 + 6 = 7. Three living heroes give the next skill 0 + 1 + 7 =
    // 8, so that one wins when both hold.
    addScripted(scores, 221, 0).add<CheckBuff>(6, enumTargetType::OneEnemy, EnumBuffID::BuffPoison, true);
    addScripted(scores, 223, 0).add<CheckActorCount>(7, kAtLeast, 3, kHeroes);
    addFromTable(scores, {220, 253, 255, kExchangeSkill});
}

MonVampire* MonVampire::create(int unitId, int globalId, bool withSkills, int level) {
    return make<MonVampire>(unitId, globalId, withSkills, level);
}

void MonVampire::addScores(BTLConcurrent& scores) const {
    addScripted(scores, 225, 1);
    addFromTable(scores, {228, 226, kExchangeSkill});
}
