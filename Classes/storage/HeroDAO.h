#pragma once

#include <map>
#include <string>

#include "storage/Row.h"

class HeroData;

// The rows of the Hero table. `optional` is the day on which the hero's current wait began, or empty.
class HeroDAO {
public:
    HeroDAO() = delete;

    static RowList selectHeros();
    static bool selectHeroByGlobalId(int globalId);
    static int selectMaxHeroID(bool inTransaction = false);
    static int nextHeroID();

    static bool insertHero(HeroData* hero, bool inTransaction, const std::string& optional);
    static bool updateHeroAll(HeroData* hero, bool inTransaction, const std::string& optional);
    static bool updateHero(int globalId, const std::map<std::string, SqlValue>& columns, bool inTransaction = false);
    static bool deleteHero(int globalId, bool inTransaction = false);
    static bool deleteAllHeros(bool inTransaction = false);
    static bool deleteBackupHeros(const std::string& backupKey, bool inTransaction = false);
    static bool insertByContainer(const RowList& rows);  // into the second database
};
