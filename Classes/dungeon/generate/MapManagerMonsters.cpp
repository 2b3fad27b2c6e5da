// Who stands in a monster group, and the traits that the harder difficulties give them.

#include <algorithm>
#include <numeric>

#include "battle/actor/RoundActor.h"
#include "config/ids/Traits.h"
#include "dungeon/Services.h"
#include "dungeon/map/MapManager.h"

using namespace engine;
using namespace dungeon;

namespace {

using UnitIds = MapManager::UnitIds;
using Group = std::vector<ScrollMapNode*>;

// The stronger form of unit 20000 is 20010, if the table has it.
constexpr int kStrongerVariant = 10;  // added to a unit id
constexpr int kUniqueInGroup = 1;     // the table's "born_property"
constexpr std::size_t kSmallestGroup = 3;

// These are the group traits without dying gift, self-destruct and champion.
constexpr std::array kBossTraits{trait::kDoubleDamage, trait::kDoubleAction, trait::kAbsorbing,
                                 trait::kSplash,       trait::kLastStand,    trait::kPursuer};
constexpr std::array kGroupTraits{trait::kDoubleDamage, trait::kDoubleAction, trait::kAbsorbing,
                                  trait::kSplash,       trait::kLastStand,    trait::kPursuer,
                                  trait::kDyingGift,    trait::kSelfDestruct, trait::kChampion};
// Leaves out champion and dying gift, which setHellRandomCharactor rations: a single latecomer is
// drawn without looking at what others hold.
constexpr std::array kLatecomerTraits{
    trait::kDoubleDamage, trait::kDoubleAction, trait::kAbsorbing,   trait::kSplash,        trait::kLastStand,
    trait::kPursuer,      trait::kSelfDestruct, trait::kExecutioner, trait::kArmorPiercing, trait::kRegenerating,
    trait::kThorns,       trait::kLifeSteal,    trait::kGuardian,    trait::kFirstStrike,   trait::kMountingRage,
    trait::kDoubleHealth, trait::kRiposte,      trait::kVengeful,    trait::kRebirth,       trait::kGreatHealer};

bool isDifficulty(enumDifficultMode difficulty) {
    return profile().getDiffcultMode() == difficulty;
}

// The slots that a unit's "stand" allows.
std::vector<int> slotsOf(int unitId) {
    // The index is the unit's stand: 0 allows slots 0 and 1, 5 allows all four. A stand outside
    // the table allows none. The unit must have a row in the actor table.
    static const std::vector<int> kSlotsByStand[] = {{0, 1}, {1, 2}, {2, 3}, {0, 1, 2}, {1, 2, 3}, {0, 1, 2, 3}};
    const int stand = GameData::getActorInfoFromMap(unitId)->stand;
    return stand >= 0 && stand < std::ssize(kSlotsByStand) ? kSlotsByStand[stand] : std::vector<int>();
}

// A unit is entered under every slot it may take, so the same id can be drawn for several slots of
// one group.
std::array<UnitIds, battle::kSlotCount> fileBySlot(const UnitIds& units) {
    std::array<UnitIds, battle::kSlotCount> bySlot;
    for (const int unitId : units) {
        for (const int slot : slotsOf(unitId)) bySlot[slot].push_back(unitId);
    }
    return bySlot;
}

UnitIds monstersOf(enumDungeonType theme, EnumMonsterType rank, bool giants) {
    UnitIds units;
    GameData::getValidMonsterId(static_cast<int>(theme), units, static_cast<int>(rank), giants);
    return units;
}

// Changes the id in place, and leaves it as it is when the table has no stronger form.
void strengthen(int& unitId) {
    if (GameData::getActorInfoFromMap(unitId + kStrongerVariant)) unitId += kStrongerVariant;
}

// Shuffles indices rather than the group, because a member's position matters to
// getRandomBossGroup. Nobody is strengthened twice, and a count above the group's size reaches
// everyone.
void strengthenSome(UnitIds& group, int count) {
    std::vector<int> order(group.size());
    std::iota(order.begin(), order.end(), 0);
    random::shuffle(order);
    for (int i = 0; i < std::min(count, static_cast<int>(order.size())); ++i) strengthen(group[order[i]]);
}

// The unit of which the group may get a pair of twins, or 0.
int twinUnitOf(const Group& group) {
    int shared = 0;
    for (const ScrollMapNode* member : group) {
        // When two units are both shared, the later one wins: a group of 5, 7, 5, 7 ends with 7.
        if (std::ranges::count(group, member->getUnitId(), &ScrollMapNode::getUnitId) > 1) shared = member->getUnitId();
    }
    const bool canTwin =
        shared != 0 && !formation().IsSplitMonster(shared) && !formation().IsHoldCharactor(shared, trait::kIronHide);
    return canTwin ? shared : 0;
}

// `spent` holds the traits that may not be given again.
int drawHellTrait(const ScrollMapNode& member, const std::set<int>& spent) {
    // A boss draws from its own list without regard to what is spent.
    if (member.getMonsterQuality() == EnumMonsterType::Boss) return random::pick(kBossTraits);

    // Absorbing would make a splitting or a healing monster endless.
    const bool splits = formation().IsSplitMonster(member.getUnitId());
    const bool heals = formation().IsHoldCharactor(member.getUnitId(), trait::kGreatHealer);
    // Cannot end up empty: the caller only spends champion and dying gift, and absorbing is the
    // one other trait ruled out here, so at least six of the nine remain.
    std::vector<int> candidates;
    std::ranges::copy_if(kGroupTraits, std::back_inserter(candidates), [&](int id) {
        return !spent.contains(id) && !(id == trait::kAbsorbing && (splits || heals)) &&
               !(id == trait::kChampion && splits);
    });
    const int drawn = random::pick(candidates);
    // A drawn champion stands only one time in ten; otherwise a boss trait replaces it. With all
    // nine candidates open that makes about one champion in 90 draws.
    return drawn == trait::kChampion && random::unit() >= 0.1 ? random::pick(kBossTraits) : drawn;
}

}  // namespace

