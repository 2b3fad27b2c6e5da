#pragma once

#include <array>
#include <functional>
#include <map>
#include <span>
#include <vector>

#include "battle/BattleTypes.h"
#include "battle/actor/RoundActor.h"
#include "engine/Engine.h"

class RoundBattleScene;

/// The formation: where the slots are, who stands in which, and how fighters enter and change places. During a battle
/// it is a child of the battle layer and the parent of every fighter on the ground.
class MonsterManager : public engine::Layer {
public:
    using Candidates = std::span<RoundActor* const>;

    static MonsterManager* sharedInstance();
    bool init() override;

    void prepareToBattle(RoundBattleScene* scene) { m_mainScene = scene; }
    RoundBattleScene* getmainScene() const { return m_mainScene; }
    void setmainScene(RoundBattleScene* scene) { m_mainScene = scene; }
    void clearBattleData();

    // ---- Positions
    int getSlotWidth() const { return m_slotWidth; }
    engine::Vec2 getPosByStandingSlot(int slot, EnumCampMask camp, int bodySize) const;
    /// The position of the slot in which the fighter stands.
    engine::Vec2 getSlotPosOf(const RoundActor& actor) const;
    engine::Vec2 getHeroStandPosOutDoor(int type) const;
    engine::Vec2 getScrollMapPosBySlot(int slot) const;
    engine::Vec2 getPlusPos(EnumCampMask camp, int index) const;

    // ---- Creating and placing fighters
    /// Null for a unit that the table lacks.
    RoundActor* createActor(int unitId, int globalId, bool withSkills, int level) const;
    bool IsSplitMonster(int unitId) const;
    bool IsHoldCharactor(int unitId, int traitId) const;
    void pushHero2List(RoundActor* hero);
    /// The living walk to their slots from where they stand.
    void loadHero2BattleGround(const engine::RefVector<RoundActor>& heroes);
    void loadMonster2BattleGround(const engine::RefVector<RoundActor>& monsters);
    /// Gives a new fighter its body and puts it into a slot, or `battle::kNextFreeSlot`, at once.
    void loadUnit2BattleGround(RoundActor* actor, int slot);

    // ---- Moving fighters. The slot changes at once; the walk is queued.
    void exchangeRoleToSlot(RoundActor* actor, int slot);
    void forceMoveRoleToSlot(RoundActor* actor, int slot, MoveStyle style);
    /// Those behind the fighter step forward.
    void moveRoleToEmptySpace(RoundActor* leaving);
    /// Closes the party's ranks over a hero that died outside a battle.
    void resetStandSlotWhenDead(RoundActor* dead);
    void resetAllPrevSlot();

    // ---- Finding fighters
    int getAliveCount(EnumCampMask camp, bool skipGiants) const;
    /// The first free slot of the fighter's side.
    int getLastStandSlot(const RoundActor* actor) const;
    RoundActor* getRoleByStandingSlot(int slot, EnumCampMask camp) const;
    RoundActor* getHeroByGlobalId(int globalId) const;
    RoundActor* tryTouchActor(engine::Vec2 point, const engine::RefVector<RoundActor>& actors) const;
    RoundActor* getRandomAlly(const RoundActor* actor, bool includeGiants) const;
    RoundActor* getRandomAliveHero() const;
    /// Living or dead; the function may change the side's list.
    void runEveryRoleByMask(EnumCampMask camp, const std::function<void(RoundActor*)>& function) const;

    // ---- Pickers. Ties keep the earlier fighter; null when nobody qualifies.
    static RoundActor* getLowestBloodOne(Candidates candidates);
    static float getlowBloodScore(const RoundActor* actor);
    static RoundActor* getHealTarget(Candidates candidates);
    static RoundActor* getLowestWithBuff(Candidates candidates, EnumBuffID buff);
    static RoundActor* getOneWithBuff(Candidates candidates, EnumBuffID buff);
    static RoundActor* getBackLocationOne(Candidates candidates);
    /// From -1 when none of the fighter's skills works from the slot to 1 when all do.
    static float getStandScore(int slot, const RoundActor* actor);
    static float getAvgStandScore(const RoundActor* actor);

    // ---- Whole sides
    void hideAllFocus(bool includeRing);
    void clearCloseUpFlag();
    /// Damage that comes from no skill: shields soak it up, protection does not lessen it.
    void handleDamage(RoundActor* actor, std::vector<int> amounts);
    /// Settles the heroes that ended a battle on the enemy side.
    void checkBetrayHero(EBattleResult result);
    void addBless(enumBless kind);

private:
    using HalfRow = std::array<int, battle::kSlotCount>;

    const HalfRow& halfOf(EnumCampMask camp) const;
    void placeRanks(float usable, float gap, int inset);
    std::vector<RoundActor*> livingOf(EnumCampMask camp) const;
    void fitToSlot(RoundActor& actor);

    RoundBattleScene* m_mainScene = nullptr;
    int m_slotWidth = 0;
    HalfRow m_leftX{};
    HalfRow m_rightX{};
};
