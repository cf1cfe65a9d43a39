// Keyframe curves and the clip builder.
#include <gtest/gtest.h>

#include "engine/anim/clip.h"
#include "engine/anim/clip_player.h"

namespace moat::test {
namespace {

// Checks keyframe curves and the clip builder by building small clips and sampling their first
// track. The helpers read one component of a track, either with a segment hint the caller keeps
// between samples or with a fresh one starting at 0. The table-driven cases pin single values, and
// the tests after them cover whole sweeps, hint reuse, events and rotations.
float eval(const Track& t, float time, uint32_t& hint) {
    float v[4];
    t.evaluate(time, v, hint);
    return v[0];
}
float eval(const Track& t, float time) {
    uint32_t hint = 0;
    return eval(t, time, hint);
}

// Returns a reference into the clip, so the caller must keep its ClipPtr alive while using the
// track.
const Track& onlyTrack(const ClipPtr& c) { return c->tracks().front(); }

struct CurveCase {
    const char* name;
    Interp interp;
    std::vector<Key<float>> keys;
    float time;
    float expected;
};

class Curves : public ::testing::TestWithParam<CurveCase> {};

TEST_P(Curves, Evaluate) {
    const CurveCase& c = GetParam();
    ClipBuilder b("c", 10);
    // Smooth has no call of its own: those cases rely on it being the builder's default.
    if (c.interp == Interp::Linear) b.linear();
    if (c.interp == Interp::Step) b.step();
    ClipPtr clip = b.property("p", c.keys);
    EXPECT_NEAR(eval(onlyTrack(clip), c.time), c.expected, 1e-4);
}

// Smooth cases follow 3u^2 - 2u^3 between flat ends: at u = 0.25 that is 0.1875 - 0.03125 =
// 0.15625. Just past the peak, u = 0.05 gives 1 - 0.00725 = 0.99275. Where two keys share a time,
// the later one wins, hence 5 at time 1.
const CurveCase kCurves[] = {
    {"LinearMidpoint", Interp::Linear, {{0, 0}, {2, 4}}, 0.5f, 1.0f},
    {"ClampedBeforeTheFirstKey", Interp::Linear, {{1, 3}, {2, 4}}, -1.0f, 3.0f},
    {"ClampedAfterTheLastKey", Interp::Smooth, {{0, 0}, {1, 4}}, 7.0f, 4.0f},
    {"KeysAreSortedByTime", Interp::Linear, {{2, 4}, {0, 0}}, 1.0f, 2.0f},
    {"StepHoldsUntilTheNextKey", Interp::Step, {{0, 1}, {1, 2}, {2, 3}}, 1.99f, 2.0f},
    {"SmoothPassesThroughKeys", Interp::Smooth, {{0, 0}, {1, 5}, {3, 6}}, 1.0f, 5.0f},
    {"SmoothTwoKeysEaseInAndOut", Interp::Smooth, {{0, 0}, {1, 1}}, 0.25f, 0.15625f},
    {"SmoothIsFlatAtAPeak", Interp::Smooth, {{0, 0}, {1, 1}, {2, 0}}, 1.05f, 0.99275f},
    {"SingleKeyIsConstant", Interp::Smooth, {{0.5f, 7}}, 3.0f, 7.0f},
    {"JumpAtTheSameTime", Interp::Linear, {{0, 0}, {1, 0}, {1, 5}, {2, 5}}, 1.0f, 5.0f},
};

// The case name becomes part of the test's name, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Clip, Curves, ::testing::ValuesIn(kCurves),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Clip, SmoothNeverOvershootsMonotoneKeys) {
    // A door that must stop exactly at its frames: uneven spacing is where plain Catmull-Rom overshoots.
    ClipPtr c = ClipBuilder("Door", 3).property("p", {{0, 0}, {0.1f, 1}, {3, 1.2f}});
    // Starts below the first key's value, 0, so the first sample passes.
    float prev = -1;
    for (int i = 0; i <= 300; i++) {
        float v = eval(onlyTrack(c), i * 0.01f);
        EXPECT_GE(v, prev - 1e-6f) << "at " << i * 0.01f;
        EXPECT_LE(v, 1.2f + 1e-6f);
        prev = v;
    }
}

TEST(Clip, TheSegmentHintGivesTheSameValuesPlayingForwardBackwardAndJumping) {
    ClipPtr c = ClipBuilder("W", 4).property("p", {{0, 0}, {1, 3}, {2, -1}, {3, 2}, {4, 0}});
    const Track& t = onlyTrack(c);
    uint32_t hint = 0;
    const float times[] = {0.1f, 0.5f, 1.2f, 3.9f, 0.3f, 2.5f, 2.4f, 1.0f, 4.0f, 0.0f, 2.0f};
    // The carried hint is stale after a jump such as 3.9 to 0.3, yet must give what a fresh search
    // gives.
    for (float time : times) EXPECT_FLOAT_EQ(eval(t, time, hint), eval(t, time)) << time;
}

TEST(Clip, BuilderMakesIndependentAssetsWithSortedEvents) {
    ClipBuilder b("Walk", 1);
    b.loop().event(0.75f, "b").event(0.25f, "a").event(3, "clamped");
    ClipPtr first = b;
    // Added after the first clip was built, so only the second may hold it.
    b.event(0.5f, "later");
    ClipPtr second = b.build();
    ASSERT_EQ(first->events().size(), 3u);
    EXPECT_EQ(first->events()[0].name, "a");
    EXPECT_EQ(first->events()[1].name, "b");
    EXPECT_FLOAT_EQ(first->events()[2].time, 1.0f) << "events beyond the end sit at the end";
    EXPECT_EQ(second->events().size(), 4u) << "the first clip did not change";
    EXPECT_EQ(first->wrapMode(), WrapMode::Loop);
}

TEST(Clip, QuaternionKeysAreKeptOnOneHemisphere) {
    ClipPtr c = ClipBuilder("Q", 1).linear().rotationQuat("", {{0, euler(0, 170, 0)}, {1, -euler(0, -170, 0)}});
    const Track& t = onlyTrack(c);
    uint32_t hint = 0;
    float v[4];
    t.evaluate(0.5f, v, hint);
    // The track yields x, y, z, w, while the Quat constructor takes w first.
    Quat mid = glm::normalize(Quat(v[3], v[0], v[1], v[2]));
    EXPECT_NEAR(angleBetween(mid, euler(0, 180, 0)), 0.0f, 0.1f) << "the short way round through 180";
}

TEST(Clip, TheClosedFormEulerConversionMatchesTheMathsConvention) {
    for (float x = -170; x < 360; x += 37) {
        for (float y = -300; y < 400; y += 53) {
            for (float z = -90; z < 200; z += 41) {
                Quat a = eulerDegreesToQuat(x, y, z), b = eulerToQuat({x, y, z});
                // A quaternion and its negative are the same rotation, so the dot product may be 1
                // or -1.
                ASSERT_NEAR(std::fabs(glm::dot(a, b)), 1.0f, 1e-5f) << x << " " << y << " " << z;
            }
        }
    }
}

}  // namespace
}  // namespace moat::test
