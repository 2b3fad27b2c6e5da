// What a battle must remember of the map, and the monsters that appear during a run.

#include <utility>

#include "battle/actor/RoundActor.h"
#include "dungeon/Services.h"
#include "dungeon/map/MapManager.h"
#include "dungeon/scene/ScrollMapScene.h"
#include "model/CharactorData.h"
#include "storage/KeyValueDAO.h"

using namespace engine;
using namespace dungeon;

namespace {
// loadBattleInfo reads the first five entries back together. The last two are read on demand by
// getOldTeamStandStr and getAliveCount.
constexpr char kResultKey[] = "BattleState";
constexpr char kCellKey[] = "BattleMonsterRoomID";
constexpr char kGroupKey[] = "BattleMonsterGroupID";
constexpr char kTeamXKey[] = "TeamPosBeforeBattleX";
constexpr char kTeamYKey[] = "TeamPosBeforeBattleY";
constexpr char kStandKey[] = "BattleTeamPos";
constexpr char kAliveKey[] = "BattleTeamAlive";

// A layer with a key id other than 0 is a hidden room, and its monsters are built with that theme
// instead of the level's.
enumDungeonType themeOf(const ScrollFloorLayer& layer, enumDungeonType levelTheme) {
    return layer.getKeyId() != 0 ? enumDungeonType::HiddenRoom : levelTheme;
}
}  // namespace

// Members and stored entries change together, so loadBattleInfo can rebuild the same state after a
// restart. The casts drop fractions: an x of 310.7 stays so in the member but comes back as 310.
void MapManager::saveBattleCellID(int cell, int group, const Vec2& teamPos) {
    m_BattleCellid = cell;
    m_BattleGroupId = group;
    m_TeamPosBeforeBattle = teamPos;
    KeyValueDAO::saveIntValue(kCellKey, cell);
    KeyValueDAO::saveIntValue(kGroupKey, group);
    KeyValueDAO::saveIntValue(kTeamXKey, static_cast<int>(teamPos.x));
    KeyValueDAO::saveIntValue(kTeamYKey, static_cast<int>(teamPos.y));
}

// Has to run before restoreScrollMap, because restoreFloor compares each monster's group with
// m_BattleGroupId.
void MapManager::loadBattleInfo() {
    m_BattleResult = static_cast<EBattleResult>(KeyValueDAO::loadIntValue(kResultKey));
    m_BattleCellid = KeyValueDAO::loadIntValue(kCellKey);
    m_BattleGroupId = KeyValueDAO::loadIntValue(kGroupKey);
    m_TeamPosBeforeBattle = {KeyValueDAO::loadIntValue(kTeamXKey), KeyValueDAO::loadIntValue(kTeamYKey)};
}

void MapManager::setBattleResult(EBattleResult result) {
    m_BattleResult = result;
    KeyValueDAO::saveIntValue(kResultKey, static_cast<int>(result));
}

// A hero with global id 7 in slot 2 and one with id 9 in slot 0 give "7_2:9_0:". Without a scene
// the string is empty.
std::string MapManager::getTeamStandStr() const {
    std::string stands;
    if (!m_MainScene) return stands;
    for (const RoundActor* hero : m_MainScene->heroList) {
        stands += formatText("%d_%d:", hero->getGlobalID(), hero->getStandingSlot());
    }
    return stands;
}

// Takes a snapshot. The two getters below read it from the store, so they answer for the moment of
// this call and not for the present line-up.
void MapManager::saveTeamPosBeforeBattle() {
    KeyValueDAO::saveValue(kStandKey, getTeamStandStr());
    KeyValueDAO::saveIntValue(kAliveKey, formation().getAliveCount(EnumCampMask::HeroMask, true));
}

std::string MapManager::getOldTeamStandStr() {
    return KeyValueDAO::loadValue(kStandKey);
}

int MapManager::getAliveCount() {
    return KeyValueDAO::loadIntValue(kAliveKey);
}

void MapManager::createMonsterRuntime(int cell, const UnitIds& unitIds, bool startBattle, float hpScale) {
    ScrollFloorLayer* layer = m_MainScene ? m_MainScene->getCurrentFloorLayer() : nullptr;
    if (!layer || !m_entranceFloor) return;

    // Callers may have built the cell from a floor key; the layer knows the real floor.
    const int cellInView = getCellIndex(layer->getFloor(), getRoom(cell), getLoc(cell));
    for (ScrollMapNode* node : insertGroupMonster(themeOf(*layer, m_dungeonType), unitIds, cellInView,
                                                  layer->getKeyId(), m_entranceFloor->monster_lv)) {
        setRandomCharactorSingle(node);
        node->bindTexture();
        // The maximum is scaled first because the current health is then filled up to it: 200 with
        // a scale of 1.5 becomes 300 of 300.
        if (RoundActor* monster = node->getActor(); monster && hpScale != 1) {
            monster->setMaxHP(monster->getMaxHP() * hpScale);
            monster->setCurrentHP(monster->getMaxHP());
            monster->updateHealthBar(0, false, false);
        }
        m_MainScene->addTouchEventByType(node);
        layer->addMapNode(node);
        m_runtimeMonsters.push_back(node);
    }
    // One save after the loop serves the whole group, and it is done before a battle may start.
    saveScrollMap();
    if (startBattle) m_MainScene->tryDirectBattle();
}

// Empties the member while handing the list over, so a second call gets nothing until
// createMonsterRuntime has added more.
MapManager::NodeList MapManager::takeRuntimeMonsters() {
    return std::exchange(m_runtimeMonsters, {});
}

// Needs a scene with a floor in view, since neither pointer is tested here.
ScrollMapNode* MapManager::createMonsterNodeForSummon(int cell, RoundActor* actor) {
    const ScrollFloorLayer& layer = *m_MainScene->getCurrentFloorLayer();
    const MapNodeConfig config = configAt(NodeType::group, cell, actor->getUnitID(), actor->getLevel());
    ScrollMapNode* node = ScrollMapNode::create(config, true, themeOf(layer, m_dungeonType));
    for (const CharactorData* trait : actor->getCharactors()) node->addOptionStr(trait->getCharId());
    // The summoned monster joins the group of the running battle, which is how restoreFloor later
    // tells who was fighting.
    node->setOriginId(takeNodeSerial(), m_BattleGroupId);
    node->setKeyId(layer.getKeyId());
    node->setMonsterStandSlot(actor->getStandingSlot());
    insertMapNode(layer.getFloorIndex(), node);
    return node;
}
