/*
 * Settles which traits the heroes gain and lose, and which of the fallen come back. A new
 * settlement rolls this for each hero, gains before losses, because the gain step also decides on
 * the return and the loss step touches those still dead. The results are stored as they fall, and
 * a resumed settlement reads them back instead of rolling. Both ways fill the maps that the hero
 * rows are written from.
 */
#include <array>

#include "battle/BattleTypes.h"
#include "castle/Services.h"
#include "config/TextUtil.h"
#include "config/ids/Traits.h"
#include "dungeon/drops/DropsManager.h"
#include "dungeon/entry/SettlementScene.h"
#include "model/CharactorData.h"
#include "model/HeroData.h"
#include "storage/KeyValueDAO.h"

using namespace engine;
using namespace services;

namespace {

constexpr float kStaysDeadChance = 0.3f;

// "12_105:40_210": each hero's global id with its trait.
void storeTraits(const char* key, const std::map<int, RefPtr<CharactorData>>& traits) {
    std::vector<std::string> entries;
    entries.reserve(traits.size());
    for (const auto& [globalId, trait] : traits) entries.push_back(formatText("%d_%d", globalId, trait->getCharId()));
    KeyValueDAO::saveValue(key, text::join(entries, ":"));
}

// 0 when none was stored for the hero.
int storedTrait(const char* key, const HeroData& hero) {
    // From "12_105:40_210" hero 40 gets 210, while hero 7 has no entry and gets 0.
    for (const std::string& entry : text::splitNonEmpty(KeyValueDAO::loadValue(key), ":")) {
        const std::vector<int> pair = text::splitInts(entry, "_");
        if (pair.size() == 2 && pair[0] == hero.getGlobalId()) return pair[1];
    }
    return 0;
}

}  // namespace

void SettlementScene::settleTraits() {
    // A hero who came back is alive again by now, so the stored ids are what still tells that they
    // had fallen.
    if (!m_isNewSettle) {
        for (const int globalId : text::splitInts(KeyValueDAO::loadValue(kBackFromDeathKey), ":"))
            m_backFromDeath.insert(globalId);
    }
    for (HeroData* hero : profile().getSelectedHeroList()) {
        if (m_isNewSettle) {
            loadGainCharactor(*hero);
            loadLoseCharactor(*hero);
        } else {
            restoreGainCharator(*hero);
            resotoreLoseCharactor(*hero);
        }
        // A scar, a new trait or a lost one changes what the hero can take and give, from this screen on. The others
        // keep the health that the run left them, blessings and all, for a give-up takes its share of that.
        const int globalId = hero->getGlobalId();
        if (m_gainCharactorMap.contains(globalId) || m_loseCharactorMap.contains(globalId))
            hero->caculateFinalProperty(false);
    }
}

void SettlementScene::loadGainCharactor(HeroData& hero) {
    if (!hero.isDead()) {
        getGainCharactor(hero, false);
    } else if (random::unit() < kStaysDeadChance) {
        // The days that the run cost are added: day 20 with 4 days spent gives 24.
        hero.setStartWatingDay(profile().getDay() + m_costDays);
    } else {
        getGainCharactor(hero, true);
        hero.setIsDead(false);
        hero.setCurrentHp(1);
        m_backFromDeath.insert(hero.getGlobalId());
        KeyValueDAO::saveValue(kBackFromDeathKey,
                               text::join(std::vector(m_backFromDeath.begin(), m_backFromDeath.end()), ":"));
    }
    profile().saveHero(&hero, std::to_string(hero.getStartWatingDay()));
    saveGainCharactor();
}

void SettlementScene::getGainCharactor(HeroData& hero, bool revived) {
    // This holds for a returning hero too: no scar after a retreat or a won endless run.
    if (m_settleType == SETTLE_RETREAT || (m_settleType == SETTLE_WIN && isEndless())) return;
    const auto gain = [&](int traitId) {
        CharactorData* added = hero.addCharactorById(traitId);
        // A trait that could not be added leaves the map alone, so the row does not announce it.
        if (added) m_gainCharactorMap[hero.getGlobalId()] = added;
        return added != nullptr;
    };

    if (revived) {
        std::array scars{trait::kMaimed, trait::kFrail};
        if (random::unit() >= 0.5f) std::swap(scars[0], scars[1]);
        // The second scar is tried if the first could not be added; if neither could, the hero
        // gets an ordinary roll below.
        if (gain(scars[0]) || gain(scars[1])) return;
    }
    // The hero keeps all that are rolled; the screen has room for the last.
    std::vector<int> rolled;
    const auto mode = m_settleType == SETTLE_WIN ? enumRollCharactor::FavourGood : enumRollCharactor::FavourBad;
    DropsManager::getInstance()->rollCharactor(mode, rolled, true);
    for (const int traitId : rolled) gain(traitId);
}

void SettlementScene::loadLoseCharactor(HeroData& hero) {
    CharactorData* lost = hero.isDead() ? hero.getRandomCharactor(true) : nullptr;
    if (!lost) return;
    // The map takes its reference before the hero lets the trait go, so the row can still show it.
    m_loseCharactorMap[hero.getGlobalId()] = lost;
    hero.delCharactorById(lost->getCharId());
    saveLoseCharactor();
}

void SettlementScene::saveGainCharactor() const {
    storeTraits(kGainedTraitsKey, m_gainCharactorMap);
}

void SettlementScene::saveLoseCharactor() const {
    storeTraits(kLostTraitsKey, m_loseCharactorMap);
}

void SettlementScene::restoreGainCharator(HeroData& hero) {
    const int traitId = storedTrait(kGainedTraitsKey, hero);
    if (traitId == 0) return;
    // The hero may already hold the trait from their own save; it is added just when it is
    // missing.
    CharactorData* gained = hero.getCharactorById(traitId);
    if (!gained) gained = hero.addCharactorById(traitId);
    if (gained) m_gainCharactorMap[hero.getGlobalId()] = gained;
}

void SettlementScene::resotoreLoseCharactor(HeroData& hero) {
    const int traitId = storedTrait(kLostTraitsKey, hero);
    if (traitId == 0) return;
    m_loseCharactorMap[hero.getGlobalId()] = CharactorData::create(traitId);
    // loadGainCharactor saves the hero before the loss is rolled, so that save can still hold the
    // trait and it is removed again here.
    hero.delCharactorById(traitId);
}
