/*
 * Runs the panel that describes a chosen level, and the start of a run on it. loadQuestPanel()
 * fills the panel and sets m_selectedLevelInfo, which must happen before showQuest(), since the
 * figures read the level through that pointer. While the panel is open, team changes come back
 * through updateStartBtn() and refreshExpPlus(), which judge the party by the profile's prepared
 * heroes. hideQuest() drops both the level and the party, while startRun() takes the keys, records
 * the party and hands over to the loading scene.
 */
#include <algorithm>
#include <cmath>

#include "app/Loading.h"
#include "battle/view/ActionCreator.h"
#include "castle/ItemSupplies.h"
#include "castle/RewardStrip.h"
#include "castle/Services.h"
#include "castle/heroes/HeadListLayer.h"
#include "config/GameData.h"
#include "config/TextUtil.h"
#include "dungeon/drops/DropsManager.h"
#include "dungeon/entry/InstanceScene.h"
#include "dungeon/entry/LevelRules.h"
#include "dungeon/entry/SettlementRules.h"
#include "dungeon/map/MapManager.h"
#include "model/HeroData.h"
#include "model/ItemGameObject.h"
#include "storage/SaveBatch.h"
#include "tasks/TipController.h"

using namespace engine;
using namespace services;

namespace {

constexpr int kRewardCells = 4;
constexpr int kCompareZOrder = 20;
constexpr float kBottomBarHeight = 84;

bool isEndless(const baseLevelInfo& level) {
    return level.refresh == static_cast<int>(enumMapMode::Endless);
}

bool isTeamComplete() {
    return profile().getPreparedHeroes().size() == kPartySize;
}

std::string goalText(const baseLevelInfo& level) {
    // By enumLevelCompleteType.
    constexpr const char* kGoals[] = {"level_type_clear", "level_type_killboss", "level_type_findexit",
                                      "level_type_discovery"};
    // An endless level is let through whatever its type, because its goal does not come from the
    // table. Otherwise types 0 to 3 have a text, and another value gives an empty one instead of
    // reading past the table.
    if (!isEndless(level) && (level.type < 0 || level.type >= std::ssize(kGoals))) return {};
    return text::replaceAll(kit::mapText(isEndless(level) ? "level_type_unlimited" : kGoals[level.type]), "|", "\n");
}

// An arrow and a label beside a figure, or neither for no difference.
void setCompareData(const Text& figure, float difference, const std::string& label) {
    // The marks are found by names built from the figure's own, so a repeated call replaces the
    // old pair instead of stacking a second one, and a zero difference just clears it.
    Node* parent = figure.getParent();
    parent->removeChildByName(figure.getName() + "_icon");
    parent->removeChildByName(figure.getName() + "_offset");
    if (difference == 0) return;

    Sprite* arrow = kit::sprite(difference < 0 ? "redReduce.png" : "greenplus.png");
    arrow->setAnchorPoint(anchor::kLeft);
    arrow->setPosition(figure.getBoundingBox().maxX() + 5, figure.getPositionY());
    parent->addChild(arrow, kCompareZOrder, figure.getName() + "_icon");

    Text* offset = Text::create(label, strings().getFontName(), 24);
    offset->setTextColor(difference < 0 ? colors::kRed : colors::kGreen);
    offset->setAnchorPoint(anchor::kLeft);
    offset->setPosition(arrow->getBoundingBox().maxX(), figure.getPositionY());
    parent->addChild(offset, kCompareZOrder, figure.getName() + "_offset");
}

constexpr char kNoFigure[] = "–";

// Values just below zero count as even: 0.2 is green, 0 and -0.005 are white, -0.2 is red.
Color challengeColor(float relativeDifficulty) {
    if (relativeDifficulty > 0) return colors::kGreen;
    return relativeDifficulty > -0.01f ? colors::kWhite : colors::kRed;
}

// Id 0 means that the level needs no key, and then nothing is taken. A refusal names the key and
// the number needed.
bool takeKeys(const baseLevelInfo& level) {
    const level_rules::KeyCost keys = level_rules::getKeyIdAndCount(level, profile().getDiffcultMode());
    if (keys.unitId == 0 || supplies::take(keys.unitId, keys.count)) return true;
    const baseItemInfo* key = GameData::getItemInfoFromMap(keys.unitId);
    kit::toast(formatText(kit::msgText("needkey"), key ? strings().getStringURI(key->local_name) : "", keys.count),
               kRefusalHeight);
    return false;
}

}  // namespace

