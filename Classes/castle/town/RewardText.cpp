/*
 * Parses gift lists in which ":" separates the entries and "_" the parts of an entry. The item map
 * is the base: heroGifts() reads the suite colour from the tail of each entry, and the id and
 * level through loadRewardMap(). Entries with too many parts or no id are dropped silently.
 */
#include "castle/town/RewardText.h"

#include <array>
#include <string_view>

#include "config/TextUtil.h"

namespace reward_text {
namespace {

constexpr std::size_t kMaxPieces = 4;

SuitesIndex getSuitesIndex(std::string_view color) {
    constexpr std::array<std::pair<std::string_view, SuitesIndex>, 4> kSuites{{
        {"white", SuitesIndex::White},
        {"green", SuitesIndex::Green},
        {"yellow", SuitesIndex::Yellow},
        {"orange", SuitesIndex::Orange},
    }};
    for (const auto& [name, suite] : kSuites) {
        if (name == color) return suite;
    }
    return SuitesIndex::None;
}

// Both are the whole entry when it has no "_".
std::string getHeroStrOfRedeem(const std::string& entry) {
    return entry.substr(0, entry.rfind('_'));
}

std::string getColorStrOfRedeem(const std::string& entry) {
    const std::size_t cut = entry.rfind('_');
    return cut == std::string::npos ? entry : entry.substr(cut + 1);
}

void splitPairStr(RewardMap& rewards, const std::string& entry) {
    const std::vector<std::string> pieces = text::split(entry, "_");
    if (pieces.empty() || pieces.size() > kMaxPieces) return;
    const int unitId = text::toInt(pieces[0]);
    if (unitId == 0) return;
    // With no number given, "12001" is one item, while "20005" gets 0, the mark for a level that
    // suits the player.
    const int unstated = isEquipmentId(unitId) ? 0 : 1;
    rewards.emplace(unitId, pieces.size() > 1 ? text::toInt(pieces[1]) : unstated);
}

}  // namespace

RewardMap loadRewardMap(const std::string& items) {
    RewardMap rewards;
    for (const std::string& entry : text::split(items, ":")) splitPairStr(rewards, entry);
    return rewards;
}

EquipmentExtras equipmentExtras(const std::string& items) {
    std::vector<int> numbers = text::splitInts(items, "_");
    // Pads short lists with zeros, so that the two reads below stay in range: "20005_12" gives 0
    // for both.
    numbers.resize(kMaxPieces);
    return {.luck = numbers[2], .penetration = numbers[3]};
}

std::vector<HeroGift> heroGifts(const std::string& heroes) {
    std::vector<HeroGift> gifts;
    // Entries are parsed one at a time, so a hero listed twice is given twice. "10105_30_green"
    // yields level 30 in green, and "10200" level 1 with no suite.
    for (const std::string& entry : text::split(heroes, ":")) {
        const std::string hero = getHeroStrOfRedeem(entry);
        const SuitesIndex suite = getSuitesIndex(getColorStrOfRedeem(entry));
        // With a single "_" the tail is the level, and a colour there reads as level 0.
        for (const auto& [unitId, level] : loadRewardMap(text::contains(hero, "_") ? hero : entry)) {
            gifts.push_back({unitId, level, suite});
        }
    }
    return gifts;
}

}  // namespace reward_text
