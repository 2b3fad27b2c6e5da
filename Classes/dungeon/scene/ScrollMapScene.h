#pragma once

#include <map>
#include <string>

#include "battle/BattleTypes.h"
#include "battle/flow/RoundBattleScene.h"
#include "dungeon/map/DungeonEnums.h"
#include "dungeon/map/ScrollMapNode.h"
#include "dungeon/scene/ScrollFloorLayer.h"
#include "engine/Engine.h"
#include "ui/TapGuard.h"

class ItemObject;
class MapControlDialog;
class MsgInfoBox;
class PageExpander;
class RoundActor;
class TaskPanel;
class TipController;

// The dungeon screen: it walks the party over the floors that MapManager holds, and hosts their battles in place.
// What the party is doing is the battle controller's PlayerAction; most of this class moves it from one to the next.
class ScrollMapScene : public RoundBattleScene {
public:
    using NodeList = engine::RefVector<ScrollMapNode>;
    // The level's experience on the level-complete panel.
    static constexpr char kLevelExperienceName[] = "level_experience";

    static engine::Scene* createScene();
    ScrollMapScene();
    ~ScrollMapScene() override;
    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void update(float dt) override;
    bool onTouchBegan(const engine::Touch& touch) override;
    void onTouchMoved(const engine::Touch& touch) override;
    void onTouchEnded(const engine::Touch& touch) override;

    // ---- The run
    ScrollFloorLayer* getCurrentFloorLayer() const { return m_currentFloorLayer; }
    // The floor key in view, and the room that the party was last seen to enter.
    int getcurrentFloor() const;
    int getcurrentRoom() const { return m_currentRoom; }
    enumLevelCompleteType getLevelType() const { return m_levelType; }
    // Asks the next save point to write the run file.
    void setisNeedSaveMap(bool needed) { m_isNeedSaveMap = needed; }
    // True when the level's goal is met, now or earlier. Met by a fight just won, the goal is kept at once, but its
    // panel waits until the party is back, paid and its level-ups have risen.
    bool checkDungeonComplete(bool byWonFight = false);
    // The goal is met, and its panel is still to come up.
    bool isLevelCompleteOwed() const { return m_isLevelCompleteOwed; }
    void leaveDungeon();

    // ---- The party
    // Gives a new fighter its body and enlists it, on the floor in view.
    void placeHero(RoundActor* hero);
    // The front hero; with `any` false, the first that lives.
    RoundActor* getFirstOne(bool any) const;
    // The mean position of the living heroes on the floor.
    engine::Vec2 getTeamLocation() const;
    // As the battle layer sorts, and outside a battle stores the heroes' new slots.
    void sortRoleByStandSlot(EnumCampMask camp) override;
    void moveAllHeroToStandSlot(bool animate);
    // Walks the heroes to slots that have just been changed.
    void rearrangeParty();
    // Points per step. A zero direction means the way the party faces.
    static float getMoveSpeed(const engine::Vec2& direction);
    void updateTeamPos(bool followersOnly);
    void stopMove(bool all);
    // Lets the first hero whose trait fires say so.
    RoundActor* tryTriggerCharactor(int traitId);

    // ---- Map objects
    void addTouchEventByType(ScrollMapNode* node);
    void addItem2Map(ScrollMapNode* node, const engine::Vec2& position, bool addToLayer, bool saveMap);
    // Hides an object until the battle ends.
    void hideMapNode(ScrollMapNode* node);
    // Starts a random event: id 0 takes the next in the queue, and a `presetChoice` other than -1 replays that answer.
    void triggerAccident(int eventId, bool save, int presetChoice);

    // ---- Battles
    // Fights the monsters that an event has just brought onto the map.
    void tryDirectBattle();
    void onBattleStop(EBattleResult result) override;
    void onMonsterDead(RoundActor* fighter) override;
    // The dungeon stays sharp behind its dialogs.
    void showGaussianBur() override {}
    void hideGaussianBur() override {}

    // ---- Panels
    MapControlDialog* showMapControlDialog();
    void checkGoHomeBtn();
    void updateBlessIcon();
    void updateLineMap();
    void openOrCloseHalo();
    engine::Button* getRetreatButton() const { return m_retreatButton; }
    TaskPanel* getTaskPanel() const { return m_taskPanel; }

    // ---- Tutorial
    void startLesson(int lesson);
    void resetLesson() override;
    std::vector<engine::Rect> topFurniture() const override;

private:
    using LayerList = engine::RefVector<ScrollFloorLayer>;

