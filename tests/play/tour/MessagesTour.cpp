/*
 * Opens the game's dialogs, toasts, banners and help boxes one after another and photographs them
 * in three window ratios, then shows the castle and the bag on a notched screen. The message tours
 * share one body and differ in frame size and in the prefix of their picture names. Each dialog is
 * closed before the next opens, and the toasts are given time to leave, so that one picture does
 * not spill into the next.
 */
#include "model/EquipmentObject.h"
#include "model/ItemGameObject.h"
#include "tests/play/Journeys.h"
#include "tests/play/Tour.h"
#include "ui/CastleUIManager.h"
#include "ui/UiKit.h"
#include "ui/YesNoDialog.h"

namespace {

using engine::Vec2;

CastleUIManager& ui() {
    return *CastleUIManager::sharedInstance();
}

// Needs the castle on screen, since the dialogs are opened straight through the UI manager and not
// by way of the HUD.
void visitStockDialogs(play::Driver& driver, const std::string& prefix) {
    kit::confirm(&ui(), {.text = kit::msgText("confirmBuy"), .price = kit::Price{enumResourceType::Gem, 120}});
    driver.wait(0.3f);
    driver.picture(prefix + "confirm-price");
    driver.tap("LC_no_btn");

    ui().showCommentRequire();
    driver.wait(0.3f);
    driver.picture(prefix + "confirm-rating");
    driver.tap("LC_no_btn");

    ui().showTipsDialog();
    driver.wait(0.3f);
    driver.picture(prefix + "tips");
    driver.tap("TipsDialog/btnClose");

    ui().showEditBox(ui().createEditBox("", ""), kit::uiText("comment_require_title"), "Maud", {});
    driver.wait(0.5f);
    driver.picture(prefix + "text-input");
    // The text input is left by tapping the window at half its width and a fifth of its height,
    // not by a button.
    driver.tap(ui().getPosAt(0.5f, 0.2f));

    ui().showInformationBox(12, kit::uiText("comment_require"));
    driver.wait(0.3f);
    driver.picture(prefix + "notice");
    driver.tap("Panel_1/btnClose");
}

void visitMessages(play::Driver& driver, const std::string& prefix) {
    // The three calls below follow each other without a wait, so their toasts share the one
    // picture.
    const Vec2 spot = ui().getPosAt(0.5f, 0.35f);
    ui().showGainItemMsgInfo(ItemGameObject::create(EquipmentObject::create(21008, 5)), spot);
    ui().showAllDropItemMsg({ItemObject::create(13011, 3), ItemObject::create(13012, 1)});
    kit::toastMsg("keptUntilRoom", 0.35f);
    driver.wait(2.1f);
    driver.picture(prefix + "toasts");
    driver.waitUntil([] { return !ui().isWeakMsgShowing(); }, "the toasts to leave");

    ui().showImportantInfo(kit::uiText("saveOK"), 1, ui().getHeadIcon(10003, 3));
    ui().showMsgBubbleOn(ui().getMainScene(), kit::msgText("getResource"), kit::msgText("sortOrExpand"),
                         ui().getPosAt(0.3f, 0.65f), EnumOritation::Above, nullptr, {300, 0});
    ui().showWaitingBox();
    // The tip is looked up by name among the scene's children, so this has to follow
    // showWaitingBox. It is moved to a height of 180 for the picture it shares with the banner and
    // the bubble.
    ui().getMainScene()->getChildByName("watingTip")->setPositionY(180);
    driver.wait(0.6f);
    driver.picture(prefix + "banner-bubble-waiting");
    ui().hideWaitingBox();
    driver.wait(3);

    kit::showHelp(kit::msgText("notEnoughSpace"),
                  {kit::msgText("sortExpandOrGiveup"), "[" + kit::msgText("sentToWarehouse") + "](48_208_11)"});
    driver.wait(0.3f);
    driver.picture(prefix + "help-box");
}

// The ratio names both the tour and its pictures: "4x3" gives the tour messages_4x3 and pictures
// such as 4x3-toasts. Prefix and frame are captured by value because the lambdas run after this
// function has returned.
play::Tour messagesAt(const std::string& ratio, engine::Size frame) {
    return {"messages_" + ratio,
            [prefix = ratio + "-"](play::Driver& driver) {
                play::enterCastle(driver);
                visitStockDialogs(driver, prefix);
                visitMessages(driver, prefix);
            },
            [frame](play::DriverOptions& options) { options.frameSize = frame; }};
}

const play::Tour kNarrow = messagesAt("4x3", {1024, 768});
const play::Tour kWide = messagesAt("16x9", {1366, 768});
const play::Tour kLong = messagesAt("21x9", {1792, 768});

const play::Tour kNotched(
    "notch",
    [](play::Driver& driver) {
        // The answer has to be in place before the castle is entered. Its second number equals the
        // frame width set in the options below, 1664, so change the two together.
        driver.game().javaSide().setAnswer("DeviceSystem.GetSafeArea", std::string("60:1664"));
        play::enterCastle(driver, 5);
        driver.picture("notch-castle");
        driver.tap("btn_beibao");
        driver.wait(0.5f);
        driver.picture("notch-bag");
    },
    [](play::DriverOptions& options) {
        options.frameSize = {1664, 768};
    });

}  // namespace
