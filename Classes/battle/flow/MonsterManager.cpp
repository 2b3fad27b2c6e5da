/*
 * Lays out the two rows of slots on which a battle is fought and brings fighters onto them. The
 * slot positions are computed once from the window's width, and later questions about where a
 * fighter stands are answered from those two arrays. Loading a fighter enters it in the scene's
 * hero or enemy list, fits it to its slot and adds it as a child of this layer. The scene must be
 * set before anyone is loaded, since the lists belong to it. The same object also applies damage
 * that comes from no skill, settles captured heroes after a battle and applies blessings.
 */
#include "battle/flow/MonsterManager.h"

#include <algorithm>
#include <numeric>

#include "battle/BattleServices.h"
#include "battle/ai/SpecialMonsters.h"
#include "battle/flow/Cues.h"
#include "battle/view/ActionCreator.h"
#include "config/GameData.h"
#include "config/TextUtil.h"
#include "ui/CastleUIManager.h"

using namespace engine;
using enum EnumCampMask;
using battle::control;
using battle::kGroundY;

namespace {

// The part of the window's width kept free between the two sides: 128 on a window 1280 wide.
constexpr float kMiddleGapShare = 0.1f;
constexpr int kEdgeMargin = 10;
// On a window wider than this and the gap, the ranks also keep clear of the far edge.
constexpr float kRoomyWidth = 1280;
// How far from the window's edge a back rank must stand to keep its fighter's health bar inside: half the bar and the
// margin.
constexpr int kBackRankRoom = 64;
constexpr int kSplitSkill = 233;

// Big bodies stand behind small ones.
int depthOf(const RoundActor& monster) {
    // A higher depth is drawn in front. A body at scale 0.5 gets 5 and one at 1.5 gets -5; a giant
    // boss of scale 1.5 in slot 1 ends at -5 - 20 - 30 - 1 = -56.
    int depth = static_cast<int>(10 * (1 - monster.getConfig().scale));
    if (monster.getQualityLevel() == EnumMonsterType::Boss) depth -= 20;
    if (monster.isGiant()) depth -= 30;
    return depth - monster.getStandingSlot();
}

}  // namespace

MonsterManager* MonsterManager::sharedInstance() {
    static MonsterManager* const instance = [] {
        auto* formation = make<MonsterManager>();
        // This extra hold keeps the one instance alive when clearBattleData takes it off its
        // parent.
        formation->retain();
        return formation;
    }();
    return instance;
}

bool MonsterManager::init() {
    const float width = winSize().width;
    const float gap = kMiddleGapShare * width;
    const int inset = static_cast<int>(CastleUIManager::getSafeInset()) + kEdgeMargin;
    const float edgeClear = width - 2 * static_cast<float>(inset);
    // With four slots a side and an inset of 10, a window 1280 wide gets slots of 144 and a right
    // back rank at 1218. That is 62 from the edge, less than 64, so the ranks are placed again
    // over 1260: slots of 141 and a back rank at 1195.
    placeRanks(width >= gap + kRoomyWidth ? edgeClear : width, gap, inset);
    // The ranks start at the left edge's inset, so on a narrow window the right back rank comes too near its edge:
    // there they keep clear of both edges, as on a wide one.
    if (width - static_cast<float>(m_rightX[battle::kBackSlot]) < kBackRankRoom) placeRanks(edgeClear, gap, inset);
    return true;
}

// Slot 0 is next to the gap on both sides and higher slots lie further out. A second call
// overwrites the first completely.
void MonsterManager::placeRanks(float usable, float gap, int inset) {
    m_slotWidth = static_cast<int>((usable - gap) / (2 * battle::kSlotCount));
    // Positions are the middles of slots, hence the half width. The rest leaves room for the ranks
    // behind, which extend to the left.
    const int leftFront = inset + m_slotWidth / 2 + battle::kBackSlot * m_slotWidth;
    const int rightFront = static_cast<int>(static_cast<float>(leftFront + m_slotWidth) + gap);
    for (int slot = 0; slot < battle::kSlotCount; ++slot) {
        m_leftX[slot] = leftFront - slot * m_slotWidth;
        m_rightX[slot] = rightFront + slot * m_slotWidth;
    }
}

