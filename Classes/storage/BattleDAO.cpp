/*
 * Saves a running battle so that it can be taken up again, and clears it. The round, the facing
 * and the queue of those yet to act are kept as key values, while the fighters are rows of the
 * BattleActor table. saveBattleInfo gathers the state from the battle managers and runs the
 * clearing and all the writes in one transaction; the load methods and selectAllBattleActor hand
 * the parts back separately.
 */
#include "storage/BattleDAO.h"

#include "battle/actor/RoundActor.h"
#include "battle/flow/GameControlManager.h"
#include "battle/flow/MonsterManager.h"
#include "battle/flow/RoundBattleScene.h"
#include "config/TextUtil.h"
#include "storage/DBManager.h"
#include "storage/KeyValueDAO.h"
#include "storage/Sql.h"

namespace {

constexpr char kRoundCountKey[] = "RoundCount";
constexpr char kHeroFaceKey[] = "HeroFace";
constexpr char kActorQueueKey[] = "ActorQueueStr";
// The order is that of the bound values: insertBattleActor and valuesOfRow must both follow it.
constexpr const char* kColumns[] = {"BattleActorID", "GlobalID", "UnitID", "Level", "StandingSlot", "HP",
                                    "OriginId",      "BuffStr",  "IsDead", "IsHero"};

std::string insertStatement() {
    return sql::insertInto("BattleActor", kColumns);
}

bool isHero(const RoundActor& actor) {
    return actor.getCamp() == EnumCampMask::HeroMask;
}

bool hasYetToAct(const RoundActor& actor) {
    return actor.getRoundState() == enumRoundState::Ready || actor.getRoundState() == enumRoundState::WaitingForPlayer;
}

// Any non-zero IsDead is brought to 1, so a stored 5 is imported as 1.
SqlValues valuesOfRow(const Row& row) {
    return {row.integer("BattleActorID"),       row.integer("GlobalID"), row.integer("UnitID"),   row.integer("Level"),
            row.integer("StandingSlot"),        double{row.real("HP")},  row.integer("OriginId"), row.text("BuffStr"),
            row.integer("IsDead") != 0 ? 1 : 0, row.integer("IsHero")};
}

}  // namespace

bool BattleDAO::saveBattleInfo() {
    DBManager* db = DBManager::getInstance();
    if (db->startTransaction() != 0) return false;
    // The chain stops at the first write that fails. Clearing comes first because the fighters are
    // numbered from 1 again, and rows of the earlier battle would otherwise stay among the new
    // ones.
    const bool written = clearBattleInfo(true) && saveRoundCount() &&
                         saveHeroFace(static_cast<int>(GameControlManager::sharedInstance()->getHeroFace())) &&
                         saveActorQueueStr() && saveBattleActors();
    // endTransaction stands on the left so that it runs even when a write failed, and then rolls
    // back; with the operands swapped the transaction would stay open.
    return db->endTransaction(!written) == 0 && written;
}

bool BattleDAO::clearBattleInfo(bool inTransaction) {
    return clearRoundCount(inTransaction) && clearHeroFace(inTransaction) && clearActorQueueStr(inTransaction) &&
           deleteBattleActors(inTransaction);
}

int BattleDAO::loadRoundCount() {
    return KeyValueDAO::loadIntValue(kRoundCountKey);
}

int BattleDAO::loadHeroFace() {
    return KeyValueDAO::loadIntValue(kHeroFaceKey);
}

std::string BattleDAO::loadActorQueueStr() {
    return KeyValueDAO::loadValue(kActorQueueKey);
}

RowList BattleDAO::selectAllBattleActor() {
    return sql::query("SELECT * FROM BattleActor;");
}

bool BattleDAO::saveRoundCount() {
    return KeyValueDAO::saveIntValue(kRoundCountKey, GameControlManager::sharedInstance()->getRoundCount(), true);
}

bool BattleDAO::saveHeroFace(int face) {
    return KeyValueDAO::saveIntValue(kHeroFaceKey, face, true);
}

// Keeps the order of the queue and leaves out those who have already acted. A hero in slot 2
// followed by an enemy in slot 3 is written as 2 and 13, joined by a colon. The offset tells the
// camps apart only while hero slots stay below 10: a hero in slot 10 would read like an enemy in
// slot 0.
bool BattleDAO::saveActorQueueStr() {
    std::vector<int> slots;
    for (const RoundActor* actor : GameControlManager::sharedInstance()->getRoundActorQueue()) {
        if (actor->getIsDead()) continue;  // its slot is somebody else's by now
        if (hasYetToAct(*actor)) slots.push_back(actor->getStandingSlot() + (isHero(*actor) ? 0 : kEnemySlotOffset));
    }
    return KeyValueDAO::saveValue(kActorQueueKey, text::join(slots, ":"), true);
}

bool BattleDAO::saveBattleActors() {
    const RoundBattleScene* battle = MonsterManager::sharedInstance()->getmainScene();
    // Without a battle scene there is nobody to save, and this failure makes saveBattleInfo roll
    // back, so the earlier save survives.
    if (!battle) return false;
    int rowNumber = 0;
    // Row numbers follow the order of everyone(), from 1, and the first failed insert ends the
    // walk.
    return std::ranges::all_of(battle->everyone(),
                               [&](RoundActor* actor) { return insertBattleActor(++rowNumber, actor, true); });
}

bool BattleDAO::insertBattleActor(int rowNumber, RoundActor* actor, bool inTransaction) {
    const SqlValues values{rowNumber,
                           actor->getGlobalID(),
                           actor->getUnitID(),
                           actor->getLevel(),
                           actor->getStandingSlot(),
                           double{actor->getCurrentHP()},
                           actor->getOriginId(),
                           actor->getBuffStr(),
                           actor->getIsDead() ? 1 : 0,
                           isHero(*actor) ? 1 : 0};
    return sql::write(insertStatement(), values, inTransaction);
}

bool BattleDAO::clearRoundCount(bool inTransaction) {
    return KeyValueDAO::saveIntValue(kRoundCountKey, 0, inTransaction);
}

// Clearing stores a default rather than removing the key, so loadHeroFace then gives Right.
bool BattleDAO::clearHeroFace(bool inTransaction) {
    return KeyValueDAO::saveIntValue(kHeroFaceKey, static_cast<int>(EFaceOritation::Right), inTransaction);
}

bool BattleDAO::clearActorQueueStr(bool inTransaction) {
    return KeyValueDAO::saveValue(kActorQueueKey, "", inTransaction);
}

bool BattleDAO::deleteBattleActors(bool inTransaction) {
    return sql::write("DELETE FROM BattleActor;", {}, inTransaction);
}

bool BattleDAO::insertByContainer(const RowList& rows) {
    return sql::importRows(insertStatement(), rows, valuesOfRow);
}
