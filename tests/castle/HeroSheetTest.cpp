/*
 * Plays the castle with a hero's sheet, the roster list and the bag open, and checks both what is
 * drawn and what happens to the hero's equipment, experience and name. A test enters the castle,
 * opens a screen from a HUD button, and then reads the live nodes or the player's data. Where a
 * result must outlast the session, two games share one save folder and the second reads what the
 * first left. The helpers that ask for the shown hero look the sheet up by name, so it has to be
 * open when they are called. Layout tests repeat over languages or window sizes.
 */
#include <functional>
#include <set>

#include "battle/skill/SkillData.h"
#include "castle/heroes/HeadListLayer.h"
#include "castle/heroes/HeroDetailDialog.h"
#include "castle/items/Bag.h"
#include "config/StringManager.h"
#include "config/ids/Items.h"
#include "model/HeroData.h"
#include "player/PlayerManager.h"
#include "tests/castle/TownPlay.h"
#include "tests/play/Belongings.h"
#include "tests/play/Journeys.h"
#include "tests/play/Overlaps.h"
#include "tests/play/Screen.h"
#include "tests/support/PlayFixture.h"
#include "ui/CastleUIManager.h"
#include "ui/MsgInfoBox.h"
#include "ui/UiKit.h"

using namespace play;

namespace {

// The tests need both rings to be wearable by the hero on the sheet, and the good one to win when
// the game picks a ring by itself. If either ring's data changes so that this no longer holds, the
// swap test fails.
constexpr int kPlainRing = 26003;
constexpr int kGoodRing = 26024;
constexpr int kGarrisonSword = 21005;

// The sheet is looked up afresh on each call, so the answer follows a change of hero, such as
// after a tap on another head or a dismissal. The result of the lookup is used at once, so the
// sheet must exist.
HeroData* shownHero() {
    return Driver::find<HeroDetailDialog>("HeroDetailDialog")->getHeroData();
}

// An empty slot gives 0, which lets the tests compare plain ids without handling a null piece.
int wornRing() {
    const ItemGameObject* ring = shownHero()->getEquipment(EnumEquipmentType::Ring);
    return ring ? ring->getItem()->getUnitID() : 0;
}

// The size that a caption's letters are drawn at, once set smaller to fit its width.
float drawnSize(const engine::Label& caption) {
    // A caption without a maximum width is never shrunk, so its own font size is the answer.
    float size = caption.getFontSize();
    if (caption.getMaxWidth() <= 0) return size;
    // Goes down one point at a time until the text fits. With a maximum width of 100, a caption of
    // 24 points that measures 108 at 24, 104 at 23 and 99 at 22 gives 22. The search stops at 1
    // even if the text is still too wide.
    while (size > 1 &&
           engine::measureText(caption.getString(), caption.getFontName(), size).width > caption.getMaxWidth())
        --size;
    return size;
}

// Opens the first hero's sheet in each language and hands it to `check`.
void onTheSheetIn(std::initializer_list<const char*> languages,
                  const std::function<void(Driver&, const char* language)>& check) {
    // The language is an option of the game's start, so every language gets a game of its own. A
    // failed ASSERT inside `check` returns from that callback only, and the loop goes on to the
    // next language.
    for (const char* language : languages) {
        DriverOptions options;
        options.language = language;
        playGame(
            [&check, language](Driver& driver) {
                enterCastle(driver);
                openFromHud(driver, "btn_juese");
                check(driver, language);
            },
            options);
    }
}

// Counts by the name's ending, so a figure of any row is included. Only visible nodes are
// searched, so 0 means that no comparison is in sight.
int comparisonsShown() {
    return static_cast<int>(std::ranges::count_if(
        screen::visibleNodes(), [](const engine::Node* node) { return node->getName().ends_with("_offset"); }));
}

TEST(HeroSheet, ComparesSwapsAndKeepsEquipment) {
    // Declared outside both games, so that the folder outlives the first one and the second loads
    // from it.
    const TempFolder save;
    playGame(save, [](Driver& driver) {
        enterCastle(driver);
        give(kPlainRing);
        give(kGoodRing);
        give(26007, 20);
        openFromHud(driver, "btn_beibao");
        // This piece asks for level 18, so the attempt must end in a message and leave the ring
        // slot empty.
        tapItem(driver, 26007);
        driver.tap("ItemBox/equip");
        driver.waitFor("=must be level 18");
        EXPECT_EQ(wornRing(), 0);

        // A tap on the empty slot chooses from the bag by itself, and with both rings there it
        // must take the better one.
        driver.tap("equipslot_6");
        EXPECT_EQ(wornRing(), kGoodRing);
        // With the good ring worn, selecting the plain one gives the sheet something to compare.
        // Refreshing for the same hero must neither drop nor double those figures, hence the exact
        // count.
        tapItem(driver, kPlainRing);
        const int compared = comparisonsShown();
        EXPECT_GT(compared, 0);
        Driver::find<HeroDetailDialog>("HeroDetailDialog")->refreshUI();
        EXPECT_EQ(comparisonsShown(), compared) << "the same hero keeps the comparison";
        // Equipping swaps the two rings: the plain one is worn, the good one goes back to the bag,
        // and the comparison ends with the selection.
        driver.tap("ItemBox/equip");
        EXPECT_EQ(comparisonsShown(), 0);
    });
    playGame(save, [](Driver& driver) {
        enterCastle(driver);
        openFromHud(driver, "btn_beibao");
        // The worn plain ring comes from the save of the first game, which leaves the good one
        // free for the next tap to pick.
        EXPECT_EQ(wornRing(), kPlainRing);
        driver.tap("LC_Button_equip_all");
        EXPECT_EQ(wornRing(), kGoodRing);
        const std::string nothingBetter = kit::msgText("nothingBetterToWear");
        // Checked between the two taps, because the first one did change the ring and must not
        // claim that nothing better was found.
        EXPECT_FALSE(isToasted(nothingBetter));
        driver.tap("LC_Button_equip_all");
        EXPECT_TRUE(isToasted(nothingBetter)) << "a second try says why nothing changed";
        driver.tap("LC_Button_unload_all");
        EXPECT_EQ(wornRing(), 0);
        // One of each ring makes 2, so neither was lost or doubled by the swaps and the unloading.
        EXPECT_EQ(countOf(kPlainRing) + countOf(kGoodRing), 2);

        ItemGOManager* items = ItemGOManager::getInstance();
        for (ItemGameObject* icon : items->getItemGOModel(ContainerBag)->getItemGOs()) {
            if (icon->getItem()->getUnitID() != kPlainRing) continue;
            // The ring goes to the last hero of the roster while the sheet shows another. It must
            // leave the bag without turning up in the slot of the hero on the sheet.
            items->exchangeContainer(icon, ContainerHero, static_cast<int>(EnumEquipmentType::Ring),
                                     PlayerManager::sharedInstance()->getRoster().back());
            // The move takes an icon out of the bag that this loop walks through, so the loop ends
            // here and does not step on.
            break;
        }
        EXPECT_EQ(countOf(kPlainRing), 0);
        EXPECT_EQ(wornRing(), 0) << "a move for another hero went to the one on the open sheet";
    });
}

TEST(HeroSheet, NamesATraitAt24PointsAndRaisesItsBubbleAboveThePress) {
    playGame([](Driver& driver) {
        enterCastle(driver);
        HeroData& hero = *PlayerManager::sharedInstance()->getRoster().front();
        hero.addCharactorById(101);
        openFromHud(driver, "btn_juese");
        driver.tap("head_0");
        auto* traits = Driver::find<engine::ListView>("HeroDetailDialog/charactor_panel");
        ASSERT_NE(traits, nullptr);
        ASSERT_GT(traits->getItemCount(), 0);
        engine::Widget* item = traits->getItem(0);
        const auto* name = dynamic_cast<const engine::Label*>(item->getChildByTag(1));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(std::tuple(name->getLocalZOrder(), name->getFontSize()), std::tuple(1, 24.0f));

        const engine::Vec2 press = item->getWorldBox().center();
        // The touch is held down while the bubble is examined, and is let go only after the last
        // check.
        engine::input().beginTouch(press);
        driver.wait(0.1f);
        engine::Node* scene = CastleUIManager::sharedInstance()->getMainScene();
        const engine::Node* bubble = scene->getChildByTag(tag::kBubble);
        ASSERT_NE(bubble, nullptr);
        const engine::Vec2 right = item->convertToWorldSpace(item->getContentSize().at(engine::anchor::kRight));
        const float pressY = scene->convertToNodeSpace(right + engine::Vec2(0, 20)).y;
        EXPECT_EQ(bubble->getAnchorPoint(), engine::anchor::kCenter);
        // The bubble is anchored at its centre, so adding half its height puts its lower edge 60
        // above the reference point. With that point at 400 and a bubble 100 high, the centre is
        // at 510 and the lower edge at 460.
        EXPECT_FLOAT_EQ(bubble->getPositionY(), pressY + bubble->getContentSize().height / 2 + 60);
        engine::input().endTouch(press);
    });
}

// A hero of many traits has a row that scrolls: wherever it stands, its chips stay inside the sheet's frame and the
// arrows that say it runs on cover none of them.
TEST(HeroSheet, ARowOfManyTraitsScrollsInsideItsFrame) {
    for (const char* language : {"de", "jp"}) {
        DriverOptions options;
        options.language = language;
        options.frameSize = {1024, 768};
        playGame(
            [](Driver& driver) {
                enterCastle(driver);
                HeroData& hero = *PlayerManager::sharedInstance()->getRoster().front();
                // Seven traits are added before the sheet opens, so that the row is built with
                // enough chips to need scrolling.
                for (const int trait : {101, 102, 103, 104, 105, 106, 107}) hero.addCharactorById(trait);
                openFromHud(driver, "btn_juese");
                driver.tap("head_0");
                auto* traits = Driver::find<engine::ListView>("HeroDetailDialog/charactor_panel");
                ASSERT_NE(traits, nullptr);
                const engine::Rect frame = Driver::find("HeroDetailDialog/bg")->getWorldBox();
                EXPECT_LE(traits->getWorldBox().maxX(), frame.maxX()) << "the row runs past the frame";
                // Eleven stops from 0 to 100, so chips are tested half scrolled in as well as at
                // both ends. The short step after each scroll lets the row take its new place
                // before the nodes are read.
                for (int percent = 0; percent <= 100; percent += 10) {
                    traits->scrollToPercentHorizontal(static_cast<float>(percent));
                    driver.step(2);
                    EXPECT_THAT(screen::textsUnderPictures(screen::visibleNodes()), testing::IsEmpty()) << percent;
                }
            },
            options);
    }
}

// A level of two figures stands apart from the word before it in every language.
TEST(HeadList, ALevelOfTwoFiguresStandsClearOfItsCaption) {
    for (const char* language : {"jp", "ru", "de"}) {
        DriverOptions options;
        options.language = language;
        playGame(
            [](Driver& driver) {
                enterCastle(driver);
                HeroData& hero = *PlayerManager::sharedInstance()->getRoster().front();
                // Adds just the missing part: if level 13 needs 5000 and the hero has 1200, it
                // gains 3800. That lands on the first point of the level, and the assertion below
                // confirms the two figures.
                hero.gainExp(HeroData::getLvNeedExp(13) - hero.getExp());
                ASSERT_EQ(hero.getLevel(), 13);
                openFromHud(driver, "btn_juese");
                driver.wait(1);
                const std::vector<engine::Node*> nodes = screen::visibleNodes();
                // Other texts on the screen may touch without failing this test. Only reports that
                // mention the level's node count, so the check depends on that name appearing in
                // the report's wording.
                const auto aboutLevel = [](const std::string& fault) {
                    return fault.find("info_lv") != std::string::npos;
                };
                for (const screen::Overlap& overlap : screen::overlappingTexts(nodes))
                    EXPECT_FALSE(aboutLevel(overlap.describe())) << overlap.describe();
                for (const std::string& fault : screen::crowdedTexts(nodes)) EXPECT_FALSE(aboutLevel(fault)) << fault;
            },
            options);
    }
}

TEST(HeadList, TheRosterStandsClearOfTheCornerButtons) {
    playAtSizes({engine::Size{1024, 768}, engine::Size{1363, 768}, engine::Size{1792, 768}}, [](Driver& driver) {
        enterCastle(driver);
        openFromHud(driver, "btn_juese");
        driver.wait(1);
        const HeadListLayer* list = services::ui().getHeadListLayer();
        ASSERT_NE(list, nullptr);
        const engine::Rect frame = list->frameBox();
        for (const char* corner : {"btn_help", "btn_shez"}) {
            const engine::Node* button = Driver::find<engine::Node>(corner);
            ASSERT_NE(button, nullptr);
            EXPECT_FALSE(frame.intersects(button->getWorldBox())) << "the roster covers " << corner;
        }
        // Heights grow upwards, so the roster's lower edge has to be at or above the upper edge of
        // the bar.
        EXPECT_GE(frame.minY(), services::ui().getBottomInfo()->getWorldBox().maxY())
            << "the roster covers the bottom bar";
        EXPECT_LE(frame.maxX(), engine::winSize().width) << "the roster runs off the window";
    });
}

TEST(HeadList, OpensWithADownArrowWhenSomeHeadsAreBelowTheFold) {
    // The two cases lie on either side of the limit: five heads fit without scrolling, the sixth
    // does not.
    const std::pair<int, bool> cases[] = {{5, false}, {6, true}};
    for (const auto& [heroes, arrow] : cases) {
        playGame([heroes, arrow](Driver& driver) {
            enterCastle(driver);
            PlayerManager& player = *PlayerManager::sharedInstance();
            // Heroes are only added below, never removed, so a starting roster larger than the
            // case asks for would test the wrong number.
            ASSERT_LE(std::ssize(player.getRoster()), heroes);
            while (std::ssize(player.getRoster()) < heroes) player.saveHero(player.createHero(100, true, "", 1, 50));
            openFromHud(driver, "btn_juese");
            driver.wait(1);
            EXPECT_EQ(driver.sees("HeadListLayer/Image_down"), arrow) << heroes << " heroes";
            EXPECT_FALSE(driver.sees("HeadListLayer/Image_up")) << heroes << " heroes";
        });
    }
}

TEST(HeadList, BadgesAHeroInATeamAtTheHeadsTopLeftWithAPlainNumber) {
    playGame([](Driver& driver) {
        enterCastle(driver);
        // Set before the list opens, so the head is built with its badge.
        PlayerManager::sharedInstance()->getRoster().front()->setTeamNumber(3);
        openFromHud(driver, "btn_juese");
        const engine::Node* head = Driver::find("HeadListLayer/head_0/Image_head");
        ASSERT_NE(head, nullptr);
        const engine::Node* badge = head->getChildByTag(102);
        ASSERT_NE(badge, nullptr);
        EXPECT_EQ(badge->getAnchorPoint(), engine::anchor::kTopLeft);
        // In the head's own coordinates the top left corner is x 0 and y equal to its height, and
        // the badge is pinned there by its own top left corner.
        EXPECT_EQ(badge->getPosition(), engine::Vec2(0, head->getContentSize().height));
        EXPECT_EQ(badge->getLocalZOrder(), 3);
        ASSERT_EQ(badge->getChildren().size(), 1U);
        const auto* number = dynamic_cast<const engine::Label*>(badge->getChildren()[0].get());
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->getString(), "3");
        // The figure stands two points above the badge's exact centre.
        EXPECT_EQ(number->getPosition(), badge->getContentSize().center() + engine::Vec2(0, 2));
        EXPECT_EQ(std::tuple(number->getFontSize(), number->getStyle().outline), std::tuple(24.0f, 0.0f));
    });
}

