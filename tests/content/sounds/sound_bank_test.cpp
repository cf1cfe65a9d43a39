// The synthesised sounds: made the same every time, audible, unclipped, ending without clicks, loops
// without seams, and each with the character its use needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "content/assets/sounds/sound_bank.h"
#include "content/assets/sounds/synth.h"

namespace moat::sounds {
namespace {

float rmsOf(const std::vector<float>& s, size_t from, size_t to) {
    double acc = 0;
    for (size_t i = from; i < to; i++) acc += double(s[i]) * s[i];
    return to > from ? float(std::sqrt(acc / double(to - from))) : 0.0f;
}

// A rough pitch of the whole sound from how fast it moves: for a sine of f, rms(diff) / rms = 2 sin(pi f / rate).
float roughFrequency(const AudioClip& c) {
    const auto& s = c.samples();
    double d = 0, e = 0;
    for (size_t i = 1; i < s.size(); i++) {
        d += double(s[i] - s[i - 1]) * (s[i] - s[i - 1]);
        e += double(s[i]) * s[i];
    }
    const double ratio = std::min(2.0, std::sqrt(d / e));
    return float(c.sampleRate() / synth::kPi * std::asin(ratio / 2));
}

TEST(SoundBank, IsTheSameEveryTimeAndOnAnyNumberOfThreads) {
    const auto& shared = bank();
    ASSERT_EQ(shared.size(), catalogue().size());
    for (const char* name : {"footstep_gravel_2", "door_creak", "ambience_outside", "music_teddy"}) {
        AudioClipPtr again = make(name);
        ASSERT_TRUE(again) << name;
        EXPECT_EQ(again->samples(), get(name)->samples()) << name;
    }
    // The threaded build gives what one thread gives, for every sound.
    auto all = makeAll();
    for (auto& [name, clip] : all) EXPECT_EQ(clip->samples(), shared.at(name)->samples()) << name;
    EXPECT_EQ(get("no_such_sound"), nullptr);
}

TEST(SoundBank, EverySoundIsAudibleUnclippedAndEndsCleanly) {
    for (auto& info : catalogue()) {
        SCOPED_TRACE(info.name);
        AudioClipPtr c = get(info.name);
        ASSERT_TRUE(c);
        const auto& s = c->samples();
        EXPECT_EQ(c->sampleRate(), synth::kRate);
        EXPECT_EQ(c->name(), info.name);
        ASSERT_GT(s.size(), size_t(0.05 * c->sampleRate()));
        EXPECT_LT(c->length(), info.loop ? 30.0 : 5.0);
        size_t hot = 0;
        float peak = 0;
        for (float v : s) {
            ASSERT_TRUE(std::isfinite(v));
            peak = std::max(peak, std::fabs(v));
            hot += std::fabs(v) > 0.99f;
        }
        EXPECT_LE(peak, 1.0f);
        EXPECT_GT(peak, 0.3f);
        EXPECT_EQ(hot, 0u) << "samples at full scale";
        EXPECT_GT(rmsOf(s, 0, s.size()), 0.01f) << "too quiet to be heard";
        if (!info.loop) {
            // The last 10 ms are near silence: the sound dies away instead of being cut.
            const size_t tail = size_t(0.01 * c->sampleRate());
            EXPECT_LT(std::fabs(s.back()), 0.01f);
            EXPECT_LT(rmsOf(s, s.size() - tail, s.size()), 0.02f);
        }
    }
}

TEST(SoundBank, LoopsJoinWithoutASeam) {
    int loops = 0;
    for (auto& info : catalogue()) {
        if (!info.loop) continue;
        loops++;
        SCOPED_TRACE(info.name);
        const auto& s = get(info.name)->samples();
        const size_t n = s.size();
        // A click is a step or a kink: the first and second differences across the loop point are no
        // larger than those the sound makes anyway (its 99.9th percentile).
        auto at = [&](long i) { return s[size_t((i % long(n) + long(n)) % long(n))]; };
        for (int order = 1; order <= 2; order++) {
            auto diff = [&](long i) {
                return order == 1 ? at(i) - at(i - 1) : at(i) - 2 * at(i - 1) + at(i - 2);
            };
            std::vector<float> steps;
            for (long i = 2; i < long(n); i++) steps.push_back(std::fabs(diff(i)));
            std::nth_element(steps.begin(), steps.begin() + long(steps.size() * 0.999), steps.end());
            const float p999 = steps[size_t(steps.size() * 0.999)];
            for (long i = 0; i < 2; i++) EXPECT_LE(std::fabs(diff(i)), p999) << "order " << order << " at " << i;
        }
    }
    EXPECT_GE(loops, 7);
}

TEST(SoundBank, SoundsAreDistinctAndHaveTheirCharacter) {
    // No two sounds are the same clip under two names (footstep variants included).
    std::set<std::vector<float>> seen;
    for (auto& info : catalogue()) EXPECT_TRUE(seen.insert(get(info.name)->samples()).second) << info.name;

    // Every kind the game asks for exists, with the loops marked.
    for (const char* n : {"footstep_concrete_1", "footstep_concrete_sticky_4", "footstep_gravel_1", "footstep_water_3",
                          "enemy_footstep_2", "door_open", "door_close", "door_locked", "door_creak", "drawer_open",
                          "drawer_close", "lock_click", "thud_heavy", "crash_glass", "bell", "trap_snap", "shot",
                          "splash_small", "splash_big", "sting_capture", "sting_jumpscare", "menu_click"}) {
        EXPECT_TRUE(get(n)) << n;
        EXPECT_FALSE(isLoop(n)) << n;
    }
    for (const char* n : {"heartbeat", "ambience_inside", "ambience_outside", "ambience_night", "music_normal",
                          "music_hunt", "music_teddy"}) {
        EXPECT_TRUE(isLoop(n)) << n;
    }

    // Broad character, from how fast each moves: low thumps stay low, shards and clicks are bright,
    // gravel is brighter than concrete, the heavy enemy tread below the player's.
    struct Band {
        const char* name;
        float lo, hi;
    } bands[] = {{"heartbeat", 20, 150},          {"thud_heavy", 30, 300},      {"enemy_footstep_1", 40, 500},
                 {"ambience_inside", 20, 400},    {"footstep_gravel_1", 1500, 6000}, {"crash_glass", 2500, 8000},
                 {"menu_click", 1000, 5000},      {"ambience_night", 300, 3000}};
    for (auto& b : bands) {
        const float f = roughFrequency(*get(b.name));
        EXPECT_GE(f, b.lo) << b.name;
        EXPECT_LE(f, b.hi) << b.name;
    }
    EXPECT_GT(roughFrequency(*get("footstep_gravel_1")), 1.5f * roughFrequency(*get("footstep_concrete_1")));
    EXPECT_LT(roughFrequency(*get("enemy_footstep_1")), roughFrequency(*get("footstep_concrete_1")));
    EXPECT_GT(roughFrequency(*get("sting_jumpscare")), roughFrequency(*get("sting_capture")));
}

TEST(Synth, SeamlessCarriesFilterStateOverTheLoopPoint) {
    // A square wave through a low-pass: processed naively the loop restarts the filter from rest and the
    // seam jumps; through seamless() it joins.
    const size_t n = synth::samples(0.5);
    synth::Buffer period(n);
    for (size_t i = 0; i < n; i++) period[i] = (i / 441) % 2 ? 0.5f : -0.5f;
    auto filter = [](synth::Buffer& x, size_t) { synth::lowpass(x, 200); };
    synth::Buffer naive = period;
    filter(naive, 0);
    synth::Buffer joined = synth::seamless(period, 0.1, filter);
    EXPECT_GT(std::fabs(naive[0] - naive[n - 1]), 0.2f);
    EXPECT_LT(std::fabs(joined[0] - joined[n - 1]), 0.02f);
    for (size_t i = 1; i < n; i++) ASSERT_LT(std::fabs(joined[i] - joined[i - 1]), 0.05f);
}

}  // namespace
}  // namespace moat::sounds
