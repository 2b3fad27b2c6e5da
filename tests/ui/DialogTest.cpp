/*
 * Drives dialogs, pop-ups and the text input on the model fixture's screen, without playing
 * through the game. Tests open something through YesNoDialog, kit::confirm or the UI service, let
 * frames pass with step or wait, and then look at what is left: the dialog, the layer that dims
 * the screen, and counters raised by the callbacks. The length of a wait matters, since a show can
 * be caught halfway and a fresh layer lets early taps through.
 */
#include "engine/input/InputDispatcher.h"
#include "tests/model/ModelFixture.h"
#include "ui/PageExpander.h"
#include "ui/YesNoDialog.h"

using namespace engine;

namespace {

constexpr Vec2 kOutside{5, 5};

class Dialogs : public ModelFixture {
protected:
    static void press(const std::string& name) { tap(screen()->find(name)->getWorldBox().center()); }
    static bool isDimmed() { return screen()->getChildByTag(tag::kModalLayer) != nullptr; }

    static YesNoDialog* addDialog() {
        YesNoDialog* dialog = YesNoDialog::create();
        screen()->addChild(dialog, 10);
        return dialog;
    }
};

TEST_F(Dialogs, AShowThatAHideCutShortCanBeRepeated) {
    for (const enumDialogAniType type : {DialogAniRight, DialogAniLeft, DialogAniScale, DialogAniBottom}) {
        YesNoDialog* dialog = addDialog();
        dialog->showDialog(type);
        // One frame starts the show, so the hide meets it halfway.
        step();
        dialog->hideDialog(false);
        wait(0.5f);
        EXPECT_FALSE(dialog->isDialogShowed()) << type;

        dialog->showDialog(type);
        wait(0.5f);
        EXPECT_TRUE(dialog->isDialogShowed()) << type;

        dialog->hideDialog(false);
        // No frame passes between this show and the hide before it; the show has to win, yet leave
        // the dialog able to hide later.
        dialog->showDialog(type);
        wait(0.5f);
        // The hide below takes the dialog off its parent, which may free it; the reference keeps
        // it alive for the check.
        const RefPtr<YesNoDialog> kept = dialog;
        dialog->hideDialog(true);
        wait(0.5f);
        EXPECT_EQ(kept->getParent(), nullptr) << "a hide that a show cut short blocks no later one: " << type;
    }
}

TEST_F(Dialogs, AScaledDialogLandsOnItsPointAndPopsToItsScale) {
    YesNoDialog* dialog = addDialog();
    // With the left anchor the point is the middle of the left edge, so x = 100 and y = 300 hold
    // at whatever scale the dialog ends.
    dialog->setUIPos({100, 300}, anchor::kLeft, 0.75f);
    dialog->showDialog(DialogAniScale);
    wait(0.2f);
    EXPECT_NEAR(dialog->getRoot()->getWorldBox().minX(), 100, 0.01);
    EXPECT_NEAR(dialog->getRoot()->getWorldBox().midY(), 300, 0.01);
}

TEST_F(Dialogs, OnlyALateTapOutsideClosesAConfirmation) {
    int answers = 0, below = 0;
    Button* under = Button::create();
    under->setContentSize({20, 20});
    under->setPosition(kOutside);
    under->onClick([&] { ++below; });
    screen()->addChild(under);
    kit::confirm(under, {.text = "?", .onYes = [&] { ++answers; }, .onNo = [&] { ++answers; }, .tag = 1});
    tap(kOutside);
    EXPECT_EQ(below, 1) << "an early tap passes through the layer";
    EXPECT_NE(ui().getDialogByTag(1), nullptr);
    // From here the layer takes taps: one on the dialog leaves it open, one outside closes it and
    // is swallowed, so the button below still counts 1. Yes and No share a counter, so its 0 rules
    // out both answers.
    wait(0.2f);
    tap(winSize().center());
    EXPECT_NE(ui().getDialogByTag(1), nullptr);

    tap(kOutside);
    EXPECT_EQ(ui().getDialogByTag(1), nullptr);
    EXPECT_FALSE(isDimmed());
    EXPECT_EQ(answers, 0);
    EXPECT_EQ(below, 1);
}

TEST_F(Dialogs, ADialogRemovedWithoutHidingTakesItsLayerAlong) {
    kit::confirm(screen(), {.text = "?"})->removeFromParent();
    step(3);
    EXPECT_FALSE(isDimmed());
}

TEST_F(Dialogs, AQuestionGoesWithItsOwnerAndItsAnswerNeverReachesIt) {
    int answers = 0;
    Node* owner = Node::create();
    screen()->addChild(owner);
    kit::confirm(owner, {.text = "?", .onYes = [&] { ++answers; }, .tag = 1});
    wait(0.2f);
    // Noted while the button still exists, as it cannot be looked up once the question has gone.
    const Vec2 yes = screen()->find("LC_yes_btn")->getWorldBox().center();
    owner->removeFromParent();
    step(2);  // it dies as the first ends
    EXPECT_EQ(ui().getDialogByTag(1), nullptr);
    EXPECT_FALSE(isDimmed());
    tap(yes);
    EXPECT_EQ(answers, 0);
}

// Two taps in one step, as a slow frame delivers a double tap, while the dialog closes at once or slides away.
TEST_F(Dialogs, AnAnswerIsGivenOnceHoweverFastTheTaps) {
    for (const enumDialogAniType type : {DialogAniNone, DialogAniRight, DialogAniBottom}) {
        int answers = 0;
        YesNoDialog* dialog = addDialog();
        // The count comes before the hide, so a second tap that got through would make it 2. No
        // frame passes between the taps, so the hide has to stop further answers at once.
        dialog->setOnYesClick(screen(), [&answers, dialog](Object*) {
            ++answers;
            dialog->hideDialog(true);
        });
        dialog->showDialog(type);
        wait(0.5f);
        const Vec2 yes = dialog->getYesButton()->getWorldBox().center();
        for (int tapCount = 0; tapCount < 2; ++tapCount) {
            input().beginTouch(yes);
            input().endTouch(yes);
        }
        wait(0.5f);
        EXPECT_EQ(answers, 1) << type;
    }
}

// A cost is red and a gain green, whatever the sum; the amount is written as the purse writes it.
TEST_F(Dialogs, APriceLineShowsItsCaptionAndAmountOverABlackShadow) {
    for (const auto& [isCost, amount, colour, caption, shown] :
         {std::tuple{true, 120, colors::kRed, "costInfo", "120"},
          std::tuple{false, 120, colors::kGreen, "gainInfo", "120"}, std::tuple{true, 0, colors::kRed, "costInfo", "0"},
          std::tuple{true, 27096, colors::kRed, "costInfo", "27,096"}}) {
        YesNoDialog* dialog = addDialog();
        dialog->setPrice(enumResourceType::Gem, isCost, amount);
        const auto* line = dialog->getRoot()->getChildByName<RichText>("priceLine");
        ASSERT_TRUE(line);
        EXPECT_EQ(line->getPlainText(), kit::msgText(caption) + "  " + shown);
        const std::vector<TextStyle> styles = line->getTextStyles();
        // The first style is the caption's, in the cost or gain colour; the second is the
        // amount's, smaller and white.
        ASSERT_EQ(styles.size(), 2U);
        EXPECT_EQ(styles[0].size, 28);
        EXPECT_EQ(styles[0].color, colour.withAlpha(250));
        EXPECT_EQ(styles[1].size, 20);
        EXPECT_EQ(styles[1].color, colors::kWhite);
        // The caption is a shade short of opaque, its shadow with it; the amount is opaque.
        EXPECT_EQ(styles[0].shadowColor, colors::kBlack.withAlpha(250));
        EXPECT_EQ(styles[1].shadowColor, colors::kBlack);
        for (const TextStyle& style : styles) {
            EXPECT_EQ(style.outline, 0);
            EXPECT_EQ(style.shadowOffset, (Vec2{2, -2}));
        }
    }
}

TEST_F(Dialogs, TheRatingIsAskedForAtEveryFourthChanceUntilGiven) {
    std::string asked;
    // Chances 0 and 4 ask. Chance 8 would be the next, but the player has rated by then, so the
    // last mark is a dot.
    for (int chance = 0; chance < 9; ++chance) {
        if (chance == 8) player().setHasComment(true);
        ui().showCommentRequire();
        asked += ui().getDialogByTag(tag::kRating) ? 'x' : '.';
        ui().hideDialogByTag(tag::kRating);
    }
    EXPECT_EQ(asked, "x...x....");
}

TEST_F(Dialogs, TheTextInputCanBeShownAgain) {
    const RefPtr<Node> box = ui().createEditBox("Name", "hint");
    const auto show = [&] {
        ui().showEditBox(box, "Name", "hint", [&] { box->find<EditBox>("editbox")->focus(); });
        wait(0.3f);
    };
    show();
    ui().hideEditBox(box);
    EXPECT_EQ(EditBox::focused(), nullptr);
    show();
    EXPECT_LT(box->getWorldBox().maxY(), winSize().height);

    tap(kOutside);
    EXPECT_EQ(box->getParent(), nullptr);
    EXPECT_EQ(screen()->getChildByTag(tag::kGuard), nullptr);
}

TEST_F(Dialogs, APageCostsItsGemsOrLeadsToTheStore) {
    const RefPtr<Button> tab = Button::create();
    tab->setName("btn_page_3");
    tab->setTag(3);
    const auto tryToBuyWith = [&](int gems) {
        // With true the number becomes the new total rather than being added: after 59 and then 60
        // gems, a price of 60 leaves 0, not 59.
        player().addResource(enumResourceType::Gem, gems, true);
        PageExpander::create(ContainerBag)->showConfirmExpandPage(tab);
        wait(0.2f);
        press("LC_yes_btn");
    };

    tryToBuyWith(59);
    EXPECT_NE(ui().getDialogByTag(tag::kGotoStore), nullptr);
    EXPECT_EQ(items().loadBagModel()->getMaxCount(), 30);
    press("LC_no_btn");

    tryToBuyWith(60);
    EXPECT_EQ(items().loadBagModel()->getMaxCount(), 45);
    EXPECT_EQ(player().getResource(enumResourceType::Gem), 0);
    EXPECT_EQ(tab->getTitleText(), "3");
    EXPECT_FALSE(isDimmed());
}

TEST_F(Dialogs, PopUpsAreKeptInsideTheWindow) {
    // The box's centre keeps half its size plus 20 from each edge: 200 / 2 + 20 = 120 and 100 / 2
    // + 20 = 70. At the far corner 1363 - 100.5 - 20 = 1242.5 is rounded up to 1243. A box 900
    // high exceeds the window's 768, so it is centred, at 384.
    const std::tuple<Size, Vec2, Vec2> cases[] = {{{200, 100}, {600, 400}, {600, 400}},
                                                  {{200, 100}, {0, 0}, {120, 70}},
                                                  {{201, 101}, {5000, 5000}, {1243, 698}},
                                                  {{200, 900}, {600, 100}, {600, 384}}};
    for (const auto& [size, wanted, placed] : cases) {
        Node* box = Node::create();
        box->setContentSize(size);
        box->setPosition(wanted);
        ui().correctBoxOverDevice(box);
        EXPECT_EQ(box->getPosition(), placed) << wanted.x;
    }
}

}  // namespace
