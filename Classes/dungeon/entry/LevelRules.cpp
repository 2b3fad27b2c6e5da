/*
 * Answers from fixed tables where a level lies on the region map, whether it may be entered and
 * which key it costs. Much rests on the level's number: its range gives the ladder and difficulty,
 * and in the jail its last two digits choose the key. The functions keep no state, so progress and
 * difficulty are passed in by the caller.
 */
#include "dungeon/entry/LevelRules.h"

#include <algorithm>
#include <array>

#include "config/Records.h"
#include "config/ids/Items.h"
#include "config/ids/Levels.h"

namespace level_rules {
namespace {

// The jail dungeon is listed twice, and siteOf() takes the first match, so "jianyu" must stay
// ahead of "tower".
constexpr Site kSites[] = {
    {"shiyans", enumDungeonType::Laboratory, Ladder::Story}, {"shenmiao", enumDungeonType::Temple, Ladder::Story},
    {"matou", enumDungeonType::Dock, Ladder::Story},         {"chengbao", enumDungeonType::Castle, Ladder::Story},
    {"jianyu", enumDungeonType::Jail, Ladder::Jail},         {"tower", enumDungeonType::Jail, Ladder::Tower},
};

struct Range {
    int first;
    int last;
};

// By ladder, then by difficulty.
constexpr Range kLevelRanges[][3] = {
    {{0, 36}, {37, 72}, {73, 108}},
    {{1000, 1099}, {1100, 1199}, {1200, 1299}},
    {{3001, 3001}, {3002, 3002}, {3003, 3003}},
};
constexpr int kEndlessAbove = 3000;

constexpr std::array kKeysByDifficulty{1, 3, 5};
// By the last two digits of the level.
constexpr std::array kJailKeys{0, item::kIronKey, item::kBrassKey, item::kSilverKey, item::kGoldKey};

bool isKeyed(const baseLevelInfo& level) {
    return level.dungeonid == static_cast<int>(enumDungeonType::Jail);
}

}  // namespace

std::span<const Site> sites() {
    return kSites;
}

const Site* siteNamed(std::string_view name) {
    const Site* site = std::ranges::find_if(kSites, [name](const Site& candidate) { return candidate.name == name; });
    return site == std::end(kSites) ? nullptr : site;
}

const Site* siteOf(const baseLevelInfo& level) {
    const Site* site = std::ranges::find(kSites, static_cast<enumDungeonType>(level.dungeonid), &Site::dungeon);
    if (site == std::end(kSites)) return nullptr;
    return level.groupid >= kEndlessAbove ? siteNamed("tower") : site;
}

bool isOnLadder(int levelId, Ladder ladder, enumDifficultMode difficulty) {
    // The rows must keep the order of Ladder. Number 1150 is on the jail ladder in the second
    // difficulty and in no other.
    const Range range = kLevelRanges[static_cast<int>(ladder)][static_cast<int>(difficulty)];
    return levelId >= range.first && levelId <= range.last;
}

Access accessTo(const baseLevelInfo& level, const Progress& progress) {
    if (level.unlock_lv > progress.discoveryLevel) return Access::Locked;
    if (!isKeyed(level) && level.groupid > level::kMaxDiscovery) return Access::Locked;
    // With endless level 3001 running, 3002 is refused as OtherEndlessRunning, while 3001 itself
    // reports whether it is finished.
    if (progress.runningEndlessLevel != 0 && level.groupid > kEndlessAbove) {
        if (level.groupid != progress.runningEndlessLevel) return Access::OtherEndlessRunning;
        return progress.isEndlessFinished ? Access::EndlessFinished : Access::EndlessRunning;
    }
    return progress.isCompleted ? Access::Played : Access::New;
}

bool canBeUnlocked(const baseLevelInfo& level) {
    // Jail levels are numbered from 1000 on, so their unlock level is compared instead of the
    // number.
    return (isKeyed(level) ? level.unlock_lv : level.groupid) <= level::kMaxDiscovery;
}

KeyCost getKeyIdAndCount(const baseLevelInfo& level, enumDifficultMode difficulty) {
    if (!isKeyed(level)) return {};
    const int count = kKeysByDifficulty.at(static_cast<std::size_t>(difficulty));
    if (isOnLadder(level.groupid, Ladder::Tower, difficulty)) return {item::kTowerKey, count};
    // In the third difficulty, level 1203 has cell 3 and costs five silver keys. Cell 0, or one
    // beyond the key table, costs nothing.
    const int cell = level.groupid % 100;
    if (!isOnLadder(level.groupid, Ladder::Jail, difficulty) || cell == 0 || cell >= std::ssize(kJailKeys)) return {};
    return {kJailKeys[cell], count};
}

}  // namespace level_rules
