#pragma once

#include <vector>

#include "battle/BattleTypes.h"
#include "battle/flow/BTLWorld.h"
#include "engine/Engine.h"

/// The layer on which a battle runs: it owns the fighters, moves the turn on and decides when the battle is over.
///
/// By itself it is the standalone battle. The dungeon screen derives from it and has an `init` of its own, which calls
/// `Layer::init`, `initBattleInput` and `initCommonUI`; its `onEnter` and `onExit` call the layer's, not these.
class RoundBattleScene : public engine::Layer, public BTLWorld {
public:
    static engine::Scene* createScene();
    static RoundBattleScene* create();
    ~RoundBattleScene() override;
    bool init() override;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    /// Binds the battle services to this layer. The caller places the fighters afterwards.
    virtual void onBattleStart();
    virtual void onBattleStop(EBattleResult result);
    virtual void onMonsterDead(RoundActor* actor);
    /// Makes the head of the queue act and lets the turns run; stops the battle when nobody can act.
    void startFirstTurn();
    /// Stops the battle when a side is beaten. True when it has ended.
    bool checkIsGameOver();
    /// Removes the enemies and clears the services; the heroes stay listed.
    void clearBattleGround();
    void restart();
    /// The living by slot, then the dead.
    virtual void sortRoleByStandSlot(EnumCampMask camp);
    bool isBattleStarted() const { return m_battleStarted; }
    /// A fighter has fallen in a lesson, which starts over. Only the dungeon screen has lessons.
    virtual void resetLesson() {}
    /// The world boxes of what runs along the window's top, such as counters and a lesson's goal: the words and
    /// figures over the fighters fade before they reach it. The standalone battle has none.
    virtual std::vector<engine::Rect> topFurniture() const { return {}; }

    bool onTouchBegan(const engine::Touch& touch) override;
    void onTouchEnded(const engine::Touch& touch) override;
    void onTouchCancelled(const engine::Touch& touch) override;
    float getlongPressInterval() const { return m_longPressInterval; }
    void setlongPressInterval(float seconds) { m_longPressInterval = seconds; }
    engine::Vec2 getlongPressPos() const { return m_longPressPos; }
    void setlongPressPos(engine::Vec2 position) { m_longPressPos = position; }
    /// The fighter under the finger.
    RoundActor* getTouchActor() const;

    virtual void showGaussianBur();
    virtual void hideGaussianBur();
    void addChildAt(engine::Node* child, float xRatio, float yRatio, int zOrder);
    void updateHeroSkillLv();
    void onSettingBtnClicked();
    void charactorTalkOver();

    static constexpr int kFormationZOrder = 16;
    static constexpr int kPresentationZOrder = 24;

protected:
    /// Starts the frame step and routes touches to the three handlers.
    void initBattleInput();
    /// Registers with the UI service, applies the stored speed and observes the end of a fighter's line.
    void initCommonUI();

    bool m_battleStarted = false;

private:
    void addDeveloperPanel();
    void applyStoredSpeed();
    void endTurn(RoundActor* actor);
    bool tryExtraAction(RoundActor* actor);
    RoundActor* nextActingFighter();
    void beginTurn(RoundActor* actor);
    void showLowHealthHint() const;
    void explodeCorpse(RoundActor* dead, float fraction);
    RoundActor* actorAt(engine::Vec2 point) const;
    void trySwapWith(RoundActor* touched);
    void showSheetOfTouchedActor();
    void loadTestParty();
    bool loadNextTestGroup();
    void finishTest(EBattleResult result);

    float m_longPressInterval = 0.2f;
    engine::Vec2 m_longPressPos;
};
