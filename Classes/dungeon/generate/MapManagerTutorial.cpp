// The nine lessons. Each is staged on the numbered slots of the tutorial level's one layout.

#include "battle/actor/RoundActor.h"
#include "config/ids/Devices.h"
#include "config/ids/Items.h"
#include "dungeon/Services.h"
#include "dungeon/map/MapManager.h"
#include "dungeon/scene/ScrollMapScene.h"
#include "model/HeroData.h"
#include "model/ItemGameObject.h"
#include "tasks/TutorialManager.h"

using namespace engine;
using namespace dungeon;

namespace {

// One thing to stand on a numbered slot. The order of the fields matters, because monster(),
// food() and trap() fill them by position. `weakened` is used for groups only.
struct Prop {
    NodeType type;
    int slot;
    int unitId = 0;
    int level = MapManager::kNoLevel;
    float weakened = 0;
    std::vector<int> contents{};
};

// `checkPoints` is stated by hand and not derived from the props: the ninth lesson has two
// monsters but one check point. A new prop may therefore need a new count as well.
struct Lesson {
    int doorSlot;
    std::vector<Prop> props;
    int checkPoints;
    std::vector<int> hints;
    std::vector<int> heroes;       // of the tutorial's five, front first
    bool heroesOnlyWatch = false;  // all but the first
    int startingFood = 0;
    bool allowsHeads = false;
    bool allowsBag = false;
    bool allowsRunaway = false;
};

Prop monster(int slot, int unitId, float weakened = 0, int level = 1) {
    return {NodeType::group, slot, unitId, level, weakened};
}

Prop food(int slot) {
    return {NodeType::item, slot, item::kTutorialFood};
}

Prop trap(int slot) {
    return {NodeType::trap, slot, device::kTutorialTrap};
}

Prop chest(int slot, int unitId, std::vector<int> contents) {
    // Fields are named here because `level` and `weakened` in between keep their defaults.
    return {.type = NodeType::chest, .slot = slot, .unitId = unitId, .contents = std::move(contents)};
}

// Lessons are numbered from 1. The table is built on the first call and lives until the program
// ends, so callers may hold on to the pointer.
const Lesson* findLesson(int number) {
    static const std::vector<Lesson> kLessons = {
        {.doorSlot = 3, .props = {{NodeType::guide_point, 5}}, .checkPoints = 1, .hints = {101}, .heroes = {0}},
        {.doorSlot = 3, .props = {food(2), food(4), food(6)}, .checkPoints = 3, .hints = {102}, .heroes = {0}},
        {.doorSlot = 2,
         .props = {trap(4), trap(5), trap(6), trap(7), trap(8)},
         .checkPoints = 5,
         .hints = {109, 110, 111, 112},
         .heroes = {0},
         .startingFood = 3,
         .allowsHeads = true},
        {.doorSlot = 3, .props = {monster(5, 20151, 0.5f)}, .checkPoints = 1, .hints = {103, 120}, .heroes = {0}},
        {.doorSlot = 3,
         .props = {monster(5, 20250, 0.6f)},
         .checkPoints = 1,
         .hints = {107, 108},
         .heroes = {0, 1, 2},
         .heroesOnlyWatch = true},
        {.doorSlot = 2,
         .props = {chest(3, device::kIronChest, {27010, 27011}),
                   chest(4, device::kSilverChest, {27012, 27013}),
                   chest(5, device::kGoldChest, {27014, 26023}),
                   {NodeType::tutorial, 6, 119},
                   monster(7, 20150),
                   monster(7, 20050)},
         .checkPoints = 2,
         .hints = {113, 114, 119},
         .heroes = {0},
         .allowsBag = true},
        {.doorSlot = 2, .props = {monster(3, 20450, 0.2f, 4)}, .checkPoints = 1, .hints = {115}, .heroes = {3}},
        {.doorSlot = 2,
         .props = {monster(3, 20450, 0.2f), monster(3, 20450, 0.2f), monster(3, 20050), monster(3, 20050)},
         .checkPoints = 4,
         .hints = {116},
         .heroes = {3, 4}},
        {.doorSlot = 2,
         .props = {monster(3, 20152), monster(3, 20251)},
         .checkPoints = 1,
         .hints = {117, 118},
         .heroes = {0, 3},
         .allowsRunaway = true},
    };
    // Number 9 gives index 8, the last entry; 0 and 10 give null.
    return number >= 1 && number <= std::ssize(kLessons) ? &kLessons[number - 1] : nullptr;
}

}  // namespace

