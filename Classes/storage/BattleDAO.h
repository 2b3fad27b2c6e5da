#pragma once

#include <string>

#include "storage/Row.h"

class RoundActor;

// The battle in progress: a row per fighter, the round, the heroes' facing and who has yet to act.
class BattleDAO {
public:
    static constexpr int kEnemySlotOffset = 10;  // added to an enemy's standing slot in the queue text

    BattleDAO() = delete;

    // Replaces the saved battle with the running one, whole or not at all.
    static bool saveBattleInfo();
    static bool clearBattleInfo(bool inTransaction = false);

    static int loadRoundCount();
    static int loadHeroFace();
    static std::string loadActorQueueStr();
    static RowList selectAllBattleActor();

    static bool saveRoundCount();
    static bool saveHeroFace(int face);
    static bool saveActorQueueStr();
    static bool saveBattleActors();
    static bool insertBattleActor(int rowNumber, RoundActor* actor, bool inTransaction = false);

    static bool clearRoundCount(bool inTransaction = false);
    static bool clearHeroFace(bool inTransaction = false);
    static bool clearActorQueueStr(bool inTransaction = false);
    static bool deleteBattleActors(bool inTransaction = false);

    static bool insertByContainer(const RowList& rows);  // into the second database
};
