/*
 * Keeps the hero party in its several forms: the prepared list picked before a dungeon, the
 * numbered team presets, the last team used, and the selected heroes' state taken from battle.
 * Presets live both in m_teams and in the key-value store, and every change to one is written to
 * the other. Loading the presets must come before saving one, because clashes between teams are
 * looked for in m_teams and not in the store. During and after fights, hero data is refreshed from
 * the battle actors first and saved second.
 */
#include <algorithm>

#include <fmt/format.h>

#include "battle/actor/RoundActor.h"
#include "battle/flow/MonsterManager.h"
#include "battle/flow/RoundBattleScene.h"
#include "config/TextUtil.h"
#include "dungeon/map/MapManager.h"
#include "player/PlayerManager.h"
#include "storage/KeyValueDAO.h"
#include "storage/StorageKeys.h"
#include "ui/CastleUIManager.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

std::string teamKey(int preset) {
    return fmt::format("save_team_{}", preset);
}

// Returns null both when no battle scene exists and when no actor in heroList carries the id. The
// pointer is borrowed: heroList keeps ownership, so it must not outlive the scene's entry.
RoundActor* findFighter(int globalId) {
    const RoundBattleScene* battle = MonsterManager::sharedInstance()->getmainScene();
    if (!battle) return nullptr;
    const auto found = std::ranges::find(battle->heroList, globalId, &RoundActor::getGlobalID);
    return found == battle->heroList.end() ? nullptr : found->get();
}

}  // namespace

// Works as a toggle: pushing a hero who is already prepared takes him out. The hero's flag and his
// place in m_preparedHeroes change together, since the flag alone decides which way the toggle
// goes.
void PlayerManager::pushPreparedHero(HeroData* hero) {
    if (hero->getIsPrepared()) {
        hero->setIsPrepared(false);
        eraseFirst(m_preparedHeroes, hero);
        return;
    }
    // A full party gives up its latest member, not its first. With A, B, C, D filling the list,
    // pushing E leaves A, B, C, E.
    if (m_preparedHeroes.size() >= kPartySize) {
        m_preparedHeroes.back()->setIsPrepared(false);
        m_preparedHeroes.pop_back();
    }
    hero->setIsPrepared(true);
    m_preparedHeroes.emplace_back(hero);
}

void PlayerManager::clearPrepared() {
    // Walks the whole roster and not just the prepared list, so a flag without a list entry is
    // cleared too.
    for (HeroData* hero : m_roster) hero->setIsPrepared(false);
    m_preparedHeroes.clear();
}

// Presets count from 1 while m_teams counts from 0, hence preset - 1. A number out of range is
// dropped silently; too few heroes bring a toast and leave the old team as it was.
void PlayerManager::saveTeam(int preset, const HeroList& heroes) {
    if (preset < 1 || preset > kTeamPresets) return;
    if (heroes.size() < kPartySize) return kit::toast(kit::uiText("atLeast4"));

    std::vector<int>& team = m_teams[preset - 1];
    team.clear();
    for (HeroData* hero : heroes) {
        team.push_back(hero->getGlobalId());
        hero->setTeamNumber(preset);
    }
    const std::string stored = getStringFromIntVector(team);
    // An unchanged team ends here, with no write and no toast. The heroes' team numbers have been
    // set by then, so saving again still refreshes them.
    if (stored == KeyValueDAO::loadValue(teamKey(preset))) return;

    KeyValueDAO::saveValue(teamKey(preset), stored);
    checkTeam(preset);
    // Heroes who were in this preset before and are no longer in it lose their number. Heroes
    // taken over from another preset already got the new number above.
    for (HeroData* hero : m_roster) {
        if (hero->getTeamNumber() == preset && !contains(team, hero->getGlobalId())) hero->setTeamNumber(0);
    }
    kit::toast(kit::uiText("saveOK"));
}

