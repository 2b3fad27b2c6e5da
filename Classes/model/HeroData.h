#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "engine/Engine.h"
#include "model/HeroTypes.h"
#include "model/ItemTypes.h"
#include "model/SafeValue.h"

class CharactorData;
class EquipmentObject;
class ItemGameObject;
class RoundActor;
class SkillData;
struct actorConfigInfo;

// One hero of the player: in the roster, in the graveyard or waiting in the tavern.
// A new hero is made by create(), born() and caculateFinalProperty(), in that order.
class HeroData : public engine::Object {
public:
    static HeroData* create(int unitId, int level);
    HeroData();
    ~HeroData() override;
    bool init(int unitId, int level);

    // --- Birth (HeroData.cpp) ---

    // Rolls a name and first traits. An empty skill text gives the career's own skills. The name is none of `taken`
    // while the career has another one left.
    void born(const std::string& skillText, int level, const std::vector<std::string>& taken = {});
    static std::string loadHeroRandomName(int unitId, const std::vector<std::string>& taken = {});
    void setRunawyAndUntrap();

    // --- Identity and whereabouts ---

    int getGlobalId() const { return m_globalId; }
    void setGlobalId(int id) { m_globalId = id; }
    int getUnitId() const { return m_unitId.value; }
    int getCareer() const;
    const std::string& getName() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    const std::string& getCareerName() const { return m_careerName; }
    int getQuality() const { return m_quality; }
    void setQuality(int quality) { m_quality = quality; }

    AppointStatus getAppointStatus() const { return m_appointStatus; }
    void setAppointStatus(AppointStatus status) { m_appointStatus = status; }
    // The work that a hero placed in a building takes up once the player confirms. Not saved.
    AppointStatus getPreparedStatus() const { return m_preparedStatus; }
    void setPreparedStatus(AppointStatus status) { m_preparedStatus = status; }
    bool getIsPrepared() const { return m_isPrepared; }
    void setIsPrepared(bool prepared) { m_isPrepared = prepared; }
    // The day on which the current work began; for a dead hero, the day of death.
    int getStartWatingDay() const { return m_startWatingDay; }
    void setStartWatingDay(int day) { m_startWatingDay = day; }
    int getTreatingChara() const { return m_treatingChara; }
    void setTreatingChara(int traitId) { m_treatingChara = traitId; }
    int getTeamNumber() const { return m_teamNumber; }
    void setTeamNumber(int preset) { m_teamNumber = preset; }
    int getStandSlot() const { return m_standSlot; }
    void setStandSlot(int slot) { m_standSlot = slot; }

    // --- Level and experience ---

    int getLevel() const { return m_level.value; }
    void setLevel(int level) { m_level.value = level; }
    int getExp() const { return m_exp.value; }
    void setExp(int exp) { m_exp.value = exp; }
    void gainExp(int amount);
    bool isCanUpgrade(int amount) const;
    static int getLvNeedExp(int level);

    // --- Health and the battle hand-off ---

    // During a dungeon battle the fighter's HP, unless `stored` asks for the hero's own.
    float getCurrentHp(bool stored = false) const;
    void setCurrentHp(float hp) { m_currentHp.setValue(hp); }
    bool isDead() const { return m_isDead; }
    void setIsDead(bool dead) { m_isDead = dead; }
    const std::string& getBuffStr() const { return m_buffStr; }
    void setBuffStr(std::string buffs) { m_buffStr = std::move(buffs); }
    // Not owned: a fighter must clear the link before it goes.
    RoundActor* getActor() const { return m_actor; }
    void setActor(RoundActor* actor) { m_actor = actor; }
    void loadBattleInfo(RoundActor* fighter);
    void recover();
    void resetDungeonProperty();

    // --- Skills and equipment ---

    const engine::RefVector<SkillData>& getSkills() const { return m_skills; }
    // Null for an empty slot.
    ItemGameObject* getEquipment(EnumEquipmentType slot) const;
    // Recalculates, announces and saves the hero. A null icon empties the slot.
    void setEquipment(EnumEquipmentType slot, ItemGameObject* icon);
    // Only fills or empties the slot; the caller recalculates and saves.
    void assignEquipment(EnumEquipmentType slot, ItemGameObject* icon);
    bool isWearingEquipment() const;

    // --- Prices ---

