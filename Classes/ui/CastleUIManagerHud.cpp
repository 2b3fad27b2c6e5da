/*
 * Builds the bottom bar with its resource counters and function buttons, adds the corner buttons
 * for settings and help, and handles presses. At most one function button holds the focus, in
 * m_focusedButton. A press goes through onFunctionBtnClicked, which closes what the previous
 * button opened with clearFocusFButton and, unless the same button was pressed, moves on to
 * setFocusFButtion. Counters and buttons are found again by tag, so the refresh methods do nothing
 * while the bar or button is absent.
 */
#include <algorithm>

#include "app/SoundPlayer.h"
#include "battle/flow/GameControlManager.h"
#include "castle/town/MainCastle.h"
#include "config/TextUtil.h"
#include "dungeon/map/MapManager.h"
#include "net/NetworkManager.h"
#include "player/PlayerManager.h"
#include "tasks/TaskManager.h"
#include "tasks/TutorialNode.h"
#include "ui/CastleUIManager.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

constexpr float kButtonCooldownSeconds = 1;
constexpr int kHelpPressesBeforeRotation = 10;
constexpr int kGoldCountStep = 50;

constexpr float kIconWidth = 50;
constexpr float kIconPitch = 55;
constexpr float kAmountShare = 0.09f;  // of the window's width
constexpr int kAmountFontSize = 24;

// One counter of the bottom bar.
struct Counter {
    enumResourceType resource;
    int iconTag;
    int labelTag;
    // Raises the icon only; the label stays on the common line.
    float lift;
    int labelZOrder;
};
// The order here is the order on screen, from the left. addCounters and updateResource both walk
// this table, so a new row is drawn and refreshed alike.
constexpr Counter kCounters[] = {
    {enumResourceType::Gem, tag::kGemIcon, tag::kGemLabel, 0, 0},
    {enumResourceType::Gold, tag::kGoldIcon, tag::kGoldLabel, 0, 0},
    {enumResourceType::Water, tag::kWaterIcon, tag::kWaterLabel, 3, 1},
};

int amountOf(enumResourceType resource) {
    const PlayerManager* player = PlayerManager::sharedInstance();
    return resource == enumResourceType::Gold ? player->getGold() : player->getResource(resource);
}

// Where the bar's two rows begin: the counters from the left, the buttons from the right.
struct BarRows {
    float counters;
    float buttons;
    float buttonPitch;
};

BarRows barRows() {
    const float width = winSize().width;
    // The notch is tested first, so a long screen with a notch takes this row, whose counters
    // start at 85 instead of 5.
    if (CastleUIManager::hasNotch()) return {85, width - 145, 0.1f * width};
    if (CastleUIManager::isLongScreen()) return {5, 0.95f * width - 45, 0.09f * width};
    return {5, width - 45, 0.1f * width};
}

void addCounters(Node& bar, float x) {
    const float y = bar.getContentSize().height / 2 - 12;
    const float amountWidth = kAmountShare * winSize().width;
    for (const Counter& counter : kCounters) {
        Sprite* icon = kit::sprite(kit::resourceIcon(counter.resource));
        icon->setScale(kIconWidth / icon->getContentSize().width);
        icon->setAnchorPoint(anchor::kLeft);
        icon->setPosition(x, y + counter.lift);
        bar.addChild(icon, 0, counter.iconTag);

        Label* amount = kit::label(kit::grouped(amountOf(counter.resource)), kAmountFontSize);
        amount->setMaxWidth(amountWidth);
        amount->setAnchorPoint(anchor::kLeft);
        amount->setPosition(x + kIconPitch, y);
        bar.addChild(amount, counter.labelZOrder, counter.labelTag);
        // In a window 1363 wide without a notch the amount gets 122.67, so the counters start at
        // 5, 182.67 and 360.34.
        x += kIconPitch + amountWidth;
    }
    bar.getChildByTag(tag::kGoldIcon)->setName("goldSprite");
}

// The bag and the head list both stand beside the hero sheet.
bool sharesHeroSheet(const Button& button) {
    return button.getTag() == tag::kBagButton || button.getTag() == tag::kHeroButton;
}

}  // namespace

Node* CastleUIManager::showBottomInfo(bool withFunctionButtons) {
    // When canOpen refuses, the bar already on the scene is returned unchanged, so
    // withFunctionButtons counts only for the call that creates it.
    if (!canOpen(tag::kBottomBar)) return getBottomInfo();

    NineSlice* bar = NineSlice::create("bottom_bg.png");
    bar->setContentSize({winSize().width, bar->getOriginalSize().height});
    bar->setAnchorPoint(anchor::kBottom);
    bar->setPosition(getPosAt(0.5f, 0));
    getMainScene()->addChild(bar, zorder::kBottomBar, tag::kBottomBar);

    const BarRows rows = barRows();
    addCounters(*bar, rows.counters);
    if (withFunctionButtons) {
        const auto slot = [&](float index) {
            // Slot 0 is the rightmost. The bar starts at the window's lower left corner and spans
            // its width, so a point in the bar is also a window point, which addFunctionButton
            // converts for the scene.
            return Vec2{rows.buttons - index * rows.buttonPitch, 0.6f * bar->getContentSize().height};
        };
        showBagIcon(slot(0));
        showHeroIcon(slot(1));
        showTaskIcon(slot(2));
        showTreasureIcon(slot(3));
    }
    return bar;
}

