#pragma once

#include <string>

#include "battle/flow/GameControlManager.h"
#include "battle/flow/MonsterManager.h"
#include "battle/flow/RoundBattleScene.h"
#include "battle/view/BattleUIManager.h"

// Short names for what nearly every source file of the battle calls.
namespace battle {

inline GameControlManager& control() {
    return *GameControlManager::sharedInstance();
}

inline MonsterManager& formation() {
    return *MonsterManager::sharedInstance();
}

inline BattleUIManager& presentation() {
    return *BattleUIManager::sharedInstance();
}

/// The layer whose fighters the formation works on; null outside the dungeon and the standalone battle.
inline RoundBattleScene* world() {
    return formation().getmainScene();
}

/// Whether this is a battle without a dungeon.
bool isStandalone();
bool isTutorial();
/// While a store reviews the game, it shows no blood.
bool isUnderReview();
/// The player's speed setting, 1 or 2. Multiplying a time by it keeps that time's real length.
int timeScale();
void playSound(const std::string& name);
/// Reports a broken assumption. Play goes on.
void report(const std::string& text);
/// The text of a key, or `fallback` where the language has none.
std::string localized(const std::string& key, const std::string& fallback = {});
/// A monster's name followed by the text of its kind (a unit type), joined as the language joins them.
std::string nameWithKind(const std::string& name, const std::string& type);
/// Has the dungeon's HUD, when there is one, redraw the party.
void refreshPartyPanel();

}  // namespace battle