    // Set-up and resume
    void createPageExpander();
    void onFullYesClicked();
    static void tryToMakeup();
    void addMapBackground();
    void enterRun();
    static bool hasPlayableMap();
    void startNewRun();
    void resumeOnMap();
    void resumeInBattle();
    void resumeAccident();
    void restoreDungeon();
    void firstLoadDungeon(enumMapMode mode, int lesson);
    void prepareLoadMapNode();
    void prepareFloorNodes(int floorKey);
    void scheduleSavePoint();
    bool hasLeftStage();
    void saveAndRedraw();
    static void markPartyInDungeon();
    static void giveDifficultyBlessing();
    MapControlDialog* hud() const;
    void enableMoveButtons(bool left, bool right);
    void releaseMoveButtons();
    // A copy, so that the caller may add and remove objects while it walks the list.
    NodeList floorNodes() const;
    std::vector<RoundActor*> livingHeroes() const;

    // The party
    void loadHero2ScrollMap(int lesson);
    engine::Vec2 toFloor(const engine::Vec2& screenPos) const;
    void stepParty();
    void walkToSlot(RoundActor* hero, const engine::Vec2& target);
    void regainControl();
    void walkParty(bool followersOnly, bool walking);
    void walkThroughGate(bool entering);
    void moveHeroToGate(ScrollMapNode* gate);
    void moveHeroOutFromGate(ScrollMapNode* gate);
    ScrollMapNode* getPairDoor() const;
    void scheduleArrivalPoll();
    void checkArrival();
    // What a won fight still owes each hero: the party has it once it is back on the map.
    int owedBattleExp() const;
    void payBattleExp();
    void gatherLootLeftAbout();
    // Pays the party and shows what it earned.
    void awardBattleExp();
    void passThroughGate();
    void finishLeavingGate();

    // The room check
    bool checkRoom(bool isStep);
    void checkGuideMarks();
    bool enterRoom(int floorKey, int room, bool isStep);
    void keepPartyBetweenWalls();
    enum class Encounter { None, Minor, Halt, Battle };
    Encounter meetNode(ScrollMapNode* node, float partyX, bool isStep);
    int closedChests() const;
    void blockParty(ScrollMapNode* obstacle, float partyX);
    bool isAccidentAllowed() const;
    void engage(ScrollMapNode* monster, float partyX, float distance);

    // Floors
    ScrollFloorLayer* layerFor(int floorKey);
    void showFloor(ScrollFloorLayer* layer, const engine::Vec2& position);
    void checkToFloor(int floorKey, const engine::Vec2& position);
    void startCheckLayer(int target, bool overSeveralFloors);
    void loadTempFloor(int floor, const engine::Vec2& position);
    void startEnterRoom();
    void moveObjectLayer(const engine::Vec2& offset);
    void carryHeroesToCurrentFloor();
    void slideFloors(const engine::Vec2& offset);
    void finishFloorChange();

    // Fog of war and the mini-map
    void createLightRender();
    void initVisionRadius(float scale);
    void setLamplight(bool on);
    void renderLight();
    void addHalo(ScrollMapNode* node);
    void recycleHalo();
    void tryUpdateLineMap(ScrollMapNode* node);
    void updateHeroMapPos();

    // Map objects
    void checkNearItem(bool discover);
    void setNearItem(ScrollMapNode* node);
    void resetNearItem(ScrollMapNode* node);
    bool checkNoMiddleBarrier(float fromX, float toX) const;
    bool tryCollectMapItem(ScrollMapNode* node, bool byTouch);
    void refuseForFullBag();
    void gainItem(ScrollMapNode* node);
    void checkItemInfo(float dt);
    void onTouchDevice(ScrollMapNode* node);
    void onTouchDeviceAfterDialog(int answer);
    void nameDistantObject(ScrollMapNode* node);
    void useDevice(ScrollMapNode* node, int answer);
    void showTutorialMarker(ScrollMapNode* node);
    void startDigMode();
    void stopDigMode();
    void hideNearDevice(int cell);
    void revealNearDevice();
    void removeMapNode(ScrollMapNode* node);
    void onReceivedSelectAnswer(int answer);

    // Touches
    void showPassCondition();
    void setMapNodeTouchEnabled(ScrollMapNode* node, bool enabled);
    bool onMapNodeTouchBegan(ScrollMapNode* node, const engine::Vec2& point);
    void onMapNodeTouchMoved(ScrollMapNode* node, const engine::Vec2& point);
    void onMapNodeTouchEnded(ScrollMapNode* node, const engine::Vec2& point);

    // Battles
    void startBattle(const NodeList& nodes);
    void setUpBattleLayer();
    void beginNewBattle(const NodeList& nodes);
    void resumeBattle();
    NodeList chooseFightingNodes(int group) const;
    void putHudAway();
    void showBattleBanner();
    void reallyStartBattle();
    void moveMonsterToMap(bool collect);
    void returnMonster(RoundActor* monster, bool collect);
    void removeDeadMonster(RoundActor* monster);
    void moveHeroToMap();
    void closeRanks();
    void stepAwayFromMonsters();
    void onHeroWin();
    void onHeroEscape();
    void onHeroLose();
    void leaveBattleGround(EBattleResult result);
    void updateRestoreStandButton(bool sameSurvivors);
    void onRecStandBtnClicked();
    ScrollMapNode* isCellHasMonster(int cell) const;
    void rewardKill(RoundActor* monster);
    void passOnDyingGift();
    void onReceivedRoleDead(RoundActor* fighter);

