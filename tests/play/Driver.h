#pragma once

#include <memory>

#include "engine/Engine.h"
#include "host/Game.h"
#include "tests/play/Screen.h"

namespace host {
class LocalServer;
class Window;
}  // namespace host

namespace play {

enum class Network {
    Offline,
    InProcess,  // the server's logic answers in this process, a step later
    Tls,        // a real brannoch-server answers; each step waits for it
};

struct DriverOptions : host::GameOptions {
    Network network = Network::Offline;
    bool draw = false;             // off-screen GL, which shot() needs
    std::string pictureDir{};      // where picture() saves; empty for nowhere
    bool askBeforePaying = false;  // the channel's payment sheet, which waits for a tap on it
};

// Plays the real game on a stepped clock, through real input only. Selectors are those of screen::find(); points are
// design points from the lower left. A verb that cannot be carried out notes a problem and returns false, as do a
// placeholder picture, a raw text key, a missing widget and a report to the assertion printer.
class Driver {
public:
    static constexpr float kPatience = 20;  // seconds of game time

    explicit Driver(const DriverOptions& options);
    ~Driver();

    // --- Time
    void step(int count = 1);
    void beforeEachStep(std::function<void()> observer) { m_stepObserver = std::move(observer); }
    void wait(float seconds);
    bool waitUntil(const std::function<bool()>& condition, const std::string& what, float seconds = kPatience);
    // Until it is visible and no change of screen is under way.
    bool waitFor(const std::string& selector, float seconds = kPatience);
    bool waitGone(const std::string& selector, float seconds = kPatience);

    // --- Looking
    static bool sees(const std::string& selector) { return screen::find(selector) != nullptr; }
    template <class T = engine::Node>
    static T* find(const std::string& selector) {
        return dynamic_cast<T*>(screen::find(selector));
    }
    std::string textOf(const std::string& selector);
    // The middle of the node once it has appeared and come to rest.
    std::optional<engine::Vec2> locate(const std::string& selector);

    // --- Acting. Each verb ends with a short pause, as a person's would.
    bool tap(const std::string& selector);
    void tap(engine::Vec2 point) { hold(point, 0); }
    void tap(const engine::Node* node) { tap(node->getWorldBox().center()); }
    bool hold(const std::string& selector, float seconds);
    void hold(engine::Vec2 point, float seconds);
    // Rests on `from` for `holdSeconds` first, as a long press needs.
    void drag(engine::Vec2 from, engine::Vec2 to, float holdSeconds = 0);
    void press(engine::Vec2 point);
    void moveTo(engine::Vec2 point);
    void release();
    void type(const std::string& text);
    void key(engine::Key key);
    void wheel(engine::Vec2 point, float notches);
    host::Game& game() { return *m_game; }

    // With Network::Tls, as if the server had died.
    void stopServer();

    // --- Pictures
    bool shot(const std::string& file);
    // The window as it is drawn now; empty unless drawing.
    engine::Image takePicture();
    // One stop of the tour: checks the screen and, when pictures are wanted, saves it as NAME.png.
    void picture(const std::string& name);
    host::Window* window() const { return m_window.get(); }

    // --- Problems
    void noteProblem(const std::string& problem);
    bool hasProblems() const { return !m_problems.empty(); }
    std::vector<std::string> takeProblems();

private:
    void connect();
    void checkTexts();
    void checkFitting(bool asReaderSees = true);
    bool shot(const std::string& file, bool asReaderSees);

    DriverOptions m_options;
    std::unique_ptr<host::Window> m_window;
    std::unique_ptr<host::LocalServer> m_server;
    std::unique_ptr<host::Game> m_game;
    std::vector<std::string> m_problems;
    std::string m_picture;  // the picture being judged, named with what is found on it
    std::function<void()> m_stepObserver;
    engine::Vec2 m_finger;
};

}  // namespace play
