// The audio service on the null device: what sounds, when it stops, and what it leaves behind; plus the
// OpenAL loopback recorder, which needs no sound card.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/openal_device.h"
#include "engine/audio/wav.h"
#include "engine/scene/gameobject.h"
#include "tests/support/fixture.h"

namespace moat {
namespace {

// Plays synthetic tones through the audio service and checks the voices it holds, the plays it
// logs and the gains it computes. Most tests run on the null device, whose voices() shows what is
// held now, while plays() keeps the history of starts. Time moves only when a test steps or runs
// the engine, so ends of clips are checked by running to just before and just after them. The
// recorder test instead renders through OpenAL into a WAV file and measures the energy in its
// samples.
constexpr int kRate = 1000;

// The sample count sets the clip's length: 0.5 s at the default rate is 500 samples. The low rate
// keeps the buffers small, and the null device tests need no audible sound.
AudioClipPtr tone(const std::string& name, double seconds, float freq = 50.0f, int rate = kRate) {
    std::vector<float> s(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < s.size(); i++) s[i] = 0.5f * std::sin(2 * kPi * freq * float(i) / float(rate));
    return makeClip(name, std::move(s), rate);
}

// Adds the audio service in None mode, so nullDevice() can be dereferenced, and offers helpers to
// make a source and count its voices.
class AudioTest : public test::EngineTest {
protected:
    AudioTest() : audio(engine.addService<Audio>(AudioMode::None)), null(*audio.nullDevice()) {}

    // An object with a source, awake and live.
    AudioSource* source(const std::string& name, AudioClipPtr clip = nullptr, bool playOnAwake = false) {
        GameObject* go = make(name);
        auto* s = go->addComponent<AudioSource>();
        s->setClip(std::move(clip));
        // Set before the step, since waking reads this field to decide whether to play.
        s->playOnAwake = playOnAwake;
        step();
        return s;
    }
    // Counts voices held now, playing or paused, for every object of that name. Starts are counted
    // by playCount instead, which does not go down when a sound ends.
    int voicesOf(const std::string& object) const {
        int n = 0;
        for (auto& v : null.voices()) n += v.object == object;
        return n;
    }

    // Must stay declared before null: members are initialised in declaration order, and null is
    // taken from audio.
    Audio& audio;
    NullAudioDevice& null;
};

TEST_F(AudioTest, PlayOnAwakePlaysEachTimeTheObjectIsShown) {
    AudioSource* s = source("JumpscareSound", tone("sting", 5), true);
    GameObject& go = s->gameObject();
    EXPECT_EQ(null.playCount("sting", "JumpscareSound"), 1);
    EXPECT_TRUE(s->isPlaying());

    go.setActive(true);  // already shown: nothing new
    step();
    EXPECT_EQ(null.playCount("sting"), 1);

    go.setActive(false);  // hiding stops it
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(voicesOf("JumpscareSound"), 0);
    step();
    go.setActive(true);
    // No step in between: showing the object starts the clip inside setActive.
    EXPECT_EQ(null.playCount("sting"), 2);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.0, 1e-9);  // from the start again

