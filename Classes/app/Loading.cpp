/*
 * Carries the game from one screen to the next. The jump value decides what is freed, what is
 * queued, whether the gate opens and which scene follows. onEnter frees old resources and sets up
 * the gate; only when the transition has finished is the queue filled and a timer started. That
 * timer feeds loadAssets until the count of loaded entries reaches the queue's length, then polls
 * isReadyToLeave, and gotoNextScene at last builds the destination.
 */
#include "app/Loading.h"

#include "app/KeepGate.h"
#include "app/MenuScene.h"
#include "app/SoundPlayer.h"
#include "battle/actor/ActorArmature.h"
#include "battle/flow/RoundBattleScene.h"
#include "battle/view/ActionCreator.h"
#include "battle/view/BattleUIManager.h"
#include "castle/town/MainCastle.h"
#include "config/StringManager.h"
#include "config/TextUtil.h"
#include "dungeon/entry/InstanceScene.h"
#include "dungeon/entry/SettlementScene.h"
#include "dungeon/map/MapManager.h"
#include "dungeon/scene/ScrollMapScene.h"
#include "player/PlayerManager.h"
#include "storage/StorageKeys.h"
#include "ui/CastleUIManager.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

constexpr char kAnimation[] = "anim/ui/loading";
constexpr char kLoaderTimer[] = "loadAssets";
constexpr std::int64_t kShortestStayMillis = 100;
constexpr int kDoorTag = 100;
constexpr Size kReportSize{1363, 768};

// Relies on the enum's order: values 0 to 5 take the door, so a jump added to EnumJumpType must
// fall on the right side of JUMP_TEST_BATTLE.
bool passesThroughDoor(EnumJumpType jump) {
    return jump <= JUMP_TEST_BATTLE;
}

bool mayLeadToBattle(EnumJumpType jump) {
    return jump == JUMP_NEW_RUN || jump == JUMP_DUNGEON_RESUME || jump == JUMP_BATTLE_RESUME ||
           jump == JUMP_TUTORIAL_DUNGEON || jump == JUMP_TEST_BATTLE;
}

// The castle's music plays on into the dungeon selection and back.
bool keepsMusic(EnumJumpType jump) {
    return jump == JUMP_TEST_BATTLE || jump == JUMP_DUNGEON_SELECT || jump == JUMP_CASTLE_FROM_SELECT;
}

Transition fadeFor(bool showLoading) {
    return Transition::fade(showLoading ? 0.3f : 0.15f);
}

// Does more than build a scene, so it is to be called only on leaving: a new run first deletes the
// stored run file, and a resumed settlement first loads the map mode. The three title jumps fall
// out of the switch to the menu.
Scene* createDestination(EnumJumpType jump) {
    switch (jump) {
        case JUMP_CASTLE:
        case JUMP_CASTLE_FROM_SELECT:
        case JUMP_CASTLE_FROM_SETTLEMENT:
        case JUMP_CASTLE_FROM_DUNGEON: return MainCastle::createScene();
        case JUMP_NEW_RUN: files::remove(files::writablePath() + kRunFile); [[fallthrough]];
        case JUMP_DUNGEON_RESUME:
        case JUMP_BATTLE_RESUME:
        case JUMP_TUTORIAL_DUNGEON: return ScrollMapScene::createScene();
        case JUMP_SETTLEMENT_RESUME: MapManager::getInstance()->loadMapMode(); [[fallthrough]];
        case JUMP_SETTLEMENT:
        case JUMP_SETTLEMENT_ALT: return SettlementScene::createScene();
        case JUMP_TEST_BATTLE: return RoundBattleScene::createScene();
        case JUMP_DUNGEON_SELECT: return InstanceScene::createScene();
        case JUMP_TITLE:
        case JUMP_TITLE_UNLOAD:
        case JUMP_TITLE_RELOAD: break;
    }
    return MenuScene::createScene();
}

}  // namespace

void Loading::gotoLoadingScene(EnumJumpType jump, bool showLoading) {
    CastleUIManager::sharedInstance()->clearMainScene();
    // The door gets a fade of zero length, so that its gate takes the place of the title's at
    // once.
    director().replaceScene(createScene(jump, showLoading),
                            passesThroughDoor(jump) ? Transition::fade(0) : fadeFor(showLoading));
}

Scene* Loading::createScene(EnumJumpType jump, bool showLoading) {
    auto* layer = construct<Loading>();
    layer->initWithJump(jump, showLoading);
    Scene* scene = Scene::create();
    scene->addChild(layer);
    return scene;
}

bool Loading::initWithJump(EnumJumpType jump, bool showLoading) {
    m_jump = jump;
    // A door jump never gets the bar, whatever the caller asked, and so it also leaves with the
    // shorter fade of 0.15.
    m_showLoading = showLoading && !passesThroughDoor(jump);
    if (m_showLoading) showLoadingThings();
    if (PlayerManager::sharedInstance()->getIsGmShow()) createReportList();
    return initWithColor(colors::kBlack);
}

// ---- On stage ----

