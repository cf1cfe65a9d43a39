// The small sound props: the camera lamp, the splash, the forest, the clocks, the sword bank, the
// grille and the ice.
#include <gtest/gtest.h>

#include "engine/anim/animation.h"
#include "engine/anim/clip.h"
#include "engine/render/material.h"
#include "engine/physics/colliders.h"
#include "engine/render/mesh_renderer.h"
#include "game/props/audio_when_anim_play.h"
#include "game/props/cam_lamp_blink.h"
#include "game/props/camera_sounds.h"
#include "game/props/clock_sound.h"
#include "game/props/deactivate_ice_break_sound.h"
#include "game/props/only_sound.h"
#include "game/props/plask_ljud_trigger.h"
#include "game/props/play_skiva.h"
#include "game/props/sound_effects2.h"
#include "game/props/trigger_forest_sound.h"
#include "game/run/background_sound.h"
#include "game/run/fade_bg_sounds.h"
#include "tests/game/sound/sound_fixture.h"

namespace moat {
namespace {

// Builds an image with a name and nothing else; the lamp tests tell textures apart by name alone,
// so no pixels are filled in.
ImagePtr image(const char* name) {
    auto i = std::make_shared<Image>();
    i->name = name;
    return i;
}

// Puts the lamp on an object with a non-looping source and an unlit material, with blinking
// switched on before the first frame. Tests then read two things: the name of the texture on the
// material and the null device's play count for the "pip" clip.
class CameraLamp : public test::SoundTest {
protected:
    CameraLamp() {
        GameObject* o = sounding("Kameralampa", 0.5f, false);
        renderer = o->addComponent<MeshRenderer>(nullptr, Material::make("unlit"));
        lamp = o->addComponent<camLampBlink>();
        lamp->grey = image("grey");
        lamp->red = image("red");
        lamp->pipljud = test::quietClip("pip", 0.1);
        lamp->startBlink = true;
    }
    std::string shown() const {
        const ImagePtr& t = renderer->material().mainTexture;
        return t ? t->name : "";
    }
    int beeps() const { return null.playCount("pip"); }
    // Runs to `t` seconds after the first frame and reports the lamp then.
    void runTo(double t) {
        // The clock is a running sum of 1/60 steps, so the small tolerance keeps rounding from
        // adding a frame when the target is a whole number of frames. From -1/60, runTo(0) steps
        // exactly once. The clock is not reset between calls: times are absolute, and a time
        // already passed steps nothing.
        while (clock < t - 1e-9) {
            step(kFrame);
            clock += kFrame;
        }
    }
    MeshRenderer* renderer;
    camLampBlink* lamp;
    double clock = -kFrame;  // the first frame starts the cycle at 0
};

// A cycle lasts one second: grey for the first half, red for the second, with the beep at the
// change to red. The samples sit 0.05 s, three frames, either side of a change so that frame
// rounding cannot decide the result. By 3.55 the lamp has turned red at 0.5, 1.5, 2.5 and 3.5,
// hence four beeps.
TEST_F(CameraLamp, BlinksGreyAndRedWithABeepOnEachRed) {
    const struct {
        double at;
        const char* texture;
        int beeps;
    } timeline[] = {{0.0, "grey", 0}, {0.45, "grey", 0}, {0.55, "red", 1}, {0.95, "red", 1},
                    {1.05, "grey", 1}, {1.55, "red", 2}, {3.55, "red", 4}};
    for (auto& e : timeline) {
        runTo(e.at);
        EXPECT_EQ(shown(), e.texture) << "at " << e.at;
        EXPECT_EQ(beeps(), e.beeps) << "at " << e.at;
    }
}

// The switch is thrown at 0.2, inside the first grey half. The cycle under way still turns red at
// 0.5, but silently. The sequence count of zero at the end shows that the blinking has really
// finished, not merely that the lamp happens to be grey when sampled.
TEST_F(CameraLamp, SilencedWhileGreyItShowsRedOnceWithoutABeepThenStaysGrey) {
    runTo(0.2);
    lamp->soundOff = true;
    runTo(0.55);
    EXPECT_EQ(shown(), "red");
    EXPECT_EQ(beeps(), 0);
    runTo(5);
    EXPECT_EQ(shown(), "grey");
    EXPECT_EQ(beeps(), 0);
    EXPECT_EQ(lamp->runningSequences(), 0);
}

// Here the switch comes at 0.7, after the beep at 0.5, so the count must stay at one from then on.
TEST_F(CameraLamp, SilencedWhileRedTheBeepWasHeardAndTheNextCycleEndsGrey) {
    runTo(0.7);
    lamp->soundOff = true;
    EXPECT_EQ(beeps(), 1);
    runTo(1.05);
    EXPECT_EQ(shown(), "grey");
    runTo(5);
    EXPECT_EQ(shown(), "grey");
    EXPECT_EQ(beeps(), 1);
}

// The props that react to a collider are handed one directly here; walking through real volumes is in
// the trigger walk test.
class SoundProps : public test::SoundTest {
protected:
    // Makes a new tagged body on each call and also advances the scene by one frame. Tests that
    // measure time therefore create their colliders before the first trigger, or that frame would
    // count towards the delay.
    Collider& collider(const std::string& tag) {
        GameObject* o = make(tag + "Body");
        o->setTag(tag);
        auto* c = o->addComponent<BoxCollider>();
        step();
        return *c;
    }
};

TEST_F(SoundProps, TheSplashSoundsOnceAndPutsItselfAwayASecondLater) {
    GameObject* o = sounding("plaskLjudTrigger", 0.9f, false);
    auto* t = o->addComponent<plaskLjudTrigger>();
    t->plaskljud = test::quietClip("splash", 0.3);
    Collider& player = collider("Player");
    Collider& other = collider("golv");
    t->onTriggerEnter(other);
    EXPECT_EQ(null.playCount("splash"), 0) << "only the player splashes";
    t->onTriggerEnter(player);
    run(0.5);
    // This entry must not restart the timer either: 0.5 + 0.55 s puts the last checks 1.05 s after
    // the first entry, where a restarted second would still have the object active. The played
    // flag is back to false by then, so the prop is ready for another activation.
    t->onTriggerEnter(player);  // wading on within the second: silent
    EXPECT_EQ(null.playCount("splash"), 1);
    EXPECT_TRUE(o->activeSelf());
    run(0.55);
    EXPECT_FALSE(o->activeSelf());
    EXPECT_FALSE(t->ljudSpelats);
}

// One entry by the player does three things at once: it switches on the waiting splash and
// switches off both older triggers, which start active.
TEST_F(SoundProps, PassingTheEdgeArmsTheSplash) {
    GameObject* splash = make("plaskLjudTrigger");
    GameObject* old1 = make("oldSplash1");
    GameObject* old2 = make("oldSplash2");
    splash->setActive(false);
    auto* arm = make("activatePlaskTrigger")->addComponent<activatePlaskTrigger>();
    arm->plaskTrigger = splash;
    arm->otherTrigger = old1;
    arm->otherTrigger2 = old2;
    arm->onTriggerEnter(collider("Player"));
    EXPECT_TRUE(splash->activeSelf());
    EXPECT_FALSE(old1->activeSelf());
    EXPECT_FALSE(old2->activeSelf());
}

// This prop answers to the "golv" tag and ignores the player, the reverse of the splash. The same
// floor piece enters twice and counts twice, so there must be no play-once latch: three entries,
// two thuds.
TEST_F(SoundProps, TheFloorThudSoundsOnEveryLandingOfAFloorPiece) {
    GameObject* o = sounding("onlySound", 0.8f, false);
    auto* t = o->addComponent<onlySound>();
    t->ObjectLjud = test::quietClip("thud", 0.2);
    Collider& floorPiece = collider("golv");
    t->onTriggerEnter(floorPiece);
    t->onTriggerEnter(collider("Player"));
    t->onTriggerEnter(floorPiece);
    EXPECT_EQ(null.playCount("thud"), 2);
}

// The entries come at 0 and 20 s. The sound is still on at 29.9 and off at 30.1, so the second
// entry does not extend the first timer. The last wait runs to 50.1, past the point where a timer
// from the second entry would end, to show that nothing switches the sound on again.
TEST_F(SoundProps, TheForestSoundGoesThirtySecondsAfterTheFirstOfSeveralEntries) {
    GameObject* forest = sounding("forestSound", 0.3f);
    forest->setActive(false);
    auto* t = make("triggerForestSound")->addComponent<triggerForestSound>();
    t->soundHolder = forest;
    Collider& player = collider("Player");
    t->onTriggerEnter(player);
    EXPECT_TRUE(forest->activeSelf());
    run(20);
    t->onTriggerEnter(player);
    run(9.9);
    EXPECT_TRUE(forest->activeSelf());
    run(0.2);
    EXPECT_FALSE(forest->activeSelf()) << "the first timer ends it";
    run(20);
    EXPECT_FALSE(forest->activeSelf());
}

TEST_F(SoundProps, ClocksTickAndTockOnTheirPendulumEvents) {
    GameObject* o = sounding("GrandfatherClock", 0.6f, false);
    auto* c = o->addComponent<clockSound>();
    c->clockLjud1 = test::quietClip("tik", 0.1);
    c->clockLjud2 = test::quietClip("tak", 0.1);
    auto* anim = o->addComponent<Animation>();
    // The clip loops every 2 s, so in 4.2 s "tik" falls at 0.5 and 2.5 and "tak" at 1.5 and 3.5.
    // The next event would be at 4.5, which leaves room for a frame or two of drift.
    anim->addClip(ClipBuilder("ClockPendulum", 2.0f).loop().event(0.5f, "tik").event(1.5f, "tak").build());
    anim->addEventHandler(c, "tik", [c] { c->tik(); });
    anim->addEventHandler(c, "tak", [c] { c->tak(); });
    step();
    anim->play("ClockPendulum");
    run(4.2);
    EXPECT_EQ(null.playCount("tik"), 2);
    EXPECT_EQ(null.playCount("tak"), 2);
}

TEST_F(SoundProps, TheBackyardClockIsRetaggedAndItsSilencerHidesItselfEachTimeItIsShown) {
    GameObject* clock = make("BackyardClock");
    GameObject* d = make("disableClockSound");
    d->addComponent<disableClockSound>()->clock = clock;
    run(1.9);
    EXPECT_EQ(clock->tag(), "Untagged");
    EXPECT_TRUE(d->activeSelf());
    run(0.2);
    EXPECT_EQ(clock->tag(), "backyardclock");
    EXPECT_FALSE(d->activeSelf());
    // The tag is put back by hand so that the second round proves the work is done again. The wait
    // has to begin on each activation; one begun only at the object's first start would leave the
    // clock untagged here.
    clock->setTag("Untagged");
    d->setActive(true);
    run(2.1);
    EXPECT_EQ(clock->tag(), "backyardclock");
    EXPECT_FALSE(d->activeSelf());
}

// All three clips last 1 s and the swing is only 0.2 s old when the pain sound starts, so
// overlapping playback would show up as two voices. The death sound follows with no frame between
// and must still replace the pain.
TEST_F(SoundProps, TheSwordBankCutsOffWhatItWasPlaying) {
    GameObject* o = sounding("VorthessaSword", 1, false);
    auto* b = o->addComponent<soundEffects2>();
    b->sword = test::quietClip("sword", 1);
    b->pain = test::quietClip("pain", 1);
    b->die = test::quietClip("die", 1);
    step();
    EXPECT_EQ(src(o).clip(), b->sword) << "the sword is set at start";
    b->swordSwing();
    run(0.2);
    b->vorthessaPain();
    ASSERT_EQ(null.voices().size(), 1u);
    EXPECT_EQ(null.voices()[0].clip, "pain");
    b->vorthessaDie();
    ASSERT_EQ(null.voices().size(), 1u);
    EXPECT_EQ(null.voices()[0].clip, "die");
}

// Only the clip named by kClip reveals the sound, and only the first time. The test hides the
// sound by hand and waits 1.5 s, longer than the 1 s clip, so the second play is a fresh start
// that the prop has to ignore.
TEST_F(SoundProps, TheGrilleSoundIsShownOnceWhenItsClipPlays) {
    GameObject* grille = make("GallerVind");
    auto* anim = grille->addComponent<Animation>();
    anim->addClip(ClipBuilder(AudioWhenAnimPlay::kClip, 1.0f).build());
    anim->addClip(ClipBuilder("GallerVindClose", 1.0f).build());
    GameObject* sound = make("gallerSound");
    sound->setActive(false);
    auto* w = grille->addComponent<AudioWhenAnimPlay>();
    w->gallerSound = sound;
    anim->play("GallerVindClose");
    run(0.5);
    EXPECT_FALSE(sound->activeSelf()) << "another clip does nothing";
    anim->play(AudioWhenAnimPlay::kClip);
    step();
    EXPECT_TRUE(w->animstartPlay);
    EXPECT_TRUE(sound->activeSelf());
    sound->setActive(false);
    run(1.5);
    anim->play(AudioWhenAnimPlay::kClip);
    run(0.2);
    EXPECT_FALSE(sound->activeSelf()) << "once per scene";
}

// The monitor is given no audio source here, so its sounds are checked by the position they play
// at, while the record's sound is checked by the object that owns the source. The plays are listed
// in call order, which the indexes rely on.
TEST_F(SoundProps, TheMonitorSoundsWhereItStandsAndTheRecordOnItsOwnSource) {
    GameObject* monitor = make("CameraMonitor");
    monitor->transform().setPosition({10, 1, -38});
    auto* cams = monitor->addComponent<CameraSounds>();
    cams->turnOnCameras = test::quietClip("turnOn", 0.3);
    cams->switchCam = test::quietClip("switch", 0.3);
    GameObject* record = sounding("Skiva", 0.7f, false);
    auto* skiva = record->addComponent<playSkiva>();
    skiva->scarySound = test::quietClip("scary", 0.3);
    step();
    cams->TurnOnCam();
    cams->SwitchCam();
    skiva->SkivLjud();
    ASSERT_EQ(null.plays().size(), 3u);
    EXPECT_EQ(null.plays()[0].clip, "turnOn");
    EXPECT_EQ(null.plays()[1].clip, "switch");
    EXPECT_EQ(null.plays()[1].position, (Vec3{10, 1, -38}));
    EXPECT_EQ(null.plays()[2].object, "Skiva");
}

// The body tagged "golv" must leave the landing spot off. The player's entry switches it on at
// once, before a frame has run, while the two volumes need time to cross over and are read 1.5 s
// later.
TEST_F(SoundProps, TheTrapDoorsFadeAlsoArmsTheLandingSpot) {
    GameObject* in = sounding("backgroundSoundInside", 0.35f);
    GameObject* out = sounding("soundHolder2", 0);
    in->addComponent<backgroundSound>();
    out->addComponent<backgroundSound>();
    GameObject* landing = make("playerLandBR");
    landing->setActive(false);
    auto* t = make("FallluckaTrigger")->addComponent<fadeBGsoundsBR>();
    t->Sound1 = in;
    t->Sound2 = out;
    t->landSoundTrigger = landing;
    t->onTriggerEnter(collider("golv"));
    EXPECT_FALSE(landing->activeSelf());
    t->onTriggerEnter(collider("Player"));
    EXPECT_TRUE(landing->activeSelf());
    run(1.5);
    EXPECT_FLOAT_EQ(src(in).volume(), 0);
    EXPECT_FLOAT_EQ(src(out).volume(), backgroundSound::kFullVolume);
}

// The source starts at 0.3, so a recorded volume of 1 shows that the prop raises it for the break
// instead of using the level it was given.
TEST_F(SoundProps, TheIceBreaksAtFullVolume) {
    GameObject* o = sounding("iceBreakSoundHolder", 0.3f, false);
    auto* ice = o->addComponent<deactivateIceBreakSound>();
    ice->iceBreak = test::quietClip("ice", 0.5);
    step();
    ice->playIceBreak();
    ASSERT_EQ(null.playCount("ice"), 1);
    EXPECT_FLOAT_EQ(null.plays().back().volume, 1.0f);
}

}  // namespace
}  // namespace moat
