#include "tests/play/rough/CrashRun.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <set>

#include "castle/Services.h"
#include "config/TextUtil.h"
#include "model/HeroData.h"
#include "model/ItemGameObject.h"
#include "net/NetworkManager.h"
#include "storage/BagDAO.h"
#include "storage/DBManager.h"
#include "tasks/TaskManager.h"
#include "tasks/TutorialManager.h"
#include "tests/play/Process.h"
#include "tests/play/SettingsErrands.h"
#include "tests/play/Tour.h"
#include "tests/play/rough/Episodes.h"
#include "tests/support/TempFolder.h"

using namespace engine;
using namespace services;

namespace play {
namespace {

constexpr std::uint64_t kLongestEpisode = 3000;  // steps
constexpr int kMostRoundsAnEpisode = 10;
constexpr int kStepsOfAFullDisk = 120;  // before a disk that returns has room again

// How things stand as a step begins.
struct Moment {
    int diskChanges = 0;
    std::size_t runFile = 0;  // a hash
    std::string holdings;     // empty while no game is loaded
};
using Rehearsal = std::vector<Moment>;

// ---- What the player has, read from the running game and not from its save

std::string describe(const HeroList& heroes) {
    std::set<std::string> lines;
    for (const HeroData* hero : heroes) {
        lines.insert(formatText("(%d %d level %d exp %d health %.1f%s wears %s knows %s)", hero->getGlobalId(),
                                hero->getUnitId(), hero->getLevel(), hero->getExp(), hero->getCurrentHp(true),
                                hero->isDead() ? " dead" : "", hero->getSerialStrByEquipment(),
                                hero->getSerialStrBySkill()));
    }
    return text::join(std::vector(lines.begin(), lines.end()), "");
}

// Progress that lives beside the purse: levels done, lessons, quests and rewards still to hand out.
std::string describeProgress() {
    constexpr int kHighestLevel = 200;
    std::string line = "; levels";
    for (int level = 1; level <= kHighestLevel; ++level) {
        if (profile().isCompleteLevel(level)) line += formatText(" %d", level);
    }
    const TutorialManager& lessons = *TutorialManager::getInstance();
    line += formatText("; lessons %d%s; quests", lessons.getCompleteLessonId(),
                       lessons.getIsCompleteTutorial() ? " all" : "");
    std::set<std::string> quests;
    for (const TaskObject* task : TaskManager::getInstance()->loadTaskModel()->getTasks()) {
        quests.insert(formatText(" %d:%d:%d", task->getTaskId(), static_cast<int>(task->getTaskState()),
                                 task->getTotalAcquireCount()));
    }
    line += text::join(std::vector(quests.begin(), quests.end()), "");
    line += "; rewards waiting";
    for (const redeemData& reward : NetworkManager::sharedInstance()->getRedeemList()) {
        line +=
            formatText(" %s:%d:%d:%d:%s", reward.redeemCode, reward.gold, reward.water, reward.diamond, reward.unitId);
    }
    return line + "; tavern " + describe(profile().getTavernHeroes());
}

std::string describe(EContainerType container) {
    std::map<int, int> counts;
    bool onlyFood = container == ContainerBag;
    for (const ItemGameObject* icon : inventory().getItemGOModel(container)->getItemGOs()) {
        counts[icon->getItem()->getUnitID()] += icon->getItem()->getCount();
        onlyFood = onlyFood && icon->getItem()->getItemType() == EnumItemType::Food;
    }
    // While a hero is being fed, the rest of the bag exists only in the save.
    const RowList rows = onlyFood ? BagDAO::selectItems(container) : RowList();
    for (const Row& row : dataRows(rows)) {
        if (static_cast<EnumItemType>(row.integer("ItemType")) != EnumItemType::Food)
            counts[row.integer("ItemID")] += row.integer("Count");
    }
    std::string line;
    for (const auto& [unitId, count] : counts) line += formatText(" %dx%d", unitId, count);
    return line;
}

std::string holdings() {
    const std::string gems = formatText("gems %d", profile().getResource(enumResourceType::Gem));
    if (profile().isFirstLogin()) return gems + " of a beginner";
    HeroList heroes = profile().getRoster();
    heroes.insert(heroes.end(), profile().getDeadHeroes().begin(), profile().getDeadHeroes().end());
    return gems +
           formatText("; gold %d; water %d; day %d; discovery %d; run state %d", profile().getGold(),
                      profile().getResource(enumResourceType::Water), profile().getDay(), profile().getDiscoveryLv(),
                      profile().getQuitStatus()) +
           "; bag" + describe(ContainerBag) + "; warehouse" + describe(ContainerWareHouse) + "; heroes " +
           describe(heroes) + describeProgress();
}

// As the title's Start loads them.
std::string loadHoldings() {
    profile().loadDisk();
    TaskManager::getInstance()->loadTaskData();
    return holdings();
}

// Both runs, the story's and the tower's.
std::size_t runFile() {
    std::string runs;
    for (const char* name : {"scroll_map_info", "unlimited_map_info"})
        runs += files::read(files::writablePath() + name).value_or("") + '\0';
    return std::hash<std::string>()(runs);
}

// ---- One episode

class Trial {
public:
    Trial(const Episode& episode, DriverOptions options) : m_episode(episode), m_options(std::move(options)) {
        m_options.dataDir = m_folder / "game";
    }

