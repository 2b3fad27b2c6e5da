/*
 * Scripts short stretches of play that write to the save and gathers them in one table. The first
 * half of an entry brings the game to a starting point, and the second plays on from there in a
 * game just started. What passes between the halves is therefore what was saved, and the second
 * has to find its way back in from the title before it goes on.
 */
#include "tests/play/rough/Episodes.h"

#include "castle/Services.h"
#include "server/Ledger.h"
#include "tests/play/BattleErrands.h"
#include "tests/play/SettingsErrands.h"
#include "tests/play/TownErrands.h"
#include "tests/play/campaign/Company.h"
#include "tests/play/campaign/Delver.h"
#include "tests/play/campaign/Popups.h"
#include "tests/play/campaign/Steward.h"
#include "tests/play/rough/Monkey.h"
#include "tests/play/rough/Profiles.h"

using namespace engine;
using namespace services;

namespace play {
namespace {

constexpr int kGemsBeforePaying = 7;
// Names both the shop button to tap and the product looked up in the server's ledger, so the two
// must agree.
constexpr char kPaidProduct[] = "diamond_06";

void settleIn(Driver& driver) {
    prepareProfile(driver, Stage::Middle);
    enterCastle(driver);
    dismissPopups(driver);
}

void setOut(Driver& driver) {
    constexpr int kEasyLevels = 12;
    settleIn(driver);
    Steward(driver, true).setOut(1 + random::index(kEasyLevels), company::pickParty());
    driver.wait(3);
}

void getAmbushed(Driver& driver) {
    setOut(driver);
    dismissPopups(driver);
    springAmbush(driver);
    waitForOrders(driver);
}

// Serves a run left in mid-fight as well as one left on the map, since both resume in the same
// scene.
void delve(Driver& driver) {
    resumeGame(driver, "ScrollMapScene");
    Delver(driver).playRun();
}

void giveUpAndSettle(Driver& driver) {
    resumeGame(driver, "ScrollMapScene");
    dismissPopups(driver);
    driver.tap("huicheng");
    driver.tap("LC_yes_btn");
    Steward(driver, true).comeHome();
}

void winRun(Driver& driver) {
    settleIn(driver);
    settleRun(driver, enumMissionState::Won, 30);
}

void collectRewards(Driver& driver) {
    resumeGame(driver, "SettlementScene");
    Steward(driver, true).comeHome();
}

void goShopping(Driver& driver) {
    enterCastle(driver);
    Steward(driver, true).spendDay();
}

void emptyPurse(Driver& driver) {
    enterCastle(driver);
    setResource(enumResourceType::Gem, kGemsBeforePaying);
}

void payForGems(Driver& driver) {
    enterCastle(driver);
    driver.tap("btn_shangdian");
    driver.tap("first_consume_panel/btnClose");
    driver.tap(std::string("iap_") + kPaidProduct);
    driver.wait(5);
}

// Compares what the server took with what the profile received, after a wait that leaves time for
// a late delivery. With the order in the ledger, 0 gems means that delivery was lost and 120 that
// it came twice; without it, anything but 0 is a problem. The profile must have bought no gems
// before the episode.
void checkGemsCameOnce(Driver& driver, const DriverOptions& options) {
    constexpr int kGemsPaidFor = 60;
    driver.wait(10);
    const std::vector<server::PaidOrder> orders = server::readPayments(options.serverFolder());
    const bool paid = std::ranges::count(orders, kPaidProduct, &server::PaidOrder::productId) > 0;
    if (profile().getBuyGemCount() != (paid ? kGemsPaidFor : 0))
        driver.noteProblem(
            formatText("%s, and %d gems delivered", paid ? "paid" : "not paid", profile().getBuyGemCount()));
}

void startAfresh(Driver& driver) {
    driver.wait(2.5f);  // the button is asleep at first
    driver.tap("restartBtnName");
    driver.tap("LC_yes_btn");
    driver.wait(8);
}

// On a device where the game has never run: the save is made as the title comes up, and the tutorial begins.
void beginTutorial(Driver& driver) {
    driver.tap("startButton");
    driver.waitFor("ScrollMapScene");
    driver.wait(3);
}

void useCloud(Driver& driver, const char* button) {
    openSettings(driver);
    driver.tap("LC_btn_cloud_setting");
    driver.tap(button);
    driver.wait(4);
}

// The gold comes after the upload, so the local save differs from the cloud's when the download
// replaces it.
void uploadAndPlayOn(Driver& driver) {
    settleIn(driver);
    useCloud(driver, "LC_btn_cloudsave");
    profile().gainGold(1234);
}

void download(Driver& driver) {
    enterCastle(driver);
    useCloud(driver, "LC_btn_cloudload");
    enterCastle(driver);
}

// No step count ends this: it goes on until the process is cut short or the monkey finds itself
// stuck.
void monkeyAbout(Driver& driver) {
    driver.tap("startButton");
    Monkey(driver, random::next()).playUntil(UINT64_MAX);
}

// Halves must match: a play that resumes in a given scene needs a preparation that leaves the save
// there, as winRun does for collectRewards.
constexpr Episode kEpisodes[] = {
    {"battle", getAmbushed, delve},
    {"exploring", setOut, delve},
    {"retreat", setOut, giveUpAndSettle},
    {"settlement", winRun, collectRewards},
    {"shopping", settleIn, goShopping},
    {"payment", emptyPurse, payForGems, checkGemsCameOnce},
    {"new game", settleIn, startAfresh},
    {"first start", nullptr, beginTutorial},
    {"cloud swap", uploadAndPlayOn, download},
    {"monkey in town", settleIn, monkeyAbout},
    {"monkey underground", setOut, monkeyAbout},
};

}  // namespace

// The table has static storage, so the span stays valid for the whole program.
std::span<const Episode> episodes() {
    return kEpisodes;
}

}  // namespace play
