/*
 * Shows how a run ended and books its results. onEnter() has settle() fix the outcome and the cost
 * in days, then fills the screen; gotoCastle() books the days, the heroes' state and the floor
 * reached, and leaves. The quit status and the results stored under keys span the time between: as
 * long as the status says Settling, opening the screen again resumes the same settlement instead
 * of starting a new one.
 */
#include "dungeon/entry/SettlementScene.h"

#include <utility>

#include "app/Loading.h"
#include "castle/RewardStrip.h"
#include "castle/Services.h"
#include "castle/items/Bag.h"
#include "castle/town/HubWidgets.h"
#include "config/GameData.h"
#include "dungeon/drops/DropsManager.h"
#include "dungeon/map/MapManager.h"
#include "storage/KeyValueDAO.h"
#include "storage/SaveBatch.h"
#include "storage/StorageKeys.h"

using namespace engine;
using namespace services;

namespace {

struct Outcome {
    const char* emblem;
    const char* light;
    const char* titleKey;
    const char* remarkKey;
    Color remarkColor;
    const char* sound;
};

// By enumSettleType. A run given up comes home under the retreat's flag, as the day's report shows it: only a
// completed level is shown under the victory's emblem.
constexpr Outcome kOutcomes[] = {
    {"jiesuan_win.png", "settle_light_win.png", "win", "success_info", kit::kGreen, "battle_win"},
    {"jiesuan_dead.png", "settle_light_lose.png", "teamOver", "alldead", colors::kWhite, "battle_lose"},
    {"jiesuan_retreat.png", "settle_light_lose.png", "giveUp", "giveup_info", colors::kWhite, "battle_lose"},
    {"jiesuan_retreat.png", "settle_light_lose.png", "survive", "survive_info", kit::kGreen, "battle_win"},
};

int reachedFloor() {
    // False asks for the floor of this run, true for the one booked when an earlier run was
    // settled; their difference is the number of floors to pay for.
    return profile().getReachUnlimitedFloorDB(false);
}

}  // namespace

Scene* SettlementScene::createScene() {
    Scene* scene = Scene::create();
    if (SettlementScene* screen = create("SettlementScene.csb")) {
        scene->addChild(screen);
        screen->showDialog();
    }
    return scene;
}

SettlementScene* SettlementScene::create(const std::string& layout) {
    return make<SettlementScene>(layout);
}

bool SettlementScene::isEndless() {
    return MapManager::getInstance()->isEndless();
}

void SettlementScene::initDialog() {
    getRoot()->setAnchorPoint(anchor::kCenter);
    getRoot()->setPosition(winSize().center());
    getRoot()->setScale(ui().getScaleFactor());
    hub::coverWindow(require("backdrop"));
    reward_strip::prepare(require<ListView>("rewardlist"));
    ui().setMainScene(this);
    addBagButton();
}

void SettlementScene::addBagButton() {
    const Node* bar = ui().showBottomInfo(false);
    // Without a bottom bar there is no bag button, since its height on the screen is taken from
    // the bar.
    if (!bar) return;
    Button* button = Button::create("beibao1.png", "beibao2.png", "beibao3.png");
    button->setName("btn_bag");
    button->setPosition(winSize().width * 0.95f, bar->getContentSize().height * 0.6f);
    addChild(button, zorder::kFunctionButton, tag::kBagButton);
    CastleUIManager::doAdjustLocation(button, false);
    button->onClick([button] {
        if (ui().getBagDialog()) return ui().hideBagDialog();
        if (Bag* bag = ui().showBagInSettle(ContainerBag)) bag->setOpenerButton(button);
        button->setHighlighted(true);
    });
}

void SettlementScene::onEnter() {
    BaseDialog::onEnter();
    ui().pushUIStatus(UIStatusSettlement);
    m_level = GameData::getDungeonEntranceFloor(profile().getPlayinglevel());
    if (m_level) DropsManager::getInstance()->setDifficult(m_level->difficult_lv, false);

    // Comes before the sound is played, as it sets the outcome that picks the sound.
    settle();
    loadHeroList();
    loadRewards();
    loadItems();
    createMainButton();
    createPageExpander();
    if (profile().getIsCanAskCommen()) ui().showCommentRequire();
    playSound(kOutcomes[m_settleType].sound);
}

