#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/BattleTypes.h"
#include "battle/actor/ActorArmature.h"
#include "battle/actor/Buff.h"
#include "battle/skill/SkillData.h"
#include "engine/Engine.h"

class BTLBehaviorTree;
class BTLConcurrent;
class BTLSequence;
class BTLTask;
class BTLWorld;
class CharactorData;
class HeroData;
class HpBar;
struct actorConfigInfo;
enum class EnumBaseProperty;
enum class EnumCharactorType;

/// Reads "key<sep2>value" pairs joined by `sep1` into `map`, which is emptied first. A key alone gets the value 1.
void getIntMapFromStr(std::map<int, int>& map, std::string_view text, std::string_view sep1, std::string_view sep2);

/// One fighter, hero or monster. A hero's fighter serves every battle of a dungeon screen; a monster's lives for one.
class RoundActor : public engine::Node {
public:
    // ---- Creation (RoundActor.cpp). Both give null for a unit that the table lacks.
    static RoundActor* create(HeroData* hero);
    static RoundActor* create(int unitId, int globalId, bool withSkills, int level);
    RoundActor();
    ~RoundActor() override;
    using Node::init;
    bool init(HeroData* hero);
    bool init(int unitId, int globalId, bool withSkills, int level);

    /// Takes over the hero's recomputed properties and keeps the buffs in force.
    void refreshBattleData(HeroData* hero, bool restoreFullHealth);
    void setSkillByStr(std::string_view text);
    /// A property as the unit has it without buffs.
    float getOriginProperty(EnumBaseProperty property) const;
    /// The values that the unit's row and its own traits gave it, against which the monster sheet compares.
    const std::map<EnumBaseProperty, float>& getLoadedProperties() const { return m_loadedProperties; }
    void prepareForBattle();
    /// Forgets what the previous turn left behind.
    void clearActiveInfo();

    void onEnter() override;
    void onExit() override;

    // ---- Identity
    const actorConfigInfo& getConfig() const { return *m_config; }
    int getUnitID() const { return m_unitId; }
    void setUnitID(int id) { m_unitId = id; }
    int getGlobalID() const { return m_globalId; }
    void setGlobalID(int id) { m_globalId = id; }
    int getLevel() const { return m_level; }
    /// The hero of the profile that this fighter plays, or null for a monster.
    const HeroData* getHeroData() const { return m_hero.get(); }
    void setLevel(int level) { m_level = level; }
    EnumMonsterType getQualityLevel() const { return m_quality; }
    void setQualityLevel(EnumMonsterType quality) { m_quality = quality; }
    const std::string& getNameStr() const { return m_heroName; }
    void setNameStr(std::string name) { m_heroName = std::move(name); }
    const std::string& getCareer() const { return m_career; }
    void setCareer(std::string career) { m_career = std::move(career); }
    const std::string& getTypeStr() const { return m_typeStr; }
    void setTypeStr(std::string type) { m_typeStr = std::move(type); }
    /// The map node that a monster came from; -1 for none.
    int getOriginId() const { return m_originId; }
    void setOriginId(int serial, int group) { m_originId = serial + group * 1000; }
    EnumCampMask getCamp() const { return m_camp; }
    void setCamp(EnumCampMask camp) { m_camp = camp; }
    EnumCampMask getEnemyCamp() const { return battle::opponentsOf(m_camp); }
    bool isOnHeroSide() const { return m_camp == EnumCampMask::HeroMask; }
    int getTrackId() const { return isOnHeroSide() ? 0 : 100; }
    bool getIsCaptain() const { return m_isCaptain; }
    void setIsCaptain(bool captain) { m_isCaptain = captain; }
    bool getIsDrop() const { return m_isDrop; }
    void setIsDrop(bool drops) { m_isDrop = drops; }

