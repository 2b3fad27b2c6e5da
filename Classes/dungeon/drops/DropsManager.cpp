// Difficulty, luck, the level's purse, and the rolls that make heroes.

#include "dungeon/drops/DropsManager.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "config/ids/Careers.h"
#include "config/ids/Levels.h"
#include "config/ids/Traits.h"
#include "dungeon/Services.h"
#include "dungeon/drops/Luck.h"
#include "model/HeroData.h"

using namespace engine;
using namespace dungeon;

namespace {

constexpr float kFarTooEasy = -2;
// A party three levels below the difficulty gets 3 * 40 = 120 hidden luck; a stronger party gets a
// negative value.
constexpr float kHiddenLuckPerLevel = 40;
constexpr float c_center_reduce_rate = 1.003f;
constexpr float c_hell_monster_reduce_rate = 1.002f;
constexpr int kLastNormalLevel = 36;

constexpr float kMoneyPerStep = 219.00002f;
constexpr double kWaterPerGold = 0.002;
constexpr int kSmallestPile = 20;

bool isDiscoveryLevel(int level) {
    return level >= 1 && level <= level::kMaxDiscovery;
}

// Half the discovery level, flattened a little more with every level.
int dampedHalf(int level, float reduceRate) {
    // Level 40 at a rate of 1.002 gives 21 / 1.083 = 19.4, rounded to 19.
    const auto damping = static_cast<float>(std::pow(static_cast<double>(reduceRate), level));
    return static_cast<int>(std::lround((level + 2) * 0.5f / damping));
}

// Integer division drops the fraction: levels 5, 5, 6 and 6 average 5. An empty list returns early
// because it would divide by zero.
int averageLevel(const HeroList& heroes) {
    if (heroes.empty()) return 0;
    int sum = 0;
    for (const HeroData* hero : heroes) sum += hero->getLevel();
    return sum / static_cast<int>(heroes.size());
}

}  // namespace

DropsManager* DropsManager::getInstance() {
    static DropsManager instance;
    return &instance;
}

void DropsManager::clearLevelData() {
    m_difficult = m_leftMoney = m_leftWater = m_monsterExp = 0;
    m_relativeDifficult = m_luckRateLow = m_luckRateMid = m_luckRateHigh = m_luckRateTop = 0;
    // This is a multiplier, so its neutral value is 1 and not 0.
    m_plusFactor = 1;
}

// ---- Difficulty and experience

void DropsManager::setDifficult(int difficulty, bool usePreparedHeroes) {
    m_difficult = difficulty;
    // Zeroed first, so that an incomplete prepared party leaves a neutral difficulty when the
    // function returns early below.
    m_relativeDifficult = 0;

    const HeroList& party = usePreparedHeroes ? profile().getPreparedHeroes() : profile().getSelectedHeroList();
    if (usePreparedHeroes && std::ssize(party) < kPartySize) return;
    // A selected party of the wrong size is only reported; the calculation goes on with the
    // average of whoever is there.
    if (std::ssize(party) != kPartySize) kit::report("PM()->m_selectedHeroList.size() != 4");

    const int average = averageLevel(party);
    m_relativeDifficult = static_cast<float>(difficulty - average);
    m_hidingLuckValue = m_relativeDifficult * kHiddenLuckPerLevel;
    m_plusFactor = calculatePlusFactor(static_cast<float>(difficulty), static_cast<float>(average));

    // Negative difficulty is raised to 0, as a negative base with a fractional exponent gives NaN.
    // For difficulty 8 against an average of 5, base is 4 and the factor 2, so monsters give 8,
    // elites 16 and bosses 32.
    const int base = static_cast<int>(std::lround(std::pow(std::max(difficulty, 0), 2.0 / 3)));
    m_monsterExp = static_cast<int>(base * m_plusFactor);
    m_elitExp = static_cast<int>(2 * base * m_plusFactor);
    m_bossExp = static_cast<int>(4 * base * m_plusFactor);
}

bool DropsManager::isFarTooEasy() const {
    return m_relativeDifficult < kFarTooEasy;
}

// Not the exact opposite of isFarTooEasy(): at a relative difficulty of exactly -2 both return
// false.
bool DropsManager::allowsRichContainers() const {
    return m_relativeDifficult > kFarTooEasy;
}

// Ranges from 0 to 2 around a neutral 1. One level of difference makes the gap 3 and the change 27
// / 100, giving 1.27 or 0.73; from three levels on the change is capped at 1. Equal levels return
// early, since the added 2 would otherwise give them a change of 0.08.
float DropsManager::calculatePlusFactor(float difficulty, float averageLevel) {
    if (difficulty == averageLevel) return 1;
    const float gap = std::abs(difficulty - averageLevel) + 2;
    const float change = std::min(gap * gap * gap / 100, 1.0f);
    return difficulty > averageLevel ? 1 + change : 1 - change;
}

