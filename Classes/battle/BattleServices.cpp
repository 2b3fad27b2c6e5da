/*
 * Answers the battle's common questions by asking the game's shared managers at each call. Nothing
 * is cached here, so a new map mode or speed setting counts from the next call on.
 */
#include "battle/BattleServices.h"

#include <algorithm>

#include "app/SoundPlayer.h"
#include "config/ConfigManager.h"
#include "config/StringManager.h"
#include "config/TextUtil.h"
#include "dungeon/map/MapManager.h"
#include "dungeon/scene/MapControlDialog.h"
#include "net/NetworkManager.h"
#include "player/PlayerManager.h"
#include "ui/CastleUIManager.h"

namespace battle {

bool isStandalone() {
    return MapManager::getInstance()->getMapMode() == enumMapMode::Battle;
}

bool isTutorial() {
    return MapManager::getInstance()->isTutorial();
}

bool isUnderReview() {
    return NetworkManager::sharedInstance()->isReviewing();
}

int timeScale() {
    // Times are multiplied by this, so a setting of 0 would wipe them out: 0 gives 1, while 2
    // stays 2.
    return std::max(1, PlayerManager::sharedInstance()->getTimeScale());
}

void playSound(const std::string& name) {
    if (!text::isNone(name)) SoundPlayer::getInstance()->playAudio(name);
}

void report(const std::string& text) {
    CastleUIManager::printAssertInfo(text);
}

std::string localized(const std::string& key, const std::string& fallback) {
    // The fallback serves two cases: no key at all, which skips the lookup, and a key whose text
    // comes back empty.
    if (text::isNone(key)) return fallback;
    const std::string found = StringManager::sharedInstance()->getStringURI(key);
    return found.empty() ? fallback : found;
}

std::string nameWithKind(const std::string& name, const std::string& type) {
    ConfigManager* config = ConfigManager::sharedInstance();
    return engine::formatText(config->getMonsterCharactor("nameAndKind"), name, config->getMonsterCharactor(type));
}

void refreshPartyPanel() {
    if (MapControlDialog* hud = CastleUIManager::sharedInstance()->getMapControlDialog()) hud->refreshHeroInfo();
}

}  // namespace battle