// Everything left from the previous lesson is reset before the lesson itself matters, so an
// unknown number still yields an empty scene with the bag, running away and head touching switched
// off.
void MapManager::loadTutorialLevel(int number) {
    TutorialManager& tutorial = *TutorialManager::getInstance();
    const Lesson* lesson = findLesson(number);

    m_MainScene->clearBattleGround();
    m_MainScene->heroList.clear();
    drops().setLeftMoney(0);
    drops().setLeftWater(0);
    inventory().clearAllItemGOs(ContainerBag, true);
    tutorial.setRunningLessonId(number);
    tutorial.setCheckedPoint(0);

    m_IsEnableRetreat = false;
    m_IsEnableBag = lesson && lesson->allowsBag;
    m_IsEnableRunaway = lesson && lesson->allowsRunaway;
    m_IsEnableTouchHead = lesson && lesson->allowsHeads;
    // The icon and the go-home button are refreshed only after the flags have their new values.
    ui().setBagIcon(m_IsEnableBag);
    m_MainScene->checkGoHomeBtn();

    generateFixMapNode();
    // An unknown number keeps the bare layout, without a door or props.
    if (!lesson) return;

    createAtSlot(NodeType::main_door, lesson->doorSlot);
    // Only groups that were really created advance this counter. The four monsters of the eighth
    // lesson share slot 3 and stand at 0, 1, 2 and 3.
    int standSlot = 0;
    for (const Prop& prop : lesson->props) {
        ScrollMapNode* node = createAtSlot(prop.type, prop.slot, prop.unitId, 0, prop.level);
        if (!node) continue;
        // Chests and tutorial nodes do not count towards progress. In the sixth lesson that leaves
        // the two monsters, which matches its two check points.
        node->setIsCheckPoint(!isAnyOf(prop.type, NodeType::chest, NodeType::tutorial));
        node->setFixedEquipmentIds(prop.contents);
        if (prop.type != NodeType::group) continue;
        node->setMonsterStandSlot(standSlot);
        // The counter rises only here, after the stand slot was set, so both calls get the same
        // number.
        node->setOriginId(standSlot++, 0);
        node->reduceToturMonster(prop.weakened);
    }
    tutorial.setPointCount(lesson->checkPoints);
    for (const int hint : lesson->hints) tutorial.resetTutorial(hint, false);
    // The bag was emptied above, so the third lesson, the only one with starting food, begins with
    // just these three.
    if (lesson->startingFood > 0) {
        inventory().tryAddItemGO(ItemGameObject::create(ItemObject::create(item::kTutorialFood, lesson->startingFood)),
                                 ContainerBag);
    }
}

void MapManager::loadTutorialRole(int number) {
    const HeroList& cast = TutorialManager::getInstance()->getLessonHeroes();
    // The whole cast recovers, including heroes who sit this lesson out.
    for (HeroData* hero : cast) hero->recover();
    // This is a reference to the profile's own list, so clearing and filling it changes the
    // selected party directly.
    HeroList& party = profile().getSelectedHeroList();
    party.clear();

    // A save made just after the last lesson still gets its first hero.
    constexpr int kAfterLastLesson = 10;
    const Lesson* lesson = findLesson(number == kAfterLastLesson ? 1 : number);
    // Other numbers outside the table leave the party empty.
    if (!lesson) return;

    for (const int index : lesson->heroes) {
        // A cast shorter than the lesson expects is tolerated: the missing hero is skipped and
        // those behind move up. If index 1 of {0, 1, 2} yields no fighter, hero 2 stands in slot
        // 1.
        RoundActor* fighter = index < std::ssize(cast) ? RoundActor::create(cast[index].get()) : nullptr;
        if (!fighter) continue;
        // The party is still empty for the first fighter, who therefore keeps skills and speed. In
        // the fifth lesson hero 0 acts while heroes 1 and 2 only stand by.
        if (lesson->heroesOnlyWatch && !party.empty()) {
            fighter->setIsNoSkill(true);
            fighter->setSpeed(0);
        }
        // The size is read before the hero is added, so slots run from 0 without gaps.
        fighter->setStandingSlot(static_cast<int>(party.size()));
        party.push_back(cast[index]);
        m_MainScene->placeHero(fighter);
    }
    updateHeroZoder();
}
