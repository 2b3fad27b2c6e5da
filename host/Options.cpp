/*
 * Fills a GameOptions from the command line. addGameOptions registers the options on the app, and
 * parseCommandLine then runs the parse, in which each value is checked and stored; a refused one
 * is thrown and ends as an exit code.
 */
#include "host/Options.h"

#include <cstdio>
#include <filesystem>

namespace host {
namespace {

engine::Size parseSize(const std::string& text) {
    constexpr int kSmallest = 240, kLargest = 8192;
    int width = 0, height = 0;
    char extra = 0;
    // The trailing %c must find nothing: 1280x720 gives 2, 1280x720p gives 3 and is refused. Five
    // digits at most keep the numbers from overflowing.
    const bool parsed = std::sscanf(text.c_str(), "%5dx%5d%c", &width, &height, &extra) == 2;
    if (!parsed || height < kSmallest || width < height || width > kLargest) {
        throw CLI::ValidationError("--size", "wants WIDTHxHEIGHT, wider than high, such as 1280x720");
    }
    return {width, height};
}

}  // namespace

// The app keeps references into `options`, so the struct must outlive the parse.
void addGameOptions(CLI::App& app, GameOptions& options) {
    app.add_option_function<std::string>(
           "--data-dir", [&options](const std::string& path) { options.dataDir = std::filesystem::absolute(path); },
           "Folder for the save and the preferences")
        ->type_name("DIR");
    app.add_option_function<std::string>(
           "--size", [&options](const std::string& text) { options.frameSize = parseSize(text); },
           "Size of the picture in pixels")
        ->type_name("WxH");
    app.add_option("--language", options.language, "The device's language, until one is chosen in the game's settings")
        ->check(CLI::IsMember({"cn", "zh", "en", "ru", "de", "es", "kr", "pt", "fr", "jp", "idn"}))
        ->type_name("CODE");
    app.add_option("--seed", options.seed, "Seed of the game's random numbers")->type_name("N");
    app.add_flag("--developer", options.developer, "Show the developer panels");
}

std::optional<int> parseCommandLine(CLI::App& app, int argc, char** argv) {
    app.failure_message([](const CLI::App* failed, const CLI::Error& error) {
        return failed->get_name() + ": " + error.what() + " (see --help)\n";
    });
    try {
        app.parse(argc, argv);
        return std::nullopt;
    } catch (const CLI::ParseError& error) {
        // Help arrives here too, as an error whose exit code is 0; exit() prints the text and
        // returns the code.
        return app.exit(error);
    }
}

}  // namespace host
