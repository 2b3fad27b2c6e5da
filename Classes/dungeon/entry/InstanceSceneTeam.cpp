/*
 * Keeps the party in step between the slots, the profile's prepared list and the heroes' own
 * prepared flags. A pick goes to the profile first; updatePreparedHero() then brings the head
 * icons into line with the flags, and onTeamChanged() renews luck, start button and experience.
 * Presets and the last party are filled in by the same steps. Dragging moves icons between slots,
 * and sequentialPrepaList() reads the party's order back from them. A level must be selected
 * before the team changes, because the figures are worked out from it.
 */
#include <algorithm>
#include <string>
#include <utility>

#include "battle/view/ActionCreator.h"
#include "castle/Services.h"
#include "castle/heroes/HeadListLayer.h"
#include "castle/heroes/WorkPlace.h"
#include "config/Records.h"
#include "dungeon/drops/DropsManager.h"
#include "dungeon/entry/InstanceScene.h"
#include "model/CharactorData.h"
#include "model/HeroData.h"

using namespace engine;
using namespace services;

namespace {

constexpr int kPresets = 3;
constexpr int kHeadTag = 102;
constexpr int kExchangeTag = 103;
constexpr int kDragZOrder = 5000;
constexpr int kDraggedOpacity = 150;

constexpr float kFitHpShare = 0.2f;
constexpr int kTooManyBadTraits = 5;

// A hero kept at home is sent to the building that mends it; while that building is still shut, the player is told
// when it opens instead.
std::string sentTo(const HeroData& hero, const char* building, const char* message, const char* whileShut) {
    if (profile().isBuildingUnlock(building)) return formatText(kit::msgText(message), hero.getName());
    return formatText(kit::msgText(whileShut), hero.getName(), PlayerManager::getBuildingUnlockLevel(building));
}

// What keeps a hero at home, or nothing.
std::string objectionTo(const HeroData& hero) {
    // The first objection found is the one told: being busy, then wounds, then bad traits. With a
    // maximum of 500, a hero with 80 hit points stays at home and one with 120 may go. Four bad
    // traits still pass, five do not.
    if (hero.getAppointStatus() != AppointStandby) return busyRefusal(hero);
    if (hero.getCurrentHp() < kFitHpShare * hero.getProperty(EnumBaseProperty::MaxHp, PropComeFrom::Final))
        return sentTo(hero, building::kInn, "heroHpNotEough", "heroHurtInnNotOpen");
    const auto badTraits =
        std::ranges::count_if(hero.getCharactors(), [](const CharactorData* trait) { return !trait->isGoodChara(); });
    if (badTraits < kTooManyBadTraits) return {};
    return sentTo(hero, building::kHospital, "heroTooManyBadChara", "heroAilingHospitalNotOpen");
}

std::string presetButton(int preset) {
    return formatText("LC_Button_%d", preset);
}

void refreshHeadMarks() {
    ui().getHeadListLayer()->refreshHeroStatus();
}

}  // namespace

void InstanceScene::initTeamPanel() {
    m_selectHeroPanel = require<Widget>("select_hero_panel");
    m_selectHeroPanel->setScale(ui().getScaleFactor());
    m_selectHeroPanel->setVisible(false);
    for (int slot = 0; slot < kPartySize; ++slot) m_teamSlots[slot] = require(formatText("slot_%d", slot));
    for (int preset = 1; preset <= kPresets; ++preset) {
        kit::onClick(require<Button>(presetButton(preset)), [this, preset] { loadPreset(preset); });
    }
    kit::onClick(require<Button>("LC_Button_save"), [this] { savePreset(); });
    selectTeamBtn(0);
}

Sprite* InstanceScene::headIn(int slot) const {
    return m_teamSlots[slot]->getChildByTag<Sprite>(kHeadTag);
}

HeroData* InstanceScene::heroIn(int slot) const {
    return headIn(slot) ? headIn(slot)->getUserObject<HeroData>() : nullptr;
}

int InstanceScene::slotAt(Vec2 point) const {
    for (int slot = 0; slot < kPartySize; ++slot) {
        if (m_teamSlots[slot]->containsWorldPoint(point)) return slot;
    }
    return kNoSlot;
}

void InstanceScene::onClickedItem(Object* item) {
    // The cast also gives null for a null item, so a preset member without a hero record is passed
    // over here.
    auto* hero = dynamic_cast<HeroData*>(item);
    // The head list still takes taps while it slides away.
    if (!hero || !m_selectedLevelInfo) return;
    // A hero already in the team is not questioned, and so can be taken out whatever the state.
    if (const std::string objection = hero->getIsPrepared() ? std::string() : objectionTo(*hero); !objection.empty()) {
        kit::toast(objection, kRefusalHeight);
        return cancelItem();
    }
    // Works as a switch: a prepared hero is taken out by it, another is put in. That is why the
    // flag is read afterwards to choose the mark in the list.
    profile().pushPreparedHero(hero);
    updatePreparedHero(hero);
    hero->getIsPrepared() ? selectItem() : cancelItem();
}