// A comparison's backdrop is taller than the gap between the rows, so the figures of the rows beside it must be drawn
// over it, never under it.
TEST(HeroSheet, AComparisonCoversNoFigureOfTheRowsBesideIt) {
    playGame([](Driver& driver) {
        enterCastle(driver);
        give(kGarrisonSword);
        openFromHud(driver, "btn_beibao");
        tapItem(driver, kGarrisonSword);
        // The check reads this list as the order of drawing: what comes before a comparison lies
        // under it, what comes after lies over it.
        const std::vector<engine::Node*> drawn = screen::visibleNodes();
        int compared = 0;
        for (auto chip = drawn.begin(); chip != drawn.end(); ++chip) {
            if (!(*chip)->getName().ends_with("_offset")) continue;
            const engine::Rect backdrop = (*chip)->getChildByName("grey_bottom")->getWorldBox();
            // Only nodes drawn before the comparison can be hidden by its backdrop, so the walk
            // stops at the comparison itself. Texts of another parent and empty texts are skipped.
            for (auto under = drawn.begin(); under != chip; ++under) {
                const auto* figure = dynamic_cast<const engine::Text*>(*under);
                if (!figure || figure->getParent() != (*chip)->getParent() || figure->getString().empty()) continue;
                EXPECT_FALSE(backdrop.intersects(figure->getWorldBox()))
                    << (*chip)->getName() << " covers " << figure->getName() << " \"" << figure->getString() << '"';
            }
            ++compared;
        }
        // Without this count the test would pass when no comparison was shown at all.
        EXPECT_GT(compared, 0);
    });
}

