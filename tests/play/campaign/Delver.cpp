/*
 * Steers a party through a dungeon in short legs: settle whatever is going on, feed the wounded,
 * pick the nearest errand and advance one step towards it. Nothing is planned beyond one leg,
 * because a fight, a question or a new room may change the map, so each leg looks for errands and
 * routes afresh. Touches are counted in m_touches, and both openErrands and obstacleBefore skip a
 * node once it is given up, which keeps a refused touch from holding the party for ever.
 */
#include "tests/play/campaign/Delver.h"

#include <algorithm>
#include <cmath>

#include "battle/actor/RoundActor.h"
#include "config/TextUtil.h"
#include "config/ids/Items.h"
#include "dungeon/Services.h"
#include "dungeon/scene/QuestionDialog.h"
#include "dungeon/scene/ScrollMapScene.h"
#include "model/ItemGameObject.h"
#include "tasks/TutorialManager.h"
#include "tests/play/campaign/BagPages.h"
#include "tests/play/campaign/Popups.h"
#include "tests/play/campaign/Tactics.h"

using namespace engine;
using namespace dungeon;

namespace play {
namespace {

constexpr int kMostLegs = 3000;
constexpr int kMostTouches = 5;
constexpr float kArmsLength = 260;
constexpr float kStairsCost = 20000;  // more than the longest floor, or two errands may take turns for ever
constexpr float kFedEnough = 0.6f;
constexpr float kFedForHome = 0.85f;
constexpr int kFoodToSpare = 8;
constexpr int kEquipmentLesson = 6;
// Far enough up the bottomless tower to see its floors come round again.
constexpr int kHighEnough = 41;

std::vector<RoundActor*> party() {
    std::vector<RoundActor*> living = Explorer::scene().livingOf(EnumCampMask::HeroMask);
    std::ranges::sort(living, {}, &RoundActor::getStandingSlot);
    return living;
}

int foodInBag() {
    ItemIcons food;
    return inventory().findAllFoodInBag(food);
}

// An endless map never counts as won, so reaching its goal does not narrow the errands to one
// floor.
bool isWon() {
    return profile().getMissionStatus() == enumMissionState::Won && !mapModel().isEndless();
}

// Health is summed over the living: four heroes at 0.25 give 1.0 and turn the party back, while
// three at 0.5 give 1.5 and go on.
bool isGoingBadly() {
    float health = 0;
    for (const RoundActor* hero : party()) health += hero->getHpRatio();
    return party().size() < 3 || health < 1.2f;
}

bool isInTheWay(const ScrollMapNode& node, float x) {
    const auto [left, right] = std::minmax({Explorer::partyX(), x});
    return node.getPositionX() > left && node.getPositionX() < right;
}

bool hasRoomFor(const ScrollMapNode& loot) {
    return isAnyOf(loot.getUnitId(), item::kGold, item::kWater) ||
           (loot.getItemGameObject() && inventory().hasEnoughSpace(ContainerBag, loot.getItemGameObject())) ||
           inventory().getEmptyCount(ContainerBag) > 0;
}

bool isWorthAVisit(const ScrollMapNode& node) {
    using enum enumMapNodeType;
    if (node.getIsUsed() || node.getKeyId() != 0) return false;
    if (mapModel().isEndless() && node.getFloorKey() != Explorer::scene().getcurrentFloor()) return false;
    if (node.getType() == item) return hasRoomFor(node);
    if (node.getType() == trap) return mapModel().isTutorial();
    // Without a parent a statue or heap cannot yet be judged, so it counts as worth a visit until
    // the party gets there.
    if (isAnyOf(node.getType(), statue, dump)) return node.getDialogId() != 0 || !node.getParent();
    return isAnyOf(node.getType(), group, chest, box, pack, controller, guide_point);
}

// Stand-ins for the rooms not yet seen, so that routes can be found to them.
std::vector<RefPtr<ScrollMapNode>> unseenRooms() {
    std::vector<RefPtr<ScrollMapNode>> marks;
    for (int floor = 0; floor < mapModel().getFloorCount(); ++floor) {
        for (int room = 0; room < mapModel().getRoomCount(); ++room) {
            if (!mapModel().isNeedRoomCover(floor, room)) continue;
            MapNodeConfig config;
            // Slot is one of the types that advance walks through and does not touch. Floor 2,
            // room 3 gives cell 231, at 3.35 room widths.
            config.type = NodeType::slot;
            config.cellId = floor * 100 + room * 10 + 1;
            config.x = (room + 0.35f) * MapManager::kRoomWidth;
            marks.emplace_back(ScrollMapNode::create(config, false, {}));
        }
    }
    return marks;
}

std::vector<RefPtr<ScrollMapNode>> waysOn() {
    std::vector<RefPtr<ScrollMapNode>> ways;
    const int floor = Explorer::scene().getcurrentFloor();
    for (ScrollMapNode* gate : nodesOfType(NodeType::exit_door)) {
        // In a tower of 60 floors the exit is taken from floor 41, in one of 30 from floor 29;
        // below that only the stairs on this floor lead on.
        const bool isLast = floor >= std::min(kHighEnough, mapModel().getFloorCount() - 1);
        if (!mapModel().isEndless() || (gate->getFloorKey() == floor && isLast)) ways.emplace_back(gate);
    }
    if (!ways.empty() || !mapModel().isEndless()) return ways;
    for (ScrollMapNode* stairs : nodesOfType(NodeType::up_door)) {
        if (stairs->getFloorKey() == floor) ways.emplace_back(stairs);
    }
    return ways;
}

bool isHarmful(const std::string& result) {
    constexpr std::array kHarms{101, 102, 107, 108, 109, 111, 203, 206, 207, 213, 214, 215};
    constexpr int kFirstAmbush = 500, kLastAmbush = 601;
    return std::ranges::any_of(text::splitNonEmpty(result, ":"), [&](const std::string& entry) {
        const int event = text::toInt(entry.substr(1));
        return contains(kHarms, event) || (event >= kFirstAmbush && event <= kLastAmbush);
    });
}

// Gems and holy water are kept for the dead, and food unless there is plenty.
bool isTooDear(const std::string& cost) {
    return text::contains(cost, "9999") || text::contains(cost, "[water]") ||
           (text::contains(cost, "80000") && foodInBag() < kFoodToSpare);
}

}  // namespace

void Delver::playRun() {
    for (int legs = 0; legs < kMostLegs && !m_driver.hasProblems(); ++legs) {
        settle();
        if (!Explorer::isOnMap()) return;
        if (profile().isUnlock2XSpeed() && profile().getTimeScale() == 1) m_driver.tap("Button_sudu");
        feedParty(kFedEnough);
        // Once the goal is met, poor health no longer matters here, because openErrands then
        // leaves only what is unguarded on this floor.
        const Errand errand = isWon() || !isGoingBadly() ? nextErrand() : nullptr;
        if (!errand) return goHome();
        advance(*errand);
    }
    if (!m_driver.hasProblems()) m_driver.noteProblem("the run does not end");
}

void Delver::playLessons() {
    for (int legs = 0; legs < kMostLegs && !m_driver.hasProblems(); ++legs) {
        settle();
        if (!Explorer::isOnMap()) return;
        const bool isRunning = TutorialManager::getInstance()->getLessonStatus() == LESSON_RUNNING;
        // Feeding starts with a tap on a hero's panel, so it waits until the lesson allows that
        // touch.
        if (isRunning && mapModel().getIsEnableTouchHead()) feedParty(kFedEnough);
        const Errand errand = isRunning ? nextErrand() : nullptr;
        // Having nothing to do is normal between lessons, so this waits and does not go home as
        // playRun does.
        if (!errand) {
            m_driver.wait(1);
            continue;
        }
        if (errand->getType() == NodeType::group) wearLessonLoot();
        advance(*errand);
    }
    if (!m_driver.hasProblems()) m_driver.noteProblem("the lessons do not end");
}

// ---- Between errands

void Delver::settle() {
    // Counts passes, each of which waits at least a tenth of a second. The order of the checks
    // matters, since a popup may cover the buttons that are tested after it.
    constexpr int kMostTenths = 600;
    for (int tenths = 0; Explorer::isOnMap() && !m_driver.hasProblems(); ++tenths) {
        if (tenths == kMostTenths) return m_driver.noteProblem("the party never came to rest");
        const PlayerAction action = control().getPlayerAction();
        if (dismissPopup(m_driver)) continue;
        if (Driver::sees("LC_btn_dead")) {
            m_driver.tap("LC_btn_dead");
        } else if (isAnyOf(action, PlayerAction::Battle, PlayerAction::BattleStart)) {
            fightByHand(m_driver);
            m_driver.wait(2);  // for the loot to land
        } else if (Driver::sees("btn_continue")) {
            m_driver.tap("btn_continue");
        } else if (Driver::sees("QuestionDialog")) {
            answerQuestion();
        } else if (action == PlayerAction::Idle && Driver::sees("fuwei")) {
            m_driver.tap("fuwei");
        } else if ((action == PlayerAction::Idle && !Explorer::scene().isLevelCompleteOwed()) ||
                   (mapModel().isTutorial() && party().empty())) {
            // An owed level completion keeps the loop waiting even when the party is idle. In a
            // lesson, a party with no one living counts as settled whatever the action, which
            // hands control back to playLessons.
            return;
        }
        m_driver.wait(0.1f);
    }
}

void Delver::answerQuestion() {
    if (Driver::sees("QuestionDialog/LC_Button_confirm")) {
        m_driver.tap("QuestionDialog/LC_Button_confirm");
        return;
    }
    const baseDialogInfo* question =
        GameData::getDialogInfoFromMap(Driver::find<QuestionDialog>("QuestionDialog")->getDialogId());
    const std::array answers{std::pair{question->condition_1, question->result_1},
                             std::pair{question->condition_2, question->result_2},
                             std::pair{question->condition_3, question->result_3}};
    const auto button = [](int index) { return formatText("answer_%d/button", index); };
    // Lower is better and the first field weighs most, so a dim button is the last resort, and a
    // harmful answer at a fair cost (0, 0, 1) beats a harmless one that is too dear (0, 1, 0). On
    // a tie the first answer wins.
    const auto drawbacks = [&](int index) {
        const auto& [cost, result] = answers[index];
        return std::tuple(!Driver::find<Button>(button(index))->isBright(), isTooDear(cost), isHarmful(result));
    };
    m_driver.tap(button(std::ranges::min({0, 1, 2}, {}, drawbacks)));
    m_driver.wait(0.3f);
}

void Delver::feedParty(float toShare) {
    for (int slot = 0; slot < std::ssize(party()); ++slot) {
        if (party()[slot]->getHpRatio() < toShare && foodInBag() > 0) feed(slot, toShare);
    }
}

void Delver::feed(int slot, float toShare) {
    constexpr int kMostBites = 8;
    const RoundActor* eater = party()[slot];
    m_driver.tap(formatText("select_hero_panel/slot_%d", slot));
    m_driver.tap("DynamicExpandBox/0");
    m_driver.wait(0.4f);
    if (!Driver::sees("Bag")) return;
    for (int bites = 0; bites < kMostBites && eater->getHpRatio() < toShare; ++bites) {
        // The icons are looked up again for each bite, because the one tapped last may be gone.
        ItemIcons food;
        if (inventory().findAllFoodInBag(food) == 0) break;
        tapBagItem(m_driver, food.front());
    }
    m_driver.tap("btnClose");
    m_driver.wait(0.4f);
}

void Delver::wearLessonLoot() {
    const bool hasLoot = inventory().getTotalItemCount(ContainerBag) > 0;
    if (!hasLoot || TutorialManager::getInstance()->getRunningLessonId() != kEquipmentLesson) return;
    m_driver.tap("btn_bag");
    m_driver.wait(1);
    dismissPopups(m_driver);
    m_driver.tap("LC_Button_equip_all");
    m_driver.tap("btnClose");
    m_driver.wait(1);
}

void Delver::goHome() {
    feedParty(kFedForHome);
    if (isWon()) {
        m_driver.tap("complete");
    } else {
        m_driver.tap("huicheng");
        m_driver.tap("LC_yes_btn");
    }
}

// ---- Errands

bool Delver::isGivenUp(const ScrollMapNode* node) const {
    const auto touches = m_touches.find(node);
    return touches != m_touches.end() && touches->second >= kMostTouches;
}

std::vector<Delver::Errand> Delver::openErrands() {
    std::vector<Errand> errands;
    for (const auto& [floorKey, nodes] : mapModel().getDungeonContainer()) {
        for (ScrollMapNode* node : nodes) {
            // Whether a statue or a heap has anything to say shows only on its own floor.
            const bool isMute = isAnyOf(node->getType(), NodeType::statue, NodeType::dump) && !isWorthAVisit(*node);
            // A mute statue or heap goes straight to the touch limit while it still has its
            // parent. Otherwise, once the party had left the floor and the parent was gone,
            // isWorthAVisit would accept it again and send the party back.
            if (isMute && node->getParent() && !isGivenUp(node)) {
                m_touched.emplace_back(node);
                m_touches[node] = kMostTouches;
            }
            if (isWorthAVisit(*node) && !isGivenUp(node)) errands.emplace_back(node);
        }
    }
    if (!isWon()) return errands;

    // With the goal met, only what lies on this floor with nothing guarding it.
    const int floor = Explorer::scene().getcurrentFloor();
    // A group counts against itself, so no more fights are picked, and a group standing between
    // the party and an item rules out the item.
    std::erase_if(errands, [floor](const ScrollMapNode* errand) {
        return errand->getFloorKey() != floor ||
               std::ranges::any_of(mapModel().getNodes(floor), [&](const ScrollMapNode* node) {
                   return node->getType() == NodeType::group &&
                          (node == errand || isInTheWay(*node, errand->getPositionX()));
               });
    });
    return errands;
}

Delver::Errand Delver::nextErrand() {
    const auto nearest = [](const std::vector<Errand>& errands) {
        Errand best;
        float leastCost = INFINITY;
        for (ScrollMapNode* errand : errands) {
            const auto route = findRoute(Explorer::scene().getcurrentFloor(), Explorer::partyX(), *errand);
            if (!route) continue;
            const ScrollMapNode* first = route->empty() ? errand : route->front();
            // A chest 3000 away on this floor costs 3000; one behind a single staircase 500 away
            // costs 20500, however near it lies to that staircase.
            const float cost = route->size() * kStairsCost + std::abs(first->getPositionX() - Explorer::partyX());
            if (cost < leastCost) std::tie(best, leastCost) = std::pair(errand, cost);
        }
        return best;
    };
    Errand errand = nearest(openErrands());
    // After a met goal or in a lesson there is no way on to look for: null sends playRun home and
    // makes playLessons wait.
    if (errand || isWon() || mapModel().isTutorial()) return errand;
    // On a discovery level the party heads for rooms still covered, elsewhere for the doors that
    // lead on.
    return nearest(Explorer::scene().getLevelType() == enumLevelCompleteType::Discovery ? unseenRooms() : waysOn());
}

ScrollMapNode* Delver::obstacleBefore(const ScrollMapNode& goal) const {
    ScrollMapNode* first = nullptr;
    for (ScrollMapNode* node : mapModel().getNodes(goal.getFloorKey())) {
        const bool needsATouch = isAnyOf(node->getType(), NodeType::trap, NodeType::control_door) && !node->getIsUsed();
        // Each hit moves the far bound closer, so the nearest one is left whatever the node order:
        // with the party at 0 and the goal at 1000, a trap at 700 gives way to one at 300, and not
        // the reverse.
        if (needsATouch && !isGivenUp(node) && isInTheWay(*node, (first ? first : &goal)->getPositionX())) first = node;
    }
    return first;
}

// Needs an errand that findRoute can reach from here, as nextErrand has just checked, since the
// route is read without a test.
void Delver::advance(ScrollMapNode& errand) {
    const auto route = findRoute(Explorer::scene().getcurrentFloor(), Explorer::partyX(), errand);
    ScrollMapNode* goal = route->empty() ? &errand : route->front();
    if (ScrollMapNode* obstacle = obstacleBefore(*goal)) goal = obstacle;

    const float ahead = goal->getPositionX() - Explorer::partyX();
    if (isAnyOf(goal->getType(), NodeType::group, NodeType::guide_point, NodeType::slot)) {
        // These are met by walking through them, so the target lies 10 beyond: from 1000 to a
        // group at 1500 it is 1510.
        return m_walker.walkTowards(goal->getPositionX() + std::copysign(10.f, ahead));
    }
    // Stops 200 short, inside the reach of 260, so that a later leg can touch: from 1000 to a
    // chest at 2000 the target is 1800.
    if (std::abs(ahead) > kArmsLength)
        return m_walker.walkTowards(goal->getPositionX() - std::copysign(kArmsLength - 60, ahead));

    // Stored before the touch, since the touch may take the node off the map and its pointer is
    // still used below.
    m_touched.emplace_back(goal);
    m_walker.touch(goal);
    // A touch that went to something in front of a door is no fault of the door's.
    if (!goal->IsBgDoor()) ++m_touches[goal];
    if (goal->getIsUsed()) m_driver.wait(1.5f);  // for the loot to land
}

}  // namespace play