// The slot positions stay, as they were computed once in init and serve the next battle too.
void MonsterManager::clearBattleData() {
    removeAllChildren();
    removeFromParent();
}

// ---- Positions

const MonsterManager::HalfRow& MonsterManager::halfOf(EnumCampMask camp) const {
    const bool heroesLeft = control().getHeroFace() == EFaceOritation::Right;
    // Heroes who face right stand on the left. The comparison also covers the enemies: when the
    // heroes face left, false == false puts the enemies on the left.
    return (camp == HeroMask) == heroesLeft ? m_leftX : m_rightX;
}

Vec2 MonsterManager::getPosByStandingSlot(int slot, EnumCampMask camp, int bodySize) const {
    if (bodySize == battle::kGiantSize) {
        // A giant fills the whole enemy half, so it stands at the average of that half's slots;
        // slot and camp are ignored.
        const HalfRow& half = halfOf(EnemyMask);
        return {std::reduce(half.begin(), half.end()) / battle::kSlotCount, kGroundY};
    }
    if (bodySize != 1) {
        battle::report(formatText("getPosByStandingSlot bodysize = %d", bodySize));
        return {};
    }
    // A slot out of range is reported but still gives a usable place: -1 becomes the front slot
    // and anything too high the back one.
    const int nearest = std::clamp(slot, 0, battle::kBackSlot);
    if (nearest != slot) battle::report("slot >= 0 && slot <= 3");
    return {halfOf(camp)[nearest], kGroundY};
}

Vec2 MonsterManager::getSlotPosOf(const RoundActor& actor) const {
    return getPosByStandingSlot(actor.getStandingSlot(), actor.getCamp(), actor.getBodySize());
}

Vec2 MonsterManager::getHeroStandPosOutDoor(int type) const {
    constexpr float kStep = 60;
    // Type 1 stands 60 to the right of the middle, type 3 60 to the left, and other types in the
    // middle.
    const float shift = type == 1 ? kStep : (type == 3 ? -kStep : 0);
    return {winSize().width / 2 + shift, kGroundY};
}

Vec2 MonsterManager::getScrollMapPosBySlot(int slot) const {
    constexpr float kLeaderX = 681.5f;
    constexpr float kMarchingDistance = 100;
    // Followers trail away from the direction of march. Before scaling, slot 2 is at 481.5 when
    // the heroes face right and at 881.5 when they face left.
    const float behind = control().getHeroFace() == EFaceOritation::Left ? kMarchingDistance : -kMarchingDistance;
    return {(kLeaderX + behind * static_cast<float>(slot)) * CastleUIManager::sharedInstance()->getScaleFactor(),
            kGroundY};
}

// Halfway between slot index - 1 and slot index, 20 lower. The index starts at 1, because 0 would
// ask for slot -1.
Vec2 MonsterManager::getPlusPos(EnumCampMask camp, int index) const {
    return (getPosByStandingSlot(index - 1, camp, 1) + getPosByStandingSlot(index, camp, 1)) / 2 - Vec2(0, 20);
}

// ---- Creating and placing fighters

RoundActor* MonsterManager::createActor(int unitId, int globalId, bool withSkills, int level) const {
    // Rounds the id down to its hundred, so 1234 belongs to family 1200 and all units of one
    // family share a class.
    switch (unitId - unitId % 100) {
        case MonSwallower::kFamily: return MonSwallower::create(unitId, globalId, withSkills, level);
        case MonSuccubus::kFamily: return MonSuccubus::create(unitId, globalId, withSkills, level);
        default: return RoundActor::create(unitId, globalId, withSkills, level);
    }
}

bool MonsterManager::IsSplitMonster(int unitId) const {
    const actorConfigInfo* row = GameData::getActorInfoFromMap(unitId);
    return row && contains(text::splitInts(row->skill), kSplitSkill);
}