TEST(HeroSheet, WritesAComparisonAt24PointsOnAWideBackdropRightOfItsArrow) {
    playGame([](Driver& driver) {
        enterCastle(driver);
        give(kPlainRing);
        openFromHud(driver, "btn_beibao");
        tapItem(driver, kPlainRing);
        int compared = 0;
        for (const engine::Node* node : screen::visibleNodes()) {
            if (!node->getName().ends_with("_offset")) continue;
            const auto* amount = dynamic_cast<const engine::Text*>(node);
            ASSERT_NE(amount, nullptr) << node->getName();
            EXPECT_EQ(amount->getFontSize(), 24);
            EXPECT_EQ(amount->getLocalZOrder(), 20);
            const engine::Node* backdrop = amount->getChildByName("grey_bottom");
            ASSERT_NE(backdrop, nullptr);
            const engine::Size size = amount->getContentSize();
            // The backdrop is sized from the figure it belongs to: one of 40 by 20 gets a backdrop
            // of 120 by 36.
            EXPECT_EQ(backdrop->getContentSize(), engine::Size(size.width * 3, size.height * 1.8f));
            // Cuts off the seven characters of "_offset" to get the row's name, from which the
            // icon's name is built. A node called "row_offset" leads to "row_icon".
            const std::string row = node->getName().substr(0, node->getName().size() - 7);
            const engine::Node* icon = node->getParent()->getChildByName(row + "_icon");
            ASSERT_NE(icon, nullptr);
            // One step above the figure's 20, so the arrow is drawn over the wide backdrop that
            // hangs on the figure.
            EXPECT_EQ(icon->getLocalZOrder(), 21);
            ++compared;
        }
        EXPECT_GT(compared, 0);
    });
}

