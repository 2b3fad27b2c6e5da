/*
 * Builds the buttons, badges and notice boxes of the town screens as free functions that keep no
 * state of their own. The day and the discovery level are read from the profile at each call, so a
 * badge shows an old value until it is filled again. Buttons are added to the screen passed in,
 * and the returned pointer is there for further changes.
 */
#include "castle/town/HubWidgets.h"

#include "app/Shaders.h"
#include "castle/Services.h"
#include "config/GameData.h"
#include "ui/UnLockLevelBox.h"

using namespace engine;
using namespace services;

namespace {

constexpr float kBottomButtonHeight = 0.06f;
constexpr float kCornerMargin = 20;
constexpr int kFontSize = 30;
constexpr float kDiscoveryBoxWidth = 500;

// Turns the running day count into a day from 1 to kDaysPerMonth: a count of 0, or of a multiple
// of kDaysPerMonth, gives 1.
int dayOfMonth() {
    return profile().getDay() % kDaysPerMonth + 1;
}

// Walks up from the level after the current one, passing over records whose level text is empty:
// from level 3, if 4 has no text and 5 has one, record 5 is returned. A level without a record
// ends the search with null.
const unLockInfo* nextUnlock() {
    for (int level = profile().getDiscoveryLv() + 1; level <= kMaxDiscoveryLevel + 1; ++level) {
        const unLockInfo* unlock = GameData::getUnLockInfoFromMap(level);
        if (!unlock || !strings().getStringURI(unlock->local_unlock_level).empty()) return unlock;
    }
    return nullptr;
}

// Looks the text up before adding anything, so a caption never stands without its text.
void addUnlockLine(UnLockLevelBox& box, const char* captionKey, const std::string& textKey, Color color) {
    const std::string unlocked = strings().getStringURI(textKey);
    if (unlocked.empty()) return;
    box.addContent(kit::dialogText(captionKey) + unlocked, color, kFontSize, false, false, Align::Left);
}

}  // namespace

Button* hub::addBottomButton(Node* screen, const std::string& title, std::function<void()> onClick) {
    Button* button = Button::create("btn_bottom_1.png", "btn_bottom_2.png", "btn_bottom_3.png");
    button->setName("Button_start");
    button->setTitleFontName(strings().getFontName());
    button->setTitleFontSize(kFontSize);
    button->setTitleOutline(colors::kBlack, 1);
    button->setTitleText(title);
    button->setPosition(windowAt(0.5f, kBottomButtonHeight));
    button->setScale(CastleUIManager::sharedInstance()->getScaleFactor());  // or it covers the water on a narrow screen
    button->onClick(std::move(onClick));
    screen->addChild(button, zorder::kCornerButton);
    return button;
}

Button* hub::addBackButton(Node* screen, int zOrder, std::function<void()> onClick) {
    Button* button = Button::create("close.png");
    button->setAnchorPoint(anchor::kTopLeft);
    // y grows upwards from the bottom edge: in a window 768 high the button's corner stands at
    // (20, 748).
    button->setPosition(kCornerMargin, winSize().height - kCornerMargin);
    button->onClick(std::move(onClick));
    screen->addChild(button, zOrder, "btnClose");
    return button;
}

void hub::leaveUiService(const Node* screen) {
    // The battle test comes without a loading screen, and has taken the service over already.
    if (ui().getMainScene() && ui().getMainScene() != screen) return;
    ui().hideHeroDetail();
    ui().clearMainScene();
}

void hub::coverWindow(Node* backdrop) {
    const Size size = backdrop->getWorldBox().size;
    // The larger ratio covers both directions, and the floor of 1 keeps the picture from
    // shrinking. A 1664 by 768 room in a 2000 by 800 window gets max(1, 1.20, 1.04) = 1.20.
    backdrop->setScale(std::max({1.0f, winSize().width / size.width, winSize().height / size.height}));
}

void hub::fitRoom(Node* backdrop) {
    constexpr Size kRoomSize{1664, 768};
    // Must come first, because coverWindow measures the backdrop.
    backdrop->setContentSize(kRoomSize);
    coverWindow(backdrop);
}

void hub::highlight(Sprite* picture, bool on) {
    picture->setProgram(on ? shader::kEtcBloom : shader::kEtcNormal);
}

void hub::fillBadges(Node* layout) {
    layout->require<Text>("day_text")->setString(std::to_string(dayOfMonth()));
    layout->require<Text>("discovery_value")->setString(std::to_string(profile().getDiscoveryLv()));
}

void hub::showCalendarBox() {
    kit::showNotice(formatText(kit::uiText("calendar"), profile().getDay() / kDaysPerMonth, dayOfMonth()),
                    kit::uiText("calendar_desc"));
}

void hub::showDiscoveryBox(Color nextLevelColor) {
    const unLockInfo* next = nextUnlock();
    if (!next) return;
    const std::string title = formatText("%s  %d", kit::uiText("curr_disovery_title"), profile().getDiscoveryLv());
    UnLockLevelBox* box = UnLockLevelBox::create(DynamicExpandBox::kDefaultFrame, title, {kDiscoveryBoxWidth, 0});
    box->addContent(formatText(kit::uiText("disovery_content"), kMaxDiscoveryLevel), colors::kWhite, kFontSize, false,
                    false, Align::Left);
    box->addSpace(kDiscoveryBoxWidth, 20);
    box->addContent(formatText(kit::uiText("next_disovery_title"), next->discovery_level), nextLevelColor, kFontSize);
    // nextUnlock has already found this text, so this line does appear; the next one is left out
    // when its text is empty.
    addUnlockLine(*box, "unlockLevel", next->local_unlock_level, kit::kGreen);
    addUnlockLine(*box, "unlockBuildInMainCastle", next->local_unlock_function, kit::kYellow);
    box->show();
    kit::showCentred(box);
}
