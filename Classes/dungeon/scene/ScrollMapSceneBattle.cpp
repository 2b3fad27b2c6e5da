// Handing the party and a monster group over to the battle, and taking the survivors back.

#include <algorithm>
#include <cmath>

#include "battle/actor/RoundActor.h"
#include "battle/skill/SkillData.h"
#include "battle/view/ActionCreator.h"
#include "battle/view/BattleArt.h"
#include "config/ids/Traits.h"
#include "dungeon/Services.h"
#include "dungeon/scene/MapControlDialog.h"
#include "dungeon/scene/SceneConstants.h"
#include "dungeon/scene/ScrollMapScene.h"
#include "model/EquipmentObject.h"
#include "model/HeroData.h"
#include "storage/KeyValueDAO.h"
#include "tasks/TaskManager.h"
#include "tasks/TipController.h"
#include "tasks/TutorialManager.h"

using namespace engine;
using namespace dungeon;

namespace {

// A fight may stand among gates, levers and sprung traps; the fighters, their bars and their marks come in front.
constexpr int kFormationOnFloorZOrder = MapManager::kForegroundZOrder + 1;
constexpr int kBannerTag = 503;
constexpr float kFirstTurnDelay = 0.6f;
constexpr int kSummoned = -1;  // the origin id of a fighter without a map node
constexpr int kRunawayLesson = 9;
constexpr Vec2 kLootLift{0, 20};

constexpr float kTooCloseToMonsters = 200;
constexpr float kSafeDistance = 205;

bool isRunawayLesson() {
    return mapModel().isTutorial() && TutorialManager::getInstance()->getRunningLessonId() == kRunawayLesson;
}

// Takes a fighter out of its parent, without its moving on the screen when it is added to `space`.
void liftInto(const Node& space, RoundActor& fighter) {
    fighter.setPosition(space.convertToNodeSpace(fighter.getWorldPosition()));
    fighter.removeFromParent(false);
}

// A group that has lost or gained members closes up to the front. A lone monster keeps its slot.
void closeGaps(RefVector<RoundActor>& monsters) {
    std::ranges::stable_sort(monsters, {}, [](const RoundActor* monster) { return monster->getStandingSlot(); });
    if (monsters.size() < 2) return;
    int slot = 0;
    for (RoundActor* monster : monsters) monster->setStandingSlot(slot++);
}

// A champion's equipment is never below the player's own level, and one piece at least is worth having.
void raiseChampionLoot(DropsManager::Loot& loot) {
    const int level = DropsManager::getRandomLevel(profile().getDiscoveryLv(), enumDropFrom::DFEvent, 0);
    bool hasPrize = false;
    for (ItemObject* object : loot) {
        EquipmentObject* piece = object->asEquipment();
        if (!piece) continue;
        if (piece->getLevel() < level) piece->loadProperty(piece->getUnitID(), level, piece->getQuality());
        hasPrize |= piece->getQuality() >= IQUncommon;
    }
    if (hasPrize) return;
    DropsManager::getRandomEquipmentByDiscovery(loot, mapModel().getUnlockLevel(), IQUncommon,
                                                enumDropFrom::DFBlackMarket, 0);
}

int experienceFor(EnumMonsterType rank) {
    if (rank == EnumMonsterType::Normal) return drops().getMonsterExp();
    return rank == EnumMonsterType::Boss ? drops().getBossExp() : drops().getElitExp();
}

}  // namespace

// ---- Into battle

void ScrollMapScene::tryDirectBattle() {
    const NodeList summoned = mapModel().takeRuntimeMonsters();
    if (summoned.empty()) return;
    m_currentNode = summoned.front();
    startBattle(summoned);
}

