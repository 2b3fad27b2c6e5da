// Zones, and the stairs, control doors and portals that join them. A zone is open once the party can get there.

#include <algorithm>

#include "dungeon/generate/RandomMapManager.h"
#include "engine/Engine.h"

using namespace engine;
using enum enumMapNodeType;

namespace {
constexpr int kUp = 1;
constexpr int kDown = -1;
}  // namespace

// Opens the zone around `start`, then carries one chain of stairs to the top floor and one to the bottom.
void RandomMapManager::detectZoom(terrainNode& start, bool upAllowed, bool downAllowed) {
    // The caller has already set m_zoneCounter to the number this zone takes.
    start.reached = true;
    start.zoneId = m_zoneCounter;
    m_zoneOpen[m_zoneCounter] = true;

    Slots zone;
    // `start` itself is not collected, so the main door or the arriving stairs can't be picked for
    // the next flight.
    detectSide(start, Left, zone);
    detectSide(start, Right, zone);

    // Each recursive call goes on in its own direction only. From a main door on floor 1 of three,
    // one chain goes up to floor 2 and the other down to floor 0.
    for (const auto& [allowed, step] : {std::pair{upAllowed, kUp}, std::pair{downAllowed, kDown}}) {
        if (!allowed) continue;
        // Collected anew for each direction, because the stairs up have just taken one of the
        // slots.
        Slots candidates;
        for (terrainNode* node : zone) {
            if (stairsTarget(*node, step)) candidates.push_back(node);
        }
        // The chain ends early when no slot has a free one across from it. Slots it never reaches
        // are numbered as closed zones later.
        if (candidates.empty()) continue;
        terrainNode& arrival = buildStairs(*random::pick(candidates), step);
        // Raised before the recursion, so the arrival side gets a number of its own.
        ++m_zoneCounter;
        detectZoom(arrival, step == kUp && arrival.floor != m_lastFloor, step == kDown && arrival.floor != 0);
    }
}

// Barriers and walls end the walk and keep kNoZone, which is also where seekSide later stops.
void RandomMapManager::detectSide(terrainNode& start, Direction direction, Slots& zone) {
    for (terrainNode* node = &beside(start, direction); !isAnyOf(node->type, barrier, left_wall, right_wall);
         node = &beside(*node, direction)) {
        node->zoneId = start.zoneId;
        node->reached = true;
        zone.push_back(node);
    }
}

// Where stairs from this slot would arrive; null when either end is taken or both lie in one zone.
terrainNode* RandomMapManager::stairsTarget(const terrainNode& from, int floorStep) {
    const int floor = from.floor + floorStep;
    // The floor is checked before slotAt, which throws for a floor that does not exist.
    if (from.type != slot || floor < 0 || floor > m_lastFloor) return nullptr;
    terrainNode& target = slotAt(floor, from.slotIndex);
    return target.type == slot && target.zoneId != from.zoneId ? &target : nullptr;
}

// Both ends change type together. The caller must have checked the pair with stairsTarget, since
// nothing is tested here.
terrainNode& RandomMapManager::buildStairs(terrainNode& from, int floorStep) {
    terrainNode& target = slotAt(from.floor + floorStep, from.slotIndex);
    from.type = floorStep == kUp ? up_door : down_door;
    target.type = floorStep == kUp ? down_door : up_door;
    return target;
}

namespace {

// The type is checked too, because barriers and walls have no zone either.
bool isUnzonedSlot(const terrainNode& node) {
    return node.zoneId == terrainNode::kNoZone && node.type == slot;
}

// The walls at the two ends of a row stop both walks.
void detectLeftDeadZoom(RandomMapManager::Row& row, int index, int zone, std::vector<terrainNode*>& list) {
    for (; index > 0 && isUnzonedSlot(row[index]); --index) {
        row[index].zoneId = zone;
        list.push_back(&row[index]);
    }
}

void detectRightDeadZoom(RandomMapManager::Row& row, int index, int zone, std::vector<terrainNode*>& list) {
    for (; index + 1 < std::ssize(row) && isUnzonedSlot(row[index]); ++index) {
        row[index].zoneId = zone;
        list.push_back(&row[index]);
    }
}

}  // namespace

