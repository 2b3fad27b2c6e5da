#pragma once

// Short names for the services that nearly every file of the dungeon calls. For source files only.

#include <string>
#include <vector>

#include "app/Services.h"
#include "app/SoundPlayer.h"
#include "battle/BattleServices.h"
#include "config/ConfigManager.h"
#include "config/GameData.h"
#include "config/StringManager.h"
#include "dungeon/drops/DropsManager.h"
#include "dungeon/map/MapManager.h"
#include "model/ItemGOManager.h"
#include "player/PlayerManager.h"
#include "ui/CastleUIManager.h"
#include "ui/UiKit.h"

namespace dungeon {

using NodeType = enumMapNodeType;

using battle::control;
using battle::formation;
using battle::localized;
using battle::playSound;
using battle::presentation;

inline constexpr char kNumberFont[] = "res/fonts/King_Arthur_Legend.ttf";
inline constexpr char kGreyProgram[] = "ETC_Gray";

using services::drops;
using services::inventory;
using services::mapModel;
using services::profile;
using services::ui;

// The party walks or stands, and takes orders.
inline bool isExploring() {
    return isAnyOf(control().getPlayerAction(), PlayerAction::Walking, PlayerAction::Idle);
}

inline int countInBag(int unitId) {
    return inventory().checkItemCountByUnitId(unitId, ContainerBag);
}

using kit::mapText;

// Names every item that is short, so that a player who fetches the one named is not refused again for the next.
inline void toastMissingItems(const std::vector<int>& unitIds) {
    std::vector<std::string> names;
    for (const int unitId : unitIds) {
        if (const baseItemInfo* row = GameData::getItemInfoFromMap(unitId)) names.push_back(localized(row->local_name));
    }
    if (!names.empty()) kit::toast(engine::formatText(mapText("material_not_enough"), kit::listed(names)));
}

inline void toastMissingItem(int unitId) {
    toastMissingItems({unitId});
}

}  // namespace dungeon
