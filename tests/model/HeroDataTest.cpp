/*
 * Pins down how a hero's figures come about and how they survive storage: experience and levels,
 * equipment and suits, traits, price, blessings and health. Most tests recruit a hero, change it
 * through the calls the game uses and compare one kind of property, where Final is the hero at
 * home and Dungeon includes the blessings. Tests about the save call restart(), so that the hero
 * is read from its row again. Those about battles create a RoundActor from the hero and bring its
 * health back with loadBattleInfo().
 */
#include <fmt/format.h>

#include "app/Messages.h"
#include "battle/actor/RoundActor.h"
#include "battle/flow/GameControlManager.h"
#include "battle/skill/SkillData.h"
#include "config/ids/Traits.h"
#include "model/CharactorData.h"
#include "player/LevelTables.h"
#include "storage/DBManager.h"
#include "tests/model/ModelFixture.h"
#include "ui/UiKit.h"

namespace {

using enum EnumBaseProperty;

class Hero : public ModelFixture {
protected:
    static float final(const HeroData* hero, EnumBaseProperty property) {
        return hero->getProperty(property, PropComeFrom::Final);
    }
    // Puts a new piece of level 1 on the hero. The slot is not passed, so it follows from the
    // piece.
    static void wear(HeroData* hero, int unitId) {
        player().putEquipmentInContainer(hero, EquipmentObject::create(unitId, 1));
    }
};

TEST(LevelTables, FollowTheirCurves) {
    // A level beyond the last gets the last one's answer, so 99 gives the same total as 45.
    for (const auto& [level, total] :
         {std::pair{1, 0}, {2, 5}, {4, 277}, {10, 11402}, {20, 234412}, {45, 8651638}, {99, 8651638}}) {
        EXPECT_EQ(experienceTable(level), total) << level;
    }
    EXPECT_EQ(levelPriceTable(2), 1600);
    // 2304 is 1600 times 1.44.
    EXPECT_FLOAT_EQ(levelPriceTable(3), 2304);
    EXPECT_EQ(revivePriceTable(50), revivePriceTable(45));
}

TEST_F(Hero, GainsSeveralLevelsAtOnceAndStopsAtTheLast) {
    HeroData* hero = recruit();
    int upgrades = 0;
    engine::notifications().observe(hero, msg::kHeroUpgrade, [&] { ++upgrades; });
    hero->setCurrentHp(1);

    EXPECT_FALSE(hero->isCanUpgrade(4));
    // 277 is the whole sum for level 4, so three levels are gained in one call, with a single
    // notice. Health was set to 1 beforehand to show that the rise restores it.
    hero->gainExp(277);
    EXPECT_EQ(hero->getLevel(), 4);
    EXPECT_EQ(upgrades, 1);
    EXPECT_EQ(hero->getCurrentHp(), 140);

    // Added to the 277 already there, this would overflow an int, so the total has to stop short
    // of that. A negative gain then leaves it as it is.
    hero->gainExp(std::numeric_limits<int>::max());
    const int total = hero->getExp();
    hero->gainExp(-5);
    EXPECT_EQ(hero->getLevel(), kMaxHeroLevel);
    EXPECT_EQ(hero->getExp(), total);
    EXPECT_FALSE(hero->isCanUpgrade(1'000'000));
}

TEST_F(Hero, OnlyHealersTurnAttackIntoHealing) {
    HeroData* fighter = recruit(kFighter);
    HeroData* healer = recruit(kHealer);
    for (HeroData* hero : {fighter, healer}) wear(hero, kSword);

    // 55 is the hero's own attack and 12 the sword's. The healing is worked out from the sum, 0.3
    // of 67 or 20.1, so equipment counts towards it.
    EXPECT_EQ(final(healer, Attack), 55 + 12);
    EXPECT_FLOAT_EQ(final(healer, HealPoint), 0.3f * 67);
    EXPECT_EQ(final(fighter, HealPoint), 0);
}

TEST_F(Hero, SuitTiersBeginAtTwoFourAndAllPieces) {
    HeroData* hero = recruit();
    const int all = GameData::getSuitInfo(1)->total;
    for (int pieces = 1; pieces <= all; ++pieces) {
        // The pieces of the suit have consecutive ids, so each round adds the next one to those
        // already worn.
        wear(hero, kFirstSuitPiece + pieces - 1);
        EXPECT_EQ(final(hero, Attack), pieces >= 2 ? 75 : 55) << pieces;
        EXPECT_EQ(final(hero, HitRate), pieces >= 4 ? 0.1f : 0) << pieces;
        EXPECT_EQ(hero->getCharactorById(trait::kLifeSteal) != nullptr, pieces == all) << pieces;
    }

    hero->addCharactorById(trait::kMaimed);
    // Taking one piece off ends only the full suit's tier. Attack is still 75 with the bonus of
    // 20, and half of that is 37.5; halving the 55 first and adding the bonus after would give
    // 47.5.
    hero->setEquipment(EnumEquipmentType::Weapon, nullptr);
    EXPECT_EQ(hero->getCharactorById(trait::kLifeSteal), nullptr);
    EXPECT_EQ(final(hero, Attack), 37.5f) << "the trait halves the suit's bonus too";
}

TEST_F(Hero, AncientPiecesGrowWithTheirWearerAndStayGrown) {
    HeroData* hero = recruit();
    wear(hero, kAncientRing);
    hero->gainExp(experienceTable(10));

    const int identity = hero->getEquipment(EnumEquipmentType::Ring)->getItem()->getIdentity();
    // The ring is loaded again by its identity and not taken from the hero, so the test shows that
    // its growth was stored.
    const EquipmentObject* stored = ItemGOManager::loadEquipItemGO(identity)->getEquipment();
    EXPECT_EQ(stored->getLevel(), 10);
    EXPECT_EQ(stored->getProperty(Attack), 30);
}

TEST_F(Hero, PriceFollowsTraitsDownToAFifth) {
    // 400 is the plain price. 101 and 102 together add 160, 101 and 201 cancel each other, 210
    // takes 160 away, and the five in the last case stop at 80, a fifth of 400.
    const std::pair<std::string, int> cases[] = {
        {"", 400}, {"101:102:", 560}, {"101:201:", 400}, {"210:", 240}, {"201:202:203:210:211:", 80}};
    for (const auto& [traits, price] : cases) {
        HeroData* hero = HeroData::create(kFighter, 1);
        hero->setCharactorBySerialStr(traits);
        EXPECT_EQ(hero->getPrice(false), price) << traits;
    }
    EXPECT_EQ(HeroData::create(10003, 45)->getSellPrice(), 300000);
}

TEST_F(Hero, ADamagedTextLosesOnlyItsDamagedEntry) {
    HeroData* hero = recruit();
    wear(hero, kSword);
    const std::string sword = std::to_string(hero->getEquipment(EnumEquipmentType::Weapon)->getItem()->getIdentity());

    HeroData* read = HeroData::create(kFighter, 1);
    // Entries without a number on each side are dropped, and unlike in the traits below an empty
    // one does not end the reading, as 4_1 after it shows.
    read->setSkillBySerialStr("1_2:-1:x_y::3:987654_1:4_1", -1);
    // "x" is no number and the second 101 is a repeat, so both are dropped. 303 stands behind the
    // empty entry and is not reached.
    read->setCharactorBySerialStr("101:x:202:101::303:");
    // Only the last entry puts something on. The others name no slot (junk, x), a slot out of
    // range (99, -3) or a piece that is not found (555), and "0_" is an empty slot as it is
    // normally written.
    read->setEquipmentBySerialStr("0_:junk:x_" + sword + ":99_" + sword + ":-3_1:2_555:1_" + sword);
    read->setMapPropertyByStr("7");

    EXPECT_EQ(read->getSerialStrBySkill(), "1_2:4_1:987654_1:") << "a skill that the tables lack is kept";
    EXPECT_EQ(read->getSerialStrByCharactor(), "101:202:") << "the traits end at their first empty entry";
    EXPECT_EQ(read->getSerialStrByEquipment(), "0_:1_" + sword + ":2_:3_:4_:5_:6_:");
    EXPECT_EQ(read->getMapPropertyStr(), "0_10.000000_10.000000");
}

// A save from other tables, or tables that lost rows: what the hero's row names stays in it, to come back with them.
TEST_F(Hero, ARowKeepsThePiecesAndSkillsThatTheTablesLack) {
    HeroData* hero = recruit();
    wear(hero, kSword);
    wear(hero, kFirstSuitPiece + 1);
    const int sword = hero->getEquipment(EnumEquipmentType::Weapon)->getItem()->getIdentity();
    DBManager* save = DBManager::getInstance();
    // The piece stays in the save under an id that the tables lack, so it cannot be built when the
    // hero is read.
    save->excuteUpdate(fmt::format("UPDATE ItemObject SET ItemID = 29999 WHERE Identity = {}", sword));
    save->excuteUpdate(
        fmt::format("UPDATE Hero SET SkillStr = SkillStr || '987654_3:' WHERE GlobalID = {}", hero->getGlobalId()));
    // Reads the stored texts straight from the database, so the comparison does not pass through
    // the hero's own reading and writing.
    const auto row = [save] {
        const RowList rows = save->excuteQuery("SELECT EquipmentStr, SkillStr FROM Hero");
        return dataRows(rows).front().text("EquipmentStr") + " " + dataRows(rows).front().text("SkillStr");
    };
    const std::string before = row();

    restart();
    HeroData* read = player().getHeroDataByGlobalID(hero->getGlobalId());
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->getEquipment(EnumEquipmentType::Weapon));
    EXPECT_THAT(takeProblems(), testing::ElementsAre("[error]error unitid[29999]"));
    // Gaining experience and saving write the row again from a hero that could not load its sword.
    // That is the moment when the unknown piece and skill could be lost.
    read->gainExp(10);
    player().saveHero(read);
    EXPECT_EQ(row(), before);

