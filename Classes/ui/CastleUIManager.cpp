/*
 * Keeps the UI service attached to the current screen and tracks which status that screen is in.
 * The service is a child of the main scene, so setMainScene() moves it across, starts its timers
 * again and brings back the save warnings that the player must not miss. The status stack decides
 * which screens get a back key handler and where a logout leads. The network delay counts down
 * only while a scene runs the timer.
 */
#include "ui/CastleUIManager.h"

#include "app/Loading.h"
#include "app/Messages.h"
#include "dungeon/map/MapManager.h"
#include "net/NetworkManager.h"
#include "platform/AndroidEventKey.h"
#include "player/PlayerManager.h"
#include "storage/DBManager.h"
#include "ui/MsgInfoBox.h"

using namespace engine;

namespace {

constexpr char kBackKeyLayerName[] = "backEventLayer";
constexpr char kNetworkTimer[] = "networkDelay";
constexpr float kNetworkStepSeconds = 0.1f;
constexpr float kToastStepSeconds = 0.3f;

// Whole screens, as opposed to dialogs opened on them. Only these get the back key layer.
constexpr std::array kScreenStatuses = {UIStatusTitle,         UIStatusCastle,     UIStatusDungeonMap,
                                        UIStatusDungeonSelect, UIStatusSettlement, UIStatusLoading};

}  // namespace

Size CastleUIManager::m_deviceResolution;

CastleUIManager* CastleUIManager::sharedInstance() {
    static CastleUIManager* const instance = new CastleUIManager();
    return instance;
}

CastleUIManager::CastleUIManager() {
    computeFitFactors();
    notifications().observe(this, msg::kResourceChanged, [this] { updateResource(); });
    notifications().observe(this, msg::kThirdLogout, [this] { onLogoutMsg(); });
    notifications().observe(this, msg::kDbWriteFailed, [this] {
        showSaveRefused();
        showUnsavedMark();
    });
    notifications().observe(this, msg::kDbWriteResumed, [this] { hideUnsavedMark(); });
}

CastleUIManager::~CastleUIManager() = default;

void CastleUIManager::setMainScene(Layer* scene) {
    // Known by its name: the first lookup of a text settles the language, too early on the title screen.
    const bool owesSaveNotice =
        std::ranges::any_of(m_toasts, [](const MsgInfoBox* toast) { return toast->getName() == kSaveNoticeName; });
    // Empties the toasts, so the save notice has to be looked for before this.
    stopAndRemoveMsgInfo();
    // A node can have only one parent, so the service leaves the old scene before it joins the new
    // one.
    removeFromParent();
    if (scene) scene->addChild(this);
    tryRestartSchdule();
    if (owesSaveNotice) showSaveRefused();
    if (DBManager::getInstance()->hasWaitingSteps()) showUnsavedMark();
}

void CastleUIManager::clearMainScene() {
    m_statusStack.clear();
    removeFromParent();
    dropFocus();
    m_functionButtons.clear();
}

void CastleUIManager::setSceneEnterFinished() {
    const enumUIStatus status = getUIStatus(false);
    if (contains(kScreenStatuses, status)) insertAndroidEvent();
    if (status == UIStatusCastle) PlayerManager::sharedInstance()->deliverOwedEquipment();
}

void CastleUIManager::insertAndroidEvent() {
    Layer* scene = getMainScene();
    // Looked up by name, so that a screen that reports its entry twice still gets one handler.
    if (scene && !scene->getChildByName(kBackKeyLayerName)) {
        scene->addChild(AndroidEventKey::create(), zorder::kBackKey, kBackKeyLayerName);
    }
}

void CastleUIManager::popUIStatus(bool all) {
    if (all) m_statusStack.clear();
    // Tested again because the stack may just have been cleared, or was empty from the start.
    if (!m_statusStack.empty()) m_statusStack.pop_back();
}

enumUIStatus CastleUIManager::getUIStatus(bool bottom) const {
    if (m_statusStack.empty()) return UIStatusTitle;
    const enumMapMode mode = MapManager::getInstance()->getMapMode();
    // In these modes the dungeon wins over whatever the stack holds, but an empty stack still
    // means the title.
    if (mode == enumMapMode::Tutorial || mode == enumMapMode::Battle) return UIStatusDungeonMap;
    return bottom ? m_statusStack.front() : m_statusStack.back();
}

void CastleUIManager::delayCallNetwork(float seconds) {
    if (!getMainScene()) printAssertInfo("m_MainScene == NULL");
    // Replaces a delay that is still running; the two are not added up.
    m_networkDelay = seconds;
    tryRestartSchdule();
}

// Leaving a scene cancels the timers; the network delay keeps what is left of it.
void CastleUIManager::tryRestartSchdule() {
    if (m_networkDelay > 0)
        schedule(kNetworkTimer, kNetworkStepSeconds, [this](float elapsed) { delaySchdule(elapsed); });
    schedule(kToastTimer, kToastStepSeconds, [this](float elapsed) { checkAndShowMsgInfo(elapsed); });
}

void CastleUIManager::delaySchdule(float elapsed) {
    // Checked in steps, so the call comes a little late: 0.25 seconds in steps of 0.1 leaves 0.15,
    // then 0.05, and fires on the third step.
    m_networkDelay -= elapsed;
    if (m_networkDelay > 0) return;
    m_networkDelay = 0;
    // First, because the callback may ask for the next delay.
    unschedule(kNetworkTimer);
    NetworkManager::sharedInstance()->onDelayCallback();
}

void CastleUIManager::printAssertInfo(const std::string& text) {
    reportProblem("[error]" + text);
}

void CastleUIManager::onLogoutMsg() {
    // Asks for the bottom of the stack, so a dialog open on top does not affect the choice.
    Loading::gotoLoadingScene(getUIStatus(true) == UIStatusDungeonMap ? JUMP_TITLE_RELOAD : JUMP_TITLE, true);
}
