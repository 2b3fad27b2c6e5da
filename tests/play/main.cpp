/*
 * Reads the command line, plays the game in the one way its subcommand names, and turns the
 * outcome into the exit status. Every option is bound to a variable in main, which holds its
 * default until parsing overwrites it, so nothing may act on these values before the parse.
 * Scripts, trials and campaigns get a Driver made here, and the problems it noted decide the
 * result. The tour, monkey and crash runs are handed the options instead.
 */
#include <filesystem>
#include <fstream>
#include <iostream>

#include "host/Options.h"
#include "tests/play/Process.h"
#include "tests/play/Script.h"
#include "tests/play/Tour.h"
#include "tests/play/campaign/Campaign.h"
#include "tests/play/rough/CrashRun.h"
#include "tests/play/rough/MonkeyRun.h"
#include "tests/support/TempFolder.h"

namespace {

bool runScriptFile(const std::string& path, const play::DriverOptions& options) {
    std::ifstream file(path == "-" ? "/dev/stdin" : path);
    // Checked before the driver is made, so a mistyped path fails without starting a game.
    if (!file) {
        std::cerr << "brannoch-drive: cannot read " << path << '\n';
        return false;
    }
    play::Driver driver(options);
    play::runScript(driver, file, std::cout);
    return play::printProblems(driver, "problem");
}

// An empty `only` means every leg. A leg that fails does not stop those after it, but it fails the
// tour as a whole, and so does a tour in which no leg ran.
bool runTour(const std::vector<std::string>& only, const play::DriverOptions& options) {
    std::filesystem::create_directories(options.pictureDir);
    bool succeeded = true;
    int legs = 0;
    for (const play::Tour* tour : play::Tour::all()) {
        if (!only.empty() && !engine::contains(only, tour->name)) continue;
        const bool passed = tour->run(options);
        std::cout << tour->name << (passed ? ": ok" : ": FAILED") << std::endl;
        succeeded = succeeded && passed;
        ++legs;
    }
    if (legs == 0) std::cerr << "brannoch-drive: the tour has no such leg\n";
    return succeeded && legs > 0;
}

// Undrawn: an hour of play takes seconds. The screen is listed if the player comes to grief on it.
bool runPlayer(play::DriverOptions options, const std::function<bool(play::Driver&)>& play) {
    options.draw = false;
    play::Driver driver(options);
    if (!play(driver)) std::cerr << play::screen::dump();
    return play::printProblems(driver, "problem");
}

}  // namespace