    // With a known id in place again, the sword must return to the hero's hand with the same
    // identity.
    save->excuteUpdate(fmt::format("UPDATE ItemObject SET ItemID = {} WHERE Identity = {}", kSword, sword));
    restart();
    read = player().getHeroDataByGlobalID(hero->getGlobalId());
    ASSERT_TRUE(read->getEquipment(EnumEquipmentType::Weapon));
    EXPECT_EQ(read->getEquipment(EnumEquipmentType::Weapon)->getItem()->getIdentity(), sword);
}

TEST_F(Hero, WithoutAFighterInABattleAnswersFromItsOwnTables) {
    HeroData* gift = recruit();
    ui().pushUIStatus(UIStatusDungeonMap);
    // The status now says that a battle is on, though no fighter was made for this hero. Current
    // and Fighter must both fall back to its own 55.
    GameControlManager::sharedInstance()->setPlayerAction(PlayerAction::Battle);

    EXPECT_EQ(gift->getCurrentHp(false), 110);
    EXPECT_EQ(gift->getProperty(Attack, PropComeFrom::Current), 55);
    EXPECT_EQ(gift->getProperty(Attack, PropComeFrom::Fighter), 55);
    player().saveHero(gift);
}

TEST_F(Hero, BlessingsCountOnlyInADungeonAndOnlyTheGreaterOnePassesTheCap) {
    HeroData* hero = recruit();
    const auto strength = [](enumBless kind) { return GameData::getBlessInfoFromMap(static_cast<int>(kind))->value; };
    GameControlManager* control = GameControlManager::sharedInstance();
    control->addBless(enumBless::Attack, 2, false);
    control->addBless(enumBless::DeathResistance, 9, false);
    control->addBless(enumBless::GreaterDeathResistance, 1, false);
    // The blessings are already held, but no dungeon is open, so even the Dungeon figure stays at
    // 55.
    hero->caculateFinalProperty(false);
    EXPECT_EQ(hero->getProperty(Attack, PropComeFrom::Dungeon), 55);

    ui().pushUIStatus(UIStatusDungeonMap);
    hero->caculateFinalProperty(false);
    engine::Color color;
    // Blessings of a kind add up and do not compound: at a strength of 0.1, two of them would give
    // 55 times 1.2, or 66.
    EXPECT_FLOAT_EQ(hero->getProperty(Attack, PropComeFrom::Dungeon, &color),
                    55 * (1 + 2 * strength(enumBless::Attack)));
    EXPECT_EQ(color, engine::colors::kGreen);
    // The nine lesser blessings are held at the cap of 0.8, and the greater one is added on top of
    // it.
    EXPECT_FLOAT_EQ(hero->getProperty(DeathRes, PropComeFrom::Dungeon),
                    0.8f + strength(enumBless::GreaterDeathResistance));
    EXPECT_EQ(final(hero, Attack), 55);
}