// With no `nodes`, the group of the current node fights.
void ScrollMapScene::startBattle(const NodeList& nodes) {
    if (isBattleStarted()) return;
    setLamplight(true);
    stopMove(true);
    unschedule(timer::kSavePoint);
    m_isNeedSaveMap = false;
    putHudAway();
    hideResourcePanel();
    m_restoreStandButton->setVisible(false);

    setUpBattleLayer();
    if (m_isResumedBattle) {
        resumeBattle();
    } else {
        beginNewBattle(nodes);
    }
    hideNearDevice(mapModel().getBattleCellid());
    checkGoHomeBtn();
    showBattleBanner();
    scheduleOnce(timer::kBattleStart, kFirstTurnDelay, [this] { reallyStartBattle(); });
    SoundPlayer::getInstance()->playBattleMusic(control().getIsBossBattle());
}

void ScrollMapScene::putHudAway() {
    MapControlDialog* dialog = hud();
    if (!dialog) return;
    dialog->releaseMoveBtn();
    dialog->stopAllActions();
    dialog->setIsDialogShowing(false);
    dialog->setcurrentAniType(DialogAniNone);
    dialog->hideDialog(false);
    // Left where it is, it could lie over the battle panel and take its touches.
    dialog->setPositionY(-winSize().height);
}

void ScrollMapScene::setUpBattleLayer() {
    // The formation lies on the floor, among its objects, but counts in screen positions.
    formation().prepareToBattle(this);
    formation().setPosition(toFloor({}));
    m_currentFloorLayer->addChild(&formation(), kFormationOnFloorZOrder);
    control().prepareToBattle(this);
    addChild(&presentation(), kPresentationZOrder);
    presentation().showBattlePanel();
    m_battleStarted = true;
    control().setPlayerAction(PlayerAction::BattleStart);
}

void ScrollMapScene::beginNewBattle(const NodeList& nodes) {
    const Vec2 partyPos = getTeamLocation();
    control().setHeroFace(partyPos.x < m_currentNode->getPositionX() ? EFaceOritation::Right : EFaceOritation::Left);
    control().clearBattleExp();
    mapModel().saveBattleCellID(m_currentNode->getCellId(), m_currentNode->getGroupId(), partyPos);
    mapModel().saveTeamPosBeforeBattle();

    RefVector<RoundActor> monsters;
    for (ScrollMapNode* node : nodes.empty() ? chooseFightingNodes(m_currentNode->getGroupId()) : nodes) {
        RoundActor* monster = node->getActor();
        if (!monster) continue;
        resetNearItem(node);
        node->setIsChildInBattle(true);
        monsters.push_back(monster);
        monster->setTextureScaleX(EFaceOritation::Current);
        liftInto(formation(), *monster);
    }
    closeGaps(monsters);
    formation().loadMonster2BattleGround(monsters);

    for (RoundActor* hero : livingHeroes()) {
        hero->setTextureScaleX(EFaceOritation::Current);
        liftInto(formation(), *hero);
    }
    formation().loadHero2BattleGround(std::exchange(heroList, {}));

    mapModel().saveScrollMap();
    control().saveBattleInfo();
}

// There are four slots and room for one giant. Of a group swollen by summons, the nearest fight.
ScrollMapScene::NodeList ScrollMapScene::chooseFightingNodes(int group) const {
    NodeList ordinary;
    NodeList giants;
    for (ScrollMapNode* node : floorNodes()) {
        if (node->getType() != NodeType::group || node->getGroupId() != group || !node->getActor()) continue;
        (node->getActor()->isGiant() ? giants : ordinary).push_back(node);
    }
    if (std::ssize(ordinary) > battle::kSlotCount) {
        const Vec2 partyPos = getTeamLocation();
        std::ranges::stable_sort(ordinary, {}, [&](const ScrollMapNode* node) {
            return static_cast<int>(node->getPosition().distance(partyPos));
        });
        ordinary.resize(battle::kSlotCount);
        giants.resize(std::min<std::size_t>(giants.size(), 1));
    }
    ordinary.insert(ordinary.end(), giants.begin(), giants.end());
    return ordinary;
}