// The pressed and disabled pictures are the stem followed by 2 and 3.
void CastleUIManager::addFunctionButton(int buttonTag, const std::string& normal, const std::string& stem, Vec2 point) {
    if (!canOpen(buttonTag)) return;
    Button* button = Button::create(normal, stem + "2.png", stem + "3.png");
    button->setName("btn_" + stem);
    button->setPosition(getMainScene()->convertToNodeSpace(point));
    button->onClick([this](Widget* sender) { onFunctionBtnClicked(sender); });
    getMainScene()->addChild(button, zorder::kFunctionButton, buttonTag);
    // setFButtonEnable walks this list. The corner buttons are not in it and are found there by
    // tag.
    m_functionButtons.emplace_back(button);
}

void CastleUIManager::showBagIcon(Vec2 point) {
    addFunctionButton(tag::kBagButton, "beibao1.png", "beibao", point);
    const MapManager* map = MapManager::getInstance();
    // In the tutorial the map decides whether the bag can be used yet; otherwise the button stays
    // as it was created.
    if (map->isTutorial()) setBagIcon(map->getIsEnableBag());
}

void CastleUIManager::showHeroIcon(Vec2 point) {
    addFunctionButton(tag::kHeroButton, "juese1.png", "juese", point);
}

void CastleUIManager::showTaskIcon(Vec2 point) {
    addFunctionButton(tag::kTaskButton, "renwu1.png", "renwu", point);
    checkTaskStatus();
}

void CastleUIManager::showTreasureIcon(Vec2 point) {
    if (PlayerManager::sharedInstance()->getdiscountRate() > 0) {
        // This normal picture has no trailing 1, unlike the other buttons' pictures, so
        // addFunctionButton has to take it apart from the stem.
        addFunctionButton(tag::kStoreButton, "shengdanjieshangdian.png", "shengdanjieshangdian", point);
    } else {
        addFunctionButton(tag::kStoreButton, "shangdian1.png", "shangdian", point);
    }
}

void CastleUIManager::addCornerButton(int buttonTag, const std::string& stem, float fy, std::function<void()> handler) {
    if (!canOpen(buttonTag)) return;
    Button* button = kit::onClick(Button::create(stem + ".png"), std::move(handler));
    button->setName("btn_" + stem);
    button->setPosition(getPosAt(0.97f, fy));
    getMainScene()->addChild(button, zorder::kCornerButton, buttonTag);
    // Has to follow the placement, because it reads the position at 97% of the width to decide on
    // a shift.
    doAdjustLocation(button, false);
}

void CastleUIManager::showSettingIcon() {
    addCornerButton(tag::kSettingsButton, "shez", 0.95f, onSettingBtnClicked);
}

void CastleUIManager::showHelpIcon() {
    addCornerButton(tag::kHelpButton, "help", 0.85f, [this] { onHelpBtnClicked(); });
    m_helpPresses = 0;
}

void CastleUIManager::setBagIcon(bool enabled) {
    kit::setActive(findOnScene<Widget>(tag::kBagButton), enabled);
}

void CastleUIManager::checkTaskStatus() {
    Node* button = findOnScene(tag::kTaskButton);
    if (!button) return;
    // The old dot goes first, so repeated checks do not stack dots and the dot disappears once
    // nothing is new.
    button->removeAllChildren();

    const TaskManager* tasks = TaskManager::getInstance();
    if (!tasks->getHasNewTask() && !tasks->hasCompletedTask() && !tasks->getHasNewWanted()) return;
    Sprite* dot = kit::sprite("redpoint.png");
    dot->setPosition(button->getContentSize().at({2.0f / 3, 2.0f / 3}));
    button->addChild(dot);
}

void CastleUIManager::updateResource() {
    const Node* bar = getBottomInfo();
    if (!bar) return;
    for (const Counter& counter : kCounters)
        kit::setText(bar->getChildByTag(counter.labelTag), kit::grouped(amountOf(counter.resource)));
}

void CastleUIManager::updateGoldNumber() {
    static constexpr char kTimer[] = "countGold";
    Label* label = getBottomInfo() ? getBottomInfo()->getChildByTag<Label>(tag::kGoldLabel) : nullptr;
    if (!label) return;
    // The label shows the sum with the language's thousands mark, so the count goes on from its digits.
    std::string digits = label->getString();
    std::erase_if(digits, [](char c) { return c < '0' || c > '9'; });
    // The step grows by 50 each tick: from 1000 towards 1400 the label shows 1050, 1150, 1300,
    // 1400. Gold is read anew each time, so the target may move meanwhile, and a sum below the
    // shown one is taken over at once.
    label->schedule(kTimer, 0, [label, shown = text::toInt(digits), step = 0](float) mutable {
        step += kGoldCountStep;
        const int gold = amountOf(enumResourceType::Gold);
        shown = std::min(shown + step, gold);
        label->setString(kit::grouped(shown));
        if (shown == gold) label->unschedule(kTimer);
    });
}