std::vector<terrainNode*> claimClosedZone(RandomMapManager::Row& row, int index, int zone) {
    std::vector<terrainNode*> zoneSlots;
    // An index outside the row, or a slot that is taken or already numbered, gives an empty list
    // and changes nothing.
    if (index < 0 || index >= std::ssize(row) || !isUnzonedSlot(row[index])) return zoneSlots;
    row[index].zoneId = zone;
    zoneSlots.push_back(&row[index]);
    // Both walks start beside the slot, which is already numbered. With slots 4 to 8 free and
    // index 6, the result is 6, 5, 4, 7, 8.
    detectLeftDeadZoom(row, index - 1, zone, zoneSlots);
    detectRightDeadZoom(row, index + 1, zone, zoneSlots);
    return zoneSlots;
}

// The rows are scanned from the left, so here a closed zone is met at its left end.
void RandomMapManager::detectBlockZoom(terrainNode& first) {
    if (!isUnzonedSlot(first)) return;
    // Numbers continue after those of the open zones, so no two zones share one.
    const int zone = ++m_zoneCounter;
    m_zoneOpen[zone] = false;
    m_closedZoneSlots[zone] = claimClosedZone(m_floorSlots.at(first.floor), first.slotIndex, zone);
}

// Only slots in the zone's list are marked, so whatever joins a closed zone must be added to that
// list too.
void RandomMapManager::openZone(int zone) {
    for (terrainNode* node : m_closedZoneSlots[zone]) node->reached = true;
    m_zoneOpen[zone] = true;
}

// `from` and `into` must differ, because one list grows while the other is walked. The slots stay
// closed until `into` opens.
void RandomMapManager::mergeDeadZoom(int from, int into) {
    for (terrainNode* node : m_closedZoneSlots[from]) {
        node->zoneId = into;
        m_closedZoneSlots[into].push_back(node);
    }
    m_closedZoneSlots.erase(from);
    m_zoneOpen.erase(from);
}

// A closed zone has just been connected to `neighbour`: it opens, or shares the fate of the neighbour's zone.
void RandomMapManager::joinZone(int zone, const terrainNode& neighbour) {
    if (neighbour.reached) {
        openZone(zone);
    } else {
        // If zone 7 meets closed zone 9, its slots take number 9 and open together with that zone.
        mergeDeadZoom(zone, neighbour.zoneId);
    }
}

void RandomMapManager::linkClosedZones() {
    // The numbers are copied out first, because linking can erase entries from m_zoneOpen.
    std::vector<int> closed;
    for (const auto& [zone, isOpen] : m_zoneOpen) {
        if (!isOpen) closed.push_back(zone);
    }
    random::shuffle(closed);
    for (const int zone : closed) {
        if (m_closedZoneSlots.contains(zone) && !linkByStairs(zone)) linkByBreakingBarrier(zone);
    }
}

bool RandomMapManager::linkByStairs(int zone) {
    Slots slots = m_closedZoneSlots[zone];
    random::shuffle(slots);
    for (terrainNode* node : slots) {
        const bool canGoUp = stairsTarget(*node, kUp) != nullptr;
        const bool canGoDown = stairsTarget(*node, kDown) != nullptr;
        if (!canGoUp && !canGoDown) continue;
        // Chance decides only when both directions are possible; otherwise the one that works is
        // taken.
        const bool goesUp = canGoUp && (!canGoDown || random::unit() > 0.5f);
        // stairsTarget accepts only a slot of another zone, so joinZone never merges a zone with
        // itself.
        joinZone(zone, buildStairs(*node, goesUp ? kUp : kDown));
        return true;
    }
    return false;
}

void RandomMapManager::linkByBreakingBarrier(int zone) {
    Slots borders;
    for (terrainNode* wall : m_barrierSlots) {
        if (isAnyOf(zone, beside(*wall, Left).zoneId, beside(*wall, Right).zoneId)) borders.push_back(wall);
    }
    random::shuffle(borders);

    for (terrainNode* wall : borders) {
        const int left = beside(*wall, Left).zoneId;
        const int right = beside(*wall, Right).zoneId;
        // With the same zone on both sides, removing this barrier would connect nothing new.
        if (left == right) continue;

        // Erasing is possible inside the loop because `borders` is a list of its own.
        std::erase(m_barrierSlots, wall);
        wall->type = slot;
        // The freed slot first joins the zone on the far side and then serves as the neighbour
        // that `zone` is joined to.
        wall->zoneId = left == zone ? right : left;
        wall->reached = m_zoneOpen[wall->zoneId];
        // If the far zone is still closed, the slot has to be in its list, or a later openZone
        // would pass it by.
        if (!wall->reached) m_closedZoneSlots[wall->zoneId].push_back(wall);
        joinZone(zone, *wall);
        return;
    }
}

