// The frame's clock: a frame is capped at 1/3 s and scaled; fixed steps of 0.02 s fall due from the
// scaled time, at most 8 a frame, and what is over the cap is dropped rather than carried on.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/fixture.h"

namespace moat::test {
namespace {

class StepCounter : public Behaviour {
public:
    int fixed = 0;
    float updateDelta = -1;
    double updateTime = -1;
    void fixedUpdate() override { fixed++; }
    void update() override {
        updateDelta = time().deltaTime();
        updateTime = time().time();
    }
};

class TimeStep : public EngineTest {};

TEST_F(TimeStep, FrameLengthsGiveTheirStepsAndDelta) {
    struct Frame {
        double real;
        int steps;     // fixed updates run in this frame
        double delta;  // deltaTime() seen in update
    };
    struct Case {
        const char* name;
        float timeScale;
        std::vector<Frame> frames;
    } cases[] = {
        {"sixtieths: a step in five of six frames", 1,
         {{1 / 60.0, 0, 1 / 60.0}, {1 / 60.0, 1, 1 / 60.0}, {1 / 60.0, 1, 1 / 60.0}, {1 / 60.0, 1, 1 / 60.0},
          {1 / 60.0, 1, 1 / 60.0}, {1 / 60.0, 1, 1 / 60.0}}},
        {"one step a frame of 0.02", 1, {{0.02, 1, 0.02}, {0.02, 1, 0.02}, {0.02, 1, 0.02}}},
        {"a long frame runs its steps at once", 1, {{0.1, 5, 0.1}, {0.02, 1, 0.02}}},
        {"eight steps fit under the cap", 1, {{0.16, 8, 0.16}, {0.02, 1, 0.02}}},
        {"beyond the cap the rest is dropped, not carried", 1, {{0.3, 8, 0.3}, {0.01, 0, 0.01}, {0.01, 1, 0.01}}},
        {"a frame over 1/3 s counts as 1/3 s", 1, {{0.5, 8, 1 / 3.0}, {10.0, 8, 1 / 3.0}, {0.02, 1, 0.02}}},
        {"half speed halves the delta and the steps", 0.5f, {{0.1, 2, 0.05}, {0.04, 1, 0.02}, {0.3, 8, 0.15}, {0.02, 0, 0.01}}},
        {"half speed is clamped before it is scaled", 0.5f, {{1.0, 8, 1 / 6.0}}},
        {"paused: no steps, no delta", 0, {{0.1, 0, 0}, {0.5, 0, 0}}},
        {"a clock going backwards is no frame at all", 1, {{-1.0, 0, 0}, {0.02, 1, 0.02}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e(makeConfig());
        auto* counter = e.scene().createObject("Clock")->addComponent<StepCounter>();
        e.frame(0);  // wakes and starts it
        e.time().setTimeScale(c.timeScale);
        double gameTime = e.time().frameTime();
        for (size_t i = 0; i < c.frames.size(); i++) {
            SCOPED_TRACE(i);
            const Frame& f = c.frames[i];
            counter->fixed = 0;
            e.frame(f.real);
            EXPECT_EQ(counter->fixed, f.steps);
            EXPECT_NEAR(counter->updateDelta, f.delta, 1e-6);
            gameTime += f.delta;
            EXPECT_NEAR(counter->updateTime, gameTime, 1e-6) << "game time is the sum of the deltas";
        }
    }
}

// Over many uneven frames the fixed clock keeps up with game time: no step lost to rounding.
TEST_F(TimeStep, UnevenFramesUnderTheCapLoseNoStep) {
    auto* counter = make("Clock")->addComponent<StepCounter>();
    step(0);
    const double lengths[] = {0.013, 0.021, 0.05, 0.0071, 0.11, 0.031};
    double total = 0;
    for (int i = 0; i < 600; i++) {
        const double d = lengths[i % 6];
        total += d;
        step(d);
    }
    EXPECT_EQ(counter->fixed, static_cast<int>(total / Time::kFixedStep + 1e-6));
    EXPECT_NEAR(engine.time().fixedTime(), engine.time().frameTime(), Time::kFixedStep);
}

}  // namespace
}  // namespace moat::test