    // ---- Properties. Setters store what they are given; the rules that use a value limit it.
    float getMaxHP() const { return m_maxHp; }
    void setMaxHP(float value) { m_maxHp = value; }
    float getCurrentHP() const { return m_currentHp; }
    void setCurrentHP(float value) { m_currentHp = value; }
    float getHpRatio() const { return m_maxHp > 0 ? m_currentHp / m_maxHp : 0; }
    float getDamage() const { return m_damage; }
    void setDamage(float value) { m_damage = value; }
    float getSpeed() const { return m_speed; }
    void setSpeed(float value) { m_speed = value; }
    float getDodge() const { return m_dodge; }
    void setDodge(float value) { m_dodge = value; }
    float getMissRate() const { return m_missRate; }
    void setMissRate(float value) { m_missRate = value; }
    float getHitRate() const { return m_hitRate; }
    void setHitRate(float value) { m_hitRate = value; }
    float getAcc() const { return m_acc; }
    void setAcc(float value) { m_acc = value; }
    float getCritical() const { return m_critical; }
    void setCritical(float value) { m_critical = value; }
    float getProtect() const { return m_protect; }
    void setProtect(float value) { m_protect = value; }
    float getPenetration() const { return m_penetration; }
    void setPenetration(float value) { m_penetration = value; }
    float getHealPoint() const { return m_healPoint; }
    void setHealPoint(float value) { m_healPoint = value; }
    float getRecover() const { return m_recover; }
    void setRecover(float value) { m_recover = value; }
    float getDeathRes() const { return m_deathRes; }
    void setDeathRes(float value) { m_deathRes = value; }
    float getCriticalRes() const { return m_criticalRes; }
    void setCriticalRes(float value) { m_criticalRes = value; }
    /// A unit that counts hits takes exactly 1 from each.
    bool getIsUseDuration() const { return m_isUseDuration; }
    void setIsUseDuration(bool countsHits) { m_isUseDuration = countsHits; }

    // ---- Place in the ranks
    int getStandingSlot() const { return m_standingSlot; }
    void setStandingSlot(int slot) { m_standingSlot = isGiant() ? battle::kGiantSlot : slot; }
    int getPrevStandSlot() const { return m_prevStandSlot; }
    /// Remembers the current slot and puts the fighter there at once.
    void resetPrevStandSlot();
    int getBodySize() const { return m_bodySize; }
    void setBodySize(int size) { m_bodySize = size; }
    bool isGiant() const { return m_bodySize == battle::kGiantSize; }
    enumStandPrefer getPreferSlot() const { return m_preferSlot; }
    void setPreferSlot(enumStandPrefer prefer) { m_preferSlot = prefer; }
    bool isStandPreferSlot() const;
    /// How much the fighter would like a move, from -0.2 to 0.2.
    float IsMoveToPrefer(int from, int to) const;
    /// The mean launch slot of its skills.
    float getSlotPoint() const;
    int getExchangeCd() const { return m_exchangeCd; }
    void setExchangeCd(int turns) { m_exchangeCd = turns; }
    void setAutoExchangeCd();

    // ---- Health and death (RoundActorHealth.cpp)
    void caculateDamage(float& amount, bool skipProtection, bool skipBleed, float penetration) const;
    /// True when poison reduced the heal.
    bool caculateHeal(float& amount) const;
    /// True when this change killed the fighter. `immediate` says that no close-up is coming to wait for.
    bool updateHP(float amount, EDamageType kind, bool immediate, bool ignoreResistance);
    /// Heals by the heal rule and shows it, outside any close-up.
    void healAndShow(float amount);
    /// Heals a fraction of the maximum, drops every buff and restores the look.
    void recover(float fraction, bool revive);
    void recoverWhenUpgrade();
    float reduceToturMonster(float fraction);
    virtual void afterDead();
    bool getIsDead() const { return m_isDead; }
    void setIsDead(bool dead) { m_isDead = dead; }
    /// Taken off the field without dying, by a transformation.
    bool getSelfDead() const { return m_selfDead; }
    void setSelfDead(bool selfDead) { m_selfDead = selfDead; }

