// A disk that fills up leaves the game playing on in memory. Closing then would lose all that was played since, so
// the save keeps some room of its own to fall back on, and the game asks before it ends with steps unstored.

#include "engine/Engine.h"
#include "storage/DBManager.h"

using namespace engine;

namespace {

// Less than this, and a refusal is the disk being full.
constexpr std::uint64_t kNearlyFull = DBManager::kReserveBytes / 4;

std::string reservePath() {
    return files::writablePath() + DBManager::kReserveFile;
}

}  // namespace

void DBManager::keepReserve() const {
    if (files::exists(reservePath()) || files::freeSpace(files::writablePath()) < 2 * kReserveBytes) return;
    if (!files::reserve(reservePath(), kReserveBytes)) logLine("the disk has no room for the save's reserve");
}

bool DBManager::releaseReserve() const {
    return files::exists(reservePath()) && files::remove(reservePath());
}

DBManager::Refusal DBManager::refusal() const {
    if (files::freeSpace(files::writablePath()) < kNearlyFull) return Refusal::DiskFull;
    return m_isRefusedByDisk || hasWaitingSteps() ? Refusal::NoWrites : Refusal::None;
}

bool DBManager::storeWaitingSteps() {
    if (!hasWaitingSteps()) return true;
    // The step under way went on in the copy, and is settled first: the next one writes all that waits again.
    storeStep();
    joinStep();
    storeStep();
    return !hasWaitingSteps();
}

bool DBManager::takesWrites() {
    return storeWaitingSteps() && !m_isRefusedByDisk && files::freeSpace(files::writablePath()) >= kNearlyFull;
}

void DBManager::dropWaitingSteps() {
    finishStoring();
    m_unstored.reset();
    if (m_copy) closeCopy();
    m_waitingSince = 0;
}
