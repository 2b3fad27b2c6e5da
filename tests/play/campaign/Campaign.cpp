/*
 * Plays the levels in order after the lessons, or tries a single level with a party made up for
 * it. Both go through run(), in which the steward sends the party out, a Delver plays the dungeon
 * and the steward brings the party home. A Tally gathers the numbers of one level and becomes one
 * line of the report. Problems noted on the driver are the signal to stop, so the loops check for
 * them before each round.
 */
#include "tests/play/campaign/Campaign.h"

#include <algorithm>
#include <ostream>

#include "battle/skill/SkillData.h"
#include "castle/Services.h"
#include "config/GameData.h"
#include "config/ids/Careers.h"
#include "config/ids/Items.h"
#include "dungeon/map/MapManager.h"
#include "model/EquipmentObject.h"
#include "model/HeroData.h"
#include "tests/play/TownErrands.h"
#include "tests/play/campaign/Delver.h"
#include "tests/play/campaign/Popups.h"
#include "tests/play/campaign/Steward.h"

using namespace engine;
using namespace services;

namespace play {
namespace {

// Practice on easier levels counts towards this limit too.
constexpr int kMostRunsALevel = 30;
constexpr int kTriesAtATrial = 5;
constexpr int kWidestGap = 5;  // between a level's difficulty and a party that still dares it

// The account of one level. run() adds to the runs and deaths; its callers keep the tries and the
// party level, which ends up as that of the last party.
struct Tally {
    int tries = 0;
    int runs = 0;  // with those spent on easier levels
    int deaths = 0;
    float partyLevel = 0;
    double startMinute = 0;
};

// Counts the game's steps, 60 a second, rather than time on the clock: 7200 steps are 2 minutes.
double gameMinutes() {
    return director().getStepCount() / (60.0 * 60.0);
}

// The party must not be empty. Levels 1, 2, 2 and 4 give 2.25.
float averageLevel(const Steward::Party& party) {
    float sum = 0;
    for (const HeroData* hero : party) sum += hero->getLevel();
    return sum / party.size();
}

const baseLevelInfo& levelRow(int level) {
    return *GameData::getDungeonEntranceFloor(level);
}

// The hardest level already won that is safe for the party and still teaches it something.
int practiceLevel(int below, float partyLevel) {
    // Searches downwards and takes the first level without a boss that is at most 2 above the
    // party's average: with an average of 4.5, difficulty 6 will do and 7 will not. Level 1 is the
    // fallback and is not checked.
    for (int level = below - 1; level > 1; --level) {
        const bool hasBoss = levelRow(level).type == static_cast<int>(enumLevelCompleteType::KillBoss);
        if (!hasBoss && levelRow(level).difficult_lv <= partyLevel + 2) return level;
    }
    return 1;
}

// True when the run was won.
bool run(Driver& driver, Steward& steward, int level, const Steward::Party& party, Tally& tally) {
    // False means a lost run or a problem, so the caller has to ask the driver which it was. A run
    // that breaks off before the settlement is not counted. The outcome and the deaths are read
    // before comeHome() moves the game on.
    steward.setOut(level, party);
    if (driver.hasProblems()) return false;
    Delver(driver).playRun();
    if (driver.hasProblems() || !driver.waitFor("SettlementScene")) return false;
    const bool won = profile().getMissionStatus() == enumMissionState::Won;
    tally.deaths += static_cast<int>(std::ranges::count_if(party, &HeroData::isDead));
    ++tally.runs;
    steward.comeHome();
    return won;
}

void printHeading(std::ostream& report) {
    report << "level  tries  runs  party     gold  deaths  minutes" << std::endl;
}

void printLine(std::ostream& report, int level, const Tally& tally) {
    report << formatText("%5d  %5d  %4d  %5.1f  %7d  %6d  %7.0f", level, tally.tries, tally.runs, tally.partyLevel,
                         profile().getGold(), tally.deaths, gameMinutes() - tally.startMinute)
           << std::endl;
}

// Each round begins with a day in town, which yields the party. A lost try asks for one practice
// run before the next, and a party too weak for the level practises without trying. For difficulty
// 12 the limit is 7: an average of 6.5 practises, 7 goes in.
bool winLevel(Driver& driver, Steward& steward, int level, Tally& tally) {
    for (bool wantsPractice = false; tally.runs < kMostRunsALevel && !driver.hasProblems();) {
        const Steward::Party party = steward.spendDay();
        if (party.size() < kPartySize) {
            driver.noteProblem("the company can no longer field four heroes");
            return false;
        }
        tally.partyLevel = averageLevel(party);
        if (wantsPractice || tally.partyLevel < levelRow(level).difficult_lv - kWidestGap) {
            run(driver, steward, practiceLevel(level, tally.partyLevel), party, tally);
            wantsPractice = false;
            continue;
        }
        ++tally.tries;
        if (run(driver, steward, level, party, tally)) return true;
        wantsPractice = true;
    }
    return false;
}

void playLessons(Driver& driver) {
    driver.waitFor("MenuScene");
    driver.tap("startButton");
    driver.waitFor("ScrollMapScene");
    Delver(driver).playLessons();
    driver.waitFor("MainCastle");
}

void dress(HeroData* hero, int discoveryLevel, int heroLevel) {
    constexpr int kLastBeforeHell = 72;
    constexpr std::array kCountsSuitAndALantern{27000, 27001, 27002, 27003, 27004, 22032};
    if (discoveryLevel <= kLastBeforeHell) {
        const SuitesIndex gear = discoveryLevel <= 18   ? SuitesIndex::Green
                                 : discoveryLevel <= 54 ? SuitesIndex::Yellow
                                                        : SuitesIndex::Orange;
        return profile().wearSuite(hero, gear, heroLevel);
    }
    // Beyond that level the suite is cleared and the pieces are put on one by one.
    profile().wearSuite(hero, SuitesIndex::None, heroLevel);
    for (const int piece : kCountsSuitAndALantern)
        profile().putEquipmentInContainer(hero, EquipmentObject::create(piece, heroLevel));
}

// What a player who kept up would have by then: three in four of the skill levels allowed, and heroes and gear that
// get better with each difficulty.
Steward::Party musterFor(const baseLevelInfo& level) {
    constexpr int kRations = 20, kKeys = 20;
    constexpr std::array kFoodByTier{11001, 11011, 11021};
    // An endless level asks for heroes 10 levels above its difficulty.
    const int heroLevel = level.difficult_lv + (level.refresh == static_cast<int>(enumMapMode::Endless) ? 10 : 0);

    // Whole division: unlock levels up to 36 give grade 1, 37 gives 2 and 74 gives 3.
    const int grade = 1 + level.unlock_lv / 37;

    Steward::Party party;
    for (const int career : {career::kCrusader, career::kAssassin, career::kGunner, career::kPriest}) {
        HeroData* hero = party.emplace_back(profile().gainHero(career, heroLevel, grade));
        for (SkillData* skill : hero->getSkills()) {
            // Rounded down but never below 1: a limit of 5 gives level 3, and a limit of 1 stays
            // 1.
            skill->initWith(skill->getSkillId(), std::max(1, skill->maxLevelByCurHeroLevel() * 3 / 4), nullptr);
            skill->setOwnerData(hero);
        }
        dress(hero, level.unlock_lv, heroLevel);
        // Comes after the skills and the gear, so that the final values can take both into
        // account.
        hero->caculateFinalProperty(true);
    }
    // Clears out what an earlier try left, so the supplies are the same each time.
    inventory().clearAllItemGOs(ContainerBag, true);
    // Hero levels up to 7 get the first food, 8 to 15 the second and 16 upwards the third.
    giveItem(kFoodByTier[std::min(heroLevel / 8, 2)], kRations);
    // Counts through the key ids, so they must be consecutive from the iron key to the tower key.
    for (int key = item::kIronKey; key <= item::kTowerKey; ++key) giveItem(key, kKeys);
    return party;
}

}  // namespace

// A level that was not won still gets its line in the report; the problem noted after it then ends
// the loop.
bool playCampaign(Driver& driver, const CampaignPlan& plan, std::ostream& report) {
    playLessons(driver);
    report << formatText("lessons: %.0f minutes", gameMinutes()) << std::endl;
    printHeading(report);

    Steward steward(driver, plan.diligent);
    for (int level = 1; level <= plan.levels && !driver.hasProblems(); ++level) {
        Tally tally{.startMinute = gameMinutes()};
        const bool won = winLevel(driver, steward, level, tally);
        printLine(report, level, tally);
        if (!won) driver.noteProblem(formatText("stuck at level %d", level));
    }
    return !driver.hasProblems();
}

bool playTrial(Driver& driver, int level, std::ostream& report) {
    const baseLevelInfo* row = GameData::getDungeonEntranceFloor(level);
    if (!row) {
        driver.noteProblem(formatText("there is no level %d", level));
        return false;
    }
    // Levels up to 108 serve as their own discovery level; for the others it is one more than the
    // level that unlocks them.
    enterCastle(driver, level <= 108 ? level : row->unlock_lv + 1);

    Steward steward(driver, true);
    Tally tally{.startMinute = gameMinutes()};
    bool won = false;
    while (!won && tally.tries++ < kTriesAtATrial && !driver.hasProblems()) {
        dismissPopups(driver);
        // Every try gets four new heroes, so deaths in one do not weaken the next.
        const Steward::Party party = musterFor(*row);
        tally.partyLevel = averageLevel(party);
        won = run(driver, steward, level, party, tally);
    }
    // The loop's condition also raises `tries` on the check that ends it, to 6 after five lost
    // runs, so the report takes the number of runs instead.
    tally.tries = tally.runs;
    printLine(report, level, tally);
    if (!won) driver.noteProblem(formatText("level %d was not finished", level));
    return !driver.hasProblems();
}

}  // namespace play