TEST(HeroSheet, StandsSkillIconsOnTheirCaptionsAndSpacesTheHelpParagraphsByTheirOwnRules) {
    playGame([](Driver& driver) {
        enterCastle(driver);
        openFromHud(driver, "btn_juese");
        driver.tap("Button_equip");
        auto* list = Driver::find<engine::ListView>("HeroDetailDialog/ListView");
        ASSERT_TRUE(list && list->getItemCount() > 0);
        for (const engine::Widget* item : list->getItems()) {
            // The order of an item's children matters here: the caption comes first and the icon
            // second.
            const auto* caption = dynamic_cast<const engine::Label*>(item->getChildren()[0].get());
            const engine::Node* icon = item->getChildren()[1];
            ASSERT_NE(caption, nullptr);
            EXPECT_EQ(caption->getFontName(), StringManager::kSystemFont);
            EXPECT_EQ(icon->getAnchorPoint(), engine::anchor::kBottom);
            // The icon's foot is 10 points above the caption's height, so a caption 20 high puts
            // it at 30.
            EXPECT_EQ(icon->getPosition(), engine::Vec2(38.5f, caption->getContentSize().height + 10));
        }

        // The first paragraph starts at the top; the stance help ends on its last paragraph, the property help on a
        // blank zone of five points.
        const auto lowestAndTopGap = [&](const char* area) {
            driver.tap(area);
            const auto* box = dynamic_cast<const engine::Node*>(
                CastleUIManager::sharedInstance()->getMainScene()->getChildByTag(tag::kCentredPanel));
            // An ASSERT cannot be used in a lambda that returns a value, so a missing panel is
            // recorded here and a pair of zeros is returned, which fails the comparison as well.
            EXPECT_NE(box, nullptr) << area;
            if (!box) return std::pair(0.0f, 0.0f);
            // Both marks start at the opposite edge, so that any paragraph moves them. Paragraphs
            // that reach from 20 to 275 in a panel 300 high give a lowest point of 20 and a top
            // gap of 25.
            float lowest = box->getContentSize().height;
            float highest = 0;
            for (const engine::Node* line : box->getChildren()) {
                lowest = std::min(lowest, line->getBoundingBox().minY());
                highest = std::max(highest, line->getBoundingBox().maxY());
            }
            const float topGap = box->getContentSize().height - highest;
            // Both helps are found by the same tag, so the first panel is hidden and given time to
            // go before the next is looked up.
            kit::hideCentred();
            driver.wait(0.5f);
            return std::pair(lowest, topGap);
        };
        EXPECT_EQ(lowestAndTopGap("Panel_stance_range"), std::pair(20.0f, 25.0f));
        EXPECT_EQ(lowestAndTopGap("Panel_skill_detail"), std::pair(30.0f, 25.0f));
    });
}

