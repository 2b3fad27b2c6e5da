#include "tests/play/rough/CrashRun.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <regex>
#include <set>
#include <thread>

#include "castle/Services.h"
#include "config/TextUtil.h"
#include "model/HeroData.h"
#include "model/ItemGameObject.h"
#include "net/NetworkManager.h"
#include "storage/BagDAO.h"
#include "storage/BattleDAO.h"
#include "storage/DBManager.h"
#include "storage/KeyValueDAO.h"
#include "storage/StorageKeys.h"
#include "tasks/TaskManager.h"
#include "tasks/TutorialManager.h"
#include "tests/play/Process.h"
#include "tests/play/SettingsErrands.h"
#include "tests/play/Tour.h"
#include "tests/play/rough/Episodes.h"
#include "tests/play/rough/PowerCut.h"
#include "tests/support/TempFolder.h"

using namespace engine;
using namespace services;

namespace play {
namespace {

constexpr std::uint64_t kLongestEpisode = 3000;  // steps
constexpr int kMostRoundsAnEpisode = 10;
constexpr int kStepsOfAFullDisk = 120;  // before a disk that returns has room again

// How things stand at a moment of the rehearsal: as a step begins, or as a step that changed the save returns from
// storing it. Only the latter are states that the save was ever in.
struct Moment {
    bool isStored = false;
    int diskChanges = 0;
    std::size_t runFile = 0;  // a hash
    std::string deviceFiles;  // the hash of each
    std::string holdings;     // empty while no game is loaded, and as a step begins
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

// All the rows of a table of the save, in the order of their keys.
std::string describeTable(const std::string& table) {
    DBManager& save = *DBManager::getInstance();
    std::string row;
    const RowList columns = save.excuteQuery("SELECT name FROM pragma_table_info('" + table + "');");
    for (const Row& column : dataRows(columns))
        row += (row.empty() ? "quote(\"" : "||','||quote(\"") + column.text("name") + "\")";
    const RowList rows = save.excuteQuery("SELECT group_concat(" + row + ", ' ') AS Rows FROM (SELECT * FROM " + table +
                                          " ORDER BY 1);");
    return dataRows(rows).empty() ? "" : dataRows(rows).front().text("Rows");
}

// What lives in the save alone: the battle under way, and equipment paid for that waits for room in the bag.
std::string describeSaveAlone() {
    return formatText("; battle round %d face %d queue %s actors %s; owed %s", BattleDAO::loadRoundCount(),
                      BattleDAO::loadHeroFace(), BattleDAO::loadActorQueueStr(), describeTable("BattleActor"),
                      KeyValueDAO::loadValue(key::kOwedEquipment));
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
           describe(heroes) + describeProgress() + describeSaveAlone();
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

// The channel's order ids and the digests of the secrets that the server handed out are new in every game. An order id
// is masked wherever it stands: in the server's list of orders delivered, and in the game's own, which an uploaded save
// carries. Of the server's lists only their length is compared, since it keeps them sorted by what is new.
std::string withoutOrders(std::string state) {
    static const std::regex kOrderId("L[0-9a-f]{16}");
    static const std::regex kDelivered(R"("delivered":\[[^\]]*\])");
    static const std::regex kSecrets(R"("secrets":\{[^}]*\})");
    struct Listed {
        const std::regex* pattern;
        const char* name;
        long textsEach;  // an order is one text, a secret its player's id and its digest
    };
    for (const auto& [pattern, name, textsEach] :
         {Listed{&kDelivered, "delivered", 1}, Listed{&kSecrets, "secrets", 2}}) {
        std::smatch found;
        if (!std::regex_search(state, found, *pattern)) continue;
        const auto count = (std::ranges::count(found.str(), '"') / 2 - 1) / textsEach;
        state = found.prefix().str() + formatText("\"%s\":%d", name, count) + found.suffix().str();
    }
    return std::regex_replace(state, kOrderId, "L-order");
}

// The files that are written apart from the save, each at once: the preferences, and the local server's.
std::string deviceFiles(const std::filesystem::path& folder) {
    std::map<std::string, std::string> contents{
        {"preferences", files::read((folder / "preferences.plist").string()).value_or("")}};
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "server", error)) {
        // A draft left by a kill is no state of anything. The channel's records of payments and logins are not the
        // server's, and name orders and tokens that are new in every game, as is the server's key.
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && entry.path().extension() != ".new" && name != "paid-orders.txt" &&
            name != "channel-logins.txt" && name != "server-key")
            contents[entry.path().filename()] = withoutOrders(files::read(entry.path().string()).value_or(""));
    }
    std::string all;
    for (const auto& [name, bytes] : contents) all += formatText("%s=%x,", name, std::hash<std::string>()(bytes));
    return all;
}

// ---- One episode

class Trial {
public:
    Trial(const Episode& episode, DriverOptions options) : m_episode(episode), m_options(std::move(options)) {
        m_options.dataDir = m_folder / "game";
    }

