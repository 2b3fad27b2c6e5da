#pragma once

#include <iosfwd>

#include "tests/play/Driver.h"

namespace play {

struct CampaignPlan {
    int levels = 36;
    bool diligent = true;  // false: a player who never equips or trains anyone
};

// Plays a new profile from the title screen through the lessons and the story, with no developer tools and no
// purchases, and prints a line for each level. False when the player gets stuck.
bool playCampaign(Driver& driver, const CampaignPlan& plan, std::ostream& report);

// Gives a party the level, training and equipment meant for that level, and lets it try, five times at most.
bool playTrial(Driver& driver, int level, std::ostream& report);

}  // namespace play