TEST(HeroSheet, BooksWithNowhereToGoAreAnnouncedInTheToastsTitle) {
    playGame([](Driver& driver) {
        enterCastle(driver);
        PlayerManager::sharedInstance()->setIsUnlcok(4, true);
        // With the bag and the warehouse both full, the books from a dismissal have no place left.
        fillUp(ContainerBag);
        fillUp(ContainerWareHouse);
        openFromHud(driver, "btn_juese");
        shownHero()->setExp(5000);
        driver.tap("Button_fire");
        driver.tap("LC_yes_btn");
        const std::string words = kit::msgText("notEnoughSpaceToUnLockHouse");
        // The words must match as the title with an empty text, so the same words in the toast's
        // body would not pass.
        EXPECT_TRUE(std::ranges::any_of(CastleUIManager::sharedInstance()->getPendingToasts(),
                                        [&](const MsgInfoBox* toast) { return toast->isSameMsg(words, ""); }));
        EXPECT_TRUE(Driver::sees("YesNoDialog"));
    });
}

TEST(HeroSheet, PutsAPieceDownFromItsWearerAfterTheSheetHasGone) {
    const TempFolder save;
    playGame(save, [](Driver& driver) {
        enterCastle(driver);
        give(kPlainRing);
        openFromHud(driver, "btn_juese");
        driver.tap("equipslot_6");
        // Taken while the sheet is open, because the lookup has nothing to find once it is hidden.
        // The hero is later handed to the item box directly, and so the piece still knows its
        // wearer.
        HeroData* wearer = shownHero();
        ItemGameObject* ring = wearer->getEquipment(EnumEquipmentType::Ring);
        ASSERT_TRUE(ring);
        CastleUIManager* ui = CastleUIManager::sharedInstance();
        ui->hideHeroDetail();
        driver.wait(1);
        // As a tap on the sheet while it slides away leaves it.
        ui->showItemGODetail(ring, {600, 400}, item_button::kPutDown, wearer);
        driver.tap("ItemBox/putDown");
        EXPECT_FALSE(wearer->getEquipment(EnumEquipmentType::Ring));
        EXPECT_EQ(countOf(kPlainRing), 1);
    });
    playGame(save, [](Driver& driver) {
        enterCastle(driver);
        // The second game proves that the change was saved: the ring is in the bag, and no hero in
        // the roster wears one.
        EXPECT_EQ(countOf(kPlainRing), 1);
        for (const HeroData* hero : PlayerManager::sharedInstance()->getRoster())
            EXPECT_FALSE(hero->getEquipment(EnumEquipmentType::Ring)) << hero->getName();
    });
}