    bool rehearse();
    int changesInAll() const { return m_rehearsal.back().diskChanges; }
    bool survives(Mishap mishap, int moment) const;

private:
    bool inGame(const std::function<void(Driver&)>& script) const;
    bool playEpisode(Mishap mishap, int moment, const std::function<void()>& beforeStep) const;
    void restoreSave() const;
    void judge(Driver& driver, Mishap mishap, int moment) const;
    void playOn(Driver& driver) const;

    const Episode& m_episode;
    DriverOptions m_options;
    TempFolder m_folder;
    Rehearsal m_rehearsal;
};

bool Trial::inGame(const std::function<void(Driver&)>& script) const {
    return succeedsInChildProcess([&] {
        Driver driver(m_options);
        script(driver);
        return printProblems(driver, m_episode.name);
    });
}

void Trial::restoreSave() const {
    std::filesystem::remove_all(m_options.dataDir);
    std::filesystem::copy(m_folder / "prepared", m_options.dataDir, std::filesystem::copy_options::recursive);
}

// False when the game dies. What else goes wrong on a broken disk is no matter.
bool Trial::playEpisode(Mishap mishap, int moment, const std::function<void()>& beforeStep) const {
    restoreSave();
    return succeedsInChildProcess([&] {
        watchDisk(m_options.dataDir, mishap, moment);
        Driver driver(m_options);
        int stepsOfAFullDisk = 0;
        const auto finish = [&] {
            // Play may go otherwise once the disk has refused, so what the game holds at the end is the measure.
            // Back on the title, or between screens, not all is loaded to compare with, and the save need only be
            // sound.
            const bool isInGame = DBManager::getInstance()->isOpenDB() && !Driver::sees("MenuScene") &&
                                  !director().isInTransition() && !Driver::sees("Loading");
            if (mishap == Mishap::DiskReturns && stepsOfAFullDisk >= kStepsOfAFullDisk) {
                // As the game goes to the background, the last chance for what the disk refused.
                DBManager::getInstance()->setStoresByStep(false);
                // Some screens drop the quests from memory until the castle loads them again.
                if (isInGame) TaskManager::getInstance()->loadTaskData();
                std::ofstream(m_folder / "at the end") << runFile() << (isInGame ? holdings() : "") << std::endl;
            }
            endChildProcess(mishap != Mishap::None || printProblems(driver, m_episode.name));
        };
        driver.beforeEachStep([&] {
            beforeStep();
            if (mishap == Mishap::DiskReturns && hasStruck() && ++stepsOfAFullDisk == kStepsOfAFullDisk) {
                mendDisk(m_options.dataDir);
            }
            if (director().getStepCount() >= kLongestEpisode) finish();
        });
        driver.waitFor("MenuScene");
        m_episode.play(driver);
        driver.step(3);
        finish();
        return true;
    });
}

bool Trial::rehearse() {
    std::filesystem::create_directories(m_options.dataDir);
    unlockCloudSave(m_options);
    if (!inGame(m_episode.prepare)) return false;
    std::filesystem::rename(m_options.dataDir, m_folder / "prepared");

    std::ofstream diary(m_folder / "diary");
    const auto note = [&diary](const std::string& held) {
        diary << diskChanges() << ' ' << runFile() << held << std::endl;
    };
    restoreSave();
    const bool played = inGame([&](Driver& driver) {
                            driver.waitFor("MenuScene");
                            note(loadHoldings());
                        }) &&
                        playEpisode(Mishap::None, 0, [&] {
                            note(DBManager::getInstance()->isOpenDB() && !Driver::sees("MenuScene") ? holdings() : "");
                        });

    std::ifstream lines(m_folder / "diary");
    for (Moment moment; std::getline(lines >> moment.diskChanges >> moment.runFile, moment.holdings);)
        m_rehearsal.push_back(moment);
    return played;
}

void Trial::judge(Driver& driver, Mishap mishap, int moment) const {
    driver.waitFor("MenuScene");
    const RowList verdict = DBManager::getInstance()->excuteQuery("PRAGMA integrity_check");
    if (dataRows(verdict).empty()) return driver.noteProblem("the save does not open");
    if (const std::string flaw = dataRows(verdict).front().text("integrity_check"); flaw != "ok")
        return driver.noteProblem("the save is damaged: " + flaw);

    const std::string held = loadHoldings();
    std::ifstream atTheEnd(m_folder / "at the end");
    Moment end;
    if (mishap == Mishap::DiskReturns && std::getline(atTheEnd >> end.runFile, end.holdings)) {
        if (!end.holdings.empty() && (end.holdings != held || end.runFile != runFile())) {
            return driver.noteProblem(
                "once the disk took writes again, the save is not what the game held:\n  held:  " + end.holdings +
                "\n  found: " + held);
        }
        return playOn(driver);
    }

    // The step that was struck was storing the work of the one before it.
    const auto isKnown = [](const Moment& one) { return !one.holdings.empty(); };
    const auto after = std::ranges::lower_bound(m_rehearsal, moment, {}, &Moment::diskChanges);
    auto first = after - std::min<std::ptrdiff_t>(2, after - m_rehearsal.begin());
    while (!isKnown(*first)) --first;
    const auto last = std::min(std::find_if(after, m_rehearsal.end(), isKnown), m_rehearsal.end() - 1);

    bool found = false;
    for (auto one = first; one <= last; ++one)
        found = found || (one->holdings == held && std::min(one + 1, m_rehearsal.end() - 1)->runFile == runFile());
    if (!found) {
        return driver.noteProblem("the save, or its map, is of no moment of the game:\n  before: " + first->holdings +
                                  "\n  after:  " + last->holdings + "\n  found:  " + held);
    }
    playOn(driver);
}

void Trial::playOn(Driver& driver) const {
    driver.tap("startButton");
    driver.waitUntil(
        [] {
            return !director().isInTransition() &&
                   std::ranges::any_of(std::array{"MainCastle", "ScrollMapScene", "SettlementScene"}, Driver::sees);
        },
        "a screen to play on");
    driver.wait(3);
    if (m_episode.check) m_episode.check(driver, m_options);
}

bool Trial::survives(Mishap mishap, int moment) const {
    std::filesystem::remove(m_folder / "at the end");
    const bool lived = playEpisode(mishap, moment, [] {});
    mendDisk(m_options.dataDir);
    if (lived == (mishap == Mishap::Kill)) {
        std::cerr << m_episode.name << (lived ? ": the game outlived its rehearsal\n" : ": the game died\n");
        return false;
    }
    return inGame([&](Driver& driver) { judge(driver, mishap, moment); });
}

}  // namespace

bool runMishaps(DriverOptions options, Mishap mishap, int rounds, std::ostream& report) {
    options.network = Network::InProcess;
    const int roundsAnEpisode = std::clamp(rounds / static_cast<int>(episodes().size()), 1, kMostRoundsAnEpisode);
    int failures = 0;
    for (int done = 0; done < rounds; ++options.seed) {
        const Episode& episode = episodes()[options.seed % episodes().size()];
        const int count = std::min(roundsAnEpisode, rounds - done);
        done += count;
        Trial trial(episode, options);
        std::mt19937 die(options.seed);
        const bool rehearsed = trial.rehearse();
        int passed = 0;
        for (int round = 0; rehearsed && round < count; ++round) {
            const int moment = 1 + static_cast<int>(die() % trial.changesInAll());
            if (trial.survives(mishap, moment)) {
                ++passed;
            } else {
                report << formatText("seed %d, %s: FAILED at write %d of %d", options.seed, episode.name, moment,
                                     trial.changesInAll())
                       << std::endl;
            }
        }
        failures += count - passed;
        report << formatText("seed %d, %s: %d of %d rounds passed", options.seed, episode.name, passed, count)
               << std::endl;
    }
    report << formatText("%d rounds, %d failed", rounds, failures) << std::endl;
    return failures == 0;
}

}  // namespace play
