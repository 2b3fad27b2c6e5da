/*
 * Checks what the player sees and touches in a battle: the skill panel, the strip of heads, skill
 * banners, floating words, health bars and speech bubbles. Panel tests begin in a battle that
 * already waits for the first hero's orders; they tap widgets by their place on the screen, let
 * simulated time pass with wait, step or runUntil, and read the widgets back. The lookups go by
 * name and by tag, such as 201 for the strip's mark, 202 for a cool-down count and 502 for a skill
 * banner, so the battle view must keep these.
 */
#include <set>

#include "app/Messages.h"
#include "battle/flow/HeroTalkManager.h"
#include "battle/view/ActionCreator.h"
#include "battle/view/BattleUIManager.h"
#include "battle/view/DamageLabel.h"
#include "battle/view/HeroTalkDialog.h"
#include "battle/view/HpBar.h"
#include "battle/view/RoundBattleDialog.h"
#include "config/StringManager.h"
#include "engine/text/Font.h"
#include "host/Window.h"
#include "storage/KeyValueDAO.h"
#include "tasks/TipController.h"
#include "tests/battle/BattleFixture.h"
#include "tests/castle/TownPlay.h"
#include "ui/CastleUIManager.h"

namespace {

using namespace engine;

// Two heroes and a monster, with the first hero in slot 0 waiting for orders when a test begins. A
// hero's damage of 1 takes 100 of the monster's 1000 health.
class BattlePanel : public BattleFixture {
protected:
    void SetUp() override {
        // The skill with launch "3" is refused from slot 0, where this hero stands, so the panel
        // offers one usable skill and one that is in the wrong place. The cd of 2 leaves the hero
        // with nothing ready on its next turn if it has used the first.
        m_first = hero({{.damage = 1, .cd = 2}, {.damage = 1, .launch = "3"}});
        m_second = hero({{.damage = 2}});
        m_enemy = monster();
        // 30 before 20 fixes the order of the two heroes: when the first passes, the second is the
        // next hero to be asked.
        m_first->setSpeed(30), m_second->setSpeed(20);
        m_arena->startFirstTurn();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // battle that never came to the first hero.
        ASSERT_TRUE(waitForOrders(m_first));
    }

    static Vec2 pointOf(const std::string& name) { return panel().require(name)->getWorldPosition(); }
    // The tap goes to a point on the screen and not to the button's handler, so the way from the
    // touch to the button is tested as well.
    static void press(const std::string& name) { tap(pointOf(name)); }
    static void tapFighter(const RoundActor* actor) { tap(actor->getSlotBox().center()); }

