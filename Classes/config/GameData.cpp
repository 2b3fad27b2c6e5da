/*
 * Keeps the game's data tables in static maps, filled by the add functions and read by the
 * lookups. Apart from the monster groups, which collect every record, the first record stored
 * under a key stays and later ones are ignored. Most lookups return a pointer into a table, or
 * null when the key is unknown. Nothing here erases or overwrites a stored record, so such a
 * pointer stays good while more rows are added.
 */
#include "config/GameData.h"

namespace {

// Uses find, not operator[], so a failed lookup does not add an empty record. The pointer survives
// later insertions because std::map does not move its elements.
template <class Map, class Key>
const typename Map::mapped_type* lookUp(const Map& table, const Key& key) {
    const auto found = table.find(key);
    return found == table.end() ? nullptr : &found->second;
}

// Ancient pieces have no table of their own. They sit among those of quality 3, and a request for
// kAncientQuality is turned into this one.
constexpr int kAncientStoredQuality = 3;

}  // namespace

GameData::Table<actorConfigInfo> GameData::m_baseActorInfoMap;
GameData::Table<skillConfigInfo> GameData::m_baseSkillInfoMap;
GameData::Table<buffConfigInfo> GameData::m_baseBuffInfoMap;
GameData::Table<charactorInfo> GameData::m_baseCharactorInfo;
GameData::Table<heroRandomName> GameData::m_heroNameInfoMap;
GameData::Table<baseHeroTalkInfo> GameData::m_baseHeroTalkInfoMap;
GameData::Table<blessInfo> GameData::m_blessInfoMap;
// Two steps deep: the group id first, then the floor within that group.
GameData::Table<GameData::Table<baseLevelInfo>> GameData::m_baseLevelGroupMap;
GameData::Table<baseDeviceInfo> GameData::m_baseDeviceInfoMap;
GameData::Table<baseDialogInfo> GameData::m_baseDialogInfoMap;
GameData::Table<unlimitedTowerInfo> GameData::m_baseUTInfoMap;
GameData::Table<baseMapSkillInfo> GameData::m_baseMapSkillInfoMap;
// A group holds a list, in the order the records were added.
GameData::Table<std::vector<monsterGroupInfo>> GameData::m_baseMGInfoMap;
GameData::Table<baseItemInfo> GameData::m_baseItemInfoMap;
// The quality is the index into this array, so it must be checked against kQualityCount before
// use.
std::array<GameData::Table<baseWeaponryInfo>, GameData::kQualityCount> GameData::m_baseWeaponryInfoMap;
// The ids of the ancient pieces, in the order they were stored. addWeaponryInfo2Map keeps it in
// step with the quality 3 table.
std::vector<int> GameData::m_ancientContainer;
GameData::Table<baseSuitInfo> GameData::m_baseSuitInfoMap;
GameData::Table<baseDropsRate> GameData::m_baseDropsRateMap;
GameData::Table<productInfo> GameData::m_productInfoMap;
GameData::Table<unLockInfo> GameData::m_unLockInfoMap;
GameData::Table<baseTaskInfo> GameData::m_taskInfoMap;
GameData::Table<baseTutorialInfo> GameData::m_baseTutorialInfoMap;
GameData::Table<baseTipInfo> GameData::m_baseTipInfoMap;
GameData::Table<baseBuildingUpgrade> GameData::m_baseBuildUpgradeMap;
std::map<std::string, baseAudioInfo> GameData::m_baseAudioInfoMap;
std::map<std::string, artFontInfo> GameData::m_artFontinfo_Map;

// ---- Lookups ----

const actorConfigInfo* GameData::getActorInfoFromMap(int id) {
    return lookUp(m_baseActorInfoMap, id);
}

const skillConfigInfo* GameData::getSkillInfoFromMap(int id) {
    return lookUp(m_baseSkillInfoMap, id);
}

const buffConfigInfo* GameData::getBuffInfoFromMap(int id) {
    return lookUp(m_baseBuffInfoMap, id);
}

// Hands out the table itself, not a copy, so a caller that holds the reference also sees buffs
// added later.
const std::map<int, buffConfigInfo>& GameData::getBuffInfoMap() {
    return m_baseBuffInfoMap;
}

const charactorInfo* GameData::getCharactorInfoFromMap(int id) {
    return lookUp(m_baseCharactorInfo, id);
}

// The row is the name's place in the file, from 0, as getHeroNameFromFile counts it.
const heroRandomName* GameData::getHeroNameInfoFromMap(int row) {
    return lookUp(m_heroNameInfoMap, row);
}

