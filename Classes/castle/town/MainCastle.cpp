/*
 * Runs the town screen from its entry to its exit: it sets up the scrolling backdrop, listens for
 * messages, settles what a finished run left behind and hands over to the loading screen. Set-up
 * is spread over several steps, with initDialog finding the nodes, onEnter bringing the profile
 * and the services up to date, and secondPhaseInit adding the buttons. onExit undoes the
 * registrations with the shared services, which outlive the town. m_isLeaving is set once a scene
 * change has begun and keeps a second one from starting.
 */
#include "castle/town/MainCastle.h"

#include "app/Loading.h"
#include "app/Messages.h"
#include "app/SoundPlayer.h"
#include "castle/Services.h"
#include "castle/town/HubWidgets.h"
#include "castle/town/SimpleCamera.h"
#include "config/CWordFilter.h"
#include "devtools/DeveloperPanel.h"
#include "devtools/EQPConfigLayer.h"
#include "model/HeroData.h"
#include "net/NetworkManager.h"
#include "platform/QuitConfirm.h"
#include "settings/GameIntroduceDialog.h"
#include "storage/DBManager.h"
#include "storage/KeyValueDAO.h"
#include "storage/StorageKeys.h"
#include "tasks/TaskManager.h"
#include "tasks/TutorialManager.h"
#include "ui/DynamicExpandBox.h"
#include "ui/ModalLayer.h"
#include "ui/ScrollCue.h"

using namespace engine;
using namespace services;

namespace {

constexpr int kIntroductionTag = 261;
// Ranks above the developer panel at 1999 and its toggle at 2000, which are given to the same
// parent.
constexpr int kIntroductionZOrder = 10000;
constexpr int kQuitTag = 257;
constexpr int kDeveloperZOrder = 1999;
constexpr int kStoreDetailGuardTag = 321;

constexpr float kOpeningScrollPercent = 30;
// Along the street between the two rows of buildings' names, below the badges on the left and above the locks of the
// lower row.
constexpr float kScrollCueHeight = 0.345f;
// Added on each update whatever the time passed, so clouds drift faster at a higher frame rate: 30
// units a second at 60 frames.
constexpr float kCloudStep = 0.5f;
constexpr float kOrderCheckDelay = 5;

// Names both the tip's node and its timer, so the two can be found and cancelled separately.
constexpr char kTipName[] = "closeTip";
// Counts among the children of the layout's root, not against the z-orders above, which belong to
// children of the town itself.
constexpr int kTipZOrder = 3003;
constexpr float kTipSeconds = 10;

// The dialogs that the back key closes.
constexpr std::pair<enumUIStatus, int> kClosableDialogs[] = {
    {UIStatusShop, tag::kShop},
    {UIStatusHeroBar, tag::kHeroBar},
    {UIStatusInn, tag::kInn},
    {UIStatusHospital, tag::kHospital},
    {UIStatusSkillTraining, tag::kSkillTraining},
    {UIStatusGraveyard, tag::kGraveyard},
    {UIStatusWarehouse, tag::kWarehouse},
    {UIStatusStore, tag::kStore},
};

bool deservesReport(enumMissionState state) {
    return state == enumMissionState::Won || state == enumMissionState::GaveUp || state == enumMissionState::Lost;
}

// A level of 1 or more is left alone. The report goes out before the reset, so that it carries the
// bad value.
void repairDiscoveryLevel() {
    if (profile().getDiscoveryLv() >= 1) return;
    kit::report(formatText("PM()->getDiscoveryLv() < 1[%d]", profile().getDiscoveryLv()));
    profile().setCompleteLevel(0);
    profile().setUnLockLevel(0);
}

}  // namespace

Scene* MainCastle::createScene() {
    Scene* scene = Scene::create();
    // If the town can't be created, the scene is still returned, but empty.
    if (MainCastle* castle = create("MainCastle.csb")) {
        castle->showDialog();
        scene->addChild(castle);
    }
    return scene;
}

MainCastle* MainCastle::create(const std::string& layout) {
    return make<MainCastle>(layout);
}

