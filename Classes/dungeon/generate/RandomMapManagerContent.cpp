// Cuts the finished terrain into segments, then deals monsters, traps and loot out over them.

#include <algorithm>
#include <array>
#include <numeric>

#include "dungeon/generate/RandomMapManager.h"
#include "engine/Engine.h"

using namespace engine;
using enum enumMapNodeType;

namespace {

constexpr std::size_t kShortestKeySegment = 3;
constexpr std::size_t kShortestEndSegment = 2;
constexpr int kAnyScore = 99;

int roomKey(const terrainNode& node) {
    return node.floor * 100 + node.slotIndex / 3 * 10;
}

std::vector<std::size_t> shuffledIndices(std::size_t count) {
    std::vector<std::size_t> indices(count);
    std::iota(indices.begin(), indices.end(), 0);
    random::shuffle(indices);
    return indices;
}

}  // namespace

// ---- Segments

// `depth` counts the stairs and portals between the main door and `start`.
void RandomMapManager::seekKeyZoom(terrainNode& start, int depth) {
    if (start.reached) return;
    seekSide(start, Left, depth + 1, false);
    seekSide(beside(start, Right), Right, depth + 1, true);
}

void RandomMapManager::seekSide(terrainNode& start, Direction direction, int depth, bool continuing) {
    if (start.reached) return;

    Slots slots;
    const auto take = [&slots](terrainNode& node) {
        node.reached = true;
        slots.push_back(&node);
    };
    const auto file = [&](SegmentTable& table) { checkFarestZoom(table.emplace_back(Segment{slots}), depth); };

    // The passage that the walk arrives through is not crossed again.
    if (!continuing) take(start);
    for (terrainNode* node = continuing ? &start : &beside(start, direction); node->zoneId != terrainNode::kNoZone;
         node = &beside(*node, direction)) {
        take(*node);
        terrainNode* across = otherEnd(*node);
        if (across) seekKeyZoom(*across, depth);

        const bool isPassage = across || node->type == control_door;
        if (isPassage && slots.size() >= kShortestKeySegment && isZoomWithSpace(slots)) {
            file(direction == Left ? m_keyLeftSegments : m_keyRightSegments);
            seekSide(beside(*node, direction), direction, depth, true);
            return;
        }
    }
    if (slots.size() >= kShortestEndSegment && isZoomWithSpace(slots)) {
        file(direction == Left ? m_endLeftSegments : m_endRightSegments);
    }
}

terrainNode* RandomMapManager::otherEnd(const terrainNode& node) {
    switch (node.type) {
        case up_door: return &slotAt(node.floor + 1, node.slotIndex);
        case down_door: return &slotAt(node.floor - 1, node.slotIndex);
        case portal: return node.partner;
        default: return nullptr;
    }
}

bool RandomMapManager::isZoomWithSpace(const Slots& slots) {
    return std::ranges::any_of(slots, [](const terrainNode* node) {
        return !isAnyOf(node->type, barrier, control_door, left_wall, right_wall);
    });
}

void RandomMapManager::checkFarestZoom(Segment& segment, int depth) {
    if (depth > m_farthestDepth) {
        m_farthestDepth = depth;
        m_farthestSegment = &segment;
    } else if (depth == m_farthestDepth) {
        m_farthestTieSegment = &segment;
    }
}

std::vector<RandomMapManager::Segment*> RandomMapManager::allSegments() {
    std::vector<Segment*> all;
    for (SegmentTable* table : {&m_keyLeftSegments, &m_keyRightSegments, &m_endLeftSegments, &m_endRightSegments}) {
        for (Segment& segment : *table) all.push_back(&segment);
    }
    return all;
}

// ---- Content

int RandomMapManager::getScoreByNodeType(enumMapNodeType type) {
    switch (type) {
        case statue: return 0;
        case trap:
        case dump: return 2;
        default: return 3;
    }
}

// Dangers go in the near half of a segment and rewards in the far half, on a bare slot if there is one.
terrainNode* RandomMapManager::selectSlot(Segment& segment, enumMapNodeType type) {
    std::erase_if(segment.slots, [&](const terrainNode* node) {
        const int room = roomKey(*node);
        return room == roomKey(*m_mainDoorSlot) || (type == group && m_roomMonsterCount.contains(room));
    });

    const bool wantsNearHalf = isAnyOf(type, group, trap);
    std::array<Slots, 4> byPreference;
    for (std::size_t i = 0; i < segment.slots.size(); ++i) {
        terrainNode* node = segment.slots[i];
        if (node->type != slot) continue;
        const bool inWrongHalf = (i < segment.slots.size() / 2) != wantsNearHalf;
        byPreference[(inWrongHalf ? 2 : 0) + (node->contents.empty() ? 0 : 1)].push_back(node);
    }

    for (const Slots& candidates : byPreference) {
        if (candidates.empty()) continue;
        terrainNode* chosen = random::pick(candidates);
        chosen->contents.push_back(type);
        if (type == group) ++m_roomMonsterCount[roomKey(*chosen)];
        return chosen;
    }
    return nullptr;
}

