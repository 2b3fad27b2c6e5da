#pragma once

#include <array>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "battle/BattleTypes.h"
#include "battle/flow/RoundTimeAction.h"
#include "engine/Engine.h"

class CharactorData;
class RoundBattleScene;

/// The battle controller: who acts next, when a round begins, who has fallen, and the queue of things for the player
/// to see. It also keeps what a dungeon run carries from battle to battle: blessings, accidents and experience.
class GameControlManager : public engine::Object {
public:
    static GameControlManager* sharedInstance();
    /// Ends the run: clears its blessings and drops the instance.
    void destroy();
    GameControlManager();
    ~GameControlManager() override;

    // ---- A battle from start to end (GameControlManager.cpp)
    void prepareToBattle(RoundBattleScene* scene);
    /// Drops the acting fighter, the tasks and the dead of the group that was just fought.
    void clearGroupData();
    void clearBattleData();
    void clearMainScene();
    void restartGame();
    /// Starts a fresh history of runs.
    void setLoginData();
    RoundBattleScene* getMainScene() const { return m_mainScene; }
    void setMainScene(RoundBattleScene* scene) { m_mainScene = scene; }

    // ---- Turns and rounds (GameControlManagerTurns.cpp)
    /// The next fighter to act, beginning a new round when the queue is empty. Null when nobody can act.
    RoundActor* getAQFirstActor();
    void popAQFirstActor();
    std::vector<RoundActor*> getRoundActorQueue() const;
    RoundActor* getControlActor() const { return m_controlActor.get(); }
    void setControlActor(RoundActor* actor, bool force);
    /// Whether the acting fighter stands on the left half.
    bool isLeftAttack() const;
    int getRoundCount() const { return m_roundCount; }
    void setRoundCount(int rounds) { m_roundCount = rounds; }

    void addJustDeadRole(RoundActor* actor);
    /// Closes the ranks over the fighters that have just died. False when there were none.
    bool clearOutDeadRole(bool immediate);
    /// Takes a fighter that leaves the field by other means out of the queue and of the tasks that have not run.
    void forgetActor(RoundActor* actor);
    /// Adds to this round's tally of the fighter's slot; returns the tally from before.
    int collectSlotDamageData(const RoundActor* actor, int amount);
    /// Appends a side's four slots, the one that took the most damage in the previous round first.
    void getPrevSlotDamageRank(std::vector<int>& slots, EnumCampMask camp) const;

    SkillData* getCommonSkill(int skillId) const;
    /// In a standalone battle these stand for the traits of every enemy.
    engine::RefVector<CharactorData>& getTestCharactors() { return m_testTraits; }
    void showSkillTip();
    void hideSkillTip();

    // ---- Presentation tasks (GameControlManagerTasks.cpp). The caller fills in the task that it gets back.
    RoundTimeAction* pushTimeTask(enumActionType type, float delay, float duration, RoundActor* actor);
    /// The task waits for a moment of the close-up, one of `event_param::`.
    RoundTimeAction* pushCondtionTask(enumActionType type, float delay, float duration, RoundActor* actor,
                                      std::string_view eventName);
    /// One step of the queue. True when no timed task is left waiting.
    bool updateAndRunAction(float dt);
    int checkRunningTask() const { return static_cast<int>(m_runningTasks.size()); }
    bool isBeforeCloseup() const;
    void runTimeAction(RoundTimeAction* task);
    void catchCondition(std::string_view moment);
    void catchMoveEvent(const RoundActor* actor);
    /// Releases what waits for the end of the close-up, without ending it.
    void onReceivedMsg();
    /// In the tutorial, has a death start the lesson again once the close-up is over.
    void onReceivedRoleDead();

    // ---- Saving and resuming a battle (GameControlManagerSave.cpp)
    void saveBattleInfo();
    void restoreHeroFace();
    void restoreUncompletedBattle();
    void restoreActiveQueue();

    // ---- Blessings (GameControlManagerBless.cpp)
    // A blessing that comes with the run itself, such as a difficulty's curse, is given without a word.
    void addBless(enumBless kind, int amount, bool fromItem, bool announce = true);
    int getBlessCount(enumBless kind) const;
    /// The room checks that a blessing still lasts.
    int getBlessLeft(enumBless kind) const;
    /// 0 rooms also cancels the blessing.
    void setBlessLeft(enumBless kind, int rooms);
    std::string getBlessDescription(enumBless kind, int count) const;
    /// Ages every blessing by a room. True when one faded.
    bool updateBlessInfoCheckRoom();
    void updateLurkStatus();
    void saveBless2DB() const;
    void restoreBless();
    void clearAllBless();
    /// The blessings that came from items in this run.
    int getUseDragCount() const { return m_useDragCount; }
    void setUseDragCount(int count) { m_useDragCount = count; }

    // ---- Accidents, experience and reports (GameControlManagerRun.cpp)
    void loadAccidentQueue();
    /// Rotates the queue; 0 when it is empty.
    int getNextAccident();
    void startAccidentSaveDB(int accidentId);
    void setAccidentChoice(int choice);
    void closeAccidentSaveDB();
    /// The accident in progress or 0. `choice` is written only when it has been answered.
    int getCurrentAccident(int& choice) const;
    int getBattleExp() const { return m_battleExp; }
    void setBattleExp(int exp) { m_battleExp = exp; }
    void addBattleExp(int amount);
    void loadBattleExp();
    void clearBattleExp();
    void pushBattleReport(std::string report);
    void popBattleReport();
    void checkMapModeandSchule();
    void stopBattleReportSchedule();