// ---- Groups

void MapManager::setValidMonsterId(enumDungeonType theme) {
    // A tutorial leaves the lists as they were.
    if (theme == enumDungeonType::Tutorial) return;

    m_monsterSlotIds = fileBySlot(monstersOf(theme, EnumMonsterType::Normal, false));
    // Giants enter the ordinary boss list only on Nightmare, when the draw is below 0.2. The
    // hidden bosses below are asked for as giants on every difficulty.
    const bool giantLeads = isDifficulty(enumDifficultMode::Nightmare) && random::unit() < 0.2;
    m_bossIds = monstersOf(theme, EnumMonsterType::Boss, giantLeads);
    m_hiddenBossIds = monstersOf(theme, EnumMonsterType::Boss, true);
    m_eliteIds = monstersOf(theme, EnumMonsterType::GreatElite, false);

    UnitIds humans;
    GameData::getValidHumanMonsterId(humans, static_cast<int>(EnumMonsterType::Elite));
    m_humanSlotIds = fileBySlot(humans);
}

// Adds to the group without clearing it. Every call uses up one group of the budget, including
// those made through getRandomBossGroup and getHideBossGroup.
void MapManager::getRandomMonsterGroup(UnitIds& group, int strengthenCount) {
    // The bounty's odds rise as the groups run out, so it is equally likely to be any of them.
    // With no group left in the budget the odds are endless, and the bounty is certain.
    const int groupsLeft = m_monsterGroupsLeft--;
    if (m_wantedGroupsLeft > 0 && !m_wantedGroup.empty()) {
        const float draw = random::unit();
        // With one bounty and four groups left the odds are 1/4, then 1/3, 1/2 and 1. The second
        // group's chance is 3/4 of 1/3, again 1/4. The test for 0 comes first to avoid the
        // division.
        if (groupsLeft == 0 || static_cast<float>(m_wantedGroupsLeft) / static_cast<float>(groupsLeft) > draw) {
            // The bounty's units are taken as listed: the return skips the strengthening.
            group.insert(group.end(), m_wantedGroup.begin(), m_wantedGroup.end());
            --m_wantedGroupsLeft;
            return;
        }
    }

    // A copy, because unique units are struck from it below and must still be there for the next
    // group.
    SlotLists candidates = m_monsterSlotIds;
    for (const UnitIds& slot : candidates) {
        // An empty slot adds nobody, so the members after it move up and their index no longer
        // equals their slot.
        if (slot.empty()) continue;
        const int unitId = random::pick(slot);
        group.push_back(unitId);
        if (GameData::getActorInfoFromMap(unitId)->born_property != kUniqueInGroup) continue;
        // The unit may be listed under several slots, so it is removed from all of them before the
        // next slot draws.
        for (UnitIds& other : candidates) eraseFirst(other, unitId);
    }
    strengthenSome(group, strengthenCount);
    if (group.size() < kSmallestGroup) kit::report("container.size() need >= 3");
}

void MapManager::getRandomHumanGroup(UnitIds& group, int count, int strengthenCount) {
    if (count != 3 && count != 4) kit::report("count == 3 || count == 4");
    // A count of 3 leaves one random slot empty. Any other count, even a reported one, tries to
    // fill all four.
    const int emptySlot = count == 3 ? random::index(battle::kSlotCount) : -1;
    for (int slot = 0; slot < battle::kSlotCount; ++slot) {
        if (slot != emptySlot && !m_humanSlotIds[slot].empty()) group.push_back(random::pick(m_humanSlotIds[slot]));
    }
    strengthenSome(group, strengthenCount);
}

