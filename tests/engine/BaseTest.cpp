/*
 * Tests the engine's groundwork: text formatting, random draws, broadcasts, timers and callbacks
 * bound to an owner. The formatting tests change shared settings and set them back at their end.
 * The later tests run on EngineFixture, where step and wait let frames pass and unowned objects
 * go. They share two concerns: what is registered for an owner must end with it, and callbacks may
 * change registrations, or free their owner, while they run.
 */
#include <gmock/gmock.h>

#include "tests/support/EngineFixture.h"

using namespace engine;
using testing::ElementsAre;

TEST(Format, SurvivesWhatATextPackMayHold) {
    EXPECT_EQ(formatText("%d/%s %0.2f %.f%% %lld %03d", 7, "x", 1.256f, 2.6, 1LL << 40, 5),
              "7/x 1.26 3% 1099511627776 005");
    EXPECT_EQ(formatText("%s and %d", 12, std::string("ten")), "12 and ten");
    // Values are converted to the kind that the format asks for: 2.9 is cut to 2, and the whole
    // number 3 is written with decimals.
    EXPECT_EQ(formatText("%d %f", 2.9, 3), "2 3.000000");
    // A placeholder without a value becomes nothing, which leaves the two spaces at the end.
    EXPECT_EQ(formatText("%d %s %d", 1), "1  ");
    // Whatever is not a usable placeholder stays as written, among them %n, an enormous width and
    // a lone percent sign at the end.
    EXPECT_EQ(formatText("50% of %n %9999999d %", 1), "50% of %n %9999999d %");
    EXPECT_EQ(formatText("%d", NAN), "0");
}

TEST(Format, KoreanParticlesFollowTheValuePutIn) {
    struct Case {
        const char* format;
        FormatArgument value;
        const char* expected;
    };
    // The last syllable of the value decides: a final consonant takes 이, 을, 은, 과 or 으로, a vowel
    // the other form, and before 로 a final ㄹ counts as a vowel. Digits go by their Korean reading,
    // so 7 (칠) gives 7로 and 3 (삼) gives 3으로. A closing quote is looked past. After a Latin letter,
    // a space or an empty value both forms stay.
    const Case cases[] = {
        {"%s이(가) 성채에 합류했다.", "철벽 드로고", "철벽 드로고가 성채에 합류했다."},
        {"%s이(가) 성채에 합류했다.", "늙은 알드릭", "늙은 알드릭이 성채에 합류했다."},
        {"%s을(를) 해고할까?", "미친 피치", "미친 피치를 해고할까?"},
        {"%s를(을) 해고할까?", "탐", "탐을 해고할까?"},
        {"%s은(는) 바쁘다.", "브란녹", "브란녹은 바쁘다."},
        {"%s와(과) 함께", "도끼", "도끼와 함께"},
        {"언어를 %s(으)로 바꿀까요?", "한국어", "언어를 한국어로 바꿀까요?"},
        {"%s으로(로) 간다.", "마을", "마을로 간다."},
        {"%s로(으로) 간다.", "병원", "병원으로 간다."},
        {"%s이나(나)", "칼", "칼이나"},
        {"'%s'을(를) 떨쳐냈다.", "겁쟁이", "'겁쟁이'를 떨쳐냈다."},
        {"골드 %d을(를) 살까요?", 1000, "골드 1000을 살까요?"},
        {"골드 %d을(를) 살까요?", 2, "골드 2를 살까요?"},
        {"%d(으)로", 7, "7로"},
        {"%d(으)로", 3, "3으로"},
        {"%s이(가) 필요합니다.", "1.2b", "1.2b이(가) 필요합니다."},
        {"%s이(가)", "", "이(가)"},
        {"%s 이(가)", "피치", "피치 이(가)"},
    };
    setFormatLanguage("kr");
    for (const auto& [format, value, expected] : cases) EXPECT_EQ(formatTextWith(format, {value}), expected) << format;
    setFormatLanguage("en");
    EXPECT_EQ(formatText("%s이(가)", "드로고"), "드로고이(가)");
}

