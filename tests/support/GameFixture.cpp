#include "tests/support/GameFixture.h"

#include "app/AppDelegate.h"
#include "app/MenuScene.h"
#include "app/StartSequence.h"
#include "config/ConfigManager.h"
#include "config/StringManager.h"
#include "storage/DBManager.h"
#include "ui/CastleUIManager.h"

using namespace engine;

namespace {

constexpr std::int64_t kStartMillis = 1'700'000'000'000;

}  // namespace

GameFixture::GameFixture() {
    // Multiplying before dividing keeps rounding from adding up: 60 steps make exactly 1000 ms,
    // where 60 times a truncated 16 would make 960.
    clock::setSource([] { return kStartMillis + static_cast<std::int64_t>(director().getStepCount()) * 1000 / 60; });
    m_channel.setAskBeforePaying(false);  // nobody is there to answer its payment sheet
    QuickSDK::install(&m_channel);
    java::setVm(&m_java);
    AppDelegate::prepare();
    MenuScene::loadSharedSheets();
    EXPECT_TRUE(DBManager::getInstance()->openSave());
    DBManager::getInstance()->excuteUpdate("PRAGMA synchronous=OFF");  // no test outlives a power cut
    StringManager::sharedInstance()->switchPack("en");

    Layer* layer = Layer::create();
    scene()->addChild(layer);
    CastleUIManager::sharedInstance()->setMainScene(layer);
}

GameFixture::~GameFixture() {
    CastleUIManager::sharedInstance()->clearMainScene();
    // The base destructor releases the scenes too, but runs after m_channel and m_java are gone.
    director().releaseScenes();
    java::setVm(nullptr);
    QuickSDK::install(nullptr);
}

void GameFixture::startInCastle() {
    start_sequence::skipTutorial();
}

void GameFixture::loadGroup(const std::string& group) {
    for (const auto& [name, kind] : ConfigManager::sharedInstance()->getLoadingInfo().at(group)) {
        std::string path = name;
        StringManager::sharedInstance()->checkLocalizationPack(path);
        // The folder's name is repeated as the file's: "a/b" gives "a/b/b", then "a/b/b0.plist",
        // "a/b/b1.plist" and so on up to the first number that is missing. The path must contain a
        // slash.
        const std::string stem = path + path.substr(path.rfind('/'));
        for (int n = 0; files::exists(stem + std::to_string(n) + ".plist"); ++n)
            frames().addAtlas(stem + std::to_string(n) + ".plist");
    }
}

Layer* GameFixture::screen() {
    return CastleUIManager::sharedInstance()->getMainScene();
}
