/*
 * Holds the state shared by the source files of the region map, whose one class is implemented
 * across several of them. Control runs from a pressed building to its level list, from a row to
 * the quest panel and from there to a run; m_touchedBuilding, m_isLevelListShown and
 * m_selectedLevelInfo tell how far the player has got. Widget pointers are null until init or a
 * later step sets them, so the order of setup matters.
 */
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "model/DragAgent.h"
#include "model/HeroTypes.h"

class HeroData;
class TipController;
struct baseLevelInfo;
// The fixed underlying type lets the enum be a parameter here without the header that lists its
// values.
enum class enumDifficultMode : int;

// The region map, where the player picks a place, a level, a difficulty and four heroes.
class InstanceScene : public engine::Layer, public DragAgent {
public:
    static engine::Scene* createScene();
    ~InstanceScene() override;
    bool init() override;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    bool onTouchBegan(const engine::Touch& touch) override;
    void onTouchMoved(const engine::Touch& touch) override;
    void onTouchEnded(const engine::Touch& touch) override;
    void onTouchCancelled(const engine::Touch& touch) override;

    // Picks the hero for the team, or takes a picked one out.
    void onClickedItem(engine::Object* hero) override;

private:
    // Shared by the level list, the header and the back button's fade. It has to stay below the
    // wait in hintSoon, or hints would appear over moving panels.
    static constexpr float kSlideTime = 0.2f;
    // Lies outside m_teamSlots, so test for it before indexing.
    static constexpr int kNoSlot = -1;
    static constexpr int kTestPanelTag = 501;
    static constexpr unsigned kHueOwner = 99999;

    enum Hint { kPickSite = 1, kPickLevel, kPickHeroes, kSetOut };

    // A widget that slides off the screen while a level list is open.
    struct Sliding {
        engine::Node* node = nullptr;
        // Both positions are in the space of the node's parent, as slideHeader moves the node
        // straight to them.
        engine::Vec2 shown;
        engine::Vec2 hidden;
    };

    // --- The screen (InstanceScene.cpp) ---
    bool initInstanceScene();
    void setBuildingNamesAtOneSize();
    void initTestlayer();
    void secondPhaseInit();
    void disableTouch();
    // Runs the step once the panels have come to rest, unless the player has left by then.
    void hintSoon(std::function<void(TipController&)> step);
    bool touchBadges(engine::Vec2 point);

    // --- Difficulty (InstanceSceneDifficulty.cpp) ---
    void checkUnlockNightmare();
    void OnSwitchDifficultBtnClick(enumDifficultMode difficulty);
    void applyHue(float hue);
    void stepHue();
    void showSwitchDFButton() { slideHeader(true); }
    void hideSwitchDFButton() { slideHeader(false); }
    void slideHeader(bool shown);

    // --- Places and their levels (InstanceSceneLevels.cpp) ---
    void initLevelSelectUI();
    void checkNewLevel();
    void setBuildingEffect(bool on);
    // Opens the list of the recorded building if the point is still on it. Otherwise it closes an
    // open list and returns false.
    bool isSelectBuilding(engine::Vec2 point);
    void notTouchedOnBuilding();
    void listMoveIn();
    void listMoveOut();
    // Zero puts the panel's top edge on the window's top edge; the panel's own height puts it out
    // of sight.
    void slideLevelList(float aboveWindow);
    void loadDungeonToList(const std::string& building);
    void addLevelRow(const baseLevelInfo& level);
    void resetRows();
    void onLevelRow(engine::ListEvent event);
    void onLevelListScrolled();
    void updateListArrows();
    static void showPromptMessage(const baseLevelInfo& level);
    void onInstanceClicked(const baseLevelInfo& level);

    // --- The chosen level (InstanceSceneQuest.cpp) ---
    void initQuestPanel();
    void loadQuestPanel(const baseLevelInfo& level);
    void showQuest();
    void hideQuest(bool animated);
    void refreshExpPlus();
    void updateStartBtn();
    void startRun();

    // --- The team (InstanceSceneTeam.cpp) ---
    void initTeamPanel();
    engine::Sprite* headIn(int slot) const;
    HeroData* heroIn(int slot) const;
    int slotAt(engine::Vec2 point) const;
    void updatePreparedHero(HeroData* hero);
    void onTeamChanged();
    void selectPrepareHero(engine::Vec2 point);
    void replacePrepareHero(int targetSlot);
    void sequentialPrepaList();
    void clearHeadIcon();
    void selectTeamBtn(int preset);
    void loadPreset(int preset);
    void takeLastTeam();
    void savePreset();

    engine::Node* m_rootNode = nullptr;
    engine::Button* m_backButton = nullptr;
    // Created by secondPhaseInit, so null for the first moments of the scene.
    engine::Button* m_startButton = nullptr;
    // Null until the first hint is due, which is why hintSoon tests it.
    engine::RefPtr<TipController> m_tipController;
    // Tells onExit to keep the prepared team.
    bool m_isStarting = false;

    std::array<engine::Button*, 3> m_difficultyButtons{};
    std::vector<Sliding> m_header;
    // The hue on screen, which trails the chosen difficulty's while the timer runs.
    float m_currentHue = 0;

    engine::ScrollView* m_mapScroll = nullptr;
    engine::ImageView* m_buildingBg = nullptr;
    std::vector<engine::Widget*> m_buildings;
    // Set by a press and kept while the list it opened is up; the next touch clears it.
    engine::Widget* m_touchedBuilding = nullptr;
    engine::Sprite* m_buildingArrow = nullptr;
    engine::Widget* m_levelListPanel = nullptr;
    engine::ListView* m_levelList = nullptr;
    // Keyed by the dungeon's number.
    std::map<int, std::vector<const baseLevelInfo*>> m_dungeonLevels;
    // Matches the rows of m_levelList index for index; onLevelRow relies on that to turn a row
    // into a level.
    std::vector<const baseLevelInfo*> m_listedLevels;
    bool m_isLevelListShown = false;
    // Set when a row is pressed and cleared by the next scroll, not by the release.
    bool m_isListItemTouched = false;

    engine::Widget* m_questPanel = nullptr;
    // Null while the quest panel is away.
    const baseLevelInfo* m_selectedLevelInfo = nullptr;

    engine::Widget* m_selectHeroPanel = nullptr;
    std::array<engine::Node*, kPartySize> m_teamSlots{};
    int m_selectedTeamNumber = 0;
    int m_draggedSlot = kNoSlot;
    engine::Sprite* m_dragCopy = nullptr;
};