// Keeps a hero in one preset at a time, the given one winning. If team 1 holds 3, 5, 8, 9 and team
// 2 is saved with 5, team 1 shrinks to 3, 8, 9. Only teams that lost somebody are stored again.
void PlayerManager::checkTeam(int preset) {
    if (preset < 1 || preset > kTeamPresets) return;
    const auto isTaken = [&team = m_teams[preset - 1]](int globalId) { return contains(team, globalId); };
    for (int other = 1; other <= kTeamPresets; ++other) {
        if (other != preset && std::erase_if(m_teams[other - 1], isTaken) > 0) {
            KeyValueDAO::saveValue(teamKey(other), getStringFromIntVector(m_teams[other - 1]));
        }
    }
}

// Leaves globalIds untouched when nothing is stored, so a caller that reuses a vector has to clear
// it first, as loadTeamPresets does.
void PlayerManager::loadTeam(int preset, std::vector<int>& globalIds) const {
    const std::string stored = KeyValueDAO::loadValue(teamKey(preset));
    if (!stored.empty()) globalIds = text::splitInts(stored);
}

void PlayerManager::saveLastTeam(const HeroList& heroes) {
    std::vector<int> team;
    for (const HeroData* hero : heroes) team.push_back(hero->getGlobalId());
    KeyValueDAO::saveValue(key::kLastTeam, getStringFromIntVector(team));
}

std::vector<int> PlayerManager::loadLastTeam() const {
    return text::splitInts(KeyValueDAO::loadValue(key::kLastTeam));
}

void PlayerManager::loadTeamPresets() {
    for (int preset = 1; preset <= kTeamPresets; ++preset) {
        std::vector<int>& team = m_teams[preset - 1];
        team.clear();
        loadTeam(preset, team);
        for (const int globalId : team) {
            // An id without a hero in the roster gets no number, yet it stays in the team.
            if (HeroData* hero = getHeroDataByGlobalID(globalId)) hero->setTeamNumber(preset);
        }
    }
}

// Gives null when every selected hero is dead, or none is selected, so callers have to check.
HeroData* PlayerManager::getRandomSelectedHero() const {
    std::vector<HeroData*> living;
    for (HeroData* hero : m_selectedHeroList) {
        if (!hero->isDead()) living.push_back(hero);
    }
    engine::random::shuffle(living);
    return living.empty() ? nullptr : living.front();
}

float PlayerManager::getBattleTeamRate(EnumBaseProperty property) const {
    // On the dungeon selection screen the party is still being put together, so the prepared
    // heroes count there; everywhere else the selected ones do.
    const bool isChoosing = CastleUIManager::sharedInstance()->getUIStatus(true) == UIStatusDungeonSelect;
    float sum = 0;
    for (const HeroData* hero : isChoosing ? m_preparedHeroes : m_selectedHeroList) {
        if (!hero->isDead()) sum += hero->getProperty(property, PropComeFrom::Current);
    }
    return sum;
}

// A null fighter means the whole selected party, whose actors are looked up in the battle scene.
// Otherwise just the hero with the fighter's global id is saved, from his own actor.
void PlayerManager::saveBattleActor2Disk(RoundActor* fighter) {
    if (MapManager::getInstance()->getMapMode() == enumMapMode::Battle) return;

    for (HeroData* hero : m_selectedHeroList) {
        if (fighter && fighter->getGlobalID() != hero->getGlobalId()) continue;
        RoundActor* own = fighter ? hero->getActor() : findFighter(hero->getGlobalId());
        if (!own) {
            kit::report("not find hero");
            // One missing actor does not stop the rest of the party from being saved.
            continue;
        }
        hero->loadBattleInfo(own);
        saveHero(hero);
    }
}

void PlayerManager::clearHeroDungeonInfo() {
    for (HeroData* hero : m_selectedHeroList) {
        if (RoundActor* fighter = hero->getActor()) {
            // Buffs go before loadBattleInfo reads the actor, so that what the hero takes over is
            // read without them. A hero without an actor skips this but is still reset and saved.
            fighter->clearAllBuff();
            hero->loadBattleInfo(fighter);
        }
        hero->resetDungeonProperty();
        saveHero(hero);
    }
}