void CastleUIManager::addNewIcon(const std::string& building) {
    if (auto* castle = dynamic_cast<MainCastle*>(getMainScene())) castle->addNewIconOnBuilding(building);
}

void CastleUIManager::onFunctionBtnClicked(Object* sender) {
    auto* button = dynamic_cast<Button*>(sender);
    // getIsCoolDown() has to be true for a press to count; startCooldown then begins a wait of one
    // second.
    if (!button || !button->getIsCoolDown()) return;
    button->startCooldown(kButtonCooldownSeconds);
    SoundPlayer::getInstance()->playAudio("deep_click");

    if (button == m_focusedButton) return clearFocusFButton(false);
    // Going from the bag to the head list, or back, keeps the hero sheet open, and openHeroSheet
    // then hands it over instead of building another.
    clearFocusFButton(m_focusedButton && sharesHeroSheet(*m_focusedButton) && sharesHeroSheet(*button));
    setFocusFButtion(button);
}

void CastleUIManager::setFocusFButtion(Button* button) {
    if (!button || button == m_focusedButton) return;
    dropFocus();
    // The focus is set before anything opens, because showHeroBesideHeadList may call
    // clearFocusFButton, which must find this button to undo the opening.
    m_focusedButton = button;
    button->setHighlighted(true);

    const bool inDungeon = getUIStatus(false) == UIStatusDungeonMap;
    switch (button->getTag()) {
        case tag::kBagButton:
            showHeroDetail(inDungeon ? HeroDetailType::MapControl : HeroDetailType::HeadList,
                           HeroDetailStyle::BesideBag);
            break;
        case tag::kHeroButton:
            // On the dungeon map the hero button is highlighted, but nothing is opened here.
            if (!inDungeon) showHeroDetail(HeroDetailType::HeadList, HeroDetailStyle::BesideHeadList);
            break;
        case tag::kTaskButton: openTaskDialog(); break;
        case tag::kStoreButton: onGotoStore(); break;
        default: break;
    }
}

void CastleUIManager::clearFocusFButton(bool keepHeroSheet) {
    // Let go first: the closing dialogs report back.
    const RefPtr<Button> button = m_focusedButton;
    if (!button) return;
    // The local reference keeps the button usable after m_focusedButton is emptied. A close report
    // that arrives during the switch below finds no focus and changes nothing.
    dropFocus();

    switch (button->getTag()) {
        case tag::kBagButton: hideBagDialog(); break;
        case tag::kHeroButton: hideHeadList(false); break;
        case tag::kTaskButton: hideDialogByTag(tag::kTaskDialog); break;
        case tag::kStoreButton: hideDialogByTag(tag::kStore); break;
        default: break;
    }
    if (sharesHeroSheet(*button) && !keepHeroSheet) hideHeroDetail();
}

void CastleUIManager::onFocusDialogClosed(int buttonTag) {
    // The tag check keeps a late report from an earlier dialog from taking the focus off a newly
    // pressed button.
    if (m_focusedButton && m_focusedButton->getTag() == buttonTag) dropFocus();
}

void CastleUIManager::dropFocus() {
    if (m_focusedButton) m_focusedButton->setHighlighted(false);
    m_focusedButton.reset();
}

void CastleUIManager::setFButtonEnable(bool enabled) {
    if (!getMainScene()) return;
    // Whatever the focused button opened is closed on enabling as well as on disabling.
    clearFocusFButton(false);
    for (Button* button : m_functionButtons) kit::setActive(button, enabled);
    if (const auto* castle = dynamic_cast<MainCastle*>(getMainScene()))
        kit::setActive(castle->getStartButton(), enabled);

    for (const int cornerTag : {tag::kHelpButton, tag::kSettingsButton}) {
        Widget* corner = findOnScene<Widget>(cornerTag);
        if (!corner) continue;
        // Corner buttons vanish altogether when disabled, and their touch is switched along with
        // their visibility.
        corner->setVisible(enabled);
        corner->setTouchEnabled(enabled);
    }
}

void CastleUIManager::onHelpBtnClicked() {
    const enumUIStatus screen = getUIStatus(true);
    if (screen == UIStatusCastle) {
        showTutorialSprite(enumTutoPlace::TUTO_CASTLE_CONTROL);
        // The count goes up before the test, so the eleventh press in the castle is the first to
        // change the server. Each later one does so again until showHelpIcon resets the count.
        if (++m_helpPresses > kHelpPressesBeforeRotation) rotateServer();
    } else if (screen == UIStatusDungeonMap) {
        const bool fighting = GameControlManager::sharedInstance()->isInBattle();
        showTutorialSprite(fighting ? enumTutoPlace::TUTO_BATTLE_CONTROL : enumTutoPlace::TUTO_MAP_CONTROL);
    }
}

// Support's way of moving a player to another server.
void CastleUIManager::rotateServer() {
    NetworkManager* network = NetworkManager::sharedInstance();
    network->changeIpAddress();
    // The address is read after the change, so the toast names the new one.
    kit::toast("server change to " + network->getIpAddress());
}
