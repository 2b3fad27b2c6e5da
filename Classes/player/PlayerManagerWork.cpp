/*
 * Settles what the passing days have done to the heroes. settleHeroStatus drives it: it clears the
 * graveyard, then goes through the roster, heals inn guests, and finishes the hospital stays and
 * journeys that are due, after which an idle hero may set out. Time is measured as the current day
 * less the hero's start day, so whoever gives a hero a waiting status must set that day too.
 * Outcomes are added to m_heroCureStatus for the daily report, and changed heroes are saved.
 */
#include <algorithm>
#include <cmath>

#include "config/GameData.h"
#include "dungeon/drops/DropsManager.h"
#include "model/CharactorData.h"
#include "model/Rules.h"
#include "player/PlayerManager.h"
#include "storage/KeyValueDAO.h"
#include "ui/UiKit.h"

namespace {

// A hero whose start day is 10 is still there on day 49 and is deleted on day 50.
constexpr int kDaysInGraveyard = 40;
constexpr int kNoTrait = -1;

constexpr int kJourneysFromLevel = 13;
constexpr int kJourneysFromDay = 11;
constexpr double kJourneyChance = 0.3;
constexpr std::size_t kJourneyCandidates = 12;

// The share of a guest's health that a day restores; 0 outside the inn.
float innRate(AppointStatus status) {
    // A rate above 0 is also how the other methods recognise an inn guest, so a room without a
    // rate here would never be settled.
    switch (status) {
        case AppointInnWine: return 0.1f;
        case AppointInnCasino: return 0.18f;
        case AppointInnBed: return 0.24f;
        default: return 0;
    }
}

// How long a hunt or a journey takes; 0 for anything else.
int daysAway(AppointStatus status) {
    switch (status) {
        case AppointHunting1: return 5;
        case AppointHunting2: return 6;
        case AppointHunting3: return 8;
        case AppointOutdoor: return 7;
        default: return 0;
    }
}

// The hospital files the trait under treatment under the hero's id.
std::string treatmentKey(const HeroData& hero) {
    // The key is the bare number with no prefix, so nothing else in the store may use a plain hero
    // id as its key.
    return std::to_string(hero.getGlobalId());
}

// Day 0 is a day like any other: a hero can fall on the very first run.
void checkStartDay(const HeroData& hero) {
    if (hero.getStartWatingDay() < 0) kit::report("getStartWatingDay == 0");
}

// A third come back as they left, a third shed a bad trait, and a third bring a good one. Returns its id, or 0.
int rollJourneyOutcome(HeroData& hero) {
    const double roll = engine::random::unitDouble();
    if (roll < 0.33) return 0;
    if (roll >= 0.67) {
        const int gained = DropsManager::getRandomCharactorId(false, true);
        // A trait that the hero cannot take gives 0, so the report names no gain that did not
        // happen.
        return hero.addCharactorById(gained) ? gained : 0;
    }
    const CharactorData* flaw = hero.getRandomCharactor(false);
    // A hero without a bad trait ends with 0, just as if the journey had changed nothing.
    const int shed = flaw ? flaw->getCharId() : 0;
    hero.delCharactorById(shed);
    return shed;
}

}  // namespace

bool PlayerManager::isWaitingDayStatus(AppointStatus status) {
    return status == AppointHealing || innRate(status) > 0 || daysAway(status) > 0;
}

// The result can fall below 0 when a wait is overdue: a cure of 5 days after 7 gives -2. Test for
// "above 0" rather than for equality.
int PlayerManager::caculateLeftWatingDay(const HeroData* hero) const {
    const AppointStatus status = hero->getAppointStatus();
    const int elapsed = getDay() - hero->getStartWatingDay();

    if (status == AppointHealing) {
        const charactorInfo* trait = GameData::getCharactorInfoFromMap(KeyValueDAO::loadIntValue(treatmentKey(*hero)));
        // A trait missing from the tables gives 0 days, so the patient is discharged at the next
        // settlement instead of waiting forever.
        return trait ? trait->cure_time - elapsed : 0;
    }
    if (const float rate = innRate(status); rate > 0) {
        // The start day plays no part here, because settleInn moves it forward each time it heals
        // and the current health already holds those days.
        return daysToRestWhole(hero->getCurrentHp(), hero->getProperty(EnumBaseProperty::MaxHp, PropComeFrom::Current),
                               rate);
    }
    return daysAway(status) > 0 ? daysAway(status) - elapsed : 0;
}

// Counted as the settlement heals, cut to whole points, rather than rounded to the nearest day, which could promise
// a guest whole a day before the settlement makes it so.
int PlayerManager::daysToRestWhole(float hp, float maxHp, float ratePerDay) {
    // With 50 of 100 health and a rate of 0.24, the days give 74, 98 and 122, so the answer is 3,
    // where 50 / 24 would round to 2. The limit ends the loop when the rate is too small to get
    // there.
    constexpr int kLongestRest = 1000;
    if (maxHp <= 0 || ratePerDay <= 0) return 0;
    int days = 0;
    while (days < kLongestRest && std::trunc(hp + maxHp * static_cast<float>(days) * ratePerDay) < maxHp) ++days;
    return days;
}

