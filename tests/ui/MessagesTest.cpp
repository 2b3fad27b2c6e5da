#include <map>
#include <optional>

#include "tests/model/ModelFixture.h"
#include "ui/ItemPopupRules.h"
#include "ui/Markup.h"
#include "ui/MsgInfoBox.h"
#include "ui/UnLockLevelBox.h"

using namespace engine;

namespace {

using testing::ElementsAre;
using Toasts = ModelFixture;
using Boxes = ModelFixture;
using ItemPopup = ModelFixture;

TEST(Markup, ReadsBothNotationsAndSurvivesBadOnes) {
    EXPECT_THAT(markup::parse("Kill |[10](300_-1_abc) lost|[x](1_2)|y](1_2_3)"),
                ElementsAre(markup::Run{"Kill "}, markup::Run{"10", {44, 255, 0}}, markup::Run{"x"},
                            markup::Run{"", {1, 2, 3}}));
    EXPECT_THAT(markup::parseToast("[Sword (old)](4) x2@@Gold:[15](-2)"),
                ElementsAre(markup::Run{"Sword (old)", colors::kRed}, markup::Run{"Gold"}, markup::Run{"15"}));
    EXPECT_TRUE(markup::parseToast("@@").empty());
    // A colon of the sentence itself is kept; one that parts a coloured segment is not.
    EXPECT_THAT(markup::parseToast("Not ready: Swap or Pass.@Gained :[Rope](1): at last"),
                ElementsAre(markup::Run{"Not ready: Swap or Pass."}, markup::Run{"Gained "},
                            markup::Run{"Rope", kit::kGreen}, markup::Run{" at last"}));
}

TEST_F(Toasts, ARepeatGoesToTheBackOfTheQueue) {
    for (const char* text : {"a", "b", "a"}) kit::toast(text);
    kit::toast(std::string(2001, 'x'));
    ui().showAllDropItemMsg(
        {ItemObject::create(kRope, 3), ItemObject::create(kNails, 1), ItemObject::create(kRope, 4)});
    EXPECT_THAT(takeToasts(),
                ElementsAre("b", "a", "over maxLength!!", testing::EndsWith("[Item 90001 x1]\n[Item 90002 x7]\n")));
}

TEST_F(Toasts, EnterInOrderNeverOverlapAndAllLeave) {
    wait(1);  // the idle timer pauses itself
    kit::toast("one");
    kit::toast("two\nlines\nhigh");
    kit::toast("three");
    const RefVector<MsgInfoBox> toasts = ui().getPendingToasts();

    wait(0.4f);
    EXPECT_TRUE(toasts[0]->isRunning());
    EXPECT_FALSE(toasts[1]->isRunning());
    wait(1.7f);
    EXPECT_GT(toasts[0]->getWorldBox().minY(), toasts[1]->getWorldBox().maxY());
    EXPECT_GT(toasts[1]->getWorldBox().minY(), toasts[2]->getWorldBox().maxY());
    wait(3);
    EXPECT_FALSE(ui().isWeakMsgShowing());
    EXPECT_EQ(screen()->getChildByTag(tag::kToast), nullptr);
}

// A heap of loot after a won lesson: the banner is read first, then the toasts, none of them pushed off the window.
TEST_F(Toasts, WaitForTheBannerAndNeverRiseOffTheWindow) {
    wait(1);
    ui().showImportantInfo("Lesson 2 passed", 2);
    for (int toast = 0; toast < 8; ++toast) kit::toast(formatText("Gained %d\nsecond line\nthird line", toast));
    const RefVector<MsgInfoBox> toasts = ui().getPendingToasts();
    for (int frame = 0; frame < 60 * 40 && ui().isWeakMsgShowing(); ++frame) {
        step();
        const Node* banner = ui().findOnScene(tag::kBanner);
        for (const MsgInfoBox* toast : toasts) {
            if (!toast->isRunning() || toast->getisMovingOut()) continue;
            const Rect box = toast->getWorldBox();
            ASSERT_LE(box.maxY(), winSize().height + 0.01f) << toast->getMessage().text << ", frame " << frame;
            ASSERT_FALSE(banner && box.intersects(banner->getWorldBox())) << toast->getMessage().text;
        }
    }
    EXPECT_FALSE(ui().isWeakMsgShowing()) << "all have had their turn";
}

// The toasts that a player reads at that moment: shown and not faded yet.
std::vector<const MsgInfoBox*> readableToasts() {
    constexpr int kReadableOpacity = 120;
    std::vector<const MsgInfoBox*> shown;
    for (const MsgInfoBox* toast : MsgInfoBox::toastsOn(*CastleUIManager::sharedInstance()->getMainScene())) {
        if (toast->isVisible() && toast->getDisplayedOpacity() >= kReadableOpacity) shown.push_back(toast);
    }
    return shown;
}

// Refusals tapped out one after another, as on a hero whose skills are all dead: a column of toasts that reaches the
// top of the window, each read whole and apart from the others, also as it leaves.
TEST_F(Toasts, ManyInARowStayApartAndInsideTheWindowAsTheyLeave) {
    constexpr float kFrameRim = 2;
    wait(1);
    for (int frame = 0, tapped = 0; frame < 60 * 20 && (tapped < 9 || ui().isWeakMsgShowing()); ++frame) {
        if (frame % 20 == 0 && tapped < 9) kit::toast(formatText("Refusal %d\nSwap or pass instead.", tapped++), 0.4f);
        step();
        const std::vector<const MsgInfoBox*> shown = readableToasts();
        for (std::size_t one = 0; one < shown.size(); ++one) {
            const Rect box = shown[one]->getWorldBox();
            ASSERT_LE(box.maxY(), winSize().height + kFrameRim) << shown[one]->getMessage().text << ", frame " << frame;
            for (std::size_t other = one + 1; other < shown.size(); ++other) {
                ASSERT_FALSE(box.intersects(shown[other]->getWorldBox()))
                    << shown[one]->getMessage().text << " and " << shown[other]->getMessage().text << ", frame "
                    << frame;
            }
        }
    }
    EXPECT_FALSE(ui().isWeakMsgShowing());
}

// A lesson passed while the loot of its last fight is told: the banner is read alone, and each toast is still read
// for as long as any other once it has gone.
TEST_F(Toasts, StepAsideForABannerThatComesWhileTheyAreUp) {
    constexpr int kBannerFrame = 90;
    wait(1);
    for (const char* text : {"Gained [Rope](1)", "Gained [Nails](2)\nand more", "Gained [Torch](3)"})
        kit::toast(text, 0.4f);
    const RefVector<MsgInfoBox> toasts = ui().getPendingToasts();
    std::optional<Rect> across;
    std::map<const MsgInfoBox*, int> framesRead;
    for (int frame = 0; frame < 60 * 20 && ui().isWeakMsgShowing(); ++frame) {
        if (frame == kBannerFrame) {
            ui().showImportantInfo("Lesson 2 passed", 2);
            const Node* banner = ui().findOnScene(tag::kBanner);
            ASSERT_NE(banner, nullptr);
            const Size size = banner->getContentSize() * banner->getScaleX();
            across = Rect(banner->getPositionX() - size.width / 2, banner->getPositionY() - size.height / 2, size.width,
                          size.height);
        }
        step();
        const bool bannerUp = ui().findOnScene(tag::kBanner) != nullptr;
        for (const MsgInfoBox* toast : readableToasts()) {
            ASSERT_FALSE(bannerUp && toast->getWorldBox().intersects(*across))
                << toast->getMessage().text << ", frame " << frame;
            if (toast->getisMoveIn() && !toast->getisMovingOut()) ++framesRead[toast];
        }
    }
    EXPECT_FALSE(ui().isWeakMsgShowing());
    // A toast's time is counted in the queue's steps of 0.3 s, so it may be read for up to a step less than 2 s.
    for (const MsgInfoBox* toast : toasts) EXPECT_GE(framesRead[toast], (2 - 0.3) * 60) << toast->getMessage().text;
}

// A hire told in the middle of the tavern, whose list of candidates starts right of it: the toast moves aside rather
// than cover the first letters of a line; one with nothing under it stays in the middle.
TEST_F(Toasts, MoveAsideRatherThanCutTheWordsUnderThem) {
    wait(1);
    const Vec2 middle = ui().getPosAt(0.5f, 0.5f);
    Label* line = Label::create("Scorched Crispin", "", 24);
    line->setAnchorPoint(anchor::kLeft);
    line->setPosition(middle + Vec2(150, MsgInfoBox::kRise));
    ui().getMainScene()->addChild(line);
    kit::toast("Grim Abel has joined the company.");
    wait(1);
    const MsgInfoBox* toast = ui().getPendingToasts().at(0);
    const Rect box = toast->getWorldBox();
    const Rect words = line->getWorldTransform().apply(line->getInkBox());
    EXPECT_LT(box.maxX(), words.minX());
    EXPECT_GE(box.minX(), 0);

    line->setVisible(false);
    kit::toast("Sullen Magnus has joined the company.");
    wait(1);
    EXPECT_FLOAT_EQ(ui().getPendingToasts().at(1)->getPositionX(), middle.x);
}

TEST_F(Toasts, LaunchedHigherUpLeaveTheLowerOnesWhereTheyAre) {
    kit::toast("low", 0.4f);
    kit::toast("high", 0.7f);
    wait(1.6f);
    EXPECT_NEAR(ui().getPendingToasts().at(0)->getPositionY(), ui().getPosAt(0.5f, 0.4f).y + 100, 0.01);
}

// Loot picked up at the edge of the screen, or a reward told over an emblem near it: the message is read whole, its
// frame clear of the window's edge.
TEST_F(Toasts, AMessageLaunchedAtTheEdgeOfTheScreenStaysWholeAndClearOfIt) {
    const std::string text = "Gained [Undying Ember of the Sunken Dock](3)";
    wait(1);
    for (const bool queued : {false, true}) {
        for (const float x : {0.0f, winSize().width}) {
            MsgInfoBox* message = nullptr;
            if (queued) {
                ui().showWeakMsgInfo("", text + (x > 0 ? " " : ""), {x, 300});
                message = ui().getPendingToasts().back();
            } else {
                message = MsgInfoBox::create("", text);
                screen()->addChild(message);
                message->lanchAtPos({x, 300});
            }
            // A queued one waits for the messages still rising over its way.
            for (int look = 0; look < 20 && !message->getParent(); ++look) wait(0.3f);
            wait(0.5f);
            const Rect box = message->getWorldBox();
            EXPECT_GE(box.minX(), MsgInfoBox::kMargin - 0.5f) << "queued " << queued << " at " << x;
            EXPECT_LE(box.maxX(), winSize().width - MsgInfoBox::kMargin + 0.5f) << "queued " << queued << " at " << x;
        }
    }
}

TEST_F(Toasts, DoNotFollowThePlayerToTheNextScreen) {
    kit::toast("old news");
    wait(0.5f);
    Layer* next = Layer::create();
    scene()->addChild(next);
    ui().setMainScene(next);
    kit::toast("news");
    wait(0.5f);
    EXPECT_NE(next->getChildByTag(tag::kToast), nullptr);
    EXPECT_THAT(takeToasts(), ElementsAre("news"));
}

TEST_F(Boxes, GrowAroundTheirEntriesAndCanBeRefilled) {
    DynamicExpandBox* box = DynamicExpandBox::create();
    box->setMaxWith(300);
    for (int filling = 0; filling < 2; ++filling) {
        box->clearInfo();
        box->addSpace(350, 20);
        box->addLine("", colors::kWhite, 24, true);
        box->addLine("Attack|12", colors::kWhite, 24);
        box->caculateRect({300, 0});
        box->show();

        ASSERT_EQ(box->getChildrenCount(), 2);
        const Rect line = box->getChildren()[0]->getBoundingBox();
        EXPECT_EQ(box->getContentSize(), Size(390, 25 + line.size.height + 5 + 40));
        EXPECT_EQ(line.minY(), 20);
    }
}

TEST_F(Boxes, HelpTextsStayInsideTheirBoxAndTheBoxOnTheScreen) {
    const std::vector<std::string> paragraphs(
        12, "Unaccountably |[overcomplicated](255_0_0)| explanations notwithstanding");
    const UnLockLevelBox* box = kit::showHelp("Help", paragraphs, 300);

    EXPECT_NEAR(box->getBoundingBox().size.height, winSize().height, 0.01);
    float ceiling = box->getContentSize().height;
    for (const Node* line : box->getChildren()) {
        EXPECT_LT(line->getBoundingBox().maxY(), ceiling);
        ceiling = line->getBoundingBox().minY();
    }
}

TEST_F(ItemPopup, OffersWhatSuitsTheItemOnThatScreen) {
    using namespace item_button;
    struct Case {
        int unitId;
        EContainerType container;
        enumUIStatus screen;
        enumUIStatus current;
        int buttons;
    };
    const Case cases[] = {
        {kSword, ContainerBag, UIStatusCastle, UIStatusHeroDetail, kEquip},
        {kSword, ContainerHero, UIStatusCastle, UIStatusHeroDetail, kPutDown},
        {kSword, ContainerHero, UIStatusDungeonMap, UIStatusHeroDetail, 0},
        {kSword, ContainerBag, UIStatusCastle, UIStatusShop, kSell},
        {kSword, ContainerBag, UIStatusSettlement, UIStatusSettlement, 0},
        {kLetter, ContainerBag, UIStatusDungeonMap, UIStatusDungeonMap, kRead},
        {12009, ContainerBag, UIStatusCastle, UIStatusCastle, 0},
        {12010, ContainerBag, UIStatusCastle, UIStatusCastle, kOpen},
        {12010, ContainerBag, UIStatusCastle, UIStatusWarehouse, kSave},
        {10011, ContainerWareHouse, UIStatusCastle, UIStatusWarehouse, kSave | kOpen},
    };
    for (const Case& c : cases) {
        ItemObject* item = icon(c.unitId)->getItem();
        item->setContainerType(c.container);
        EXPECT_EQ(item_popup::buttonsFor(*item, kAuto, c.screen, c.current), c.buttons) << &c - cases;
        EXPECT_EQ(item_popup::buttonsFor(*item, kNone, c.screen, c.current), 0);
    }
}

TEST(EquipmentComparison, NudgesSmallDifferencesButNotRatiosAndGivesOnlyAHealerHealingForAttack) {
    using enum EnumBaseProperty;
    const PropertyTable worn{{Attack, 5}, {Speed, 0.25f}, {MaxHp, 0}};
    const PropertyTable piece{{Attack, 15}, {Critical, 0.25f}, {Dodge, 0}};
    const PropertyTable expected{{Attack, 10}, {Speed, -0.75f}, {Critical, 0.25f}, {HealPoint, 3}};
    EXPECT_EQ(item_popup::differences(piece, &worn, true), expected);
    EXPECT_EQ(item_popup::differences(piece, &worn, false),
              (PropertyTable{{Attack, 10}, {Speed, -0.75f}, {Critical, 0.25f}}));
}

}  // namespace
