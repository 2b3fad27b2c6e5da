#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "config/Records.h"

// The data tables in memory. ConfigManager fills them at start; afterwards they are only read.
//
// A lookup gives null for an unknown key, and its pointer stays valid for the whole run. A query appends to the
// caller's list without clearing it, in ascending order of the key. The first record added under a key wins.
class GameData {
public:
    static constexpr int kQualityCount = 6;
    static constexpr int kAnyQuality = -1;     // getWeaponryInfoFromMapByID: the lowest quality that has the id
    static constexpr int kAncientQuality = 6;  // getWeaponryInfoFromMapByID: the ancient set, stored at quality 3
    static constexpr int kAncientSuit = 19;

    GameData() = delete;

    // ---- Fighters and heroes ----
    static const actorConfigInfo* getActorInfoFromMap(int id);
    static const skillConfigInfo* getSkillInfoFromMap(int id);
    static const buffConfigInfo* getBuffInfoFromMap(int id);
    static const std::map<int, buffConfigInfo>& getBuffInfoMap();
    static const charactorInfo* getCharactorInfoFromMap(int id);
    static const heroRandomName* getHeroNameInfoFromMap(int row);
    static std::vector<heroRandomName> getHeroNameInfoVectorFromMap(int family);
    static const baseHeroTalkInfo* getHeroTalkInfoFromMap(int id);
    static int getHeroTalkInfoMapSize();
    static const blessInfo* getBlessInfoFromMap(int id);
    static void getValidMonsterId(int dungeonType, std::vector<int>& ids, int monsterType, bool big);
    static void getValidHumanMonsterId(std::vector<int>& ids, int monsterType);

    // ---- Dungeons ----
    static const baseDeviceInfo* getDeviceInfoFromMap(int id);
    static const baseDialogInfo* getDialogInfoFromMap(int id);
    static const baseMapSkillInfo* getMapSkillInfoFromMap(int id);
    static const baseLevelInfo* getDungeonEntranceFloor(int groupId);
    // Adds the floors of a level, each before the first greater floor in the list. The records stay the store's.
    static void getLevelGroupInfo(int groupId, std::vector<const baseLevelInfo*>& floors);
    // Every level's entrance floor, listed under its theme. The records stay the store's.
    static void getAllDungeonEntrance(std::map<int, std::vector<const baseLevelInfo*>>& entrances);
    // The levels that open at this discovery level or, failing that, at the nearest one up to three away.
    static void getDungeonGroupidByDiscoveryLv(int discoveryLevel, std::vector<int>& groupIds);
    static const unlimitedTowerInfo* getUTInfoFromMap(int floor);
    static int getFloorIndexByRoleid(int unitId);  // -1 when no tower floor names the unit
    static int getTowerChestCount(int chest);

    // ---- Items ----
    static const baseItemInfo* getItemInfoFromMap(int id);
    static const baseWeaponryInfo* getWeaponryInfoFromMapByID(int id, int quality);
    static const baseSuitInfo* getSuitInfo(int suitId);
    static const baseDropsRate* getDropsRateFromMap(int id);
    static void getFoodByQuality(std::vector<int>& ids, int quality);
    static const baseWeaponryInfo* getRandomEquipmentProto(int quality);
    static const baseWeaponryInfo* getRandomLengendProto(int quality, int dropFrom, int id);
    static const baseWeaponryInfo* getRandomUnitid(int quality, int category);
    static void getAllRandomLengendProto(int dropFrom, int id, std::vector<const baseWeaponryInfo*>& records);
    static int getRandomAncientUnitid(int excludedId);  // 0 when there is no other ancient piece

    // ---- Progress and the store ----
    static const productInfo* getProductInfoFromMap(int id);
    static int getProductCount();
    static const productInfo* getInfoByProductId(const std::string& productId);
    static const unLockInfo* getUnLockInfoFromMap(int discoveryLevel);
    static const baseTaskInfo* getTaskInfoFromMap(int questId);
    static void getWantedTaskByQuality(int quality, std::vector<baseTaskInfo>& records);
    static const baseTutorialInfo* getTutorialInfoFromMap(int id);
    static int getTutorialInfoMapSize();
    static void getAllTutorialInfo(std::vector<baseTutorialInfo>& records);
    static const baseTipInfo* getTipInfoFromMap(int level);
    static const baseBuildingUpgrade* getBuildingUpgradeFromMap(int id);

