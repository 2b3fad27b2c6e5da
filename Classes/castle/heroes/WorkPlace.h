#pragma once

#include <string>

#include "model/HeroTypes.h"

class HeroData;

bool isHunting(AppointStatus status);
// Where a hero at work is and for how many more days, as the hero sheet tells it: "Hunting (3 days left)". Empty for
// a hero who is free, and for one whose hunt is over, who only waits to be collected.
std::string workPlace(const HeroData& hero);
// "Ana is away: Hunting (3 days left)." for a hero who cannot be picked because of work.
std::string busyRefusal(const HeroData& hero);