TEST(HeroSheet, WearsAPieceInItsOwnSlotWhicheverItIsDroppedOn) {
    playGame([](Driver& driver) {
        enterCastle(driver);
        give(kPlainRing);
        openFromHud(driver, "btn_beibao");
        ItemGameObject* ring = Driver::find<Bag>("Bag")->getItemGO(1);
        // The experience text is no slot, so this drop must change nothing, and the same ring is
        // then dragged again.
        dragItem(driver, ring, driver.locate("exp_text").value());
        EXPECT_EQ(wornRing(), 0);
        // Slot 1 is not the ring's slot, which the other tests tap as slot 6, yet the ring must
        // end up where rings are worn.
        dragItem(driver, ring, driver.locate("equipslot_1").value());
        EXPECT_EQ(wornRing(), kPlainRing);
        EXPECT_EQ(countOf(kPlainRing), 0);
    });
}

TEST(HeroSheet, FollowsTheHeadListAndDismissesForBooks) {
    const TempFolder save;
    playGame(save, [](Driver& driver) {
        enterCastle(driver);
        give(item::kExpBook1000);
        give(kPlainRing);
        openFromHud(driver, "btn_juese");
        driver.tap("head_2");
        EXPECT_EQ(shownHero(), PlayerManager::sharedInstance()->getRoster()[2]);
        // Starting from 0 makes the 1000 read after opening the book come from the book alone.
        shownHero()->setExp(0);

        openFromHud(driver, "btn_beibao");
        tapItem(driver, item::kExpBook1000);
        driver.tap("ItemBox/open");
        // Puts the ring on the hero who is about to leave, which is what brings up the second
        // question about everything they wear.
        driver.tap("LC_Button_equip_all");
        const HeroData* leaver = shownHero();
        EXPECT_EQ(leaver->getExp(), 1000);
        driver.tap("Button_fire");
        driver.tap("LC_yes_btn");
        driver.waitFor("=everything they wear");
        driver.tap("LC_yes_btn");
        // Compares addresses only. The dismissed hero may no longer exist, so `leaver` must not be
        // followed from here on.
        EXPECT_NE(shownHero(), leaver);
    });
    playGame(save, [](Driver& driver) {
        enterCastle(driver);
        EXPECT_EQ(PlayerManager::sharedInstance()->getRoster().size(), 3u);
        // The 1000 points of experience come back as four of the smaller books. The large book was
        // used up, and the ring went with its wearer.
        EXPECT_EQ(countOf(item::kExpBook100), 4);
        EXPECT_EQ(countOf(item::kExpBook1000) + countOf(kPlainRing), 0);
    });
}

// The bag beside the sheet is drawn again once the hero has gone, even when the books went to the warehouse.
TEST(HeroSheet, BooksThatGoToTheWarehouseStillRedrawTheBagAfterTheDismissal) {
    playGame([](Driver& driver) {
        enterCastle(driver);
        openFromHud(driver, "btn_juese");
        shownHero()->setExp(1000);
        openFromHud(driver, "btn_beibao");
        ItemGOManager* items = ItemGOManager::getInstance();
        while (items->getItemGOModel(ContainerBag)->getEmptyCount() > 0) give(kPlainRing);
        // Has the bag draw the rings just given, so that the page noted next is the one on screen
        // before the dismissal.
        items->dispatchContentChangeEvent(ContainerBag);
        // Holding a reference keeps the old page in memory. If it were freed, the new page could
        // be created at the same address and the last comparison would take it for the old one.
        const engine::RefPtr<engine::Node> pageBefore(
            items->getItemGOModel(ContainerBag)->getItemGOs().front()->getNode()->getParent());
        const std::size_t roster = PlayerManager::sharedInstance()->getRoster().size();
        // The number of questions is not fixed, so each is answered with yes until none is left.
        driver.tap("Button_fire");
        while (Driver::sees("LC_yes_btn")) driver.tap("LC_yes_btn");
        EXPECT_EQ(PlayerManager::sharedInstance()->getRoster().size(), roster - 1);
        EXPECT_EQ(countOf(item::kExpBook100, ContainerWareHouse), 4);
        EXPECT_NE(items->getItemGOModel(ContainerBag)->getItemGOs().front()->getNode()->getParent(), pageBefore.get());
    });
}