void MainCastle::initDialog() {
    if (profile().isFirstLogin()) {
        TaskManager::getInstance()->loadTaskData();
        profile().setNotFirstLogin(true);
        GameIntroduceDialog* introduction = GameIntroduceDialog::create();
        introduction->setDescriptions(28);
        addChild(introduction, kIntroductionZOrder, kIntroductionTag);
    }
    ui().setMainScene(this);

    m_scrollView = require<ScrollView>("bg");
    m_town = require("spBg");
    // Enlarges the town before the scroll view is sized and scrolled to its opening place.
    hub::coverWindow(m_town);
    m_scrollView->setContentSize(winSize());
    // Lets a touch that scrolls the town also reach the town's own touch handlers, which pick the
    // building.
    m_scrollView->setSwallowTouches(false);
    m_scrollView->scrollToPercentHorizontal(kOpeningScrollPercent);
    scroll_cue::attach(*m_scrollView, kScrollCueHeight, false);

    if (profile().getIsGmShow()) addDeveloperPanel();
    ui().showSettingIcon();
    ui().showHelpIcon();
    observeMessages();
    createNamePanel();
}

void MainCastle::addEvents() {
    BaseDialog::addEvents();
    // Needs m_town, so initDialog has to run first. It appends to m_buildings, and m_pressed
    // points into that vector, so it must not run again while a building is pressed.
    findBuildings();
    m_clouds = {require("cloud1"), require("cloud2")};
}

void MainCastle::addDeveloperPanel() {
    EQPConfigLayer* panel = EQPConfigLayer::create();
    addChild(panel, kDeveloperZOrder);
    // The toggle stands one step above the panel, so the open panel doesn't cover it.
    developer_panel::addToggle(this, 3, kDeveloperZOrder + 1,
                               [panel] { panel->getIsShow() ? panel->hide() : panel->show(); });
}

// Everything is registered with the town as owner, which lets onExit remove it all in two calls.
// The handlers capture this, so they must not outlive that.
void MainCastle::observeMessages() {
    const auto observe = [this](const char* name, std::function<void()> handler) {
        notifications().observe(this, name, std::move(handler));
    };
    observe(msg::kTownCloseUpOver, [this] { onCloseUpOver(); });
    // Works on the pressed building, which stays pressed while its dialog is open.
    observe(msg::kClearNewIcon, [this] { clearNewIconOnBuilding(); });
    observe(msg::kVideoWatched, [this] { refreshCalendar(); });
    observe(msg::kOnReportClosed, [] { TutorialManager::getInstance()->showTutorial(tutorial::kWelcome); });
    observe(msg::kRedeemSucceed, [this] { onReceivedRedeemSucceed(); });
    observe(msg::kShareSuccess, [] { kit::toastMsg("share_success", kRefusalHeight); });
    observe(msg::kShareFailed, [] { kit::toastMsg("share_failed", kRefusalHeight); });
    observe(msg::kShareWechatFailed, [] { kit::toastMsg("wechat_error", kRefusalHeight); });
    observe(msg::kUiSequelReresh, [this] { hidePanel(kSequelPanel); });
    observe(msg::kDbIsChanged, [] { Loading::gotoLoadingScene(JUMP_TITLE); });
    events().listen(this, event::kTaskContentChange, [](Event&) { ui().checkTaskStatus(); });
}