void Loading::onEnter() {
    ColorLayer::onEnter();
    // Freeing comes before loading because loadAssets skips a sheet that is still registered;
    // freed later, that sheet would be missing from the destination.
    removeUnusedData();
    CastleUIManager::sharedInstance()->pushUIStatus(UIStatusLoading);
    if (!passesThroughDoor(m_jump)) return;
    m_door = keep_gate::create(keep_gate::kOpening);
    addChild(m_door, 1, kDoorTag);
}

void Loading::onEnterTransitionDidFinish() {
    ColorLayer::onEnterTransitionDidFinish();
    CastleUIManager::sharedInstance()->setMainScene(this);
    CastleUIManager::sharedInstance()->setSceneEnterFinished();
    addAllResourceFiles();
    m_startTime = clock::nowMillis();
    // The count rises only when a load has finished, so the second branch is not reached while the
    // last entry is still being decoded in the background.
    schedule(kLoaderTimer, 0, [this](float) {
        if (m_loadedCount < m_queue.size()) {
            loadAssets();
        } else if (isReadyToLeave()) {
            gotoNextScene();
        }
    });
}

// The UI service is left alone: the next screen has already made itself its main scene.
void Loading::onExit() {
    ColorLayer::onExit();
    ActionCreator::removeArmature(kAnimation);
    ActionCreator::removeArmature(keep_gate::kAnimation);
}

bool Loading::isReadyToLeave() const {
    // A clock that has been set back must not keep the player waiting.
    const bool hasStayed = std::abs(clock::nowMillis() - m_startTime) >= kShortestStayMillis;
    // Without a door the stay alone decides; with one, its opening must also have played to the
    // end. The stay counts from when the queue was filled, not from entering.
    return hasStayed && (!m_door || m_door->isComplete());
}

void Loading::gotoNextScene() {
    // Stopped first, because this layer stays on stage during the fade and another tick would
    // build a second destination.
    unschedule(kLoaderTimer);
    // Or the loading status would stay beneath the next screen's own.
    CastleUIManager::sharedInstance()->clearMainScene();
    Scene* destination = createDestination(m_jump);
    // Here new glyphs cost a frame of the loading screen, not the first frames of the next one or the first blows of
    // a battle.
    prepareGlyphsOf(*destination);
    if (mayLeadToBattle(m_jump)) BattleUIManager::sharedInstance()->prepareLabels();
    if (!keepsMusic(m_jump)) SoundPlayer::getInstance()->stopBgMusic();
    director().replaceScene(destination, fadeFor(m_showLoading));
}

// ---- The display ----

void Loading::showLoadingThings() {
    const auto place = [this](Node* node, float height, int zOrder) {
        node->setPosition(winSize().at({0.5f, height}));
        addChild(node, zOrder);
    };
    if (Armature* figure = ActionCreator::createArmature(kAnimation)) {
        place(figure, 0.5f, 3);
        figure->play("loading", Armature::Loop::Forever);
        figure->setScale(0.85f);
        figure->runAction(act::scaleTo(0.3f, 1));
    }
    place(kit::sprite(StringManager::sharedInstance()->getLocalizedFile("loading")), 0.2f, 2);
    place(kit::sprite("loading_2.png"), 0.1f, 5);
    // The bar shares its height with loading_2.png and lies one layer above it, so it fills over
    // that picture.
    m_progressBar = ProgressBar::create("loading_3.png");
    place(m_progressBar, 0.1f, 6);
}

void Loading::progressTo(float percent) {
    if (m_progressBar) m_progressBar->setPercentage(percent);
}

// For developers: the path of everything that is loaded.
void Loading::createReportList() {
    m_reportList = ListView::create(kReportSize);
    m_reportList->setBounceEnabled(true);
    m_reportList->setGravity(ListGravity::Start);
    m_reportList->setAnchorPoint(anchor::kLeft);
    m_reportList->setPosition(winSize().at({0.7f, 0.5f}));
    addChild(m_reportList, 10);
}

void Loading::addReportToListview(const std::string& line) {
    if (!m_reportList) return;
    Text* entry = Text::create();
    formatTextString(*entry, line);
    m_reportList->pushBackCustomItem(entry);
}

// The line is cut once it reaches the list's width, a character of several bytes counting twice as wide as one of one
// byte. A cut never falls inside a character.
void Loading::formatTextString(Text& widget, const std::string& path) {
    constexpr float kNarrow = 10;
    constexpr float kWide = 20;
    constexpr float kFontSize = 20;
    const float width = kReportSize.width;

    std::vector<std::string> lines(1);
    float used = 0;
    const std::vector<std::string> characters = text::utf8Characters(path);
    for (std::size_t at = 0; at < characters.size(); ++at) {
        lines.back() += characters[at];
        used += characters[at].size() > 1 ? kWide : kNarrow;
        // The character that reaches the width still stays on its line: against 1363, 137 narrow
        // characters use 1370 and end the line, as do 69 wide ones at 1380. Looking ahead keeps a
        // path that ends just there from gaining an empty last line.
        if (used >= width && at + 1 < characters.size()) {
            lines.emplace_back();
            used = 0;
        }
    }
    widget.setFontSize(kFontSize);
    // The height follows the number of lines, so 138 narrow characters make two lines and a height
    // of 40. An empty path still counts as one line.
    widget.setContentSize({width, static_cast<float>(lines.size()) * kFontSize});
    widget.setString(text::join(lines, "\n"));
    widget.setAlignment(Align::Left);
}