void InstanceScene::initQuestPanel() {
    m_questPanel = require<Widget>("quest_panel");
    m_questPanel->setScale(ui().getScaleFactor());
    m_questPanel->setVisible(false);
    reward_strip::prepare(require<ListView>("rewardlist"));
    const auto row = [this](const char* caption, const char* value) {
        return kit::CaptionedValue{m_questPanel->require(caption), m_questPanel->require(value)};
    };
    kit::keepValuesClear({row("LC_Text_recommend", "txt_recommend_value"), row("LC_Text_days", "Text_cost_day"),
                          row("LC_Text_exp", "Text_exp"), row("LC_Text_challengeValue", "Text_challenge")});
    require<Widget>("exp_info")->onTouch([](Widget* help, TouchPhase phase) {
        if (phase == TouchPhase::Began) {
            kit::showNotice(config().getTesselUIInfo("tesselUIText", "InstanceScene", "LC_Text_challengeValue"),
                            kit::uiText("exp_info"));
        } else if (phase != TouchPhase::Moved) {
            CastleUIManager::hideMsgBubbleOn(help->getParent());
        }
    });
}

void InstanceScene::loadQuestPanel(const baseLevelInfo& level) {
    // Kept as a pointer, not a copy, so the level record must outlive the selection.
    m_selectedLevelInfo = &level;
    DropsManager::getInstance()->setDifficult(level.difficult_lv, true);

    RefVector<ItemObject> rewards;
    MapManager::loadRewardsByLevel(rewards, level.groupid);
    auto* strip = require<ListView>("rewardlist");
    strip->removeAllItems();
    for (ItemObject* reward : rewards) reward_strip::append(strip, ItemGameObject::create(reward));
    while (strip->getItemCount() < kRewardCells) reward_strip::append(strip, nullptr);

    writeText(m_questPanel, "lc_target_info", goalText(level));
    writeText(m_questPanel, "txt_recommend_value", std::to_string(level.difficult_lv));
    writeText(m_questPanel, "Text_cost_day", std::to_string(DropsManager::getDayCostByLevel(level.groupid)));
}

void InstanceScene::showQuest() {
    const float indent = CastleUIManager::hasNotch() ? 90 : 10;
    // A shrunken team panel must still clear the bottom bar.
    const float lift = kBottomBarHeight * (1 - ui().getScaleFactor());
    ActionCreator::moveInFrom(m_questPanel, EnumOritation::Left, {indent, 0}, kSlideTime,
                              m_questPanel->getBoundingBox().size);
    ActionCreator::moveInFrom(m_selectHeroPanel, EnumOritation::Below, {0, lift}, kSlideTime);

    // A list that is on its way out cannot be called back.
    if (ui().getHeadListLayer()->getIsDialogHiding()) removeChildByTag(tag::kHeadList);
    ui().getHeadListLayer()->setAgent(this);
    // A team that is already prepared is kept. Filling the team refreshes the figures through the
    // selected level, so that must be set by now.
    if (profile().getPreparedHeroes().empty()) takeLastTeam();
    ui().showHeadlist();
    hintSoon([this](TipController& hints) {
        if (!m_selectedLevelInfo) return;
        hints.reloadHeadlistTipNode();
        hints.showNextTip(kPickHeroes);
    });
    // Needed even after takeLastTeam(), which refreshes nothing when it finds nobody to take.
    refreshExpPlus();
}