    // ---- State that the rules and the screens share
    PlayerAction getPlayerAction() const { return m_playerAction; }
    /// Also decides whether the party may walk.
    void setPlayerAction(PlayerAction action);
    bool isInBattle() const { return m_playerAction == PlayerAction::Battle; }
    bool getIsForbideMove() const { return m_isForbideMove; }
    void setIsForbideMove(bool forbidden) { m_isForbideMove = forbidden; }
    enumGameStatus getGameStatus() const { return m_gameStatus; }
    void setGameStatus(enumGameStatus status) { m_gameStatus = status; }
    bool isBattleRunning() const { return m_gameStatus == enumGameStatus::Running; }
    EFaceOritation getHeroFace() const { return m_heroFace; }
    void setHeroFace(EFaceOritation face) { m_heroFace = face; }
    bool getIsAutoFight() const { return m_isAutoFight; }
    void setIsAutoFight(bool on) { m_isAutoFight = on; }
    bool getIsBossBattle() const { return m_isBossBattle; }
    void setIsBossBattle(bool boss) { m_isBossBattle = boss; }
    bool getIsInCloseUp() const { return m_isInCloseUp; }
    void setIsInCloseUp(bool inCloseUp) { m_isInCloseUp = inCloseUp; }
    /// While on, the AI only records what it would do.
    bool getStartPredictSkill() const { return m_startPredictSkill; }
    void setStartPredictSkill(bool on) { m_startPredictSkill = on; }
    float getScaleHeight() const { return m_scaleHeight; }
    void setScaleHeight(float height) { m_scaleHeight = height; }
    bool getIsStartLongPress() const { return m_isStartLongPress; }
    void setIsStartLongPress(bool started) { m_isStartLongPress = started; }
    bool getIsSoundOn() const { return m_isSoundOn; }
    void setIsSoundOn(bool on) { m_isSoundOn = on; }
    bool getIsMusicOn() const { return m_isMusicOn; }
    void setIsMusicOn(bool on) { m_isMusicOn = on; }

    // ---- Switches of the developer panels
    bool getTestNoneDamge() const { return m_testNoneDamage; }
    void setTestNoneDamge(bool on) { m_testNoneDamage = on; }
    bool getNoSkillCd() const { return m_noSkillCd; }
    void setNoSkillCd(bool on) { m_noSkillCd = on; }
    bool getForceRefreshWanted() const { return m_forceRefreshWanted; }
    void setForceRefreshWanted(bool on) { m_forceRefreshWanted = on; }

private:
    using TaskList = engine::RefVector<RoundTimeAction>;
    /// Damage taken by each slot: the heroes' four, then the enemies'.
    using SlotDamage = std::array<int, 2 * battle::kSlotCount>;

    struct BlessLimitTime {
        int count = 0;
        int roomsLeft = 0;
    };

    void reviveTwins();
    void buildActionQueue();
    void checkRound();
    void prepareMoveActor(EnumCampMask camp, bool immediate);
    void queueAfterDeath(enumActionType type, float timedDuration, RoundActor* actor, bool immediate);
    engine::RefVector<RoundActor>& justDead(EnumCampMask camp);
    void releaseTasks(const TaskList& tasks);
    void releaseTasksAt(std::string_view moment);
    void shuffleAccidentQueue();
    void saveAccidentQueue() const;

    RoundBattleScene* m_mainScene = nullptr;
    engine::RefVector<RoundActor> m_actionQueue;
    engine::RefPtr<RoundActor> m_controlActor;
    engine::RefVector<RoundActor> m_deadHeroes;
    engine::RefVector<RoundActor> m_deadEnemies;
    SlotDamage m_slotDamage{};
    SlotDamage m_prevSlotDamage{};
    int m_roundCount = 0;
    std::map<int, engine::RefPtr<SkillData>> m_commonSkills;
    engine::RefVector<CharactorData> m_testTraits;

    TaskList m_newTasks;
    TaskList m_conditionTasks;
    TaskList m_waitingTasks;
    TaskList m_runningTasks;

    std::map<enumBless, BlessLimitTime> m_blessings;
    int m_useDragCount = 0;
    std::deque<int> m_accidentQueue;
    std::deque<std::string> m_battleReports;
    int m_battleExp = 0;

    PlayerAction m_playerAction = PlayerAction::None;
    enumGameStatus m_gameStatus = enumGameStatus::Stopped;
    EFaceOritation m_heroFace = EFaceOritation::Right;
    bool m_isForbideMove = false;
    bool m_isAutoFight = false;
    bool m_isBossBattle = false;
    bool m_isInCloseUp = false;
    bool m_startPredictSkill = false;
    bool m_isStartLongPress = false;
    bool m_isSoundOn = false;
    bool m_isMusicOn = false;
    float m_scaleHeight = 0;
    bool m_testNoneDamage = false;
    bool m_noSkillCd = false;
    bool m_forceRefreshWanted = false;
};
