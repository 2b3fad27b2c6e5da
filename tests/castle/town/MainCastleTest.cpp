/*
 * Plays the town screen from the player's side: each test starts a game through playGame or
 * playAtSizes, enters the castle, and then works through the driver's taps, drags and waits.
 * Results are read back from the node tree, the profile, the bag and the messages shown. Time
 * moves when the driver waits or steps, so an expectation about a dialog or a scroll position
 * comes after such a call. openBuilding and leaveBuilding go in pairs, because the next building
 * is reached from the town. Some tests skip the touch and call the castle's own handlers or post a
 * notification, to stand in for the server, a video or a share.
 */
#include "app/CSBCreator.h"
#include "app/Messages.h"
#include "castle/town/MainCastle.h"
#include "config/ids/Items.h"
#include "net/NetworkManager.h"
#include "tests/castle/TownPlay.h"
#include "tests/play/Overlaps.h"
#include "tests/play/Screen.h"

using namespace engine;
using namespace play;
using namespace services;

namespace {

// Three ways a touch on the tavern can end without being a tap: released 240 below, cancelled by
// the system, and released 20 to the side. All three run in one town, so state left behind by one
// ending would spoil the visit that follows it.
TEST(MainCastle, ATouchThatGoesNowhereLeavesTheTownAlive) {
    playGame([](Driver& driver) {
        enterCastle(driver);
        const Vec2 tavern = *driver.locate(building::kTavern);
        const std::function<void()> endings[] = {[&] {
                                                     input().endTouch(tavern + Vec2{0, 240});
                                                 },
                                                 [] { input().cancelTouch(); },
                                                 [&] {
                                                     input().endTouch(tavern + Vec2{20, 0});
                                                 }};
        for (const auto& endTouch : endings) {
            input().beginTouch(tavern);
            endTouch();
            driver.wait(1);
            EXPECT_FALSE(Driver::sees("HeroBarDialog"));
            // The real visit after each failed touch proves that the town still takes input. Not
            // seeing the dialog would also hold for a town that had gone deaf.
            openBuilding(driver, building::kTavern, "HeroBarDialog");
            leaveBuilding(driver, "HeroBarDialog");
        }
        // After three visits the background must stand exactly at the window's centre. A camera
        // that returned slightly off would add up its error from visit to visit.
        EXPECT_EQ(*driver.locate("MainCastle/bg"), winSize().center()) << "the camera is back";
        EXPECT_EQ(ui().getUIStatus(false), UIStatusCastle);
    });
}

TEST(MainCastle, ABuildingWhoseMiddleShowsIsNamedWholeAtEveryScroll) {
    DriverOptions narrow;
    narrow.frameSize = {1024, 768};
    playGame(
        [](Driver& driver) {
            enterCastle(driver, kWholeTown);
            const auto check = [](const char* when) {
                int named = 0;
                for (const char* key : {"zhuc_mudi", "zhuc_cangku", "zhuc_jinengxly", "zhuc_yiyuan", "zhuc_liechang",
                                        "zhuc_dubo", "zhuc_shangdian", "zhuc_jiuguan", "zhuc_zhucheng"}) {
                    const float middle = Driver::find(key)->getWorldBox().midX();
                    // A building whose middle lies outside the window may go unnamed, so it is
                    // passed over. One that is cut by the edge but has its middle inside must
                    // still show its whole plate.
                    if (middle < 0 || middle > winSize().width) continue;
                    ++named;
                    const Rect plate = Driver::find(std::string(key) + "_title")->getWorldBox();
                    EXPECT_GE(plate.minX(), 0) << key << " " << when;
                    EXPECT_LE(plate.maxX(), winSize().width) << key << " " << when;
                }
                // At least five of the nine buildings must have been checked. Otherwise a town
                // scrolled out of sight would pass with no plate looked at.
                EXPECT_GE(named, 5) << when;
            };
            check("on opening");
            // Together with the check before it, this puts the plate's right edge within the last
            // 20 points of the window, where a plate lands when it is pushed inwards.
            EXPECT_GT(Driver::find("zhuc_cangku_title")->getWorldBox().maxX(), winSize().width - 20)
                << "the warehouse's plate was moved in from the edge";
            driver.drag({700, 300}, {300, 300});
            driver.wait(1);
            check("dragged left");
            // The first drag moves 400 to the left and this one 700 to the right, so it goes 300
            // past the opening position unless the town's end stops it sooner.
            driver.drag({300, 300}, {1000, 300});
            driver.wait(1);
            check("dragged right");
        },
        narrow);
}

// Wherever the town stands, and after a visit to a building, the window's edge cuts no name: a plate shows whole or
// not at all. A plate moved in from the edge keeps clear of its neighbour on the same row.
TEST(MainCastle, NoNameIsCutByTheWindowsEdgeAtAnyScroll) {
    playAtSizes({Size{1024, 768}, Size{1363, 768}, Size{1792, 768}}, [](Driver& driver) {
        enterCastle(driver, kWholeTown);
        const auto check = [](const std::string& when) {
            constexpr float kLeastGap = 4;
            // Plates already seen at this scroll position. Each new plate is compared with those
            // before it, so every pair is met once and no plate is compared with itself.
            std::vector<std::pair<std::string, Rect>> plates;
            for (const char* key : {"zhuc_mudi", "zhuc_cangku", "zhuc_jinengxly", "zhuc_yiyuan", "zhuc_liechang",
                                    "zhuc_dubo", "zhuc_shangdian", "zhuc_jiuguan", "zhuc_zhucheng"}) {
                const Rect plate = Driver::find(std::string(key) + "_title")->getWorldBox();
                const bool whole = plate.minX() >= 0 && plate.maxX() <= winSize().width;
                // A plate that ends exactly on the window's edge counts as away, for none of it
                // can be seen.
                const bool away = plate.maxX() <= 0 || plate.minX() >= winSize().width;
                EXPECT_TRUE(whole || away) << key << " is cut " << when;
                for (const auto& [other, box] : plates) {
                    // Two plates share a row when their middles differ in height by less than one
                    // plate's height. On different rows they may overlap sideways.
                    const bool sameRow = std::abs(box.midY() - plate.midY()) < plate.size.height;
                    // The gap is the rightmost left edge minus the leftmost right edge. Plates at
                    // 100..200 and 210..300 give 210 - 200 = 10, while 100..200 and 150..250 give
                    // 150 - 200 = -50, so an overlap is negative and fails the same comparison as
                    // a narrow gap.
                    const float gap = std::max(box.minX(), plate.minX()) - std::min(box.maxX(), plate.maxX());
                    EXPECT_FALSE(sameRow && gap < kLeastGap) << key << " touches " << other << " " << when;
                }
                plates.emplace_back(key, plate);
            }
        };
        // The scroll view is found as the grandparent of the town's background. If the layout
        // gains or loses a level the cast gives null, and the assertion ends this run before the
        // pointer is used.
        auto* town = dynamic_cast<ScrollView*>(Driver::find("MainCastle/spBg")->getParent()->getParent());
        ASSERT_NE(town, nullptr);
        // Twenty-one positions from end to end. The two steps after each scroll let the plates
        // take their new places before they are measured.
        for (int percent = 0; percent <= 100; percent += 5) {
            town->scrollToPercentHorizontal(static_cast<float>(percent));
            driver.step(2);
            check("at " + std::to_string(percent) + " %");
        }
        // The visit starts from 30 %, away from both ends, so the camera has to return to a
        // position in the middle of the scroll range, where plates can meet either edge.
        town->scrollToPercentHorizontal(30);
        driver.step(2);
        driver.tap(building::kTavern);
        driver.waitFor("HeroBarDialog");
        driver.wait(0.5f);
        leaveBuilding(driver, "HeroBarDialog");
        driver.wait(1);
        check("back from the tavern");
    });
}

// The badges, the sequel's banner under them and the arrows stand still over the town: wherever it is scrolled they
// cover no name, and the town has one arrow at each end, along the street and clear of the badges.
TEST(MainCastle, TheControlsOverTheTownCoverNoNameAtAnyScroll) {
    constexpr int kSequelShown = 30;
    playAtSizes({Size{1024, 768}, Size{1363, 768}, Size{1792, 768}}, [](Driver& driver) {
        enterCastle(driver, kSequelShown);
        // Without the banner on screen the loop below would pass with nothing there to cover a
        // name.
        ASSERT_TRUE(Driver::sees("sequel_pannel"));
        auto* town = dynamic_cast<ScrollView*>(Driver::find("MainCastle/spBg")->getParent()->getParent());
        ASSERT_NE(town, nullptr);
        for (int percent = 0; percent <= 100; percent += 5) {
            town->scrollToPercentHorizontal(static_cast<float>(percent));
            driver.step(2);
            EXPECT_THAT(screen::textsUnderPictures(screen::visibleNodes()), testing::IsEmpty()) << percent << " %";
            // Both arrow names are counted together, so a second pair left over from an earlier
            // scroll position would be noticed. Fewer than two is allowed.
            EXPECT_LE(screen::findAll("arrow_left").size() + screen::findAll("arrow_right").size(), 2u);
        }
    });
}

// A room's backdrop is drawn for the narrower windows and grows to cover a wider one: no building leaves a band of the
// town showing at the window's edge, nor does anything in it that is as big as the window.
TEST(MainCastle, EveryBuildingsBackdropCoversTheWindow) {
    // Pairs each building with the name of the dialog it opens. The shop and the gambling house
    // share one dialog name, so each room has to be gone before the next opens, or the lookup
    // could find the earlier one.
    const std::pair<const char*, const char*> rooms[] = {
        {building::kTavern, "HeroBarDialog"},    {building::kTraining, "SkillTrian"},
        {building::kInn, "InnDialog"},           {building::kGraveyard, "GraveYardDialog"},
        {building::kShop, "ShopDialog"},         {building::kWarehouse, "WareHouse"},
        {building::kHospital, "HospitalDialog"}, {building::kHunting, "HunterDialog"},
        {building::kGamble, "ShopDialog"},
    };
    // Walks up the parents until it meets the room or runs out of them. The room counts as within
    // itself, and a node from elsewhere ends at null, which never equals the room because that was
    // asserted first.
    const auto within = [](const Node* node, const Node* room) {
        while (node && node != room) node = node->getParent();
        return node == room;
    };
    const auto edges = [](const Rect& box) {
        return formatText("%.0f..%.0f x %.0f..%.0f", box.minX(), box.maxX(), box.minY(), box.maxY());
    };
    playAtSizes({Size{1024, 768}, Size{1363, 768}, Size{1792, 768}}, [&](Driver& driver) {
        enterCastle(driver, kWholeTown);
        const Size window = winSize();
        const auto covers = [&](const Rect& box) {
            // One point of slack on each side for rounding: in a window 1024 wide, a box from 1 to
            // 1023 still covers it.
            constexpr float kRounding = 1;
            return box.minX() <= kRounding && box.minY() <= kRounding && box.maxX() >= window.width - kRounding &&
                   box.maxY() >= window.height - kRounding;
        };
        for (const auto& [key, dialog] : rooms) {
            openBuilding(driver, key, dialog);
            const Node* room = Driver::find(dialog);
            ASSERT_NE(room, nullptr) << key;
            const Rect backdrop = room->require("bg")->getWorldBox();
            EXPECT_TRUE(covers(backdrop))
                << key << " at " << window.width << " leaves the edge bare: " << edges(backdrop);
            // Looks for other layers meant to fill the window, such as shades. Anything under 90 %
            // of the window in either direction is taken for an ordinary panel; at 1024 x 768 that
            // is 921.6 wide or 691.2 high.
            for (const Node* node : screen::visibleNodes()) {
                const Rect box = node->getWorldBox();
                if (!within(node, room) || box.size.width < window.width * 0.9f ||
                    box.size.height < window.height * 0.9f) {
                    continue;
                }
                EXPECT_TRUE(covers(box)) << key << " at " << window.width << ": " << node->getName() << " stops at "
                                         << edges(box);
            }
            leaveBuilding(driver, dialog);
        }
    });
}

TEST(MainCastle, NamesALockedBuildingAndItsLevelAndTheHeroesThatAreMissing) {
    playGame([](Driver& driver) {
        enterCastle(driver);
        // The castle is entered without the whole town, so the hospital is still locked. Its plate
        // has to answer the tap and name both the building and the level 5 that opens it.
        driver.tap("zhuc_yiyuan_title");
        EXPECT_TRUE(isToasted(formatText(kit::uiText("lockBuilingMessage"), "Hospital", 5)));
        // The roster is changed directly in the profile, so the start button must read it afresh
        // at each press: three heroes and none at all give different messages.
        profile().getRoster().resize(3);
        driver.tap("Button_start");
        EXPECT_TRUE(isTold("needFourHero"));
        profile().getRoster().clear();
        driver.tap("Button_start");
        EXPECT_TRUE(isTold("nohero"));
    });
}

TEST(MainCastle, ItsCloseButtonStandsWithTheBuildingsAndADialogCoversIt) {
    playGame([](Driver& driver) {
        enterCastle(driver, kWholeTown);
        const Node* close = Driver::find("MainCastle/btnClose");
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(close->getLocalZOrder(), 1100);
        // An anchor of (0, 1) is the button's top left corner, so the position below leaves 20
        // points to the left of it and 20 above it.
        EXPECT_EQ(close->getAnchorPoint(), Vec2(0, 1));
        EXPECT_EQ(close->getPosition(), Vec2(20, winSize().height - 20));
        openBuilding(driver, building::kInn, "InnDialog");
        // The inn has a close button of its own. If the tap went through to the town's button, the
        // castle would leave and the last expectation would fail.
        driver.tap("InnDialog/btnClose");
        driver.waitGone("InnDialog");
        EXPECT_TRUE(Driver::sees("MainCastle")) << "the inn's own button was pressed, not the town's";
    });
}

TEST(MainCastle, GrantsEachQueuedGiftOnceAndSkipsWhatDoesNotExist) {
    playGame([](Driver& driver) {
        enterCastle(driver);
        const int purse = gold();
        const int hides = inBag(item::kHide);
        const std::size_t housed = profile().getRoster().size();
        NetworkManager& server = *NetworkManager::sharedInstance();
        // The first gift mixes good and unknown entries: three pieces of one item beside the
        // unknown 777, and a level 12 green hero beside the unknown 19900. The second carries an
        // error, so its 9000 gold must not be paid.
        server.addPendingRewards(
            {{.unitId = "13011_3:777", .hero = "10202_12_green:19900_5", .gold = 500, .function = 2},
             {.gold = 9000, .error = "expired"}});
        Driver::find<MainCastle>("MainCastle")->onReceivedRedeemSucceed();

        EXPECT_EQ(gold(), purse + 500);
        EXPECT_EQ(inBag(item::kHide), hides + 3);
        EXPECT_TRUE(profile().isUnlockAutoFight());
        // One more hero and not two: the entry that does not exist is skipped without stopping the
        // rest of the gift.
        ASSERT_EQ(profile().getRoster().size(), housed + 1);
        // A new hero joins at the end of the roster. The text's 10202 is read back as career
        // 10200, and green as quality 2.
        const HeroData& gift = *profile().getRoster().back();
        EXPECT_EQ(std::tuple(gift.getCareer(), gift.getQuality(), gift.getLevel()), std::tuple(10200, 2, 12));
        EXPECT_TRUE(gift.isWearingEquipment());
        // The queue is read again from disk, since emptying it in memory alone would hand out the
        // same gift after the next start.
        server.loadRedeemInfoFromDisk();
        EXPECT_TRUE(server.getRedeemList().empty());
    });
}

TEST(MainCastle, TellsARefusedGiftInThePlayersOwnWords) {
    playGame([](Driver& driver) {
        enterCastle(driver);
        NetworkManager& server = *NetworkManager::sharedInstance();
        // The toast is a fixed text followed by the reason in square brackets.
        const auto toldFor = [](const std::string& reason) {
            return isToasted(kit::uiText("redeem_error") + "[" + reason + "]");
        };
        for (const auto& [answer, reasonKey] : {std::pair{"unknown code", "redeem_unknown_code"},
                                                {"already used", "redeem_already_used"},
                                                {"unknown player", "redeem_unknown_player"},
                                                {"cannot store it", "redeem_not_stored"}}) {
            server.addPendingRewards({{.error = answer}});
            Driver::find<MainCastle>("MainCastle")->onReceivedRedeemSucceed();
            // Makes sure that the reason really has a text of its own. If the lookup gave back the
            // server's words, the next expectation would pass without any translation.
            EXPECT_NE(kit::uiText(reasonKey), answer);
            EXPECT_TRUE(toldFor(kit::uiText(reasonKey))) << answer;
        }
        // A refusal that this build does not know still says what the server said.
        server.addPendingRewards({{.error = "expired"}});
        Driver::find<MainCastle>("MainCastle")->onReceivedRedeemSucceed();
        EXPECT_TRUE(toldFor("expired"));
    });
}

TEST(MainCastle, OnlyTheEighthVideoBringsTheBonus) {
    playGame([](Driver& driver) {
        enterCastle(driver);
        // The kind of bonus is read once before the first video, so all sixteen rounds count the
        // same item.
        const int bonus = profile().getWatchedAdReward();
        const int owned = inBag(bonus);
        const int purse = gems();
        for (int video = 1; video <= 16; ++video) {
            Driver::find<MainCastle>("MainCastle")->onVideoFinished();
            // No bonus up to the seventh video, one from the eighth on, and still one after the
            // sixteenth: a second round of eight brings no more.
            EXPECT_EQ(inBag(bonus), owned + (video >= 8 ? 1 : 0)) << video;
            if (video == 8) {
                // Made for its name and quality, which the toast shows; it does not go into the
                // bag.
                const ItemObject* item = ItemObject::create(bonus, 1);
                EXPECT_TRUE(
                    isToasted(formatText(kit::msgText("gainSingle"),
                                         kit::msgText("gainInfo") + " " + item->getNameStr(), item->getQuality())));
            }
        }
        // Gems come with each video, whether or not it brings the bonus: 16 videos at 3 gems make
        // 48.
        EXPECT_EQ(gems(), purse + 16 * 3);
    });
}

TEST(MainCastle, TheLeaderboardAsksForANameFirst) {
    playGame([](Driver& driver) {
        enterCastle(driver);
        // Emptied here so that the panel has to ask for a name, whatever the profile began with.
        profile().setUserName("");
        driver.tap("rank_panel");
        driver.tap("LC_btn_confirm");
        EXPECT_TRUE(isToasted(kit::uiText("input_name_no_empty")));
        // The refused confirmation has left the dialog open, so the name can be typed into it and
        // confirmed a second time.
        driver.type("Maren");
        driver.tap("LC_btn_confirm");
        EXPECT_EQ(profile().getUserName(), "Maren");
        EXPECT_TRUE(Driver::sees("RankDialog"));
    });
}

TEST(MainCastle, TellsHowAShareWent) {
    playGame([](Driver& driver) {
        enterCastle(driver);
        for (const auto& [result, messageKey] :
             {std::pair<const char*, const char*>{msg::kShareSuccess, "share_success"},
              {msg::kShareFailed, "share_failed"},
              {msg::kShareWechatFailed, "wechat_error"}}) {
            notifications().post(result);
            EXPECT_TRUE(isTold(messageKey)) << result;
            // Lets time pass before the picture is taken and the next result posted, so that the
            // three messages follow one another.
            driver.wait(1);
            driver.picture(messageKey);
        }
    });
}

TEST(MainCastle, TheSequelsBannerPaysOnceAndGoes) {
    playGame([](Driver& driver) {
        enterCastle(driver, kWholeTown + 1);
        const Node* banner = Driver::find("sequel_pannel");
        const Node* above = Driver::find("discovery_panel");
        ASSERT_TRUE(banner && above);
        EXPECT_EQ(banner->getParent(), above->getParent());
        EXPECT_EQ(banner->getLocalZOrder(), above->getLocalZOrder());
        // The lower edge of the panel above, rounded in the same order as the layout does it,
        // because the comparison is exact. A panel at 500.6 that is 90 high with a middle anchor
        // gives 500 - 45 = 455.
        const float lowerEdge = std::trunc(std::trunc(above->getPositionY()) -
                                           above->getBoundingBox().size.height * above->getAnchorPoint().y);
        // The distance from the banner's anchor up to its top. A banner 61 high with a middle
        // anchor has 30.5, so below an edge at 455 it stands at 455 - 20 - 30.5 = 404.5, cut to
        // 404.
        const float bannerBelow = banner->getBoundingBox().size.height * (1 - banner->getAnchorPoint().y);
        EXPECT_EQ(banner->getPosition(), Vec2(above->getPositionX(), std::trunc(lowerEdge - 20 - bannerBelow)));
        // A freshly loaded layout serves as the measure: placing the banner must leave its anchor
        // as the layout has it.
        EXPECT_EQ(banner->getAnchorPoint(), CSBCreator::create("sequel_panel.csb")->getAnchorPoint());
        const int purse = gems();
        driver.tap("sequel_pannel");
        driver.wait(1);  // the host reports the return from the store by itself
        // A second return to the game after the one already reported. The purse grows by 20 in
        // all, so this one must pay nothing.
        driver.game().enterBackground();
        driver.game().enterForeground();
        EXPECT_EQ(gems(), purse + 20);
        EXPECT_FALSE(Driver::sees("sequel_pannel"));
    });
}

TEST(MainCastle, ABuildingOpensAsTheCameraArrives) {
    playGame([](Driver& driver) {
        enterCastle(driver, kWholeTown);
        openBuilding(driver, building::kInn, "InnDialog");
        leaveBuilding(driver, "InnDialog");
        driver.tap(building::kInn);  // which waits a quarter of a second after the release
        driver.wait(0.2f);
        EXPECT_FALSE(Driver::sees("InnDialog"));
        // Brings the wait to 0.27 seconds, just past the quarter. The two expectations together
        // hold the opening between 0.2 and 0.27 seconds.
        driver.wait(0.07f);
        EXPECT_TRUE(Driver::sees("InnDialog")) << "half a second after the tap";
    });
}

TEST(MainCastle, ItsOwnBackKeyClosesABuildingBeforeItOffersToQuit) {
    playGame([](Driver& driver) {
        enterCastle(driver, kWholeTown);
        auto* castle = Driver::find<MainCastle>("MainCastle");
        for (const auto& [key, dialog] : {std::pair<const char*, const char*>{building::kInn, "InnDialog"},
                                          {building::kShop, "ShopDialog"},
                                          {building::kWarehouse, "WareHouse"}}) {
            openBuilding(driver, key, dialog);
            // The key is handed straight to the castle instead of going through the input, so the
            // castle itself has to find the open building and close it.
            castle->onKeyReleased(Key::Back);
            driver.waitGone(dialog);
            driver.wait(0.5f);
        }
        castle->onKeyReleased(Key::Back);
        // Back has already brought up the question. Backspace must not lay a second one over it,
        // hence exactly one dialog.
        castle->onKeyReleased(Key::Backspace);
        EXPECT_EQ(screen::findAll("YesNoDialog").size(), 1u);
    });
}

TEST(MainCastle, AStoresReviewerMeetsOtherKeepers) {
    playGame([](Driver& driver) {
        enterCastle(driver, kWholeTown);
        // Set after the town has been entered, so each building has to ask for it when it opens.
        NetworkManager::sharedInstance()->setIsTestReview(true);
        for (const auto& [key, dialog, keeper] :
             {std::array<const char*, 3>{building::kInn, "InnDialog", "npc_waiter_2.png"},
              {building::kHunting, "HunterDialog", "shouliec_npc_2.png"}}) {
            openBuilding(driver, key, dialog);
            // Compares the frame on display with the one the frame cache holds under the keeper's
            // file name.
            EXPECT_EQ(Driver::find<Sprite>("spbg")->getSpriteFrame(), frames().find(keeper)) << keeper;
            leaveBuilding(driver, dialog);
        }
    });
}

}  // namespace