void MainCastle::onEnter() {
    BaseDialog::onEnter();
    repairDiscoveryLevel();
    // enterBuilding opens a building only while this status is the current one.
    ui().pushUIStatus(UIStatusCastle);
    // While this flag is set, onTouchBegan refuses every touch.
    ui().setIsWaitForFirstTutor(false);
    // Music that is already playing goes on rather than starting again.
    if (!SoundPlayer::getInstance()->isPlayingBackGroundMusic()) SoundPlayer::getInstance()->playCastleMusic();
    inventory().setMainLayer(this);
    markBuildings();
    // True on the first entry after a run; welcomeBackFromRun clears the flag, so a later entry
    // skips it.
    if (profile().loadGoInstance()) welcomeBackFromRun();

    ui().createHeadListLayer();
    scheduleUpdate();
    showAnimations();

    profile().saveQuitStatus(enumQuitStatus::None);
    for (HeroData* hero : profile().getRoster()) {
        // Heroes still marked as away on a run become available again; other appointments are
        // kept.
        if (hero->getAppointStatus() == AppointGoInstance) hero->setAppointStatus(AppointStandby);
    }

    NetworkManager& server = *NetworkManager::sharedInstance();
    util::CWordFilter::InitWF(server.getBlacklistStr());
    refreshCalendar();
    // Rewards may have been queued before the town was listening. Those are granted here, and
    // later ones through the redeem message.
    if (!server.getRedeemList().empty()) onReceivedRedeemSucceed();
    if (profile().IsShowBanner()) createSequelPanel();
}

void MainCastle::welcomeBackFromRun() {
    profile().saveGoInstance(false);
    profile().checkWeek();
    showReturnTip();
    // Any other mission state brings the player back without the report.
    if (deservesReport(profile().getMissionStatus())) ui().showHeroCureInfo();

    TaskManager::getInstance()->checkTaskStatus();
    profile().checkShowProphet();
    profile().checkShowNewbiePackage();
    NetworkManager& server = *NetworkManager::sharedInstance();
    server.requestAfterLogin();
    if (!profile().getIsRequestDate() && profile().getLeftAd() == 0) server.refreshOneVideo();
}

void MainCastle::showReturnTip() {
    // Tips are numbered from 1 and the index starts at 0: with 12 rows, indices 0 to 11 become
    // LC_LOADING_TIP_1 to LC_LOADING_TIP_12.
    const int tip = random::index(strings().getSheetCount("loading")) + 1;
    const std::string line = kit::uiText("tipBar") + " " + strings().getStringURI(formatText("LC_LOADING_TIP_%d", tip));
    DynamicExpandBox* box = DynamicExpandBox::create("task_bg.png");
    box->addLine(line, kit::kTitleColor, 26, false, false, Align::Left);
    box->caculateRect({800, 0});
    box->show();
    // Makes the anchor count when the box is placed; with the top anchor, its upper edge then
    // hangs 20 below the window's top.
    box->setAnchorIgnored(false);
    box->setAnchorPoint(anchor::kTop);
    box->setPosition(windowAt(0.51f, 1) - Vec2{0, 20});
    getRoot()->addChild(box, kTipZOrder, kTipName);
    scheduleOnce(kTipName, kTipSeconds, [this] { closeTipDialog(); });
}

void MainCastle::closeTipDialog() {
    // The tip may be gone already, in which case nothing happens. Otherwise it fades for a second
    // before it is removed.
    if (Node* box = getRoot()->getChildByName(kTipName))
        box->runAction(act::sequence(act::fadeOut(1), act::removeSelf()));
}

void MainCastle::onBtnCloseTipClicked() {
    // Stops the timer as well, which would otherwise still fire for a tip that is gone.
    unschedule(kTipName);
    getRoot()->removeChildByName(kTipName);
}

void MainCastle::onEnterTransitionDidFinish() {
    BaseDialog::onEnterTransitionDidFinish();
    ui().setSceneEnterFinished();
    scheduleOnce("tryToMakeup", kOrderCheckDelay, [this] { tryToMakeup(); });
    DBManager::getInstance()->clearRestartTime();
}

void MainCastle::secondPhaseInit(float /*dt*/) {
    ui().showBottomInfo(true);
    // At the buildings' own z-order: a dialog, added later, still covers it with its own close button.
    hub::addBackButton(this, zorder::kBuilding, [this] { onCastleCloseBtnClicked(); });
    m_startButton = hub::addBottomButton(this, kit::uiText("btn_goInstance"), [this] { onStartBtnClicked(); });
    showVersionNotice();
    NetworkManager::sharedInstance()->tryMakeupLoss();

    CastleUIManager::correctSafeArena(this);
    for (const int corner : {tag::kSettingsButton, tag::kHelpButton}) {
        // Either corner button may be absent, and is then passed over.
        if (Node* button = getChildByTag(corner)) CastleUIManager::doAdjustLocation(button, false);
    }
    fitPanelsToSafeArea();
}

