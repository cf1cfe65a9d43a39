// The faders' edge cases: chases that end early or come back, a lost run, requests that cross.
#include <gtest/gtest.h>

#include "game/run/background_sound.h"
#include "game/run/fade_night_sound.h"
#include "game/run/fade_up_down_brimla_hunt.h"
#include "game/run/fade_up_down_teddy_music.h"
#include "tests/game/sound/sound_fixture.h"

namespace moat {
namespace {

// Drives the chase, ambience, teddy and night faders through early ends, reversals and crossed
// requests. A test sets a fader's public flag or calls its request method, moves time on with
// step() or run(), then reads the source's volume, the fader's flags and the null device's play
// counts. Expected levels are a rate times the seconds run, so the durations here depend on the
// fade rates. HuntMusic begins with the normal music at 0.2 and the hunt music silent, NightSound
// once the scene-start swell is over.
class HuntMusic : public test::SoundTest {
protected:
    HuntMusic() {
        normalObj = sounding("InGameMusic", 0.2f, true, test::quietClip("music_normal", 60));
        huntObj = sounding("BrimlaHuntMusicHolder", 0, true, test::quietClip("music_hunt", 60));
        scare = sounding("JumpscareSound", 0.9f, false, test::quietClip("sting", 0.5));
        scare->transform().setParent(&huntObj->transform());
        // Set before the object is hidden, so that showing it later plays the sting. stings()
        // counts those plays by clip and object name.
        src(scare).playOnAwake = true;
        scare->setActive(false);
        fader = huntObj->addComponent<fadeUpDownBrimlaHunt>();
        fader->InGameMusic = normalObj;
        fader->JumpscareSound = scare;
        step();  // the calm start: nothing sounds yet but the normal music
    }
    float hunt() const { return huntObj->getComponent<AudioSource>()->volume(); }
    float normal() const { return normalObj->getComponent<AudioSource>()->volume(); }
    int stings() const { return null.playCount("sting", "JumpscareSound"); }

