#pragma once

#include <vector>

#include "battle/BattleTypes.h"
#include "dungeon/map/DungeonEnums.h"
#include "engine/Engine.h"
#include "model/ItemTypes.h"

class EquipmentObject;
class HeroData;
class ItemObject;
class RoundActor;
class ScrollMapNode;
struct baseDropsRate;

// How hard the level is for this party, how lucky the party is, and every loot roll that follows from the two.
// A `quality` is an EnumItemQuality, IQAny and IQAncient included.
class DropsManager {
public:
    using Loot = engine::RefVector<ItemObject>;

    static DropsManager* getInstance();

    // ---- Difficulty and experience
    // Rates the level against the party of the run, or against the heroes picked so far.
    void setDifficult(int difficulty, bool usePreparedHeroes);
    void clearLevelData();
    int getDifficult() const { return m_difficult; }
    // The level's difficulty less the party's average level.
    float getRelativeDifficult() const { return m_relativeDifficult; }
    // A level this far below the party holds no statues, dumps or secrets.
    bool isFarTooEasy() const;
    float getPlusFactor() const { return m_plusFactor; }
    static float calculatePlusFactor(float difficulty, float averageLevel);
    int getMonsterExp() const { return m_monsterExp; }
    int getElitExp() const { return m_elitExp; }
    int getBossExp() const { return m_bossExp; }
    static int getOriginExp(int level);
    static int getDayCostByLevel(int levelId);
    static int getCenterEquipmentLevel(int discoveryLevel);
    // 0 outside the discovery levels.
    static int getMonsterLevel(int discoveryLevel);

    // ---- Luck
    void caculateLuckRate();
    float getHidingLuckValue() const { return m_hidingLuckValue; }

    // ---- Money and water: a level has a fixed purse, shared out among its monsters and chests.
    static int getLevelDropMoney(int level);
    static int waterWorth(int gold);
    static bool isMoneyCarrier(const ScrollMapNode* node);
    int dropsMoney(const ScrollMapNode* node);
    int dropsWater(const ScrollMapNode* node);
    int getLeftMoney() const { return m_leftMoney; }
    void setLeftMoney(int money) { m_leftMoney = money; }
    int getLeftWater() const { return m_leftWater; }
    void setLeftWater(int water) { m_leftWater = water; }
    // For 10 or 100 gems.
    static int getGoldByGem(int gems);
    static int getWaterByGem(int gems);
    static int goldFor10Gems(int discoveryLevel);

    // ---- Heroes
    static int rollHeroQuality(int unitId);
    static int getRandomCharactorId(bool eitherPool, bool goodPool);
    void rollCharactor(enumRollCharactor mode, std::vector<int>& out, bool onlyGood) const;

    // ---- Equipment
    static int getEquipmentLuckValue();
    static int getEquipmentPenetration();
    // Seeded from the calendar: calls within one second agree.
    static int getNormalDistribution(int mean, int deviation);
    static int getRandomLevel(int discoveryLevel, enumDropFrom from, int specialId);
    static EquipmentObject* getFixLevelEquipment(int level, int quality, enumDropFrom from, int specialId);
    static EquipmentObject* getRandomEquipment(int discoveryLevel, int quality, enumDropFrom from, int specialId);
    // False when the piece fell outside the level's window; gold may be given in its place.
    static bool getRandomEquipmentByDiscovery(Loot& loot, int discoveryLevel, int quality, enumDropFrom from,
                                              int specialId);
    static void getNewbieSuit(std::vector<int>& unitIds, int count);
    static int getTaskRewardLv(int taskId, int targetId);

    // ---- Items
    static ItemObject* createItemObject(int unitId, int count, int level, int quality, int luck = 0,
                                        int penetration = 0);
    static ItemObject* getRandomSkillBook();
    static ItemObject* getRandomFood(EnumItemQuality quality);
    // A unit id.
    static int getRandomMaterial();
    static void dropsFood(int minimum, int range, Loot& loot);
    static void add2ContainerNoRepeat(Loot& loot, ItemObject* item);
    // The contents of a reward bundle.
    static void getHonourReward(int unitId, int level, Loot& loot);

    // ---- Map objects
    int getMapNodeIdByLuck(enumMapNodeType type) const;
    // The chest that a group guards, or 0.
    int getMonsterChest(const std::vector<EnumMonsterType>& members) const;
    // `killed` is the dead fighter of a monster node.
    void dropItemForMapNode(const ScrollMapNode* node, Loot& loot, const RoundActor* killed);
    void dropsItemByConfig(const baseDropsRate& rates, Loot& loot, const ScrollMapNode& node, enumDropFrom from,
                           int specialId) const;

private:
    int getChestIdByLuck() const;
    int getGradeByLuck() const;
    bool allowsRichContainers() const;
    void dropLevelLoot(const ScrollMapNode& node, Loot& loot, const RoundActor* killed);
    void dropEndlessLoot(const ScrollMapNode& node, Loot& loot) const;
    void dropEndlessChest(int chestId, Loot& loot) const;

    int m_difficult = 0;
    float m_relativeDifficult = 0;
    float m_hidingLuckValue = 0;  // a hard level hides better containers
    float m_plusFactor = 1;
    int m_monsterExp = 0;
    int m_elitExp = 0;
    int m_bossExp = 0;

    // The party's luck as multipliers: the rarer the drop, the sooner luck stops helping.
    float m_luckRateLow = 0;
    float m_luckRateMid = 0;
    float m_luckRateHigh = 0;
    float m_luckRateTop = 0;

    int m_leftMoney = 0;
    int m_leftWater = 0;
};
