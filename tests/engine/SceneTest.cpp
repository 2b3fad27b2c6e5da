/*
 * Plays scenes, touches and actions through simulated frames and compares the outcome with an
 * expected order or value. Hooks, listeners and called actions append strings to one log owned by
 * the fixture, so a single list shows the order across several scenes or nodes. Scene changes and
 * actions advance as frames pass, so their tests step or wait before checking. Actions and Touches
 * are aliases of Scenes and share its helpers and teardown.
 */
#include <gmock/gmock.h>

#include "tests/support/EngineFixture.h"

using namespace engine;
using testing::ElementsAre;
using Log = std::vector<std::string>;

namespace {

class LoggingScene : public Scene {
public:
    LoggingScene(std::string name, Log& log) : m_log(log) { setName(std::move(name)); }

    void onEnter() override { note("enter"), Scene::onEnter(); }
    void onEnterTransitionDidFinish() override { note("finished"), Scene::onEnterTransitionDidFinish(); }
    void onExit() override { note("exit"), Scene::onExit(); }

private:
    void note(const std::string& hook) { m_log.push_back(getName() + ' ' + hook); }

    Log& m_log;
};

class Scenes : public EngineFixture {
protected:
    // This body runs before m_log is destroyed; scenes released here may still write to the log,
    // which they reach by reference or through the fixture pointer.
    ~Scenes() override { director().releaseScenes(); }

    Node* addNode(Node* parent = scene(), int zOrder = 0) {
        Node* node = Node::create();
        parent->addChild(node, zOrder);
        return node;
    }

    void listen(Node* node, const std::string& name, bool swallow = false, int priority = 0) {
        // Returning true claims the touch, so the same listener also gets its end and writes the
        // "up" entry.
        node->addTouchListener({.began = [this, name](const Touch&) { return m_log.push_back(name), true; },
                                .ended = [this, name](const Touch&) { m_log.push_back(name + " up"); },
                                .swallow = swallow,
                                .priority = priority});
    }

    Log m_log;
};

using Actions = Scenes;
using Touches = Scenes;

TEST_F(Scenes, EveryKindOfFadeDeliversItsHooksInOrder) {
    for (const Transition transition : {Transition::fade(0), Transition::fade(0.3f), Transition::crossFade(0.5f)}) {
        director().replaceScene(construct<LoggingScene>("old", m_log));
        step();
        // Drops what the old scene logged on its own entry, and in later rounds the exit of the
        // scene before it.
        m_log.clear();
        director().replaceScene(construct<LoggingScene>("new", m_log), transition);
        EXPECT_TRUE(m_log.empty()) << "a change waits for the frame's end";
        wait(1);
        EXPECT_THAT(m_log, ElementsAre("new enter", "old exit", "new finished"));
    }
}

TEST_F(Scenes, NoTouchArrivesDuringAFade) {
    Scene* next = Scene::create();
    listen(scene(), "old");
    listen(next, "new");
    director().replaceScene(next, Transition::fade(0.3f));
    tap({1, 1});
    tap({1, 1});
    EXPECT_TRUE(m_log.empty());
    wait(0.3f);
    tap({1, 1});
    EXPECT_THAT(m_log, ElementsAre("new", "new up"));
}

TEST_F(Scenes, GeometryFollowsAnchorsScaleAndTurns) {
    Layer* layer = Layer::create();
    layer->setScale(0.5f);
    EXPECT_EQ(layer->convertToWorldSpace(winSize().center()), winSize().center()) << "a layer scales about its centre";
    layer->setScale(0);
    // A scale of zero has no inverse, so the result means little, but it must still be a finite
    // number.
    EXPECT_TRUE(std::isfinite(layer->convertToNodeSpace({5, 5}).x));

    Node* node = Node::create();
    node->setContentSize({40, 20});
    node->setAnchorPoint(anchor::kBottom);
    node->setPosition(100, 50);
    node->setScale(-2, 1);
    // Scaling 40 x 20 by -2 and 1 gives 80 x 20, and the anchor in the middle of the bottom edge
    // puts the left side at 100 - 40 = 60. The mirrored width still comes out positive.
    EXPECT_EQ(node->getBoundingBox(), Rect(60, 50, 80, 20));
    node->setRotation(90);
    EXPECT_NEAR(node->convertToWorldSpace({20, 20}).x, 120, 1e-3) << "clockwise turns the top to the right";
}

TEST_F(Scenes, OpacityReachesOnlyTheChildrenOfACascadingParent) {
    Node* parent = addNode();
    Node* child = addNode(parent);
    parent->setOpacity(51);
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 51);
    EXPECT_EQ(addNode(parent)->getDisplayedOpacity(), 51);
}