// The server writes its notices in Chinese only.
void MainCastle::showVersionNotice() {
    const int newest = KeyValueDAO::loadIntValue(key::kNewestNotice);
    const std::string& language = strings().getSelectedLanguage();
    // A notice is shown only if its number is above the last one shown: with 4 shown and 5 newest
    // it appears, with 5 and 5 it doesn't.
    if (KeyValueDAO::loadIntValue(key::kShownNotice) >= newest || (language != "cn" && language != "zh")) return;
    ui().showInformationBox(newest, KeyValueDAO::loadValue(key::kNewestNoticeText));
}

void MainCastle::tryToMakeup() {
    NetworkManager::sharedInstance()->requestOrder();
    NetworkManager::sharedInstance()->requestQuickOrder();
}

void MainCastle::onExit() {
    // Cancels the delayed steps of entering or leaving a building, whose callbacks capture this.
    stopAllActions();
    notifications().removeAll(this);
    events().removeAll(this);
    SimpleCamera::getInstance()->resetCamera();
    BaseDialog::onExit();
    // Another screen may have registered itself by now, and its entry must stay.
    if (inventory().getMainLayer() == this) inventory().setMainLayer(nullptr);
    hub::leaveUiService(this);
}

void MainCastle::update(float /*dt*/) {
    for (Node* cloud : m_clouds) {
        const float width = cloud->getBoundingBox().size.width;
        const float x = cloud->getPositionX() + kCloudStep;
        // Wraps a cloud once its left edge has passed the right side, taking the position as its
        // middle. At a width of 200 in a root 1000 wide, that is beyond x = 1100, and it starts
        // again at -200, out of sight.
        cloud->setPositionX(x - width / 2 > getRoot()->getContentSize().width ? -width : x);
    }
    // Repeated on each update because scrolling keeps moving the name plates against the window.
    keepTitlesInView();
}

void MainCastle::onStartBtnClicked() {
    if (m_isLeaving) return;
    const int heroes = static_cast<int>(profile().getRoster().size());
    if (heroes == 0) return kit::toastMsg("nohero");
    if (heroes < kPartySize) return kit::toastMsg("needFourHero", kRefusalHeight);
    playSound("button_transfer_scene");
    // Set only after the party checks, so a refused tap leaves the button working. enterBuilding
    // reads it too and opens nothing once the town is being left.
    m_isLeaving = true;
    Loading::gotoLoadingScene(JUMP_DUNGEON_SELECT);
}

void MainCastle::onCastleCloseBtnClicked() {
    if (m_isLeaving) return;
    playSound("deep_click");
    m_isLeaving = true;
    Loading::gotoLoadingScene(JUMP_TITLE);
}

void MainCastle::onKeyReleased(Key key) {
    if (key != Key::Back && key != Key::Backspace) return;
    const enumUIStatus top = ui().getUIStatus(false);
    const auto* closable = std::ranges::find(kClosableDialogs, top, &std::pair<enumUIStatus, int>::first);
    // With none of the listed dialogs on top, the back key means leaving the game.
    if (closable == std::end(kClosableDialogs)) return askToQuit();

    if (BaseDialog* dialog = ui().getDialogByTag(closable->second)) dialog->onCloseClicked(nullptr);
    // The store can have two more guards over the town, which are released along with it.
    if (top != UIStatusStore) return;
    for (const int guardTag : {tag::kStoreHelpGuard, kStoreDetailGuardTag}) {
        if (auto* guard = getChildByTag<ModalLayer>(guardTag)) guard->releaseGuard(true);
    }
}

void MainCastle::askToQuit() {
    // The question carries this tag, so pressing back again while it is open doesn't stack a
    // second one.
    if (getChildByTag(kQuitTag)) return;
    // Here the game quits at once, without asking.
    if (isUnsaved()) return quitGame();
    kit::confirm(this, {.text = kit::dialogText("quitConfirm"), .onYes = [] { quitGame(); }, .tag = kQuitTag});
}
