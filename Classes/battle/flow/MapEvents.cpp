// The numbered events that devices and answers set off: a table of small handlers.

#include <algorithm>
#include <map>
#include <numeric>

#include "app/Messages.h"
#include "app/Services.h"
#include "app/Shake.h"
#include "battle/BattleServices.h"
#include "battle/flow/Cues.h"
#include "config/GameData.h"
#include "config/ids/Items.h"
#include "dungeon/drops/DropsManager.h"
#include "dungeon/map/MapManager.h"
#include "dungeon/scene/MapControlDialog.h"
#include "dungeon/scene/ScrollMapScene.h"
#include "model/CharactorData.h"
#include "model/HeroData.h"
#include "model/ItemObject.h"
#include "player/PlayerManager.h"
#include "tasks/TutorialManager.h"
#include "ui/CastleUIManager.h"
#include "ui/UiKit.h"

using namespace engine;
using enum EnumBuffID;
using enum enumRollCharactor;
using battle::formation;
using battle::presentation;
using services::drops;
using services::mapModel;

namespace {

/// Where an event happens and what it may add to.
struct Occasion {
    // Null when the event did not come from a map node: nodeDrops then drops nothing, and cellOf
    // works from the position instead.
    ScrollMapNode* node;
    // Owned by whoever triggered the event. Handlers append to it during the call and must not
    // keep the reference.
    BattleUIManager::Loot& loot;
    // A multiplier for the events that scale: spikeLivingHero deals this many spikes' worth of
    // damage, and bless passes it on.
    int count;
    // Read when there is no node, to work out the cell of an ambush.
    Vec2 position;
};

/// True when the event did something.
using Handler = std::function<bool(const Occasion&)>;

/// For the events that count as having happened whatever came of them.
Handler always(std::function<void(const Occasion&)> effect) {
    // The effect is moved into the handler, because the handlers stay in a static table long after
    // the arguments that built them are gone.
    return [effect = std::move(effect)](const Occasion& occasion) {
        effect(occasion);
        return true;
    };
}

// Null while the main scene is of another kind, so callers must test the result before using it.
ScrollMapScene* dungeonScreen() {
    return dynamic_cast<ScrollMapScene*>(presentation().getMainScene());
}

// Visits the dead as well as the living. An effect that must spare the dead has to test for that
// itself, as spike does.
void forEachHero(const std::function<void(RoundActor*)>& function) {
    formation().runEveryRoleByMask(EnumCampMask::HeroMask, function);
}

// ---- Blessings and traits

Handler bless(enumBless kind) {
    return [=](const Occasion& occasion) { return presentation().blessHero(kind, occasion.count, false); };
}

// The trait goes in before the final properties are computed, or they would lack its effect, and
// listeners are notified last so that they read finished values. Nothing is saved here;
// tryGainCharactor does that when asked to.
void giveTrait(HeroData& hero, const charactorInfo& row) {
    hero.addCharactorById(row.id);
    hero.caculateFinalProperty(false);
    kit::toast(
        formatText(kit::msgText("obtain_peculiarity"), hero.getName(), battle::localized(row.local_name, row.name)));
    notifications().post(msg::kHeroDataChanged);
}

// The message is built while the hero still has the trait, and lost is not read again once
// delCharactorById has run. The properties are recomputed before the save so that the saved hero
// matches the shorter trait list.
void takeTrait(HeroData& hero, const CharactorData& lost) {
    const std::string message = formatText(kit::msgText("clearBadCharactor"), hero.getName(), lost.getNameStr());
    CastleUIManager::sharedInstance()->showImportantInfo(
        message, 2 * static_cast<float>(battle::timeScale()),
        CastleUIManager::getHeadIcon(hero.getUnitId(), hero.getQuality()));
    hero.delCharactorById(lost.getCharId());
    hero.caculateFinalProperty(false);
    PlayerManager::sharedInstance()->saveHero(&hero);
}

// At most one trait is lost per event. Living heroes are tried in random order, and the first who
// has a trait of the rolled kind loses it. The result is false when no hero has one to lose.
Handler loseTrait(float badChance) {
    return [=](const Occasion&) {
        std::vector<HeroData*> living;
        for (HeroData* hero : PlayerManager::sharedInstance()->getSelectedHeroList()) {
            if (!hero->isDead()) living.push_back(hero);
        }
        // Without the shuffle the loss would keep falling on the first hero of the selection who
        // has a fitting trait.
        random::shuffle(living);
        for (HeroData* hero : living) {
            // Rolled anew for each hero. With a badChance of 0.7, a roll of 0.8 asks for a good
            // trait and a roll of 0.5 for a bad one. With 1 the first test fails, so the trait
            // asked for is bad and no random number is drawn.
            const bool good = badChance < 1 && random::unit() >= badChance;
            if (const CharactorData* lost = hero->getRandomCharactor(good)) {
                takeTrait(*hero, *lost);
                return true;
            }
        }
        return false;
    };
}

// A roll that favours bad traits is saved at once, so that quitting does not undo it.
Handler rollTrait(enumRollCharactor mode, float chance, EnumGoodOrBad filter = EnumGoodOrBad::Either) {
    return [=](const Occasion&) { return presentation().tryGainCharactor(mode, chance, filter, mode == FavourBad); };
}

// Two separate draws: an even one picks the mode, then tryGainCharactor applies the 0.5. Each mode
// therefore gets through that chance about a quarter of the time, and just the FavourBad result is
// saved.
bool rollEitherTrait(const Occasion& occasion) {
    return rollTrait(random::unit() < 0.5f ? FavourGood : FavourBad, 0.5f)(occasion);
}

Handler drawTrait(EnumGoodOrBad pool, float chance) {
    return [=](const Occasion&) {
        // With a chance of 0.3, a roll of 0.3 or more ends the event here, and the tutorial ends
        // it whatever the roll.
        if (battle::isTutorial() || random::unit() >= chance) return false;
        HeroData* hero = PlayerManager::sharedInstance()->getRandomSelectedHero();
        if (!hero) return false;
        const int id = DropsManager::getRandomCharactorId(false, pool == EnumGoodOrBad::Good);
        if (const charactorInfo* row = GameData::getCharactorInfoFromMap(id)) giveTrait(*hero, *row);
        // True once a hero was found, even if the drawn id has no row and no trait was given.
        return true;
    };
}

// ---- Health

Handler healParty(float fraction) {
    // The fraction is copied into the handler and again into the function run for each hero, so
    // neither refers to a parameter that no longer exists when the event fires.
    return always([=](const Occasion&) { forEachHero([=](RoundActor* hero) { hero->recover(fraction, false); }); });
}

Handler healNeediest(float fraction) {
    return always([=](const Occasion&) {
        if (!battle::world()) return;
        // Only the living compete for the healing. When getHealTarget returns null nobody is
        // healed, yet the event still counts as having happened.
        if (RoundActor* hero = MonsterManager::getHealTarget(battle::world()->livingOf(EnumCampMask::HeroMask))) {
            hero->recover(fraction, false);
        }
    });
}

// The unit in which spikes hurt and shrines shield.
float spikeStrength() {
    // Grows slowly with difficulty: 111 at 0, 116 at 50, 121 at 100.
    return static_cast<float>(111 + 0.1 * drops().getDifficult());
}

void shieldParty(const Occasion&) {
    constexpr int kRounds = 100;
    forEachHero([](RoundActor* hero) {
        // Worth four spikes of count 1: at difficulty 50 that is 4 * 116 = 464.
        hero->pushBuff(Buff::createBuff(BuffShield, EnumBuffEffectType::BuffBenefit, 4 * spikeStrength(), kRounds),
                       false);
    });
}

// The outcome is kept before the heroes move back to their standing slots, and they move whether
// or not anyone was revived.
bool reviveOne(const Occasion&) {
    const bool revived = presentation().reviveHero(nullptr, 0.7f, {});
    if (ScrollMapScene* screen = dungeonScreen()) screen->moveAllHeroToStandSlot(false);
    return revived;
}

// ---- Traps

void spring(RoundActor& hero, const char* sound) {
    battle::playSound(sound);
    hero.runAction(Shake::createWithStrength(0.2f, 10, 5));
}

// Damage from a trap on the map. The shield takes its part first, health loses the rest, and a
// hero killed by it is buried on the map at once. The sound and the shake follow even when the
// shield took everything.
void spike(RoundActor& hero, float damage) {
    if (hero.getIsDead()) return;

    int absorbed = 0;
    if (Buff* shield = hero.heldBuff(BuffShield)) {
        // The shield works on whole numbers, so the fraction is cut off here. absorbDamage lowers
        // the entries and returns what it took: 116 against a shield with 100 left gives 100
        // absorbed and 16 for the hero.
        std::vector<int> hits = {static_cast<int>(damage)};
        absorbed = shield->absorbDamage(hits);
        damage = static_cast<float>(std::reduce(hits.begin(), hits.end()));
    }
    // Health changes before the bar is redrawn. When nothing is left of the damage, updateHP is
    // not called and the hero cannot count as killed.
    const bool killed = damage > 0 && hero.updateHP(damage, EDamageType::Damage, true, false);
    if (damage > 0) hero.showDamageAndUpdateHpBar(damage, EDamageType::Damage, true);
    if (absorbed > 0) hero.showDamageAndUpdateHpBar(static_cast<float>(absorbed), EDamageType::Absorbed, true);
    if (killed) {
        cue::death(&hero);
        cue::buryOnMap(&hero);
    }

    spring(hero, "trap_zhenci");
    // The rest belongs to the tutorial: it shows the lesson about traps and releases the move
    // button if the map controls exist.
    if (!battle::isTutorial()) return;
    TutorialManager::getInstance()->showTutorial(tutorial::kTrapHurt, false, 1);
    if (MapControlDialog* hud = CastleUIManager::sharedInstance()->getMapControlDialog()) hud->releaseMoveBtn();
}

// The share is of full health, not of what is left, so a wounded hero can die of it. It is cut to
// a whole number: 0.15 of 333 is 49.95 and deals 49.
void spikeByShare(RoundActor& hero, float fraction) {
    spike(hero, std::trunc(fraction * hero.getMaxHP()));
}

void spikeLivingHero(const Occasion& occasion) {
    if (RoundActor* hero = formation().getRandomAliveHero()) {
        // With a count of 2 at difficulty 50 this is 2 * 116 = 232 damage before the shield.
        spike(*hero, static_cast<float>(occasion.count) * spikeStrength());
    }
}

// It may find only a hero that is dead already.
void spikeAnyHero(const Occasion&) {
    // Without a battle world the list is empty, and the test below keeps random::index from being
    // asked to choose among nothing.
    const RefVector<RoundActor> heroes = battle::world() ? battle::world()->heroList : RefVector<RoundActor>{};
    if (!heroes.empty()) spikeByShare(*heroes[random::index(static_cast<int>(heroes.size()))], 0.4f);
}

// Dead heroes are visited too, but spike returns at once for them.
Handler spikeParty(float fraction) {
    return always([=](const Occasion&) { forEachHero([=](RoundActor* hero) { spikeByShare(*hero, fraction); }); });
}

Handler woundTrap(EnumBuffID wound, const char* sound) {
    return always([=](const Occasion&) {
        RoundActor* hero = formation().getRandomAliveHero();
        if (!hero) return;
        const auto difficulty = static_cast<float>(drops().getDifficult());
        // Both strength and length grow with difficulty: at 10 the wound has strength 50 and lasts
        // 15 rounds.
        hero->pushBuff(Buff::createBuff(wound, EnumBuffEffectType::BuffHarm, 4 * difficulty + 10, difficulty + 5),
                       true);
        presentation().showEffectLabel(hero, Buff::getFontTexture(wound));
        spring(*hero, sound);
    });
}

// ---- Loot

void addItem(const Occasion& occasion, int unitId, int count) {
    ItemObject* found = ItemObject::create(unitId, 1);
    if (!found) return;
    found->setCount(count);
    occasion.loot.push_back(found);
}

Handler giveItem(int unitId) {
    return always([=](const Occasion& occasion) { addItem(occasion, unitId, 1); });
}

Handler giveFood(int minimum, int range) {
    return always([=](const Occasion& occasion) { DropsManager::dropsFood(minimum, range, occasion.loot); });
}

Handler giveMaterials(int minimum, int range) {
    return always([=](const Occasion& occasion) {
        // With a minimum of 2 and a range of 3 this gives 2, 3 or 4 pieces, since the index runs
        // from 0 to range - 1. The material is drawn afresh for each piece.
        for (int left = minimum + random::index(range); left > 0; --left) {
            DropsManager::add2ContainerNoRepeat(occasion.loot,
                                                ItemObject::create(DropsManager::getRandomMaterial(), 1));
        }
    });
}

// The common base of the gold and water events, taken one level above the unlocked one so that
// both grow with the player's progress.
int levelMoney() {
    return DropsManager::getLevelDropMoney(DropsManager::getCenterEquipmentLevel(mapModel().getUnlockLevel() + 1));
}

// Fractions are dropped: half of 301 gives 150.
Handler giveGold(double share) {
    return always(
        [=](const Occasion& occasion) { addItem(occasion, item::kGold, static_cast<int>(levelMoney() * share)); });
}

// Small amounts are raised to 1 so that the event does not hand out an empty item: a base of 1000
// with a share of 0.3 comes to 0.6, which would be cut to 0.
Handler giveWater(float share) {
    constexpr float kWaterPerGold = 0.002f;
    return always([=](const Occasion& occasion) {
        addItem(occasion, item::kWater,
                std::max(1, static_cast<int>(static_cast<float>(levelMoney()) * kWaterPerGold * share)));
    });
}

// Without a node nothing drops, but the handler still returns true, so a second handler joined to
// it by both runs all the same.
Handler nodeDrops(int times) {
    return always([=](const Occasion& occasion) {
        for (int i = 0; occasion.node && i < times; ++i)
            drops().dropItemForMapNode(occasion.node, occasion.loot, nullptr);
    });
}

struct QualityRoll {
    int quality;
    // The chance of this roll alone, which matters only if the rolls listed before it failed.
    float chance;
    bool onlyAtFairDifficulty;  // not on a level below the party's
};

// The first roll that succeeds decides; without one the piece is of the lowest magic quality.
Handler giveEquipment(std::vector<QualityRoll> rolls) {
    return always([rolls = std::move(rolls)](const Occasion& occasion) {
        // Each roll draws its own number, so the order in the table matters and the rarest quality
        // comes first. For event 308 at fair difficulty that is 1% for quality 4, 6% of the
        // remaining 99% for quality 3, then 16% of what is left for quality 2. Below fair
        // difficulty only the 16% roll can succeed.
        const auto won = std::ranges::find_if(rolls, [](const QualityRoll& roll) {
            return random::unit() < roll.chance && (!roll.onlyAtFairDifficulty || drops().getRelativeDifficult() >= 0);
        });
        DropsManager::getRandomEquipmentByDiscovery(occasion.loot, mapModel().getUnlockLevel(),
                                                    won == rolls.end() ? 1 : won->quality, enumDropFrom::DFEvent, 0);
    });
}

// The second handler runs only if the first returned true. Both are captured by copy, since the
// references may name temporaries of the table's initializer.
Handler both(const Handler& first, const Handler& second) {
    return [=](const Occasion& occasion) { return first(occasion) && second(occasion); };
}

// ---- Ambushes

using Group = MapManager::UnitIds;
using GroupPicker = std::function<void(Group&)>;

// A picker fills the group when the ambush fires, not when the table is built, so it uses the map
// as it is at that moment.
GroupPicker monsters(int strengthen) {
    return [=](Group& group) { mapModel().getRandomMonsterGroup(group, strengthen); };
}

GroupPicker humans(int count, int strengthen) {
    return [=](Group& group) { mapModel().getRandomHumanGroup(group, count, strengthen); };
}

void eliteOrMonsters(Group& group) {
    if (mapModel().getRandomBossGroup(group, EnumMonsterType::Elite)) return;
    // The fallback must start from an empty group, whatever the failed pick left in it.
    group.clear();
    mapModel().getRandomMonsterGroup(group, 2);
}

// Like eliteOrMonsters, but the ordinary monsters that stand in are strengthened by 4 instead of
// 2.
void hiddenBossOrMonsters(Group& group) {
    if (mapModel().getHideBossGroup(group)) return;
    group.clear();
    mapModel().getRandomMonsterGroup(group, 4);
}

// The node decides if there is one. Otherwise the position picks the place within the floor and
// room now on screen. A zero position is reported, but a cell is still computed from it.
int cellOf(const Occasion& occasion, const ScrollMapScene& screen) {
    if (occasion.node) return occasion.node->getCellId();
    if (occasion.position == Vec2()) battle::report("happenPos != Point::ZERO");
    return MapManager::getCellIndex(screen.getcurrentFloor(), screen.getcurrentRoom(),
                                    MapManager::getRoomLocByPos(occasion.position));
}

Handler ambush(const GroupPicker& pick, float hpFactor = 1) {
    return always([=](const Occasion& occasion) {
        // Monsters need the map on screen to get a cell. Without it none are created, though the
        // event still counts as having happened.
        const ScrollMapScene* screen = dungeonScreen();
        if (!screen) return;
        Group group;
        pick(group);
        mapModel().createMonsterRuntime(cellOf(occasion, *screen), group, true, hpFactor);
    });
}

// Built on the first call and then shared by all triggers. A handler must therefore keep no state
// between events; whatever differs from one to the next comes in through the Occasion. Id 0 is a
// known event that does nothing and returns false, unlike an id missing from the table.
const std::map<int, Handler>& mapEvents() {
    static const std::map<int, Handler> events = {
        {0, [](const Occasion&) { return false; }},
        {1, bless(enumBless::Luck)},
        {2, bless(enumBless::Attack)},
        {3, bless(enumBless::DeathResistance)},
        {4, bless(enumBless::Health)},
        {7, bless(enumBless::GreaterDeathResistance)},
        {9, bless(enumBless::Accuracy)},
        {10, bless(enumBless::Healing)},
        {11, bless(enumBless::Protection)},
        {12, bless(enumBless::Speed)},

        {100, loseTrait(1)},
        {101, rollTrait(FavourBad, 0.5f)},
        {102, rollTrait(FavourBad, 1)},
        {103, rollTrait(FavourGood, 0.5f)},
        {104, rollTrait(FavourGood, 1)},
        {105, rollEitherTrait},
        {106, loseTrait(0.7f)},
        {107, drawTrait(EnumGoodOrBad::Bad, 0.1f)},
        {108, drawTrait(EnumGoodOrBad::Bad, 0.3f)},
        {109, drawTrait(EnumGoodOrBad::Bad, 0.5f)},
        {110, drawTrait(EnumGoodOrBad::Good, 0.3f)},
        {111, rollTrait(FavourBad, 1, EnumGoodOrBad::Bad)},

        {200, healParty(0.15f)},
        {201, healParty(0.3f)},
        {202, healParty(0.5f)},
        {203, always(spikeLivingHero)},
        {206, woundTrap(BuffBleed, "trap_bushoujia")},
        {207, woundTrap(BuffPoison, "trap_dumogu")},
        {208, always(shieldParty)},
        {209, reviveOne},
        {210, healNeediest(0.15f)},
        {211, healNeediest(0.3f)},
        {212, healNeediest(0.5f)},
        {213, spikeParty(0.15f)},
        {214, spikeParty(0.25f)},
        {215, always(spikeAnyHero)},

        {300, giveFood(1, 3)},
        {301, giveFood(3, 6)},
        {302, giveFood(6, 9)},
        {303, giveItem(item::kEmber)},
        {304, giveMaterials(1, 2)},
        {305, giveMaterials(2, 3)},
        {306, both(nodeDrops(1), giveEquipment({{4, 0.01f, true}, {2, 0.07f, true}}))},
        {307, nodeDrops(1)},
        {308, giveEquipment({{4, 0.01f, true}, {3, 0.06f, true}, {2, 0.16f, false}})},
        {309, giveEquipment({{3, 0.05f, true}, {2, 0.15f, false}})},
        {310, giveGold(0.5)},
        {311, giveGold(2)},
        {320, giveWater(0.3f)},
        {321, giveWater(0.6f)},
        {322, giveWater(1)},
        {400, nodeDrops(3)},
        {401, nodeDrops(1)},

        {500, ambush(monsters(0))},
        {501, ambush(monsters(4))},
        {502, ambush(monsters(4), 0.7f)},
        {503, ambush(monsters(4), 0.4f)},
        {504, ambush(humans(4, 0))},
        {505, ambush(humans(3, 3))},
        {506, ambush(humans(4, 4))},
        {507, ambush(humans(4, 4), 0.7f)},
        {600, ambush(eliteOrMonsters)},
        {601, ambush(hiddenBossOrMonsters)},

        {700, giveItem(item::kLuckCharm)},
        {701, giveItem(item::kHealthCharm)},
        {702, giveItem(item::kDamageCharm)},
    };
    return events;
}

}  // namespace

