#pragma once

#include <string>
#include <vector>

#include "engine/base/Broadcaster.h"

// Notes the named notifications in the order in which they are posted.
class Heard {
public:
    Heard(std::initializer_list<const char*> names) {
        for (const char* name : names)
            engine::notifications().observe(this, name, [this, name] { m_names.emplace_back(name); });
    }
    ~Heard() { engine::notifications().removeAll(this); }
    Heard(const Heard&) = delete;
    Heard& operator=(const Heard&) = delete;

    std::vector<std::string> take() { return std::exchange(m_names, {}); }

private:
    std::vector<std::string> m_names;
};
