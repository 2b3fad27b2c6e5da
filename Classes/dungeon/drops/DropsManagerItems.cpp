// Single items, and the contents of reward bundles.

#include <algorithm>

#include "config/ids/Items.h"
#include "dungeon/Services.h"
#include "dungeon/drops/DropsManager.h"
#include "model/EquipmentObject.h"

using namespace engine;
using namespace dungeon;

namespace {

using Loot = DropsManager::Loot;

// The chance of the lucky key; otherwise the plain key is given, if the bundle has one.
constexpr float kBundleKeyChance = 0.2f;

// A 0 in a count or id means that the bundle lacks that part, so a table row names only what it
// holds.
struct Bundle {
    int unitId;
    int water = 0;
    int books = 0;
    int materials = 0;
    int extra = 0;
    int luckyKey = 0;
    int plainKey = 0;  // given when the lucky key is not
    // Optional, because a quality has no value here that could stand for "no piece".
    std::optional<EnumItemQuality> equipment{};
};

// Searched by unitId, so ids must be unique: the first match wins. Only the last honour pack has a
// plain key; the other packs with a lucky key give no key when the roll fails.
constexpr Bundle kBundles[] = {
    {.unitId = item::kFirstHonourPack, .water = 5, .materials = 3, .luckyKey = item::kIronKey, .equipment = IQNormal},
    {.unitId = item::kFirstHonourPack + 1,
     .books = 6,
     .materials = 5,
     .luckyKey = item::kBrassKey,
     .equipment = IQCommon},
    {.unitId = item::kFirstHonourPack + 2, .water = 10, .books = 12, .luckyKey = item::kSilverKey, .equipment = IQEpic},
    {.unitId = item::kLastHonourPack,
     .materials = 10,
     .extra = item::kEmber,
     .luckyKey = item::kTowerKey,
     .plainKey = item::kGoldKey,
     .equipment = IQEpic},
    {.unitId = item::kGiftPack, .books = 10},
};

// Drops null results, so a factory that yields nothing never leaves a hole in the loot.
void add(Loot& loot, ItemObject* object) {
    if (object) loot.push_back(object);
}

// Ignoring id 0 and counts below 1 lets openBundle() pass table fields on unchecked.
void add(Loot& loot, int unitId, int count = 1) {
    if (unitId != 0 && count > 0) add(loot, ItemObject::create(unitId, count));
}

// The cap is applied here because getFixLevelEquipment() takes the level as given.
void addEquipment(Loot& loot, int level, EnumItemQuality quality) {
    add(loot,
        DropsManager::getFixLevelEquipment(std::min(level, kMaxEquipmentLevel), quality, enumDropFrom::DFEvent, 0));
}

void openBundle(const Bundle& bundle, int level, Loot& loot) {
    add(loot, item::kWater, bundle.water);
    // Each book is drawn separately, so titles can repeat; repeats are merged into one stack where
    // they fit.
    for (int i = 0; i < bundle.books; ++i)
        DropsManager::add2ContainerNoRepeat(loot, DropsManager::getRandomSkillBook());
    for (int i = 0; i < bundle.materials; ++i) {
        DropsManager::add2ContainerNoRepeat(loot, ItemObject::create(DropsManager::getRandomMaterial(), 1));
    }
    add(loot, bundle.extra);
    // Without a lucky key no roll is made. When the roll fails and plainKey is 0, add() ignores
    // it.
    if (bundle.luckyKey != 0) add(loot, random::unit() < kBundleKeyChance ? bundle.luckyKey : bundle.plainKey);
    if (bundle.equipment) addEquipment(loot, level, *bundle.equipment);
}

// The gems go straight into the purse, and only to a player who is short of them.
void openLuckyBox(int level, Loot& loot) {
    // A player with 59 gems still gets more; one with 60 gets charms.
    constexpr int kFewGems = 59;
    // Four boxes in five hold wish charms; the purse is looked at only in the fifth.
    if (random::unit() >= 0.2f) {
        add(loot, item::kWishCharm, 2);
    } else if (profile().getResource(enumResourceType::Gem) > kFewGems) {
        add(loot, item::kCloakCharm, 2);
    } else {
        // From 5 to 19 gems. As they never enter the loot list, the message below is what shows
        // them to the player.
        const int gems = 5 + random::index(15);
        profile().addResource(enumResourceType::Gem, gems);
        ui().showResItemMsginfo(item::kGems, gems, winSize().center());
    }

    // A second draw, independent of the first, so every box gives something from both halves: 1% a
    // legendary piece, 5% two newbie pieces, 94% the two consumables.
    const float roll = random::unit();
    if (roll < 0.01f) {
        addEquipment(loot, level, IQLegend);
    } else if (roll < 0.06f) {
        std::vector<int> pieces;
        DropsManager::getNewbieSuit(pieces, 2);
        // Newbie pieces follow the player's own discovery level, not the level passed in.
        const int centre = DropsManager::getCenterEquipmentLevel(profile().getDiscoveryLv());
        for (const int piece : pieces) add(loot, EquipmentObject::create(piece, centre));
    } else {
        add(loot, item::kSmokeBomb);
        add(loot, item::kRetreatScroll);
    }
}

}  // namespace