    int getPrice(bool revive) const;
    int getSellPrice() const;
    int getGraveyardReviveWater() const;

    // --- The text columns of the hero's row (HeroDataText.cpp) ---

    std::string getSerialStrByEquipment() const;
    std::string getSerialStrBySkill() const;
    std::string getSerialStrByCharactor() const;
    std::string getMapPropertyStr() const;
    void setEquipmentBySerialStr(const std::string& text);
    void setSkillBySerialStr(const std::string& text, int heroLevel);
    void setCharactorBySerialStr(const std::string& text);
    void setMapPropertyByStr(const std::string& text);

    // --- Properties (HeroDataProperties.cpp) ---

    void caculateFinalProperty(bool resetHp);
    // `color` receives white, green or red as the value equals, tops or falls short of the final table's.
    float getProperty(EnumBaseProperty property, PropComeFrom source, engine::Color* color = nullptr) const;
    void setProperty(EnumBaseProperty property, float value);
    // Sets the property and keeps it as the hero's own base, in place of the table's, whenever the properties are
    // worked out again: gear then adds to it as to any base.
    void fixBaseProperty(EnumBaseProperty property, float value);
    std::int64_t getScore() const;
    void wearUp(const EquipmentObject* equipment);
    void addSuitProperty();
    // The suit's tier, 0 to 3.
    int checkSuitEffect(int suitId) const;
    int checkSuitCountOnbody(int suitId) const;
    void gainCharactor(const CharactorData* trait);

    // --- Traits (HeroDataTraits.cpp) ---

    const engine::RefVector<CharactorData>& getCharactors() const { return m_charactors; }
    // Null when the hero already has the trait.
    CharactorData* addCharactorById(int id);
    void delCharactorById(int id);
    CharactorData* getCharactorById(int id) const;
    CharactorData* getRandomCharactor(bool good) const;
    bool isHoldBadCharactor() const;
    void clearSuitCharactor();
    void clearBadCharactor();

private:
    using SafeTable = std::map<EnumBaseProperty, SafeValueFloat>;
    static constexpr int kSlotCount = 7;
    static constexpr float kUnsetHp = -999;

    const actorConfigInfo* actorRow() const;
    EquipmentObject* wornPiece(EnumEquipmentType slot) const;
    // The fighter while it is the one that holds the hero's live values, otherwise null.
    RoundActor* actorInBattle() const;
    // The fighter while it stands on the dungeon screen, otherwise null.
    RoundActor* actorOnStage() const;
    void celebrateLevelUp() const;
    void addSkill(int id, int level);
    void learnCareerSkills(int heroLevel);

    float& finalValue(EnumBaseProperty property) { return m_finalPropertyTable[property].value; }
    float& dungeonValue(EnumBaseProperty property) { return m_dungeonPropertyTable[property].value; }
    void loadBaseProperties();
    void wearAllEquipment();
    void addHealingFor(float attack);
    void applyBlessings();

    int m_globalId = 0;
    SafeValueInt m_unitId;
    SafeValueInt m_level;
    SafeValueInt m_exp;
    int m_quality = 0;
    std::string m_name;
    std::string m_careerName;

    AppointStatus m_appointStatus = AppointStandby;
    AppointStatus m_preparedStatus = AppointStandby;
    bool m_isPrepared = false;
    int m_startWatingDay = 0;
    int m_treatingChara = 0;
    int m_teamNumber = 0;
    int m_standSlot = -1;

    SafeValueFloat m_currentHp;
    bool m_isDead = false;
    std::string m_buffStr;
    RoundActor* m_actor = nullptr;

    int m_luck = 0;
    float m_trap = 0;     // percent
    float m_runaway = 0;  // percent

    std::array<engine::RefPtr<ItemGameObject>, kSlotCount> m_equipmentSlots;
    // What the hero's row names and the tables lack (a save from other tables): written back as it was read, so that
    // the rows are whole again when the tables are.
    std::array<int, kSlotCount> m_unreadEquipment{};  // the identity of a piece that would not load, by slot
    std::vector<std::string> m_unreadSkills;          // entries of the skill column
    engine::RefVector<SkillData> m_skills;
    engine::RefVector<CharactorData> m_charactors;
    std::map<int, int> m_suitCountTable;
    SafeTable m_finalPropertyTable;
    SafeTable m_dungeonPropertyTable;
    PropertyTable m_fixedBase;
};
