/*
 * Turns heroes into rows of the Hero table, and changes, deletes and imports those rows. Whole-row
 * writes bind one value for each name in kColumns, so that list and the two functions that build
 * values share one order. The live roster and the backups sit in one table, told apart by
 * BackupKey: a hero written from the game gets the live key, while an imported row keeps its own.
 */
#include "storage/HeroDAO.h"

#include "model/HeroData.h"
#include "storage/DBManager.h"
#include "storage/Sql.h"

namespace {

constexpr char kTable[] = "Hero";
constexpr char kLiveRoster[] = "in_use";
// Position alone ties a name to its value: BackupKey, the thirteenth here, takes the thirteenth
// entry of valuesOf and of valuesOfRow. Add or move a column in all three.
constexpr const char* kColumns[] = {
    "GlobalID",      "UnitID",    "Exp",        "Level",  "HeroName",  "EquipmentStr", "SkillStr", "CharactorStr",
    "AppointStatus", "CurrentHP", "MapAbility", "IsDead", "BackupKey", "StandSlot",    "Optional", "BuffStr"};

// The caller passes hp, for insertHero and updateHeroAll ask getCurrentHp with different flags.
SqlValues valuesOf(const HeroData& hero, double hp, const std::string& optional) {
    return {hero.getGlobalId(),
            hero.getUnitId(),
            hero.getExp(),
            hero.getLevel(),
            hero.getName(),
            hero.getSerialStrByEquipment(),
            hero.getSerialStrBySkill(),
            hero.getSerialStrByCharactor(),
            static_cast<int>(hero.getAppointStatus()),
            hp,
            hero.getMapPropertyStr(),
            hero.isDead() ? 1 : 0,
            kLiveRoster,
            hero.getStandSlot(),
            optional,
            hero.getBuffStr()};
}

SqlValues valuesOfRow(const Row& row) {
    return {
        row.integer("GlobalID"),      row.integer("UnitID"),         row.integer("Exp"),     row.integer("Level"),
        row.text("HeroName"),         row.text("EquipmentStr"),      row.text("SkillStr"),   row.text("CharactorStr"),
        row.integer("AppointStatus"), double{row.real("CurrentHP")}, row.text("MapAbility"), row.integer("IsDead"),
        row.text("BackupKey"),        row.integer("StandSlot"),      row.text("Optional"),   row.text("BuffStr")};
}

}  // namespace

RowList HeroDAO::selectHeros() {
    return sql::query("SELECT * FROM Hero WHERE BackupKey=?;", {kLiveRoster});
}

// Counts rows under any BackupKey, so a hero found only in a backup gives true as well.
bool HeroDAO::selectHeroByGlobalId(int globalId) {
    return sql::queryInt("SELECT COUNT(*) AS Count FROM Hero WHERE GlobalID=?;", {globalId}, "Count") > 0;
}

// With 7 as the highest stored key this gives 8. While a refused step waits, nextKey counts on
// from the last key it handed out, so a second call gives 9 even if 8 is not in the table.
int HeroDAO::nextHeroID() {
    return DBManager::getInstance()->nextKey("Hero", "GlobalID");
}

int HeroDAO::selectMaxHeroID(bool inTransaction) {
    return sql::queryInt("SELECT MAX(GlobalID) AS MaxHeroID FROM Hero;", {}, "MaxHeroID", inTransaction);
}

bool HeroDAO::insertHero(HeroData* hero, bool inTransaction, const std::string& optional) {
    return sql::write(sql::insertInto(kTable, kColumns), valuesOf(*hero, hero->getCurrentHp(false), optional),
                      inTransaction);
}

bool HeroDAO::updateHeroAll(HeroData* hero, bool inTransaction, const std::string& optional) {
    return sql::write(sql::updateByKey(kTable, kColumns), valuesOf(*hero, hero->getCurrentHp(true), optional),
                      inTransaction);
}

bool HeroDAO::updateHero(int globalId, const std::map<std::string, SqlValue>& columns, bool inTransaction) {
    if (columns.empty()) return false;
    // The key goes first in both lists, and each turn of the loop adds to both, so names and
    // values stay paired.
    std::vector<const char*> names{"GlobalID"};
    SqlValues values{globalId};
    for (const auto& [name, value] : columns) {
        // A column name cannot be bound to a "?", so one outside kColumns ends the call before
        // anything is written.
        if (!engine::contains(kColumns, name)) return false;
        names.push_back(name.c_str());
        values.push_back(value);
    }
    return sql::write(sql::updateByKey(kTable, names), values, inTransaction);
}

bool HeroDAO::deleteHero(int globalId, bool inTransaction) {
    return sql::write("DELETE FROM Hero WHERE GlobalID=?;", {globalId}, inTransaction);
}

bool HeroDAO::deleteAllHeros(bool inTransaction) {
    return sql::write("DELETE FROM Hero;", {}, inTransaction);
}

// The live roster's key is a BackupKey like the rest: passing "in_use" deletes the live heroes.
bool HeroDAO::deleteBackupHeros(const std::string& backupKey, bool inTransaction) {
    return sql::write("DELETE FROM Hero WHERE BackupKey=?;", {backupKey}, inTransaction);
}

bool HeroDAO::insertByContainer(const RowList& rows) {
    return sql::importRows(sql::insertInto(kTable, kColumns), rows, valuesOfRow);
}
