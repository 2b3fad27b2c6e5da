#pragma once

// A task's id tells its kind: quests lie below 300 and bounties above it. A bounty that has run out is kept for one
// more month under its template's id plus 1000.
namespace task_id {
inline constexpr int kWantedBase = 300;
inline constexpr int kRetiredOffset = 1000;

constexpr bool isOrdinary(int id) {
    return id < kWantedBase;
}
constexpr bool isRetired(int id) {
    return id > kRetiredOffset;
}
constexpr bool isLiveWanted(int id) {
    return !isOrdinary(id) && !isRetired(id);
}
// The id of the task's row in the task table.
constexpr int recordOf(int id) {
    return id % kRetiredOffset;
}
}  // namespace task_id

// The discovery level from which bounties are posted.
inline constexpr int kWantedUnlockLevel = 27;

// A bounty's tier, from 0 to 5.
using WantedLevel = int;
inline constexpr int kWantedTierCount = 6;

enum ClearWantedType : int {
    CLEAR_ALL_WANTED = 0,
    CLEAR_EXPIRED_WANTED = 1,
    CLEAR_EXPIRED_RETIRED = 2,
};

// Where a task item may drop.
enum DropType : int {
    DROP_MONSTER = 0,
    DROP_BOSS = 1,
    DROP_CHEST = 2,
};
