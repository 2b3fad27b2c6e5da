/*
 * Hands out references to the shared managers by asking each class's own static accessor on every
 * call. Nothing is cached here and the pointer is dereferenced at once, so a manager must be
 * obtainable by the time its function is called.
 */
#include "app/Services.h"

#include "app/SoundPlayer.h"
#include "config/ConfigManager.h"
#include "config/StringManager.h"
#include "dungeon/drops/DropsManager.h"
#include "dungeon/map/MapManager.h"
#include "model/ItemGOManager.h"
#include "net/NetworkManager.h"
#include "player/PlayerManager.h"
#include "tasks/TutorialManager.h"
#include "ui/CastleUIManager.h"

namespace services {

CastleUIManager& ui() {
    return *CastleUIManager::sharedInstance();
}
PlayerManager& profile() {
    return *PlayerManager::sharedInstance();
}
ItemGOManager& inventory() {
    return *ItemGOManager::getInstance();
}
ConfigManager& config() {
    return *ConfigManager::sharedInstance();
}
StringManager& strings() {
    return *StringManager::sharedInstance();
}
MapManager& mapModel() {
    return *MapManager::getInstance();
}
DropsManager& drops() {
    return *DropsManager::getInstance();
}
TutorialManager& lessons() {
    return *TutorialManager::getInstance();
}
NetworkManager& server() {
    return *NetworkManager::sharedInstance();
}

// SoundPlayer looks the name up; an unknown name, or sound switched off, plays nothing.
void playSound(const std::string& name) {
    SoundPlayer::getInstance()->playAudio(name);
}

}  // namespace services
