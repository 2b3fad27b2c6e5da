/*
 * Plays the town's services through a scripted driver: the hospital, the inn, the hunting ground,
 * the training ground, the graveyard and the report shown when days have passed. A test enters the
 * castle with the whole town built, sets up heroes, gold or items directly, then opens a building
 * and works it by taps and drags. Results are read back both from the screen and from the shared
 * services: hero status, gold, water, items. Setup comes before the building opens wherever the
 * dialog has to show it. Tests of what is saved run two games on one temporary folder, the second
 * standing for a restart.
 */
#include "battle/skill/SkillData.h"
#include "castle/buildings/HeroSlots.h"
#include "castle/buildings/HospitalDialog.h"
#include "castle/buildings/InnDialog.h"
#include "castle/buildings/SkillTrian.h"
#include "castle/heroes/WorkPlace.h"
#include "config/GameData.h"
#include "model/CharactorData.h"
#include "storage/HeroDAO.h"
#include "tests/castle/TownPlay.h"

using namespace engine;
using namespace play;
using namespace services;

namespace {

// The trait that the hospital tests give to hero 0 and have cured. chooseCure spells the number
// out again in its selector, so the two must change together.
constexpr int kAilment = 201;

// Leaves the hospital open with hero 0 and its ailment chosen but nothing paid, so the caller's
// next tap on the pay button is what starts the cure.
void chooseCure(Driver& driver) {
    enterCastle(driver, kWholeTown);
    hero(0).addCharactorById(kAilment);
    openBuilding(driver, building::kHospital, "HospitalDialog");
    tapHead(driver, 0);
    driver.tap("trait_201");
}

// The buildings' gold price: the coin 26 wide, then the plain number, the pair centred on its place in whole points.
void expectGoldPrice(const Node& place, int amount) {
    ASSERT_EQ(place.getChildren().size(), 1U);
    const Node& pair = *place.getChildren().front();
    const Sprite* coin = nullptr;
    const Label* number = nullptr;
    for (const Node* part : pair.getChildren()) {
        // The two tests are independent and keep the first match, so the coin and the number are
        // found in whichever order they were added.
        if (!coin) coin = dynamic_cast<const Sprite*>(part);
        if (!number) number = dynamic_cast<const Label*>(part);
    }
    // A failed ASSERT returns from this helper alone, before the null pointers are used; the
    // calling test goes on.
    ASSERT_TRUE(coin && number);
    EXPECT_EQ(number->getString(), std::to_string(amount));
    EXPECT_EQ(number->getFontName(), "res/fonts/King_Arthur_Legend.ttf");
    EXPECT_EQ(number->getFontSize(), 18);
    EXPECT_EQ(number->getTextColor(), (Color{232, 210, 156}));
    EXPECT_EQ(number->getStyle().outline, 0);
    EXPECT_FLOAT_EQ(coin->getBoundingBox().size.width, 26);
    // The number starts 34 points right of the coin's left edge, which leaves 8 after a coin of
    // 26. Half the pair is cut to whole points: a number 41 wide gives (41 + 34) / 2 = 37, so the
    // coin stands at -37 and the number at -3.
    const int half = (static_cast<int>(number->getBoundingBox().size.width) + 34) / 2;
    EXPECT_EQ(coin->getPosition(), Vec2(static_cast<float>(-half), 0));
    EXPECT_EQ(number->getPosition(), Vec2(static_cast<float>(34 - half), 0));
    EXPECT_EQ(coin->getAnchorPoint(), anchor::kLeft);
    EXPECT_EQ(number->getAnchorPoint(), anchor::kLeft);
}

// Looks at direct children only and compares the name of the sprite's frame. Sprites without a
// frame are passed over, and null means that the picture is not there.
const Node* pictureIn(const Node& slot, const std::string& picture) {
    for (const Node* child : slot.getChildren()) {
        const auto* sprite = dynamic_cast<const Sprite*>(child);
        if (sprite && sprite->getSpriteFrame() && sprite->getSpriteFrame()->name == picture) return sprite;
    }
    return nullptr;
}

// Takes the first direct child that is a label, so it holds only while the days left are the first
// label in the slot. Null means that no days are shown.
const Label* daysLeftIn(const Node& slot) {
    for (const Node* child : slot.getChildren()) {
        if (const auto* days = dynamic_cast<const Label*>(child)) return days;
    }
    return nullptr;
}

// The half second lets the report go before the next tap, which could otherwise land on it.
void closeReport(Driver& driver) {
    driver.tap("HeroCureInfo/btnClose");
    driver.wait(0.5f);
}

TEST(Hospital, ACureIsPaidOnceRunsItsDaysAndIsReported) {
    playGame([](Driver& driver) {
        chooseCure(driver);
        // The price depends on the hero's level, so it is worked out before the cure and used
        // twice: for the figure on the button and for the gold that leaves the purse.
        const int price = static_cast<int>(HospitalDialog::curePrice(hero(0).getLevel()));
        expectGoldPrice(*Driver::find("LC_Button_gougou")->find("price_loc"), price);
        const int purse = gold();
        doubleTap(driver, "LC_Button_gougou");
        // The patient lies under the hospital's cover and blanket, with the days left above it.
        const Node* bed = Driver::find<HospitalDialog>("HospitalDialog")->find("Node_1");
        for (const char* picture : {"cover_hospital.png", "yiyuan_2.png"}) {
            const Node* shown = pictureIn(*bed, picture);
            ASSERT_NE(shown, nullptr) << picture;
            EXPECT_EQ(shown->getPosition(), Vec2(0, -45)) << picture;
            EXPECT_EQ(shown->getAnchorPoint(), anchor::kBottom) << picture;
        }
        const Label* days = daysLeftIn(*bed);
        ASSERT_NE(days, nullptr);
        EXPECT_EQ(days->getPosition(), Vec2(0, 100));
        EXPECT_EQ(days->getStyle().outline, 0);
        // Two taps went to the button, yet one price is gone: a second payment would leave purse -
        // 2 * price.
        EXPECT_EQ(gold(), purse - price);
        EXPECT_EQ(hero(0).getAppointStatus(), AppointHealing);
        // The hero is now in treatment, so touching its head has to bring the refusal that names
        // its work place instead of choosing it again.
        tapHead(driver, 0);
        EXPECT_TRUE(isTold("currentHeroIsBusy", hero(0).getName(), workPlace(hero(0))));
        leaveBuilding(driver, "HospitalDialog");

        // The length of the stay comes from the trait's own data, so a change to that table needs
        // no change here.
        returnAfter(driver, GameData::getCharactorInfoFromMap(kAilment)->cure_time);
        EXPECT_TRUE(Driver::sees("HeroCureInfo/=" + CharactorData::create(kAilment)->getNameStr()));
        EXPECT_FALSE(hero(0).getCharactorById(kAilment));
    });
}

TEST(Hospital, TakesNothingFromAShortPurseAndRefundsNothing) {
    playGame([](Driver& driver) {
        chooseCure(driver);
        // One gold is below the price but not zero, so a purse that was emptied or driven negative
        // would show in the check below.
        setGold(1);
        driver.tap("LC_Button_gougou");
        EXPECT_TRUE(isTold("moneyNotEnough"));
        EXPECT_EQ(gold(), 1);
        EXPECT_EQ(hero(0).getAppointStatus(), AppointStandby);

        setGold(10000);
        driver.tap("LC_Button_gougou");
        // Read after the payment, so the equality at the end means that calling the cure off gives
        // nothing back.
        const int purse = gold();
        // A tap on the occupied bed calls the cure off: the hero is free again and still has the
        // ailment.
        driver.tap("Node_1/slot_button");
        EXPECT_EQ(hero(0).getAppointStatus(), AppointStandby);
        EXPECT_TRUE(hero(0).getCharactorById(kAilment));
        EXPECT_EQ(gold(), purse);
    });
}

TEST(Hospital, APanelThatSlidesAwayDoesNothing) {
    playGame([](Driver& driver) {
        chooseCure(driver);
        const int purse = gold();
        const Node* payButton = Driver::find("LC_Button_gougou");
        // Hero 0 is already chosen, and this second click sends the panel away. Calling the dialog
        // directly and touching the button with no wait between puts the touch in the middle of
        // the slide.
        Driver::find<HospitalDialog>("HospitalDialog")->onClickedItem(&hero(0));
        tapAtOnce(driver, payButton->getWorldBox().center());
        EXPECT_EQ(gold(), purse);
        EXPECT_EQ(hero(0).getAppointStatus(), AppointStandby);
    });
}

TEST(Inn, AHeroDraggedToABedPaysForABedAndWakesWhole) {
    playGame([](Driver& driver) {
        enterCastle(driver, kWholeTown);
        // Only hero 1 is hurt. Hero 0 stays whole so that its tap just below meets the refusal for
        // guests who need no rest.
        hero(1).setCurrentHp(maxHp(hero(1)) / 2);
        openBuilding(driver, building::kInn, "InnDialog");
        tapHead(driver, 0);
        EXPECT_TRUE(isTold("currentHeroIsNotNeedRelax"));
        tapHead(driver, 1);
        // The chosen hero first sits at Node_1, which the inn offers by itself; Node_8 is a bed,
        // as the status AppointInnBed shows further down.
        driver.drag(*driver.locate("Node_1"), *driver.locate("Node_8"));
        const Node* bed = Driver::find<InnDialog>("InnDialog")->find("Node_8");
        EXPECT_EQ(bed->getLocalZOrder(), 999);
        const Node* price = nullptr;
        for (const Node* child : bed->getChildren()) {
            // The price has no name to search by, so it is recognised by its exact place over the
            // bed. Moving it in the layout makes this lookup fail first.
            if (child->getPosition() == Vec2(0, 83)) price = child;
        }
        ASSERT_NE(price, nullptr);
        EXPECT_EQ(price->getLocalZOrder(), 999);
        ASSERT_NE(daysLeftIn(*bed), nullptr);
        EXPECT_EQ(daysLeftIn(*bed)->getPosition(), Vec2(0, 53));
        EXPECT_EQ(daysLeftIn(*bed)->getLocalZOrder(), 999);
        EXPECT_EQ(daysLeftIn(*bed)->getStyle().outline, 0);

        const int purse = gold();
        doubleTap(driver, "Node_8/slot_button");
        EXPECT_EQ(hero(1).getAppointStatus(), AppointInnBed);
        EXPECT_EQ(gold(), purse - InnDialog::getTreatmentPrice(AppointInnBed, hero(1).getLevel()));
        leaveBuilding(driver, "InnDialog");

        // A bed gives back 24 parts of 100 a day: from half, two days reach 98 and the third makes
        // the guest whole.
        returnAfter(driver, 3);
        EXPECT_TRUE(
            Driver::sees("HeroCureInfo/=" + formatText(kit::uiText("cureComplete"), static_cast<int>(maxHp(hero(1))))));
        EXPECT_EQ(hero(1).getAppointStatus(), AppointStandby);
    });
}

// The badge of the guest's pastime lies over its head; the days left stand above it with room to read, in a script
// whose letters reach below the line as well.
TEST(Inn, AGuestsDaysLeftStandClearOfTheBadgeUnderThem) {
    for (const char* language : {"ru", "en"}) {
        DriverOptions options;
        options.language = language;
        playGame(
            [language](Driver& driver) {
                enterCastle(driver, kWholeTown);
                // A fifth of full health keeps the guest in for several days, so that there is a
                // count to show above the badge.
                hero(1).setCurrentHp(maxHp(hero(1)) / 5);
                openBuilding(driver, building::kInn, "InnDialog");
                tapHead(driver, 1);
                doubleTap(driver, "Node_1/slot_button");
                const Node* bed = Driver::find<InnDialog>("InnDialog")->find("Node_1");
                const auto* badge = dynamic_cast<const Sprite*>(pictureIn(*bed, "inn_wine.png"));
                const Label* days = daysLeftIn(*bed);
                ASSERT_TRUE(badge && days) << language;
                // The ink box covers the letters as drawn, not the label's nominal line box, and
                // is carried into world coordinates before its lower edge is set against the
                // painted top of the badge.
                const Rect words = days->getWorldTransform().apply(days->getInkBox());
                // The gap asked for grows with the letters: a font size of 20 would need at least
                // 4 points.
                EXPECT_GE(words.minY() - HeroSlots::paintedTop(*badge), days->getFontSize() * 0.2f)
                    << language << ": \"" << days->getString() << "\" touches the badge";
            },
            options);
    }
}

TEST(Inn, DoesNotBringBackAGuestWhoWasDismissed) {
    playGame([](Driver& driver) {
        enterCastle(driver, kWholeTown);
        hero(1).setCurrentHp(maxHp(hero(1)) / 2);
        // The id is kept before the dismissal, because the hero object must not be relied on
        // afterwards.
        const int guest = hero(1).getGlobalId();
        openBuilding(driver, building::kInn, "InnDialog");
        tapHead(driver, 1);
        driver.tap("Node_1/slot_button");
        profile().fireHero(&hero(1));
        driver.wait(1);
        // The seat may still refer to the dismissed guest, so it is tapped again and a question,
        // if one comes, is answered with yes. This drives the path that could write the hero back.
        driver.tap("Node_1/slot_button");
        if (Driver::sees("YesNoDialog")) driver.tap("LC_yes_btn");
        // Asks the storage and not the roster: a late save of the guest would put its record back
        // there even though the roster no longer lists it.
        EXPECT_FALSE(HeroDAO::selectHeroByGlobalId(guest));
    });
}

TEST(Inn, AGuestKeepsItsSeatAndADropOutsideEndsThePick) {
    playGame([](Driver& driver) {
        enterCastle(driver, kWholeTown);
        for (const int index : {0, 1}) hero(index).setCurrentHp(1);
        openBuilding(driver, building::kInn, "InnDialog");
        tapHead(driver, 0);
        driver.tap("Node_1/slot_button");
        tapHead(driver, 1);
        // Node_1 is already taken by hero 0, so the drop must leave hero 1 where it was, at
        // Node_2.
        driver.drag(*driver.locate("Node_2"), *driver.locate("Node_1"));
        setGold(0);
        // The refusal for want of gold shows that hero 1 is still on offer at Node_2. With gold in
        // the purse this tap would have booked the stay and spoiled the check of its status.
        driver.tap("Node_2/slot_button");
        EXPECT_TRUE(isTold("moneyNotEnough"));
        EXPECT_EQ(hero(0).getAppointStatus(), AppointInnWine);
        EXPECT_EQ(hero(1).getAppointStatus(), AppointStandby);

        // This point lies on no seat. The drop has to clear the hero's prepared mark and take away
        // the seat's button, or the hero would stay half chosen.
        driver.drag(*driver.locate("Node_2"), {200, 400});
        EXPECT_FALSE(hero(1).getIsPrepared());
        EXPECT_FALSE(Driver::sees("Node_2/slot_button"));
    });
}

TEST(HuntingGround, RefusesWhatIsShortAndPaysAFinishedHunt) {
    playGame([](Driver& driver) {
        enterCastle(driver, kWholeTown);
        openBuilding(driver, building::kHunting, "HunterDialog");
        // No zone is chosen yet, so the pick is refused with that reason. The zone in panel_3 then
        // refuses for level, and panel_1 for having fewer than three hunters.
        tapHead(driver, 0);
        EXPECT_TRUE(isToasted(kit::uiText("select_hunt_zone")));
        driver.tap("panel_3");
        tapHead(driver, 0);
        EXPECT_TRUE(isToasted(formatText(kit::uiText("level_requirement"), 15)));
        driver.tap("panel_1");
        driver.tap("LC_Button");
        EXPECT_TRUE(isToasted(kit::uiText("atLeast3")));

        pickFirstFour(driver);
        EXPECT_NE(Driver::find("panel_1/Node_1/headicon"), nullptr);
        // The second tap lands when the hunt may already have begun. The hunters must still be
        // away afterwards, so it may not call them back.
        doubleTap(driver, "LC_Button");
        EXPECT_EQ(hero(0).getAppointStatus(), AppointStandby) << "the fourth pick pushes out the first";
        for (const int index : {1, 2, 3}) EXPECT_EQ(hero(index).getAppointStatus(), AppointHunting1);
        leaveBuilding(driver, "HunterDialog");

        returnAfter(driver, 5);
        EXPECT_TRUE(Driver::sees("=" + kit::uiText("huntComplete")));
        closeReport(driver);
        // An empty bag gives the catch room, so the fall in free places measures what the hunt
        // brought.
        inventory().clearAllItemGOs(ContainerBag, true);
        const int room = inventory().getEmptyCount(ContainerBag);
        openBuilding(driver, building::kHunting, "HunterDialog");
        driver.tap("panel_1");
        driver.tap("=" + kit::uiText("hunt_btn_gain"));
        EXPECT_LT(inventory().getEmptyCount(ContainerBag), room);
        EXPECT_EQ(hero(1).getAppointStatus(), AppointStandby);
    });
}

// A hero whom the keep sent on a journey by itself is in none of the town's buildings, so the refusal says where.
TEST(HuntingGround, ARefusalNamesWhereABusyHeroIs) {
    playGame([](Driver& driver) {
        enterCastle(driver, kWholeTown);
        hero(0).setAppointStatus(AppointOutdoor);
        // Starting the wait today leaves the whole journey ahead, which is the 7 in the expected
        // words.
        hero(0).setStartWatingDay(profile().getDay());
        openBuilding(driver, building::kHunting, "HunterDialog");
        driver.tap("panel_1");
        tapHead(driver, 0);
        std::string journey = kit::uiText("appoint_outdoor");
        // Cuts trailing spaces so that the bracket follows the word as it does in the toast. If
        // there is nothing but spaces, npos + 1 wraps to 0 and the whole string goes.
        journey.erase(journey.find_last_not_of(' ') + 1);
        const std::string place = kit::bracketed(journey, formatText(kit::uiText("leftTime"), 7));
        const std::string refusal = formatText(kit::msgText("currentHeroIsBusy"), hero(0).getName(), place);
        // Without this check the next one could pass on a message that silently drops the place,
        // since both sides are built from the same text.
        EXPECT_NE(refusal.find(place), std::string::npos) << "the words have a place for the place";
        EXPECT_TRUE(isToasted(refusal)) << refusal;
    });
}

// A finished hunt's catch that finds the bag and the warehouse full is kept, through a restart, until there is room;
// meanwhile the zone bears a mark, asks for no heroes, and the town marks the hunting ground.
TEST(HuntingGround, KeepsACatchThatFindsNoRoomUntilThereIsRoom) {
    // Declared outside both games, so the folder lives through the first and the second opens the
    // same save.
    const TempFolder save;
    const auto collect = [](Driver& driver) {
        openBuilding(driver, building::kHunting, "HunterDialog");
        driver.tap("panel_1");
        driver.tap("=" + kit::uiText("hunt_btn_gain"));
    };
    // The header can be on screen with other words, so being visible is not enough: its text must
    // also be the one that the configuration gives for asking for heroes.
    const auto asksForHeroes = [] {
        const auto* header = Driver::find<Text>("LC_info_selecthero");
        return header && header->isVisible() &&
               header->getString() == config().getTesselUIInfo("tesselUIText", "HunterDialog", "LC_info_selecthero");
    };
    playGame(save, [&](Driver& driver) {
        enterCastle(driver, kWholeTown);
        openBuilding(driver, building::kHunting, "HunterDialog");
        driver.tap("panel_1");
        pickFirstFour(driver);
        doubleTap(driver, "LC_Button");
        leaveBuilding(driver, "HunterDialog");
        returnAfter(driver, 5);
        closeReport(driver);
        // Filled after the hunt is over and before the catch is collected. Both containers must be
        // full, because room in the warehouse would let the catch in.
        fillUp(ContainerBag);
        fillUp(ContainerWareHouse);

        collect(driver);
        EXPECT_EQ(hero(1).getAppointStatus(), AppointStandby) << "the hunters are home";
        EXPECT_TRUE(Driver::sees("=" + kit::msgText("notEnoughSpaceDropItem")));
        EXPECT_TRUE(Driver::sees("panel_1/catch_mark"));
        EXPECT_FALSE(asksForHeroes());
        // Declines the question about the lack of space, which clears the way for the tap on hero
        // 0.
        driver.tap("LC_no_btn");
        tapHead(driver, 0);
        EXPECT_EQ(hero(0).getAppointStatus(), AppointStandby) << "no new hunt over a waiting catch";
    });
    playGame(save, [&](Driver& driver) {
        enterCastle(driver, kWholeTown);
        // Only the bag is emptied. The catch left over from the first game must now arrive there,
        // and the mark on the zone must go.
        inventory().clearAllItemGOs(ContainerBag, true);
        const int room = inventory().getEmptyCount(ContainerBag);
        collect(driver);
        EXPECT_LT(inventory().getEmptyCount(ContainerBag), room);
        EXPECT_FALSE(Driver::sees("panel_1/catch_mark"));
        EXPECT_TRUE(asksForHeroes());
    });
}

// The hunt's button looks ready only when three hunters are picked, and calling a hunt back, which loses its days and
// its catch, is asked first.
TEST(HuntingGround, LooksReadyWithThreeAndAsksBeforeCallingAHuntBack) {
    playGame([](Driver& driver) {
        enterCastle(driver, kWholeTown);
        openBuilding(driver, building::kHunting, "HunterDialog");
        driver.tap("panel_1");
        const auto looksReady = [] { return Driver::find<Button>("LC_Button")->isBright(); };
        tapHead(driver, 0);
        EXPECT_FALSE(looksReady());
        pickFirstFour(driver);
        EXPECT_TRUE(looksReady());
        driver.tap("LC_Button");
        ASSERT_EQ(hero(1).getAppointStatus(), AppointHunting1);
        // A second's pause makes the next tap a new decision and not the tail of a double tap,
        // which must leave a fresh hunt running.
        driver.wait(1);

        driver.tap("LC_Button");
        ASSERT_TRUE(Driver::sees("LC_no_btn")) << "a call-back is asked first";
        EXPECT_EQ(hero(1).getAppointStatus(), AppointHunting1);
        // Refusing must change nothing; after another pause the same question is answered with
        // yes, and the three hunters come home at once.
        driver.tap("LC_no_btn");
        EXPECT_EQ(hero(1).getAppointStatus(), AppointHunting1);
        driver.wait(1);
        driver.tap("LC_Button");
        driver.tap("LC_yes_btn");
        for (const int index : {1, 2, 3}) EXPECT_EQ(hero(index).getAppointStatus(), AppointStandby);
    });
}

TEST(HuntingGround, CallsOffAHuntWhenAHunterIsDismissed) {
    const TempFolder save;
    playGame(save, [](Driver& driver) {
        enterCastle(driver, kWholeTown);
        openBuilding(driver, building::kHunting, "HunterDialog");
        driver.tap("panel_1");
        pickFirstFour(driver);
        doubleTap(driver, "LC_Button");
        // Pointers are taken before the dismissal, since the places in the roster can shift once
        // hero 1 has left it and hero(2) might then be someone else.
        const std::array others{&hero(2), &hero(3)};
        // As from the hero sheet, which opens over the building.
        profile().fireHero(&hero(1));
        for (const HeroData* hunter : others) EXPECT_EQ(hunter->getAppointStatus(), AppointStandby);
        // Two hunters remain, one short of a hunt, so the button must refuse and neither of them
        // may set out.
        doubleTap(driver, "LC_Button");
        EXPECT_TRUE(isToasted(kit::uiText("atLeast3")));
        for (const HeroData* hunter : others) EXPECT_EQ(hunter->getAppointStatus(), AppointStandby);
    });
    playGame(save, [](Driver& driver) {
        enterCastle(driver, kWholeTown);
        openBuilding(driver, building::kHunting, "HunterDialog");
        // The second game reads the saved state: a hunter stored as still hunting would show here,
        // although the first game had it right in memory.
        for (const HeroData* hunter : profile().getRoster()) EXPECT_EQ(hunter->getAppointStatus(), AppointStandby);
    });
}

TEST(HuntingGround, ZonesAreHitWhereTheyAreDrawnOnANarrowScreen) {
    playGame([](Driver& driver) {
        enterCastle(driver, kWholeTown);
        // The scale is set before the dialog opens, so that its layout is made for it. The
        // selected mark appears only if the touch area follows the drawn panel.
        ui().setScaleFactor(0.6f);
        openBuilding(driver, building::kHunting, "HunterDialog");
        driver.tap("panel_2");
        EXPECT_TRUE(Driver::sees("panel_2/selected"));
    });
}

TEST(TrainingGround, NamesWhatIsMissingThenTakesBooksFromBagAndWarehouse) {
    playGame([](Driver& driver) {
        enterCastle(driver, kWholeTown);
        SkillData& skill = *hero(0).getSkills().at(0);
        const int book = SkillTrian::getBookIdByRoleId(hero(0).getUnitId());
        inventory().clearAllItemGOs(ContainerBag, true);
        // At level 3 the next step takes 7 books, the figure that the sums at the end rest on.
        skill.setLevel(3);
        openBuilding(driver, building::kTraining, "SkillTrian");
        tapHead(driver, 0);
        // Looked at after the figures are written again, as a skill's touch does.
        const auto looksReady = [&] {
            driver.tap("Sprite_3_1");
            return Driver::find<Button>("upgrade_panel/Button_upgrade")->isBright();
        };
        // The order of the && matters: looksReady first has the figures written again, then the
        // dim button is tapped, and only then is the toast looked for. A dim button still answers
        // a tap with its reason.
        const auto isRefusedWith = [&](const char* key, const auto&... arguments) {
            return !looksReady() && driver.tap("Button_upgrade") && isTold(key, arguments...);
        };

        // Shortages are named one at a time: hero level, then gold, then books. Each is put right
        // before the next is tested, since an earlier one would hide it.
        hero(0).setLevel(6);
        EXPECT_TRUE(isRefusedWith("heroLevelNotEnough"));
        hero(0).setLevel(20);
        setGold(0);
        EXPECT_TRUE(isRefusedWith("moneyNotEnough"));
        setGold(100000);
        giveItem(book, 3);
        EXPECT_TRUE(isRefusedWith("notEnoughBook", "Articles of the Order"));
        EXPECT_EQ(inBag(book), 3);

        giveItem(book, 50, ContainerWareHouse);
        EXPECT_TRUE(looksReady());
        doubleTap(driver, "Button_upgrade");
        EXPECT_EQ(skill.getSkillLevel(), 4);
        // The charge is that of level 7, not of the hero's level 20 nor of the skill's own level.
        EXPECT_EQ(gold(), 100000 - SkillTrian::getUpdateSkillGold(7));
        EXPECT_EQ(inBag(book), 0);
        // The bag is used up first: of the 7 books 3 come from it and 4 from the warehouse, so 50
        // - 4 = 46 stay.
        EXPECT_EQ(inWarehouse(book), 46);

        for (const bool shown : {true, false}) {
            Driver::find<SkillTrian>("SkillTrian")->loadBtn(shown);
            EXPECT_EQ(Driver::sees("LC_skill_name"), shown);
        }
    });
}

TEST(TrainingGround, PutsLevelsBookCountAndDescriptionLinesWhereTheyBelong) {
    playGame([](Driver& driver) {
        enterCastle(driver, kWholeTown);
        hero(0).getSkills().at(0)->setLevel(3);
        openBuilding(driver, building::kTraining, "SkillTrian");
        tapHead(driver, 0);
        for (int slot = 1; slot <= 4; ++slot) {
            const Node* holder = Driver::find(formatText("Sprite_3_%d", slot));
            ASSERT_NE(holder, nullptr);
            // The level label carries the tag 2 in its holder. Casting a null child gives null
            // again, so a missing label is caught by the ASSERT below.
            const auto* level = dynamic_cast<const Label*>(holder->getChildByTag(2));
            ASSERT_NE(level, nullptr) << slot;
            EXPECT_EQ(level->getPosition(), Vec2(holder->getContentSize().width / 2, -10)) << slot;
            EXPECT_EQ(std::tuple(level->getLocalZOrder(), level->getFontSize(), level->getStyle().outline),
                      std::tuple(1, 18.0f, 0.0f))
                << slot;
        }

        // Each line hangs 18 points below the last thing drawn, its increase's arrow included.
        const Node* column = Driver::find("bg_0");
        const Node* previous = nullptr;
        int increases = 0;
        for (const Node* child : column->getChildren()) {
            const auto* line = dynamic_cast<const Text*>(child);
            // Green texts are the increases. Their own place is not checked, but they count as the
            // last thing drawn for the line that follows.
            if (line && line->getTextColor() != Color(0, 255, 0)) {
                const float top =
                    std::trunc(previous ? previous->getPositionY() : column->getContentSize().height - 20);
                EXPECT_EQ(line->getPositionY(), top - line->getContentSize().height - 18) << line->getString();
            }
            increases += dynamic_cast<const Sprite*>(child) ? 1 : 0;
            previous = child;
        }
        // Makes sure that an arrow was really among the children; otherwise the spacing rule for
        // increases would go untested.
        EXPECT_GT(increases, 0);

        // A book name that would run into its count pushes the count to 5 points after it.
        auto* name = Driver::find<Text>("lc_txt_book_name");
        // The large font makes the name wide enough to reach the count. The tap on the skill then
        // has the figures laid out again with it.
        name->setFontSize(90);
        driver.tap("Sprite_3_1");
        const Node* count = Driver::find("txt_book_need");
        // The right edge is the cut position plus the part of the width right of the anchor. With
        // the anchor at 0.5, x at 100.4 and a width of 81 it is 100 + 40.5, cut to 140; a count 30
        // wide and anchored at its middle then stands at 15 + 140 + 5 = 160.
        const float nameRight = std::trunc(name->getBoundingBox().size.width * (1 - name->getAnchorPoint().x) +
                                           std::trunc(name->getPositionX()));
        EXPECT_EQ(count->getPositionX(),
                  std::trunc(count->getAnchorPoint().x * count->getBoundingBox().size.width + nameRight + 5));
    });
}

// The fallen hero's gear stands in two rows: the level of each piece stays in sight, clear of the slots of the row
// below.
TEST(Graveyard, TheLevelsOfTheFallensGearStayClearOfTheRowBelow) {
    playGame([](Driver& driver) {
        enterCastle(driver, kWholeTown);
        profile().wearSuite(&hero(0), SuitesIndex::Green, 5);
        const HeroData& fallen = bury(0);
        openBuilding(driver, building::kGraveyard, "GraveYardDialog");
        driver.tap("ListView_2/Panel_2#0");
        driver.wait(0.5f);
        std::vector<const Node*> slots;
        for (int slot = 1; slot <= 6; ++slot) slots.push_back(Driver::find(formatText("equipslot_%d", slot)));
        // Climbs from the node through its parents, so it is true for the slot itself and for
        // whatever lies inside it.
        const auto holds = [](const Node& slot, const Node* node) {
            for (; node; node = node->getParent())
                if (node == &slot) return true;
            return false;
        };
        int levels = 0;
        for (const EnumEquipmentType piece : kEquipmentSlots) {
            const ItemGameObject* worn = fallen.getEquipment(piece);
            if (!worn) continue;
            for (const Node* part : worn->getNode()->getChildren()) {
                const auto* level = dynamic_cast<const Label*>(part);
                if (!level || level->getString().empty()) continue;
                ++levels;
                for (const Node* slot : slots) {
                    // A level may lie over its own slot, so that one is left out, as is a slot
                    // that was not found.
                    if (!slot || holds(*slot, level)) continue;
                    EXPECT_FALSE(slot->getWorldBox().intersects(level->getWorldBox()))
                        << level->getString() << " over " << slot->getName();
                }
            }
        }
        // Without this count the test would pass if no level labels were found at all.
        EXPECT_EQ(levels, 6);
    });
}

TEST(Graveyard, ADeleteQuestionTappedAwayLeavesTheShownHeroToBeRevived) {
    playGame([](Driver& driver) {
        enterCastle(driver, kWholeTown);
        // Once hero 0 is buried, this hero moves to the front and is buried next. Its higher level
        // gives it another revival price, so the water spent tells which of the two was revived.
        hero(1).setLevel(30);
        HeroData& shown = bury(0);
        const HeroData& other = bury(0);
        ASSERT_NE(shown.getGraveyardReviveWater(), other.getGraveyardReviveWater());
        setResource(enumResourceType::Water, 500);
        openBuilding(driver, building::kGraveyard, "GraveYardDialog");
        driver.tap("ListView_2/Panel_2#0");
        driver.tap("ListView_2/Panel_2#1/Button_del");
        // A touch outside the question dismisses it. The graveyard must then still hold the first
        // hero as the shown one, not the one whose deletion was asked about.
        driver.tap(Vec2{60, 400});
        driver.waitGone("YesNoDialog");

        const int price = shown.getGraveyardReviveWater();
        const Vec2 reviveButton = *driver.locate("Button_2_0_0");
        driver.tap(reviveButton);
        tapAtOnce(driver, *driver.locate("LC_yes_btn"));
        // The remembered point is touched again right after the yes, while the panel is moving,
        // and must not raise a second question.
        tapAtOnce(driver, reviveButton);
        EXPECT_FALSE(Driver::sees("YesNoDialog")) << "the panel is on its way up";
        EXPECT_EQ(water(), 500 - price);
        EXPECT_TRUE(contains(profile().getRoster(), &shown));
        EXPECT_EQ(shown.getCurrentHp(), maxHp(shown));
        EXPECT_TRUE(other.isDead());
    });
}

// A double tap on Yes pays and revives once. A quick tap on the close button after the one that asks passes through the
// question's new veil and closes the graveyard, and the question goes with it.
TEST(Graveyard, TheReviveQuestionAnswersOnceAndGoesWithTheGraveyard) {
    playGame([](Driver& driver) {
        enterCastle(driver, kWholeTown);
        HeroData& first = bury(0);
        const HeroData& second = bury(0);
        setResource(enumResourceType::Water, 500);
        openBuilding(driver, building::kGraveyard, "GraveYardDialog");
        driver.tap("ListView_2/Panel_2#0");
        const int price = first.getGraveyardReviveWater();
        driver.tap("Button_2_0_0");
        const Vec2 yes = *driver.locate("LC_yes_btn");
        for (int tapCount = 0; tapCount < 2; ++tapCount) {
            // Both taps fall within one step, with no frame between them for the question to
            // close, which is stricter than doubleTap.
            input().beginTouch(yes);
            input().endTouch(yes);
        }
        driver.wait(0.5f);
        EXPECT_EQ(water(), 500 - price);
        // Compares the raw pointers behind the roster's references: exactly one entry means that
        // the hero was not added twice.
        EXPECT_EQ(std::ranges::count(profile().getRoster(), &first, &RefPtr<HeroData>::get), 1);

        // The first hero has left the list, so the second now stands at index 0.
        driver.tap("ListView_2/Panel_2#0");
        const Vec2 close = *driver.locate("GraveYardDialog/btnClose");
        tapAtOnce(driver, *driver.locate("Button_2_0_0"));
        tapAtOnce(driver, close);
        driver.wait(0.5f);
        EXPECT_FALSE(Driver::sees("GraveYardDialog"));
        EXPECT_FALSE(Driver::sees("YesNoDialog")) << "the question goes with the graveyard";
        // Touches the place where yes used to be. If the question lived on unseen, this would
        // revive the second hero and spend water again.
        tapAtOnce(driver, yes);
        EXPECT_TRUE(second.isDead());
        EXPECT_EQ(water(), 500 - price);
    });
}

TEST(Graveyard, RecoveredGearAndADeletedHeroStayThatWayAfterARestart) {
    const TempFolder save;
    playGame(save, [](Driver& driver) {
        enterCastle(driver, kWholeTown);
        profile().wearSuite(&hero(0), SuitesIndex::Green, 5);
        const HeroData& fallen = bury(0);
        bury(0);
        openBuilding(driver, building::kGraveyard, "GraveYardDialog");
        driver.tap("ListView_2/Panel_2#0");
        // Nothing is selected yet, so the button asks for a piece of gear first. Slot 1, chosen
        // next, holds the weapon.
        driver.tap("Button_2");
        EXPECT_TRUE(isToasted(config().getBagInfo("select_recover_equip")));
        driver.tap("equipslot_1");
        fillUp(ContainerBag);
        driver.tap("Button_2");
        EXPECT_TRUE(isTold("notEnoughSpace"));

        // Leaves one free place, just enough for the weapon.
        fillUp(ContainerBag, 1);
        setResource(enumResourceType::Water, 0);
        driver.tap("Button_2");
        driver.tap("LC_yes_btn");
        EXPECT_TRUE(fallen.getEquipment(EnumEquipmentType::Weapon));
        driver.tap("LC_no_btn");  // to the offer of the store
        // The recovery question is still open behind the declined offer, so its yes can be tapped
        // again without asking anew.
        setResource(enumResourceType::Water, 500);
        driver.tap("LC_yes_btn");
        EXPECT_LT(water(), 500);

        driver.tap("ListView_2/Panel_2#1/Button_del");
        driver.tap("LC_yes_btn");
    });
    playGame(save, [](Driver& driver) {
        resumeGame(driver, "MainCastle");
        ASSERT_EQ(profile().getDeadHeroes().size(), 1u);
        // The weapon is gone from the fallen hero and the ring is not, so only the chosen piece
        // was recovered.
        EXPECT_FALSE(profile().getDeadHeroes()[0]->getEquipment(EnumEquipmentType::Weapon));
        EXPECT_TRUE(profile().getDeadHeroes()[0]->getEquipment(EnumEquipmentType::Ring));
        // The weapon took the one free place, and that too was saved.
        EXPECT_EQ(inventory().getEmptyCount(ContainerBag), 0);
    });
}

}  // namespace