void ScrollMapScene::resumeBattle() {
    control().setPlayerAction(PlayerAction::Battle);
    control().restoreUncompletedBattle();
    control().restoreActiveQueue();
    if (!control().getRoundActorQueue().empty()) presentation().loadActiveQueueUI();
    control().loadBattleExp();
    presentation().showRoundLabel(std::to_string(control().getRoundCount()));

    // The hero sheet pages through the HUD's heads, even in battle.
    showMapControlDialog();
    putHudAway();
}

void ScrollMapScene::showBattleBanner() {
    removeChildByTag(kBannerTag);
    Node* banner = ActionCreator::runBattleEffectOn(this, effect_path::kBattleBanner, winSize().at({0.5f, 0.7f}), true,
                                                    kBannerTag, z::kBanner);
    if (banner) banner->setScale(2);
}

void ScrollMapScene::reallyStartBattle() {
    startFirstTurn();
    checkGoHomeBtn();
    checkIsGameOver();
}

// ---- Deaths

void ScrollMapScene::onMonsterDead(RoundActor* fighter) {
    if (const SkillData* skill = fighter == control().getControlActor() ? fighter->getSelectedSkill() : nullptr) {
        for (RoundActor* target : skill->m_protentialTargets) target->hideFocus();
    }

    const bool isHero = battle::isHeroUnit(fighter->getUnitID());
    if (mapModel().isTutorial()) {
        if (isHero) onHeroLose();
    } else if (!isHero && fighter->getOriginId() != kSummoned) {
        rewardKill(fighter);
        if (!fighter->isOnHeroSide() && fighter->getQualityLevel() == EnumMonsterType::Boss)
            profile().setIsCanAskCommen(true);
        if (fighter->triggerCharactor(trait::kDyingGift)) passOnDyingGift();
    }
    RoundBattleScene::onMonsterDead(fighter);

    if (isRunawayLesson() && formation().getAliveCount(EnumCampMask::EnemyMask, false) == 1) {
        m_tipController->loadTutorialTips(this);
        m_tipController->showNextTip(1);
        // The hint stays up for the rest of the battle; the name of the blow that left one foe gives way to it.
        if (const auto hint = TipController::shownSpeechBox()) presentation().hideSkillNamesAcross(*hint);
    }
}

void ScrollMapScene::rewardKill(RoundActor* monster) {
    // A twin comes back while the other lives, so only the last of them pays.
    const bool twinLives =
        monster->hasCharactor(trait::kTwin) &&
        std::ranges::any_of(livingOf(EnumCampMask::EnemyMask), [monster](const RoundActor* other) {
            return other != monster && other->getUnitID() == monster->getUnitID() && other->hasCharactor(trait::kTwin);
        });
    if (twinLives || !monster->getIsDrop()) return;

    const bool isChampion = monster->triggerCharactor(trait::kChampion) != nullptr;
    if (isChampion) monster->setQualityLevel(EnumMonsterType::Boss);
    DropsManager::Loot loot;
    drops().dropItemForMapNode(mapModel().getMapNodeByActor(monster, getcurrentFloor()), loot, monster);
    if (isChampion) raiseChampionLoot(loot);
    control().addBattleExp(experienceFor(monster->getQualityLevel()));
    presentation().dropItems(monster->getPosition() + kLootLift, loot);
}

void ScrollMapScene::passOnDyingGift() {
    const charactorInfo* gift = GameData::getCharactorInfoFromMap(trait::kDoubleDamage);
    for (RoundActor* heir : livingOf(EnumCampMask::EnemyMask)) {
        ScrollMapNode* node = mapModel().getMapNodeByActor(heir, getcurrentFloor());
        if (!node || !gift) continue;
        node->addOptionStr(gift->id);
        heir->addCharactor(gift->id);
        presentation().showPassiveCharaLabel(heir, localized(gift->local_name, gift->name), EOutlineColor::Green);
    }
}

