/*
 * Plays the monkey through one seed's profile after another, until the sittings have added up to
 * the wanted frames or too many profiles have failed. A profile's sittings share one temporary
 * save folder, and each runs in a child process that adds its steps to a tally the parent reads. A
 * failed sitting ends its profile, and the next seed follows.
 */
#include "tests/play/rough/MonkeyRun.h"

#include <ostream>

#include "tests/play/Process.h"
#include "tests/play/SettingsErrands.h"
#include "tests/play/Tour.h"
#include "tests/play/rough/Monkey.h"
#include "tests/play/rough/Profiles.h"
#include "tests/support/TempFolder.h"

using namespace engine;

namespace play {
namespace {

constexpr std::uint64_t kFramesASitting = 20'000;
constexpr int kSittingsAProfile = 3;

struct Tally {
    std::uint64_t frames = 0;
};

bool playSitting(DriverOptions options, int sitting, std::uint64_t frames, Tally& tally) {
    // Taken before the seed is replaced: seed 5 is an early profile, but its sittings play with
    // 15, 16 and 17, which would name other stages.
    const Stage stage = stageOf(options.seed);
    options.seed = options.seed * kSittingsAProfile + sitting;
    Driver driver(options);
    if (sitting == 0) prepareProfile(driver, stage);
    Monkey(driver, options.seed).playUntil(frames);
    tally.frames += director().getStepCount();
    return printProblems(driver, "problem");
}

bool playProfile(DriverOptions options, std::uint64_t frames, Tally& tally) {
    const TempFolder save;
    options.dataDir = save.path();
    unlockCloudSave(options);
    for (int sitting = 0; sitting < kSittingsAProfile && tally.frames < frames; ++sitting) {
        const std::uint64_t length = std::min(kFramesASitting, frames - tally.frames);
        if (!succeedsInChildProcess([&] { return playSitting(options, sitting, length, tally); })) return false;
    }
    return true;
}

}  // namespace

bool runMonkey(DriverOptions options, std::uint64_t frames, std::ostream& report) {
    constexpr int kMostFailures = 20;
    options.network = Network::InProcess;
    const Shared<Tally> tally;
    int failures = 0;
    // A sitting that dies before it has added its steps leaves the tally as it was, so the limit
    // on failures is what ends the loop then.
    for (; tally->frames < frames && failures < kMostFailures; ++options.seed) {
        const bool passed = playProfile(options, frames, *tally);
        failures += !passed;
        report << formatText("seed %d, %s profile: %s, ", options.seed, nameOf(stageOf(options.seed)),
                             passed ? "ok" : "FAILED")
               << tally->frames << " frames so far" << std::endl;
    }
    return failures == 0;
}

}  // namespace play