// The health a blessing gave goes with it, from the fighter in the dungeon as from the hero at home.
TEST_F(Hero, HealthFallsWithAMaximumThatFalls) {
    HeroData* hero = recruit();
    player().getSelectedHeroList().push_back(hero);
    const float whole = final(hero, MaxHp);
    ui().pushUIStatus(UIStatusDungeonMap);
    GameControlManager* control = GameControlManager::sharedInstance();
    control->clearAllBless();
    control->setPlayerAction(PlayerAction::Idle);
    RoundActor* fighter = RoundActor::create(hero);
    const auto blessAndHeal = [&] {
        control->addBless(enumBless::Health, 1, false);
        // Without a real rise in the maximum, the checks that health falls back would pass without
        // proving anything.
        ASSERT_GT(fighter->getMaxHP(), whole);
        fighter->setCurrentHP(fighter->getMaxHP());
        hero->loadBattleInfo(fighter);
    };

    // The first round lets the blessing run out room by room while the fighter is there. The
    // second ends the run with the blessing still held, so only clearHeroDungeonInfo() can bring
    // the hero's health down.
    blessAndHeal();
    while (control->getBlessCount(enumBless::Health) > 0) control->updateBlessInfoCheckRoom();
    EXPECT_EQ(fighter->getMaxHP(), whole);
    EXPECT_EQ(fighter->getCurrentHP(), whole) << "not what it had under the blessing";
    hero->loadBattleInfo(fighter);
    EXPECT_EQ(hero->getCurrentHp(true), whole);

    blessAndHeal();
    player().clearHeroDungeonInfo();
    EXPECT_EQ(hero->getCurrentHp(true), whole) << "the run ended with the blessing still on";

    control->clearAllBless();
    ui().popUIStatus(true);
    // The excess is set at home, after the blessings and the dungeon status are gone, so nothing
    // justifies it when the row is read again.
    hero->setCurrentHp(whole * 2);
    player().saveHero(hero);
    const int id = hero->getGlobalId();
    restart();
    EXPECT_EQ(player().getHeroDataByGlobalID(id)->getCurrentHp(true), whole) << "a save from before the mend";
}