// Only the figures put in take the mark: the words around them, whole numbers and what is kept for reading back do not.
TEST(Format, ShownFiguresTakeTheDecimalMarkAndKeptOnesThePoint) {
    setDecimalMark(",");
    EXPECT_EQ(formatShown("v1.5: %.1f%% %0.2f x%f %s %g %d %.0f", 30, 1.256f, 0.5, 2.5, 0.25, 7.9, 3.0),
              "v1.5: 30,0% 1,26 x0,500000 2,5 0,25 7 3");
    // A value passed as text keeps its point even if it looks like a figure; the comma here comes
    // from the format.
    EXPECT_EQ(formatShown("%s, %s", "1.2k", 12), "1.2k, 12");
    EXPECT_EQ(formatText("%.1f %s %f", 30, 2.5, 0.5), "30.0 2.5 0.500000");
    // A mark of more than one character is not taken, and the point is used instead of the comma
    // set before.
    setDecimalMark("not one mark");
    EXPECT_EQ(formatShown("%.1f", 30), "30.0");
    setDecimalMark(".");
}

TEST(Random, TheHighestDrawStaysInRange) {
    random::setSource([] { return random::kMax; });
    EXPECT_LT(random::unit(), 1.0f);
    EXPECT_LT(random::unitDouble(), 1.0);
    // 1 << 25 is beyond the 24 bits that a float holds exactly, so a product worked out in float
    // could round up to the count itself.
    for (const int count : {1, 3, 100, 1 << 25}) EXPECT_LT(random::index(count), count);
    EXPECT_EQ(random::index(0), 0);
}

TEST(Random, CosmeticsDoNotDisturbTheRules) {
    random::seed(7);
    const int first = random::next();
    random::seed(7);
    // A cosmetic draw between seeding and the next rule draw must not use up a number of the
    // seeded series.
    random::cosmetic();
    EXPECT_EQ(random::next(), first);
}

using Broadcasts = EngineFixture;

TEST_F(Broadcasts, ObserversMayChangeDuringAPost) {
    std::vector<int> heard;
    const RefPtr<Node> a = Node::create(), b = Node::create(), c = Node::create(), late = Node::create();
    notifications().observe(a.get(), "x", [&] {
        heard.push_back(1);
        // During the post, b is removed before its turn and is not called, while late is added and
        // has to wait for the next post.
        notifications().remove(b.get(), "x");
        notifications().observe(late.get(), "x", [&] { heard.push_back(4); });
    });
    // A second registration with the same owner and name is ignored, so -1 is never heard. That is
    // also why late, registered again in the second post, is called once.
    notifications().observe(a.get(), "x", [&] { heard.push_back(-1); });
    notifications().observe(b.get(), "x", [&] { heard.push_back(2); });
    notifications().observe(c.get(), "x", [&] { heard.push_back(3); });

    notifications().post("x");
    EXPECT_THAT(heard, ElementsAre(1, 3));
    notifications().post("x");
    EXPECT_THAT(heard, ElementsAre(1, 3, 1, 3, 4));
}

TEST_F(Broadcasts, ObserversAndTimersDieWithTheirOwner) {
    int calls = 0;
    Object* owner = Boxed<int>::create(0);
    notifications().observe(owner, "x", [&] { ++calls; });
    events().listen(owner, "y", [&](Event&) { ++calls; });
    scheduler().schedule(owner, "tick", 0.1f, [&](float) { ++calls; });
    // Nobody holds the owner, so it is gone once frames pass. The timer, due after 0.1 seconds,
    // must not tick either.
    wait(1);
    notifications().post("x");
    events().dispatch("y");
    EXPECT_EQ(calls, 0);
}

TEST_F(Broadcasts, ATakerHidesAnEventsDataFromLaterListeners) {
    std::vector<bool> sawData;
    for (int i = 0; i < 2; ++i) {
        events().listen(scene(), "drop", [&](Event& event) {
            sawData.push_back(event.getObject<Node>() != nullptr);
            // Clearing the data does not stop the event: the second listener is still called, but
            // finds no node.
            event.clearData();
        });
    }
    events().dispatch("drop", Node::create());
    EXPECT_THAT(sawData, ElementsAre(true, false));
}

using Timers = EngineFixture;