int main(int argc, char** argv) {
    // Comes first so that a crash while the options are being set up leaves a trace too.
    play::printBacktraceOnCrash();
    const TempFolder scratch;
    play::DriverOptions options;
    options.dataDir = scratch.path();
    bool undrawn = false, verbose = false;

    CLI::App app("Plays Brannoch without a person. See tests/play/README.md.", "brannoch-drive");
    // Exactly one subcommand must be given. Falling through lets the general options stand after
    // its name as well, as in "run script --undrawn". Subcommands inherit this setting when they
    // are added, so it has to be set before them.
    app.require_subcommand(1)->fallthrough();
    host::addGameOptions(app, options);
    app.add_flag("--undrawn", undrawn, "Run without GL: faster, but no pictures");
    app.add_flag_callback(
        "--online", [&options] { options.network = play::Network::InProcess; }, "Let the local server answer");
    app.add_flag("--verbose", verbose, "Print the engine's log");

    std::string script;
    CLI::App* run = app.add_subcommand("run", "Carry out a script");
    run->add_option("script", script, "A file, or - for standard input")->required();

    std::vector<std::string> legs;
    CLI::App* tour = app.add_subcommand("tour", "Take a picture of every screen and dialog");
    tour->add_option("folder", options.pictureDir, "Where the pictures go")->required();
    tour->add_option("legs", legs, "Only these legs");

    play::CampaignPlan plan;
    CLI::App* campaign = app.add_subcommand("campaign", "Play the lessons and the story from a new profile");
    campaign->add_option("--levels", plan.levels, "Stop after this level")->check(CLI::Range(0, 108));
    campaign->add_flag_callback(
        "--careless", [&plan] { plan.diligent = false; }, "Never equip or train anyone");

    int level = 0;
    CLI::App* trial = app.add_subcommand("trial", "Play one level with a party that is fit for it");
    trial->add_option("level", level, "The level's id")->required();

    std::uint64_t frames = 100'000;
    CLI::App* monkey = app.add_subcommand("monkey", "Tap, hold, drag and type at random");
    // Checked as a number first: "-1" would otherwise wrap to the largest count there is.
    monkey->add_option("--frames", frames, "How many steps to play in all")->check(CLI::PositiveNumber);

    // The total over all episodes, not the number for each: playRounds shares them out, at most
    // ten to an episode at a time.
    int rounds = 100;
    play::Mishap mishap = play::Mishap::Kill;
    CLI::App* crash = app.add_subcommand("crash", "Kill the game in the middle of saving, and start it again");
    crash->add_option("--rounds", rounds, "How many times")->check(CLI::PositiveNumber);
    // This flag and the three after it write the same variable, which stays at Kill when none of
    // them is given.
    crash->add_flag_callback(
        "--full-disk", [&mishap] { mishap = play::Mishap::FullDisk; }, "Fill the disk instead");
    crash->add_flag_callback(
        "--read-only", [&mishap] { mishap = play::Mishap::ReadOnlyDisk; }, "Make the data folder read-only instead");
    crash->add_flag_callback(
        "--disk-returns", [&mishap] { mishap = play::Mishap::DiskReturns; },
        "Fill the disk, and free it again a little later in the same game");
    crash->add_flag_callback(
        "--power-cut", [&mishap] { mishap = play::Mishap::PowerCut; },
        "Cut the power instead: what was not synced is lost");

    std::string episode;
    crash->add_option("--episode", episode, "Play only the episode of this name, such as \"first start\"");

    std::string breakage;
    // The check accepts only the map's own keys, so the lookup with at() further down cannot
    // throw.
    crash->add_option("--break", breakage, "Store steps with this fault, and succeed only if a round sees it")
        ->check(CLI::IsMember(play::breakages()));

    // A value here means that the program is to end at once with that code, before any game has
    // been started.
    if (const auto exitCode = host::parseCommandLine(app, argc, argv)) return *exitCode;
    if (verbose) engine::setLogSink([](std::string_view line) { std::cerr << line << '\n'; });
    // A subcommand converts to true if it was the one given, which is known only after parsing.
    // Monkey and crash runs are never drawn, whatever the flags say, and runPlayer turns drawing
    // off for the other two itself.
    options.draw = !undrawn && !*monkey && !*crash;
    std::filesystem::create_directories(options.dataDir);
    const auto player = [&](play::Driver& driver) {
        return *trial ? play::playTrial(driver, level, std::cout) : play::playCampaign(driver, plan, std::cout);
    };
    // The order matters for crash: with a breakage named, it must reach catchBreakage before the
    // plain case. There success is turned round: "crash --break skipped-write --rounds 20"
    // succeeds as soon as one round fails, and fails if all 20 go by unnoticed. As one subcommand
    // is required, the last branch can only be a trial or a campaign, which `player` tells apart.
    const bool succeeded = *run                          ? runScriptFile(script, options)
                           : *tour                       ? runTour(legs, options)
                           : *crash && !breakage.empty() ? play::catchBreakage(options, play::breakages().at(breakage),
                                                                               mishap, rounds, std::cout, episode)
                           : *crash                      ? play::runMishaps(options, mishap, rounds, std::cout, episode)
                           : *monkey                     ? play::runMonkey(options, frames, std::cout)
                                                         : runPlayer(options, player);
    return succeeded ? EXIT_SUCCESS : EXIT_FAILURE;
}
