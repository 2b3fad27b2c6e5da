/*
 * Judges from the profile's current state who should go, be hired, be cured or train, and which
 * goods to buy or keep. These functions only read, so a caller asks again after each hire, lesson
 * or purchase to get an answer that fits the new gold, roster and bag. Picking a party and picking
 * a recruit share one test of who is at home.
 */
#include "tests/play/campaign/Company.h"

#include <algorithm>

#include "battle/skill/SkillData.h"
#include "castle/Services.h"
#include "castle/buildings/SkillTrian.h"
#include "config/GameData.h"
#include "config/ids/Careers.h"
#include "config/ids/Items.h"
#include "dungeon/map/DungeonEnums.h"
#include "model/CharactorData.h"
#include "model/EquipmentObject.h"
#include "model/HeroData.h"

using namespace engine;
using namespace services;

namespace play::company {
namespace {

// Health ratios from 0 to 1. pickParty asks for half health first and falls back to a fifth only
// when that leaves too few.
constexpr float kFitToGo = 0.5f;
constexpr float kAllowedToGo = 0.2f;
constexpr int kMostVices = 4;
constexpr int kFoodToCarry = 14;
constexpr int kGoldToKeep = 900;  // two recruits
constexpr int kMostHeroes = 9;

bool heals(const HeroData* hero) {
    return isAnyOf(hero->getCareer(), career::kPriest, career::kSeer);
}

bool holdsTheFront(const HeroData* hero) {
    return isAnyOf(hero->getCareer(), career::kCrusader, career::kKnight, career::kWyrmcaller);
}

// 0 at the front, 3 at the back.
float depthOf(const HeroData* hero) {
    constexpr std::array kByStand{0.f, 1.5f, 3.f, 0.5f, 2.5f, 1.5f};
    // The extra 0.1 puts a healer just behind a fighter of the same stand but still before the
    // next depth: stand 1 gives 1.5, or 1.6 for a healer.
    return kByStand.at(GameData::getActorInfoFromMap(hero->getUnitId())->stand) + (heals(hero) ? 0.1f : 0);
}

int vicesOf(const HeroData& hero) {
    return static_cast<int>(
        std::ranges::count_if(hero.getCharactors(), [](auto& trait) { return !trait->isGoodChara(); }));
}

Heroes atHome(float leastHealth) {
    Heroes heroes;
    for (HeroData* hero : profile().getRoster()) {
        const bool mayGo = hero->getAppointStatus() == AppointStandby && vicesOf(*hero) <= kMostVices;
        if (mayGo && healthOf(*hero) >= leastHealth) heroes.push_back(hero);
    }
    return heroes;
}

int booksFor(const HeroData& hero) {
    const int book = SkillTrian::getBookIdByRoleId(hero.getUnitId());
    return inventory().checkItemCountByUnitId(book, ContainerBag) +
           inventory().checkItemCountByUnitId(book, ContainerWareHouse);
}

template <class Range>
bool anyReads(const Range& heroes, int book) {
    return std::ranges::any_of(
        heroes, [book](const HeroData* hero) { return SkillTrian::getBookIdByRoleId(hero->getUnitId()) == book; });
}

bool isSkillBook(int id) {
    return id >= item::kFirstSkillBook && id <= item::kLastSkillBook;
}

}  // namespace

float healthOf(const HeroData& hero) {
    return hero.getCurrentHp() / hero.getProperty(EnumBaseProperty::MaxHp, PropComeFrom::Final);
}

// A serious trait is returned at once, even if it is the only one. Otherwise the last vice in the
// list counts, and only when there are two or more, so one mild vice gives 0.
int viceToCure(const HeroData& hero) {
    int vice = 0;
    for (const CharactorData* trait : hero.getCharactors()) {
        if (trait->isSerious()) return trait->getCharId();
        if (!trait->isGoodChara()) vice = trait->getCharId();
    }
    return vicesOf(hero) >= 2 ? vice : 0;
}

Heroes pickParty() {
    Heroes fit = atHome(kFitToGo);
    if (fit.size() < kPartySize) fit = atHome(kAllowedToGo);
    std::ranges::stable_sort(fit, std::greater(), &HeroData::getScore);

    Heroes party;
    // Moves the best-scored hero that suits from fit to party, which relies on fit being sorted by
    // score. When no one suits it does nothing, so a company without a healer still fills up in
    // the loop below.
    const auto take = [&](auto suits) {
        const auto found = std::ranges::find_if(fit, suits);
        if (found == fit.end() || party.size() == kPartySize) return;
        party.push_back(*found);
        fit.erase(found);
    };
    take(heals);
    take(holdsTheFront);
    for (int place = 0; place < kPartySize; ++place) take([](const HeroData*) { return true; });
    std::ranges::stable_sort(party, {}, depthOf);
    return party;
}

HeroData* pickRecruit() {
    // Someone is always ill, resting or away, so the bench grows with the town.
    const std::size_t wanted = kPartySize + std::min(profile().getDiscoveryLv() / 5, 2);
    const HeroList& roster = profile().getRoster();
    const bool isShort = atHome(kAllowedToGo).size() < kPartySize;
    const auto isNeeded = [&](const HeroData* hero) {
        return heals(hero) && std::ranges::count_if(roster, heals) < (roster.size() < 5 ? 1 : 2);
    };
    const auto appeal = [&](const HeroData* hero) {
        const auto kin = std::ranges::count(roster, hero->getCareer(), &HeroData::getCareer);
        const bool crowdsTheFront =
            holdsTheFront(hero) && roster.size() < kPartySize && std::ranges::any_of(roster, holdsTheFront);
        // Tuples compare from the left, so a needed healer beats any score, and score decides only
        // between candidates equal in all else. Kin and vices are negated because fewer is better.
        return std::tuple(isNeeded(hero), !crowdsTheFront, -kin, -vicesOf(*hero), hero->getScore());
    };

    Heroes candidates;
    for (HeroData* hero : profile().getTavernHeroes()) {
        const bool isWelcome = isShort || roster.size() < wanted || (isNeeded(hero) && roster.size() < kMostHeroes);
        // The limit is half the gold when short and a third otherwise: with 900 gold, 450 or 300.
        if (isWelcome && hero->getPrice(false) <= profile().getGold() / (isShort ? 2 : 3)) candidates.push_back(hero);
    }
    return candidates.empty() ? nullptr : std::ranges::max(candidates, {}, appeal);
}

int skillToTrain(const HeroData& hero) {
    constexpr float kFirstSkillUse = 2.5f;  // it is the one used every other turn
    int best = -1, bestBooks = 0;
    float leastCost = INFINITY;
    for (int slot = 0; slot < std::ssize(hero.getSkills()); ++slot) {
        const SkillData& skill = *hero.getSkills()[slot];
        if (skill.isReachMax() || hero.getLevel() < skill.upgradeNeedHeroLevel()) continue;
        if (SkillTrian::getUpdateSkillGold(skill.upgradeNeedHeroLevel()) > profile().getGold() - kGoldToKeep) continue;
        const int books = SkillTrian::booksNeeded(skill.getSkillLevel(), SkillData::isLongCDskill(skill.getSkillId()));
        // Five books for a skill without cooldown count as 2, so it wins over another that takes
        // three.
        const float cost = books / (skill.cdRounds == 0 ? kFirstSkillUse : 1);
        if (cost < leastCost) std::tie(best, bestBooks, leastCost) = std::tuple(slot, books, cost);
    }
    // The book stock is checked only for the winner, so books are saved for the best buy and not
    // spent on a lesser one. With no candidate, best is still -1.
    return bestBooks <= booksFor(hero) ? best : -1;
}

// An empty party is allowed and leaves only food to be bought.
bool isWorthBuying(const ItemObject& good, const Heroes& party) {
    if (good.getPrice(true) > profile().getGold() - kGoldToKeep || inventory().getEmptyCount(ContainerBag) == 0)
        return false;
    ItemIcons food;
    if (good.getItemType() == EnumItemType::Food) return inventory().findAllFoodInBag(food) < kFoodToCarry;
    return anyReads(party, good.getUnitID());
}

// The party must not be empty, because its highest level is taken with max. With that level at 5,
// unworn equipment is kept only at level 8 and of uncommon quality or better.
bool isWorthKeeping(const ItemObject& item, const Heroes& party) {
    if (item.isEquipment()) {
        // What nobody put on is kept only if someone will soon have grown into it.
        const HeroData* oldest = std::ranges::max(party, {}, &HeroData::getLevel);
        return item.getQuality() >= IQUncommon && item.getLevel() == oldest->getLevel() + 3;
    }
    // Tested by id before the types below, so a book that nobody on the roster reads is let go
    // whatever its type.
    if (isSkillBook(item.getUnitID())) return anyReads(profile().getRoster(), item.getUnitID());
    if (item.getItemType() == EnumItemType::Food) return true;
    return isAnyOf(item.getItemType(), EnumItemType::Ordinary, EnumItemType::Honour, EnumItemType::Book) ||
           isAnyOf(item.getUnitID(), item::kHide, item::kTimber);
}

}  // namespace play::company
