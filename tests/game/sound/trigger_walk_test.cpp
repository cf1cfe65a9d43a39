// The player's capsule walks through the ambience volumes of a small doorway and a balcony, and the
// airs and the night change as it passes.
#include <gtest/gtest.h>

#include "engine/physics/colliders.h"
#include "game/core/names.h"
#include "game/props/change_background_sound.h"
#include "game/props/trigger_balkong.h"
#include "game/run/background_sound.h"
#include "game/run/fade_bg_sounds.h"
#include "game/run/fade_night_sound.h"
#include "game/run/trigger_night_sound.h"
#include "tests/game/sound/sound_fixture.h"
#include "tests/support/scene_query.h"

namespace moat {
namespace {

// Walks its capsule along z at a steady pace, every physics step, until told to stop.
class Walker : public Behaviour {
public:
    float speed = 0;  // along z, per second
    void fixedUpdate() override {
        if (auto* cc = getComponent<CharacterController>()) cc->move({0, -0.05f, speed * time().deltaTime()});
    }
};

class TriggerWalk : public test::SoundTest {
protected:
    TriggerWalk() {
        GameObject* floor = make("Floor");
        floor->transform().setPosition({0, -0.5f, 0});
        floor->addComponent<BoxCollider>()->setSize({20, 1, 60});
        inside = sounding("backgroundSoundInside", 0);
        outside = sounding("backgroundSoundOutside", backgroundSound::kFullVolume);
        inside->addComponent<backgroundSound>();
        outside->addComponent<backgroundSound>();
        night = sounding("nightSoundHolder", FadeNightSound::kHigh);
        night->addComponent<FadeNightSound>();

        // The house lies at z > 0. The inner volume of the door at z 1..3, the outer at z -3..-1.
        GameObject* in = volume("FrontDoorInside", 2);
        auto* f = in->addComponent<fadeBGsounds>();
        f->Sound1 = outside;
        f->Sound2 = inside;
        in->addComponent<TriggerNightSoundLow>()->nightSoundHolder = night;
        GameObject* out = volume("FrontDoorOutside", -2);
        auto* g = out->addComponent<fadeBGsounds>();
        g->Sound1 = inside;
        g->Sound2 = outside;
        out->addComponent<TriggerNightSoundHigh>()->nightSoundHolder = night;

        player = test::makePlayer(engine.scene(), {.at = {0, 1.1f, -8}, .mover = true, .height = 2, .radius = 0.4f});
        walker = player->addComponent<Walker>();
        run(0.5);  // settle on the floor; the night's start swell ends at once (already at 0.4)
    }
    GameObject* volume(const std::string& name, float z) {
        GameObject* o = make(name);
        o->setLayer(2);
        o->transform().setPosition({0, 2, z});
        auto* c = o->addComponent<BoxCollider>();
        c->setSize({6, 4, 2});
        c->setIsTrigger(true);
        return o;
    }
    float vol(GameObject* o) const { return o->getComponent<AudioSource>()->volume(); }
    // Walks at 3 per second until the body passes `z`.
    void walkTo(float z) {
        walker->speed = z > player->transform().position().z ? 3.0f : -3.0f;
        const float dir = walker->speed;
        for (int i = 0; i < 2000 && (player->transform().position().z - z) * dir < 0; i++) step(kFrame);
        walker->speed = 0;
    }

    GameObject *inside, *outside, *night, *player;
    Walker* walker;
};

TEST_F(TriggerWalk, WalkingInBringsTheInsideAirAndQuietsTheNight) {
    walkTo(6);
    run(2);
    EXPECT_FLOAT_EQ(vol(inside), backgroundSound::kFullVolume);
    EXPECT_FLOAT_EQ(vol(outside), 0);
    EXPECT_FLOAT_EQ(vol(night), FadeNightSound::kLow);

    walkTo(-6);
    run(2);
    EXPECT_FLOAT_EQ(vol(inside), 0);
    EXPECT_FLOAT_EQ(vol(outside), backgroundSound::kFullVolume);
    EXPECT_FLOAT_EQ(vol(night), FadeNightSound::kHigh);
}

TEST_F(TriggerWalk, SteppingInAndStraightOutLeavesOnlyTheOutsideAir) {
    walkTo(1.0f);  // just into the inner volume: the inside air starts to rise
    walkTo(-6);    // and back out before it has reached its level
    run(2);
    EXPECT_FLOAT_EQ(vol(inside), 0);
    EXPECT_FLOAT_EQ(vol(outside), backgroundSound::kFullVolume);
}

TEST_F(TriggerWalk, OnlyThePlayerChangesTheAir) {
    player->setTag("Untagged");
    walkTo(6);
    run(2);
    EXPECT_FLOAT_EQ(vol(inside), 0);
    EXPECT_FLOAT_EQ(vol(outside), backgroundSound::kFullVolume);
}

TEST_F(TriggerWalk, StandingOnTheBalconyKeepsAskingWithinTheFadersLimits) {
    // The balcony at z 10..14; its door volume (back in) at z 7..8.
    auto* out = volume("triggerBalkongIn", 12);
    out->getComponent<BoxCollider>()->setSize({6, 4, 4});
    auto* bIn = out->addComponent<triggerBalkongIn>();
    bIn->SoundIn = inside;
    bIn->SoundOut = outside;
    auto* door = volume("triggerBalkongOut", 7.5f);
    door->getComponent<BoxCollider>()->setSize({6, 4, 1});
    auto* bOut = door->addComponent<triggerBalkongOut>();
    bOut->SoundIn = inside;
    bOut->SoundOut = outside;

    walkTo(5);
    run(2);
    ASSERT_FLOAT_EQ(vol(inside), backgroundSound::kFullVolume);
    walkTo(12);
    for (int i = 0; i < 180; i++) {
        step(kFrame);
        ASSERT_GE(vol(inside), 0);
        ASSERT_LE(vol(outside), backgroundSound::kFullVolume);
    }
    EXPECT_FLOAT_EQ(vol(inside), 0);
    EXPECT_FLOAT_EQ(vol(outside), backgroundSound::kFullVolume);
    // Asked for again every physics step: a drop of the outside air comes straight back.
    outside->getComponent<AudioSource>()->setVolume(0.1f);
    run(1);
    EXPECT_FLOAT_EQ(vol(outside), backgroundSound::kFullVolume);

    walkTo(6);  // back through the balcony door
    run(2);
    EXPECT_FLOAT_EQ(vol(inside), backgroundSound::kFullVolume);
    EXPECT_FLOAT_EQ(vol(outside), 0);
}

TEST_F(TriggerWalk, ARoomWithItsOwnAirHoldsItWhileThePlayerIsIn) {
    auto* shed = volume("ChangeBackgroundSound", -14);
    shed->getComponent<BoxCollider>()->setSize({6, 4, 6});
    auto* c = shed->addComponent<ChangeBackgroundSound>();
    c->FadeInSound = inside;
    c->FadeOutSound = outside;
    walkTo(-14);
    run(2);
    EXPECT_FLOAT_EQ(vol(inside), backgroundSound::kFullVolume);
    EXPECT_FLOAT_EQ(vol(outside), 0);
}

}  // namespace
}  // namespace moat
