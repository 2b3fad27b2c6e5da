/*
 * Turns a seed into one of four stages of a player's progress and makes a save to match. A table
 * holds the numbers of each stage, and prepareProfile applies them in order: discovery, the day,
 * heroes in their gear, a burial, money and belongings. A new player's save is left as the game
 * made it.
 */
#include "tests/play/rough/Profiles.h"

#include "castle/Services.h"
#include "config/GameData.h"
#include "config/ids/Items.h"
#include "dungeon/map/DungeonEnums.h"
#include "tests/play/Belongings.h"
#include "tests/play/TownErrands.h"

using namespace engine;
using namespace services;

namespace play {
namespace {

struct Means {
    const char* name;
    int discoveryLevel = 0;
    int heroes = 0;  // beside the first four
    int heroLevel = 1;
    SuitesIndex gear = SuitesIndex::None;
    int gold = 0;
    int gems = 0;
    int belongings = 0;
};

// In the order of Stage, whose value is the index here. stageOf divides by the number of rows, so
// a row without its enumerator would give a stage that has no name.
constexpr std::array kMeans{
    Means{"new"},
    Means{"early", 3, 1, 2, SuitesIndex::White, 3000, 20, 8},
    Means{"middle", 30, 6, 12, SuitesIndex::Green, 200'000, 2000, 30},
    Means{"late", 108, 14, 35, SuitesIndex::Orange, 20'000'000, 90'000, 90},
};

const Means& meansOf(Stage stage) {
    return kMeans.at(static_cast<std::size_t>(stage));
}

std::vector<int> itemsThatCanBeOwned() {
    std::vector<int> ids;
    for (int id = item::kIronKey; id < item::kFirstEquipment; ++id) {
        using enum EnumItemType;
        // The look-up comes first, for not every id in the range has an item behind it.
        if (GameData::getItemInfoFromMap(id) && isAnyOf(ItemObject::getItemType(id), Food, Book, Supply, Honour))
            ids.push_back(id);
    }
    return ids;
}

void gatherBelongings(const Means& means) {
    const std::vector<int> ids = itemsThatCanBeOwned();
    for (int count = 0; count < means.belongings; ++count) {
        // The two remainders run through six cases, so that both containers get equipment and
        // other items alike: 0 is equipment for the bag, 1 an item for the warehouse, 2 an item
        // for the bag, 3 equipment for the warehouse.
        const EContainerType container = count % 2 == 0 ? ContainerBag : ContainerWareHouse;
        const baseWeaponryInfo* piece =
            count % 3 == 0 ? GameData::getRandomEquipmentProto(1 + random::index(4)) : nullptr;
        // One draw a statement: the order of a call's arguments is the compiler's.
        const int id = piece ? piece->weapon_id : random::pick(ids);
        give(id, 1 + random::index(means.heroLevel), container);
    }
}

}  // namespace

Stage stageOf(std::uint32_t seed) {
    return static_cast<Stage>(seed % kMeans.size());
}

const char* nameOf(Stage stage) {
    return meansOf(stage).name;
}

void prepareProfile(Driver& driver, Stage stage) {
    if (stage == Stage::New) return;
    const Means& means = meansOf(stage);
    prepareVeteran(driver, means.discoveryLevel);
    profile().addDay(1);  // nobody has come this far on day 0, which the buildings take for "no day"
    for (int count = 0; count < means.heroes; ++count) {
        HeroData* recruit = profile().gainHero(PlayerManager::getRandomHeroCareer(true, true), means.heroLevel, 0);
        profile().wearSuite(recruit, means.gear, means.heroLevel);
        profile().saveHero(recruit);
    }
    bury(0);
    // The early stage passes this over, though it still gets its 20 gems below.
    if (stage != Stage::Early) profile().addBuyDiamond(means.gems);
    setGold(means.gold);
    setResource(enumResourceType::Gem, means.gems);
    setResource(enumResourceType::Water, means.gems);
    gatherBelongings(means);
}

}  // namespace play
