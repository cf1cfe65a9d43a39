// Particle systems simulate in game time whether or not anything is drawn.
#include <gtest/gtest.h>

#include "engine/render/renderer.h"
#include "tests/support/fixture.h"

namespace moat {
namespace {

// Advances particle systems through game time and checks their counts, states, motion and colours.
// A test makes a system with makeSystem, sets its fields, then moves time on with step() or
// run(seconds) before reading the result. Playing, emitting and having live particles are separate
// states: emit() adds particles without playing, stop() ends emission while living particles age
// out, and a one-shot system keeps playing until its last particle dies.
class Particles : public test::EngineTest {
protected:
    Particles() { engine.addService<Renderer>(); }
    ParticleSystem* makeSystem(bool playOnAwake = false) {
        GameObject* o = make("fx");
        ParticleSystem* ps = o->addComponent<ParticleSystem>();
        // The flag is set after the component is added, so it has to be read later than that.
        // Tests that pass true depend on this.
        ps->playOnAwake = playOnAwake;
        return ps;
    }
};

TEST_F(Particles, EmitSpawnsAtOnceAndLifetimeEndsThem) {
    ParticleSystem* ps = makeSystem();
    ps->startLifetime = 0.5f;
    step();
    ps->emit(12);
    EXPECT_EQ(ps->particleCount(), 12);
    EXPECT_FALSE(ps->isPlaying());  // emitting by hand does not start the system
    run(0.4);
    EXPECT_EQ(ps->particleCount(), 12);
    run(0.2);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(Particles, RateOverTimeAndTheCap) {
    ParticleSystem* ps = makeSystem();
    ps->rateOverTime = 30;
    // A lifetime far longer than the test keeps particles from dying, so the count shows emission
    // alone: 30 per second for one second, give or take frame rounding.
    ps->startLifetime = 10;
    step();
    ps->play();
    run(1.0);
    EXPECT_NEAR(ps->particleCount(), 30, 2);
    // Another second at this rate would reach about 60, so the count must stop at 40.
    ps->maxParticles = 40;
    run(1.0);
    EXPECT_EQ(ps->particleCount(), 40);
}

TEST_F(Particles, StopEndsEmissionButLetsParticlesLive) {
    ParticleSystem* ps = makeSystem(true);
    ps->rateOverTime = 50;
    ps->startLifetime = 1;
    run(0.5);
    EXPECT_TRUE(ps->isPlaying());
    int before = ps->particleCount();
    EXPECT_GT(before, 0);
    ps->stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    step();
    EXPECT_LE(ps->particleCount(), before);
    EXPECT_GT(ps->particleCount(), 0);
    // 1.1 seconds outlasts the lifetime of 1, so even a particle born just before stop() is gone.
    run(1.1);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->play();
    run(0.2);
    EXPECT_GT(ps->particleCount(), 0);
    ps->stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(Particles, AOneShotSystemStopsPlayingWithItsLastParticle) {
    ParticleSystem* ps = makeSystem();
    ps->loop = false;
    ps->duration = 0.5f;
    ps->rateOverTime = 20;
    ps->startLifetime = 0.5f;
    step();
    ps->play();
    // Emission ends at 0.5 and the last particles live until about 1.0. At 0.7 some are still
    // alive, and at 1.1 none are.
    run(0.7);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());  // the last ones are still alive
    EXPECT_GT(ps->particleCount(), 0);
    run(0.4);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(Particles, GravityPullsDownAndSpeedFollowsTheCone) {
    ParticleSystem* ps = makeSystem();
    ps->startSpeed = 2;
    // With no spread the direction is exact: speed 2 for 0.5 seconds moves the particle 1 unit
    // along x.
    ps->coneAngle = 0;
    ps->startLifetime = 5;
    GameObject& o = ps->gameObject();
    o.transform().setPosition({0, 10, 0});
    o.transform().setEulerAngles({0, 90, 0});  // forward is +x
    step();
    ps->emit(1);
    run(0.5);
    const auto& p = ps->particles().at(0);
    EXPECT_NEAR(p.position.x, 1.0f, 0.05f);
    EXPECT_NEAR(p.position.y, 10.0f, 1e-3f);
    ps->gravityModifier = 1;
    run(0.5);
    // A fall from rest over half a second covers about g / 8, so any g above 8 brings y below 9.
    EXPECT_LT(ps->particles().at(0).position.y, 9.0f);
}

TEST_F(Particles, ColourOverLifeInterpolatesItsKeys) {
    ParticleSystem* ps = makeSystem();
    ps->startColor = {1, 1, 1, 1};
    // Without keys the start colour holds at every age. With keys, an age beyond the last one
    // keeps the last colour.
    EXPECT_EQ(ps->colorAt(0.7f), Vec4(1, 1, 1, 1));
    ps->colorOverLifetime = {{0.0f, {1, 0.5f, 0, 1}}, {1.0f, {0, 0, 0, 0}}};
    EXPECT_EQ(ps->colorAt(0), Vec4(1, 0.5f, 0, 1));
    Vec4 mid = ps->colorAt(0.5f);
    EXPECT_FLOAT_EQ(mid.r, 0.5f);
    EXPECT_FLOAT_EQ(mid.a, 0.5f);
    EXPECT_EQ(ps->colorAt(2), Vec4(0, 0, 0, 0));
}

TEST_F(Particles, HidingClearsAndTimeScaleZeroFreezes) {
    ParticleSystem* ps = makeSystem(true);
    ps->rateOverTime = 40;
    run(0.5);
    int n = ps->particleCount();
    ASSERT_GT(n, 0);
    // With game time stopped, particles are neither born nor aged, so the count must match
    // exactly.
    engine.time().setTimeScale(0);
    run(0.5);
    EXPECT_EQ(ps->particleCount(), n);
    engine.time().setTimeScale(1);
    ps->gameObject().setActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->gameObject().setActive(true);
    run(0.2);
    EXPECT_TRUE(ps->isPlaying());  // play on awake starts it again when shown
    EXPECT_GT(ps->particleCount(), 0);
}

}  // namespace
}  // namespace moat