void InstanceScene::hideQuest(bool animated) {
    if (!m_selectedLevelInfo) return;
    // Cleared first: without a level, onClickedItem() ignores taps on the head list while it
    // slides away, and a second hideQuest() returns at once.
    m_selectedLevelInfo = nullptr;
    const float seconds = animated ? kSlideTime : 0;
    ActionCreator::moveOutTo(m_selectHeroPanel, EnumOritation::Below, seconds);
    ActionCreator::moveOutTo(m_questPanel, EnumOritation::Left, seconds);

    if (!animated) ui().getHeadListLayer()->setcurrentAniType(DialogAniNone);
    ui().hideHeadList(false);
    profile().clearPrepared();
    selectTeamBtn(0);
    clearHeadIcon();
    // Called directly rather than through onTeamChanged(), which would read the level just
    // cleared. The prepared heroes are cleared by now, so the button goes dim.
    updateStartBtn();
}

void InstanceScene::refreshExpPlus() {
    const DropsManager& drops = *DropsManager::getInstance();
    const int base = DropsManager::getOriginExp(m_selectedLevelInfo->difficult_lv);
    // Cut to whole points as the settlement cuts it, so that the two say one figure for one party.
    const int shown = isTeamComplete()
                          ? settlement::baseExperience(base, drops.getPlusFactor(), isEndless(*m_selectedLevelInfo))
                          : base;

    const Text* experience = writeText(m_questPanel, "Text_exp", kit::grouped(shown));
    // For a full team with a base of 90 and a factor of 1.25, 112 is shown, the change is 22 and
    // the label says 24 percent. A base of 0 is kept out of the division.
    const auto change = static_cast<float>(shown - base);
    setCompareData(*experience, change,
                   kit::percent(formatText("%.0f", base > 0 ? std::abs(change) / static_cast<float>(base) * 100 : 0)));
    // The challenge is that of a party of four; until there is one it has no figure, rather than an old team's.
    if (!isTeamComplete()) {
        writeText(m_questPanel, "Text_challenge", kNoFigure, colors::kWhite);
        return;
    }
    const float challenge = drops.getRelativeDifficult();
    writeText(m_questPanel, "Text_challenge", formatShown("%0.1f", challenge), challengeColor(challenge));
}

// The button stays live while it looks dim, so that a press can say what is missing.
void InstanceScene::updateStartBtn() {
    if (!m_startButton) return;
    m_startButton->setBright(isTeamComplete());
    m_startButton->setTitleColor(isTeamComplete() ? colors::kWhite : colors::kGray);
    if (isTeamComplete() && m_tipController) m_tipController->showNextTip(kSetOut, m_startButton);
}

void InstanceScene::startRun() {
    if (m_isStarting) return;
    // The checks follow the player's own steps, so the first one missing is named. Keys come last
    // because taking them already changes the stock.
    if (!m_isLevelListShown) return kit::toastMsg("needSelectDungeon", kRefusalHeight);
    if (!m_selectedLevelInfo) return kit::toastMsg("needSelectDungeonLevel", kRefusalHeight);
    if (!isTeamComplete()) return kit::toastMsg("needFourHero", kRefusalHeight);
    // Opened ahead of the keys, so that their loss and the saved party and level belong to one
    // batch.
    const SaveBatch batch;
    if (!takeKeys(*m_selectedLevelInfo)) return;
    // Set after the last refusal, so a press that was turned down can be repeated, while a press
    // after this point is ignored and takes no second set of keys.
    m_isStarting = true;

    // Puts the heroes in slot order before the list is copied, because the stand slots below are
    // counted off from that order.
    sequentialPrepaList();
    profile().getSelectedHeroList() = profile().getPreparedHeroes();
    profile().saveLastTeam(profile().getSelectedHeroList());
    int standSlot = 0;
    for (HeroData* hero : profile().getSelectedHeroList()) {
        hero->setStandSlot(standSlot++);
        hero->setIsPrepared(false);
    }
    DropsManager::getInstance()->caculateLuckRate();
    profile().savePlayingLevel(m_selectedLevelInfo->groupid);
    if (profile().isCompleteLevel(m_selectedLevelInfo->groupid)) profile().saveIsLisghtShow(true);
    profile().saveDifficultMode();

    playSound("button_transfer_scene");
    if (m_tipController) m_tipController->showNextTip(TipController::kFinished);
    Loading::gotoLoadingScene(JUMP_NEW_RUN);
}