// The linear term is a floor for the lowest levels: level 1 gets 8 instead of 1 and level 2 gets
// 10 instead of 5. From level 3 on the power is larger, with 15 against 13.
int DropsManager::getOriginExp(int level) {
    return std::max(static_cast<int>(std::pow(std::max(level, 0), 2.5)), static_cast<int>((level - 1) * 2.5 + 8));
}

int DropsManager::getDayCostByLevel(int levelId) {
    const baseLevelInfo* entrance = GameData::getDungeonEntranceFloor(levelId);
    // The entrance floor's refresh column holds the map mode. Without an entrance row the mode is
    // 0.
    const auto mode = static_cast<enumMapMode>(entrance ? entrance->refresh : 0);
    if (mode == enumMapMode::Endless) return 10;
    if (mode == enumMapMode::Tower) {
        constexpr std::array kJailDays{3, 5, 7, 8};
        // The position in kJails picks the days, so that list must not be longer than kJailDays. A
        // tower level that is not in it costs 8 days.
        const int jail = indexOf(level::kJails, levelId);
        return jail < 0 ? kJailDays.back() : kJailDays[jail];
    }
    // The first two levels cost 1 and 2 days. After that it is 3 days up to level 12, 5 up to
    // level 24 and 7 beyond.
    if (levelId == 1 || levelId == 2) return levelId;
    return levelId <= 12 ? 3 : levelId <= 24 ? 5 : 7;
}

int DropsManager::getCenterEquipmentLevel(int discoveryLevel) {
    return isDiscoveryLevel(discoveryLevel) ? std::max(1, dampedHalf(discoveryLevel, c_center_reduce_rate)) : 1;
}

// Outside the discovery range the result is 0, while getCenterEquipmentLevel() gives 1. Normal
// levels use plain integer halves, so 5 gives 7 / 2 = 3; later ones are damped.
int DropsManager::getMonsterLevel(int discoveryLevel) {
    if (!isDiscoveryLevel(discoveryLevel)) return 0;
    return discoveryLevel <= kLastNormalLevel ? (discoveryLevel + 2) / 2
                                              : dampedHalf(discoveryLevel, c_hell_monster_reduce_rate);
}

void DropsManager::caculateLuckRate() {
    const float partyLuck = profile().getBattleTeamRate(EnumBaseProperty::Luck);
    // At the lowest cap the curve has its pole, so a party this unlucky finds nothing at all.
    const auto rate = [partyLuck](float cap) {
        return partyLuck > -luck::kRareCap ? luck::multiplier(partyLuck, cap) : 0;
    };
    m_luckRateLow = rate(luck::kCommonCap);
    m_luckRateMid = rate(luck::kUncommonCap);
    // The two best grades share one rate.
    m_luckRateHigh = m_luckRateTop = rate(luck::kRareCap);
}

// ---- Money and water

int DropsManager::getLevelDropMoney(int level) {
    // Two levels make one step: level 5 has 7 / 2 = 3 steps and so 657 coins. The test for 0
    // covers levels just below zero.
    const int steps = (level + 2) / 2;
    return static_cast<int>((steps == 0 ? 1 : steps) * kMoneyPerStep);
}

// Fractions are dropped, so 1200 gold is worth 2 water and a few hundred gold is worth none.
int DropsManager::waterWorth(int gold) {
    return static_cast<int>(gold * kWaterPerGold);
}

// Monster groups always count, chests only until they are used.
bool DropsManager::isMoneyCarrier(const ScrollMapNode* node) {
    return node->getType() == NodeType::group || (node->getType() == NodeType::chest && !node->getIsUsed());
}

// Takes a random share out of the purse and returns it. With one carrier or none counted, the
// whole remainder goes, so that no money is left over.
int DropsManager::dropsMoney(const ScrollMapNode* node) {
    if (!isMoneyCarrier(node) || m_leftMoney <= 0) return 0;
    int share = m_leftMoney;
    if (const int carriers = mapModel().getMoneyCarrierCount(); carriers > 1) {
        const int even = m_leftMoney / carriers;  // in whole coins
        // Drawing from up to twice the even share keeps the average near it: 1000 coins and 5
        // carriers give up to 400. The smallest pile of 20 can take the purse below zero, which
        // the check at the top treats as empty.
        share = std::max(kSmallestPile, static_cast<int>(2.0f * even * random::unit()));
    }
    m_leftMoney -= share;
    return share;
}

