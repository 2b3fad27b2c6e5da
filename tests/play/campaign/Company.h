#pragma once

#include <vector>

class HeroData;
class ItemObject;
class SkillData;

// The steward's judgements: whom to hire and to send, what to keep and what to learn.
namespace play::company {

using Heroes = std::vector<HeroData*>;

float healthOf(const HeroData& hero);
// Vices that are worth a stay in hospital, the worst first; 0 if there are none.
int viceToCure(const HeroData& hero);

// A healer, a front fighter and the two strongest others of those fit to go, front first. May be short of four.
Heroes pickParty();
// The tavern's candidate that the company most needs and can pay for, or null if it needs none.
HeroData* pickRecruit();

// The place of the skill whose next level is the best buy that the hero can afford now, or -1.
int skillToTrain(const HeroData& hero);
bool isWorthBuying(const ItemObject& good, const Heroes& party);
bool isWorthKeeping(const ItemObject& item, const Heroes& party);

}  // namespace play::company
