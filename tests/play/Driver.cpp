#include "tests/play/Driver.h"

#include <algorithm>
#include <array>
#include <thread>

#include "devtools/ButtonCustom.h"
#include "engine/base/Background.h"
#include "engine/input/InputDispatcher.h"
#include "engine/render/ImageFile.h"
#include "host/LocalServer.h"
#include "host/Window.h"
#include "server/GameServer.h"
#include "storage/DBManager.h"
#include "tests/play/Overlaps.h"

using namespace engine;

namespace play {
namespace {

constexpr std::int64_t kStartMillis = 1'780'315'200'000;  // noon on 1 June 2026
constexpr int kPressSteps = 2;
constexpr int kDragSteps = 12;
constexpr float kPause = 0.25f;
constexpr float kSettleSeconds = 1.5f;
constexpr float kLocatePatience = 5;

int toSteps(float seconds) {
    return static_cast<int>(std::lround(seconds / Director::kStepSeconds));
}

// What the game reports, by design, of what the developer panels let a developer do; with the panels on, these are no
// fault of the game's.
constexpr std::array kForeseenByThePanels{
    "[error]error unitid[",                        // an item id that the tables lack, typed or in the suit range
    "[error]myDiscovery < wanted_task_unlock_lv",  // bounties asked for before they are unlocked
    "[error]existTask(taskid) ",                   // bounties asked for again while the last are still posted
    "[error][error] illegal tid ",                 // a hint asked for after the tutorial rows were deleted
    "[error]PM()->getDiscoveryLv() < 1[",          // the castle's repair of the progress that was reset
};

bool isForeseenByThePanels(const std::string& report) {
    // The tutorial rows read back after they were deleted: none is there, which is reported without words.
    if (report == "[error]") return true;
    return std::ranges::any_of(kForeseenByThePanels, [&](const char* text) { return report.starts_with(text); });
}

}  // namespace

Driver::Driver(const DriverOptions& options) : m_options(options) {
    setProblemSink([this](const std::string& problem) {
        if (!m_options.developer || !isForeseenByThePanels(problem)) noteProblem(problem);
    });
    setBackgroundThreadsEnabled(false);
    clock::setSource([] { return kStartMillis + static_cast<std::int64_t>(director().getStepCount()) * 1000 / 60; });
    // As the program does, so that the save's opening is played as it happens there.
    DBManager::getInstance()->openAhead(options.dataDir);
    connect();
    if (options.draw) {
        std::string error;
        m_window = host::Window::open(options.frameSize, host::Window::Mode::Offscreen, error);
        if (!m_window) noteProblem(error);
    }
    m_game = std::make_unique<host::Game>(options);
    m_game->channel().setAskBeforePaying(options.askBeforePaying);
    if (!m_game->launch()) noteProblem("the game did not start");
    step();
}

Driver::~Driver() {
    m_game.reset();
    setProblemSink({});
}

void Driver::connect() {
    host::goOffline();
    if (m_options.network == Network::Tls) {
        m_server = host::LocalServer::start(m_options.serverFolder());
        m_server ? m_server->connectGame() : noteProblem("the server did not start");
    } else if (m_options.network == Network::InProcess) {
        http().setResponder(
            [server = std::make_shared<server::GameServer>(m_options.serverFolder())](const HttpRequest& request) {
                const auto answer =
                    server->answer(request.url.substr(request.url.find('/', sizeof "https://")), request.body);
                return HttpResponse{.code = answer ? 200 : 400, .body = answer.value_or("")};
            });
    }
}

void Driver::stopServer() {
    m_server.reset();
}

void Driver::step(int count) {
    while (count-- > 0) {
        if (m_stepObserver) m_stepObserver();
        director().step();
        // Real answers take real time, and game time must not run away from them.
        while (m_options.network == Network::Tls && http().getPendingCount() > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            scheduler().runPostedCalls();
        }
    }
}

void Driver::wait(float seconds) {
    step(toSteps(seconds));
    checkTexts();
}

bool Driver::waitUntil(const std::function<bool()>& condition, const std::string& what, float seconds) {
    for (int stepsLeft = toSteps(seconds); !condition(); step()) {
        if (stepsLeft-- > 0) continue;
        noteProblem("waited in vain for " + what);
        return false;
    }
    checkTexts();
    return true;
}

bool Driver::waitFor(const std::string& selector, float seconds) {
    return waitUntil([&] { return !director().isInTransition() && sees(selector); }, selector, seconds);
}

bool Driver::waitGone(const std::string& selector, float seconds) {
    return waitUntil([&] { return !sees(selector); }, selector + " to go", seconds);
}

std::string Driver::textOf(const std::string& selector) {
    return waitFor(selector, kLocatePatience) ? screen::textOf(*find(selector)) : std::string();
}

std::optional<Vec2> Driver::locate(const std::string& selector) {
    if (!waitFor(selector, kLocatePatience)) return std::nullopt;
    const RefPtr<Node> node = find(selector);
    Rect box = node->getWorldBox();
    for (int stepsLeft = toSteps(kSettleSeconds); stepsLeft > 0; --stepsLeft) {
        step(kPressSteps);
        if (std::exchange(box, node->getWorldBox()) == node->getWorldBox()) break;
    }
    if (director().getVisibleRect().contains(box.center())) return box.center();
    noteProblem(selector + " is off the screen");
    return std::nullopt;
}

bool Driver::tap(const std::string& selector) {
    return hold(selector, 0);
}

bool Driver::hold(const std::string& selector, float seconds) {
    const std::optional<Vec2> point = locate(selector);
    if (point) hold(*point, seconds);
    return point.has_value();
}

void Driver::hold(Vec2 point, float seconds) {
    press(point);
    step(toSteps(seconds));
    release();
    wait(kPause);
}

void Driver::drag(Vec2 from, Vec2 to, float holdSeconds) {
    press(from);
    step(toSteps(holdSeconds));
    for (int done = 1; done <= kDragSteps; ++done) moveTo(from + (to - from) * (static_cast<float>(done) / kDragSteps));
    release();
    wait(kPause);
}

void Driver::press(Vec2 point) {
    input().beginTouch(m_finger = point);
    step(kPressSteps);
}

void Driver::moveTo(Vec2 point) {
    input().moveTouch(m_finger = point);
    step();
}

void Driver::release() {
    input().endTouch(m_finger);
    step();
}

void Driver::type(const std::string& text) {
    if (waitUntil([] { return EditBox::focused() != nullptr; }, "an edit box to take the keyboard", kLocatePatience))
        input().typeText(text);
    wait(kPause);
}

void Driver::key(Key key) {
    input().releaseKey(key);
    wait(kPause);
}

void Driver::wheel(Vec2 point, float notches) {
    input().turnWheel(point, notches);
    wait(kPause);
}

bool Driver::shot(const std::string& file) {
    return shot(file, true);
}

Image Driver::takePicture() {
    return m_window ? m_window->takePicture() : Image{};
}

bool Driver::shot(const std::string& file, bool asReaderSees) {
    checkTexts();
    checkFitting(asReaderSees);
    const bool saved = m_window && savePng(m_window->takePicture(), file);
    if (!saved) noteProblem("cannot save a picture as " + file);
    return saved;
}

void Driver::picture(const std::string& name) {
    wait(kPause);
    const bool asReaderSees = name.find("developer") == std::string::npos;
    m_picture = name;
    if (m_window && !m_options.pictureDir.empty()) {
        shot(m_options.pictureDir + '/' + name + ".png", asReaderSees);
    } else {
        checkFitting(asReaderSees);
    }
    m_picture.clear();
}

void Driver::checkTexts() {
    for (const Node* node : screen::visibleNodes()) {
        const std::string text = screen::textOf(*node);
        const bool isRaw = text.find("LC_") != std::string::npos || text.starts_with("lc_");
        if (isRaw && !dynamic_cast<const EditBox*>(node))
            noteProblem("raw text key in \"" + node->getName() + "\": " + text);
    }
}

namespace {

// The label that shows a node's words: the node itself, or the part that a text widget or a button draws them with.
const Label* wordsOf(const Node& node) {
    if (const auto* text = dynamic_cast<const Text*>(&node)) return text->getLabel();
    if (const auto* button = dynamic_cast<const Button*>(&node)) return button->getTitleLabel();
    return dynamic_cast<const Label*>(&node);
}

// A button that the window's edge cuts through cannot be pressed whole; one parked wholly outside is only away, one
// in a scrolling view is meant to pass under its edge, and the developer panels stand at fixed shares of the window.
bool isCutByWindow(const Node& node) {
    constexpr float kSlack = 4;
    const auto* button = dynamic_cast<const Button*>(&node);
    if (!button || !button->isTouchEnabled() || dynamic_cast<const ButtonCustom*>(&node)) return false;
    for (const Node* above = node.getParent(); above; above = above->getParent()) {
        if (dynamic_cast<const ScrollView*>(above)) return false;
    }
    const Rect box = node.getWorldBox();
    const Rect window{Vec2{}, winSize()};
    const bool inside = box.minX() >= -kSlack && box.minY() >= -kSlack && box.maxX() <= window.maxX() + kSlack &&
                        box.maxY() <= window.maxY() + kSlack;
    return box.intersects(window) && !inside;
}

// A button centres its picture and title only as it is drawn; the tour's look at them must not wait for that.
void centreParts(Button& button) {
    Node& picture = *button.getRenderer();
    Label& title = *button.getTitleLabel();
    const Vec2 offset = title.getPosition() - picture.getPosition();
    picture.setPosition(button.getContentSize().center());
    title.setPosition(picture.getPosition() + offset);
}

}  // namespace

// Where pictures are or would be taken: a text too big for its box, or one drawn over another, is a fault of the
// look, judged there. The developer panels stand at fixed shares of the window over the screen and are judged only
// by their sizes; on every other screen a text must also be seen whole and apart from its neighbours.
void Driver::checkFitting(bool asReaderSees) {
    const std::vector<Node*> nodes = screen::visibleNodes();
    for (Node* node : nodes) {
        if (auto* button = dynamic_cast<Button*>(node)) centreParts(*button);
    }
    for (const Node* node : nodes) {
        const Label* label = wordsOf(*node);
        if (!label || !label->isVisible() || !label->overflows()) continue;
        const std::string& where = label == node ? node->getParent()->getName() : node->getName();
        noteProblem("text too big for its box in \"" + where + "\": " + label->getString());
    }
    for (const Node* node : nodes) {
        if (!isCutByWindow(*node)) continue;
        const Rect box = node->getWorldBox();
        noteProblem(formatText("a control cut by the window's edge: \"%s\" at %.0f, %.0f, %.0f by %.0f",
                               node->getName(), box.minX(), box.minY(), box.size.width, box.size.height));
    }
    if (!asReaderSees) return;
    for (const screen::Overlap& overlap : screen::overlappingTexts(nodes))
        noteProblem("texts over each other: " + overlap.describe());
    for (const std::string& fault : screen::cutTexts(nodes)) noteProblem("a text seen in part: " + fault);
    for (const std::string& fault : screen::crowdedTexts(nodes)) noteProblem("a text too close: " + fault);
    for (const std::string& fault : screen::textsUnderHints(nodes)) noteProblem("a text covered: " + fault);
    for (const std::string& fault : screen::textsUnderPictures(nodes)) noteProblem("a text covered: " + fault);
    for (const std::string& fault : screen::controlsUnderToasts(nodes)) noteProblem("a control covered: " + fault);
}

void Driver::noteProblem(const std::string& problem) {
    const std::string where = m_picture.empty() ? problem : problem + " (in " + m_picture + ")";
    if (!contains(m_problems, where)) m_problems.push_back(where);
}

std::vector<std::string> Driver::takeProblems() {
    return std::exchange(m_problems, {});
}

}  // namespace play