    // ---- The turn (RoundActorTurn.cpp)
    void roundUpdate();
    void takeRoundAction();
    void predicateSkill();
    void selectSkill(SkillData* skill);
    SkillData* getSelectedSkill() const { return m_selectedSkill.get(); }
    void releaseSkill();
    bool giveUpAction();
    void doNothing();
    /// Queues the name and the release of the skill that the AI chose.
    void createSkillAction(RoundActor* target);
    void doAttackAlly(RoundActor* ally);
    void doRandomExchange(RoundActor* ally);
    /// Whether this fighter is in the state that a killer effect of that name punishes.
    bool isMeetCondition(std::string_view killer) const;
    SkillData* getPredict() const { return m_predict.get(); }
    void setPredict(SkillData* skill) { m_predict = skill; }
    const engine::RefVector<SkillData>& getSkillVector() const { return m_skills; }
    SkillData* getSkillById(int skillId) const;
    /// The index of the skill's button; the number of skills for one that the fighter lacks.
    int getSlotBySkill(const SkillData* skill) const;
    /// Null for a slot without a skill.
    SkillData* getSkillDataBySlot(int slot) const;
    std::string getSkillCdStr() const;

    enumRoundState getRoundState() const { return m_roundState; }
    void setRoundState(enumRoundState state) { m_roundState = state; }
    /// Whether the fighter has yet to commit to an action this turn.
    bool hasYetToAct() const { return m_roundState <= enumRoundState::ChoosingAlly; }
    /// A companion that never acts.
    bool getIsNoSkill() const { return m_isNoSkill; }
    void setIsNoSkill(bool noSkill) { m_isNoSkill = noSkill; }
    bool getJustDoNothng() const { return m_justDoNothing; }
    void setJustDoNothng(bool idle) { m_justDoNothing = idle; }
    int getKillCount() const { return m_killCount; }
    void setKillCount(int kills) { m_killCount = kills; }
    /// Extra actions taken this turn.
    int getMoveCount() const { return m_moveCount; }
    void setMoveCount(int moves) { m_moveCount = moves; }
    bool getUsePriority() const { return m_usePriority; }
    void setUsePriority(bool use) { m_usePriority = use; }
    /// A guardian takes the hit that is meant for this fighter.
    bool getIsProtected() const { return m_isProtected; }
    void setIsProtected(bool guarded) { m_isProtected = guarded; }

    // ---- AI (ai/RoundActorAI.cpp)
    virtual void initBehaviorTree(BTLWorld* world);

    // ---- Traits (RoundActorTraits.cpp)
    const engine::RefVector<CharactorData>& getCharactors() const { return m_traits; }
    void addCharactor(int traitId);
    bool hasCharactor(int traitId) const;
    bool isContainPassive(int traitId) const { return hasCharactor(traitId); }
    void getCharactorByType(std::vector<CharactorData*>& found, EnumCharactorType type) const;
    std::string getRandomChractorStr() const;
    void loadRandomCharactor(std::string_view text);
    /// Rolls the trait, if the fighter has it. Returns it when it fires.
    CharactorData* triggerCharactor(int traitId);
    bool tryReleaseCharactor(const CharactorData* fired) const;
    bool triggerBattleCharactor();
    bool triggerBattlePassiveChractor(int traitId);
    void triggerRoomCharactor();
    /// Announces a trait; its action follows when the fighter has said its line.
    void beginCharactorAction(CharactorData* fired);
    void releaseOutCharactor();
    CharactorData* getRunningChara() const { return m_runningChara.get(); }
    void setRunningChara(CharactorData* running);

    // ---- Buffs (RoundActorBuffs.cpp)
    /// False when the buff is refused. A buff that is not settled starts to act and age at the next change of turn.
    bool pushBuff(Buff* buff, bool settle);
    bool isHoldBuff(EnumBuffID id) const;
    /// Also finds a buff that was cleared earlier in this turn.
    Buff* getBuffById(EnumBuffID id) const;
    /// The buff, when `isHoldBuff`.
    Buff* heldBuff(EnumBuffID id) const { return isHoldBuff(id) ? getBuffById(id) : nullptr; }
    /// The settled buffs, then the fresh ones, without those cleared in this turn.
    engine::RefVector<Buff> getLiveBuffs() const;
    bool clearBuffById(EnumBuffID id);
    bool clearBuffByType(EnumBuffEffectType type, bool keepSelfDestruct);
    /// Forgets every buff without taking its change back.
    void clearAllBuff();
    /// Runs out the buffs that do not outlast a battle; `clearBuffWhenCheckRound` then removes them.
    void clearBattleBuff();
    void clearDeadBuff();
    void clearBuffWhenCheckRole();
    void clearBuffWhenCheckRound();
    void onReceivedCheckRole();
    void onReceivedCheckRound();
    /// The save text: "buffs|cool-downs|traits".
    std::string getBuffStr() const;
    /// Adds what a save text holds to the fighter's state. Damaged entries are reported and skipped.
    void loadBuffStr(std::string_view text);