// A death on the map, by a trap or a wound. In battle the battle's own end takes care of it.
void ScrollMapScene::onReceivedRoleDead(RoundActor* fighter) {
    if (control().isInBattle()) return;
    if (!mapModel().isTutorial()) {
        if (livingHeroes().empty()) requireRevive();
    } else if (fighter && fighter->isOnHeroSide() &&
               TutorialManager::getInstance()->getLessonStatus() == LESSON_RUNNING) {
        TutorialManager::getInstance()->setLessonStatus(LESSON_FAILED);
        resetLesson();
    }
}

// ---- Out of battle

void ScrollMapScene::onBattleStop(EBattleResult result) {
    unschedule(timer::kBattleStart);
    SoundPlayer::getInstance()->playMapMusic();
    presentation().hideFocusUI();
    ui().hideEnemyDetail();
    revealNearDevice();
    m_returnedMonsterNodes.clear();
    m_lastBattleResult = result;
    control().setGameStatus(enumGameStatus::Stopped);
    formation().checkBetrayHero(result);
    scheduleSavePoint();
    updateRestoreStandButton(MapManager::getAliveCount() == formation().getAliveCount(EnumCampMask::HeroMask, true));

    moveMonsterToMap(result != EBattleResult::Won);
    moveHeroToMap();
    switch (result) {
        case EBattleResult::Won: onHeroWin(); break;
        case EBattleResult::Escaped: onHeroEscape(); break;
        case EBattleResult::Lost: onHeroLose(); break;
    }
    checkGoHomeBtn();
}

void ScrollMapScene::moveMonsterToMap(bool collect) {
    for (RoundActor* monster : RefVector<RoundActor>(enemyList)) {
        if (battle::isHeroUnit(monster->getUnitID())) kit::report("should be in checkBetrayHero handle");
        monster->hideFocus();
        monster->hideHealthBar();
        monster->clearBattleBuff();
        monster->onReceivedCheckRound();
        monster->removeFromParent();

        if (!monster->getIsDead()) {
            returnMonster(monster, collect);
        } else if (monster->getOriginId() != kSummoned) {
            removeDeadMonster(monster);
        }
    }

    // A node that no fighter came back to would stay on the map unseen, and the level could never be cleared.
    for (ScrollMapNode* node : floorNodes()) {
        if (node->getIsChildInBattle()) mapModel().delMapNode(node, false);
    }
}

void ScrollMapScene::removeDeadMonster(RoundActor* monster) {
    TaskManager::getInstance()->checkMonsterTask(monster->getUnitID());
    const RefPtr<ScrollMapNode> node = mapModel().getMapNodeByActor(monster, getcurrentFloor());
    if (!node) return logLine(formatText("not getit mapnode %d", monster->getUnitID()));

    node->removeFromParent();
    mapModel().delMapNode(node, false);
    m_isNeedSaveMap = true;
    lessonCheckPoint(node);
}

void ScrollMapScene::returnMonster(RoundActor* monster, bool collect) {
    if (monster->getOriginId() == kSummoned) {
        ScrollMapNode* lair = mapModel().createMonsterNodeForSummon(mapModel().getBattleCellid(), monster);
        monster->setOriginId(lair->getOriginId(), 0);
        m_currentFloorLayer->addMapNode(lair);
        addTouchEventByType(lair);
    }
    ScrollMapNode* node = mapModel().getMapNodeByActor(monster, getcurrentFloor());
    if (!node) return kit::report(formatText("not getit mapnode %d", monster->getUnitID()));

    node->takeBackActor(monster);
    if (collect) m_returnedMonsterNodes.push_back(node);
}

void ScrollMapScene::moveHeroToMap() {
    control().setPlayerAction(PlayerAction::BackToMap);
    if (!mapModel().isTutorial() && std::ssize(livingHeroes()) < kPartySize) closeRanks();

    for (RoundActor* hero : heroList) {
        hero->clearBattleBuff();
        hero->clearBuffWhenCheckRound();
        hero->hideHealthBar();
        liftInto(*m_currentFloorLayer, *hero);
        if (hero->getIsDead()) {
            hero->clearBuffByType(EnumBuffEffectType::BuffHarm, false);
            hero->clearBuffByType(EnumBuffEffectType::BuffBenefit, false);
        } else {
            m_currentFloorLayer->addChild(hero);
        }
    }
    showMapControlDialog();
    showResourcePanel();
    moveAllHeroToStandSlot(true);
    mapModel().updateHeroZoder();
    stepAwayFromMonsters();
}

