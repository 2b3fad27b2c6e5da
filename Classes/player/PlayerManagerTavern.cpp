#include <algorithm>

#include "config/ids/Careers.h"
#include "dungeon/map/MapManager.h"
#include "model/Rules.h"
#include "player/PlayerManager.h"
#include "storage/KeyValueDAO.h"
#include "storage/StorageKeys.h"
#include "tasks/TutorialManager.h"

namespace {

constexpr int kRolled = 0;

// A new game's heroes are made while the tutorial, which saves no hero, may still be the map mode.
class SavingHeroes {
public:
    SavingHeroes() { MapManager::getInstance()->setMapMode(enumMapMode::Fixed); }
    SavingHeroes(const SavingHeroes&) = delete;
    SavingHeroes& operator=(const SavingHeroes&) = delete;
    ~SavingHeroes() { MapManager::getInstance()->setMapMode(m_before); }

private:
    enumMapMode m_before = MapManager::getInstance()->getMapMode();
};

// Level 2 below the first roll, level 3 below the second, and so on; never more than three short of the discoveries.
int candidateLevel(double roll, int discovery) {
    constexpr std::array kRollBelow = {0.2, 0.1, 0.07, 0.05, 0.03, 0.02, 0.01};
    const auto drawn = 1 + std::ranges::count_if(kRollBelow, [roll](double limit) { return roll < limit; });
    return std::min(static_cast<int>(drawn), std::max(discovery - 3, 1));
}

}  // namespace

void PlayerManager::loadFirstHero() {
    const SavingHeroes saving;
    HeroData* knight = createHero(career::kCrusader, true, "1_1:2_0:3_0:4_1", 1, kRolled);
    createHero(career::kPriest, true, "9_1:10_0:11_1:12_0", 1, kRolled);
    // The knight who led the lessons is the one who waits in town, so the player meets one man under one name.
    const HeroList& lessonCast = TutorialManager::getInstance()->getLessonHeroes();
    if (knight && !lessonCast.empty() && lessonCast.front()->getCareer() == career::kCrusader) {
        knight->setName(lessonCast.front()->getName());
        saveHero(knight);
    }
}

void PlayerManager::GenerateFirstHeroInBar() {
    const SavingHeroes saving;
    m_tavernHeroes.clear();
    std::array careers = {career::kAssassin, career::kGunner, career::kAlchemist, career::kWitchHunter,
                          career::kKnight};
    engine::random::shuffle(careers);
    for (const int career : careers) createHero(career, false, "", 1, kRolled);
    KeyValueDAO::saveIntValue(key::kHeroRefreshDay, getDay());
}

void PlayerManager::GenerateBatchHeroInBar() {
    for (const HeroData* candidate : std::exchange(m_tavernHeroes, {})) {
        rules::keepUntilFrameEnds(candidate);
        deleteHero(candidate->getGlobalId());
    }
    for (int i = 0; i < kTavernCapacity; ++i) {
        createHero(kRolled, false, "", candidateLevel(engine::random::unitDouble(), getDiscoveryLv()), kRolled);
    }
    if (m_heroRefreshDay == getDay()) return;
    m_heroRefreshDay = getDay();
    KeyValueDAO::saveIntValue(key::kHeroRefreshDay, m_heroRefreshDay);
}