TEST_F(Touches, GoFrontToBackWithFixedPrioritiesAround) {
    Node* parent = addNode();
    listen(parent, "parent");
    listen(addNode(parent, -1), "behind");
    listen(addNode(parent, 1), "first");
    listen(addNode(parent, 1), "second");
    listen(addNode(parent, 9), "late", false, 1);
    listen(addNode(parent, -9), "early", false, -1);
    tap({1, 1});
    // Keeps the six began entries and cuts the "up" entries after them. Had fewer arrived, the
    // padding of empty strings would fail the match.
    m_log.resize(6);
    EXPECT_THAT(m_log, ElementsAre("early", "second", "first", "parent", "behind", "late"));
}

TEST_F(Touches, StopAtASwallowerAndSkipPausedOrRemovedListeners) {
    listen(addNode(), "below");
    listen(addNode(), "swallower", true);
    Node* paused = addNode();
    listen(addNode(paused), "paused");
    paused->setListenersPaused(true);
    Node* doomed = addNode();
    listen(doomed, "doomed");
    // Added last and so in front, this listener runs first. It removes "doomed" during delivery
    // and returns false, leaving the touch to those behind.
    addNode()->addTouchListener({.began = [doomed](const Touch&) { return doomed->removeFromParent(), false; }});
    tap({1, 1});
    EXPECT_THAT(m_log, ElementsAre("swallower", "swallower up"));
}

TEST_F(Touches, AHandlerOutlivesTheRemovalOfItsAncestor) {
    const int objects = Object::liveObjectCount();
    Node* dialog = addNode();
    dialog->setName("dialog");
    Button* button = Button::create();
    button->setContentSize({100, 100});
    dialog->addChild(button);
    button->onClick([&] {
        // The dialog's name is read after its removal, so it has to stay alive until the handler
        // returns. The count was taken before it existed, so an equal count afterwards shows that
        // dialog and button are both freed.
        dialog->removeFromParent();
        m_log.push_back(dialog->getName());
    });
    tap({10, 10});
    EXPECT_THAT(m_log, ElementsAre("dialog"));
    EXPECT_EQ(Object::liveObjectCount(), objects);
}

TEST_F(Actions, MovesAddUpAndZeroLengthWaitsOneStep) {
    Node* node = addNode();
    node->runAction(act::moveBy(0.5f, {100, 0}));
    node->runAction(act::easeExponentialOut(act::moveBy(1, {0, 40})));
    node->runAction(act::fadeTo(0, 10));
    EXPECT_EQ(node->getOpacity(), 255);
    step();
    EXPECT_EQ(node->getOpacity(), 10);
    wait(1);
    EXPECT_NEAR(node->getPosition().distance({100, 40}), 0, 1e-2);
    EXPECT_EQ(node->getActionCount(), 0);
}

TEST_F(Actions, AStoppedSequenceMakesNoFurtherCall) {
    const auto note = [this](const char* text) { return act::call([this, text] { m_log.push_back(text); }); };
    Node* stopped = addNode();
    stopped->runAction(
        act::sequence(note("before"), act::call([stopped] { stopped->stopActionByTag(7); }), note("after")), 7);
    // The removal at 0.1 s ends the node's actions, so the note that follows in the sequence is
    // not reached.
    addNode()->runAction(act::sequence(act::spawn(act::delay(0.1f), act::removeSelf()), note("removed")));
    wait(1);
    EXPECT_THAT(m_log, ElementsAre("before"));
}

TEST_F(Actions, WaitOffStageAndSurviveARemovalWithoutCleanUp) {
    const RefPtr<Node> node = Node::create();
    node->runAction(act::rotateBy(1, 1080));
    wait(1);
    scene()->addChild(node);
    wait(0.5f);
    // Passing false keeps the action, which rests while the node is off the stage: half of 1080
    // degrees is done here, and the other half follows once the node is back.
    node->removeFromParent(false);
    wait(1);
    EXPECT_NEAR(node->getRotation(), 540, 0.1);
    scene()->addChild(node);
    wait(0.5f);
    EXPECT_EQ(node->getRotation(), 1080);
}

TEST_F(Actions, RepeatsKeepTimeAndAnInstantOneCannotHang) {
    int timed = 0, counted = 0, instant = 0;
    addNode()->runAction(act::repeatForever(act::callAfter(0.025f, [&] { ++timed; })));
    addNode()->runAction(act::repeat(act::callAfter(0.1f, [&] { ++counted; }), 3));
    addNode()->runAction(act::repeatForever(act::call([&] { ++instant; })));
    wait(1);
    // One second holds 1 / 0.025 = 40 periods. A period is no whole number of 1/60 s steps, so the
    // remainder must carry over; restarting from zero would take two steps a time and count 30.
    EXPECT_EQ(timed, 40);
    EXPECT_EQ(counted, 3);
    EXPECT_EQ(instant, 60);
}

}  // namespace