    // ---- Looks (RoundActorDisplay.cpp)
    virtual void bindSpriteWithFile();
    /// Whether `bindSpriteWithFile` has run. A fighter whose animation is missing still fights, unseen.
    bool hasBody() const { return m_hasBody; }
    /// Null without a body or its animation.
    ActorArmature* getArmature() const { return m_armature; }
    engine::Rect getBoundingBox() const override;
    void setTextureScaleX(EFaceOritation facing);
    void setArmatureScale();
    float getArmatureScale() const;
    void setArmatureHue(float hue);
    /// Gives a picture of the fighter, such as its head in the order strip, the colour or hue its body wears.
    void paintLikeBody(engine::Sprite* picture) const;
    int getcurrentHue() const { return m_currentHue; }
    void setcurrentHue(int hue) { m_currentHue = hue; }
    void setArmatureOpacity(int opacity);
    void setGaussianBlur();
    void setBloomBlur();
    void clearBlur();
    void playAnimation(EnumAnimationType type);
    float getHeight() const;
    float getActualWidth() const { return m_actualWidth; }
    void setActualWidth(float width) { m_actualWidth = width; }
    /// The box, in world space, that a touch must hit.
    engine::Rect getSlotBox() const;
    bool isContainPoint(engine::Vec2 point) const;
    bool getIsShowCloseUp() const { return m_isShowCloseUp; }
    void setIsShowCloseUp(bool shown) { m_isShowCloseUp = shown; }
    static engine::Color getColorByQuality(int quality);

    void showFocus(enumFocusState state, bool hop);
    void hideFocus();
    enumFocusState getFocusState() const { return m_focusState; }
    void setFocusState(enumFocusState state) { m_focusState = state; }
    HpBar* getHealthBar() const { return m_healthBar; }
    void showHealthBar();
    void hideHealthBar();
    void updateHealthBar(float value, bool heal, bool animate);
    void showDamageAndUpdateHpBar(float amount, EDamageType kind, bool animate);
    void updateBuffIcon();
    /// The tag of a buff's icon; `icon` receives the icon's picture.
    static int getBuffTag(EnumBuffID id, std::string& icon);
    /// Shows the buff icons and effects and, unless `iconsOnly`, the health bar.
    void showAssistantIcon(bool iconsOnly);
    void hideAssistantIcon();
    /// Queues a floating label; `updateInfo` lets them rise one by one.
    void addInfoLabel(engine::Node* label);
    // The name under which a fighter's words and figures rise once they have left its queue.
    static constexpr char kInfoLabelName[] = "fighterLabel";
    void updateInfo(float dt);
    void sayHelp();

    // ---- Walking the map (RoundActorDisplay.cpp)
    void startMove(float speed);
    void moveStep(int steps);
    void stopMove();
    float getMoveSpeed() const { return m_moveSpeed; }
    void setMoveSpeed(float speed) { m_moveSpeed = speed; }
    engine::Vec2 getTargetPos() const { return m_targetPos; }
    void setTargetPos(engine::Vec2 position) { m_targetPos = position; }
    bool getIsReachDes() const { return m_isReachDes; }
    void setIsReachDes(bool reached) { m_isReachDes = reached; }
    bool getIsStartFadeOut() const { return m_isStartFadeOut; }
    void setIsStartFadeOut(bool started) { m_isStartFadeOut = started; }

protected:
    virtual void initCategoryBehaviorTree();
    /// Adds the sequence that scores one skill by the rules of its row.
    void addSkillAI2(BTLConcurrent& scores, int skillId) const;
    void addSpecialLogic(BTLSequence& sequence, enumSkillAI rule, float value, enumTargetType targetType) const;
    void setBehaviorRoot(std::unique_ptr<BTLTask> root);

private:
    bool loadProperty(int unitId, int globalId, int level);
    void readIdentity(const actorConfigInfo& row, int unitId, int globalId, int level);
    void growProperties(const actorConfigInfo& row, int level, bool isHero);
    void loadTableTraits();
    void addExchangeSkill();
    void loadHeroData(HeroData& hero);
    void loadHeroProperties(HeroData& hero);
    void loadNewSkill(int level);