void PlayerManager::settleHeroStatus() {
    buryLongDead();

    bool someoneTravels = false;
    for (HeroData* hero : m_roster) {
        const AppointStatus status = hero->getAppointStatus();
        // Noted before the journey is settled, so a traveller who comes home today still keeps
        // another from leaving today.
        someoneTravels |= status == AppointOutdoor;
        // Guests come before the test of days left, because they heal a little at each settlement
        // and not only when their stay is over.
        if (innRate(status) > 0) {
            settleInn(*hero);
        } else if (!isWaitingDayStatus(status) || caculateLeftWatingDay(hero) > 0) {
            continue;
        } else if (status == AppointHealing) {
            settleHospital(*hero);
        } else if (status == AppointOutdoor) {
            settleJourney(*hero);
        } else {
            // Hunters wait until the player collects them.
            m_heroCureStatus.push_back({status, status, 0, 0, hero->getGlobalId()});
        }
    }
    m_selectedHeroList.clear();
    if (!someoneTravels) maybeSendTraveller();
}

void PlayerManager::buryLongDead() {
    // The loop runs over a copy, since erasing from m_deadHeroes would upset an iteration over the
    // list itself.
    for (HeroData* hero : HeroList(m_deadHeroes)) {
        checkStartDay(*hero);
        if (hero->getAppointStatus() != AppointStandby) continue;
        if (getDay() - hero->getStartWatingDay() < kDaysInGraveyard) continue;
        deleteHero(hero->getGlobalId());
        engine::eraseFirst(m_deadHeroes, hero);
    }
}

void PlayerManager::settleHospital(HeroData& hero) {
    checkStartDay(hero);
    // The id has to be read before the key is set back to 0 below. The properties are recalculated
    // only after the trait is gone, so that they no longer include it.
    const int cured = KeyValueDAO::loadIntValue(treatmentKey(hero));
    hero.delCharactorById(cured);
    hero.caculateFinalProperty(false);
    hero.setAppointStatus(AppointStandby);
    KeyValueDAO::saveIntValue(treatmentKey(hero), 0);
    m_heroCureStatus.push_back({AppointHealing, AppointStandby, hero.getCurrentHp(), cured, hero.getGlobalId()});
    saveHero(&hero);
}

void PlayerManager::settleInn(HeroData& hero) {
    checkStartDay(hero);
    const int elapsed = getDay() - hero.getStartWatingDay();
    // A second settlement on the same day heals nothing and adds no report line.
    if (elapsed == 0) return;

    const AppointStatus room = hero.getAppointStatus();
    const float maxHp = hero.getProperty(EnumBaseProperty::MaxHp, PropComeFrom::Final);
    // With 50 of 200 health, two days at 0.1 add 40 and give 90.
    const float rested = std::trunc(hero.getCurrentHp() + maxHp * static_cast<float>(elapsed) * innRate(room));
    hero.setCurrentHp(std::min(rested, maxHp));
    if (rested >= maxHp) {
        hero.setAppointStatus(AppointStandby);
    } else {
        // The days just healed are used up; without the new start day the next settlement would
        // count them again.
        hero.setStartWatingDay(getDay());
    }
    m_heroCureStatus.push_back({room, hero.getAppointStatus(), hero.getCurrentHp(), kNoTrait, hero.getGlobalId()});
    saveHero(&hero);
}

void PlayerManager::settleJourney(HeroData& hero) {
    hero.setAppointStatus(AppointStandby);
    hero.setCurrentHp(hero.getProperty(EnumBaseProperty::MaxHp, PropComeFrom::Final));
    const int traitId = rollJourneyOutcome(hero);
    // An outcome of 0 changed no trait, so the properties still hold.
    if (traitId != 0) hero.caculateFinalProperty(false);
    m_heroCureStatus.push_back({AppointOutdoor, AppointStandby, 0, traitId, hero.getGlobalId()});
    saveHero(&hero);
}

void PlayerManager::maybeSendTraveller() {
    if (getDiscoveryLv() < kJourneysFromLevel || m_missionStatus == enumMissionState::Lost) return;
    if (!rules::chance(kJourneyChance) || getDay() < kJourneysFromDay) return;

    // Sorting first makes the pool the first twelve idle heroes in level order; the draw among
    // them is then random.
    sortHeroByLevel();
    std::vector<HeroData*> idle;
    for (HeroData* hero : m_roster) {
        if (hero->getAppointStatus() == AppointStandby && idle.size() < kJourneyCandidates) idle.push_back(hero);
    }
    if (idle.empty()) return;

    HeroData* traveller = engine::random::pick(idle);
    traveller->setAppointStatus(AppointOutdoor);
    // The wait counts from here: leaving on day 20, the hero is due on day 27.
    traveller->setStartWatingDay(getDay());
    m_heroCureStatus.push_back({AppointStandby, AppointOutdoor, 0, 0, traveller->getGlobalId()});
    saveHero(traveller);
}