const baseHeroTalkInfo* GameData::getHeroTalkInfoFromMap(int id) {
    return lookUp(m_baseHeroTalkInfoMap, id);
}

const blessInfo* GameData::getBlessInfoFromMap(int id) {
    return lookUp(m_blessInfoMap, id);
}

const baseDeviceInfo* GameData::getDeviceInfoFromMap(int id) {
    return lookUp(m_baseDeviceInfoMap, id);
}

const baseDialogInfo* GameData::getDialogInfoFromMap(int id) {
    return lookUp(m_baseDialogInfoMap, id);
}

const baseMapSkillInfo* GameData::getMapSkillInfoFromMap(int id) {
    return lookUp(m_baseMapSkillInfoMap, id);
}

// The key is the floor number, not a separate id.
const unlimitedTowerInfo* GameData::getUTInfoFromMap(int floor) {
    return lookUp(m_baseUTInfoMap, floor);
}

const baseItemInfo* GameData::getItemInfoFromMap(int id) {
    return lookUp(m_baseItemInfoMap, id);
}

const baseSuitInfo* GameData::getSuitInfo(int suitId) {
    return lookUp(m_baseSuitInfoMap, suitId);
}

const baseDropsRate* GameData::getDropsRateFromMap(int id) {
    return lookUp(m_baseDropsRateMap, id);
}

const productInfo* GameData::getProductInfoFromMap(int id) {
    return lookUp(m_productInfoMap, id);
}

// Only an exact level matches. With rows for levels 5 and 10, level 7 gives null and not the row
// for 5.
const unLockInfo* GameData::getUnLockInfoFromMap(int discoveryLevel) {
    return lookUp(m_unLockInfoMap, discoveryLevel);
}

const baseTaskInfo* GameData::getTaskInfoFromMap(int questId) {
    return lookUp(m_taskInfoMap, questId);
}

const baseTutorialInfo* GameData::getTutorialInfoFromMap(int id) {
    return lookUp(m_baseTutorialInfoMap, id);
}

const baseTipInfo* GameData::getTipInfoFromMap(int level) {
    return lookUp(m_baseTipInfoMap, level);
}

const baseBuildingUpgrade* GameData::getBuildingUpgradeFromMap(int id) {
    return lookUp(m_baseBuildUpgradeMap, id);
}

const baseAudioInfo* GameData::getAudioInfoFromMap(const std::string& name) {
    return lookUp(m_baseAudioInfoMap, name);
}

// With a given quality just that one table is searched, so an id that exists only in another
// quality gives null. With kAnyQuality the tables are tried from quality 0 upwards and the lowest
// match wins: an id stored under 1 and 3 gives the record of quality 1.
const baseWeaponryInfo* GameData::getWeaponryInfoFromMapByID(int id, int quality) {
    if (quality != kAnyQuality)
        return lookUp(weaponryOf(quality == kAncientQuality ? kAncientStoredQuality : quality), id);
    for (const auto& table : m_baseWeaponryInfoMap) {
        if (const baseWeaponryInfo* record = lookUp(table, id)) return record;
    }
    return nullptr;
}

// A quality out of range gives an empty table, so a lookup finds nothing and a loop over it ends
// at once. That table is static because a reference to it leaves the function. kAncientQuality is
// not translated here; getWeaponryInfoFromMapByID does that before it calls.
const GameData::Table<baseWeaponryInfo>& GameData::weaponryOf(int quality) {
    static const Table<baseWeaponryInfo> kNone;
    return quality >= 0 && quality < kQualityCount ? m_baseWeaponryInfoMap[quality] : kNone;
}

const std::map<std::string, artFontInfo>& GameData::getArtFontInfoFromMap() {
    return m_artFontinfo_Map;
}

// Counts distinct ids: a repeated row in the file does not raise the number. The other counts
// below work the same way.
int GameData::getHeroTalkInfoMapSize() {
    return static_cast<int>(m_baseHeroTalkInfoMap.size());
}

int GameData::getProductCount() {
    return static_cast<int>(m_productInfoMap.size());
}

int GameData::getTutorialInfoMapSize() {
    return static_cast<int>(m_baseTutorialInfoMap.size());
}

int GameData::getArtFontCount() {
    return static_cast<int>(m_artFontinfo_Map.size());
}

// ---- Filling ----

void GameData::addActorInfo2Map(int id, const actorConfigInfo& record) {
    // try_emplace leaves a record that is already there untouched, so a repeated id or a second
    // load cannot change what earlier pointers refer to.
    m_baseActorInfoMap.try_emplace(id, record);
}

void GameData::addSkillInfo2Map(int id, const skillConfigInfo& record) {
    m_baseSkillInfoMap.try_emplace(id, record);
}

