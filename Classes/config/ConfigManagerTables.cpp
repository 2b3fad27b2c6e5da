/*
 * Fills the tables of GameData from the data files. Each loader names a file, a record type and
 * the GameData function that stores a record; readTable makes one record from each row and passes
 * it on. The result of the read goes to noteRead, which remembers the first file that failed, so
 * one bad table does not stop the others from loading. loadAllProperty runs the start-up loaders
 * in order, and the order matters where one table is checked against another.
 */
#include "config/ConfigManager.h"
#include "config/DataFile.h"
#include "config/GameData.h"
#include "config/RecordReaders.h"
#include "config/TableRow.h"
#include "config/TextUtil.h"
#include "dungeon/drops/DropsManager.h"
#include "engine/Engine.h"
#include "ui/CastleUIManager.h"

namespace {

// Each row gets a new record, so nothing carries over from the row before. The record is handed on
// as a modifiable object, which lets a loader complete it before storing it. The result is false
// when forEachRow could not read the file as an array.
template <class Record, class Add>
bool readTable(const std::string& path, Add add) {
    return forEachRow(path, [&](const TableRow& row) {
        Record record;
        readRecord(row, record);
        add(record);
    });
}

// The member pointer does two jobs: it tells the compiler the record type, so callers need not
// name it, and it picks the field that becomes the table key.
template <class Record, class Key, class Add>
bool readTable(const std::string& path, Key Record::*key, Add add) {
    return readTable<Record>(path, [&](const Record& record) { add(record.*key, record); });
}

// Reads the numbers between the brackets of group2 as unit ids and reports those without an actor
// record. It looks into the actor table, so that one must be filled first.
void reportUnknownUnits(const unlimitedTowerInfo& floor) {
    for (const int unitId : text::splitInts(text::between(floor.group2, "(", ")"))) {
        if (GameData::getActorInfoFromMap(unitId)) continue;
        CastleUIManager::printAssertInfo(engine::formatText("getUnlimitedTowerFromFile error unitid[%d]", unitId));
    }
}

}  // namespace

void ConfigManager::loadAllProperty() {
    // A reload must not keep the name of a table that failed in an earlier load.
    m_damagedTable.clear();
    getRoleProtoFromFile(data_file::kActors);
    getRoundSkillProto(data_file::kSkills);
    getCharactorProtoFromFile();
    getHeroNameFromFile(data_file::kHeroNames);
    getDeviceDataFromFile(data_file::kDevices);
    getDungeonInfoFromFile();
    getQuestItemDataFromFile(data_file::kItems);
    getWeaponryDataFromFile(data_file::kWeaponry);
    getSuitDataFromFile();
    getDropsRateFromFile();
    getTutorialInfoFromFile();
    getHeroTalkInfoFromFile();
    getAudioFromFile();
    getDialogInfoFromFile();
    getUnLockInfoFromFile();
    getBlessInfoFromFile();
    getBuffProtoFromFile();
    getUnlimitedTowerFromFile();  // after the units, against which it is checked
    getProductDataFromFile();
    getTaskInfoFromFile();
    getArtFontInfoFromFile();
    // Set even when a table failed, so loadAllPropertyOnce does not try again; the failure shows
    // only in damagedTable().
    m_tablesLoaded = true;
}

// Later failures do not replace the first one, so damagedTable() follows the load order above.
void ConfigManager::noteRead(const std::string& path, bool read) {
    if (!read && m_damagedTable.empty()) m_damagedTable = path;
}

void ConfigManager::getRoleProtoFromFile(const std::string& path) {
    noteRead(path, readTable(path, &actorConfigInfo::id, GameData::addActorInfo2Map));
}

void ConfigManager::getRoundSkillProto(const std::string& path) {
    noteRead(path, readTable(path, &skillConfigInfo::id, GameData::addSkillInfo2Map));
}

void ConfigManager::getCharactorProtoFromFile() {
    noteRead(data_file::kTraits, readTable(data_file::kTraits, &charactorInfo::id, GameData::addCharactorInfo2Map));
}

void ConfigManager::getHeroNameFromFile(const std::string& path) {
    // The names are keyed by their place in the file, counted from 0, which leaves no gaps for a
    // lookup by row number.
    int row = 0;
    noteRead(path, readTable<heroRandomName>(
                       path, [&](const heroRandomName& name) { GameData::addHeroNameInfo2Map(row++, name); }));
}

void ConfigManager::getDeviceDataFromFile(const std::string& path) {
    noteRead(path, readTable(path, &baseDeviceInfo::id, GameData::addDeviceInfo2Map));
}