// The steward's book dates its report as the town's calendar does, the months gone first, except in English, which
// gives the day first.
TEST(StewardsBook, DatesTheReportInItsLanguagesOrder) {
    const std::pair<const char*, const char*> kDates[] = {
        {"en", "Day {d}, months gone: {m}"},     {"de", "Monate vergangen: {m}, Tag {d}"},
        {"jp", "経過{m}か月、{d}日目"},          {"kr", "흐른 달: {m}, 이달 {d}일째"},
        {"ru", "Прошло месяцев: {m}, день {d}"}, {"cn", "已过{m}个月，第{d}日"},
        {"es", "Meses pasados: {m}, día {d}"},   {"fr", "Temps écoulé\u00a0: {m} mois, jour {d}"},
    };
    for (const auto& [language, date] : kDates) {
        DriverOptions options;
        options.language = language;
        playGame(
            [date = std::string(date), language = std::string(language)](Driver& driver) {
                enterCastle(driver, kWholeTown);
                // Passing more than a month makes both numbers tell: with a day count of
                // kDaysPerMonth + 3, one month is gone and it is day 4.
                returnAfter(driver, kDaysPerMonth + 3);
                std::string expected = date;
                // Days count from zero, hence the + 1. Each placeholder is three characters long,
                // and finding it by name lets the languages put day and month in either order.
                expected.replace(expected.find("{d}"), 3, std::to_string(profile().getDay() % kDaysPerMonth + 1));
                expected.replace(expected.find("{m}"), 3, std::to_string(profile().getDay() / kDaysPerMonth));
                EXPECT_EQ(driver.textOf("HeroCureInfo/LC_Text_day"), expected) << language;
            },
            options);
    }
}
