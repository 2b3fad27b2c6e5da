/*
 * Opens the settings, the leaderboards and the edit panel by touch, waiting for each to appear
 * before going on. The cloud save is unlocked differently, by writing the server's files directly.
 */
#include "tests/play/SettingsErrands.h"

#include "server/Ledger.h"

using namespace engine;

namespace play {

void openSettings(Driver& driver) {
    driver.tap("btn_shez");
    driver.waitFor("GameSettingsDialog");
}

void openLeaderboards(Driver& driver) {
    driver.tap("rank_panel");
    driver.waitFor("RankDialog");
    driver.wait(1);
}

void answerEditPanel(Driver& driver, const std::string& button, const std::string& text) {
    if (!EditBox::focused()) driver.tap(button);
    if (!driver.waitUntil([] { return EditBox::focused() != nullptr; }, "the edit panel")) return;
    // The old text goes one backspace at a time, so that the new text replaces it.
    const RefPtr<EditBox> box = EditBox::focused();
    while (!box->getText().empty()) driver.key(Key::Backspace);
    driver.type(text);
    driver.tap(box->getParent()->require("LC_btn_confirm"));
    driver.wait(1);
}

// Both files name the same order, so the server finds a payment that is already listed as
// delivered.
void unlockCloudSave(const host::GameOptions& options) {
    server::recordPayment(options.serverFolder(), {"earlier-order", "diamond_30", host::ChannelStandIn::kAccountId});
    files::write(options.serverFolder() + "/state.json",
                 R"({"players": {}, "secrets": {}, "clouds": {}, "delivered": ["earlier-order"], "usedCodes": []})");
}

}  // namespace play
