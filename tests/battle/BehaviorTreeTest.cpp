/*
 * Drives composites, conditions and a whole tree with Probe leaves that give set answers and
 * append each start, run and stop to one shared string. A test can then compare the result and the
 * exact order of calls. runWith makes a single pass over a bare composite, while the later tests
 * build trees by hand to follow a child across ticks and the track reached through the blackboard.
 */
#include <gmock/gmock.h>

#include "battle/ai/BTLBehaviorTree.h"
#include "battle/ai/BTLComposite.h"
#include "battle/ai/BTLDecorator.h"

namespace {

using enum BTLResult;

// Writes "+" when it starts, its name when it runs and "-" when it stops.
class Probe : public BTLAction {
public:
    Probe(std::string& log, char name, const BTLResult& answer) : BTLAction({name}), m_log(log), m_answer(answer) {}

    void start(BTLBlackboard&) override { m_log += '+'; }
    BTLResult run(BTLBlackboard&) override {
        m_log += description();
        return m_answer;
    }
    void stop(BTLBlackboard&) override { m_log += '-'; }

private:
    std::string& m_log;
    // Held by reference, so a test can change the answer between ticks; the variable must outlive
    // the probe.
    const BTLResult& m_answer;
};

template <typename Composite, typename... Args>
std::pair<BTLResult, std::string> runWith(const std::vector<BTLResult>& answers, Args... args) {
    std::string log;
    Composite composite(args...);
    for (char name = 'a'; const BTLResult& answer : answers) composite.template add<Probe>(log, name++, answer);
    BTLBlackboard board;
    const BTLResult result = composite.run(board);
    return {result, log};
}

TEST(BehaviorTree, CompositesCombineTheirChildren) {
    using testing::Pair;
    // Probe a fails and is stopped; b succeeds, which ends the pass without a stop, and c is never
    // started.
    EXPECT_THAT(runWith<BTLSelector>({BTLFailure, BTLSuccess, BTLSuccess}), Pair(BTLSuccess, "+a-+b"));
    EXPECT_THAT(runWith<BTLSelector>({}), Pair(BTLFailure, ""));
    EXPECT_THAT(runWith<BTLSequence>({BTLSuccess, BTLFailure, BTLSuccess}), Pair(BTLFailure, "+a+b-"));
    EXPECT_THAT(runWith<BTLSequence>({}), Pair(BTLSuccess, ""));
    EXPECT_THAT(runWith<BTLConcurrent>({BTLFailure, BTLSuccess}), Pair(BTLSuccess, "+a-+b"));
    EXPECT_THAT(runWith<BTLConcurrent>({BTLFailure, BTLFailure}), Pair(BTLFailure, "+a-+b-"));
    EXPECT_THAT(runWith<BTLConcurrent>({BTLFailure, BTLFailure}, 1), Pair(BTLSuccess, "+a-+b-"));
}

TEST(BehaviorTree, ARunningChildIsResumedUntilAnEarlierOneTakesOver) {
    std::string log;
    BTLResult first = BTLFailure;
    const BTLResult second = BTLRunning;
    auto root = std::make_unique<BTLSelector>();
    root->add<Probe>(log, 'a', first);
    root->add<Probe>(log, 'b', second);
    BTLBehaviorTree tree;
    tree.initWithRootTask(std::move(root));
    BTLBlackboard board;

    tree.runWithBlackboard(board);
    tree.runWithBlackboard(board);
    // The second tick tries a afresh but runs b without a new plus, since b was still running.
    EXPECT_EQ(std::exchange(log, {}), "+a-+b+a-b");

    first = BTLSuccess;
    tree.runWithBlackboard(board);
    // The minus signs carry no name, but two starts are open here: b's from the first tick and a's
    // from this one.
    EXPECT_EQ(log, "+a--");
}

TEST(BehaviorTree, TheTrackHoldsOnlyThePathThatSucceeded) {
    std::string log;
    const BTLResult yes = BTLSuccess;
    BTLSelector root;
    root.add<BTLSequence>().add<RollSelectCondition>(std::make_unique<Probe>(log, 'a', yes), -1);
    root.add<BTLSelector>().add<BTLCondition>(std::make_unique<Probe>(log, 'b', yes), [] { return false; });
    BTLTask& taken = root.add<RollSelectCondition>(std::make_unique<Probe>(log, 'c', yes), 100);

    BTLTrack track;
    BTLBlackboard board;
    board.set(BTLBlackboard::kTrack, &track);
    EXPECT_EQ(root.run(board), BTLSuccess);
    EXPECT_THAT(track, testing::ElementsAre(&root, &taken));
    // The first two conditions stop their probes before they run, so only c writes its name.
    EXPECT_EQ(log, "+-+-+c");
}

}  // namespace