bool MapManager::getHideBossGroup(UnitIds& group) {
    getRandomMonsterGroup(group, 0);
    // The boss is added behind the ordinary group and replaces nobody, so the group can be one
    // larger than usual. Without a hidden boss it stays ordinary, and the result is still true.
    if (!m_hiddenBossIds.empty()) group.push_back(random::pick(m_hiddenBossIds));
    return true;
}

bool MapManager::getRandomBossGroup(UnitIds& group, EnumMonsterType kind) {
    getRandomMonsterGroup(group, getEliteCountByDifficult());
    const UnitIds& leaders = kind == EnumMonsterType::Boss ? m_bossIds : m_eliteIds;
    // The ordinary group is already in place when this fails. A caller may fight with it, as
    // buildTerrainGroup does, or must clear it before drawing another.
    if (leaders.empty()) return false;

    const int leader = random::pick(leaders);
    const std::vector<int> slots = slotsOf(leader);
    const int slotDraw = random::index(static_cast<int>(slots.size()));
    const int leaderSlot = slots.empty() ? 0 : slots[slotDraw];

    // The leader brings one strengthened lieutenant.
    int lieutenant = random::index(battle::kSlotCount - 1);
    // Drawing from three and stepping over the leader gives the other slots equal odds: for leader
    // slot 1, draws 0, 1 and 2 become 0, 2 and 3.
    if (lieutenant >= leaderSlot) ++lieutenant;
    // The last two digits show whether a unit is already strengthened: 20000 gives 0 and may rise,
    // 20010 gives 10 and is left alone.
    if (lieutenant < std::ssize(group) && group[lieutenant] % 100 < kStrongerVariant) strengthen(group[lieutenant]);

    // The leader takes the place of whoever stood there; in a shorter group it joins at the end.
    if (leaderSlot < std::ssize(group)) {
        group[leaderSlot] = leader;
    } else {
        group.push_back(leader);
    }
    return true;
}

// ---- Traits

std::map<int, Group> MapManager::collectMonsterGroups() const {
    // Gathers nodes by group number, whichever key they are filed under, except negative keys. The
    // map hands the groups out in ascending number.
    std::map<int, Group> groups;
    for (const auto& [key, nodes] : m_DungeonContainer) {
        if (key < 0) continue;
        for (ScrollMapNode* node : nodes) {
            if (node->getType() == NodeType::group) groups[node->getGroupId()].push_back(node);
        }
    }
    return groups;
}

// One champion in a run at most.
void MapManager::setNightmareRandomCharactor() {
    if (!isDifficulty(enumDifficultMode::Nightmare)) return;
    for (const auto& [number, group] : collectMonsterGroups()) {
        for (ScrollMapNode* member : group) {
            // The return leaves both loops, which is what limits the run to one. At one in a
            // hundred per member, a run of 50 monsters has a champion about two times in five.
            if (random::unit() < 0.01) return member->addOptionStr(trait::kChampion);
        }
    }
}

// A trait for everyone; but one champion in a run, one dying gift in a group, and twins only in pairs.
void MapManager::setHellRandomCharactor() {
    if (!isDifficulty(enumDifficultMode::Hell)) return;

    std::set<int> spent;
    for (const auto& [number, group] : collectMonsterGroups()) {
        if (std::ssize(group) > battle::kSlotCount) kit::report("monster group > 4");
        // Only the dying gift becomes available again; a spent champion stays in the set for all
        // later groups.
        spent.erase(trait::kDyingGift);
        const int twinUnit = twinUnitOf(group);

        // The first member of the shared unit decides for both of its kind.
        bool twinPending = false;
        bool twinsDecided = false;
        for (ScrollMapNode* member : group) {
            bool isTwin = false;
            if (member->getUnitId() == twinUnit && !twinsDecided) {
                // If the first member draws below 0.15 it becomes a twin and leaves twinPending
                // set, so the second follows without a draw. If it fails, twinsDecided stops the
                // second from trying, and a third of the kind gets an ordinary trait.
                isTwin = twinPending || random::unit() < 0.15;
                // Reads twinPending as the previous member left it, so it must come before the
                // next line changes it.
                twinsDecided = twinPending || !isTwin;
                twinPending = isTwin && !twinsDecided;
            }
            const int given = isTwin ? trait::kTwin : drawHellTrait(*member, spent);
            if (isAnyOf(given, trait::kChampion, trait::kDyingGift)) spent.insert(given);
            member->addOptionStr(given);
        }
    }
}

// Acts on a fighter instead of a map node, and none of the limits per group or run apply.
void MapManager::setRandomCharactorSingle(RoundActor* fighter, float chance) {
    if (isDifficulty(enumDifficultMode::Hell) && random::unit() <= chance)
        fighter->addCharactor(random::pick(kLatecomerTraits));
}

void MapManager::setRandomCharactorSingle(ScrollMapNode* node) {
    if (isDifficulty(enumDifficultMode::Hell)) node->addOptionStr(random::pick(kLatecomerTraits));
}
