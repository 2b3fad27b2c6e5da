/*
 * Three tours that picture the battle screen: a staged fight with four monsters, an ambush in a
 * dungeon, and a staged fight with a giant. Still pictures are taken while the game waits for
 * orders. Close-ups are caught while the auto button lets the fight run by itself, and a second
 * tap on it hands the orders back.
 */
#include "app/Loading.h"
#include "battle/BattleServices.h"
#include "config/ids/Careers.h"
#include "config/ids/Traits.h"
#include "model/CharactorData.h"
#include "model/HeroData.h"
#include "player/PlayerManager.h"
#include "tests/play/BattleErrands.h"
#include "tests/play/Explorer.h"
#include "tests/play/Journeys.h"
#include "tests/play/Tour.h"
#include "tests/play/TownErrands.h"

namespace {

using battle::control;
using battle::formation;

constexpr int kLevel = 12;

// Opens the test battle and fills it by hand, four heroes first and then the monsters in the order
// given, each in the next free slot. The scene has to be there before units are loaded, and the
// restart comes last so that the fight begins with all of them.
void stageBattle(play::Driver& driver, std::initializer_list<int> monsters) {
    Loading::gotoLoadingScene(JUMP_TEST_BATTLE);
    driver.waitFor("RoundBattleScene");
    for (const int id : {career::kCrusader, career::kAssassin, career::kGunner, career::kPriest}) {
        HeroData* hero = PlayerManager::sharedInstance()->createHero(id, true, "", kLevel, 0);
        for (SkillData* skill : hero->getSkills()) skill->setLevel(1);
        formation().loadUnit2BattleGround(RoundActor::create(hero), battle::kNextFreeSlot);
    }
    for (const int id : monsters) {
        formation().loadUnit2BattleGround(formation().createActor(id, 0, true, kLevel), battle::kNextFreeSlot);
    }
    control().restartGame();
}

void settleOnOrders(play::Driver& driver) {
    play::waitForOrders(driver);
    driver.wait(1.5f);
}

void pictureCloseUp(play::Driver& driver, const std::string& name,
                    const std::function<bool(const RoundActor&)>& wanted) {
    driver.waitUntil([] { return !control().getIsInCloseUp(); }, "the end of a close-up");
    driver.waitUntil([&] { return control().getIsInCloseUp() && wanted(*control().getControlActor()); }, name, 120);
    driver.wait(0.22f);
    driver.picture(name);
}

const play::Tour kBattle("battle", [](play::Driver& driver) {
    play::enterCastle(driver);
    stageBattle(driver, {20100, 21700, 20000, 20300});
    settleOnOrders(driver);
    driver.picture("battle-orders");
    play::expectFillsStripUnderWalls(driver, "RoundBattleDialog/skirt");

    // Held down, not tapped: the detail is pictured with the finger still on the button, and the
    // release has to come before the next tap.
    driver.press(*driver.locate("skillbtn_0"));
    driver.wait(0.8f);
    driver.picture("battle-skill-detail");
    driver.release();
    driver.tap("Button_exchange");
    driver.wait(0.4f);
    driver.picture("battle-swap");

    // Shown by a direct call, so that the tour need not wait for a trait to act in the fight. Both
    // pictures are of this one call, the first after 1 second and the second after 2.7.
    battle::presentation().showCharactorInfo(control().getControlActor(), CharactorData::create(trait::kProtector));
    driver.wait(1);
    driver.picture("battle-trait");
    driver.wait(1.7f);
    driver.picture("battle-talk");

    driver.tap("Button_auto");
    pictureCloseUp(driver, "battle-attack", [](const RoundActor& actor) { return actor.isOnHeroSide(); });
    pictureCloseUp(driver, "battle-enemy-attack", [](const RoundActor& actor) { return !actor.isOnHeroSide(); });
    // A hero's turn alone is not enough: the selected skill must also be aimed at something other
    // than enemies, or this would be another picture of an attack.
    pictureCloseUp(driver, "battle-support", [](const RoundActor& actor) {
        return actor.isOnHeroSide() && !isAimedAtEnemies(actor.getSelectedSkill()->getTargetType());
    });
    driver.tap("Button_auto");
    settleOnOrders(driver);
    driver.picture("battle-under-way");
});

const play::Tour kAmbush("battle-dungeon", [](play::Driver& driver) {
    play::enterCastle(driver);
    play::enterDungeon(driver, 1);
    play::springAmbush(driver);
    settleOnOrders(driver);
    driver.picture("battle-dungeon");
    play::expectFillsStripUnderWalls(driver, "RoundBattleDialog/skirt");

    // Counted before any order is given. With three enemies at the start, first blood is when two
    // or fewer are living; the loop also ends if no more orders are asked for.
    const std::size_t enemies = battle::world()->enemyList.size();
    const auto firstBlood = [=] { return battle::world()->livingOf(EnumCampMask::EnemyMask).size() < enemies; };
    while (!firstBlood() && play::waitForOrders(driver)) play::giveOrders(driver);
    driver.wait(0.2f);
    driver.picture("battle-kill");
});

const play::Tour kGiant("battle-giant", [](play::Driver& driver) {
    play::enterCastle(driver);
    // Set before the battle scene is loaded, for the tour taps the developer panel's button in it.
    PlayerManager::sharedInstance()->setIsGmShow(true);
    stageBattle(driver, {22000});
    settleOnOrders(driver);
    driver.picture("battle-giant");
    driver.tap("developerPanelButton");
    driver.wait(0.3f);
    driver.picture("battle-developer-panel");
    driver.tap("developerPanelButton");
    driver.tap("Button_auto");
    // The heroes fight on their own too, so their close-ups have to be passed over.
    pictureCloseUp(driver, "battle-giant-attack", [](const RoundActor& actor) { return actor.isGiant(); });
});

}  // namespace