TEST(HeroSheet, AHeroWithTooLittleExperienceForABookLeavesWithAToastOfOneLine) {
    playGame([](Driver& driver) {
        enterCastle(driver);
        openFromHud(driver, "btn_juese");
        // Ten points are too few for even one small book, so the hero leaves none and a toast has
        // to say so.
        shownHero()->setExp(10);
        const std::size_t roster = PlayerManager::sharedInstance()->getRoster().size();
        driver.tap("Button_fire");
        while (Driver::sees("LC_yes_btn")) driver.tap("LC_yes_btn");
        EXPECT_EQ(PlayerManager::sharedInstance()->getRoster().size(), roster - 1);
        // An empty text is part of the expected value, so a toast with a second line does not
        // match.
        const MsgInfo expected{kit::tipText("exp_notEnough100"), ""};
        EXPECT_TRUE(std::ranges::any_of(CastleUIManager::sharedInstance()->getPendingToasts(),
                                        [&](const MsgInfoBox* toast) { return toast->getMessage() == expected; }));
    });
}

// A name a little too long for its line is set smaller, not cut, in the roster and on the sheet alike.
TEST(HeadList, ALongNameIsSetSmallerToShowWholeInTheRosterAndOnTheSheet) {
    playGame([](Driver& driver) {
        enterCastle(driver);
        const StringManager& strings = *StringManager::sharedInstance();
        struct Line {
            const char* path;
            // The width that the name may take, measured against its layout size, which is the
            // size before any shrinking.
            int room;
            float layoutSize;
        };
        const Line lines[] = {{"HeadListLayer/head_0/Name_hero", 170, 22}, {"HeroDetailDialog/lc_txt_name", 251, 28}};
        // A name counts as too long when fitting it to the width gives back a different string.
        const auto isCut = [&](const std::string& name, const Line& line) {
            return strings.getContentByPixel(name, line.room, StringManager::kSystemFont, line.layoutSize) != name;
        };
        // One letter is added at a time until the name is too long for both lines. It then passes
        // the roomier line by the last letter only, so shrinking has a small excess to deal with.
        std::string longName = "Grim Godwin";
        while (!std::ranges::all_of(lines, [&](const Line& line) { return isCut(longName, line); })) longName += 'e';
        PlayerManager::sharedInstance()->getRoster().front()->setName(longName);
        openFromHud(driver, "btn_juese");
        for (const Line& line : lines) {
            const auto* name = Driver::find<engine::Text>(line.path);
            ASSERT_NE(name, nullptr) << line.path;
            EXPECT_EQ(name->getString(), longName) << line.path;
            EXPECT_LT(name->getFontSize(), line.layoutSize) << line.path;
        }
    });
}

TEST(HeroSheet, RefusesNamesThatCouldDoHarm) {
    playGame([](Driver& driver) {
        enterCastle(driver);
        openFromHud(driver, "btn_juese");
        const std::string born = shownHero()->getName();
        driver.tap("Button_modify_name");
        const auto submit = [&](const std::string& name) {
            driver.wait(0.3f);
            Driver::find<engine::EditBox>("editbox")->setText(name);
            driver.tap("LC_btn_confirm");
        };
        // In turn: empty, only blanks, brackets that look like text markup, a separator sign,
        // bytes that are not valid UTF-8, and 26 letters. The name is compared after each one, so
        // a single accepted entry is noticed.
        for (const char* name : {"", "  ", "[x](255_0_0)", "a|b", "\xff\xfe", "abcdefghijklmnopqrstuvwxyz"}) {
            submit(name);
            EXPECT_EQ(shownHero()->getName(), born);
        }
        // An apostrophe and a percent sign are allowed, and "%s" must appear as typed and not be
        // taken for a format.
        submit("O'Dea %s");
        EXPECT_EQ(driver.textOf("lc_txt_name"), "O'Dea %s");
        driver.wait(0.5f);
        // Heights grow upwards, so a lower edge above the window's height means that the whole box
        // has left through the top.
        EXPECT_GT(Driver::find("editbox")->getWorldBox().minY(), engine::winSize().height);
    });
}

}  // namespace