bool MonsterManager::IsHoldCharactor(int unitId, int traitId) const {
    const actorConfigInfo* row = GameData::getActorInfoFromMap(unitId);
    // Trait 0 is refused at once, or a column that holds 0 would count as a match.
    return row && traitId != 0 && (row->chara_0 == traitId || row->chara_1 == traitId || row->chara_2 == traitId);
}

void MonsterManager::pushHero2List(RoundActor* hero) {
    // The heroes that the developer panel spawns all share one id.
    if (!battle::isStandalone() && getHeroByGlobalId(hero->getGlobalID())) {
        battle::report(formatText("pushHero2List: find inserted hero %d", hero->getUnitID()));
        return;
    }
    m_mainScene->heroList.push_back(hero);
}

// The scene goes into the behaviour tree, so it must be set by now. The width is set ahead of the
// armature's scaling.
void MonsterManager::fitToSlot(RoundActor& actor) {
    actor.setActualWidth(static_cast<float>(m_slotWidth));
    actor.setAnchorPoint(anchor::kBottom);
    actor.setArmatureScale();
    actor.initBehaviorTree(m_mainScene);
    actor.prepareForBattle();
}

void MonsterManager::loadHero2BattleGround(const RefVector<RoundActor>& heroes) {
    // Walks over a copy, because the list passed in may be the scene's own, which pushHero2List
    // lengthens during the loop.
    for (RoundActor* hero : RefVector<RoundActor>(heroes)) {
        if (!contains(m_mainScene->heroList, hero)) pushHero2List(hero);
        // A dead hero stays in the list but gets no place on the field.
        if (hero->getIsDead()) continue;
        fitToSlot(*hero);
        addChild(hero);
        ActionCreator::runMoveToLocation(hero, getSlotPosOf(*hero), cue::kBeat);
    }
}

void MonsterManager::loadMonster2BattleGround(const RefVector<RoundActor>& monsters) {
    RefVector<RoundActor> ordered = monsters;
    std::ranges::stable_sort(ordered, {}, [](const RoundActor* monster) { return monster->getPositionX(); });
    // Puts the monsters nearest to the heroes first: ascending X when the heroes face right,
    // descending when they face left.
    if (control().getHeroFace() == EFaceOritation::Left) std::ranges::reverse(ordered);

    // Cleared before the loop, so that a single boss among the monsters is enough to set it.
    control().setIsBossBattle(false);
    for (RoundActor* monster : ordered) {
        m_mainScene->enemyList.push_back(monster);
        if (monster->getQualityLevel() == EnumMonsterType::Boss) control().setIsBossBattle(true);
        fitToSlot(*monster);
        if (monster->getIsDead()) continue;
        addChild(monster, depthOf(*monster));
        ActionCreator::runMoveToLocation(monster, getSlotPosOf(*monster), cue::kBeat);
    }
    // The monsters were added in order of X, so the list is put into slot order once all are in.
    m_mainScene->sortRoleByStandSlot(EnemyMask);
}

void MonsterManager::loadUnit2BattleGround(RoundActor* actor, int slot) {
    if (!actor || !m_mainScene) return;

    const EnumCampMask camp = actor->getUnitID() > battle::kFirstMonsterUnit ? EnemyMask : HeroMask;
    // The camp must be known before getLastStandSlot looks for a free slot on the fighter's side.
    actor->setCamp(camp);
    actor->bindSpriteWithFile();
    actor->setStandingSlot(slot == battle::kNextFreeSlot ? getLastStandSlot(actor) : slot);
    if (camp == HeroMask) {
        pushHero2List(actor);
    } else {
        m_mainScene->enemyList.push_back(actor);
        m_mainScene->sortRoleByStandSlot(EnemyMask);
    }

    actor->resetPrevStandSlot();
    fitToSlot(*actor);
    addChild(actor,
             (actor->isGiant() ? 0 : 10) - actor->getStandingSlot() - static_cast<int>(actor->getQualityLevel()));
}