    GameObject *normalObj, *huntObj, *scare;
    fadeUpDownBrimlaHunt* fader;
};

TEST_F(HuntMusic, AChaseStartsTheHuntMusicAndStopsTheNormalMusic) {
    fader->brimlaHunting = true;
    step();
    EXPECT_EQ(null.playCount("music_hunt"), 1);
    EXPECT_EQ(stings(), 1);
    // The normal music falls from 0.2 to 0 in 1 s, so 1.1 s ends just past its silence while the
    // hunt music is still rising.
    run(1.1);
    EXPECT_FLOAT_EQ(normal(), 0);
    EXPECT_FALSE(src(normalObj).isPlaying());
    run(3);
    EXPECT_EQ(null.playCount("music_hunt"), 1) << "started once per chase";
    EXPECT_EQ(stings(), 1);

    fader->brimlaHunting = false;
    // startFade turning true marks the end of the fade-out. The chase lasted over 4 s and the
    // swell needs 3.5 s, so the fall starts from 0.7 and takes 0.7 / 0.12 = 5.83 s.
    const double took = secondsUntil([&] { return fader->startFade; });
    EXPECT_NEAR(took, 0.7 / 0.12, 0.05);
    EXPECT_FALSE(src(huntObj).isPlaying()) << "stopped once silent";
    EXPECT_TRUE(src(normalObj).isPlaying());
    EXPECT_FLOAT_EQ(normal(), 0.2f);
    EXPECT_FALSE(fader->jumpscarePlayed);
}

TEST_F(HuntMusic, AChaseThatEndsEarlyFadesOutFromWhereItGot) {
    fader->brimlaHunting = true;
    run(1.0);
    // One second at 0.2 a second gives 0.2. The later checks use this measured value, not the 0.7
    // of a full swell, because the fall has to start from here.
    const float reached = hunt();
    EXPECT_NEAR(reached, 0.2f, 0.01f);
    fader->brimlaHunting = false;
    step();
    EXPECT_LT(hunt(), reached) << "the fade-out starts at once";
    const double took = secondsUntil([&] { return fader->startFade; });
    // 0.2 / 0.12 is about 1.67 s. The normal music needs the same time to climb back to 0.2, so
    // both fades finish close together.
    EXPECT_NEAR(took, reached / 0.12, 0.05);
    EXPECT_FLOAT_EQ(normal(), 0.2f);
}

TEST_F(HuntMusic, ASecondChaseDuringTheFadeOutRisesFromThereWithoutAnotherSting) {
    fader->brimlaHunting = true;
    run(4);
    fader->brimlaHunting = false;
    run(2);
    const float between = hunt();
    // Four seconds reach the 0.7 ceiling, then 2 s of falling take off 0.24 and leave 0.46.
    EXPECT_NEAR(between, 0.7f - 2 * 0.12f, 0.01f);
    // The second chase comes through the other flag, so this also shows that either hunter alone
    // turns the fade round.
    fader->granpaHunting = true;
    step();
    EXPECT_GT(hunt(), between);
    EXPECT_EQ(stings(), 1) << "the earlier fade-out had not finished";
    const double took = secondsUntil([&] { return fader->startFadeUp; });
    // From 0.46 the rise has 0.24 left at 0.2 a second, about 1.2 s. The measure works only if
    // startFadeUp, true after the first swell, has been cleared for the second.
    EXPECT_NEAR(took, (0.7f - between) / 0.2f, 0.05);
}

TEST_F(HuntMusic, AChaseAfterAFinishedFadeOutStingsAgain) {
    for (int chase = 1; chase <= 3; chase++) {
        fader->brimlaHunting = true;
        run(4);
        EXPECT_EQ(stings(), chase);
        fader->brimlaHunting = false;
        // A full fall takes 5.83 s, so 6.5 s lets it finish. Without that the next chase would
        // bring no new sting and the count would lag behind the loop.
        run(6.5);
        ASSERT_TRUE(fader->startFade);
    }
}

TEST_F(HuntMusic, ALostRunFadesBothOutWhateverTheChase) {
    fader->brimlaHunting = true;
    run(4);
    fader->playerGameOver = true;
    run(1);
    EXPECT_NEAR(hunt(), 0.7f - 0.12f, 0.01f) << "still chased, but the run is lost";
    fader->brimlaHunting = false;
    // The chase has already silenced the normal music, so its volume is put back by hand to give
    // the lost run something to fade. With the chase flag also down, a calm return would hold it
    // up instead.
    src(normalObj).setVolume(0.2f);
    run(0.5);
    EXPECT_NEAR(normal(), 0.2f - 0.15f, 0.01f) << "0.3 a second, and no calm return";
    // The hunt music stands near 0.52 here and needs about 4.3 s more at 0.12 a second.
    run(6);
    EXPECT_FLOAT_EQ(hunt(), 0);
    EXPECT_FLOAT_EQ(normal(), 0);
}

TEST_F(HuntMusic, WithTheMusicOffTheChaseMusicStillComesAndGoes) {
    normalObj->setActive(false);
    // Taken after the fixture's first step, so any play from the calm start is left out of the
    // comparison.
    const int before = null.playCount("music_normal");
    fader->brimlaHunting = true;
    run(4);
    EXPECT_FLOAT_EQ(hunt(), 0.7f);
    fader->brimlaHunting = false;
    run(6.5);
    EXPECT_FLOAT_EQ(hunt(), 0);
    EXPECT_EQ(null.playCount("music_normal"), before) << "a hidden holder stays silent";
}

using AmbienceFader = test::SoundTest;

TEST_F(AmbienceFader, RequestsExcludeEachOtherAndTheNewerOneWins) {
    GameObject* o = sounding("backgroundSoundInside", 0);
    auto* f = o->addComponent<backgroundSound>();
    // Both at once: the fade up runs.
    f->fadeUp = f->fadeDown = true;
    // Flags raised in the same frame are a tie, settled for the fade up. Further down one flag is
    // raised while the other is already running, and there the newcomer wins.
    step();
    EXPECT_TRUE(f->fadeUp);
    EXPECT_FALSE(f->fadeDown);
    // Half way up the player turns back: the fade down takes over.
    run(0.5);
    const float half = src(o).volume();
    f->fadeDown = true;
    step();
    EXPECT_FALSE(f->fadeUp);
    EXPECT_LT(src(o).volume(), half);
    // And the other way round.
    run(0.2);
    f->fadeUp = true;
    step();
    EXPECT_FALSE(f->fadeDown);
    // The whole range of 0.35 takes 1.17 s at 0.3 a second, so 2 s is enough from any level, and
    // the source must then rest exactly on the full volume.
    run(2);
    EXPECT_FLOAT_EQ(src(o).volume(), backgroundSound::kFullVolume);
    EXPECT_FALSE(f->fadeUp);
}

TEST_F(AmbienceFader, AFadeDownFromSilenceEndsAtOnce) {
    GameObject* o = sounding("backgroundSoundOutside", 0);
    auto* f = o->addComponent<backgroundSound>();
    f->fadeDown = true;
    step();
    // With nothing left to lower, the request still has to clear itself in the first step.
    EXPECT_FALSE(f->fadeDown);
    EXPECT_FLOAT_EQ(src(o).volume(), 0);
}

using TeddyMusic = test::SoundTest;

TEST_F(TeddyMusic, TheEndOfADayBeatsCarryingTheTeddy) {
    GameObject* o = sounding("teddyMusicHolder", 0);
    auto* f = o->addComponent<fadeUpDownTeddyMusic>();
    f->startFade = true;
    run(4);
    EXPECT_TRUE(src(o).isPlaying());
    f->playerCaught = true;
    run(2);
    // The day's end sinks the music at 0.05 a second: 2 s take it from 0.7 to 0.6, although
    // startFade still asks for a swell.
    EXPECT_NEAR(src(o).volume(), 0.7f - 2 * 0.05f, 0.01f) << "the teddy is still asked for";
    EXPECT_TRUE(f->startFade);
    // Brings the sinking to 15 s, past the 14 s it needs from 0.7. The test never lowers startFade
    // itself, so the fader has to drop both requests.
    run(13);
    EXPECT_FALSE(f->playerCaught);
    EXPECT_FALSE(f->startFade);
    EXPECT_FALSE(src(o).isPlaying());
    // musicOn and startMusic are checked only after a further second, since they need not clear in
    // the frame that ends the sinking.
    run(1);
    EXPECT_FALSE(f->musicOn);
    EXPECT_FALSE(f->startMusic);
    // The next teddy carried starts the music again.
    f->startFade = true;
    step();
    EXPECT_TRUE(src(o).isPlaying());
}

class NightSound : public test::SoundTest {
protected:
    NightSound() {
        o = sounding("nightSoundHolder", 0);
        f = o->addComponent<FadeNightSound>();
        run(8.1);
        // An EXPECT, because gtest's ASSERT macros return from the function and cannot be used in
        // a constructor.
        EXPECT_FLOAT_EQ(vol(), FadeNightSound::kHigh);
    }
    float vol() const { return o->getComponent<AudioSource>()->volume(); }
    GameObject* o;
    FadeNightSound* f;
};

TEST_F(NightSound, AFallAskedForDuringARiseTakesOverAtOnce) {
    f->fadeDown();
    run(1);
    EXPECT_FLOAT_EQ(vol(), FadeNightSound::kLow);
    f->fadeUp();
    // Stops mid-rise: 0.3 s at 0.4 a second lifts the volume from 0.15 to about 0.27, short of
    // 0.4.
    run(0.3);
    f->fadeDown();
    step();
    EXPECT_FALSE(f->soundHigh);
    run(1);
    EXPECT_FLOAT_EQ(vol(), FadeNightSound::kLow);
}

TEST_F(NightSound, ARiseAskedForDuringAFallIsDropped) {
    f->fadeDown();
    run(0.2);
    f->fadeUp();
    step();
    // The reverse of the test above: a fall already running is finished and the rise is forgotten,
    // not queued, so the volume stays at the low level afterwards.
    EXPECT_FALSE(f->soundHigh);
    run(1);
    EXPECT_FLOAT_EQ(vol(), FadeNightSound::kLow);
    EXPECT_FALSE(f->soundLow);
}

TEST_F(NightSound, StopAudioStopsTheSource) {
    src(o).play();
    // Proves that the source was playing, or the check after stopAudio() would pass without it
    // doing anything.
    ASSERT_TRUE(src(o).isPlaying());
    f->stopAudio();
    EXPECT_FALSE(src(o).isPlaying());
}

}  // namespace
}  // namespace moat
