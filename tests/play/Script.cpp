/*
 * Runs a script by turning each of its lines into calls on the driver. The first word picks a
 * function from kVerbs, which pulls its own arguments from the same Command, in the order they are
 * written, and returns whether it could carry them out. An unknown verb or a false result ends the
 * script with a noted problem. Journey objects fill a table by name, from which the verb "do"
 * picks.
 */
#include "tests/play/Script.h"

#include <iomanip>
#include <iostream>
#include <sstream>

#include "tests/play/Driver.h"

using namespace engine;

namespace play {
namespace {

// Created on first use, so that journeys at namespace scope in other source files can register
// whatever the order of static initialization.
std::map<std::string, std::function<void(Driver&)>>& journeys() {
    static std::map<std::string, std::function<void(Driver&)>> all;
    return all;
}

// One line of a script.
struct Command {
    Driver& driver;
    // Every read moves this stream on, so arguments must be read in the order they stand on the
    // line.
    std::istringstream words;
    std::ostream& out;

    // Text in double quotes counts as one word, which is how a selector with spaces is written. At
    // the end of the line the result is empty.
    std::string word() {
        std::string text;
        words >> std::quoted(text);
        return text;
    }
    std::string rest() {
        std::string text;
        std::getline(words >> std::ws, text);
        return text;
    }
    float number(float fallback) { return Value{word()}.asFloat(fallback); }

    // Two numbers, or a selector.
    std::optional<Vec2> place() {
        // A leading digit means coordinates: "300 200" is a point, while "btnClose" is looked up
        // by the driver. "-5" starts with no digit and is taken for a selector.
        const std::string first = word();
        if (first.empty()) return std::nullopt;
        if (!std::isdigit(static_cast<unsigned char>(first[0]))) return driver.locate(first);
        return Vec2{Value{first}.asFloat(), number(0)};
    }

    template <class Act>
    bool at(Act act) {
        // The place is read before `act` runs, because `act` may read further words, such as the
        // seconds of "hold".
        const std::optional<Vec2> point = place();
        if (point) act(*point);
        return point.has_value();
    }
};

bool drag(Command& command) {
    const std::optional<Vec2> from = command.place();
    return from && command.at([&](Vec2 to) { command.driver.drag(*from, to, command.number(0)); });
}

bool pressKey(Command& command) {
    const std::map<std::string, Key> keys{{"back", Key::Back}, {"backspace", Key::Backspace}, {"enter", Key::Enter}};
    const auto key = keys.find(command.word());
    if (key != keys.end()) command.driver.key(key->second);
    return key != keys.end();
}

bool travel(Command& command) {
    const auto journey = journeys().find(command.word());
    if (journey != journeys().end()) journey->second(command.driver);
    return journey != journeys().end();
}

template <bool (Driver::*kWait)(const std::string&, float)>
bool await(Command& command) {
    // Read in a statement of its own: as two arguments of one call, the selector and the number
    // could be read in either order.
    const std::string selector = command.word();
    return (command.driver.*kWait)(selector, command.number(Driver::kPatience));
}

// Verbs with nothing to look up end in ", true" and so count as carried out.
const std::map<std::string, bool (*)(Command&)> kVerbs{
    {"tap", [](Command& c) { return c.at([&](Vec2 point) { c.driver.tap(point); }); }},
    {"hold", [](Command& c) { return c.at([&](Vec2 point) { c.driver.hold(point, c.number(1)); }); }},
    {"press", [](Command& c) { return c.at([&](Vec2 point) { c.driver.press(point); }); }},
    {"move", [](Command& c) { return c.at([&](Vec2 point) { c.driver.moveTo(point); }); }},
    {"wheel", [](Command& c) { return c.at([&](Vec2 point) { c.driver.wheel(point, c.number(-1)); }); }},
    {"release", [](Command& c) { return c.driver.release(), true; }},
    {"drag", drag},
    {"type", [](Command& c) { return c.driver.type(c.rest()), true; }},
    {"key", pressKey},
    {"wait", [](Command& c) { return c.driver.wait(c.number(1)), true; }},
    {"wait-for", await<&Driver::waitFor>},
    {"wait-gone", await<&Driver::waitGone>},
    {"background", [](Command& c) { return c.driver.game().enterBackground(), true; }},
    {"foreground", [](Command& c) { return c.driver.game().enterForeground(), true; }},
    {"do", travel},
    {"dump", [](Command& c) { return static_cast<bool>(c.out << screen::dump() << std::flush); }},
    {"shot", [](Command& c) { return c.driver.shot(c.word()); }},
};

}  // namespace

// A second journey with the same name replaces the first.
Journey::Journey(const std::string& name, std::function<void(Driver&)> travel) {
    journeys()[name] = std::move(travel);
}

// Blank lines and lines starting with "#" are skipped but still counted, so the number in a
// problem matches the script. Words that a verb does not read are dropped with their Command.
bool runScript(Driver& driver, std::istream& script, std::ostream& out) {
    int lineNumber = 0;
    for (std::string line; std::getline(script, line);) {
        ++lineNumber;
        Command command{driver, std::istringstream(line), out};
        const std::string name = command.word();
        if (name.empty() || name.starts_with('#')) continue;
        const auto verb = kVerbs.find(name);
        if (verb != kVerbs.end() && verb->second(command)) continue;
        driver.noteProblem(formatText("line %d could not be carried out: %s", lineNumber, line));
        return false;
    }
    return true;
}

}  // namespace play