// Tries each segment of a pair of tables once, taking the right and the left table in turn.
void RandomMapManager::selectZoom(int& remaining, ScoreBand band, bool keyTables, enumMapNodeType type) {
    SegmentTable& left = keyTables ? m_keyLeftSegments : m_endLeftSegments;
    SegmentTable& right = keyTables ? m_keyRightSegments : m_endRightSegments;
    std::vector<std::size_t> untriedLeft = shuffledIndices(left.size());
    std::vector<std::size_t> untriedRight = shuffledIndices(right.size());

    for (bool rightsTurn = true; remaining > 0 && !(untriedLeft.empty() && untriedRight.empty());
         rightsTurn = !rightsTurn) {
        const bool fromRight = rightsTurn || untriedLeft.empty();
        std::vector<std::size_t>& untried = fromRight ? untriedRight : untriedLeft;
        if (untried.empty()) continue;
        Segment& segment = (fromRight ? right : left)[untried.back()];
        untried.pop_back();

        if (segment.score < band.min || segment.score > band.max) continue;
        segment.score += getScoreByNodeType(type);
        if (selectSlot(segment, type)) --remaining;
    }
}

terrainNode* RandomMapManager::setBossTerrain(int extraScore) {
    if (!m_farthestSegment) return nullptr;

    // The drawn segment may lie wholly in the entrance room. The level would then be won at its first step, so the
    // other segments stand behind it as reserves.
    std::vector<Segment*> choices = allSegments();
    choices.insert(choices.begin(), m_farthestSegment);
    if (m_farthestTieSegment && random::unit() > 0.5f) choices.insert(choices.begin(), m_farthestTieSegment);
    // The drawn segment is marked first, whether or not it has room for the lair.
    choices.front()->score += extraScore;

    for (Segment* segment : choices) {
        // Placed as a statue would be, to get the far half.
        terrainNode* lair = selectSlot(*segment, statue);
        if (!lair) continue;
        if (segment != choices.front()) segment->score += extraScore;
        lair->contents.back() = group;
        lair->isBoss = true;
        ++m_roomMonsterCount[roomKey(*lair)];
        return lair;
    }
    return nullptr;
}

// Only into untouched segments, so each holds one group at most.
void RandomMapManager::createMonster(int count) {
    for (int before = -1; count != before;) {
        before = count;
        selectZoom(count, {0, 0}, true, group);
        if (count > 0) selectZoom(count, {0, 0}, false, group);
    }
}

void RandomMapManager::createTrap(int count) {
    selectZoom(count, {0, kAnyScore}, false, trap);
    if (count > 0) selectZoom(count, {0, kAnyScore}, true, trap);
}

// A statue must be guarded by something; a dump by a trap and nothing worse.
void RandomMapManager::createDevice(int count, enumMapNodeType type) {
    const int trapScore = getScoreByNodeType(trap);
    const ScoreBand band{trapScore, type == dump ? trapScore : kAnyScore};
    selectZoom(count, band, false, type);
    if (count > 0) selectZoom(count, band, true, type);
}

// Deals one to every segment in a pass, so it may overshoot; once no slot is bare it stacks them.
void RandomMapManager::createBox(int count, enumMapNodeType type) {
    std::vector<Segment*> segments = allSegments();
    random::shuffle(segments);

    const auto dealOnePass = [&](bool bare) {
        int dealt = 0;
        for (const Segment* segment : segments) {
            Slots candidates;
            for (terrainNode* node : segment->slots) {
                if (node->type == slot && node->contents.empty() == bare) candidates.push_back(node);
            }
            if (candidates.empty()) continue;
            random::pick(candidates)->contents.push_back(type);
            ++dealt;
        }
        return dealt;
    };

    for (const bool bare : {true, false}) {
        for (int dealt = -1; count > 0 && dealt != 0; count -= dealt) dealt = dealOnePass(bare);
    }
}
