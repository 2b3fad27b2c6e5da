#pragma once

#include "battle/actor/RoundActor.h"
#include "engine/Engine.h"

/// The fighters of a battle, as skills and the AI see them. Each list runs from the front slot to the back and keeps
/// its dead.
class BTLWorld {
public:
    virtual ~BTLWorld() = default;

    engine::RefVector<RoundActor>& listOf(EnumCampMask camp) {
        return camp == EnumCampMask::HeroMask ? heroList : enemyList;
    }
    /// A copy, so the caller may kill, move and summon while walking it.
    std::vector<RoundActor*> livingOf(EnumCampMask camp) const;
    /// Heroes, then enemies, living or dead.
    engine::RefVector<RoundActor> everyone() const;

    engine::RefVector<RoundActor> heroList;
    engine::RefVector<RoundActor> enemyList;  // monsters, and heroes that fight for them
};
