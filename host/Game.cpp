#include "host/Game.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

#include <malloc.h>

#include "app/MenuScene.h"
#include "app/PackageCheck.h"
#include "config/ConfigManager.h"
#include "config/StringManager.h"
#include "engine/Engine.h"
#include "engine/base/Background.h"
#include "engine/render/ImageFile.h"
#include "player/PlayerManager.h"
#include "server/Ledger.h"
#include "storage/DBManager.h"

using namespace engine;

namespace host {
namespace {

// Reports a language of the game's own, or a device's, the way a phone of that language would. The game takes a
// device's language on trust, so one without a text pack is reported as English.
void reportLanguage(const std::string& wanted, DesktopJava& java) {
    const std::string pack = packLanguage(wanted);
    hostServices().languageCode = pack == "kr" ? "ko" : pack;
    // Traditional Chinese is Chinese as a phone in Taiwan reports it.
    std::string countryCode = java::kUtilityClass;
    countryCode += ".getCountryCode";
    java.setAnswer(countryCode, std::string(pack == "zh" ? "TW" : ""));
}

// Left to itself the allocator learns to keep the megabytes that a picture needs only while it is decoded. Below
// that, what a frame frees is kept for the next one: handing it back only to fault it in again doubled the work of a
// frame in the dungeon.
// It would also give each thread a pool of its own (over thirty at the title), each keeping what its thread freed: two
// pools took 1.8 MB off the title's peak; a single one let the memory grow over changes of screen. With two, though,
// the main thread shared its pool with half the threads that start the title (the GL driver's, the shader compiler's,
// the decoders') and queued for it: its work from the window to the title's picture took 63 ms, and 51 with four. Four
// keep the title's peak as two did (121.6 against 121.8 MB), and the memory grew by nothing over 200 changes of screen.
void returnLargeBlocksToTheSystem() {
    constexpr int kKeptForTheNextFrame = 32 << 20;
    constexpr int kPools = 4;
    mallopt(M_ARENA_MAX, kPools);
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    mallopt(M_TRIM_THRESHOLD, kKeptForTheNextFrame);
}

// The tables, read on a thread of their own while the window opens.
std::future<void>& tablesBeingRead() {
    static std::future<void> reading;
    return reading;
}

// The install's check, beside them.
std::future<std::string>& packageBeingChecked() {
    static std::future<std::string> checking;
    return checking;
}

// A few cores hash the package while the main thread opens the window.
constexpr unsigned kCheckThreads = 4;

int millisSince(std::chrono::steady_clock::time_point start) {
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

}  // namespace

std::string findPackage() {
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    const auto package = program.parent_path().parent_path() / "package";
    return std::filesystem::exists(package / "res/text/textconfig.idx", error) ? package.string() : std::string();
}

void prefetchTitle(const std::string& dataDir, const std::string& language, SaveAhead save) {
    returnLargeBlocksToTheSystem();
    if (save == SaveAhead::Open) DBManager::getInstance()->openAhead(dataDir);
    if (save == SaveAhead::NewSaveKey) DBManager::getInstance()->keyNewSaveAhead();
    prefetchImage(findPackage() + "/res/anim/ui/login/login.png");
    prefetchImage(findPackage() + "/res/anim/ui/login/login_keep.png");
    // Where the game finds its files is settled before the reading starts, and nothing changes it until it is over.
    files::setPackageRoot(findPackage());
    AppDelegate::addSearchPaths();
    // The texts that the title's words come from, in the language that a save which has chosen none speaks.
    StringManager::readPackAhead(packLanguage(language));
    tablesBeingRead() = std::async(std::launch::async, [] {
        ConfigManager::sharedInstance()->loadAllPropertyOnce();
        MenuScene::readSharedSheetsAhead();
    });
    packageBeingChecked() = std::async(std::launch::async, [root = findPackage()] {
        const auto started = std::chrono::steady_clock::now();
        const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1U, kCheckThreads);
        std::string damaged = package_check::damagedFile(root, threads);
        logLine(formatText("the package's check took %d ms on %d threads", millisSince(started), threads));
        return damaged;
    });
}

std::string damagedPackageFile() {
    const auto started = std::chrono::steady_clock::now();
    std::string damaged = packageBeingChecked().valid() ? packageBeingChecked().get() : std::string();
    logLine(formatText("the start waited %d ms for it", millisSince(started)));
    if (tablesBeingRead().valid()) tablesBeingRead().get();
    const std::string& table = ConfigManager::sharedInstance()->damagedTable();
    return !damaged.empty() || table.empty() ? damaged : "res/" + table;
}

std::string packLanguage(const std::string& wanted) {
    const std::string pack = wanted == "ko" ? "kr" : wanted;
    // The language comes from the command line or the desktop: it must not steer the path.
    const bool packed = pack.find_first_of("./\\") == std::string::npos && files::exists("res/text/textconfig." + pack);
    return packed ? pack : "en";
}

void dropPrefetched() {
    if (packageBeingChecked().valid()) packageBeingChecked().get();
    if (tablesBeingRead().valid()) tablesBeingRead().get();
    StringManager::dropPackReadAhead();
    DBManager::getInstance()->dropOpenedAhead();
}

Game::Game(const GameOptions& options) {
    if (tablesBeingRead().valid()) tablesBeingRead().get();
    if (packageBeingChecked().valid()) packageBeingChecked().wait();
    StringManager::waitForPackReadAhead();
    returnLargeBlocksToTheSystem();
    files::setPackageRoot(findPackage());
    files::setWritablePath(options.dataDir);
    director().setFrameSize(options.frameSize);
    random::seed(options.seed);
    PlayerManager::forceDeveloperDisplay(options.developer);

    m_channel.onPaid([folder = options.serverFolder()](const ChannelStandIn::Payment& payment) {
        return server::recordPayment(folder, {payment.orderId, payment.productId, payment.accountId});
    });
    m_channel.onLoggedIn([folder = options.serverFolder()](const std::string& account, const std::string& token) {
        server::recordLogin(folder, account, token);
    });
    QuickSDK::install(&m_channel);
    java::setVm(&m_java);
    reportLanguage(options.language, m_java);
    hostServices().deviceId = "desktop";
    // A phone leaves the game for the browser, and rewards wait for its return. Here the window stays, so both happen
    // at once.
    hostServices().openUrl = [this, open = options.openUrl](const std::string& url) {
        scheduler().post([this] {
            enterBackground();
            enterForeground();
        });
        return open && open(url);
    };
}

Game::~Game() {
    enterBackground();
    http().shutDown();
    stopBackgroundThreads();
    director().releaseScenes();
    hostServices() = {};
    java::setVm(nullptr);
    QuickSDK::install(nullptr);
}

bool Game::launch() {
    return m_application.didFinishLaunching();
}

void Game::storeWhatWaits() {
    DBManager::getInstance()->setStoresByStep(false);
    DBManager::getInstance()->storeWaitingSteps();
}

void Game::enterBackground() {
    if (!std::exchange(m_inBackground, true)) m_application.didEnterBackground();
}

void Game::enterForeground() {
    if (std::exchange(m_inBackground, false)) m_application.willEnterForeground();
}

}  // namespace host
