#include "app/AppDelegate.h"

#include <set>

#include "app/MenuScene.h"
#include "app/Messages.h"
#include "app/PackageCheck.h"
#include "app/Shaders.h"
#include "config/ConfigManager.h"
#include "engine/Engine.h"
#include "platform/QuickSDKMgr.h"
#include "platform/QuitConfirm.h"
#include "player/PlayerManager.h"
#include "storage/DBManager.h"
#include "ui/CastleUIManager.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

constexpr Size kDesignSize{1363, 768};

void loadCustomShader() {
    constexpr char kEtcVertex[] = "shader/etc_shader.vert";
    registerProgram(shader::kGaussianBlur, "shader/gaussian_blur.fsh");
    registerProgram(shader::kBloom, "shader/example_Bloom.fsh");
    registerProgram(shader::kGaussianBlurExt, "shader/example_Blur.fsh");
    registerProgram(shader::kGrayBlur, "shader/gray.fsh");
    registerProgram(shader::kHue, "shader/hue_frag.fsh");
    registerProgram(shader::kEtcNormal, "shader/etc_shader.frag", kEtcVertex);
    registerProgram(shader::kEtcGray, "shader/etc_gray_shader.frag", kEtcVertex);
    registerProgram(shader::kEtcHue, "shader/etc_hue_frag.fsh", kEtcVertex);
    registerProgram(shader::kEtcBloom, "shader/etc_bloom_shader.frag", kEtcVertex);
}

// A file that the start found whole may still fail to load later, or be changed meanwhile: the player hears which,
// once, rather than seeing a screen without its words or pictures.
void tellOfUnreadableFile(const std::string& shown, int framesLeft) {
    static std::set<std::string> told;
    if (told.contains(shown)) return;
    // Between screens there is none to show it on for a moment.
    if (!CastleUIManager::sharedInstance()->getMainScene()) {
        if (framesLeft > 0) scheduler().post([shown, framesLeft] { tellOfUnreadableFile(shown, framesLeft - 1); });
        return;
    }
    told.insert(shown);
    kit::toast(package_check::damagedMessage(shown));
}

void tellOfUnreadableFiles() {
    constexpr int kFramesToWaitForAScreen = 600;
    files::setUnreadableSink([](const std::string& path) {
        scheduler().post(
            [shown = files::pathInPackage(path)] { tellOfUnreadableFile(shown, kFramesToWaitForAScreen); });
    });
}

// For leaving the game to rate it or to look at its sequel.
void handOutPendingRewards() {
    PlayerManager* player = PlayerManager::sharedInstance();
    if (player->getprepareCommentReward()) {
        player->setprepareCommentReward(false);
        notifications().post(msg::kCommentReward);
    }
    if (player->getPrepare_Sequel_Reward()) {
        player->setPrepare_Sequel_Reward(false);
        player->gainSequelReward();
        notifications().post(msg::kUiSequelReresh);
    }
}

}  // namespace

void AppDelegate::prepare() {
    director().setDesignSize(kDesignSize);
    CastleUIManager::m_deviceResolution = director().getFrameSize();
    addSearchPaths();
    tellOfUnreadableFiles();
    loadCustomShader();
    ConfigManager::sharedInstance()->loadAllPropertyOnce();
    QuickSDKMgr::getInstance()->initSDK();
    QuickSDKMgr::getInstance()->preloadGoodsInfo();
}

void AppDelegate::addSearchPaths() {
    files::addSearchPath("res");
    files::addSearchPath("tempRes");
}

bool AppDelegate::didFinishLaunching() {
    prepare();
    // The save would meet its rows missing from the tables. The title opens it, so nothing has touched it yet, and
    // nothing may afterwards, whatever the host goes on to ask of the game.
    if (const std::string& table = ConfigManager::sharedInstance()->damagedTable(); !table.empty()) {
        DBManager::getInstance()->refuseSave();
        CastleUIManager::printAssertInfo("a data table does not read: " + table);
        return false;
    }
    DBManager::getInstance()->setStoresByStep(true);
    director().replaceScene(MenuScene::createScene());
    // What the start wrote is stored once the title is on screen, which it then reaches a commit sooner.
    DBManager::getInstance()->storeStepWithTheNext();
    return true;
}

void AppDelegate::didEnterBackground() {
    // There may never be another step.
    DBManager::getInstance()->setStoresByStep(false);
    director().stopAnimation();
    director().pause();
    audio().pauseAllEffects();
    audio().pauseMusic();
}

void AppDelegate::willEnterForeground() {
    DBManager::getInstance()->setStoresByStep(true);
    director().resume();
    audio().resumeAllEffects();
    audio().resumeMusic();
    director().startAnimation();
    handOutPendingRewards();
    notifications().post(msg::kResumeApp);
}

void AppDelegate::willClose() {
    quitGame();
}

std::string AppDelegate::getChannelInfo() {
    const std::string country = java::getCountryNameJNI();
    return "cn[" + (country.empty() ? "noCountry" : country) + "]-android";
}
