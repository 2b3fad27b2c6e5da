#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "battle/BattleTypes.h"
#include "engine/Engine.h"
#include "ui/BaseDialog.h"

class MapHeroSelect;
class RoundActor;
class ScrollMapNode;
class ScrollMapScene;

enum class EnumMoveBtnStatus { Left = 0, Right = 1, None = 2 };

// The strip along the bottom of the dungeon screen: move buttons, hero bar, party figures, bag and mini-map.
class MapControlDialog : public BaseDialog {
public:
    static MapControlDialog* create();
    MapControlDialog();
    ~MapControlDialog() override;

    ScrollMapScene* getMainScene() const { return m_MainScene; }
    void setMainScene(ScrollMapScene* scene);

    // ---- Walking
    EnumMoveBtnStatus getMoveBtnStatus() const { return m_MoveBtnStatus; }
    void releaseMoveBtn();
    void updateMoveBtnStatus(bool canLeft, bool canRight);
    // Bounces the button that walks that way.
    void pointTowards(bool left);

    // ---- Heroes
    MapHeroSelect* getHeroSelect() const;
    void refreshHeroInfo();
    // These three page the hero sheet, and do nothing while it is closed.
    void selectRole(RoundActor* hero);
    void showNextHeroInfo();
    void showPrevHeroInfo();

    // ---- Title
    void refreshDungeonName(const std::string& name, int floorIndex, bool useName);
    void setTutorTitle(const std::string& title);

    // ---- Mini-map. Positions are on the floor, in the floor layer's points.
    struct MapIcon {
        std::string file;  // empty for objects that the map does not show
        int zOrder = 0;
    };
    static MapIcon getMapIconFile(const ScrollMapNode& node);
    void initMapContenLayer(const engine::Vec2& partyPos, int roomCount);
    void clearLineMap();
    void addFloor(int floorKey, int room);
    void addNode2LineMap(int floorKey, ScrollMapNode* node);
    void updateHeroIconPos(float partyX);
    void moveLineMap(const engine::Vec2& partyPos, float step);
    void correctLineMapPos(const engine::Vec2& partyPos, bool recentre);

private:
    void initDialog() override;
    void addEvents() override;
    void onDialogShowed() override;
    void onDialogHided() override;
    void correctSafeArena(float) override;

    void touchControlBtn(engine::Button* button, engine::TouchPhase phase);
    void holdMoveButton(engine::Button* button);
    engine::Button* heldButton() const;
    void tryChangeLeftOrRight(const engine::Vec2& point);
    void startMove(EFaceOritation facing);
    void onFunctionButtonClicked();
    static bool isSpeedOpen();
    engine::Button* bagButton() const;
    void addBagButton();
    void onBagClicked(engine::Button* button);
    template <class Select>
    void pageHeroSheet(Select select);
    // Each row is a caption, the figure's widget and its value.
    void showFigures(const std::vector<std::array<std::string, 3>>& rows);
    engine::Vec2 getLinemapCenter() const;

    ScrollMapScene* m_MainScene = nullptr;
    engine::RefPtr<MapHeroSelect> m_HeroSelect;
    engine::Button* m_leftMoveButton = nullptr;
    engine::Button* m_rightMoveButton = nullptr;
    engine::Button* m_speedButton = nullptr;
    EnumMoveBtnStatus m_MoveBtnStatus = EnumMoveBtnStatus::None;

    engine::Node* m_mapFrame = nullptr;
    engine::Node* m_stripLayer = nullptr;
    int m_stripViewWidth = 0;
    int m_roomWidth = 0;
    std::map<std::string, float> m_figureHomes;  // where the layout put the captions and figures
    std::map<int, engine::Sprite*> m_roomMonsterIcons;
};