    RoundActor* m_first = nullptr;
    RoundActor* m_second = nullptr;
    RoundActor* m_enemy = nullptr;
};

TEST_F(BattlePanel, ATapUsesASkillOnceAndTheTurnPassesOn) {
    press("skillbtn_0");
    press("skillbtn_0");
    press("Button_pass");
    ASSERT_TRUE(waitForOrders(m_second));
    // The extra presses must not strike again: one blow leaves 1000 - 100 = 900, two would leave
    // 800. The count of 2 below is the skill's full cool-down, not yet lowered by a round.
    EXPECT_EQ(m_enemy->getCurrentHP(), 900);
    EXPECT_EQ(m_enemy->getHealthBar()->getFrontPercent(), 90);
    EXPECT_EQ(m_first->getSkillDataBySlot(0)->cdLeft, 2);
}

TEST_F(BattlePanel, ARefusedSkillOrAFingerThatSlidesOffKeepsTheTurn) {
    press("skillbtn_1");
    EXPECT_TRUE(CastleUIManager::sharedInstance()->isWeakMsgShowing());
    // The finger goes down on a usable skill and is lifted over another button. That must not
    // count as a tap on either: the target stays marked and the hero still waits.
    drag(pointOf("skillbtn_0"), pointOf("skillbtn_3"));
    EXPECT_EQ(m_enemy->getFocusState(), enumFocusState::Attack);
    EXPECT_EQ(m_first->getRoundState(), enumRoundState::WaitingForPlayer);
}

TEST_F(BattlePanel, ALongPressExplainsInsteadOfActing) {
    for (const char* button : {"skillbtn_0", "Button_pass"}) {
        bool explained = false;
        // drag comes back only when the finger is up again, so the look in the middle of the press
        // has to be scheduled beforehand. At 0.7 s the box must be there, and after the release it
        // must be gone.
        m_arena->scheduleOnce("look", 0.7f, [&] { explained = m_arena->getChildByTag(tag::kSkillBox) != nullptr; });
        drag(pointOf(button), pointOf(button), 60);
        EXPECT_TRUE(explained) << button;
        EXPECT_EQ(m_arena->getChildByTag(tag::kSkillBox), nullptr);
        EXPECT_EQ(m_first->getRoundState(), enumRoundState::WaitingForPlayer);
    }
}

TEST_F(BattlePanel, AHeroWithNothingReadyIsToldToSwapOrPass) {
    press("skillbtn_1");
    EXPECT_TRUE(play::isToasted(kit::msgText("heroCanNotUseSkillInThisPlace"))) << "its first skill is ready";
    press("skillbtn_0");
    press("skillbtn_0");
    ASSERT_TRUE(waitForOrders(m_second));
    press("Button_pass");
    ASSERT_TRUE(waitForOrders(m_first));
    // Now the first skill is cooling down and the second cannot be used from this place, so
    // nothing is ready. The general hint is added on a second line, below the reason for the skill
    // that was pressed.
    press("skillbtn_0");
    EXPECT_TRUE(play::isToasted(kit::msgText("cooldown") + "\n" + kit::msgText("noSkillReady")))
        << "the reason comes first";
}

// A skill the hero has not learned is drawn grey and dim, as no usable one is.
TEST_F(BattlePanel, AnUnlearnedSkillLooksDeadAndSaysSo) {
    m_first->getSkillDataBySlot(1)->setLevel(0);
    // The level was changed on the skill itself, so the panel has to be loaded again to show it.
    panel().loadHeroPanel(m_first);
    const auto* learned = panel().require<Sprite>("skillbtn_0");
    const auto* unlearned = panel().require<Sprite>("skillbtn_1");
    // A shared program state is one object for each name, so comparing pointers is enough to tell
    // grey from normal.
    EXPECT_EQ(learned->getProgramState(), ProgramState::shared("ETC_Normal"));
    EXPECT_EQ(learned->getColor(), colors::kWhite);
    EXPECT_EQ(unlearned->getProgramState(), ProgramState::shared("ETC_Gray"));
    EXPECT_LT(unlearned->getColor().r, 160);

    press("skillbtn_1");
    EXPECT_TRUE(play::isToasted(kit::msgText("skillUnlock")));
    m_first->getSkillDataBySlot(1)->setLevel(1);
    // The sprite held since the start is used again by this reload, so the dimming of the
    // unlearned skill must be taken back from it.
    panel().loadHeroPanel(m_first);
    EXPECT_EQ(unlearned->getColor(), colors::kWhite) << "a button shows the next skill in its own light";
}

TEST_F(BattlePanel, AButtonWithoutASkillOfTheActingHeroDoesNothing) {
    press("Button_pass");
    ASSERT_TRUE(waitForOrders(m_second));
    // The second hero has one skill only, but the first, whose panel was shown before, had one on
    // button 1 too. Nothing of it may still work. Button 3 had no skill for either hero.
    press("skillbtn_1");
    press("skillbtn_3");
    EXPECT_EQ(m_second->getRoundState(), enumRoundState::WaitingForPlayer);
    EXPECT_EQ(m_second->getSelectedSkill(), m_second->getSkillDataBySlot(0));
}

TEST_F(BattlePanel, SwappingTakesATapOnANeighbour) {
    tapFighter(m_second);
    press("Button_exchange");
    EXPECT_EQ(m_second->getFocusState(), enumFocusState::Exchange);
    // Neither an enemy nor the hero itself can be swapped with: both taps leave the first hero in
    // slot 0, and the choice stays open for the tap on the neighbour.
    tapFighter(m_enemy);
    tapFighter(m_first);
    EXPECT_EQ(m_first->getStandingSlot(), 0);
    tapFighter(m_second);
    EXPECT_THAT(slotsOf({m_second, m_first}), testing::ElementsAre(0, 1));
    // The swap uses up the turn, so the second hero is asked next.
    EXPECT_TRUE(waitForOrders(m_second));
}

TEST_F(BattlePanel, TheSwitchesLookLockedAndSayWhenTheyOpenThenWorkOnceUnlocked) {
    const auto looksOpen = [](const char* name) { return panel().require<Button>(name)->isBright(); };
    const auto told = [](const char* key, int level) { return play::isToasted(formatText(kit::mapText(key), level)); };
    EXPECT_FALSE(looksOpen("Button_auto") || looksOpen("Button_sudu"));
    press("Button_auto"), press("Button_sudu");
    EXPECT_FALSE(control().getIsAutoFight());
    EXPECT_EQ(scheduler().getTimeScale(), 1);
    EXPECT_TRUE(told("unlockAutoFightNeed", PlayerManager::kAutoFightFromLevel));
    EXPECT_TRUE(told("unlock2xSpeedNeed", PlayerManager::kDoubleSpeedFromLevel));

    // The unlocks are kept in the key-value store, and resetInfo makes the panel read them again
    // and light the buttons.
    KeyValueDAO::saveIntValue("autoFight", 1);
    KeyValueDAO::saveIntValue("2xSpeed", 1);
    panel().resetInfo();
    EXPECT_TRUE(looksOpen("Button_auto") && looksOpen("Button_sudu"));
    press("Button_auto"), press("Button_sudu");
    EXPECT_EQ(scheduler().getTimeScale(), 2);
    EXPECT_EQ(KeyValueDAO::loadIntValue("BattleTimescale"), 2);
    // No orders are given from here on, so a victory means that auto-fight plays the heroes'
    // turns.
    EXPECT_TRUE(runUntil([this] { return m_arena->result == EBattleResult::Won; }));
}

TEST_F(BattlePanel, GivingUpLosesTheBattle) {
    EXPECT_FALSE(panel().require("Button_suicide")->isVisible());
    // The button is hidden at first, so the test shows it before pressing. The button that
    // confirms belongs to the arena, which is why it is looked up there and not in the panel.
    panel().setShown("Button_suicide", true);
    press("Button_suicide");
    tap(m_arena->require("LC_yes_btn")->getWorldPosition());
    EXPECT_TRUE(runUntil([this] { return m_arena->result == EBattleResult::Lost; }));
}

TEST_F(BattlePanel, TheStripNamesWhoActsAndWhoIsTouched) {
    const auto name = [] { return panel().require<Text>("lc_txt_name")->getString(); };
    m_second->setNameStr("Second");
    Node* caption = panel().require("LC_txt_current_action");
    // The caption is shifted a little to prove that the name is placed from where the caption
    // stands now, 20 beyond its end, and not at a fixed spot of its own.
    caption->setPosition(caption->getPosition() + Vec2(0.5f, 3));
    // Gives the heads time to reach their places, so that slot_3 has the monster under the finger.
    wait(1.5f);
    press("slot_3");
    EXPECT_EQ(name(), "Dummy (Horror)") << "a monster's kind follows its name";
    EXPECT_EQ(panel().require("lc_txt_name")->getPosition(),
              caption->getPosition() + Vec2(caption->getContentSize().width + 20, 0));
    // Reading another fighter lasts only until the turn passes on; then the line names the acting
    // one again.
    press("Button_pass");
    ASSERT_TRUE(waitForOrders(m_second));
    EXPECT_EQ(name(), "Second");
}

// A hero that the computer plays and that aims at an ally keeps its own skills on the panel.
TEST_F(BattlePanel, AHeroActingOnAnAllyKeepsItsOwnSkills) {
    // Both heroes have a skill in slot 0, so the pointer tells whose it is: aiming at the second
    // hero must not load the second hero's skills.
    m_first->selectSkill(m_first->getSkillDataBySlot(0));
    m_first->createSkillAction(m_second);
    EXPECT_EQ(panel().require("skillbtn_0")->getUserObject<SkillData>(), m_first->getSkillDataBySlot(0));
}

// Whoever acts out of the strip's order, as a counter-blow does, is the one the line under the strip names.
TEST_F(BattlePanel, TheTurnLineNamesWhoeverActs) {
    m_second->setNameStr("Second");
    // It is still the first hero's turn by the strip, so the new name can come only from the
    // change of the controlled actor.
    control().setControlActor(m_second, true);
    EXPECT_EQ(panel().require<Text>("lc_txt_name")->getString(), "Second");
}

// The strip's mark stands under the place of the fighter whose turn it is, also while the heads still slide there.
TEST_F(BattlePanel, TheStripsMarkStandsUnderTheActingFightersPlace) {
    press("Button_pass");
    ASSERT_TRUE(waitForOrders(m_second));
    // There is no wait after the pass, so the heads may still be sliding. The mark is therefore
    // measured against the slot, 50 below it, and not against a head.
    const Node* strip = panel().require("aocaodiban");
    EXPECT_EQ(strip->getChildByTag(201)->getPosition(), strip->require("slot_1")->getPosition() - Vec2(0, 50));
}

// Brings no fighters of its own, because the test needs a hero with HeroData behind it, whose
// level can rise.
class TurnLine : public BattleFixture {};

// The level under the strip is the one that the hero has reached, also when it rises in the fight.
TEST_F(TurnLine, ShowsTheLevelThatAHeroReachesInTheFight) {
    HeroData* recruit = enlist(10000, 1);
    RoundActor* fighter = field(recruit);
    monster();
    fighter->setSpeed(50);
    m_arena->startFirstTurn();
    ASSERT_TRUE(waitForOrders(fighter));
    const auto shownLevel = [] { return panel().require<Text>("txt_hero_lv")->getString(); };
    EXPECT_EQ(shownLevel(), "1");
    // Adds exactly the experience missing for level 3. No frame is stepped before the text is
    // read, so the line must follow the gain itself.
    recruit->gainExp(HeroData::getLvNeedExp(3) - recruit->getExp());
    ASSERT_EQ(recruit->getLevel(), 3);
    EXPECT_EQ(shownLevel(), "3");
}

// The loading screen makes the panel's glyphs, so that its first frame in a battle outlines none.
TEST_F(BattlePanel, ItsPreparedTextsMakeNoGlyphWhenFirstDrawn) {
    std::string error;
    // Drawing is what would make a missing glyph, so the test needs a window; an offscreen one is
    // enough to take pictures.
    const auto window = host::Window::open(director().getFrameSize(), host::Window::Mode::Offscreen, error);
    ASSERT_TRUE(window) << error;
    // These turns bring the first hero back with its skill still cooling, so that the count on the
    // button is among the texts to be drawn.
    press("skillbtn_0");
    press("skillbtn_0");
    press("Button_pass");
    ASSERT_TRUE(waitForOrders(m_second));
    press("Button_pass");
    ASSERT_TRUE(waitForOrders(m_first));
    ASSERT_NE(panel().require("skillbtn_0")->getChildByTag(202), nullptr) << "the cool-down's count";
    panel().setVisible(false);
    window->takePicture();  // everything else, and the density of this window's frames

    RoundBattleDialog::prepareGlyphs({panel().require<Text>("lc_txt_name")->getString()});
    // Counted after the preparation, so whatever the picture below adds is a glyph that
    // prepareGlyphs has missed.
    const std::size_t made = glyphPicturesMade();
    panel().setVisible(true);
    window->takePicture();
    EXPECT_EQ(glyphPicturesMade(), made);
}

TEST_F(BattlePanel, TheStripShowsHeadsOnTheirSideRingAndAReadHeadBouncesOnce) {
    wait(1.5f);
    const Node* strip = panel().require("aocaodiban");
    std::map<const RoundActor*, Sprite*> heads;
    // A head carries its fighter as its user object; children of the strip without one are passed
    // over.
    for (Node* child : strip->getChildren()) {
        if (auto* actor = child->getUserObject<RoundActor>()) heads[actor] = static_cast<Sprite*>(child);
    }
    for (const auto& [actor, ring] :
         {std::pair{m_first, "lanse.png"}, {m_second, "lanse.png"}, {m_enemy, "hong.png"}}) {
        const Sprite* head = heads.at(actor);
        EXPECT_EQ(head->getSpriteFrame(), frames().find(actor->getConfig().head_icon));
        ASSERT_EQ(head->getChildrenCount(), 1);
        const auto* behind = static_cast<const Sprite*>(head->getChildren().front().get());
        EXPECT_EQ(behind->getSpriteFrame(), frames().find(ring));
        // The ring is a child of the head, and only a negative order draws it behind its parent.
        EXPECT_EQ(behind->getLocalZOrder(), -1);
        EXPECT_EQ(behind->getPosition(), head->getContentSize().center());
    }

    Sprite* front = heads.at(m_first);
    const float frontScale = front->getScale();
    // The first hero's turn is on, so its head is the one being read already, and a tap on it
    // changes nothing.
    tap(front->getWorldPosition());
    step(3);
    EXPECT_FLOAT_EQ(front->getScale(), frontScale) << "the head already read does not bounce again";

    wait(1);
    Sprite* other = heads.at(m_second);
    // The place is noted before the tap, so that the expected mark does not depend on what the tap
    // does to the head.
    const Vec2 touched = other->getPosition();
    tap(other->getWorldPosition());
    EXPECT_EQ(strip->getChildByTag(201)->getPosition(), touched - Vec2(0, 50));
    // Three frames after the tap the bounce must be under way, with the scale off its resting
    // value of 1.
    step(3);
    EXPECT_NE(other->getScale(), 1) << "a newly read head bounces";
}

TEST_F(BattlePanel, ACoolingSkillStillMarksItsTargets) {
    SkillData* skill = m_first->getSelectedSkill();
    ASSERT_NE(skill, nullptr);
    // The cool-down is set by hand on the skill already selected, and the marks are cleared, so a
    // focus found afterwards was set by showBattleHelpIcon.
    skill->cdLeft = 2;
    m_enemy->hideFocus();
    battle::presentation().showBattleHelpIcon();
    EXPECT_NE(m_enemy->getFocusState(), enumFocusState::None);
}

TEST_F(BattlePanel, ACoolingButtonCountsItsRoundsInSmallOutlinedFigures) {
    m_first->getSkillDataBySlot(0)->cdLeft = 2;
    panel().loadHeroPanel(m_first);
    const auto* rounds = panel().require("skillbtn_0")->getChildByTag<Label>(202);
    ASSERT_NE(rounds, nullptr);
    EXPECT_EQ(rounds->getString(), "2");
    EXPECT_EQ(rounds->getFontSize(), 16);
    EXPECT_EQ(rounds->getStyle().outline, 2);
    EXPECT_EQ(rounds->getLocalZOrder(), 2);
}

TEST_F(BattlePanel, TheCloseUpDrawsNothingOverTheRanksBehindIt) {
    // Counts the colour layers that lie directly in the arena, the kind of node a dimming curtain
    // would be. Comparing the count before and during the close-up leaves out layers that are
    // there anyway.
    const auto unlit = [this] {
        return std::ranges::count_if(m_arena->getChildren(),
                                     [](Node* child) { return dynamic_cast<ColorLayer*>(child) != nullptr; });
    };
    const auto before = unlit();
    press("skillbtn_0");
    press("skillbtn_0");
    // Child 30 shows that the close-up has begun; five more frames give a later layer time to
    // appear.
    ASSERT_TRUE(runUntil([this] { return m_arena->getChildByTag(30) != nullptr; }));
    step(5);
    EXPECT_EQ(unlit(), before);
}

TEST_F(BattlePanel, TheSkillBannerHangsFromItsInnerSide) {
    for (const bool isLeftAttack : {true, false}) {
        // The old banner goes first, otherwise the lookup by tag could find it instead of the new
        // one.
        m_arena->removeChildByTag(502);
        battle::presentation().showSkillName("Cleave", isLeftAttack, EnumCampMask::HeroMask);
        const Node* banner = m_arena->getChildByTag(502);
        ASSERT_NE(banner, nullptr);
        // An attack from the left has its banner anchored by the right edge, one from the right by
        // the left edge.
        EXPECT_EQ(banner->getAnchorPoint(), isLeftAttack ? anchor::kRight : anchor::kLeft);
        EXPECT_EQ(banner->getLocalZOrder(), 23);
    }
}

// The banner of a skill starts beyond its edge and comes to rest whole; the goal of a lesson steps aside while it runs.
TEST_F(BattlePanel, TheSkillBannerRestsWholeAndTheLessonGoalMakesWayForIt) {
    Node* goal = Node::create();
    goal->setContentSize({460, 130});
    goal->setAnchorPoint(anchor::kTop);
    // Only its name and its place in the arena tie this bare node to a lesson's goal.
    m_arena->addChild(goal, 23, "taskTip");
    for (const float width : {1024.f, 1363.f}) {
        // Frame and design size are equal, so one unit of the layout is one pixel of the window.
        director().setFrameSize({width, 768});
        director().setDesignSize({width, 768});
        goal->setPosition(width * 0.51f, 748);
        for (const bool isLeftAttack : {true, false}) {
            m_arena->removeChildByTag(502);
            battle::presentation().showSkillName("Cleave", isLeftAttack, EnumCampMask::HeroMask);
            const Node* banner = m_arena->getChildByTag(502);
            ASSERT_NE(banner, nullptr);
            // The box is read before any frame is stepped, to catch the starting place; the 0.01
            // allows for rounding.
            const Rect start = banner->getWorldBox();
            EXPECT_TRUE(start.maxX() <= 0.01f || start.minX() >= width - 0.01f) << "it comes from beyond the edge";
            wait(0.5f);
            const Rect rest = banner->getWorldBox();
            EXPECT_GE(rest.minX(), 0) << width << (isLeftAttack ? " left" : " right");
            EXPECT_LE(rest.maxX(), width) << width << (isLeftAttack ? " left" : " right");
            EXPECT_FALSE(goal->isVisible()) << width;
            // The waits add up from the call: the banner is at rest after 0.5 s, still keeps the
            // goal hidden after 2.5 s and is gone after 3.5 s.
            wait(2);
            EXPECT_FALSE(goal->isVisible()) << "while it drifts to the middle";
            wait(1);
            EXPECT_EQ(banner->getParent(), nullptr);
            EXPECT_TRUE(goal->isVisible()) << "once it has gone";
        }
    }
}

// Two monsters that act close together: the second one's banner comes in as the first drifts to the middle, and the
// two are never drawn over each other. One that acts later, once the first has gone, still has its own.
TEST_F(BattlePanel, TheSkillBannersOfFightersActingCloseTogetherNeverCross) {
    // A banner fainter than 120 of 255 counts as faded out and may lie over the next one.
    constexpr int kReadableOpacity = 120;
    for (const float first : {0.6f, 1.5f}) {
        battle::presentation().showSkillName("Rending Claw", false, EnumCampMask::EnemyMask);
        wait(first);
        battle::presentation().showSkillName("Bone Rattle", false, EnumCampMask::EnemyMask);
        for (int frame = 0; frame < 4 * 60; ++frame) {
            step();
            std::vector<Rect> banners;
            for (const Node* banner : m_arena->getChildren()) {
                if (banner->getTag() == 502 && banner->isVisible() && banner->getDisplayedOpacity() >= kReadableOpacity)
                    banners.push_back(banner->getWorldBox());
            }
            ASSERT_LE(banners.size(), 1U) << "frame " << frame << " after " << first << " s";
            // Half a second in, one banner must be readable. Without this check the test would
            // also pass if the second one were never shown.
            if (frame == 30) {
                ASSERT_EQ(banners.size(), 1U) << "the second is read";
            }
        }
    }
}

// A word rising under the purses or a lesson's goal goes as far as it can before it comes near them; what lies beside
// it or under it does not hold it back.
TEST(FloatingWords, StopShortOfWhatIsOverThem) {
    // The word spans x 100 to 160 and y 500 to 540. It wants to rise 200 and must stop 6 below a
    // rectangle that shares part of its width.
    const Rect word(100, 500, 60, 40);
    const struct {
        std::vector<Rect> ceiling;
        float reach;
    } cases[] = {
        {{}, 200},
        {{Rect(300, 600, 100, 60)}, 200},  // beside it
        {{Rect(0, 300, 400, 60)}, 200},    // under it
        {{Rect(130, 640, 200, 60)}, 94},   // over part of it: 640 - 6 - 540
        {{Rect(0, 700, 400, 60), Rect(150, 620, 30, 30)}, 74},
        {{Rect(0, 520, 400, 60)}, 0},  // already across it
    };
    for (const auto& [ceiling, reach] : cases) {
        // Of two rectangles the lower one decides: 620 - 6 - 540 = 74, not 700 - 6 - 540 = 154.
        // For a word already across one, 520 - 6 - 540 = -26 becomes 0, so it is not pushed down.
        EXPECT_FLOAT_EQ(DamageLabel::riseUnder(word, 200, ceiling, 6), reach) << ceiling.size();
    }
}

// The way out stands in the top left corner, the settings in the top right and a blessing's icon at the banner's
// height left of them: no letter of a skill's name runs under any, however narrow the window.
TEST_F(BattlePanel, TheSkillBannersWordsKeepClearOfTheCornerButtons) {
    Button* wayOut = Button::create("taopao.png");
    Button* settings = Button::create("shez.png");
    // A picture that fails to load would leave an empty box, and the checks for overlap below
    // would then prove nothing.
    ASSERT_GT(wayOut->getContentSize().width, 0);
    ASSERT_GT(settings->getContentSize().width, 0);
    wayOut->setAnchorPoint(anchor::kTopLeft);
    scene()->addChild(wayOut, 40);
    scene()->addChild(settings, 40);
    Button* blessing = Button::create("shez.png");
    scene()->addChild(blessing, 40);
    for (const float width : {1024.f, 1363.f, 1792.f}) {
        director().setFrameSize({width, 768});
        director().setDesignSize({width, 768});
        wayOut->setPosition(30, 738);
        settings->setPosition(winSize().at({0.97f, 0.95f}));
        // The icon keeps at least 136 from the right edge: a width of 1024 gives min(921.6, 888) =
        // 888, while 1792 gives min(1612.8, 1656) = 1612.8.
        blessing->setPosition(std::min(0.9f * width, width - 136), 0.9f * 768);
        for (const bool isLeftAttack : {true, false}) {
            for (const char* name : {"Cleave", "Колба кислоты", "Кровопускание"}) {
                m_arena->removeChildByTag(502);
                battle::presentation().showSkillName(name, isLeftAttack, EnumCampMask::EnemyMask);
                const Node* banner = m_arena->getChildByTag(502);
                ASSERT_NE(banner, nullptr);
                wait(0.5f);
                // Only the words are held against the buttons, as the banner's picture may reach
                // under them; the banner as a whole just has to stay inside the window.
                const Node* words = nullptr;
                for (const Node* child : banner->getChildren())
                    if (dynamic_cast<const Label*>(child)) words = child;
                ASSERT_NE(words, nullptr);
                const Rect box = words->getWorldBox();
                const std::string where =
                    std::to_string(static_cast<int>(width)) + (isLeftAttack ? " left " : " right ");
                EXPECT_FALSE(box.intersects(wayOut->getWorldBox())) << where << name;
                EXPECT_FALSE(box.intersects(settings->getWorldBox())) << where << name;
                EXPECT_FALSE(box.intersects(blessing->getWorldBox())) << where << name;
                EXPECT_GE(banner->getWorldBox().minX(), 0) << where << name;
                EXPECT_LE(banner->getWorldBox().maxX(), width) << where << name;
            }
        }
    }
    // The buttons were added to the scene and not to the arena, so the test takes them out itself.
    wayOut->removeFromParent();
    settings->removeFromParent();
    blessing->removeFromParent();
}

// A lesson's hint to flee stays up for the rest of the battle, beside the way out; the names of the skills that
// follow run under it, and one on its way when the hint comes gives way to it.
TEST_F(BattlePanel, TheSkillBannerRunsUnderALessonsHint) {
    for (const float width : {1024.f, 1363.f, 1792.f}) {
        director().setFrameSize({width, 768});
        director().setDesignSize({width, 768});
        m_arena->removeChildByTag(502);
        // This banner sets out before the hint exists and cannot allow for it, so
        // hideSkillNamesAcross has to take it away.
        battle::presentation().showSkillName("Cleave", true, EnumCampMask::HeroMask);
        Node* before = m_arena->getChildByTag(502);
        TipController::showTipAni({100, 690}, "Fleeing is no shame", "");
        const auto hint = TipController::shownSpeechBox();
        ASSERT_TRUE(hint.has_value());
        battle::presentation().hideSkillNamesAcross(*hint);
        EXPECT_FALSE(before->isVisible()) << "the name on its way when the hint came gives way to it";
        for (const bool isLeftAttack : {true, false}) {
            m_arena->removeChildByTag(502);
            battle::presentation().showSkillName("Cleave", isLeftAttack, EnumCampMask::HeroMask);
            const Node* banner = m_arena->getChildByTag(502);
            ASSERT_NE(banner, nullptr);
            // The waits add up, so the banner is looked at after 0.5 s, when it rests, and after
            // 2.5 s, when it drifts to the middle.
            for (const float seconds : {0.5f, 2.f}) {
                wait(seconds);
                EXPECT_FALSE(banner->getWorldBox().intersects(*hint)) << width << (isLeftAttack ? " left" : " right");
            }
        }
        // The hint would otherwise stay up, and the next width has to begin with a banner that
        // meets none.
        TipController::hideTipAni();
    }
}

// A long name with its kind is set a little smaller so that it shows whole; a short one after it has the layout's size.
TEST_F(BattlePanel, ALongNameIsSetSmallerToShowWhole) {
    auto* name = panel().require<Text>("lc_txt_name");
    const float layoutSize = name->getFontSize();
    // The name may run from its own x to 10 before the box that holds the level.
    const float room = panel().require("txt_hero_lv")->getParent()->getBoundingBox().minX() - name->getPositionX() - 10;
    const StringManager& strings = *StringManager::sharedInstance();
    std::string longName = "Sealed";
    // getContentByPixel returns a shortened text when the whole does not fit, so the loop ends
    // with the first name too wide at the layout's size. It is only a little too long, so slightly
    // smaller letters are enough.
    while (strings.getContentByPixel(longName, static_cast<int>(room), name->getFontName(), layoutSize) == longName) {
        longName += " Glass";
    }
    m_second->setNameStr(longName);
    press("Button_pass");
    ASSERT_TRUE(waitForOrders(m_second));
    EXPECT_EQ(name->getString(), longName);
    EXPECT_LT(name->getFontSize(), layoutSize);
    EXPECT_LE(name->getContentSize().width, room);

    // One turn has moved the monster up the strip, from slot_3 to slot_2. The same text widget
    // shows its name, so the reduced size has to be undone.
    wait(1.5f);
    press("slot_2");
    EXPECT_EQ(name->getString(), "Dummy (Horror)");
    EXPECT_EQ(name->getFontSize(), layoutSize);
}

// A fighter at the edge of the window still has its numbers and words read whole, as they pop and as they rise.
TEST_F(BattlePanel, AFightersFloatingWordsStayInsideTheWindow) {
    for (const float edge : {0.f, winSize().width}) {
        // `edge` is a place in the window, while a fighter's x counts in the formation's space, so
        // it is converted first.
        m_enemy->setPositionX(formation().convertToNodeSpace({edge, 0}).x);
        battle::presentation().showDamageLabel(m_enemy, 123456, EDamageType::CriticalDamage);
        battle::presentation().showPassiveCharaLabel(m_enemy, "A trait with a long name", EOutlineColor::Green);
        for (int frame = 0; frame < 90; ++frame) {
            step();
            // Words may hang on the formation or on the arena, so both are searched.
            for (const Node* host : {static_cast<Node*>(&formation()), static_cast<Node*>(m_arena)}) {
                for (const Node* word : host->getChildren()) {
                    if (word->getName() != "fighterLabel") continue;
                    const Rect box = word->getWorldBox();
                    ASSERT_GE(box.minX(), 0) << "at " << edge << ", frame " << frame;
                    ASSERT_LE(box.maxX(), winSize().width) << "at " << edge << ", frame " << frame;
                }
            }
        }
    }
}

// A fighter's words and numbers leave one after another, each once the one before has risen clear of it, and all of
// them are shown in good time.
TEST_F(BattlePanel, AFightersFloatingWordsNeverStandOverEachOther) {
    // All three are asked for before a frame passes, so they would start from one place together
    // if nothing held them back.
    battle::presentation().showDamageLabel(m_enemy, 123456, EDamageType::CriticalDamage);
    battle::presentation().showPassiveCharaLabel(m_enemy, "Pushed", EOutlineColor::Green);
    battle::presentation().showDamageLabel(m_enemy, 42, EDamageType::Damage);
    std::set<const Node*> launched;
    for (int frame = 0; frame < 150; ++frame) {
        step();
        std::vector<Rect> boxes;
        for (const Node* word : formation().getChildren()) {
            if (word->getName() != "fighterLabel") continue;
            boxes.push_back(word->getWorldBox());
            launched.insert(word);
        }
        for (std::size_t first = 0; first < boxes.size(); ++first) {
            for (std::size_t second = first + 1; second < boxes.size(); ++second) {
                ASSERT_FALSE(boxes[first].intersects(boxes[second])) << "frame " << frame;
            }
        }
    }
    // Words that were dropped would not overlap either, so each of the three must have been seen.
    EXPECT_EQ(launched.size(), 3U);
}

// A word that starts where others rise goes down to the first place clear of all of them, and no further.
TEST(FloatingWords, AWordStartingWhereOthersRiseGoesDownToTheFirstClearPlace) {
    // The word spans y 100 to 140. The gaps asked for are 20 at the side and 2 above and below, so
    // `above`, 20 over it, and `aside`, 50 beside it, do not matter, while `close`, 10 beside it,
    // does.
    const Rect word(0, 100, 100, 40);
    const Rect above(20, 160, 100, 40);
    const Rect level(50, 100, 100, 40);
    const Rect aside(150, 100, 100, 40);
    const Rect close(110, 100, 100, 40);      // nearer than the gap at the side
    const Rect roomBelow(50, 0, 100, 40);     // leaves 60 between it and `level`
    const Rect narrowBelow(50, 20, 100, 40);  // leaves 40
    const struct {
        std::vector<Rect> risen;
        float drop;
    } cases[] = {
        {{}, 0},
        {{above, aside}, 0},
        {{level}, 42},
        {{close}, 42},
        {{level, roomBelow}, 42},
        {{roomBelow, level}, 42},
        {{level, narrowBelow}, 122},
    };
    // Getting under `level` takes 40 + 2 = 42, and the word then spans 58 to 98. That clears
    // `roomBelow`, whose top is at 40, but not `narrowBelow`, whose top is at 60. Under that one
    // the word's top is at 20 - 2 = 18, a drop of 140 - 18 = 122. The order of the list makes no
    // difference.
    for (const auto& [risen, drop] : cases) {
        EXPECT_FLOAT_EQ(DamageLabel::dropClearOf(word, risen, {20, 2}), drop) << risen.size();
    }
}

TEST_F(BattlePanel, ArtWordsAreSetTightWithAThinOutlineAtEverySize) {
    // Outline and kerning stay the same whatever the size, and a size of 0 is accepted too.
    for (const int size : {0, 40, 60, 90}) {
        const Label* word = battle::presentation().showArtFont("12", colors::kWhite, colors::kBlack, size);
        EXPECT_EQ(word->getStyle().outline, 2) << size;
        EXPECT_EQ(word->getStyle().kerning, -5) << size;
    }
}

TEST_F(BattlePanel, IsPlacedWithoutABottomAreaOnAWideWindow) {
    director().setFrameSize({1800, 768});
    director().setDesignSize({1363, 768});
    // Starts at 0, so the 1 expected below must have been written by the call, even though no area
    // is given.
    float scale = 0;
    EXPECT_EQ(battle::presentation().getBottomUIoffset(nullptr, &panel(), scale), 0);
    EXPECT_EQ(scale, 1);

    Node* area = Node::create();
    area->setContentSize({100, 200});
    battle::presentation().getBottomUIoffset(area, &panel(), scale);
    EXPECT_FLOAT_EQ(scale, 0.975f);
}

class BattleWidgets : public BattleFixture {};

TEST(EffectWords, AWordAndItsIconShareTheMiddleInWholePixels) {
    struct Case {
        float label, icon;
        PairOffsets expected;
    };
    // The pair is centred on 0 and meets without a gap: widths 100 and 40 put the label at -70 to
    // 30 and the icon at 30 to 70. An odd width of 101 moves the label's centre to -20.5, so that
    // its edges stay whole, at -71 and 30.
    for (const Case& pair : {Case{100, 40, {-20, 50}}, Case{101, 40, {-20.5f, 50}}, Case{40, 101, {-51, 19.5f}},
                             Case{40, 100, {-50, 20}}}) {
        const PairOffsets at = pairOffsets(pair.label, pair.icon);
        EXPECT_EQ(at.label, pair.expected.label) << pair.label << " + " << pair.icon;
        EXPECT_EQ(at.icon, pair.expected.icon) << pair.label << " + " << pair.icon;
    }
}

TEST_F(BattleWidgets, TheHealthBarsTrailWaitsToBeToldAndAlwaysSettles) {
    HpBar* bar = HpBar::create(100, 80);
    m_arena->addChild(bar);
    const auto shown = [bar] { return std::pair(bar->getFrontPercent(), bar->getTrailPercent()); };

    // The front falls to 70, while the trail holds at 80 for a full second because the message
    // that releases it has not been posted.
    bar->updateValue(70, false, false);
    wait(1);
    EXPECT_EQ(shown(), std::pair(70, 80));
    notifications().post(msg::kStartSyncHpBar);
    wait(1);
    EXPECT_EQ(shown(), std::pair(70, 70));

    // On a rise the trail goes ahead to 75 and the front follows. The next value arrives before
    // the front has got there, and both must still end at 60.
    bar->updateValue(75, true, true);
    EXPECT_EQ(shown(), std::pair(70, 75));
    bar->updateValue(60, true, true);  // a heal that lands after a harder hit
    wait(1);
    EXPECT_EQ(shown(), std::pair(60, 60));
}

TEST_F(BattleWidgets, ASlideInStartsOnItsEdgeAndKeepsItsSidewaysOffset) {
    const auto [width, height] = winSize();
    Node* holder = Node::create();
    holder->setPosition(100, 50);
    m_arena->addChild(holder);
    struct Case {
        EnumOritation edge;
        Vec2 start;
    };
    // Positions count in the holder's space, so its 100 and 50 are taken off the window's
    // coordinates. From above, the panel starts at height + 100 in the window, its own height
    // beyond the edge, and 30 right of the middle.
    for (const Case& slide :
         {Case{EnumOritation::Right, {width - 100 + 30, 0}}, Case{EnumOritation::Left, {-200, 60 + (height - 60) / 2}},
          Case{EnumOritation::Above, {width / 2 - 100 + 30, height + 100 - 50}}}) {
        Node* panel = Node::create();
        panel->setContentSize({200, 100});
        holder->addChild(panel);
        ActionCreator::moveInFrom(panel, slide.edge, {30, 20}, 0.5f);
        EXPECT_EQ(panel->getPosition(), slide.start) << static_cast<int>(slide.edge);
    }
}

TEST_F(BattleWidgets, AHeroSaysHisLinesInTheLanguageInForce) {
    // One manager answers in both languages, so a line must be looked up again after the switch
    // and not kept from the first call. An unknown hero gets an empty text.
    const HeroTalkManager* talk = HeroTalkManager::sharedInstance();
    StringManager::sharedInstance()->switchPack("cn");
    EXPECT_EQ(talk->getHeroTalk(10000, HeroSituation::Dead), "告诉他们，我没退。");
    StringManager::sharedInstance()->switchPack("en");
    EXPECT_EQ(talk->getHeroTalk(10000, HeroSituation::Dead), "Tell them I stood.");
    EXPECT_EQ(talk->getHeroTalk(99999, HeroSituation::Dead), "");
}

TEST_F(BattleWidgets, ABubbleTypesWholeCharactersAndThenSaysSo) {
    const RefPtr<HeroTalkDialog> bubble = HeroTalkDialog::create();
    m_arena->addChild(bubble);
    bubble->setUIPos(Uitype::TailRight, {10, 500}, 1);
    // One-byte and three-byte characters are mixed, so a cut at a fixed number of bytes could
    // split one. This text grows by two characters at a time, with a single one left for the last
    // step.
    bubble->showHeroTalk("a救命b啊", Uitype::TailRight);
    EXPECT_GE(bubble->require("talk_node_three")->getWorldBox().minX(), -0.01f);

    bool complete = false;
    notifications().observe(bubble.get(), msg::kCharactorTalkComplete, [&] { complete = true; });
    std::vector<std::string> seen;
    runUntil([&] {
        const std::string& shown = bubble->require<Text>("talk_three")->getString();
        // Recorded on a change only, so the frames between two steps of typing leave no entry.
        if (seen.empty() || seen.back() != shown) seen.push_back(shown);
        return complete;
    });
    EXPECT_THAT(seen, testing::ElementsAre("", "a救", "a救命b", "a救命b啊"));
    const Node* shown = bubble->require("talk_node_three");
    // Counted from the finished line, the looks come at 0.25 s in mid-fade, at 0.45 s when it is
    // over, at 2.05 s just before the bubble leaves and at 2.15 s after that. The RefPtr keeps the
    // bubble alive once it has left the arena.
    wait(0.25f);
    EXPECT_GT(shown->getOpacity(), 0);
    EXPECT_LT(shown->getOpacity(), 255) << "it fades from 0.1 s to 0.4 s";
    wait(0.2f);
    EXPECT_EQ(shown->getOpacity(), 0);
    wait(1.6f);
    EXPECT_NE(bubble->getParent(), nullptr);
    wait(0.1f);
    EXPECT_EQ(bubble->getParent(), nullptr) << "and goes 2.1 s after the line is out";
}

TEST_F(BattleWidgets, ABubbleOverATallFighterLeavesTheSkillNameUncovered) {
    const RefPtr<HeroTalkDialog> bubble = HeroTalkDialog::create();
    m_arena->addChild(bubble);
    // Asked to stand at y 700, the bubble must still keep its top at or under the lower edge of
    // the skill's name, worked out below from BattleUIManager's constants.
    bubble->setUIPos(Uitype::TailLeft, {600, 700}, 1);
    const float skillNameBottom =
        winSize().height * BattleUIManager::kSkillNameHeightShare - BattleUIManager::kSkillNameHalfHeight;
    EXPECT_LE(bubble->require("talk_node_one")->getWorldBox().maxY(), skillNameBottom + 0.01f);
}

}  // namespace
