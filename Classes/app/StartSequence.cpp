#include "app/StartSequence.h"

#include "app/SoundPlayer.h"
#include "battle/flow/MonsterManager.h"
#include "config/ConfigManager.h"
#include "config/StringManager.h"
#include "dungeon/map/MapManager.h"
#include "model/ItemGOManager.h"
#include "net/NetworkManager.h"
#include "platform/QuickSDKMgr.h"
#include "player/PlayerManager.h"
#include "storage/DBManager.h"
#include "storage/KeyValueDAO.h"
#include "storage/StorageKeys.h"
#include "tasks/TutorialManager.h"
#include "ui/CastleUIManager.h"
#include "ui/UiKit.h"

namespace start_sequence {
namespace {

// True when the device's own save has been put back.
bool countStart(DBManager& save) {
    const bool givesUp = save.getRestartTime() > DBManager::kMaxUnsettledStarts;
    if (givesUp) {
        save.exchangeDBToOrigin();
        save.clearRestartTime();
    }
    save.tryAddRestartTime();
    return givesUp;
}

void loadManagers() {
    ConfigManager::sharedInstance()->loadAllPropertyOnce();
    MonsterManager::sharedInstance();
    PlayerManager::sharedInstance();
    SoundPlayer::getInstance();
    TutorialManager::getInstance()->loadIsCompleteAll();
    TutorialManager::getInstance()->loadCompleteLesson();
    QuickSDKMgr::getInstance()->loadOrder(EOrderDBStatus::LossOrder);
    // The server client outlives an exchange of saves, and would write the other one's lists over these.
    NetworkManager::sharedInstance()->loadRedeemInfoFromDisk();
    NetworkManager::sharedInstance()->loadOrderInfoFromDisk();
}

}  // namespace

Outcome openDBAndLoadManager() {
    DBManager* save = DBManager::getInstance();
    if (save->isOpenDB()) return Outcome::Ready;
    // The tables are read before the save is touched: counting the start alone writes to the device.
    ConfigManager::sharedInstance()->loadAllPropertyOnce();
    if (!ConfigManager::sharedInstance()->damagedTable().empty()) {
        save->refuseSave();
        return Outcome::Unreadable;
    }
    // After an exchange of saves these still hold the other one's items and run.
    ItemGOManager::destroyInstance();
    MapManager::destroy();

    const bool existed = save->isCreateDB();
    const bool restored = existed && countStart(*save);
    const bool opened = save->openSave();
    if (existed) PlayerManager::sharedInstance()->loadSetting();
    loadManagers();
    if (!opened) return Outcome::Unreadable;
    return restored ? Outcome::OwnSaveRestored : Outcome::Ready;
}

void refuseNewGame() {
    kit::showNotice("", engine::formatText(kit::msgText("newGameUnsaved"), CastleUIManager::unsavedReason()));
}

bool wipeSave() {
    DBManager* save = DBManager::getInstance();
    if (!save->resetData()) {
        if (!save->hasWaitingSteps()) {
            kit::toastMsg("new_game_failed");
            return false;
        }
        // The disk refused the new game: the old one is what it holds, and what the game reads again.
        save->dropWaitingSteps();
        ItemGOManager::destroyInstance();
        PlayerManager::destroyInstance();
        PlayerManager::sharedInstance()->loadSetting();
        refuseNewGame();
        return false;
    }
    ItemGOManager::destroyInstance();
    PlayerManager::destroyInstance();
    PlayerManager::sharedInstance()->loadSetting();
    // What the server's notices had switched on went with the old profile.
    NetworkManager::sharedInstance()->requestNotices();
    // The player's settings were in the save too, and would be gone at the next start.
    const std::string& language = StringManager::sharedInstance()->getSelectedLanguage();
    if (!language.empty()) KeyValueDAO::saveValue(key::kSelectedLanguage, language);
    SoundPlayer* sound = SoundPlayer::getInstance();
    sound->setMusicOn(sound->isMusicOn());
    sound->setSoundOn(sound->isSoundOn());
    return true;
}

bool resetGameInfo() {
    if (!wipeSave()) return false;
    TutorialManager::getInstance()->setIsCompleteTutorial(true);
    TutorialManager::getInstance()->loadCompleteLesson();
    PlayerManager::sharedInstance()->checkCheckUnlockFunction();
    return true;
}

void skipTutorial() {
    TutorialManager::getInstance()->setLoginData();
    PlayerManager::sharedInstance()->setCompleteTutorMode();
    PlayerManager::sharedInstance()->saveIsLisghtShow(false);
}

}  // namespace start_sequence
