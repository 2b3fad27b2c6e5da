#pragma once

#include <string>

#include "config/StringManager.h"

// The words behind a text key of a table.
inline std::string localText(const std::string& key) {
    return StringManager::sharedInstance()->getStringURI(key);
}

// The same, or the table's plain column when the key has no words.
inline std::string localText(const std::string& key, const std::string& plain) {
    const std::string words = localText(key);
    return words.empty() ? plain : words;
}

// The name of any record with the columns "local_name" and "name".
template <class Record>
std::string localName(const Record& record) {
    return localText(record.local_name, record.name);
}