    // ---- Presentation ----
    static const baseAudioInfo* getAudioInfoFromMap(const std::string& name);
    static std::vector<std::string> checkAudioFile();  // the sound files that rows name and the package lacks
    static const std::map<std::string, artFontInfo>& getArtFontInfoFromMap();
    static int getArtFontCount();

    // ---- Filling ----
    static void addActorInfo2Map(int id, const actorConfigInfo& record);
    static void addSkillInfo2Map(int id, const skillConfigInfo& record);
    static void addBuffInfo2Map(int id, const buffConfigInfo& record);
    static void addCharactorInfo2Map(int id, const charactorInfo& record);
    static void addHeroNameInfo2Map(int row, const heroRandomName& record);
    static void addHeroTalkInfo2Map(const baseHeroTalkInfo& record);
    static void addBlessInfo2Map(const blessInfo& record);
    static void addLevelInfo2Map(const baseLevelInfo& record);
    static void addDeviceInfo2Map(int id, const baseDeviceInfo& record);
    static void addDialogInfo2Map(const baseDialogInfo& record);
    static void addUTInfo2Map(const unlimitedTowerInfo& record);
    static void addMapSkillInfo2Map(int id, const baseMapSkillInfo& record);
    static void addMGInfo2Map(const monsterGroupInfo& record);
    static void addItemInfo2Map(int id, const baseItemInfo& record);
    static void addWeaponryInfo2Map(int id, const baseWeaponryInfo& record, int quality);
    static void addSuitInfo2Map(const baseSuitInfo& record);
    static void addDropsRate2Map(int id, const baseDropsRate& record);
    static void addProductInfo2Map(int id, const productInfo& record);
    static void addUnLockInfo2Map(int discoveryLevel, const unLockInfo& record);
    static void addTaskInfo2Map(const baseTaskInfo& record);
    static void addTutorialInfo2Map(const baseTutorialInfo& record);
    static void addTipInfo2Map(int level, const baseTipInfo& record);
    static void addBuildUpgrade2Map(int id, const baseBuildingUpgrade& record);
    static void addAudioInfo2Map(const std::string& name, const baseAudioInfo& record);
    static void addArtFontInfo2Map(const std::string& id, const artFontInfo& record);

private:
    // Ordered, so that a random pick depends on the seed alone.
    template <class Record>
    using Table = std::map<int, Record>;

    static const Table<baseWeaponryInfo>& weaponryOf(int quality);

    static Table<actorConfigInfo> m_baseActorInfoMap;
    static Table<skillConfigInfo> m_baseSkillInfoMap;
    static Table<buffConfigInfo> m_baseBuffInfoMap;
    static Table<charactorInfo> m_baseCharactorInfo;
    static Table<heroRandomName> m_heroNameInfoMap;
    static Table<baseHeroTalkInfo> m_baseHeroTalkInfoMap;
    static Table<blessInfo> m_blessInfoMap;
    static Table<Table<baseLevelInfo>> m_baseLevelGroupMap;
    static Table<baseDeviceInfo> m_baseDeviceInfoMap;
    static Table<baseDialogInfo> m_baseDialogInfoMap;
    static Table<unlimitedTowerInfo> m_baseUTInfoMap;
    static Table<baseMapSkillInfo> m_baseMapSkillInfoMap;
    static Table<std::vector<monsterGroupInfo>> m_baseMGInfoMap;
    static Table<baseItemInfo> m_baseItemInfoMap;
    static std::array<Table<baseWeaponryInfo>, kQualityCount> m_baseWeaponryInfoMap;
    static std::vector<int> m_ancientContainer;
    static Table<baseSuitInfo> m_baseSuitInfoMap;
    static Table<baseDropsRate> m_baseDropsRateMap;
    static Table<productInfo> m_productInfoMap;
    static Table<unLockInfo> m_unLockInfoMap;
    static Table<baseTaskInfo> m_taskInfoMap;
    static Table<baseTutorialInfo> m_baseTutorialInfoMap;
    static Table<baseTipInfo> m_baseTipInfoMap;
    static Table<baseBuildingUpgrade> m_baseBuildUpgradeMap;
    static std::map<std::string, baseAudioInfo> m_baseAudioInfoMap;
    static std::map<std::string, artFontInfo> m_artFontinfo_Map;
};