// A worn piece's level hangs below its slot, and the two buttons under the slots leave it in sight.
TEST(HeroSheet, TheLevelsOfWornPiecesStayInSightOfTheButtonsBelow) {
    playGame([](Driver& driver) {
        enterCastle(driver);
        // Several weapons are given and the game picks one for the hero, so the test does not fix
        // which piece is worn. The assertion after the tap ensures that one is.
        for (const int weapon : {21003, 21011, 21021, 21031, 21041}) give(weapon);
        openFromHud(driver, "btn_beibao");
        driver.tap("LC_Button_equip_all");
        const ItemGameObject* weapon = shownHero()->getEquipment(EnumEquipmentType::Weapon);
        ASSERT_NE(weapon, nullptr);
        // The level is the first label among the children of the piece's node.
        const auto level = std::ranges::find_if(weapon->getNode()->getChildren(), [](const auto& child) {
            return dynamic_cast<const engine::Label*>(child.get()) != nullptr;
        });
        ASSERT_NE(level, weapon->getNode()->getChildren().end());
        for (const char* button : {"LC_Button_equip_all", "LC_Button_unload_all"}) {
            EXPECT_FALSE((*level)->getWorldBox().intersects(Driver::find(button)->getWorldBox())) << button;
        }
    });
}

// A long skill name is not set smaller than the rest of its row: the row shares one size, not below a floor, the
// icons stand on one line and each shows its level in its corner.
TEST(HeroSheet, TheSkillCaptionsOfARowShareOneSizeAndStayWithinTheirPlace) {
    onTheSheetIn({"de", "fr", "ru", "kr", "en"}, [](Driver& driver, const char* language) {
        driver.tap("Button_equip");
        auto* list = Driver::find<engine::ListView>("HeroDetailDialog/ListView");
        ASSERT_TRUE(list && list->getItemCount() > 1) << language;
        // A set keeps each value once, so a size of 1 at the end means that all captions, or all
        // icons, agree.
        std::set<float> sizes;
        std::set<float> iconLines;
        // Far to the left of any screen, so the first caption passes the gap check without a
        // neighbour.
        float lastRight = -1e9f;
        for (const engine::Widget* item : list->getItems()) {
            const auto* caption = dynamic_cast<const engine::Label*>(item->getChildren()[0].get());
            ASSERT_NE(caption, nullptr);
            sizes.insert(drawnSize(*caption));
            const engine::Node* icon = item->getChildren()[1];
            iconLines.insert(icon->getPositionY());
            const auto* skill = item->getUserObject<SkillData>();
            const bool levelShown = std::ranges::any_of(icon->getChildren(), [&](const engine::Node* part) {
                const auto* level = dynamic_cast<const engine::Label*>(part);
                return level && level->getString() == kit::levelText(skill->getSkillLevel());
            });
            EXPECT_TRUE(levelShown) << language << ": " << caption->getString();
            EXPECT_FALSE(caption->overflows()) << language << ": " << caption->getString();
            // Measures the letters themselves and not the label's box, which may be wider, and in
            // world coordinates so that captions of different items can be compared.
            const engine::Rect ink = caption->getWorldTransform().apply(caption->getInkBox());
            // The gap must be more than half the font size, so captions of 24 points need over 12
            // between them.
            EXPECT_GT(ink.minX() - lastRight, caption->getFontSize() * 0.5f)
                << language << ": \"" << caption->getString() << "\" runs into its neighbour";
            lastRight = ink.maxX();
        }
        EXPECT_EQ(sizes.size(), 1u) << language << ": " << *sizes.begin() << " beside " << *sizes.rbegin();
        EXPECT_GE(*sizes.begin(), 16) << language;
        EXPECT_EQ(iconLines.size(), 1u) << language;
    });
}

// The buttons down the sheet's side are one column: in each language their words are set at one size, none made
// smaller than the others to fit its button.
TEST(HeroSheet, TheSideButtonsWordsAreOfOneSizeInEveryLanguage) {
    onTheSheetIn({"en", "de", "ru", "fr", "es", "pt", "idn", "kr"}, [](Driver&, const char* language) {
        const engine::Node* sheet = Driver::find("HeroDetailDialog");
        ASSERT_NE(sheet, nullptr);
        // A word set smaller to fit its button stands on a lower line.
        std::vector<float> heights;
        for (const char* caption : {"LC_skills", "LC_gear", "LC_dismiss"}) {
            const auto* words = dynamic_cast<const engine::Text*>(sheet->find(caption));
            ASSERT_NE(words, nullptr) << caption;
            // The height of the words stands in for the size of their letters, so equal heights
            // are taken as one size.
            heights.push_back(words->getContentSize().height);
        }
        EXPECT_EQ(std::ranges::min(heights), std::ranges::max(heights))
            << language << ": " << heights[0] << ", " << heights[1] << ", " << heights[2];
    });
}