int DropsManager::dropsWater(const ScrollMapNode* node) {
    if (!isMoneyCarrier(node) || m_leftWater <= 0) return 0;
    int share = m_leftWater;
    if (const int carriers = mapModel().getMoneyCarrierCount(); carriers > 1) {
        const int even = m_leftWater / carriers;  // in whole measures
        float range = 2.0f * even;
        // With fewer measures than carriers the even share is 0, and each draw would fall to the
        // minimum of 1. For 5 measures and 8 carriers the range becomes 4, so larger shares remain
        // possible.
        if (range < 1 && m_leftWater > 2) range = 4;
        share = std::max(1, static_cast<int>(range * random::unit()));
    }
    m_leftWater -= share;
    return share;
}

int DropsManager::goldFor10Gems(int discoveryLevel) {
    // The days of income that ten gems are worth fall as the player advances; the running maximum hides the steps.
    int best = 0;
    // Level 14 gives 15 * 16 / 2 = 120 and level 15 only 14 * 17 / 2 = 119, so level 15 keeps the
    // earlier 120. Levels past the maximum count as the maximum, and a level below 1 leaves the
    // result at 0.
    for (int level = 1; level <= std::min(discoveryLevel, level::kMaxDiscovery); ++level) {
        const int days = level < 5 ? 18 : std::max(10, 17 - level / 5);
        const int halved = days * (level + 2) / 2;
        best = std::max(best, static_cast<int>(halved * 1460.0f * 0.15f));
    }
    // Rounds down to whole hundreds: 5913 at level 1 becomes 5900.
    return best / 100 * 100;
}

// Only packs of 10 and 100 gems have a price. The large pack brings eleven times the gold of the
// small one, and other amounts are reported and give 0.
int DropsManager::getGoldByGem(int gems) {
    constexpr double kBulkBonus = 1.1;
    const int gold = goldFor10Gems(profile().getDiscoveryLv());
    if (gems == 10) return gold;
    if (gems == 100) return static_cast<int>(gold * kBulkBonus * 10);
    kit::report("getGoldByGem no such case");
    return 0;
}

int DropsManager::getWaterByGem(int gems) {
    // Water is priced through gold, so it follows the same pack sizes and level: 5900 gold becomes
    // 11 water.
    return waterWorth(getGoldByGem(gems));
}

// ---- Heroes

int DropsManager::rollHeroQuality(int unitId) {
    const float reach = std::sqrt(static_cast<float>(profile().getDiscoveryLv()));
    const bool isSeer = career::of(unitId) == career::kSeer;
    const float rarity = isSeer || career::of(unitId) == career::kWyrmcaller ? 0.5f : 1;

    // One roll is held against rising thresholds, so the rarest quality must be tested first. At
    // discovery level 36 reach is 6, and an ordinary career gets 3 below 0.012, 2 below 0.06 and 1
    // below 0.2. Rarity does not affect the last threshold, which stops growing at discovery level
    // 4.
    const float roll = random::unit();
    if (0.002f * reach * (isSeer ? 0.2f : rarity) > roll) return 3;
    if (0.01f * reach * rarity > roll) return 2;
    return std::min(0.1f * reach, 0.2f) > roll ? 1 : 0;
}

// With eitherPool set, an even chance picks the pool and goodPool is ignored. The ids of each pool
// have to be consecutive.
int DropsManager::getRandomCharactorId(bool eitherPool, bool goodPool) {
    const bool good = eitherPool ? random::unit() < 0.5f : goodPool;
    return (good ? trait::kFirstGood : trait::kFirstBad) + random::index(trait::kPoolSize);
}

// A hard level brings out the best in a hero, an easy one the worst.
void DropsManager::rollCharactor(enumRollCharactor mode, std::vector<int>& out, bool onlyGood) const {
    const bool favoursGood = mode == enumRollCharactor::FavourGood;
    const bool isHard = m_relativeDifficult > 0;
    const float favour = favoursGood ? 0.1f : -0.1f;
    // At relative difficulty 2 with good favoured, this is 0.1 + 0.1 + 0.1 = 0.3 and the bad
    // chance is 0.1 - 0.05 - 0.1 = -0.05, which no roll can meet. At -2 with bad favoured the two
    // values swap.
    const float goodChance = 0.1f + (isHard ? 0.05f : 0.025f) * m_relativeDifficult + favour;
    const float badChance = 0.1f - (isHard ? 0.025f : 0.05f) * m_relativeDifficult - favour;

    // Good and bad are rolled separately, so a hero can gain none, one or both. Results are
    // appended to what the vector already holds.
    if (goodChance > random::unit()) out.push_back(getRandomCharactorId(false, true));
    // The onlyGood flag counts only in the mode that favours good; in the other mode the bad roll
    // still takes place.
    if (favoursGood && onlyGood) return;
    if (badChance > random::unit()) out.push_back(getRandomCharactorId(false, false));
}