// Equipment ignores the count, so one piece results even for a larger number. Other items ignore
// level, quality, luck and penetration.
ItemObject* DropsManager::createItemObject(int unitId, int count, int level, int quality, int luck, int penetration) {
    if (ItemObject::getItemType(unitId) == EnumItemType::Equipment)
        return EquipmentObject::create(unitId, level, quality, luck, penetration);
    return ItemObject::create(unitId, count);
}

ItemObject* DropsManager::getRandomSkillBook() {
    // The + 1 includes the last book. Every id between first and last must be a valid book.
    return ItemObject::create(item::kFirstSkillBook + random::index(item::kLastSkillBook - item::kFirstSkillBook + 1),
                              1);
}

ItemObject* DropsManager::getRandomFood(EnumItemQuality quality) {
    std::vector<int> foods;
    GameData::getFoodByQuality(foods, quality);
    // The tutorial food is never a random drop. If nothing else has this quality, the result is
    // null and callers must cope with it.
    eraseFirst(foods, item::kTutorialFood);
    return foods.empty() ? nullptr : ItemObject::create(random::pick(foods), 1);
}

int DropsManager::getRandomMaterial() {
    constexpr std::array kMaterials{item::kHide, item::kTimber, item::kOre};
    return random::pick(kMaterials);
}

void DropsManager::dropsFood(int minimum, int range, Loot& loot) {
    // The fraction is cut off: minimum 2, range 3 and a draw of 0.5 make 3.5, so 3 meals.
    const int count = static_cast<int>(minimum + range * random::unit());
    for (int i = 0; i < count; ++i) {
        const float roll = random::unit();
        // The thresholds are cumulative: 5% epic, 10% uncommon, 15% common and 70% normal. A
        // quality without food yields null, which add() skips, so fewer meals than `count` may
        // drop.
        add(loot, getRandomFood(roll < 0.05f ? IQEpic : roll < 0.15f ? IQUncommon : roll < 0.3f ? IQCommon : IQNormal));
    }
}

// Merges only when the whole amount fits, and never splits. With a limit of 10, adding 3 to a
// stack of 8 starts a new entry, unless a later stack has room. After a merge the added object
// itself is not in the loot.
void DropsManager::add2ContainerNoRepeat(Loot& loot, ItemObject* added) {
    if (!added) return;
    for (ItemObject* stack : loot) {
        const int total = stack->getCount() + added->getCount();
        if (stack->getUnitID() == added->getUnitID() && !stack->isEquipment() && stack->getMaxCount() > 1 &&
            total <= stack->getMaxCount()) {
            stack->setCount(total);
            return;
        }
    }
    loot.push_back(added);
}

void DropsManager::getHonourReward(int unitId, int level, Loot& loot) {
    // The lucky box has no table row, so it must be caught before the search, which would report
    // it as unknown.
    if (unitId == item::kLuckyBox) return openLuckyBox(level, loot);

    const auto bundle = std::ranges::find(kBundles, unitId, &Bundle::unitId);
    // An unknown id leaves the loot as it was.
    if (bundle == std::end(kBundles)) return kit::report(formatText("unknow unitid[%d]", unitId));
    openBundle(*bundle, level, loot);
}
