/*
 * Answers questions about who is on the field: counts, lookups by slot, id or touch, random picks,
 * and the best candidate by a score. Camp-wide questions start from livingOf, which takes the list
 * from the main scene, while the scoring pickers work on the candidates the caller hands in. Both
 * kinds end in a few small helpers that filter a list or take its first or highest entry. A picker
 * that finds nobody returns null, so callers must check. Nothing here changes a fighter, except
 * through the function passed to runEveryRoleByMask.
 */
#include <algorithm>

#include "battle/BattleServices.h"
#include "battle/flow/MonsterManager.h"

using namespace engine;

namespace {

using Fighters = std::vector<RoundActor*>;

// The cast lets one helper serve lists of plain pointers and lists of counted references. The
// result is a bare pointer and does not keep the fighter alive.
template <typename Range, typename Predicate>
RoundActor* firstWhere(const Range& actors, Predicate predicate) {
    const auto found = std::ranges::find_if(actors, predicate);
    return found == actors.end() ? nullptr : static_cast<RoundActor*>(*found);
}

// The empty check comes first because max_element would return the end, which must not be
// dereferenced. On a tie the earliest candidate wins.
template <typename Score>
RoundActor* highest(MonsterManager::Candidates candidates, Score score) {
    return candidates.empty() ? nullptr : *std::ranges::max_element(candidates, {}, score);
}

template <typename Predicate>
Fighters keep(MonsterManager::Candidates candidates, Predicate predicate) {
    Fighters kept;
    std::ranges::copy_if(candidates, std::back_inserter(kept), predicate);
    return kept;
}

Fighters holdersOf(MonsterManager::Candidates candidates, EnumBuffID buff) {
    return keep(candidates, [buff](const RoundActor* actor) { return actor->isHoldBuff(buff); });
}

}  // namespace

// Without a main scene the list is empty, so counts give 0 and lookups give null.
Fighters MonsterManager::livingOf(EnumCampMask camp) const {
    return m_mainScene ? m_mainScene->livingOf(camp) : Fighters{};
}

int MonsterManager::getAliveCount(EnumCampMask camp, bool skipGiants) const {
    return static_cast<int>(std::ranges::count_if(
        livingOf(camp), [skipGiants](const RoundActor* actor) { return !skipGiants || !actor->isGiant(); }));
}

// Giants are left out on the enemy side only: two ordinary enemies and a giant give 2, while three
// living heroes give 3.
int MonsterManager::getLastStandSlot(const RoundActor* actor) const {
    return getAliveCount(actor->getCamp(), !actor->isOnHeroSide());
}

RoundActor* MonsterManager::getRoleByStandingSlot(int slot, EnumCampMask camp) const {
    return firstWhere(livingOf(camp), [slot](const RoundActor* actor) { return actor->getStandingSlot() == slot; });
}

RoundActor* MonsterManager::getHeroByGlobalId(int globalId) const {
    if (!m_mainScene) return nullptr;
    // Searches the full hero list, not livingOf, so a fallen hero who is still listed is found
    // too.
    return firstWhere(m_mainScene->heroList,
                      [globalId](const RoundActor* hero) { return hero->getGlobalID() == globalId; });
}

RoundActor* MonsterManager::tryTouchActor(Vec2 point, const RefVector<RoundActor>& actors) const {
    return firstWhere(actors,
                      [point](const RoundActor* actor) { return !actor->getIsDead() && actor->isContainPoint(point); });
}

RoundActor* MonsterManager::getRandomAlly(const RoundActor* actor, bool includeGiants) const {
    const Fighters allies = keep(livingOf(actor->getCamp()), [&](const RoundActor* ally) {
        return ally != actor && (includeGiants || !ally->isGiant());
    });
    return allies.empty() ? nullptr : allies[random::index(static_cast<int>(allies.size()))];
}

RoundActor* MonsterManager::getRandomAliveHero() const {
    Fighters heroes = livingOf(EnumCampMask::HeroMask);
    random::shuffle(heroes);
    return heroes.empty() ? nullptr : heroes.front();
}

void MonsterManager::runEveryRoleByMask(EnumCampMask camp, const std::function<void(RoundActor*)>& function) const {
    if (!m_mainScene) return;
    // Walks over a copy, so the function may add or remove fighters without upsetting the loop.
    // The dead who are still listed are visited as well.
    for (RoundActor* actor : RefVector<RoundActor>(m_mainScene->listOf(camp))) function(actor);
}

RoundActor* MonsterManager::getLowestBloodOne(Candidates candidates) {
    return highest(candidates, [](const RoundActor* actor) { return -actor->getCurrentHP(); });
}

// Missing health counts for more the closer the fighter is to death.
float MonsterManager::getlowBloodScore(const RoundActor* actor) {
    // Ratios must stay in ascending order, since the first one above the fighter's own decides the
    // weight. Missing 70 of 100 health gives 70 * 3 = 210. The amount is absolute, so a fighter
    // missing 500 of 1000 scores 1000 and is healed before one missing 95 of 100, who scores
    // 788.5.
    static constexpr std::pair<float, float> kWeightBelowRatio[] = {{0.01f, 20}, {0.1f, 8.3f}, {0.2f, 5.5f},
                                                                    {0.4f, 3},   {0.6f, 2},    {0.8f, 1.5f}};
    const float missing = actor->getMaxHP() - actor->getCurrentHP();
    for (const auto& [ratio, weight] : kWeightBelowRatio) {
        if (actor->getHpRatio() < ratio) return missing * weight;
    }
    return missing;
}

RoundActor* MonsterManager::getHealTarget(Candidates candidates) {
    return highest(candidates, getlowBloodScore);
}

RoundActor* MonsterManager::getLowestWithBuff(Candidates candidates, EnumBuffID buff) {
    return getLowestBloodOne(holdersOf(candidates, buff));
}

RoundActor* MonsterManager::getOneWithBuff(Candidates candidates, EnumBuffID buff) {
    // Filtering by holder first is what allows the result of getBuffById to be dereferenced in the
    // score.
    return highest(holdersOf(candidates, buff),
                   [buff](const RoundActor* actor) { return actor->getBuffById(buff)->getTimes(); });
}

RoundActor* MonsterManager::getBackLocationOne(Candidates candidates) {
    return highest(
        keep(candidates, [](const RoundActor* actor) { return actor->getStandingSlot() <= battle::kBackSlot; }),
        &RoundActor::getStandingSlot);
}

// Runs from -1, when no skill can be launched from the slot, to 1, when all can. Three usable
// skills out of four give (3 - 1) / 4 = 0.5. The exchange skill is not counted, and a fighter with
// no other skill scores 0.
float MonsterManager::getStandScore(int slot, const RoundActor* actor) {
    int score = 0;
    int skills = 0;
    for (const SkillData* skill : actor->getSkillVector()) {
        if (skill->isExchange()) continue;
        score += contains(skill->launchSlot, slot) ? 1 : -1;
        ++skills;
    }
    return skills == 0 ? 0 : static_cast<float>(score) / static_cast<float>(skills);
}

float MonsterManager::getAvgStandScore(const RoundActor* actor) {
    float sum = 0;
    for (int slot = 0; slot < battle::kSlotCount; ++slot) sum += getStandScore(slot, actor);
    return sum / battle::kSlotCount;
}
