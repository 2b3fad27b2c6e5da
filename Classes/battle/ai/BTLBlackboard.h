#pragma once

#include <map>
#include <string>
#include <vector>

class BTLTask;
class BTLWorld;
class RoundActor;
class SkillData;

/// The composites that a run went through, outermost first.
using BTLTrack = std::vector<BTLTask*>;

/// What the nodes of one run of a behaviour tree share. It owns nothing; an absent entry reads as null.
class BTLBlackboard {
public:
    /// The name of an entry, tied to the type that it points to.
    template <typename T>
    struct Key {
        const char* name;
    };

    static constexpr Key<BTLWorld> kWorld{"world"};
    static constexpr Key<RoundActor> kActor{"actor"};
    static constexpr Key<SkillData> kSkill{"skill"};
    static constexpr Key<BTLTrack> kTrack{"track"};
    static constexpr Key<RoundActor> kTarget{"target"};

    template <typename T>
    T* get(Key<T> key) const {
        const auto found = m_entries.find(key.name);
        return found == m_entries.end() ? nullptr : static_cast<T*>(found->second);
    }

    template <typename T>
    void set(Key<T> key, std::type_identity_t<T>* value) {
        m_entries[key.name] = value;
    }

private:
    std::map<std::string, void*, std::less<>> m_entries;
};
