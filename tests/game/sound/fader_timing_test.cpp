// How long each music and ambience fade takes from the frame it is asked for, and where it stops.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/props/fadecrickers.h"
#include "game/run/background_sound.h"
#include "game/run/fade_night_sound.h"
#include "game/run/fade_up_down_brimla_hunt.h"
#include "game/run/fade_up_down_teddy_music.h"
#include "tests/game/sound/sound_fixture.h"

namespace moat {
namespace {

// Measures each fade in kCases by running frames until its end condition holds, then checks the
// time taken, the level reached and that the level stays put. A case builds its objects inside the
// fixture through a set-up function and hands back a Watch, which the one parameterized test
// polls. The expected seconds are mostly written as distance over rate, so a changed fade rate
// shows up as a wrong duration.
class FaderTiming;

// What a set-up function returns. The source is a plain pointer that is not owned here, and the
// objects behind both members must stay alive while the test polls them.
struct Watch {
    AudioSource* source = nullptr;  // the source whose volume is measured
    std::function<bool()> done;     // true once the fade has ended
};

// One row of the table. The table is built before a fixture exists, so a row holds a function that
// makes the objects later, inside the running test.
struct FadeCase {
    const char* name;
    std::function<Watch(FaderTiming&)> setUp;
    double seconds;  // how long the fade takes
    float endVolume;
};

class FaderTiming : public test::SoundTest, public ::testing::WithParamInterface<FadeCase> {
public:
    using SoundTest::sounding;
    using SoundTest::src;
    // A public way for the free set-up functions to move one frame on, as night() must before its
    // case can start.
    void frame() { step(kFrame); }
};

Watch ambience(FaderTiming& t, float from, bool up) {
    GameObject* o = t.sounding("backgroundSoundInside", from);
    auto* f = o->addComponent<backgroundSound>();
    (up ? f->fadeUp : f->fadeDown) = true;
    // The fader lowers the request flag itself when the fade is over, so the flag serves as the
    // end signal.
    return {&t.src(o), [f, up] { return up ? !f->fadeUp : !f->fadeDown; }};
}

// The hunt holder and the normal music, at the volumes they have before the case starts.
fadeUpDownBrimlaHunt* huntFader(FaderTiming& t, float hunt, float normal, GameObject** huntObj) {
    GameObject* music = t.sounding("InGameMusic", normal);
    *huntObj = t.sounding("BrimlaHuntMusicHolder", hunt);
    auto* f = (*huntObj)->addComponent<fadeUpDownBrimlaHunt>();
    // JumpscareSound is left unset, so these cases run a chase with no sting object.
    f->InGameMusic = music;
    return f;
}

// ask runs at once, before a frame has passed, and puts the fader in its starting state. done is
// kept for later polling, so the returned closure holds its own copy.
Watch teddy(FaderTiming& t, float from, const std::function<void(fadeUpDownTeddyMusic&)>& ask,
            std::function<bool(fadeUpDownTeddyMusic&, AudioSource&)> done) {
    GameObject* o = t.sounding("teddyMusicHolder", from);
    auto* f = o->addComponent<fadeUpDownTeddyMusic>();
    ask(*f);
    AudioSource* s = &t.src(o);
    return {s, [f, s, done] { return done(*f, *s); }};
}

// The night fader once its scene-start swell has been cleared by a source already at 0.4.
Watch night(FaderTiming& t, float from, bool high) {
    GameObject* o = t.sounding("nightSoundHolder", FadeNightSound::kHigh);
    auto* f = o->addComponent<FadeNightSound>();
    // One frame at the full 0.4 is enough to end the scene-start swell. While gameStart holds,
    // that swell could mix with the fade to be measured, so the case's own volume is set only
    // afterwards.
    t.frame();
    EXPECT_FALSE(f->gameStart);
    t.src(o).setVolume(from);
    if (high)
        f->fadeUp();
    else
        f->fadeDown();
    return {&t.src(o), [f, high] { return high ? !f->soundHigh : !f->soundLow; }};
}

// Each row gives name, set-up, seconds and end volume. AmbienceUpFromSilence covers 0.35 at 0.3 a
// second, about 1.17 s; starting at 0.9, above the ceiling, the volume is cut to 0.35 at once and
// the time is 0.
const FadeCase kCases[] = {
    {"AmbienceUpFromSilence", [](FaderTiming& t) { return ambience(t, 0, true); }, 0.35 / 0.3, 0.35f},
    {"AmbienceDownToSilence", [](FaderTiming& t) { return ambience(t, 0.35f, false); }, 0.35 / 0.3, 0},
    {"AmbienceUpFromLoudCapsAtOnce", [](FaderTiming& t) { return ambience(t, 0.9f, true); }, 0, 0.35f},
    {"HuntMusicSwellsInAChaseByHer",
     [](FaderTiming& t) {
         GameObject* h;
         auto* f = huntFader(t, 0, 0.2f, &h);
         f->brimlaHunting = true;
         return Watch{&t.src(h), [f] { return f->startFadeUp; }};
     },
     3.5, 0.7f},
    {"HuntMusicSwellsInAChaseByHim",
     [](FaderTiming& t) {
         GameObject* h;
         auto* f = huntFader(t, 0, 0.2f, &h);
         f->granpaHunting = true;
         return Watch{&t.src(h), [f] { return f->startFadeUp; }};
     },
     3.5, 0.7f},
    {"NormalMusicDropsOutInAChase",
     [](FaderTiming& t) {
         GameObject* h;
         auto* f = huntFader(t, 0, 0.2f, &h);
         f->brimlaHunting = true;
         AudioSource* normal = &t.src(f->InGameMusic.get());
         // No flag is read for the normal music's fade, so its volume is watched directly: 0.2
         // gone in 1 s.
         return Watch{normal, [normal] { return normal->volume() <= 0; }};
     },
     1.0, 0},
    {"HuntMusicDiesAwayAfterTheChase",
     [](FaderTiming& t) {
         GameObject* h;
         auto* f = huntFader(t, 0.7f, 0, &h);
         // Puts the fader where a finished swell leaves it, without playing the 3.5 s. With
         // neither hunting flag set, the first frame can begin the fade-out.
         f->startFadeUp = f->HuntmusicOn = true;
         return Watch{&t.src(h), [f] { return f->startFade; }};
     },
     0.7 / 0.12, 0},
    {"NormalMusicComesBackToItsCalmLevel",
     [](FaderTiming& t) {
         GameObject* h;
         auto* f = huntFader(t, 0.7f, 0, &h);
         f->startFadeUp = f->HuntmusicOn = true;
         AudioSource* normal = &t.src(f->InGameMusic.get());
         return Watch{normal, [normal] { return normal->volume() >= 0.2f; }};
     },
     0.2 / 0.12, 0.2f},
    {"TeddyMusicSwellsWhileCarried",
     [](FaderTiming& t) {
         return teddy(t, 0, [](auto& f) { f.startFade = true; }, [](auto& f, auto&) { return f.musicOn; });
     },
     3.5, 0.7f},
    {"TeddyMusicDiesAwayWhenTheTeddyIsGone",
     [](FaderTiming& t) {
         // The music is on but startFade is not set, which is how a teddy put down looks to the
         // fader. It falls 0.7 in 7 s, or 0.1 a second.
         return teddy(t, 0.7f, [](auto& f) { f.musicOn = f.startMusic = true; },
                      [](auto& f, auto& s) { return !f.musicOn && s.volume() <= 0; });
     },
     7.0, 0},
    {"TeddyMusicSinksSlowlyAtTheEndOfADay",
     [](FaderTiming& t) {
         // Same start, but with the teddy still asked for and the day ending: 14 s, half the speed
         // of the ordinary fall.
         return teddy(t, 0.7f, [](auto& f) { f.startFade = f.musicOn = f.startMusic = f.playerCaught = true; },
                      [](auto& f, auto&) { return !f.playerCaught; });
     },
     14.0, 0},
    {"NightSwellsAtSceneStart",
     [](FaderTiming& t) {
         GameObject* o = t.sounding("nightSoundHolder", 0);
         // Nothing is asked for here. The swell runs by itself from the first frame, 0.4 in 8 s.
         o->addComponent<FadeNightSound>();
         AudioSource* s = &t.src(o);
         return Watch{s, [s] { return s->volume() >= FadeNightSound::kHigh; }};
     },
     8.0, 0.4f},
    {"NightRisesOutside", [](FaderTiming& t) { return night(t, 0.15f, true); }, 0.25 / 0.4, 0.4f},
    {"NightSinksInside", [](FaderTiming& t) { return night(t, 0.4f, false); }, 0.25 / 0.4, 0.15f},
    {"CricketsWaitThenRise",
     [](FaderTiming& t) {
         GameObject* o = t.sounding("crickets", 0);
         o->addComponent<fadecrickers>();
         AudioSource* s = &t.src(o);
         // The time covers both parts, 7 s of silence and then 5 s of rising to 1.
         return Watch{s, [s] { return s->volume() >= 1; }};
     },
     7.0 + 5.0, 1.0f},
};

TEST_P(FaderTiming, TakesItsTimeAndStopsAtItsLevel) {
    const FadeCase& c = GetParam();
    Watch w = c.setUp(*this);
    const double took = secondsUntil(w.done);
    // secondsUntil() reports a negative time when the condition never came true, and comparing
    // durations after that would only mislead.
    ASSERT_GE(took, 0) << "the fade never ended";
    // The slack is counted in frames, as a fade can only end on a frame boundary.
    EXPECT_NEAR(took, c.seconds, 2.5 * kFrame);
    EXPECT_NEAR(w.source->volume(), c.endVolume, 1e-5f);
    // Ended means ended: a second later nothing has moved.
    run(1.0);
    EXPECT_NEAR(w.source->volume(), c.endVolume, 1e-5f);
}

// The row's name becomes part of the test's name, so names must be unique and hold only characters
// gtest accepts there.
INSTANTIATE_TEST_SUITE_P(Faders, FaderTiming, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace moat