TEST_F(Hero, ALivingFighterComesBackWithAtLeastOnePoint) {
    HeroData* hero = recruit();
    RoundActor* fighter = RoundActor::create(hero);
    const CharactorData* lastResort = CharactorData::create(trait::kSelfDestruct);
    fighter->setCurrentHP(23);
    EXPECT_FALSE(lastResort->trigger(fighter));
    // 0.4 is alive for the fighter but would be 0 if cut to a whole number, and the hero would
    // come home dead. It comes back with 1 instead.
    fighter->setCurrentHP(0.4f);
    EXPECT_TRUE(lastResort->trigger(fighter));

    hero->loadBattleInfo(fighter);
    EXPECT_EQ(hero->getCurrentHp(), 1);
    EXPECT_FALSE(hero->isDead());
}

TEST_F(Hero, APickyEaterLosesOnlyOnFoodThatHealsAShare) {
    RoundActor* fighter = RoundActor::create(recruit(kFighter, 40));
    screen()->addChild(fighter);
    fighter->setCurrentHP(100);
    ItemObject* meal = ItemObject::create(kNails, 1);
    meal->setEffectStr("heal(30):dance(9):healpercent(10)[x]:healpoison[1]");
    // The fixed 30 counts in full, and only the share is reduced: a tenth of a maximum of 500 is
    // 50, and 0.6 of that is 30, so 100 becomes 160. Reducing both would give 148. The unknown
    // "dance" adds nothing.
    meal->runEffectAt(fighter, 0.6f);
    EXPECT_FLOAT_EQ(fighter->getCurrentHP(), 160);
}

}  // namespace