// The living take the front slots and the dead the rest.
void ScrollMapScene::closeRanks() {
    RoundBattleScene::sortRoleByStandSlot(EnumCampMask::HeroMask);
    int slot = 0;
    for (RoundActor* hero : heroList) hero->setStandingSlot(slot++);
    sortRoleByStandSlot(EnumCampMask::HeroMask);
}

// Puts the leader just out of the group's reach, on the side that the party came from.
void ScrollMapScene::stepAwayFromMonsters() {
    const auto approach = static_cast<Approach>(KeyValueDAO::loadIntValue(kApproachKey));
    RoundActor* leader = getFirstOne(false);
    if (approach == Approach::OnTop || !leader || !m_currentNode) return;

    const Vec2 slot = leader->getTargetPos();
    const float monsterX = m_currentNode->getPositionX();
    if (std::abs(slot.x - monsterX) >= kTooCloseToMonsters) return;

    const float safeX = monsterX + (approach == Approach::FromLeft ? -kSafeDistance : kSafeDistance);
    walkToSlot(leader, {safeX, slot.y});
    // The layer moves by whole points, so that the floor's pictures stay sharp.
    const int shift = static_cast<int>(safeX - static_cast<float>(static_cast<int>(slot.x)));
    m_currentFloorLayer->setPositionX(m_currentFloorLayer->getPositionX() - static_cast<float>(shift));
    m_currentFloorLayer->updateBgPos();
}

void ScrollMapScene::onHeroWin() {
    leaveBattleGround(EBattleResult::Won);
    checkDungeonComplete(true);
}

void ScrollMapScene::onHeroEscape() {
    leaveBattleGround(EBattleResult::Escaped);
}

void ScrollMapScene::leaveBattleGround(EBattleResult result) {
    m_isResumedBattle = false;
    if (!mapModel().isTutorial()) {
        profile().saveBattleActor2Disk(nullptr);
        saveAndRedraw();
    }
    RoundBattleScene::onBattleStop(result);
    setLamplight(false);
    if (isRunawayLesson()) lessonCheckPoint(nullptr);
    // A run that was resumed in this battle may have met its goal before it was interrupted.
    if (profile().getMissionStatus() == enumMissionState::Won) checkDungeonComplete(result == EBattleResult::Won);
}

void ScrollMapScene::onHeroLose() {
    if (!mapModel().isTutorial()) {
        presentation().hideBattlePanel(true);
        profile().saveBattleActor2Disk(nullptr);
        saveAndRedraw();
        return requireRevive();
    }
    TutorialManager& lessons = *TutorialManager::getInstance();
    if (lessons.getLessonStatus() == LESSON_FAILED) return;
    control().setGameStatus(enumGameStatus::Stopped);
    lessons.setLessonStatus(LESSON_FAILED);
    resetLesson();
}

// ---- The order before the battle

void ScrollMapScene::updateRestoreStandButton(bool sameSurvivors) {
    const std::string before = MapManager::getOldTeamStandStr();
    m_restoreStandButton->setVisible(sameSurvivors && !before.empty() && before != mapModel().getTeamStandStr());
}

void ScrollMapScene::onRecStandBtnClicked() {
    if (control().getPlayerAction() != PlayerAction::Idle) return;

    std::map<int, int> slotsByHero;
    getIntMapFromStr(slotsByHero, MapManager::getOldTeamStandStr(), ":", "_");
    for (const auto& [globalId, slot] : slotsByHero) {
        if (RoundActor* hero = formation().getHeroByGlobalId(globalId)) hero->setStandingSlot(slot);
    }
    // Someone may have fallen since.
    closeRanks();
    rearrangeParty();
    showMapControlDialog();
}