TEST_F(Timers, WaitOffStageAreNotDoubledAndFollowTheTimeScale) {
    int ticks = 0;
    const RefPtr<Node> node = Node::create();
    // Scheduling the same name twice leaves one timer, so a second on stage gives 10 ticks and not
    // 20.
    for (int i = 0; i < 2; ++i) node->schedule("tick", 0.1f, [&](float) { ++ticks; });
    wait(1);
    EXPECT_EQ(ticks, 0);

    scene()->addChild(node);
    wait(1);
    EXPECT_EQ(ticks, 10);
    // At double speed one second counts as two: 20 more ticks, 30 in all.
    scheduler().setTimeScale(2);
    wait(1);
    EXPECT_EQ(ticks, 30);

    node->removeFromParent();
    scene()->addChild(node);
    wait(1);
    EXPECT_EQ(ticks, 30) << "clean-up cancels timers";
}

TEST_F(Timers, AOneShotMaySetItselfAgainOrFreeItsOwner) {
    int calls = 0;
    Node* node = Node::create();
    scene()->addChild(node);
    // Counted with the node already made, so freeing it must leave one object fewer.
    const int objects = Object::liveObjectCount();
    std::function<void()> again = [&] {
        // The first two calls set the timer again; the third removes the node, which frees the
        // owner while its own callback is running.
        ++calls < 3 ? node->scheduleOnce("once", 0.1f, again) : node->removeFromParent();
    };
    node->scheduleOnce("once", 0.1f, again);
    wait(1);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(Object::liveObjectCount(), objects - 1);
}

TEST_F(Timers, ARepeatingCallbackKeepsWhatItCounts) {
    std::vector<int> steps;
    Node* node = Node::create();
    scene()->addChild(node);
    // The count lives inside the callback itself. If the scheduler ran a fresh copy at each tick,
    // it would be 1 every time and the timer would never stop.
    node->schedule("count", 0.1f, [&, step = 0](float) mutable {
        steps.push_back(++step);
        if (step == 3) node->unschedule("count");
    });
    wait(1);
    EXPECT_THAT(steps, ElementsAre(1, 2, 3));
}

using Lifetimes = EngineFixture;

TEST_F(Lifetimes, ABoundCallbackIsDeadWithItsOwnerAndKeepsItAliveWhileItRuns) {
    Node* owner = Node::create();
    owner->retain();
    step();  // now the one reference is ours
    const WeakPtr<Node> handle = owner;
    std::vector<int> calls;
    bool aliveAfterItsLastRelease = false;
    auto count = bound(owner, [&](int value) { calls.push_back(value); });
    auto answer = bound(owner, [] { return 7; });
    auto letGo = bound(owner, [&] {
        // Gives up the last reference from inside the callback. The bound call must hold one of
        // its own until it returns, or the handle would be dead on the next line.
        owner->release();
        aliveAfterItsLastRelease = handle.isAlive();
    });

    count(1);
    EXPECT_EQ(answer(), 7);
    letGo();
    EXPECT_TRUE(aliveAfterItsLastRelease);
    EXPECT_FALSE(handle.isAlive());
    EXPECT_EQ(handle.get(), nullptr);
    count(2);
    // Must do nothing now, as running it again would release an object that no longer exists.
    letGo();
    EXPECT_EQ(answer(), 0) << "a dead owner's callback gives the default";
    EXPECT_THAT(calls, ElementsAre(1));
    EXPECT_EQ(bound(nullptr, [] { return 3; })(), 3) << "no owner, no end";
}

TEST_F(Lifetimes, AHandleMadeWhileItsObjectDiesIsDeadAlready) {
    struct Watcher : Object {
        // A handle made during destruction must be dead from the start, or it could outlast the
        // object and point at freed memory.
        ~Watcher() override { seenAlive = WeakPtr<Object>(this).isAlive(); }
        bool& seenAlive;
        explicit Watcher(bool& seen) : seenAlive(seen) {}
    };
    // Starts as true, so the test also fails if the destructor never runs.
    bool seenAlive = true;
    construct<Watcher>(seenAlive);
    step();
    EXPECT_FALSE(seenAlive);
}