    bool rehearse();
    int changesInAll() const { return static_cast<int>(m_labels.size()); }
    // Moments at random for so many rounds, drawn so that each kind of change, taken with the one after it, is
    // struck once before any is struck twice, and those where a step's fate is decided first.
    std::vector<int> drawMoments(std::mt19937& die, int count) const;
    bool isTelling(int change) const;
    const std::string& labelOf(int change) const { return m_labels[change - 1]; }
    // Where the rehearsal found a write of the game missing from the save: empty when none was.
    const std::string& lostWrite() const { return m_lostWrite; }
    bool survives(Mishap mishap, int moment) const;

private:
    bool inGame(const std::function<void(Driver&)>& script) const;
    // `onStored` watches the storing of each step, and `beforeDiskCall` is called before each of the files' own disk
    // calls on the main thread.
    bool playEpisode(Mishap mishap, int moment, const std::function<void()>& beforeStep,
                     const DBManager::StoreObserver& onStored = {},
                     const std::function<void()>& beforeDiskCall = {}) const;
    bool keptDeviceFiles(Mishap mishap, int moment) const;
    void restoreSave() const;
    void judge(Driver& driver, Mishap mishap, int moment) const;
    void playOn(Driver& driver) const;

    const Episode& m_episode;
    DriverOptions m_options;
    TempFolder m_folder;
    Rehearsal m_rehearsal;
    std::vector<std::string> m_labels;  // of each change
    std::string m_lostWrite;
};

bool Trial::inGame(const std::function<void(Driver&)>& script) const {
    return succeedsInChildProcess([&] {
        Driver driver(m_options);
        script(driver);
        return printProblems(driver, m_episode.name);
    });
}

// All but the save's reserve, which is as big as the rest together and which the game takes again as it starts.
void Trial::restoreSave() const {
    std::filesystem::remove_all(m_options.dataDir);
    std::filesystem::create_directories(m_options.dataDir);
    for (const auto& entry : std::filesystem::directory_iterator(m_folder / "prepared")) {
        if (entry.path().filename() == DBManager::kReserveFile) continue;
        std::filesystem::copy(entry.path(), m_options.dataDir / entry.path().filename(),
                              std::filesystem::copy_options::recursive);
    }
}

// False when the game dies. What else goes wrong on a broken disk is no matter.
bool Trial::playEpisode(Mishap mishap, int moment, const std::function<void()>& beforeStep,
                        const DBManager::StoreObserver& onStored, const std::function<void()>& beforeDiskCall) const {
    restoreSave();
    return succeedsInChildProcess([&] {
        if (mishap == Mishap::PowerCut) power::keepRecord(m_options.dataDir, m_folder / "synced");
        watchDisk(m_options.dataDir, mishap, moment);
        Driver driver(m_options);
        DBManager::getInstance()->setOnStored(onStored);
        if (beforeDiskCall) {
            files::setDiskSeam([&](files::DiskCall, const std::string&) {
                beforeDiskCall();
                return true;
            });
        }
        int stepsOfAFullDisk = 0;
        const auto finish = [&] {
            DBManager::getInstance()->finishStoring();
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
            if (mishap == Mishap::None) {
                std::ofstream labels(m_folder / "labels");
                for (int change = 1; change <= diskChanges(); ++change) labels << changeLabel(change) << '\n';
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
    if (m_episode.prepare && !inGame(m_episode.prepare)) return false;
    std::filesystem::rename(m_options.dataDir, m_folder / "prepared");

    std::ofstream diary(m_folder / "diary");
    const std::thread::id mainThread = std::this_thread::get_id();
    const auto note = [&](bool isStored, const std::string& held, int changes) {
        diary << isStored << ' ' << changes << ' ' << runFile() << ' ' << deviceFiles(files::writablePath()) << ' '
              << held << std::endl;
    };
    const auto isLoaded = [] { return DBManager::getInstance()->isOpenDB() && !Driver::sees("MenuScene"); };
    // A save put in place of the one in play, by a download, is what a kill from then on leaves; but the game holds
    // it only once it has been back to the title.
    const auto swap = [] {
        return std::filesystem::path(DBManager::getInstance()->getDBFilePath()).filename().string() + " put in place";
    };
    int seen = 0;
    std::optional<int> swappedAt;
    const auto beforeStep = [&] {
        while (seen < diskChanges()) {
            if (changeLabel(++seen) == swap()) swappedAt = seen;
        }
        const bool isSettled = isLoaded() && !director().isInTransition() && !Driver::sees("Loading") &&
                               std::ranges::any_of(std::array{"MainCastle", "ScrollMapScene"}, Driver::sees);
        if (swappedAt && isSettled) note(true, holdings(), *std::exchange(swappedAt, std::nullopt));
        note(false, "", diskChanges());
        // A write that never reached the disk shows at once here, and only now and then after a kill: one that a
        // later write of the same row covers is lost only between the two.
        if (!DBManager::getInstance()->holdsWhatWasWritten() && !std::filesystem::exists(m_folder / "lost")) {
            std::ofstream(m_folder / "lost") << "after write " << diskChanges() << std::endl;
        }
    };
    restoreSave();
    const bool played =
        inGame([&](Driver& driver) {
            driver.waitFor("MenuScene");
            note(true, loadHoldings(), 0);
        }) &&
        playEpisode(
            Mishap::None, 0, beforeStep,
            [&] {
                // As the step is handed over, the game holds what it stores.
                return [&note, stored = isLoaded() ? holdings() : ""] { note(true, stored, diskChanges()); };
            },
            [&] {
                // The step's own files are written on the thread that stores it, and the device's files are read
                // where they are written.
                if (std::this_thread::get_id() == mainThread) note(false, "", diskChanges());
            });

    std::ifstream lines(m_folder / "diary");
    for (Moment moment; lines >> moment.isStored >> moment.diskChanges >> moment.runFile >> moment.deviceFiles &&
                        lines.get() == ' ' && std::getline(lines, moment.holdings);)
        m_rehearsal.push_back(moment);
    std::ranges::stable_sort(m_rehearsal, {}, &Moment::diskChanges);
    // The first was noted once the game had started, and started on these.
    if (!m_rehearsal.empty()) m_rehearsal.front().deviceFiles = deviceFiles(m_folder / "prepared");
    std::ifstream labels(m_folder / "labels");
    for (std::string label; std::getline(labels, label);) m_labels.push_back(label);
    std::getline(std::ifstream(m_folder / "lost"), m_lostWrite);
    return played && !m_labels.empty();
}

// The moments where a step's fate is decided: the journal's removal that commits it, a file put in place, and the
// changes just before them.
bool isDecisive(const std::string& kind) {
    return kind.find("journal removed") != std::string::npos || kind.find("put in place") != std::string::npos;
}

// Whether what the player has, the run or the device's files differ either side of the change: a mishap there can
// show a fault, where one amid a step that rewrites what was already stored cannot.
bool Trial::isTelling(int change) const {
    const auto after = std::ranges::lower_bound(m_rehearsal, change + 1, {}, &Moment::diskChanges);
    if (after == m_rehearsal.begin() || after == m_rehearsal.end()) return false;
    const auto before = std::ranges::lower_bound(m_rehearsal, change, {}, &Moment::diskChanges) - 1;
    if (before < m_rehearsal.begin()) return false;
    const auto known = [](const Moment& one) { return !one.holdings.empty(); };
    const auto heldBefore = std::find_if(std::make_reverse_iterator(before + 1), m_rehearsal.rend(), known);
    const auto heldAfter = std::find_if(after, m_rehearsal.end(), known);
    const bool heldOtherwise = heldBefore != m_rehearsal.rend() && heldAfter != m_rehearsal.end() &&
                               heldBefore->holdings != heldAfter->holdings;
    return before->runFile != after->runFile || before->deviceFiles != after->deviceFiles || heldOtherwise;
}

std::vector<int> Trial::drawMoments(std::mt19937& die, int count) const {
    std::map<std::string, std::vector<int>> kinds;
    for (int change = 1; change <= changesInAll(); ++change) {
        const std::string next = change < changesInAll() ? m_labels[change] : "the end";
        kinds[m_labels[change - 1] + ", then " + next + (isTelling(change) ? ", telling" : "")].push_back(change);
    }
    // Telling and decisive first, then decisive, then the rest.
    std::array<std::vector<const std::vector<int>*>, 3> tiers;
    for (const auto& [kind, changes] : kinds) {
        const bool decisive = isDecisive(kind);
        tiers[decisive && kind.ends_with(", telling") ? 0 : decisive ? 1 : 2].push_back(&changes);
    }
    std::vector<const std::vector<int>*> order;
    for (auto& tier : tiers) {
        std::ranges::shuffle(tier, die);
        order.insert(order.end(), tier.begin(), tier.end());
    }
    std::vector<int> moments;
    for (int round = 0; round < count && !order.empty(); ++round) {
        const std::vector<int>& changes = *order[round % order.size()];
        moments.push_back(changes[die() % changes.size()]);
    }
    return moments;
}

// Each of them is replaced whole, and apart from the others: so each is as it was before the change that was struck,
// or after it. A full disk still takes the renaming that puts a file written just before in place, for that needs
// no room.
bool Trial::keptDeviceFiles(Mishap mishap, int moment) const {
    const auto after = std::ranges::lower_bound(m_rehearsal, moment, {}, &Moment::diskChanges);
    const auto before = after - 1;
    const auto renamed = std::ranges::lower_bound(m_rehearsal, moment + 1, {}, &Moment::diskChanges);
    const auto versions = [](const std::string& files) {
        std::map<std::string, std::string> each;
        for (const std::string& file : text::split(files, ",")) {
            const std::size_t equals = file.find('=');
            if (equals != std::string::npos) each[file.substr(0, equals)] = file.substr(equals + 1);
        }
        return each;
    };
    const std::string found = deviceFiles(m_options.dataDir);
    const auto was = versions(before->deviceFiles);
    const auto became = versions(after != m_rehearsal.end() ? after->deviceFiles : before->deviceFiles);
    const auto becameRenamed =
        versions(mishap == Mishap::FullDisk && renamed != m_rehearsal.end() ? renamed->deviceFiles : "");
    bool kept = true;
    for (const auto& [name, version] : versions(found)) {
        const auto isVersion = [&name, &version](const std::map<std::string, std::string>& files) {
            return files.contains(name) && files.at(name) == version;
        };
        // A folder made read-only keeps the server's own folder, in it, as it was.
        const bool isFrozen = mishap != Mishap::ReadOnlyDisk || name == "preferences";
        if (!isFrozen || isVersion(was) || isVersion(became) || isVersion(becameRenamed)) continue;
        std::cerr << m_episode.name << ": " << name << " is of no moment of the game\n";
        kept = false;
    }
    return kept;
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

    // The last state that was stored before the mishap struck, or the one that was being stored.
    std::vector<const Moment*> stored;
    for (const Moment& one : m_rehearsal) {
        if (one.isStored) stored.push_back(&one);
    }
    const auto isKnown = [](const Moment* one) { return !one->holdings.empty(); };
    auto last = std::ranges::lower_bound(stored, moment, {}, &Moment::diskChanges);
    auto first = last - 1;
    while (!isKnown(*first) && first != stored.begin()) --first;
    if (last == stored.end()) --last;
    while (!isKnown(*last) && last + 1 != stored.end()) ++last;

    bool found = false;
    for (auto one = first; one <= last; ++one)
        found = found || ((*one)->holdings == held && (*one)->runFile == runFile());
    if (!found) {
        return driver.noteProblem(
            formatText("the save, or its map, is of no moment of the game (stored at writes %d to %d):",
                       (*first)->diskChanges, (*last)->diskChanges) +
            "\n  before: " + (*first)->holdings + "\n  after:  " + (*last)->holdings + "\n  found:  " + held);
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
    const bool isKilled = mishap == Mishap::Kill || mishap == Mishap::PowerCut;
    if (mishap == Mishap::PowerCut) power::restore(m_options.dataDir, m_folder / "synced");
    if (lived == isKilled) {
        std::cerr << m_episode.name << (lived ? ": the game outlived its rehearsal\n" : ": the game died\n");
        return false;
    }
    if (mishap != Mishap::DiskReturns && !keptDeviceFiles(mishap, moment)) return false;
    return inGame([&](Driver& driver) { judge(driver, mishap, moment); });
}

}  // namespace

namespace {

// The number of rounds that failed, or with `untilOneFails` the number played up to the first that failed.
int playRounds(DriverOptions options, Mishap mishap, int rounds, bool untilOneFails, std::ostream& report,
               const std::string& only = "") {
    options.network = Network::InProcess;
    std::vector<const Episode*> played;
    for (const Episode& episode : episodes()) {
        if (only.empty() || episode.name == only) played.push_back(&episode);
    }
    if (played.empty()) {
        report << "there is no episode " << only << std::endl;
        return untilOneFails ? 0 : rounds;
    }
    const int roundsAnEpisode = std::clamp(rounds / static_cast<int>(played.size()), 1, kMostRoundsAnEpisode);
    int failures = 0;
    for (int done = 0; done < rounds; ++options.seed) {
        const Episode& episode = *played[options.seed % played.size()];
        const int count = std::min(roundsAnEpisode, rounds - done);
        Trial trial(episode, options);
        std::mt19937 die(options.seed);
        const bool rehearsed = trial.rehearse();
        int passed = 0;
        if (rehearsed && !trial.lostWrite().empty()) {
            report << formatText("seed %d, %s: FAILED in the rehearsal: the save lacks what the game wrote (%s)",
                                 options.seed, episode.name, trial.lostWrite())
                   << std::endl;
            if (untilOneFails) return done + 1;
            failures += count;
            done += count;
            continue;
        }
        const std::vector<int> moments = rehearsed ? trial.drawMoments(die, count) : std::vector<int>();
        for (int round = 0; round < static_cast<int>(moments.size()); ++round) {
            const int moment = moments[round];
            if (trial.survives(mishap, moment)) {
                ++passed;
            } else {
                report << formatText("seed %d, %s: FAILED at write %d of %d (%s)", options.seed, episode.name, moment,
                                     trial.changesInAll(), trial.labelOf(moment))
                       << std::endl;
                if (untilOneFails) return done + round + 1;
            }
        }
        done += count;
        // A game broken on purpose may go astray before it is struck, and that is not what the check is to see.
        if (!rehearsed) {
            report << formatText("seed %d, %s: the rehearsal failed", options.seed, episode.name) << std::endl;
            if (untilOneFails) continue;
        }
        failures += count - passed;
        report << formatText("seed %d, %s: %d of %d rounds passed", options.seed, episode.name, passed, count)
               << std::endl;
    }
    return untilOneFails ? 0 : failures;
}

}  // namespace

bool runMishaps(DriverOptions options, Mishap mishap, int rounds, std::ostream& report, const std::string& only) {
    const int failures = playRounds(std::move(options), mishap, rounds, false, report, only);
    report << formatText("%d rounds, %d failed", rounds, failures) << std::endl;
    return failures == 0;
}

const std::map<std::string, Breakage>& breakages() {
    using Step = DBManager::Breakage;
    using File = files::Breakage;
    static const std::map<std::string, Breakage> kNames{
        {"skipped-write", {.inSteps = Step::SkippedWrite}},
        {"rare-skipped-write", {.inSteps = Step::RareSkippedWrite}},
        {"files-before-commit", {.inSteps = Step::FilesBeforeCommit}},
        {"step-in-halves", {.inSteps = Step::StepInHalves}},
        {"staged-files-dropped", {.inSteps = Step::StagedFilesDropped}},
        {"told-before-stored", {.inSteps = Step::ToldBeforeStored}},
        {"unsynced-write", {.inFiles = File::UnsyncedWrite}},
        {"unsynced-rename", {.inFiles = File::UnsyncedRename}},
    };
    return kNames;
}

bool catchBreakage(DriverOptions options, const Breakage& breakage, Mishap mishap, int rounds, std::ostream& report,
                   const std::string& only) {
    // Each round's games are children of this process, and break as it does.
    DBManager::getInstance()->setBreakage(breakage.inSteps);
    files::setBreakage(breakage.inFiles);
    const int caughtIn = playRounds(std::move(options), mishap, rounds, true, report, only);
    report << (caughtIn > 0 ? formatText("the breakage was caught in round %d", caughtIn)
                            : formatText("the breakage went unseen in %d rounds", rounds))
           << std::endl;
    return caughtIn > 0;
}

}  // namespace play