    // Revival and the ends of a run
    void requireRevive();
    void onRestoreYes();
    void onRestoreNo();
    void startRevive();
    bool isGoalMet() const;
    void createCompleteButton();
    void showLevelCompleteLayer();
    void showOwedLevelComplete();
    void hideLevelCompleteLayer();
    void showLevelExperience(engine::Node* panel);
    void hideFightExperience();
    void onCompleteBtnClicked();
    void createRetreatBtn();
    void onRetreatBtnClicked();
    void confirmYes(bool useScroll);
    void onRunawayBtnClicked();
    void refuseRunaway(const std::string& reasonKey);
    void showRunawayRequire(const std::string& question);
    void onConfirmUseItemRunaway();

    // Panels
    void createMapTitle();
    void updateDiscoveryPercent();
    void createTaskPanel();
    void createResourcePanel();
    void refreshResourcePanel();
    void showResourcePanel();
    void hideResourcePanel();
    void openBlackMarket();
    void clearBlessIcon();
    void onBlessIconClicked(enumBless kind);
    void onDelBlessBtnClicked();

    // Tutorial
    bool lessonCheckPoint(ScrollMapNode* node);
    void showLessonCondition(int lesson);
    void keepLessonGoalClear();
    void seeThroughTaskPanel();
    void delayJumpLesson();
    static void delayJumpCastle();
    void showTutorialBtn();

    // The run
    enumLevelCompleteType m_levelType = enumLevelCompleteType::ClearAll;
    int m_currentRoom = -1;
    int m_currentFloor = -1;
    bool m_isSceneReady = false;
    bool m_isLeaving = false;
    bool m_isNeedSaveMap = false;
    bool m_isLevelCompleted = false;
    // The goal is met, and its panel waits for the party to come back from the fight that met it.
    bool m_isLevelCompleteOwed = false;
    // Until the party of a new run has come out of the main door, the HUD's torch stands at that door.
    bool m_isTeamOnMap = false;
    int m_shownLesson = 0;
    bool m_isLessonGoalCovered = false;

    // Floors
    std::map<int, engine::RefPtr<ScrollFloorLayer>> m_floorLayers;
    engine::RefPtr<ScrollFloorLayer> m_currentFloorLayer;
    engine::RefPtr<ScrollFloorLayer> m_previousFloorLayer;
    LayerList m_tempFloorLayers;      // the floors that a portal passes
    engine::Vec2 m_floorDestination;  // where the current layer will rest after a change
    LayerList m_movingFloorLayers;    // all that slide during a change

    // The party
    float m_stepAccumulator = 0.1f;
    engine::RefPtr<ScrollMapNode> m_gateNode;
    engine::RefPtr<ScrollMapNode> m_leftBlockNode;
    engine::RefPtr<ScrollMapNode> m_rightBlockNode;

    // Map objects
    engine::RefPtr<ScrollMapNode> m_currentNode;  // the device in use or the group being fought
    NodeList m_hiddenNodes;
    int m_digAnswer = 0;
    engine::RefVector<MsgInfoBox> m_infoBoxQueue;
    float m_infoBoxTimer = 0;
    engine::Vec2 m_touchStartPos;
    engine::Vec2 m_nodeTouchStartPos;
    // Loot often lies before a door or a chest: the second half of a hurried double tap on it lands on what was under.
    TapGuard m_afterPickUp;

    // Battles
    bool m_isResumedBattle = false;
    EBattleResult m_lastBattleResult{};
    NodeList m_returnedMonsterNodes;  // groups that the party has just fled from

    // Fog of war
    struct Halo {
        engine::RefPtr<engine::Sprite> sprite;
        engine::RefPtr<ScrollMapNode> node;
    };
    engine::RenderTexture* m_fog = nullptr;
    engine::RefPtr<engine::Sprite> m_heroLight;
    engine::RefVector<engine::Sprite> m_freeHalos;
    std::vector<Halo> m_usedHalos;

    // Panels
    engine::Button* m_retreatButton = nullptr;
    engine::Button* m_runawayButton = nullptr;
    engine::Button* m_restoreStandButton = nullptr;
    engine::Button* m_completeButton = nullptr;
    engine::Node* m_mapTitle = nullptr;
    engine::Text* m_discoveryPercent = nullptr;
    engine::Node* m_resourcePanel = nullptr;
    bool m_isResourcePanelShown = false;
    engine::RefPtr<TaskPanel> m_taskPanel;
    engine::RefVector<engine::Node> m_blessIcons;
    engine::RefPtr<PageExpander> m_pageExpander;
    engine::RefPtr<TipController> m_tipController;
};