void GameData::addBuffInfo2Map(int id, const buffConfigInfo& record) {
    m_baseBuffInfoMap.try_emplace(id, record);
}

void GameData::addCharactorInfo2Map(int id, const charactorInfo& record) {
    m_baseCharactorInfo.try_emplace(id, record);
}

void GameData::addHeroNameInfo2Map(int row, const heroRandomName& record) {
    m_heroNameInfoMap.try_emplace(row, record);
}

void GameData::addHeroTalkInfo2Map(const baseHeroTalkInfo& record) {
    m_baseHeroTalkInfoMap.try_emplace(record.id, record);
}

void GameData::addBlessInfo2Map(const blessInfo& record) {
    m_blessInfoMap.try_emplace(record.blessid, record);
}

void GameData::addLevelInfo2Map(const baseLevelInfo& record) {
    // operator[] creates the group on its first floor. A floor number needs to be unique only
    // within its group: floor 1 of group 2 and floor 1 of group 3 are both kept.
    m_baseLevelGroupMap[record.groupid].try_emplace(record.floor, record);
}

void GameData::addDeviceInfo2Map(int id, const baseDeviceInfo& record) {
    m_baseDeviceInfoMap.try_emplace(id, record);
}

void GameData::addDialogInfo2Map(const baseDialogInfo& record) {
    m_baseDialogInfoMap.try_emplace(record.id, record);
}

void GameData::addUTInfo2Map(const unlimitedTowerInfo& record) {
    m_baseUTInfoMap.try_emplace(record.floor, record);
}

void GameData::addMapSkillInfo2Map(int id, const baseMapSkillInfo& record) {
    m_baseMapSkillInfoMap.try_emplace(id, record);
}

void GameData::addMGInfo2Map(const monsterGroupInfo& record) {
    // Each call appends, so adding the same record twice stores it twice. An append may also move
    // the list's records, so a pointer to one of them must not be kept while the group is being
    // filled.
    m_baseMGInfoMap[record.group].push_back(record);
}

void GameData::addItemInfo2Map(int id, const baseItemInfo& record) {
    m_baseItemInfoMap.try_emplace(id, record);
}

void GameData::addWeaponryInfo2Map(int id, const baseWeaponryInfo& record, int quality) {
    // The quality comes straight from the data row and would otherwise index past the array. Such
    // a piece is left out without a report.
    if (quality < 0 || quality >= kQualityCount) return;
    const bool added = m_baseWeaponryInfoMap[quality].try_emplace(id, record).second;
    // Only a newly stored piece is noted, so a repeated row or a second load does not list its id
    // twice. Quality 3 alone is not enough; the piece must also belong to kAncientSuit.
    if (added && quality == kAncientStoredQuality && record.suit_id == kAncientSuit) m_ancientContainer.push_back(id);
}

void GameData::addSuitInfo2Map(const baseSuitInfo& record) {
    m_baseSuitInfoMap.try_emplace(record.suitid, record);
}

void GameData::addDropsRate2Map(int id, const baseDropsRate& record) {
    m_baseDropsRateMap.try_emplace(id, record);
}

void GameData::addProductInfo2Map(int id, const productInfo& record) {
    m_productInfoMap.try_emplace(id, record);
}

void GameData::addUnLockInfo2Map(int discoveryLevel, const unLockInfo& record) {
    m_unLockInfoMap.try_emplace(discoveryLevel, record);
}

void GameData::addTaskInfo2Map(const baseTaskInfo& record) {
    // Tasks are keyed by quest_id, so a second task for the same quest is ignored.
    m_taskInfoMap.try_emplace(record.quest_id, record);
}

void GameData::addTutorialInfo2Map(const baseTutorialInfo& record) {
    m_baseTutorialInfoMap.try_emplace(record.id, record);
}

void GameData::addTipInfo2Map(int level, const baseTipInfo& record) {
    // One tip record for each level: the first row of a level wins, even when a later call reads
    // another tip file.
    m_baseTipInfoMap.try_emplace(level, record);
}

void GameData::addBuildUpgrade2Map(int id, const baseBuildingUpgrade& record) {
    m_baseBuildUpgradeMap.try_emplace(id, record);
}

void GameData::addAudioInfo2Map(const std::string& name, const baseAudioInfo& record) {
    m_baseAudioInfoMap.try_emplace(name, record);
}

void GameData::addArtFontInfo2Map(const std::string& id, const artFontInfo& record) {
    // The styles are keyed by text, so going through the map gives them in the order of their ids,
    // not of the file.
    m_artFontinfo_Map.try_emplace(id, record);
}
