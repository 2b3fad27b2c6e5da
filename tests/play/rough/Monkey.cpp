#include "tests/play/rough/Monkey.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "battle/actor/RoundActor.h"
#include "devtools/ControlPanel.h"
#include "devtools/EQPConfigLayer.h"
#include "devtools/levelTestPanel.h"
#include "dungeon/Services.h"
#include "dungeon/scene/ScrollMapScene.h"
#include "engine/input/InputDispatcher.h"
#include "model/ItemGameObject.h"
#include "tasks/TutorialManager.h"
#include "tests/play/BattleErrands.h"
#include "tests/play/Explorer.h"
#include "ui/ModalLayer.h"

using namespace engine;
using namespace dungeon;

namespace play {
namespace {

// After so many acts in one place the monkey wants to leave it, and after so many more it is taken to be shut in.
constexpr int kActsUntilBored = 250;
constexpr int kActsUntilStuck = kActsUntilBored + 700;

constexpr std::array kWaysOut{"closeHelp", "LC_Button_confirm", "LC_yes_btn", "btn_continue", "LC_btn_dead", "fuwei",
                              "btnClose",  "complete",          "huicheng",   "Button_start", "startButton"};

// Buttons that confirm, buy or close, which an impatient player taps twice: each must act once.
constexpr std::array kDecisive{"LC_yes_btn",   "LC_no_btn",    "LC_ok_btn",      "btnClose",         "btnClose_panel",
                               "close",        "closeHelp",    "Button_6",       "LC_btn_confirm",   "LC_btn_revive",
                               "Button_2",     "Button_2_0_0", "Button_del",     "btn_batch_sell",   "LC_btn_dead",
                               "btn_continue", "LC_btn_no",    "Button_upgrade", "LC_Button_forging"};

bool isDecisive(const std::string& name) {
    if (contains(kDecisive, name)) return true;
    std::string lower = name;
    std::ranges::transform(lower, lower.begin(), [](unsigned char letter) { return std::tolower(letter); });
    return std::ranges::any_of(std::array{"confirm", "close", "buy", "yes"},
                               [&lower](const char* word) { return lower.find(word) != std::string::npos; });
}

// They throw away the profile or the run that the monkey has got into.
constexpr std::array kRarelyTapped{"restartBtnName", "huicheng"};

const std::array<std::string, 9> kTypedTexts{"Maud",     "BRANNOCH", "%s%n%d", "'; DROP TABLE Hero;--", "<<a|b>>\"\\",
                                             "勇者の剣", "[color=",  " ",      std::string(300, 'W')};

// The nodes in front of the front-most veil.
std::vector<Node*> uncovered(std::vector<Node*> nodes) {
    const auto veil =
        std::ranges::find_if(nodes.rbegin(), nodes.rend(), [](Node* node) { return dynamic_cast<ModalLayer*>(node); });
    if (veil != nodes.rbegin()) nodes.erase(nodes.begin(), veil.base());
    return nodes;
}

bool isControl(const Node& node) {
    const auto* widget = dynamic_cast<const Widget*>(&node);
    return widget && widget->acceptsTouchAt(node.getWorldBox().center());
}

// What the game's own listeners test touches against: map objects, fighters, icons and cards.
bool isThing(const Node& node) {
    return dynamic_cast<const Armature*>(&node) || dynamic_cast<const Sprite*>(&node) ||
           dynamic_cast<const ImageView*>(&node);
}

// Changes whenever the player gets anywhere: another screen, a fight begun or over, the next lesson.
std::string place() {
    const Scene* scene = director().getRunningScene();
    std::string name = screen::className(*scene);
    for (const Node* layer : scene->getChildren()) {
        if (dynamic_cast<const Layer*>(layer))
            return name + screen::className(*layer) + (control().isBattleRunning() ? " in battle" : "");
    }
    return name;
}

template <class Panel>
bool isShown(const char* className) {
    const auto* panel = Driver::find<Panel>(className);
    return panel && panel->getIsShow();
}

// A developer panel lies over the whole of its screen, and only its own switch puts it away.
bool developerPanelIsShown() {
    return isShown<EQPConfigLayer>("EQPConfigLayer") || isShown<levelTestPanel>("levelTestPanel") ||
           isShown<ControlPanel>("ControlPanel");
}

bool heroAwaitsOrders() {
    const RoundActor* actor = control().isBattleRunning() ? control().getControlActor() : nullptr;
    return actor && actor->getRoundState() == enumRoundState::WaitingForPlayer;
}

}  // namespace

void Monkey::playUntil(std::uint64_t step) {
    while (director().getStepCount() < step && !m_isStuck) {
        watchProgress();
        m_actsInPlace > kActsUntilBored&& chance(60) ? tryToLeave() : act();
    }
}

void Monkey::watchProgress() {
    if (std::exchange(m_place, place()) != place()) m_actsInPlace = 0;
    // A lesson is left only by doing as it says, which the campaign's player proves possible.
    if (Explorer::isOnMap() && mapModel().isTutorial() && !Driver::sees("ModalLayer")) m_actsInPlace = 0;
    m_isStuck = ++m_actsInPlace > kActsUntilStuck;
    if (m_isStuck) m_driver.noteProblem("no way out of " + m_place + ":\n" + screen::dump());
}

void Monkey::act() {
    if (director().isInTransition() || Driver::sees("Loading")) return chance(10) ? tap(anywhere()) : m_driver.step(20);
    if (chance(25) && tapIfSeen("startButton")) return;
    if (EditBox::focused() && chance(50)) return typeSomething();
    if (chance(50) && !Driver::sees("ModalLayer") && (actInDungeon() || actOnRegionMap())) return;

    const int roll = below(100);
    logLine(formatText("monkey, roll %d", roll));
    if (roll < 68) return tapSomething();
    if (roll < 76) return tapTwice();
    if (roll < 81) return holdSomething();
    if (roll < 90) return dragSomething();
    if (roll < 93) return tap(anywhere());
    if (roll < 95) return wheelSomething();
    if (roll < 97) return leaveAndReturn();
    if (roll < 99) return m_driver.key(Key::Back);
    m_driver.wait(below(4));
}

// ---- A little purpose, without which it would never see the far end of a floor

bool Monkey::actInDungeon() {
    if (!Explorer::isOnMap()) return false;
    if (control().isBattleRunning()) {
        if (!heroAwaitsOrders() || !tapIfSeen(formatText("skillbtn_%d", below(5)))) m_driver.step(40);
        return true;
    }
    std::vector<Vec2> near;
    for (const ScrollMapNode* node : mapModel().getNodes(Explorer::scene().getcurrentFloor())) {
        const Node* body = node->getChildByTag(ScrollMapNode::kBodyTag);
        if (body && node->getParent() && node->getIsNear() && !node->getIsUsed())
            near.push_back(body->getWorldBox().center());
    }
    if (!near.empty() && chance(50)) {
        tap(near[below(near.size())]);
        return true;
    }
    // It keeps to one direction for a good while.
    const bool right = (director().getStepCount() / 1500) % 3 != 2;
    const Node* button = Driver::find(right ? "Button_right" : "Button_left");
    if (button) m_driver.hold(button->getWorldBox().center(), 0.3f * (1 + below(6)));
    return button != nullptr;
}

bool Monkey::actOnRegionMap() {
    if (!Driver::sees("InstanceScene")) return false;
    if (std::ssize(profile().getPreparedHeroes()) == kPartySize) return chance(40) && tapIfSeen("Button_start");
    return tapIfSeen(formatText("HeadListLayer/head_%d", below(6)));
}

void Monkey::tryToLeave() {
    if (Explorer::isOnMap() && control().isBattleRunning() && chance(80) && actInDungeon()) return;
    if (developerPanelIsShown() && (tapIfSeen("GM") || tapIfSeen("developerPanelButton"))) return;
    if (chance(15)) return m_driver.key(Key::Back);
    std::vector<Vec2> ways;
    for (const Node* node : uncovered(screen::visibleNodes())) {
        if (contains(kWaysOut, node->getName())) ways.push_back(node->getWorldBox().center());
    }
    if (ways.empty()) return tapSomething();
    tapDecisively(ways[below(ways.size())]);
}

// ---- Gestures

void Monkey::tap(Vec2 point) {
    constexpr std::array kPauses{0, 1, 3, 8, 15, 15, 25, 40};
    m_driver.press(point);
    m_driver.release();
    m_driver.step(kPauses[below(kPauses.size())]);
}

std::optional<Vec2> Monkey::anyDecisive() {
    std::vector<Vec2> buttons;
    for (const Node* node : uncovered(screen::visibleNodes())) {
        if (isDecisive(node->getName()) && isControl(*node)) buttons.push_back(node->getWorldBox().center());
    }
    if (buttons.empty()) return std::nullopt;
    return buttons[below(buttons.size())];
}

bool Monkey::tapIfSeen(const std::string& selector) {
    const Node* node = Driver::find(selector);
    if (node) tap(node->getWorldBox().center());
    return node != nullptr;
}

void Monkey::tapSomething() {
    const Target target = pickTarget();
    const std::string name = target.name.substr(target.name.find('/') + 1);
    isDecisive(name) ? tapDecisively(target.point) : tap(target.point);
}

// Twice, in the same step or a step or two apart, and then mostly a pause.
void Monkey::tapDecisively(Vec2 point) {
    for (int tapCount = 0; tapCount < 2; ++tapCount) {
        input().beginTouch(point);
        input().endTouch(point);
        m_driver.step(below(3));
    }
    m_driver.step(below(20));
}

// Within one step, as a slow frame delivers them: on the same place, or on two that were both there before the first;
// often the second is a confirm or close button, as when a player asks for something and at once thinks better of it.
void Monkey::tapTwice() {
    const Vec2 first = pickTarget().point;
    std::optional<Vec2> second;
    if (chance(50)) second = first;
    if (!second && chance(50)) second = anyDecisive();
    if (!second) second = pickTarget().point;
    for (const Vec2 point : {first, *second}) {
        input().beginTouch(point);
        input().endTouch(point);
        m_driver.step(below(3));
    }
    m_driver.wait(0.2f);
}

void Monkey::holdSomething() {
    m_driver.press(pickTarget().point);
    m_driver.step(below(80));
    if (chance(15)) m_driver.key(Key::Back);
    if (chance(15)) leaveAndReturn();
    chance(15) ? input().cancelTouch() : m_driver.release();
    m_driver.step(below(15));
}

void Monkey::dragSomething() {
    const Vec2 from = pickTarget().point;
    const Vec2 to = chance(50) ? pickTarget().point : anywhere();
    m_driver.drag(from, to, chance(40) ? 0.7f : 0);
}

// The target is drawn before the notches, one statement each: the order of a call's arguments is the compiler's.
void Monkey::wheelSomething() {
    const Vec2 point = pickTarget().point;
    m_driver.wheel(point, below(9) - 4.f);
}

void Monkey::typeSomething() {
    if (chance(60)) return m_driver.type(kTypedTexts[below(kTypedTexts.size())]);
    m_driver.key(chance(60) ? Key::Backspace : Key::Enter);
}

void Monkey::leaveAndReturn() {
    m_driver.game().enterBackground();
    m_driver.step(below(10));
    m_driver.game().enterForeground();
    m_driver.step();
}

// ---- Aim

Vec2 Monkey::anywhere() {
    const auto x = static_cast<float>(below(static_cast<std::size_t>(winSize().width)));
    return {x, static_cast<float>(below(static_cast<std::size_t>(winSize().height)))};
}

Monkey::Target Monkey::pickTarget() {
    std::vector<Node*> nodes = chance(90) ? uncovered(screen::visibleNodes()) : screen::visibleNodes();
    const auto isWanted = chance(72) ? isControl : isThing;
    std::erase_if(nodes, [&](const Node* node) {
        return !isWanted(*node) || !director().getVisibleRect().contains(node->getWorldBox().center()) ||
               (contains(kRarelyTapped, node->getName()) && !chance(5));
    });
    if (nodes.empty()) return {anywhere(), {}};

    // The least tried of a few, which lean towards the front.
    std::vector<Target> few;
    for (int drawn = 0; drawn < 3; ++drawn) {
        const Node* node = nodes[std::max({below(nodes.size()), below(nodes.size())})];
        few.push_back({node->getWorldBox().center(), node->getParent()->getName() + '/' + node->getName()});
    }
    Target target = std::ranges::min(few, {}, [this](const Target& one) { return m_tries[one.name]; });
    ++m_tries[target.name];
    logLine(formatText("monkey, step %d: %s", director().getStepCount(), target.name));
    return target;
}

}  // namespace play
