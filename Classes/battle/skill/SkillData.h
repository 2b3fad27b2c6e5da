#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "battle/BattleTypes.h"
#include "battle/skill/EffectItem.h"
#include "engine/Engine.h"

class BTLWorld;
class HeroData;
class RoundActor;
struct skillConfigInfo;

/// One skill of a fighter, or of a hero outside battle, at one level. A release is resolved at once; what the player
/// sees of it is queued with the battle controller.
class SkillData : public engine::Object {
public:
    // Keys of `attackPropContainer`.
    static constexpr int EQAccuracy = 2;
    static constexpr int EQCritical = 4;
    static constexpr int EQDamageRate = 12;

    static constexpr int c_normal_skill_maxlv = 10;
    static constexpr int kLongCoolDownMaxLevel = 5;

    /// A skill without a row in the table is reported and stays empty: it can never be used.
    static SkillData* create(int skillId, int level, RoundActor* owner);
    bool init(int id, int level, RoundActor* owner);
    void initWith(int id, int level, RoundActor* owner);

    // Owners; neither is retained.
    RoundActor* getOwner() const { return m_owner; }
    void setOwner(RoundActor* owner) { m_owner = owner; }
    HeroData* getOwnerData() const { return m_ownerData; }
    void setOwnerData(HeroData* hero) { m_ownerData = hero; }

    // The row and its texts.
    int getSkillId() const { return skillId; }
    /// Null for an id that the table lacks.
    const skillConfigInfo* getConfig() const;
    SkillStyle getStyle() const;
    bool isExchange() const { return skillId == battle::kExchangeSkill; }
    float getAttackProp(int key) const;
    enumTargetType getTargetType() const { return m_TargetType; }
    void setTargetType(enumTargetType type) { m_TargetType = type; }
    static enumTargetType getTargetTypeByStr(std::string_view text);
    void parseTargetSlot(std::string_view text);
    void parseFixedEffectStr(std::string_view text, std::vector<EffectItem>& effects);
    static bool checkIsKillerEffect(std::string_view key);
    bool isPreferBack() const;
    std::string getSerialStr() const;

    // Levels.
    int getSkillLevel() const { return skillLevel; }
    void setLevel(int level);
    bool isReachMax() const;
    int upgradeNeedHeroLevel() const;
    int maxLevelByCurHeroLevel() const;
    static int maxLevelByCurHeroLevel(int skillId, int heroLevel);
    static bool isLongCDskill(int skillId);
    static bool isSuperSkill(int skillId);
    /// The owner's damage and heal power, which the skill's numbers multiply.
    float getDamageValue() const;
    float getHealValue() const;
    void checkRound();

    // Targets.
    /// Fills the target list when the skill is usable.
    SkillUsability getIsCanUse(BTLWorld* world);
    void clearIsCanUse() { canUseCode = SkillUsability::Usable; }
    bool getValidTarget(std::vector<RoundActor*>& targets, BTLWorld* world) const;
    void tryFindPreferTarget();
    bool IsRoleStandOK() const;
    bool isMoveSkill() const;

    // Resolution.
    void releaseOut();
    /// One attack, shared among `count` targets and multiplied by `factor`. False for a miss or a harmless skill.
    bool caculateDamageTo(RoundActor* target, int count, float factor);
    void caculateSplashDamage(RoundActor* target);
    float getCriticalPlus(RoundActor* target) const;
    /// The targets from the back rank to the front.
    void rankMonsterByStandPot(std::vector<RoundActor*>& ranked) const;
    /// Applies a list of effects. 1 when a hostile one landed, else 0.
    int caculateEffectOn(RoundActor* target, const std::vector<EffectItem>& effects);
    static EnumBuffEffectType checkEffectType(std::string_view key, float value);
    static EnumBuffID getBuffIdByStr(std::string_view key, float value);

    // The AI's notes.
    int getPriority() const { return m_priority; }
    void setPriority(int priority) { m_priority = priority; }
    const std::string& getFailInfo() const { return m_failInfo; }
    void setFailInfo(std::string info) { m_failInfo = std::move(info); }

    int skillId = 0;
    int skillLevel = 0;  // 0: not learned
    std::map<int, float> attackPropContainer;
    std::vector<EffectItem> targetEffects;
    std::vector<EffectItem> selfEffects;
    std::vector<EffectItem> killerEffects;  // extra damage against targets in some state
    std::vector<int> launchSlot;
    std::vector<int> targetSlot;                   // empty: any
    std::vector<RoundActor*> m_protentialTargets;  // valid from a usability check to the end of the battle
    int cdRounds = 0;
    int cdLeft = 0;
    SkillUsability canUseCode = SkillUsability::Usable;

private:
    void updateWithLv(int level);
    void updateEffect(std::vector<EffectItem>& effects);
    void narrowByPreference(std::vector<RoundActor*>& targets) const;

    RoundActor* m_owner = nullptr;
    HeroData* m_ownerData = nullptr;
    enumTargetType m_TargetType = enumTargetType::Self;
    int m_priority = 0;
    std::string m_failInfo;
};