void SettlementScene::settle() {
    // One batch covers the steps. Their order matters: old results are cleared before new ones are
    // worked out, and the rooms are loaded before initSettleType() counts them.
    const SaveBatch batch;
    beginOrResume();
    MapManager::getInstance()->loadCheckedRoom();
    initSettleType();
    settleTraits();
    settleRewards();
}

void SettlementScene::beginOrResume() {
    // A status of Settling means that this run's settlement had already begun, so its stored
    // results are kept.
    m_isNewSettle = profile().getQuitStatus() != enumQuitStatus::Settling;
    if (!m_isNewSettle) return;
    // An earlier run's results must never be taken for this one's.
    clearStoredResults();
    profile().saveQuitStatus(enumQuitStatus::Settling);
    inventory().clearJustInDungeonItem();
}

void SettlementScene::clearStoredResults() {
    for (const char* list : {kGainedTraitsKey, kLostTraitsKey, kLostItemsKey, kBackFromDeathKey, key::kRunUnreadable}) {
        KeyValueDAO::saveValue(list, "");
    }
    KeyValueDAO::saveIntValue(kHasGotRewardKey, 0);
}

void SettlementScene::initSettleType() {
    m_settleType = settlement::outcomeOf(profile().getMissionStatus());
    const Outcome& outcome = kOutcomes[m_settleType];
    // An endless run that is won is titled as survived, and its remark is hidden.
    const bool survivedTower = m_settleType == SETTLE_WIN && isEndless();
    require<Sprite>("icon")->setPicture(outcome.emblem);
    require<Sprite>("guang")->setPicture(outcome.light);
    setText("LC_title_text", kit::msgText(survivedTower ? "survive" : outcome.titleKey));
    m_isRunUnreadable = KeyValueDAO::loadIntValue(key::kRunUnreadable) != 0;
    // The note about an unreadable run takes the place of the outcome's usual remark.
    const std::string remark = m_isRunUnreadable
                                   ? kit::uiText("run_unreadable")
                                   : formatText(kit::uiText(outcome.remarkKey), settlement::kGiveUpHpLossPercent);
    writeText(this, "LC_give_up_punish", remark, outcome.remarkColor)->setVisible(!survivedTower);
    setShown("remark_bg", !survivedTower);

    if (survivedTower && reachedFloor() == MapManager::maxUnlimitedFloor(profile().getDiffcultMode())) {
        profile().setIsCompleteUnlmited(true);
    }
    const MapManager& map = *MapManager::getInstance();
    // An endless run pays for new floors: with 12 reached and 5 booked before, 7 floors cost 2
    // days. Other levels pay by the share of rooms checked.
    m_costDays = isEndless() ? settlement::endlessDayCost(reachedFloor() - profile().getReachUnlimitedFloorDB(true))
                             : settlement::dayCost(DropsManager::getDayCostByLevel(profile().getPlayinglevel()),
                                                   map.getCheckedRoom(), map.getTotalRooms());
}

void SettlementScene::onEnterTransitionDidFinish() {
    BaseDialog::onEnterTransitionDidFinish();
    ui().setSceneEnterFinished();
}

void SettlementScene::onTouchEnded(const Touch& touch) {
    BaseDialog::onTouchEnded(touch);
    if (!require("rewards_panel")->containsWorldPoint(touch.location)) ui().hideItemGODetail();
}

void SettlementScene::gotoCastle() {
    // A second press finds the flag set, so the days are not added twice.
    if (std::exchange(m_isLeaving, true)) return;
    {
        const SaveBatch batch;
        // Books the floor for the next settlement to count from. m_costDays was worked out earlier
        // from the old value.
        if (isEndless()) profile().setReachUnlimitedFloorDB(reachedFloor(), true);
        profile().addDay(m_costDays);
        saveHeroState();
        // Reset in the same batch as the days and the heroes, so that the next visit begins a new
        // settlement.
        profile().saveQuitStatus(enumQuitStatus::None);
        clearStoredResults();
    }
    // The batch has closed with the block above, before the change of scene is asked for.
    Loading::gotoLoadingScene(JUMP_CASTLE_FROM_SETTLEMENT);
}

void SettlementScene::onExit() {
    BaseDialog::onExit();
    profile().clearPrepared();
    hub::leaveUiService(this);
    profile().setExpBlessCount(0);
    // The map goes last, because isEndless() and the day count read it through this instance.
    MapManager::destroy();
}