void InstanceScene::updatePreparedHero(HeroData* hero) {
    // Whoever was taken out goes, also the hero that a fifth pick pushed out.
    for (int slot = 0; slot < kPartySize; ++slot) {
        if (heroIn(slot) && !heroIn(slot)->getIsPrepared()) headIn(slot)->removeFromParent();
    }
    // The first empty slot is taken: with heads in 0 and 2, the next hero stands in 1. For a hero
    // who was taken out the loop does not start.
    for (int slot = 0; slot < kPartySize && hero->getIsPrepared(); ++slot) {
        if (headIn(slot)) continue;
        Sprite* head = addCentred(m_teamSlots[slot],
                                  CastleUIManager::getHeadIcon(hero->getUnitId(), hero->getQuality()), 0, kHeadTag);
        head->setUserObject(hero);
        ActionCreator::runShrinkAction(head, 0.2f, 2, 1);
        break;
    }
    onTeamChanged();
}

void InstanceScene::onTeamChanged() {
    // The level's difficulty goes in before the luck is worked out, and the figures come last
    // because they read the drops manager.
    if (profile().getPreparedHeroes().size() == kPartySize) {
        DropsManager::getInstance()->setDifficult(m_selectedLevelInfo->difficult_lv, true);
    }
    DropsManager::getInstance()->caculateLuckRate();
    updateStartBtn();
    refreshExpPlus();
}

void InstanceScene::selectPrepareHero(Vec2 point) {
    // The slot is remembered for replacePrepareHero(). The head itself stays in place, faded,
    // while a copy is laid over the scene at the touch point.
    m_draggedSlot = slotAt(point);
    const HeroData* hero = m_draggedSlot == kNoSlot ? nullptr : heroIn(m_draggedSlot);
    if (!hero) return;

    headIn(m_draggedSlot)->setOpacity(kDraggedOpacity);
    m_dragCopy = CastleUIManager::getHeadIcon(hero->getUnitId(), hero->getQuality());
    m_dragCopy->setAnchorPoint(anchor::kBottom);
    m_dragCopy->setPosition(point);
    addChild(m_dragCopy, kDragZOrder);
    for (int slot = 0; slot < kPartySize; ++slot) {
        if (slot == m_draggedSlot) continue;
        ActionCreator::runBlinkAction(addCentred(m_teamSlots[slot], kit::sprite("icon_exchange.png"), 1, kExchangeTag),
                                      1, 160, 50);
    }
}

// A head that is let go outside the slots leaves the team.
void InstanceScene::replacePrepareHero(int targetSlot) {
    std::exchange(m_dragCopy, nullptr)->removeFromParent();
    for (Node* slot : m_teamSlots) slot->removeChildByTag(kExchangeTag);
    Sprite* dragged = headIn(m_draggedSlot);
    if (!dragged) return;
    dragged->setOpacity(255);

    if (targetSlot == kNoSlot) {
        HeroData* hero = heroIn(m_draggedSlot);
        profile().pushPreparedHero(hero);
        updatePreparedHero(hero);
        refreshHeadMarks();
    } else if (targetSlot != m_draggedSlot) {
        // The other head moves out first. Were the dragged one added before that, the target slot
        // would hold two heads under one tag, and the lookup could pick the wrong one.
        m_teamSlots[m_draggedSlot]->addChild(headIn(targetSlot));
        m_teamSlots[targetSlot]->addChild(dragged);
    }
    sequentialPrepaList();
}

void InstanceScene::sequentialPrepaList() {
    // The icons decide, not the old list: heads in slots 0, 2 and 3 give a list of three in that
    // order. The prepared flags stay as they are.
    HeroList& prepared = profile().getPreparedHeroes();
    prepared.clear();
    for (int slot = 0; slot < kPartySize; ++slot) {
        if (HeroData* hero = heroIn(slot)) prepared.emplace_back(hero);
    }
}

void InstanceScene::clearHeadIcon() {
    for (Node* slot : m_teamSlots) slot->removeChildByTag(kHeadTag);
}

void InstanceScene::selectTeamBtn(int preset) {
    m_selectedTeamNumber = preset;
    for (int number = 1; number <= kPresets; ++number) {
        auto* button = require<Button>(presetButton(number));
        button->setBright(number == preset);
        button->setHighlighted(number == preset);
    }
}

void InstanceScene::loadPreset(int preset) {
    if (!m_selectedLevelInfo) return;
    std::vector<int> members;
    // A second press on the selected preset loads nothing and leaves the party alone. An empty
    // preset also keeps the party but becomes selected, so the party can be saved under it.
    if (preset != m_selectedTeamNumber) profile().loadTeam(preset, members);
    if (!members.empty()) {
        profile().clearPrepared();
        clearHeadIcon();
        for (const int globalId : members) onClickedItem(profile().getHeroDataByGlobalID(globalId));
        // Needed when the whole preset was refused, since the figures would otherwise still be
        // those of the party just cleared.
        onTeamChanged();
        refreshHeadMarks();
    }
    selectTeamBtn(preset);
}

// Those of the last party who are home and fit take their old places; nobody else is asked about.
void InstanceScene::takeLastTeam() {
    for (const int globalId : profile().loadLastTeam()) {
        HeroData* hero = profile().getHeroDataByGlobalID(globalId);
        // The prepared check matters because pushing a hero a second time would take that hero out
        // again. Unfit heroes are skipped without a message.
        if (!hero || hero->getIsPrepared() || !objectionTo(*hero).empty()) continue;
        profile().pushPreparedHero(hero);
        updatePreparedHero(hero);
    }
}

void InstanceScene::savePreset() {
    if (m_selectedTeamNumber == 0) return kit::toast(kit::uiText("selectOneTeam"));
    profile().saveTeam(m_selectedTeamNumber, profile().getPreparedHeroes());
    refreshHeadMarks();
}
