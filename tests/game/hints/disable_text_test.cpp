// The hint texts: every hint goes 3 s after the last one was shown, the item names go only when asked,
// and the three remarks keep their times.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/time/time.h"
#include "game/core/names.h"
#include "game/props/disable_text.h"
#include "tests/game/hints/hints_fixture.h"

namespace moat {
namespace {

// Wires a disableText component to hidden objects, calls its methods as the game's callers would,
// and reads back which objects are active after a measured time. Two mechanisms are covered: one
// timer, restarted by newText, that puts the hints away together, and timed sequences that show
// the remarks. The tests share the wiring done in the constructor, and the parameterised suites
// add only their table of times. Showing a hint and starting the timer are separate steps, so a
// hint needs both.
class HintTexts : public test::HintsTest {
protected:
    HintTexts() {
        GameObject* gc = make(names::kGameController);
        texts = gc->addComponent<disableText>();
        int i = 0;
        // hintObjects hands out pointers to the component's own references, so assigning through
        // them fills its fields. The extra hint is added only after this loop; added earlier, its
        // reference would be overwritten here with another numbered object.
        for (Ref<GameObject>* r : texts->hintObjects()) *r = hidden("hint" + std::to_string(i++));
        extraHint = hidden("extraHint");
        texts->moreHints.push_back(extraHint);
        i = 0;
        for (Ref<GameObject>* r : texts->nameObjects()) *r = hidden("name" + std::to_string(i++));
        texts->somethingInsideCoconut = hidden("somethingInsideCoconut");
        texts->VorthessaGoneText = hidden("VorthessaGoneText");
        texts->monsterSound = hidden("monsterSound");
        texts->itsTooDangerous = hidden("itsTooDangerous");
        step();
    }
    // What a caller does: show one hint, then start the timer.
    void showHint(const Ref<GameObject>& hint) {
        hint->setActive(true);
        texts->newText();
    }
    // Counts by each object's own active flag, extra hint included, as hintObjects also lists what
    // is in moreHints.
    int shownHints() {
        int n = 0;
        for (Ref<GameObject>* r : texts->hintObjects()) n += (*r)->activeSelf() ? 1 : 0;
        return n;
    }

