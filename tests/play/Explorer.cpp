/*
 * Steers a dungeon run through the Driver's taps and presses, and reads the game's own map, scene
 * and profile to decide where to press next. A trip starts as a list of gates from a breadth-first
 * search; each leg is then walked along one floor and ended by touching the gate. After every walk
 * or touch, control passes through one settling loop that fights, confirms and answers until the
 * party is idle, so callers can take a resting party for granted. Battles alone are bent directly,
 * by rewriting the fighters' figures on each step.
 */
#include "tests/play/Explorer.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <set>

#include "app/Loading.h"
#include "battle/actor/RoundActor.h"
#include "battle/view/BattleUIManager.h"
#include "dungeon/Services.h"
#include "dungeon/scene/ScrollMapScene.h"
#include "model/HeroData.h"

using namespace engine;
using namespace dungeon;

namespace play {
namespace {

constexpr float kCloseEnough = 130;
constexpr float kBattlePatience = 600;

// Strict on both sides, so an object standing exactly at either end does not count. That lets the
// party walk up to a locked door or barrier that is itself the target.
bool liesBetween(const ScrollMapNode& node, float a, float b) {
    return node.getPositionX() > std::min(a, b) && node.getPositionX() < std::max(a, b);
}

bool canWalk(int floorKey, float from, float to) {
    return std::ranges::none_of(mapModel().getNodes(floorKey), [&](const ScrollMapNode* node) {
        const bool blocks = isAnyOf(node->getType(), NodeType::barrier, NodeType::left_wall, NodeType::right_wall) ||
                            (node->getType() == NodeType::control_door && !node->getIsUnlocked());
        return blocks && liesBetween(*node, from, to);
    });
}

bool isDoing(PlayerAction action) {
    return control().getPlayerAction() == action;
}

}  // namespace

// Breadth first, so the route found passes through the fewest gates. It is empty when the target
// can be reached on foot, and nullopt once every reachable gate has been tried.
std::optional<std::vector<ScrollMapNode*>> findRoute(int floorKey, float x, const ScrollMapNode& target) {
    struct Place {
        int floorKey;
        float x;
        std::vector<ScrollMapNode*> route;
    };
    std::set<const ScrollMapNode*> taken;
    for (std::deque<Place> open{{floorKey, x, {}}}; !open.empty(); open.pop_front()) {
        const Place here = open.front();
        if (here.floorKey == target.getFloorKey() && canWalk(here.floorKey, here.x, target.getPositionX()))
            return here.route;

        for (ScrollMapNode* gate : mapModel().getNodes(here.floorKey)) {
            // The check for linked nodes also guards the front() below, which must not be called
            // on an empty list.
            if (!gate->IsBgDoor() || gate->getIsUsed() || gate->isUndiscovered() || gate->getLinkedNodes().empty())
                continue;
            // The order matters: a gate is marked as taken only once it proves reachable from
            // here. Marked earlier, a gate behind a barrier on this side would be lost to a later
            // place that can walk to it.
            if (!canWalk(here.floorKey, here.x, gate->getPositionX()) || !taken.insert(gate).second) continue;
            const ScrollMapNode& farSide = *gate->getLinkedNodes().front();
            open.push_back({farSide.getFloorKey(), farSide.getPositionX(), here.route});
            open.back().route.push_back(gate);
        }
    }
    return std::nullopt;
}

std::vector<ScrollMapNode*> nodesOfType(enumMapNodeType type) {
    std::vector<ScrollMapNode*> found;
    for (const auto& [key, nodes] : mapModel().getDungeonContainer()) {
        for (ScrollMapNode* node : nodes) {
            if (node->getType() == type) found.push_back(node);
        }
    }
    return found;
}

// The first call returns 9001 and each later one the next number, so levels added in one process
// do not replace each other. Fields not set here keep the values of the entrance floor that is
// copied.
int addTestLevel(const std::vector<std::vector<std::string>>& floors, enumLevelCompleteType goal, int unlockLevel) {
    static int lastId = 9000;
    baseLevelInfo row = *GameData::getDungeonEntranceFloor(1);
    row.groupid = ++lastId;
    row.type = static_cast<int>(goal);
    row.unlock_lv = unlockLevel;
    for (row.floor = 0; row.floor < std::ssize(floors); ++row.floor) {
        std::vector<std::string> rooms = floors[row.floor];
        // Exactly six are needed by the tie below: shorter lists are padded with empty strings,
        // and rooms past the sixth are dropped.
        rooms.resize(6);
        std::tie(row.room1, row.room2, row.room3, row.room4, row.room5, row.room6) =
            std::tie(rooms[0], rooms[1], rooms[2], rooms[3], rooms[4], rooms[5]);
        row.is_entrace = row.floor == 0;
        GameData::addLevelInfo2Map(row);
    }
    return row.groupid;
}

void chooseParty(int level, int heroLevel) {
    HeroList& party = profile().getSelectedHeroList();
    while (std::ssize(profile().getRoster()) < kPartySize) profile().buyHero(profile().getTavernHeroes().front());
    party.assign(profile().getRoster().begin(), profile().getRoster().begin() + kPartySize);
    int slot = 0;
    for (HeroData* hero : party) {
        hero->setStandSlot(slot++);
        hero->setLevel(heroLevel);
        // Comes after setLevel(), so that the figures are worked out from the new level.
        hero->caculateFinalProperty(true);
    }
    profile().savePlayingLevel(level);
}

// ---- Into the run

void Explorer::setOut(int level, int heroLevel) {
    chooseParty(level, heroLevel);
    Loading::gotoLoadingScene(JUMP_NEW_RUN);
    m_driver.waitFor("ScrollMapScene");
    m_driver.waitUntil([] { return isDoing(PlayerAction::Idle); }, "the party to come out of the door");
    m_driver.wait(0.3f);
}

void Explorer::resume() {
    m_driver.waitFor("MenuScene");
    m_driver.tap("startButton");
    m_driver.waitFor("ScrollMapScene");
    m_driver.wait(0.3f);
}

void expectFillsStripUnderWalls(Driver& driver, const std::string& selector) {
    constexpr float kSlack = 1;
    const engine::Node* panel = Driver::find<engine::Node>(selector);
    // The strip belongs to the screen that holds the panel: a dungeon's, or the battle's own.
    const engine::Node* strip = nullptr;
    for (const engine::Node* holder = panel; holder && !strip; holder = holder->getParent())
        strip = holder->getChildByTag(BattleUIManager::kBottomAreaTag);
    if (!strip || !panel) return driver.noteProblem("no strip under the walls, or no " + selector);
    // Only the part of the strip inside the window has to be covered. With the slack of 1, a panel
    // starting at 0.8 passes where the strip starts at 0, and one starting at 1.5 is reported.
    const engine::Rect want = strip->getWorldBox().intersected({engine::Vec2{}, engine::winSize()});
    const engine::Rect have = panel->getWorldBox();
    if (have.minX() > want.minX() + kSlack || have.minY() > want.minY() + kSlack ||
        have.maxX() < want.maxX() - kSlack || have.maxY() < want.maxY() - kSlack) {
        driver.noteProblem(
            engine::formatText("%s leaves part of the strip under the walls empty: %.0f, %.0f to %.0f, %.0f", selector,
                               have.minX(), have.minY(), have.maxX(), have.maxY()));
    }
}

ScrollMapScene& Explorer::scene() {
    return *mapModel().getMainScene();
}

bool Explorer::isOnMap() {
    return mapModel().getMainScene() && !director().isInTransition();
}

float Explorer::partyX() {
    return scene().getFirstOne(false)->getPositionX();
}

// ---- Moving

void Explorer::walkTowards(float x) {
    // The side is fixed before the press, so that passing x shows as a change of side. The walk
    // also ends when the action is no longer Walking, as when a battle breaks in; the button is
    // released in either case.
    const bool right = x > partyX();
    const std::optional<Vec2> button = m_driver.locate(right ? "Button_right" : "Button_left");
    if (!button) return;
    m_driver.press(*button);
    m_driver.waitUntil([&] { return !isDoing(PlayerAction::Walking) || (x > partyX()) != right; }, "the walk to end",
                       60);
    m_driver.release();
}

bool Explorer::walkAlongFloor(float x) {
    for (int attempts = 0; attempts < 40 && isOnMap() && scene().getFirstOne(false); ++attempts) {
        if (std::abs(partyX() - x) <= kCloseEnough) return true;
        // Aims 65 short of x on the party's own side, which leaves room for stopping early or
        // overrunning. For x = 1000 the aim is 935 coming from 400, and 1065 coming from 1500;
        // both lie well within 130.
        walkTowards(x + (x > partyX() ? -kCloseEnough : kCloseEnough) / 2);
        settle();
        // An unlocked door that has not been used yet is opened in passing, and the next attempt
        // walks on from there.
        for (const ScrollMapNode* door : nodesOfType(NodeType::control_door)) {
            if (door->getParent() && door->getIsNear() && door->getIsUnlocked() && !door->getIsUsed()) touch(door);
        }
    }
    m_driver.noteProblem(formatText("the party did not get to x = %.0f", x));
    return false;
}

// Returns false without noting a problem when there is no route; a walk that fails does note one.
bool Explorer::goTo(ScrollMapNode* target) {
    // Holds a reference for the whole trip, since the battles and floor changes on the way could
    // otherwise release the target before its position is read at the end.
    const RefPtr<ScrollMapNode> keep = target;
    const auto route = findRoute(scene().getcurrentFloor(), partyX(), *target);
    if (!route) return false;
    for (ScrollMapNode* gate : *route) {
        // Something else may stand in front of the gate and take the first touches.
        for (int attempts = 0; attempts < 6 && isDoing(PlayerAction::Idle); ++attempts) {
            if (!walkAlongFloor(gate->getPositionX())) return false;
            touch(gate);
            // Settling is left out once the gate has taken the party in. It would wait until the
            // party is idle on the far side, and this loop would then walk towards the same gate
            // again.
            if (!isAnyOf(control().getPlayerAction(), PlayerAction::IntoGate, PlayerAction::ChangingFloor)) settle();
        }
        settle();
    }
    return walkAlongFloor(target->getPositionX());
}

bool Explorer::use(ScrollMapNode* target) {
    if (!goTo(target)) return false;
    touch(target);
    settle();
    return true;
}

void Explorer::touch(const ScrollMapNode* node) {
    const Node* body = node->getChildByTag(ScrollMapNode::kBodyTag);
    if (!body) return m_driver.noteProblem("the object has no body to touch");
    const Rect box = body->getWorldBox();
    // High up on a door, over the heads of whatever stands before it.
    m_driver.tap(node->IsBgDoor() ? box.origin + box.size.at({0.5f, 0.85f}) : box.center());
}

// ---- Fighting

void Explorer::winBattle() {
    // waitUntil() calls its condition before every step, so these figures are renewed throughout
    // the fight, also for fighters who join later. Heroes are healed in full each time, while
    // enemies stay at 1 health with no damage or dodge.
    m_driver.waitUntil(
        [] {
            control().setIsAutoFight(true);
            for (RoundActor* hero : scene().livingOf(EnumCampMask::HeroMask)) {
                hero->setCurrentHP(hero->getMaxHP());
                hero->setDamage(std::max(hero->getDamage(), 100.0f));
            }
            for (RoundActor* enemy : scene().livingOf(EnumCampMask::EnemyMask)) {
                enemy->setCurrentHP(1);
                enemy->setDamage(0);
                enemy->setDodge(0);
            }
            return !scene().isBattleStarted();
        },
        "the battle to be won", kBattlePatience);
}

void Explorer::loseBattle() {
    // The reverse of winBattle(), renewed on every step in the same way. The end is read from the
    // party's action, and BattleStart still counts as fighting.
    m_driver.waitUntil(
        [] {
            control().setIsAutoFight(true);
            for (RoundActor* enemy : scene().livingOf(EnumCampMask::EnemyMask)) {
                enemy->setCurrentHP(enemy->getMaxHP());
                enemy->setDamage(1e5f);
            }
            for (RoundActor* hero : scene().livingOf(EnumCampMask::HeroMask)) {
                hero->setDamage(0);
                hero->setDeathRes(0);
            }
            return !isDoing(PlayerAction::Battle) && !isDoing(PlayerAction::BattleStart);
        },
        "the battle to be lost", kBattlePatience);
}

void Explorer::settle() {
    // Counts passes, not time: 200 idle passes make 20 seconds, but a battle or a tap within a
    // pass adds its own. Leaving the map ends the loop without a problem.
    for (int tenths = 0; tenths < 200 && isOnMap(); ++tenths) {
        if (scene().isBattleStarted()) {
            winBattle();
        } else if (Driver::sees("btn_continue")) {
            m_driver.tap("btn_continue");
        } else if (Driver::sees("QuestionDialog")) {
            m_driver.tap(Driver::sees("LC_Button_confirm") ? "LC_Button_confirm" : "questionList/button#0");
        } else if (isDoing(PlayerAction::Idle) && !scene().isLevelCompleteOwed()) {
            return;
        }
        m_driver.wait(0.1f);
    }
    if (isOnMap()) m_driver.noteProblem("the party never came to rest");
}

}  // namespace play
