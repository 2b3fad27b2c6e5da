/*
 * Saves a battle in progress and rebuilds it from the database. restoreUncompletedBattle turns
 * each stored row into a fighter, sorts the fighters by side and hands both groups to the
 * formation. restoreActiveQueue then finds the fighters by slot to rebuild the turn order, so it
 * needs them to be standing in the formation already. Rows that cannot be used are reported and
 * left out, and the rest of the battle is still restored.
 */
#include <cmath>

#include "battle/BattleServices.h"
#include "battle/flow/GameControlManager.h"
#include "config/TextUtil.h"
#include "model/HeroData.h"
#include "player/PlayerManager.h"
#include "storage/BattleDAO.h"

using namespace engine;
using enum EnumCampMask;
using battle::formation;

namespace {

HeroData* partyHeroOf(const Row& row) {
    for (HeroData* hero : PlayerManager::sharedInstance()->getSelectedHeroList()) {
        // Both ids have to match. A row that matches no selected hero is built by createFighter
        // from its unit id and level instead.
        if (hero->getGlobalId() == row.integer("GlobalID") && hero->getUnitId() == row.integer("UnitID")) return hero;
    }
    return nullptr;
}

RoundActor* createFighter(const Row& row) {
    if (HeroData* hero = partyHeroOf(row)) {
        RoundActor* actor = RoundActor::create(hero);
        if (actor) actor->setCamp(row.integer("IsHero") != 0 ? HeroMask : EnemyMask);
        return actor;
    }
    RoundActor* actor =
        formation().createActor(row.integer("UnitID"), row.integer("GlobalID"), true, row.integer("Level"));
    if (actor) actor->setOriginId(row.integer("OriginId"), 0);
    return actor;
}

// Null for a damaged row.
RoundActor* restoreFighter(const Row& row) {
    const bool dead = row.integer("IsDead") != 0;
    const int slot = row.integer("StandingSlot");
    const float health = row.real("HP");
    // A living fighter needs a slot from 0 to kGiantSlot, while a dead one may carry any slot.
    // Health that is infinite or not a number rejects the row in both cases.
    if (!std::isfinite(health) || (!dead && (slot < 0 || slot > battle::kGiantSlot))) {
        battle::report(formatText("damaged battle row [%s]", row.text("BattleActorID")));
        return nullptr;
    }
    RoundActor* actor = createFighter(row);
    if (!actor) return nullptr;

    actor->setIsDead(dead);
    // A dead fighter stored with a negative slot is given the back slot, so a value below 0 does
    // not reach the formation.
    actor->setStandingSlot(dead && slot < 0 ? battle::kBackSlot : slot);
    actor->bindSpriteWithFile();
    actor->loadBuffStr(row.text("BuffStr"));
    actor->setCurrentHP(health);  // after the traits, of which one fills the fighter up

    const float width = winSize().width;
    // Fighters start at a screen edge, not in their slot: one whose slot lies at x 300 on a
    // 1000-wide screen starts at 0, one at 700 starts at 1000. The dead are put at the left edge.
    const bool entersFromLeft = dead || formation().getSlotPosOf(*actor).x < width / 2;
    actor->setPosition(entersFromLeft ? 0 : width, battle::kGroundY);
    return actor;
}

}  // namespace

void GameControlManager::saveBattleInfo() {
    if (battle::isTutorial() || battle::isStandalone()) return;
    BattleDAO::saveBattleInfo();
    PlayerManager::sharedInstance()->saveQuitStatus(enumQuitStatus::InBattle);
}

void GameControlManager::restoreHeroFace() {
    // Any stored value other than Left counts as Right.
    const bool left = BattleDAO::loadHeroFace() == static_cast<int>(EFaceOritation::Left);
    m_heroFace = left ? EFaceOritation::Left : EFaceOritation::Right;
}

void GameControlManager::restoreUncompletedBattle() {
    restoreHeroFace();

    RefVector<RoundActor> heroes;
    RefVector<RoundActor> enemies;
    const RowList rows = BattleDAO::selectAllBattleActor();
    for (const Row& row : dataRows(rows)) {
        if (RoundActor* actor = restoreFighter(row)) (actor->isOnHeroSide() ? heroes : enemies).push_back(actor);
    }
    formation().loadMonster2BattleGround(enemies);
    formation().loadHero2BattleGround(heroes);
}

void GameControlManager::restoreActiveQueue() {
    for (const int code : text::splitInts(BattleDAO::loadActorQueueStr())) {
        // One number holds both side and slot: enemy codes are the slot plus kEnemySlotOffset,
        // hero codes are the bare slot. Subtracting the offset gives back the enemy's slot.
        const bool isEnemy = code >= BattleDAO::kEnemySlotOffset;
        RoundActor* actor = formation().getRoleByStandingSlot(isEnemy ? code - BattleDAO::kEnemySlotOffset : code,
                                                              isEnemy ? EnemyMask : HeroMask);
        // Codes whose slot is empty are skipped, and a fighter already queued is not added twice.
        if (actor && !contains(m_actionQueue, actor)) m_actionQueue.push_back(actor);
    }
    m_roundCount = BattleDAO::loadRoundCount();
}