// ---- Whole sides

void MonsterManager::hideAllFocus(bool includeRing) {
    if (!m_mainScene) return;
    for (RoundActor* actor : m_mainScene->everyone()) {
        actor->hideFocus();
        // A hero's ring stays unless the caller asks for it to go; an enemy's ring goes either
        // way.
        const bool hidesRing = includeRing || !actor->isOnHeroSide();
        if (hidesRing && actor == control().getControlActor()) battle::presentation().hideFocusUI();
    }
}

void MonsterManager::clearCloseUpFlag() {
    if (!m_mainScene) return;
    for (RoundActor* actor : m_mainScene->everyone()) actor->setIsShowCloseUp(false);
}

// The amounts are taken by value because the shields use them up. Of 50 damage, if the first buff
// takes 15 and the shield 25, health loses 10 and the 15 come back as healing.
void MonsterManager::handleDamage(RoundActor* actor, std::vector<int> amounts) {
    const auto absorb = [&](EnumBuffID id) {
        Buff* shield = actor->heldBuff(id);
        return static_cast<float>(shield ? shield->absorbDamage(amounts) : 0);
    };
    // Must come before the shield: what this buff takes no longer reaches the shield and is turned
    // into healing below.
    const float drunk = absorb(EnumBuffID::BuffAbsorbHeal);
    const float shielded = absorb(EnumBuffID::BuffShield);

    bool killed = false;
    if (auto damage = static_cast<float>(std::reduce(amounts.begin(), amounts.end())); damage > 0) {
        actor->caculateDamage(damage, true, true, 0);
        killed = actor->updateHP(damage, EDamageType::Damage, true, false);
        actor->showDamageAndUpdateHpBar(damage, EDamageType::Damage, true);
    }
    if (shielded > 0) actor->showDamageAndUpdateHpBar(shielded, EDamageType::Absorbed, false);
    // Healing comes after the damage and only for a survivor, so it cannot prevent a death or
    // revive the fallen.
    if (drunk > 0 && !killed) actor->healAndShow(drunk);
    if (!killed) return;

    cue::death(actor);
    // During a battle the fighter's turn is ended and the battle control clears out the dead. On
    // the map no such control is running, so the burial is done here.
    if (control().isInBattle()) {
        actor->setRoundState(enumRoundState::TurnOver);
        control().clearOutDeadRole(true);
    } else {
        cue::buryOnMap(actor);
    }
}

void MonsterManager::checkBetrayHero(EBattleResult result) {
    runEveryRoleByMask(EnemyMask, [result](RoundActor* actor) {
        if (!battle::isHeroUnit(actor->getUnitID())) return;
        actor->clearBattleBuff();
        actor->clearBuffWhenCheckRound();  // ends the captivity, which moves the hero to the other list
        // After a victory the freed heroes keep their health; after any other result they count as
        // dead.
        if (result == EBattleResult::Won) return;
        actor->setCurrentHP(0);
        actor->setIsDead(true);
    });
}

void MonsterManager::addBless(enumBless kind) {
    // An upper limit for the sum: 0.7 and a blessing of 0.25 give 0.8, not 0.95.
    constexpr float kHighestDeathRes = 0.8f;

    const blessInfo* row = GameData::getBlessInfoFromMap(static_cast<int>(kind));
    if (!row) return;
    // The dead gain nothing. For damage and health the value is a share that compounds: with 0.1,
    // 100 becomes 110 and then 121. Kinds not tested here change nothing.
    for (RoundActor* hero : livingOf(HeroMask)) {
        if (kind == enumBless::Attack) hero->setDamage(hero->getDamage() * (1 + row->value));
        if (kind == enumBless::Health) hero->setMaxHP(hero->getMaxHP() * (1 + row->value));
        if (kind == enumBless::DeathResistance) {
            hero->setDeathRes(std::min(kHighestDeathRes, hero->getDeathRes() + row->value));
        }
    }
}