    // Showing the parent of a hidden child plays nothing; showing the child does.
    GameObject* parent = make("holder");
    GameObject* child = make("music", parent);
    auto* m = child->addComponent<AudioSource>();
    m->setClip(tone("tune", 5));
    m->playOnAwake = true;
    // Hidden before its first step, so the child has not played yet.
    child->setActive(false);
    step();
    // Toggling the parent leaves the child's own flag off, so the child stays hidden throughout.
    parent->setActive(false);
    parent->setActive(true);
    EXPECT_EQ(null.playCount("tune"), 0);
    child->setActive(true);
    EXPECT_EQ(null.playCount("tune"), 1);
}

TEST_F(AudioTest, SourceOnHiddenObjectOrDisabledPlaysNothing) {
    AudioClipPtr clip = tone("step", 1);
    for (int variant = 0; variant < 3; variant++) {
        SCOPED_TRACE(variant);
        // The play log runs on across variants, so it is emptied for the check below.
        null.clearPlays();
        GameObject* parent = make("parent");
        GameObject* go = make("src", parent);
        auto* s = go->addComponent<AudioSource>();
        s->setClip(clip);
        step();
        // The three ways to silence a source: hide its object, hide the parent, or disable the
        // component itself.
        if (variant == 0) go->setActive(false);
        if (variant == 1) parent->setActive(false);
        if (variant == 2) s->setEnabled(false);
        s->play();
        s->playOneShot(clip);
        // Nothing was paused, and resuming must not become another way to start a sound.
        s->unPause();
        step();
        EXPECT_FALSE(s->isPlaying());
        EXPECT_TRUE(null.plays().empty());
        EXPECT_EQ(voicesOf("src"), 0);
    }
}

TEST_F(AudioTest, HidingStopsMainClipAndOneShots) {
    AudioSource* s = source("lockpickSound", tone("pick", 2));
    // Looping rules out the clip's own end as the reason for the silence checked below.
    s->setLoop(true);
    s->play();
    s->playOneShot(tone("click", 1));
    step();
    // One voice for the main clip and one for the one-shot.
    ASSERT_EQ(voicesOf("lockpickSound"), 2);
    s->gameObject().setActive(false);
    EXPECT_EQ(voicesOf("lockpickSound"), 0);
    EXPECT_FALSE(s->isPlaying());
    s->gameObject().setActive(true);  // no play on show: stays silent
    step();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, VolumeIsClampedToZeroOne) {
    AudioSource* s = source("fader", tone("music", 10));
    struct Case {
        float set, expect;
    } cases[] = {{-0.5f, 0}, {0.3f, 0.3f}, {1.7f, 1}, {0, 0}, {1, 1}};
    for (auto c : cases) {
        s->setVolume(c.set);
        EXPECT_FLOAT_EQ(s->volume(), c.expect) << c.set;
    }
    // A fader that steps down past zero lands exactly on zero (faders test "== 0").
    s->setVolume(0.05f);
    // 0.05 - 0.1 is below zero and clamps to exactly 0, which is why the check below compares
    // without a tolerance.
    s->setVolume(s->volume() - 0.1f);
    EXPECT_EQ(s->volume(), 0.0f);

    // The playing voice follows the change, and one-shots are scaled by the source volume.
    s->setVolume(0.5f);
    s->play();
    // Changed after play(), so voice 0 must pick up the new value while it is sounding.
    s->setVolume(0.25f);
    s->playOneShot(tone("hit", 1), 3.0f);  // scale clamps to 1
    // Voices come in the order they were started: the main clip, then the one-shot at 0.25 * 1.
    auto v = null.voices();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_FLOAT_EQ(v[0].gain, 0.25f);
    EXPECT_FLOAT_EQ(v[1].gain, 0.25f);
    float prop = 0;
    // Setting the volume by property name clamps just as setVolume does, so 4 reads back as 1.
    EXPECT_TRUE(s->setFloatProperty("AudioSource.volume", 4.0f));
    EXPECT_TRUE(s->getFloatProperty("AudioSource.volume", prop));
    EXPECT_EQ(prop, 1.0f);
}

TEST_F(AudioTest, OneShotLayersOverAPlayingClip) {
    AudioSource* s = source("Main Camera", tone("wind", 4));
    s->play();
    run(0.5);
    const float before = s->time();
    ASSERT_GT(before, 0.4f);
    auto step1 = tone("step1", 0.3);
    s->playOneShot(step1);
    s->playOneShot(step1, 0.5f);  // a second one-shot layers over the first
    EXPECT_EQ(voicesOf("Main Camera"), 3);
    EXPECT_EQ(null.playCount("wind"), 1);  // the main clip was not restarted
    // Longer than the 0.3 s one-shots but well inside the 4 s main clip.
    run(0.5);
    EXPECT_GT(s->time(), before + 0.45f);
    EXPECT_EQ(voicesOf("Main Camera"), 1);  // the one-shots have ended, the main clip goes on
    EXPECT_TRUE(s->isPlaying());
    // The history keeps the two one-shots although their voices are gone.
    ASSERT_EQ(null.plays().size(), 3u);
    EXPECT_TRUE(null.plays()[1].oneShot);
    EXPECT_FLOAT_EQ(null.plays()[2].volume, 0.5f);

    // A one-shot alone on an idle source counts as playing until it ends.
    AudioSource* idle = source("soundHolder");
    // This source has no clip of its own, so isPlaying() here rests on the one-shot alone.
    idle->playOneShot(step1);
    EXPECT_TRUE(idle->isPlaying());
    run(0.4);
    EXPECT_FALSE(idle->isPlaying());
}

// One playback setup and when it should fall silent. The end comes after length / (pitch *
// timeScale) seconds of frames: 1.0 at pitch 2 ends after 0.5, and 1.0 at time scale 0.5 ends
// after 2.
struct EndCase {
    const char* name;
    double length;
    float pitch;
    float timeScale;
    bool loop;
    double endsAfter;  // game-independent seconds of frames; < 0: never
};

// AudioTest is already a gtest fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class AudioEndTest : public AudioTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(AudioEndTest, IsPlayingEndsWhenTheClipWould) {
    const EndCase& c = GetParam();
    AudioSource* s = source("src", tone("clip", c.length));
    s->setPitch(c.pitch);
    s->setLoop(c.loop);
    // Set before play(), so the whole clip runs at this scale.
    engine.time().setTimeScale(c.timeScale);
    s->play();
    EXPECT_TRUE(s->isPlaying());  // in the same frame as the call
    if (c.endsAfter < 0) {
        // Five clip lengths, enough for the loop to wrap several times and for a voice in a
        // stopped game to show that it does not run out.
        run(c.length * 5);
        EXPECT_TRUE(s->isPlaying());
        return;
    }
    // Checks 0.05 s before the expected end and again 0.05 s after it, which leaves room for the
    // end falling between frames.
    run(c.endsAfter - 0.05);
    EXPECT_TRUE(s->isPlaying());
    run(0.1);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(voicesOf("src"), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, AudioEndTest,
                         ::testing::Values(EndCase{"plain", 1.0, 1, 1, false, 1.0},
                                           EndCase{"double_pitch", 1.0, 2, 1, false, 0.5},
                                           EndCase{"half_pitch", 0.5, 0.5f, 1, false, 1.0},
                                           EndCase{"half_time_scale", 1.0, 1, 0.5f, false, 2.0},
                                           EndCase{"loop", 0.5, 1, 1, true, -1},
                                           EndCase{"paused_game", 0.5, 1, 0, false, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioTest, PlayRestartsAndPauseHoldsTheTime) {
    AudioSource* s = source("src", tone("clip", 3));
    s->play();
    run(1.0);
    EXPECT_NEAR(s->time(), 1.0, 0.02);
    s->pause();
    EXPECT_FALSE(s->isPlaying());
    // A second passes while paused, yet the time stays at 1.0; the half second after unPause()
    // then brings it to 1.5.
    run(1.0);
    EXPECT_NEAR(s->time(), 1.0, 0.02);  // paused voices do not advance and are not let go
    s->unPause();
    EXPECT_TRUE(s->isPlaying());
    run(0.5);
    EXPECT_NEAR(s->time(), 1.5, 0.02);
    // Playing again rewinds and replaces the main voice, where a one-shot would add another.
    s->play();
    EXPECT_NEAR(s->time(), 0.0, 1e-9);
    EXPECT_EQ(voicesOf("src"), 1);
    // Another clip stops the old one.
    s->setClip(tone("other", 1));
    EXPECT_FALSE(s->isPlaying());
    // The source is already silent here; stopping again changes nothing.
    s->stop();
    EXPECT_EQ(voicesOf("src"), 0);
}

TEST_F(AudioTest, ListenerPauseFreezesAllButPauseMenuSounds) {
    AudioSource* music = source("InGameMusic", tone("music", 2));
    AudioSource* click = source("MenuButton", tone("click", 0.5));
    // Lets this source sound while the listener is paused; music keeps the default and is held.
    click->ignoreListenerPause = true;
    music->play();
    audio.setPaused(true);
    engine.time().setTimeScale(0);  // the pause menu also stops game time
    click->play();
    // Twice the click's length. With time scale 0 it can end only if its voice runs on unscaled
    // time.
    run(1.0);
    EXPECT_TRUE(music->isPlaying());  // held, not stopped
    EXPECT_NEAR(music->time(), 0.0, 1e-6);
    EXPECT_FALSE(click->isPlaying());  // the click played out in real time
    audio.setPaused(false);
    engine.time().setTimeScale(1);
    // The music was held at 0 through the pause, so half a second of running puts it at 0.5.
    run(0.5);
    EXPECT_NEAR(music->time(), 0.5, 0.02);

    audio.setListenerVolume(1.5f);
    EXPECT_EQ(audio.listenerVolume(), 1.0f);
    audio.setListenerVolume(-1);
    // Read from the device, which shows that the clamped value is what gets passed on.
    EXPECT_EQ(null.listenerVolume(), 0.0f);
}

TEST_F(AudioTest, PlayClipAtPointCleansUp) {
    GameObject* go = audio.playClipAtPoint(tone("PCaught", 0.5), Vec3(3, 0, 4), 0.8f);
    ASSERT_NE(go, nullptr);
    // Turns false once the object is destroyed; the raw pointer would dangle after that.
    Ref<GameObject> ref(go);
    // The sound starts inside the call, with no step needed.
    ASSERT_EQ(null.plays().size(), 1u);
    EXPECT_EQ(null.plays()[0].object, "One shot audio");
    EXPECT_FLOAT_EQ(null.plays()[0].volume, 0.8f);
    EXPECT_FLOAT_EQ(null.plays()[0].spatialBlend, 1.0f);
    EXPECT_EQ(null.plays()[0].position, Vec3(3, 0, 4));
    run(0.4);
    EXPECT_TRUE(ref);
    EXPECT_EQ(voicesOf("One shot audio"), 1);
    // Brings the total to 0.6 s, past the 0.5 s clip, so both the voice and its object should be
    // gone.
    run(0.2);
    EXPECT_FALSE(ref);  // destroyed once the clip ended
    EXPECT_EQ(voicesOf("One shot audio"), 0);
    EXPECT_EQ(engine.scene().find("One shot audio"), nullptr);
    // Without a clip there is nothing to play, and the caller gets null back.
    EXPECT_EQ(audio.playClipAtPoint(nullptr, vec3::zero), nullptr);
}

TEST_F(AudioTest, LastEnabledListenerHearsAndSourcesFollowTheirObjects) {
    GameObject* camA = make("camA");
    camA->addComponent<AudioListener>();
    GameObject* camB = make("camB");
    camB->transform().setPosition(Vec3(0, 0, 100));
    // Enabled after camA's listener, so this one is heard from while both are on.
    auto* lb = camB->addComponent<AudioListener>();
    AudioSource* s = source("crow", tone("caw", 10));
    s->setSpatialBlend(1);
    // With inverse rolloff the gain is minDistance / distance, with the distance held between the
    // two limits.
    s->setMinDistance(1);
    s->setMaxDistance(50);
    s->play();
    step();
    EXPECT_EQ(audio.activeListener(), lb);
    EXPECT_EQ(null.listenerPosition(), Vec3(0, 0, 100));
    // The distance is 100 but counts as 50.
    EXPECT_NEAR(null.voices()[0].heard, 1.0f / 50.0f, 1e-4);  // clamped at maxDistance
    // With the later listener off, the role falls back to camA at the origin.
    lb->setEnabled(false);
    step();
    EXPECT_EQ(null.listenerPosition(), Vec3(0, 0, 0));
    s->gameObject().transform().setPosition(Vec3(4, 0, 0));
    step();
    EXPECT_NEAR(null.voices()[0].heard, 0.25f, 1e-4);  // inverse: min / distance
    // Moving the listener counts as much as moving the source: the distance is now 2, so the gain
    // is 1 / 2.
    camA->transform().setPosition(Vec3(4, 0, 2));
    step();
    EXPECT_NEAR(null.voices()[0].heard, 0.5f, 1e-4);
}

TEST(DistanceGain, ModelsAndBlend) {
    struct Case {
        Rolloff model;
        float blend, distance, expect;
    } cases[] = {
        {Rolloff::Inverse, 1, 0.5f, 1},    {Rolloff::Inverse, 1, 2, 0.5f},  {Rolloff::Inverse, 1, 8, 0.125f},
        {Rolloff::Inverse, 1, 40, 0.1f},   {Rolloff::Inverse, 0, 40, 1},    {Rolloff::Inverse, 0.5f, 3, 0.5f},
        {Rolloff::Linear, 1, 1, 1},        {Rolloff::Linear, 1, 5.5f, 0.5f}, {Rolloff::Linear, 1, 30, 0},
        {Rolloff::Linear, 0.5f, 10, 0.5f},
    };
    for (auto c : cases) {
        VoiceParams p;
        p.rolloff = c.model;
        // The blend weakens the falloff itself; it does not mix the final gain with 1. For inverse
        // at distance 3 and blend 0.5 that is 1 / (1 + 0.5 * (3 - 1)) = 0.5, where mixing 1 and
        // 1/3 would give 0.667. Linear at 5.5 is 1 - 4.5 / 9 = 0.5.
        p.spatialBlend = c.blend;
        p.minDistance = 1;
        p.maxDistance = 10;
        EXPECT_NEAR(distanceGain(p, c.distance), c.expect, 1e-5) << int(c.model) << " " << c.blend << " " << c.distance;
    }
}

TEST_F(AudioTest, PlaysAreTraced) {
    AudioSource* s = source("Door1", tone("door_open", 1));
    s->play();
    s->playOneShot(tone("door_creak", 1));
    int plays = 0;
    for (auto& l : engine.trace().lines()) {
        // The trace holds other kinds of lines too, so those without the audio tag are passed
        // over.
        if (l.find("\"audio\"") == std::string::npos) continue;
        EXPECT_NE(l.find("\"object\":\"Door1\""), std::string::npos) << l;
        plays++;
    }
    // Main clips and one-shots are traced alike, one line each.
    EXPECT_EQ(plays, 2);
}

// --- The recorder: a real OpenAL Soft context rendering into a WAV file -------------------------------

struct Wav {
    // Both stay 0 when the file could not be read, so the channel check in the test fails first.
    int channels = 0, rate = 0;
    // Samples are interleaved: left, right, left, right.
    std::vector<int16_t> data;
};
// Reads the fields at fixed offsets and takes the samples from byte 44, so it fits a plain 16-bit
// PCM file with no extra chunks before the data.
Wav readWav(const std::string& path) {
    Wav w;
    std::ifstream f(path, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (b.size() < 44 || std::string(b.begin(), b.begin() + 4) != "RIFF") return w;
    w.channels = b[22] | (b[23] << 8);
    w.rate = int(b[24] | (b[25] << 8) | (b[26] << 16) | (uint32_t(b[27]) << 24));
    // The top byte is widened to unsigned before the shift, since a value of 128 or more shifted
    // by 24 does not fit a signed int.
    const uint32_t bytes = b[40] | (b[41] << 8) | (b[42] << 16) | (uint32_t(b[43]) << 24);
    // Stops at the declared data size or the end of the file, whichever comes first, and drops an
    // odd last byte.
    for (size_t i = 44; i + 1 < b.size() && i < 44 + bytes; i += 2) w.data.push_back(int16_t(b[i] | (b[i + 1] << 8)));
    return w;
}

TEST(AudioRecorder, LoopbackWritesThePositionalMixToWav) {
    test::TempDir dir;
    const std::string path = dir.path() + "/run.wav";
    {
        Engine engine;
        // The recording path is what asks for the loopback device here, although the mode is None.
        Audio& audio = engine.addService<Audio>(AudioMode::None, path);
        if (std::string(audio.deviceName()) != "openal-loopback") GTEST_SKIP() << "no OpenAL loopback here";
        GameObject* cam = engine.scene().createObject("Main Camera");
        cam->addComponent<AudioListener>();
        GameObject* go = engine.scene().createObject("radio");
        go->transform().setPosition(Vec3(3, 0, 0));  // to the listener's right
        auto* s = go->addComponent<AudioSource>();
        // 440 Hz needs a higher rate than the other tones: the default of 1000 can carry nothing
        // above 500 Hz.
        s->setClip(tone("hum", 1.0, 440, 22050));
        s->setSpatialBlend(1);
        s->playOnAwake = true;
        // Runs 0.5 s past the clip's end, to leave silence for the tail check.
        engine.runFor(1.5);
        // The recording is finished and the engine torn down before the file is read.
        audio.finishRecording();
    }
    Wav w = readWav(path);
    ASSERT_EQ(w.channels, 2);
    ASSERT_EQ(w.rate, OpenALDevice::kRecordRate);
    // Two samples make one stereo frame, hence the division by 2.
    const double seconds = double(w.data.size()) / 2 / w.rate;
    EXPECT_NEAR(seconds, 1.5, 0.05);
    double left = 0, right = 0, tail = 0;
    const size_t frames = w.data.size() / 2;
    for (size_t i = 0; i < frames; i++) {
        const double l = w.data[2 * i], r = w.data[2 * i + 1];
        // Energy is summed over the first 0.9 s for the tone and after 1.2 s for the tail. The gap
        // keeps the clip's end near 1.0 s out of both sums.
        if (i < size_t(0.9 * w.rate)) {
            left += l * l;
            right += r * r;
        } else if (i > size_t(1.2 * w.rate)) {
            tail += l * l + r * r;
        }
    }
    EXPECT_GT(right, 1e6) << "the tone should be heard";
    EXPECT_GT(right, 2 * left) << "a source on the right is louder in the right channel";
    EXPECT_LT(tail, 1e-3 * right) << "silence after the clip ended";
}

TEST(AudioRecorder, UnwritablePathFallsBackToSilence) {
    Engine engine;
    Audio& audio = engine.addService<Audio>(AudioMode::None, "/nonexistent-dir/x.wav");
    // The null device is there when the recorder cannot open its file, so the game still runs,
    // only without sound.
    EXPECT_NE(audio.nullDevice(), nullptr);
}

}  // namespace
}  // namespace moat