    disableText* texts;
    GameObject* extraHint;
};

// The times must rise and lie less than 3 s apart, because the test walks them with one index and
// expects all of the hints to be up still at the end.
struct TimerCase {
    const char* what;
    std::vector<double> shownAt;  // seconds after the start at which a hint is shown
};

class HintTimer : public HintTexts, public ::testing::WithParamInterface<TimerCase> {};

// The hints shown stay until just over 3 s after the last one and then all go together.
TEST_P(HintTimer, EveryHintGoesThreeSecondsAfterTheLastOne) {
    const TimerCase& c = GetParam();
    std::vector<Ref<GameObject>*> hints = texts->hintObjects();
    double t = 0;
    size_t next = 0;
    const double last = c.shownAt.back();
    // Stops within a frame of 2.95 s after the last hint, so the 0.1 s run that follows crosses
    // the 3 s mark. For threeClose that is about 5.45 s, when the first hint has been up for well
    // over 3 s and stays only because later calls restarted the timer.
    while (t < last + 2.95) {
        // The small tolerance is for t being a sum of sixtieths, which may land a hair below a
        // whole second and would delay the hint by a frame.
        while (next < c.shownAt.size() && t + 1e-9 >= c.shownAt[next]) {
            // Steps of 7 through 26 hints never repeat an index within a case, as 7 and 26 share
            // no factor: threeClose shows hints 0, 7 and 14. A repeat would make the count below
            // too low.
            showHint(*hints[next * 7 % hints.size()]);
            next++;
        }
        step(kFrame);
        t += kFrame;
    }
    EXPECT_EQ(shownHints(), static_cast<int>(c.shownAt.size())) << "every hint still shows just before";
    EXPECT_TRUE(texts->textPickUpOn);
    run(0.1);
    EXPECT_EQ(shownHints(), 0) << "all go together just after";
    EXPECT_FALSE(texts->textPickUpOn);
    EXPECT_FLOAT_EQ(texts->texttimer1, 0);
}

INSTANTIATE_TEST_SUITE_P(Calls, HintTimer,
                         ::testing::Values(TimerCase{"one", {0}}, TimerCase{"twoApart", {0, 2}},
                                           TimerCase{"threeClose", {0, 1, 2.5}}, TimerCase{"late", {1.5, 4.0}}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(HintTexts, TheTimerHidesEveryHintOfTheListIncludingTheGlowsAndTheHousesOwn) {
    for (Ref<GameObject>* r : texts->hintObjects()) (*r)->setActive(true);
    texts->newText();
    run(3.1);
    EXPECT_EQ(shownHints(), 0);
    EXPECT_FALSE(texts->gencableInPlaceGlow->activeSelf());
    EXPECT_FALSE(texts->firewoodInPlaceGlow->activeSelf());
    EXPECT_FALSE(extraHint->activeSelf());
    EXPECT_EQ(texts->hintObjects().size(), 26u) << "the 25 of the list, then the house's own";
}

TEST_F(HintTexts, APausedGameKeepsTheHintUp) {
    showHint(texts->NeedFuseText);
    run(1);
    // With the time scale at 0 the ten seconds add nothing to the timer. It resumes from 1 s,
    // stands at 2.9 s at the next check and passes 3 s in the last run.
    engine.time().setTimeScale(0);
    run(10);
    EXPECT_TRUE(texts->NeedFuseText->activeSelf());
    engine.time().setTimeScale(1);
    run(1.9);
    EXPECT_TRUE(texts->NeedFuseText->activeSelf());
    run(0.2);
    EXPECT_FALSE(texts->NeedFuseText->activeSelf());
}

TEST_F(HintTexts, ClosingTheItemNamesLeavesTheHintsAndTheirTimer) {
    showHint(texts->CantCarryMoreText);
    for (Ref<GameObject>* r : texts->nameObjects()) (*r)->setActive(true);
    run(1);
    texts->closeAllObjectsTexts();
    for (Ref<GameObject>* r : texts->nameObjects()) EXPECT_FALSE((*r)->activeSelf());
    EXPECT_TRUE(texts->CantCarryMoreText->activeSelf());
    EXPECT_TRUE(texts->textPickUpOn);
    // Closing the names must neither reset nor stop the timer: it still reads 1 s, and 2.1 s more
    // takes it past 3 s.
    EXPECT_NEAR(texts->texttimer1, 1.0f, 0.02f);
    run(2.1);
    EXPECT_FALSE(texts->CantCarryMoreText->activeSelf());
}

TEST_F(HintTexts, TheTimerLeavesTheItemNamesAlone) {
    texts->vasText->setActive(true);
    showHint(texts->ItNotWorkText);
    run(3.2);
    EXPECT_FALSE(texts->ItNotWorkText->activeSelf());
    EXPECT_TRUE(texts->vasText->activeSelf());
}

// Holds pointers to members, so one test body can start any sequence and watch any remark. Both
// times count from the start call.
struct RemarkCase {
    const char* what;
    void (disableText::*start)();
    Ref<GameObject> disableText::*remark;
    double shownAt, hiddenAt;  // hiddenAt < 0: it stays
};

class Remarks : public HintTexts, public ::testing::WithParamInterface<RemarkCase> {};

TEST_P(Remarks, ShowAndGoAtTheirTimes) {
    const RemarkCase& c = GetParam();
    GameObject* remark = (texts->*c.remark).get();
    (texts->*c.start)();
    // A remark that never shows gives -1 here, which fails the comparison. The tolerance is a
    // little over one frame of 1/60 s.
    const double shown = secondsUntil([&] { return remark->activeSelf(); }, 10);
    EXPECT_NEAR(shown, c.shownAt, 0.02);
    if (c.hiddenAt < 0) {
        run(10);
        EXPECT_TRUE(remark->activeSelf()) << "this remark puts nothing away";
        return;
    }
    const double hidden = secondsUntil([&] { return !remark->activeSelf(); }, 10);
    // The second wait begins where the first ended, so the two are added: coconut shows after 1 s
    // and goes 3 s later, at 4 s.
    EXPECT_NEAR(shown + hidden, c.hiddenAt, 0.03);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, Remarks,
    ::testing::Values(RemarkCase{"coconut", &disableText::startCoconutText, &disableText::somethingInsideCoconut, 1, 4},
                      RemarkCase{"vorthessaGone", &disableText::startVorthessaGoneText, &disableText::VorthessaGoneText, 3, 6},
                      RemarkCase{"moatSound", &disableText::waterFromVallgrav, &disableText::monsterSound, 0.2, -1},
                      RemarkCase{"moatText", &disableText::waterFromVallgrav, &disableText::itsTooDangerous, 3.2, -1}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(HintTexts, TheMoatWarningPlaysOncePerScene) {
    texts->waterFromVallgrav();
    EXPECT_TRUE(texts->toDangerousTextOK);
    // The second call comes while the first sequence is still waiting, and the count staying at 1
    // shows that no other was started beside it.
    EXPECT_EQ(texts->runningSequences(), 1);
    run(0.1);
    texts->waterFromVallgrav();
    EXPECT_EQ(texts->runningSequences(), 1);
    run(4);
    // Both remarks stay up by themselves, so they are hidden by hand once the sequence has passed
    // its 3.2 s. A replay would then show them again within the last 4 s.
    texts->monsterSound->setActive(false);
    texts->itsTooDangerous->setActive(false);
    texts->waterFromVallgrav();
    run(4);
    EXPECT_FALSE(texts->monsterSound->activeSelf());
    EXPECT_FALSE(texts->itsTooDangerous->activeSelf());
}

}  // namespace
}  // namespace moat