// The controller goes on another floor, in a slot that is already open: never behind its own door.
void RandomMapManager::createController(int count) {
    std::vector<int> floors = floorNumbers();
    // Links start at 1, since 0 is the default of a node without one.
    int link = 1;
    for (; count > 0 && !m_barrierSlots.empty(); --count) {
        terrainNode& door = *m_barrierSlots.front();
        // `door` refers to the node in its row, not to the list entry, so it stays valid after the
        // erase.
        m_barrierSlots.erase(m_barrierSlots.begin());
        // A door here could be walked round, so the barrier stays as it is. It still leaves the
        // list and uses up one of `count`.
        if (beside(door, Left).zoneId == beside(door, Right).zoneId) continue;

        door.type = control_door;
        door.linkId = link++;
        joinZonesAtDoor(door);

        random::shuffle(floors);
        for (const int floor : floors) {
            if (floor != door.floor) door.partner = getRandomSlot(floor, 0, 0, EnumZoneStatus::ZoneReached);
            if (door.partner) break;
        }
        if (door.partner) {
            door.partner->type = controller;
            door.partner->linkId = door.linkId;
            door.partner->partner = &door;
        } else {
            // No other floor had a place for the controller, as on any level with a single floor.
            // The door becomes a plain open slot, and the zones stay joined.
            door.type = slot;
            // The number may still be unset, because joinZonesAtDoor returns early when both sides
            // are open. Without one the segment walk would stop here.
            door.zoneId = beside(door, Left).zoneId;
        }
    }
}

// Both sides must belong to different zones, which createController has checked. If both are open
// already, there is nothing to join.
void RandomMapManager::joinZonesAtDoor(terrainNode& door) {
    const terrainNode& left = beside(door, Left);
    const terrainNode& right = beside(door, Right);
    if (left.reached && right.reached) return;

    // Picks the open side if there is one, and the left side when both are closed.
    const terrainNode& near = right.reached ? right : left;
    door.zoneId = near.zoneId;
    door.reached = near.reached;
    if (door.reached) {
        openZone(left.reached ? right.zoneId : left.zoneId);
    } else {
        // The door enters the left list before the merge, so it is renumbered and moved along with
        // the left zone. Added afterwards, it would sit under a number that no longer exists.
        m_closedZoneSlots[left.zoneId].push_back(&door);
        mergeDeadZoom(left.zoneId, right.zoneId);
    }
}

void RandomMapManager::createPortal(int count) {
    if (m_barrierSlots.empty()) return;

    std::vector<int> floors = floorNumbers();
    const auto findSlot = [&](EnumZoneStatus status, int outsideZone) -> terrainNode* {
        random::shuffle(floors);
        // One random slot is tried on each floor. If it lies in `outsideZone`, the floor is passed
        // over without a second draw.
        for (const int floor : floors) {
            terrainNode* node = getRandomSlot(floor, 0, 0, status);
            if (node && node->zoneId != outsideZone) return node;
        }
        return nullptr;
    };

    for (int link = 1; link <= count; ++link) {
        terrainNode* far = findSlot(EnumZoneStatus::ZoneNotReached, terrainNode::kNoZone);
        terrainNode* near = far ? findSlot(EnumZoneStatus::ZoneReached, far->zoneId) : nullptr;
        // Stops as soon as no closed zone offers a slot, or no open one can take the other end, so
        // fewer portals than asked may result.
        if (!near) return;

        far->type = near->type = portal;
        // Portals count their links from 1 just as doors do, so a link number identifies a pair
        // only together with the node type.
        far->linkId = near->linkId = link;
        far->partner = near;
        near->partner = far;
        // Opening the far zone takes it out of the next search, so each further portal leads into
        // another closed zone.
        openZone(far->zoneId);
    }
}