// The result is the handler's own. An id that is not in the table is reported and counts as having
// happened.
bool BattleUIManager::triggerEvent(int id, ScrollMapNode* node, Loot& loot, int count, Vec2 position) {
    const auto found = mapEvents().find(id);
    if (found != mapEvents().end()) return found->second({node, loot, count, position});

    battle::report(formatText("triggerEvent %d", id));
    return true;
}

bool BattleUIManager::tryGainCharactor(enumRollCharactor mode, float chance, EnumGoodOrBad filter, bool save) {
    // A chance of 0 never passes, and a chance of 1 passes as long as the roll stays below 1.
    if (chance <= random::unit()) return false;

    std::vector<int> candidates;
    drops().rollCharactor(mode, candidates, false);
    if (filter != EnumGoodOrBad::Either) {
        // Drops the traits of the other kind. For event 111, which wants bad ones, a good trait
        // gives true != false and is erased, while a bad one gives false != false and stays.
        std::erase_if(candidates,
                      [=](int id) { return CharactorData::isGoodChara(id) != (filter == EnumGoodOrBad::Good); });
    }
    // With no candidate left no hero is drawn. The return that follows also guarantees a list that
    // is not empty for the random index below.
    HeroData* hero = candidates.empty() ? nullptr : PlayerManager::sharedInstance()->getRandomSelectedHero();
    if (!hero) return false;

    const charactorInfo* row =
        GameData::getCharactorInfoFromMap(candidates[random::index(static_cast<int>(candidates.size()))]);
    if (!row) return false;
    giveTrait(*hero, *row);
    // giveTrait changes the hero only in memory, so a result that must outlast quitting is written
    // here.
    if (save) PlayerManager::sharedInstance()->saveHero(hero);
    return true;
}

// Reaches the enemies now on the field, living or dead. Those that join later do not get the
// trait.
void BattleUIManager::addCharactorToMonster(int traitId) {
    formation().runEveryRoleByMask(EnumCampMask::EnemyMask, [=](RoundActor* enemy) { enemy->addCharactor(traitId); });
}
