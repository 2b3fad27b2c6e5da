/*
 * Lays developer controls over the title menu: buttons for test scenes, server choice, shop calls
 * and stress tests, mixed with plain lines of device and account information. Everything is listed
 * in one table, and a single loop turns its rows into buttons. Rows differ only in font size and
 * in whether they have an action, so a new control needs just a new row.
 */
#include "app/MenuSceneView.h"
#include "app/MenuSceneViewDelegate.h"
#include "devtools/ButtonCustom.h"
#include "dungeon/generate/RandomMapManager.h"
#include "net/NetworkManager.h"
#include "platform/QuickSDKMgr.h"
#include "player/PlayerManager.h"
#include "storage/DBManager.h"
#include "storage/KeyValueDAO.h"
#include "storage/StorageKeys.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

constexpr int kPanelZOrder = 200;
constexpr int kButtonFontSize = 40;
constexpr int kInformationFontSize = 16;
constexpr int kStressTestLayouts = 100000;

// An entry without an action is only displayed. The defaults let most rows name just a title, a
// place and an action.
struct Control {
    std::string title;
    Vec2 place;  // fractions of the window
    std::function<void()> action{};
    int fontSize = kButtonFontSize;
};

// Makes a row that only shows text, in small type and with no action to run.
Control information(std::string line, Vec2 place) {
    return {std::move(line), place, {}, kInformationFontSize};
}

void clearServer() {
    kit::toast("clearServer");
    KeyValueDAO::saveValue(key::kSelectedServer, "");
}

void autoSelectServer() {
    // The stored choice decides the route: with none, a server is looked for, and otherwise the
    // stored branch is pinged. The toast names the route taken.
    if (KeyValueDAO::loadValue(key::kSelectedServer).empty()) {
        kit::toast("trySelectSeverPing");
        NetworkManager::sharedInstance()->trySelectSeverPing();
    } else {
        kit::toast("pingSelectServer");
        NetworkManager::sharedInstance()->pingSelectServer();
    }
}

// Generates 100000 layouts in one go and drops the results, so it only shows whether generation
// gets through. The loop blocks its thread until it ends.
void stressRandomTerrain() {
    for (int i = 0; i < kStressTestLayouts; ++i) {
        const int floors = 3 + random::index(4);
        const int rooms = 4 + random::index(4);
        // With 3 floors of 4 rooms, most is 12 / 6 = 2 and barriers is 1 + index(1) = 1. With 6
        // floors of 7 rooms, most is 7 and barriers runs from 3 to 6. As most is at least 2, the
        // argument of index() below never reaches 0.
        const int most = floors * rooms / 6;
        const int barriers = most / 2 + random::index(most - most / 2);
        // Up to two fewer walls than barriers; the maximum keeps one barrier minus two from going
        // negative.
        const int walls = std::max(0, barriers - random::index(3));
        RandomMapManager::getInstance()->generateTerrain(static_cast<float>(floors), static_cast<float>(rooms), walls,
                                                         3, 2, enumLevelCompleteType::KillBoss);
    }
}

// The next start will take the save for a failed download.
void feignFailedStarts() {
    preferences::setInt(preference::kLaunchCounter, 1);
    // The bound is inclusive, so there is one call more than the limit: a limit of 3 would give
    // four calls.
    for (int i = 0; i <= DBManager::kMaxUnsettledStarts; ++i) DBManager::getInstance()->tryAddRestartTime();
}

}  // namespace

void MenuSceneView::showGMControl() {
    QuickSDKMgr* channel = QuickSDKMgr::getInstance();
    NetworkManager* server = NetworkManager::sharedInstance();
    // The flag is set before the start click, so that whatever the click sets off already finds
    // it.
    const auto backToCastle = [this] {
        PlayerManager::sharedInstance()->setIsForceBackCastle(true);
        m_delegate->onStartBtnClick();
    };
    // The lambdas outlive this function, so they hold copies of the two manager pointers or the
    // scene pointer, and no reference to a local variable.
    const Control controls[] = {
        {"TEST_TUTORIAL", {0.1f, 0.4f}, [this] { m_delegate->gotoTestScrollScene(); }},
        {"TEST_BATTLE", {0.1f, 0.3f}, [this] { m_delegate->gotoTestRoundBattle(); }},
        {"BackToCastle", {0.1f, 0.2f}, backToCastle},
        {"preloadGoods", {0.1f, 0.1f}, [=] { channel->preloadGoodsInfo(); }},
        {"pay", {0.1f, 0.05f}, [=] { channel->anySdkPay({.productID = product_id::kDiamond06}); }},
        {"setIsCompleteTutorial", {0.1f, 0.6f}, [] { PlayerManager::sharedInstance()->setCompleteTutorMode(); }},
        {"clearKeyChain", {0.1f, 0.5f}},
        information(java::getCountryNameJNI(), {0.1f, 0.75f}),
        information(java::getCountryCodeJNI(), {0.1f, 0.8f}),
        information("QUICK_UID:" + channel->getThirdUID(), {0.1f, 0.85f}),
        {"clearServer", {0.6f, 0.95f}, clearServer},
        {"autoSelectSever", {0.8f, 0.95f}, autoSelectServer},
        {"changeServer", {0.8f, 0.85f}, [=] { server->changeIpAddress(); }},
        {"login", {0.8f, 0.75f}, [=] { channel->login(); }},
        information("packageName:" + hostServices().packageName, {0.1f, 0.98f}),
        {"video TEST", {0.8f, 0.9f}},
        {"requestDateTime", {0.8f, 0.6f}, [=] { server->requestDateTime(); }},
        {"requestOrder", {0.8f, 0.5f}, [=] { server->requestOrder(); }},
        {"randomMapTest", {0.8f, 0.4f}, stressRandomTerrain},
        {"showVideo", {0.8f, 0.3f}},
        {"testCrash", {0.8f, 0.2f}, feignFailedStarts},
    };
    for (const Control& control : controls) {
        ButtonCustom* button = ButtonCustom::createWithText(control.title, control.fontSize);
        button->setPosition(winSize().at(control.place));
        // Calling an empty std::function throws std::bad_function_call, so a row without an action
        // gets no handler.
        if (control.action) button->onClick(control.action);
        addChild(button, kPanelZOrder, control.title);
    }
}