    bool takeLethalHit(bool immediate, bool ignoreResistance);
    bool setImpendingDeath(bool dying, bool immediate, bool ignoreResistance);
    void restoreLook();
    void runBehaviorTree();

    std::vector<RoundActor*> otherLivingHeroes() const;
    CharactorData* drawFiringTrait(const std::vector<CharactorData*>& candidates);
    void endCharactorAction();
    void takeExtraAction();
    void tintForTrait(int traitId);

    void settleBuffs();
    void dropBuff(Buff* buff);
    void dropExpiredBuffs(bool turnActingOnly);
    void loadBuffs(std::string_view text);
    void loadCoolDowns(std::string_view text);

    void applyBodyColor();
    void setBuffLooksVisible(bool visible);
    unsigned hueKey() const;

    const actorConfigInfo* m_config = nullptr;
    engine::RefPtr<HeroData> m_hero;
    int m_unitId = 0;
    int m_globalId = 0;
    int m_level = -1;
    int m_originId = -1;
    EnumMonsterType m_quality = EnumMonsterType::Normal;
    EnumCampMask m_camp = EnumCampMask::HeroMask;
    std::string m_heroName;
    std::string m_career;
    std::string m_typeStr;
    bool m_isCaptain = false;
    bool m_isDrop = true;

    float m_maxHp = 0;
    float m_currentHp = 0;
    float m_damage = 1;
    float m_speed = 1;
    float m_dodge = 0;
    float m_missRate = 0;
    float m_hitRate = 0;
    float m_acc = 0;
    float m_critical = 0;
    float m_protect = 0;
    float m_penetration = 0;
    float m_healPoint = 0;
    std::map<EnumBaseProperty, float> m_loadedProperties;
    float m_recover = 0;
    float m_deathRes = 0;
    float m_criticalRes = 0;
    bool m_isUseDuration = false;
    bool m_isDead = false;
    bool m_selfDead = false;
    bool m_afterDeadDone = false;

    int m_standingSlot = -1;
    int m_prevStandSlot = -1;
    int m_bodySize = 1;
    enumStandPrefer m_preferSlot = enumStandPrefer::Any;
    int m_exchangeCd = 0;

    engine::RefVector<SkillData> m_skills;
    engine::RefPtr<SkillData> m_selectedSkill;
    engine::RefPtr<SkillData> m_predict;
    enumRoundState m_roundState = enumRoundState::Ready;
    int m_killCount = 0;
    int m_moveCount = 0;
    bool m_isNoSkill = false;
    bool m_justDoNothing = false;
    bool m_usePriority = false;
    bool m_isProtected = false;

    std::unique_ptr<BTLBehaviorTree> m_behaviorTree;
    std::vector<BTLTask*> m_track;
    BTLWorld* m_world = nullptr;

    engine::RefVector<CharactorData> m_traits;
    engine::RefPtr<CharactorData> m_runningChara;

    // A buff that is cleared during a battle stays in its list, withdrawn, until the turn ends.
    engine::RefVector<Buff> m_activeBuffs;
    engine::RefVector<Buff> m_freshBuffs;

    bool m_hasBody = false;
    ActorArmature* m_armature = nullptr;
    HpBar* m_healthBar = nullptr;
    engine::RefVector<engine::Sprite> m_buffIcons;
    engine::RefVector<engine::Node> m_pendingLabels;
    engine::RefPtr<engine::Node> m_lastLabel;  // the last to leave the queue, until it has risen clear of the next
    float m_labelTimer = 0;
    float m_actualWidth = 160;
    bool m_bodyFlipped = false;
    int m_currentHue = 0;
    float m_bodyHue = 0;  // as given, where the current hue is cut to a whole number
    enumFocusState m_focusState = enumFocusState::None;
    engine::RefPtr<engine::Sprite> m_focusMarker;
    bool m_isShowCloseUp = false;

    float m_moveSpeed = 0;
    engine::Vec2 m_targetPos;
    bool m_isReachDes = false;
    bool m_isStartFadeOut = false;
};
