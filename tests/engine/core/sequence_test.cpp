// Timed sequences and delay/repeat timers.
#include <gtest/gtest.h>

#include "tests/support/fixture.h"

namespace moat::test {
namespace {

// Hosts the sequences under test. Each one records its progress in log, so tests can check both
// how far it got and in what order.
struct Steps : Behaviour {
    std::vector<std::string> log;
    void mark(const std::string& s) { log.push_back(s + "@" + std::to_string(time().frameTime()).substr(0, 4)); }

    Sequence twoWaits() {
        mark("begin");
        co_await wait(1.0);
        mark("one");
        co_await wait(0.5);
        mark("two");
    }
    // The sequence keeps only a reference to tag across its wait, so the string must outlive it.
    // In outer the temporary lives until the whole co_await expression is done.
    Sequence inner(const std::string& tag) {
        mark(tag + ".in");
        co_await wait(0.25);
        mark(tag + ".out");
    }
    // The second inner starts only when the first has finished, so their entries never interleave.
    Sequence outer() {
        co_await inner("a");
        co_await inner("b");
        mark("outer.end");
    }
    // Has no end of its own: it runs until it is stopped. It counts before waiting, so the start
    // itself adds one, and count must stay valid as long as the sequence runs.
    Sequence forever(int* count) {
        for (;;) {
            ++*count;
            co_await nextFrame();
        }
    }
};

class Sequences : public EngineTest {
protected:
    // Runs one short frame after adding the component, so that a test begins with a behaviour that
    // has already been through a frame.
    Steps* steps() {
        auto* s = make("S")->addComponent<Steps>();
        step(0.01);
        return s;
    }
};

TEST_F(Sequences, WaitsInGameTimeAndRunsAtOnceUpToTheFirstWait) {
    Steps* s = steps();
    s->startSequence(s->twoWaits());
    ASSERT_EQ(s->log.size(), 1u) << "the body runs at once up to its first wait";
    run(0.95);
    EXPECT_EQ(s->log.size(), 1u);
    run(0.1);
    ASSERT_EQ(s->log.size(), 2u);
    // The second wait counts from the end of the first, so it ends at about 1.5. The runs add up
    // to 0.95, then 1.05, then 1.55, one side of each wait and then the other.
    run(0.5);
    EXPECT_EQ(s->log.size(), 3u);
    EXPECT_EQ(s->runningSequences(), 0);
}

TEST_F(Sequences, TimeScaleZeroFreezesGameWaitsButNotRealtimeWaitsOrNextFrame) {
    Steps* s = steps();
    bool gameDone = false, realDone = false;
    int frames = 0;
    // A lambda's captures live in the lambda object, not in the sequence it returns. Naming it
    // keeps it alive while the sequence is waiting; a temporary would leave the captures dangling.
    auto game = [&]() -> Sequence { co_await wait(0.5); gameDone = true; };
    auto real = [&]() -> Sequence { co_await waitRealtime(0.5); realDone = true; };
    s->startSequence(game());
    s->startSequence(real());
    s->startSequence(s->forever(&frames));
    // Set after the sequences have started, so waits already under way have to follow the new
    // scale as well.
    engine.time().setTimeScale(0);
    run(2.0);
    EXPECT_FALSE(gameDone);
    EXPECT_TRUE(realDone);
    EXPECT_GT(frames, 100);
    engine.time().setTimeScale(1);
    // The game wait used up none of its 0.5 while time stood still, so it needs all of it now.
    run(0.6);
    EXPECT_TRUE(gameDone);
}

TEST_F(Sequences, NestedSequencesRunInOrderAndSeveralRunAtOnce) {
    Steps* s = steps();
    s->startSequence(s->outer());
    s->startSequence(s->twoWaits());
    // Two and not three: the inner sequence runs as part of outer and is not counted by itself.
    EXPECT_EQ(s->runningSequences(), 2);
    run(2.0);
    std::vector<std::string> names;
    for (auto& l : s->log) names.push_back(l.substr(0, l.find('@')));
    // a ends at 0.25 and b at 0.5, then twoWaits logs at 1.0 and 1.5. The times were cut off
    // above, so only the order is compared.
    EXPECT_EQ(names, (std::vector<std::string>{"a.in", "begin", "a.out", "b.in", "b.out", "outer.end", "one", "two"}));
}

TEST_F(Sequences, HidingStopsSequencesDisablingDoesNot) {
    Steps* s = steps();
    int frames = 0;
    s->startSequence(s->forever(&frames));
    s->setEnabled(false);
    run(0.1);
    int whileDisabled = frames;
    EXPECT_GT(whileDisabled, 3) << "a disabled behaviour's sequences go on";
    s->gameObject().setActive(false);
    EXPECT_EQ(s->runningSequences(), 0);
    run(0.1);
    EXPECT_EQ(frames, whileDisabled);
    s->gameObject().setActive(true);
    run(0.1);
    EXPECT_EQ(frames, whileDisabled) << "showing again does not restart them";
}

TEST_F(Sequences, HidingAParentStopsAChildsSequencesAndAHiddenObjectCannotStartOne) {
    GameObject* parent = make("P");
    auto* s = make("C", parent)->addComponent<Steps>();
    step(0.01);
    int frames = 0;
    s->startSequence(s->forever(&frames));
    parent->setActive(false);
    EXPECT_EQ(s->runningSequences(), 0);
    // A refused start returns a handle that tests false, and the body is not left running.
    EXPECT_FALSE(s->startSequence(s->forever(&frames)));
    EXPECT_EQ(s->runningSequences(), 0);
}

TEST_F(Sequences, ASequenceThatHidesItsOwnObjectStopsAtItsNextWait) {
    Steps* s = steps();
    bool after = false, never = false;
    auto body = [&]() -> Sequence {
        co_await wait(0.1);
        // The stop arrives while this very body is executing, so it may take effect only at the
        // next co_await.
        s->gameObject().setActive(false);
        after = true;  // the rest of this step still runs
        co_await wait(0.1);
        never = true;
    };
    s->startSequence(body());
    run(0.5);
    EXPECT_TRUE(after);
    EXPECT_FALSE(never);
    EXPECT_EQ(s->runningSequences(), 0);
}

TEST_F(Sequences, StopSequenceAndUntil) {
    Steps* s = steps();
    bool flag = false, reached = false;
    auto waiter = [&]() -> Sequence {
        co_await until([&] { return flag; });
        reached = true;
    };
    SequenceHandle h = s->startSequence(waiter());
    run(0.2);
    EXPECT_FALSE(reached);
    // The condition is checked again as frames pass, so one step after the change is enough.
    flag = true;
    step();
    EXPECT_TRUE(reached);
    EXPECT_FALSE(engine.scheduler().isRunning(h));

    int frames = 0;
    SequenceHandle f = s->startSequence(s->forever(&frames));
    s->stopSequence(f);
    int at = frames;
    run(0.1);
    EXPECT_EQ(frames, at);
}

TEST_F(Sequences, DestroyingTheOwnerEndsItsSequencesAndTimers) {
    Steps* s = steps();
    int frames = 0, fired = 0;
    s->startSequence(s->forever(&frames));
    s->invokeRepeating("t", 0.1, 0.1, [&] { fired++; });
    engine.scene().destroy(&s->gameObject());
    step();
    // The counts are taken after the frame that carries out the destruction, since the owner may
    // still be served during that frame.
    int f = frames, t = fired;
    run(0.5);
    EXPECT_EQ(frames, f);
    EXPECT_EQ(fired, t);
    EXPECT_EQ(engine.scheduler().runningCount(), 0u);
}

TEST_F(Sequences, RepeatTimersSurviveHidingAndCanBeCancelledByName) {
    Steps* s = steps();
    int a = 0, b = 0;
    s->invokeRepeating("a", 0.1, 0.1, [&] { a++; });
    s->invoke("b", 0.35, [&] { b++; });
    s->gameObject().setActive(false);
    run(0.52);
    // The repeats fall at 0.1, 0.2, 0.3, 0.4 and 0.5, so five fit into 0.52, though the object was
    // hidden before the first.
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 1);
    EXPECT_TRUE(s->isInvoking("a"));
    // A one-shot timer is forgotten once it has fired, while the repeating one stays until
    // cancelled.
    EXPECT_FALSE(s->isInvoking("b"));
    s->cancelInvoke("a");
    run(0.3);
    EXPECT_EQ(a, 5);
}

TEST_F(Sequences, NextFixedStepResumesAfterAStep) {
    Steps* s = steps();
    uint64_t stepsSeen = 0;
    auto body = [&]() -> Sequence {
        // Kept across the wait below, so the difference counts only the fixed steps between
        // waiting and resuming.
        uint64_t before = engine.time().fixedStepCount();
        co_await nextFixedStep();
        stepsSeen = engine.time().fixedStepCount() - before;
    };
    s->startSequence(body());
    run(0.1);
    EXPECT_EQ(stepsSeen, 1u);
}

}  // namespace
}  // namespace moat::test
