/*
 * Marks the language in use and, once the player confirms, reloads the game in another. initDialog
 * and addEvents both walk kLanguages and build node names from the codes, so marker, button and
 * caption are tied to a language by name alone. A click leads through switchLanguage to a
 * confirmation, and its yes answer runs reloadIn.
 */
#include "settings/SwitchLanguageDialog.h"

#include "app/Loading.h"
#include "config/ConfigManager.h"
#include "config/StringManager.h"
#include "player/PlayerManager.h"
#include "storage/KeyValueDAO.h"
#include "storage/StorageKeys.h"
#include "tasks/TutorialManager.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

// A code becomes part of node and text names: "idn" gives btn_familiar_idn, btn_familiar_idn_bg
// and LC_btn_familiar_idn_text.
constexpr const char* kLanguages[] = {"cn", "zh", "en", "ru", "de", "es", "kr", "pt", "fr", "jp", "idn"};

std::string caption(const std::string& layout, const std::string& name) {
    return ConfigManager::sharedInstance()->getTesselUIInfo("tesselUIText", layout, name);
}

// The pack must be switched before createLessonHero, which names its heroes in the language then
// in force. Saving the code lets the choice outlast this run.
void reloadIn(const std::string& code) {
    StringManager::sharedInstance()->switchPack(code);
    StringManager::sharedInstance()->setSelectedLanguage(code);
    KeyValueDAO::saveValue(key::kSelectedLanguage, code);
    PlayerManager::sharedInstance()->setIsChangedLanguage(true);
    // The lesson heroes were born, and named, in the old language when the game started: they are born again in the
    // new one. The heroes of the roster and the tavern keep the names they were given.
    TutorialManager::getInstance()->createLessonHero();
    Loading::gotoLoadingScene(JUMP_TITLE);
}

}  // namespace

SwitchLanguageDialog* SwitchLanguageDialog::create() {
    return make<SwitchLanguageDialog>("SwitchLanguageDialog.csb");
}

SwitchLanguageDialog* SwitchLanguageDialog::createSwitchPanel() {
    SwitchLanguageDialog* dialog = create();
    if (dialog) dialog->placeAtCentre();
    return dialog;
}

std::string SwitchLanguageDialog::languageName(const std::string& code) {
    return caption("SwitchLanguageDialog", formatText("LC_btn_familiar_%s_text", code));
}

void SwitchLanguageDialog::initDialog() {
    const std::string current = StringManager::sharedInstance()->getCurLanguageStr();
    for (const char* code : kLanguages) {
        // A code without a marker in the layout is skipped.
        if (Node* marker = find(formatText("btn_familiar_%s_bg", code))) marker->setVisible(code == current);
    }
}

void SwitchLanguageDialog::addEvents() {
    BaseDialog::addEvents();
    onClick("btnClose_panel", [this] { onCloseClicked(nullptr); });
    // The handler keeps just the pointer, which stays valid because the codes are string literals.
    for (const char* code : kLanguages) {
        kit::onClick(find<Button>(formatText("btn_familiar_%s", code)), [this, code] { switchLanguage(code); });
    }
}

void SwitchLanguageDialog::onDialogShowed() {
    BaseDialog::onDialogShowed();
    calsButtonPosition();
}

void SwitchLanguageDialog::onCloseClicked(Object* sender) {
    agentClosed();
    BaseDialog::onCloseClicked(sender);
}

// The yes handler owns a copy of the code and does not hold the dialog, so it does not depend on
// the dialog's lifetime.
void SwitchLanguageDialog::switchLanguage(const std::string& code) {
    kit::confirm(this, {
                           .text = formatText(caption("GameSettingsDialog", "switchLanguage"), languageName(code)),
                           .onYes = [code] { reloadIn(code); },
                           .zOrder = getLocalZOrder() + 2,  // with its dim layer between the two
                           .tag = tag::kConfirm,
                       });
}
