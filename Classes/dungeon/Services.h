#pragma once

// Short names for the services that nearly every file of the dungeon calls. For source files only.

#include <string>

#include "app/SoundPlayer.h"
#include "battle/flow/GameControlManager.h"
#include "battle/flow/MonsterManager.h"
#include "battle/view/BattleUIManager.h"
#include "config/ConfigManager.h"
#include "config/GameData.h"
#include "config/StringManager.h"
#include "dungeon/drops/DropsManager.h"
#include "dungeon/map/MapManager.h"
#include "model/ItemGOManager.h"
#include "player/PlayerManager.h"
#include "ui/CastleUIManager.h"
#include "ui/UiKit.h"

namespace dungeon {

using NodeType = enumMapNodeType;

inline constexpr char kNumberFont[] = "res/fonts/King_Arthur_Legend.ttf";
inline constexpr char kGreyProgram[] = "ETC_Gray";

inline MapManager& mapModel() {
    return *MapManager::getInstance();
}
inline DropsManager& drops() {
    return *DropsManager::getInstance();
}
inline PlayerManager& profile() {
    return *PlayerManager::sharedInstance();
}
inline ItemGOManager& inventory() {
    return *ItemGOManager::getInstance();
}
inline CastleUIManager& uiService() {
    return *CastleUIManager::sharedInstance();
}
inline GameControlManager& control() {
    return *GameControlManager::sharedInstance();
}
inline MonsterManager& formation() {
    return *MonsterManager::sharedInstance();
}
inline BattleUIManager& presentation() {
    return *BattleUIManager::sharedInstance();
}

inline void playSound(const std::string& name) {
    SoundPlayer::getInstance()->playAudio(name);
}
inline int countInBag(int unitId) {
    return inventory().checkItemCountByUnitId(unitId, ContainerBag);
}

inline std::string mapText(const std::string& key) {
    return ConfigManager::sharedInstance()->getMapInfo(key);
}
// The text of a table's text key, or `fallback` when the key is empty.
inline std::string localized(const std::string& key, const std::string& fallback = {}) {
    const std::string text = StringManager::sharedInstance()->getStringURI(key);
    return text.empty() ? fallback : text;
}

}  // namespace dungeon
