#pragma once

#include <string>

#include "storage/Row.h"

// The save's settings and counters: one text under each key, written at once.
// `inTransaction` says that the caller holds a batch transaction, here and in the other DAOs.
class KeyValueDAO {
public:
    KeyValueDAO() = delete;

    static std::string loadValue(const std::string& key);  // empty when absent
    static int loadIntValue(const std::string& key);       // 0 when absent
    static bool saveValue(const std::string& key, const std::string& value, bool inTransaction = false);
    static bool saveIntValue(const std::string& key, int value, bool inTransaction = false);

    static int selectCount(const std::string& key, bool inTransaction = false);
    static bool insertValue(const std::string& key, const std::string& value, bool inTransaction = false);
    static bool updateValue(const std::string& key, const std::string& value, bool inTransaction = false);
    static bool deleteValue(const std::string& key, bool inTransaction = false);
    static RowList selectAll();
    static bool insertByContainer(const RowList& rows);  // into the second database
};
