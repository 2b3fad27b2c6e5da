#pragma once

#include <string>

#include "config/StringManager.h"

// The name of a table's row in the player's language, or its working name when it has no text.
template <class Record>
std::string localName(const Record& row) {
    std::string name = StringManager::sharedInstance()->getStringURI(row.local_name);
    return name.empty() ? row.name : name;
}