void ConfigManager::getDungeonInfoFromFile() {
    // The two levels are worked out here, over whatever the row gave for them, and must be set
    // before the record is stored, since the table keeps a copy. With unlock_lv 10 the monster
    // level is asked for 10 and the equipment level for 11.
    noteRead(data_file::kLevels, readTable<baseLevelInfo>(data_file::kLevels, [](baseLevelInfo& floor) {
                 floor.monster_lv = DropsManager::getMonsterLevel(floor.unlock_lv);
                 floor.difficult_lv = DropsManager::getCenterEquipmentLevel(floor.unlock_lv + 1);
                 GameData::addLevelInfo2Map(floor);
             }));
}

void ConfigManager::getQuestItemDataFromFile(const std::string& path) {
    noteRead(path, readTable(path, &baseItemInfo::prop_id, GameData::addItemInfo2Map));
}

void ConfigManager::getWeaponryDataFromFile(const std::string& path) {
    // The quality goes along because GameData keeps one table for each quality. A row whose
    // quality is out of range is dropped there without marking the file as damaged.
    noteRead(path, readTable<baseWeaponryInfo>(path, [](const baseWeaponryInfo& piece) {
                 GameData::addWeaponryInfo2Map(piece.weapon_id, piece, piece.quality);
             }));
}

void ConfigManager::getSuitDataFromFile() {
    noteRead(data_file::kSuits, readTable<baseSuitInfo>(data_file::kSuits, GameData::addSuitInfo2Map));
}

void ConfigManager::getDropsRateFromFile() {
    noteRead(data_file::kDropRates, readTable(data_file::kDropRates, &baseDropsRate::id, GameData::addDropsRate2Map));
}

void ConfigManager::getTutorialInfoFromFile() {
    noteRead(data_file::kTutorials, readTable<baseTutorialInfo>(data_file::kTutorials, GameData::addTutorialInfo2Map));
}

void ConfigManager::getHeroTalkInfoFromFile() {
    noteRead(data_file::kHeroTalk, readTable<baseHeroTalkInfo>(data_file::kHeroTalk, GameData::addHeroTalkInfo2Map));
}

void ConfigManager::getAudioFromFile() {
    noteRead(data_file::kAudio, readTable(data_file::kAudio, &baseAudioInfo::name, GameData::addAudioInfo2Map));
}

void ConfigManager::getDialogInfoFromFile() {
    noteRead(data_file::kQuestions, readTable<baseDialogInfo>(data_file::kQuestions, GameData::addDialogInfo2Map));
}

void ConfigManager::getUnLockInfoFromFile() {
    // The discovery level is the key, so of two rows with the same level only the first is kept.
    noteRead(data_file::kUnlocks,
             readTable(data_file::kUnlocks, &unLockInfo::discovery_level, GameData::addUnLockInfo2Map));
}

void ConfigManager::getBlessInfoFromFile() {
    noteRead(data_file::kBlessings, readTable<blessInfo>(data_file::kBlessings, GameData::addBlessInfo2Map));
}

void ConfigManager::getBuffProtoFromFile() {
    noteRead(data_file::kBuffs, readTable(data_file::kBuffs, &buffConfigInfo::buffid, GameData::addBuffInfo2Map));
}

void ConfigManager::getUnlimitedTowerFromFile() {
    // The floor is stored before its units are checked. An unknown unit is reported, but the floor
    // stays and the file does not count as damaged.
    noteRead(data_file::kTower, readTable<unlimitedTowerInfo>(data_file::kTower, [](const unlimitedTowerInfo& floor) {
                 GameData::addUTInfo2Map(floor);
                 reportUnknownUnits(floor);
             }));
}

void ConfigManager::getProductDataFromFile() {
    noteRead(data_file::kProducts, readTable(data_file::kProducts, &productInfo::id, GameData::addProductInfo2Map));
}

void ConfigManager::getTaskInfoFromFile() {
    noteRead(data_file::kTasks, readTable<baseTaskInfo>(data_file::kTasks, GameData::addTaskInfo2Map));
}

void ConfigManager::getArtFontInfoFromFile() {
    const auto addStyle = [](const TableRow& row) {
        // Without this test a row with no ID would be stored under whatever ID a new record starts
        // with.
        if (!row.has("ID")) return;
        artFontInfo style;
        readRecord(row, style);
        GameData::addArtFontInfo2Map(style.ID, style);
    };
    // The rows of this file lie under "list" in a root object, not in a root array.
    noteRead(data_file::kArtFonts, forEachRow(data_file::kArtFonts, addStyle, "list"));
}

void ConfigManager::getQuestDataFromFile(const std::string& path) {
    // The result is not passed to noteRead, so a missing tip file leaves damagedTable() as it was.
    readTable(path, &baseTipInfo::level, GameData::addTipInfo2Map);
}
