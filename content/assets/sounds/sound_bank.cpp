/*
 * Synthesises the clips of the main sound bank or reads them back from the disk cache. bank calls
 * loadAll once; that tries the cache file and, when it gets nothing usable, runs makeAll and
 * writes the result. A recipe turns a generator seeded by the clip's name into a buffer, built
 * from shared blocks such as burst, knock and creak, so no clip depends on another or on the order
 * of making. The recipe list is the one source of names, loop flags, cache layout and work order,
 * so a new sound needs its function and one entry there.
 */
#include "content/assets/sounds/sound_bank.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <thread>

#include "content/assets/asset_cache.h"
#include "content/assets/sounds/synth.h"
#include "engine/platform/threads.h"

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace moat::sounds {

using namespace synth;

namespace {

// ---------------------------------------------------------------------------------------------------
// Building blocks shared by the recipes

// A noise burst: white noise through a band, with a hit envelope.
Buffer burst(Rng& rng, double seconds, float lowCut, float highCut, float attack, float tau) {
    Buffer b = whiteNoise(rng, samples(seconds));
    // A cut of 0 means no filter on that side: burst(rng, 0.12, 2500, 0, ...) keeps everything
    // above 2500 Hz. The envelope follows the filters, so they cannot smear its sharp attack.
    if (highCut > 0) lowpass(b, highCut);
    if (lowCut > 0) highpass(b, lowCut);
    for (size_t i = 0; i < b.size(); i++) b[i] *= hit(float(i) / kRate, attack, tau);
    fadeOut(b, 0.005);  // whatever is left of the tail must not end in a click
    return b;
}

// A pitched body knock: a sine gliding down, as a thud of wood or flesh.
Buffer knock(double seconds, float f0, float f1, float tau, float attack = 0.002f) {
    Buffer b = silence(seconds);
    // The glide is spread over the whole of `seconds` while tau sets how fast the loudness dies.
    // With a tau far below `seconds`, mostly the start of the glide is heard, so lengthening a
    // knock also slows its audible fall in pitch.
    addSweep(b, 0, seconds, f0, f1, 1.0f, [=](float t) { return hit(t, attack, tau); });
    fadeOut(b, 0.005);
    return b;
}

// Struck metal: inharmonic partials, the higher ones dying sooner.
Buffer ring(Rng& rng, double seconds, const std::vector<float>& freqs, float tau, float spread = 0.02f) {
    Buffer b = silence(seconds);
    for (size_t k = 0; k < freqs.size(); k++) {
        const float f = freqs[k] * (1 + rng.range(-spread, spread));
        // Both loudness and decay shrink with the partial's index: the fifth (k = 4) has 1 / 3.4,
        // about 0.29 of the first one's loudness, and 1 / 2.4, about 0.42 of its decay time.
        // Frequencies are therefore listed from the lowest up.
        const float amp = 1.0f / (1.0f + 0.6f * float(k));
        const float t0 = tau / (1.0f + 0.35f * float(k));
        addPartial(b, 0, f, amp, 0.0008f, t0, seconds);
    }
    return b;
}

// Friction that sticks and slips: an irregular pulse train rung through the resonances of a board.
// `rate(t)` is the pulse rate in Hz, `env(t)` the loudness.
template <class Rate, class Env>
Buffer creak(Rng& rng, double seconds, Rate rate, Env env, float pitch = 1.0f) {
    const size_t n = samples(seconds);
    Buffer pulses(n, 0.0f);
    double next = 0;
    while (next < seconds) {
        const size_t i = samples(next);
        // Rounding may turn a time just under `seconds` into index n, one past the end, so the
        // index is checked as well as the time.
        if (i < n) pulses[i] = env(float(next)) * (0.7f + 0.3f * rng.uniform());
        // The floor of 5 Hz keeps the step positive and finite when a rate function falls to zero
        // or below; without it the loop could stall or run backwards. At 60 Hz the pulses come
        // about 16.7 ms apart, give or take 12 percent.
        next += 1.0 / std::max(5.0f, rate(float(next))) * (1 + 0.12 * rng.bipolar());
    }
    Buffer out(n, 0.0f);
    const float res[3][2] = {{420 * pitch, 18}, {980 * pitch, 22}, {2150 * pitch, 25}};
    for (auto& r : res) {
        // Each resonance filters its own copy of the bare pulses, so the three ring side by side
        // and not through one another. Higher bands are mixed in more softly: at pitch 1 the
        // weights are about 0.78, 0.60 and 0.41.
        Buffer band = pulses;
        bandpass(band, r[0], r[1]);
        mixInto(out, band, 0, 1.0f / (1.0f + r[0] / 1500.0f));
    }
    return out;
}

// Rising bubbles in water.
void bubbles(Rng& rng, Buffer& b, int count, float from, float to, float lo, float hi, float amp) {
    for (int k = 0; k < count; k++) {
        const float f = rng.range(lo, hi);
        const size_t at = samples(rng.range(from, to));
        const float tau = rng.range(0.01f, 0.03f);
        // The pitch climbs by 30 to 90 percent within 80 ms, which is what makes the blip sound
        // like a bubble. Nothing here keeps `at` inside b, so callers choose `from` and `to` to
        // fit their buffer.
        addSweep(b, at, 0.08, f, f * rng.range(1.3f, 1.9f), amp * rng.range(0.4f, 1.0f),
                 [=](float t) { return hit(t, 0.002f, tau); });
    }
}

// A splash: noise whose band falls as the water closes, plus bubbles.
Buffer splashBody(Rng& rng, double seconds, float f0, float f1, float tau, int nBubbles) {
    const size_t n = samples(seconds);
    Buffer noise = whiteNoise(rng, n);
    Buffer b(n, 0.0f);
    Biquad f;
    for (size_t i = 0; i < n; i++) {
        const float t = float(i) / kRate;
        // The band moves by equal ratios and stops at f1 after 60 percent of the length. From 1600
        // to 450 Hz over 0.8 s it passes about 849 Hz at 0.24 s and reaches 450 at 0.48 s. The
        // filter is retuned every 32 samples because pow and the coefficients would be costly for
        // each one; the same Biquad runs on throughout.
        if (i % 32 == 0) f.bandpass(f0 * std::pow(f1 / f0, std::min(1.0f, t / float(seconds * 0.6))), 1.2f);
        b[i] = f.run(noise[i]) * hit(t, 0.006f, tau);
    }
    bubbles(rng, b, nBubbles, 0.02f, float(seconds) * 0.6f, 350, 1100, 0.35f);
    return b;
}

// Ends the one-shot clips. The fade precedes the level so that the peak is that of the finished
// samples. The loops below call normalize alone, since a fade at the end would be heard as a dip
// on every round.
Buffer finish(Buffer b, float peakLevel = 0.89f) {
    fadeOut(b, 0.01);
    normalize(b, peakLevel);
    return b;
}

// A pitch from a MIDI note number.
float midi(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

// ---------------------------------------------------------------------------------------------------
// Footsteps

Buffer footstepConcrete(Rng& rng, bool sticky) {
    Buffer b = silence(sticky ? 0.42 : 0.3);
    // One draw scales the pitch of heel, knock and toe together, so the numbered variants sound
    // like the same shoe at slightly different weights.
    const float tone = rng.range(0.85f, 1.15f);
    mixInto(b, burst(rng, 0.08, 120, 1700 * tone, 0.001f, 0.011f), 0, 0.8f);  // heel
    mixInto(b, knock(0.1, 120 * tone, 75 * tone, 0.02f), 0, 0.5f);
    const size_t toe = samples(rng.range(0.055f, 0.085f));
    mixInto(b, burst(rng, 0.06, 300, 2600 * tone, 0.001f, 0.007f), toe, 0.45f);  // toe
    mixInto(b, burst(rng, 0.12, 2500, 0, 0.01f, 0.03f), toe, 0.05f);           // scuff
    if (sticky) {
        // The sole peeling off something tacky: a crackle and a little wet suck.
        const size_t at = samples(0.12 + rng.range(0.0f, 0.03f));
        for (int k = 0; k < 26; k++) {
            // Crackles start at most 0.11 s after `at`, which is itself at most 0.15 s, and the
            // suck ends by 0.15 + 0.05 + 0.12 = 0.32 s. That is why the sticky step gets 0.42 s of
            // room where the plain one has 0.3 s.
            const size_t c = at + samples(rng.range(0.0f, 0.11f));
            mixInto(b, burst(rng, 0.006, 2500, 6500, 0.0005f, 0.0015f), c, rng.range(0.08f, 0.25f));
        }
        Buffer suck = silence(0.12);
        addSweep(suck, 0, 0.12, 220, 520, 0.25f, [](float t) { return hit(t, 0.03f, 0.03f); });
        mixInto(b, suck, at + samples(0.05), 1.0f);
    }
    reverb(b, 0.3f, 0.35f, 0.12f);
    return finish(b);
}

// A shoe on old floorboards: a hollow, lower knock than stone and now and then the board answering.
Buffer footstepBoards(Rng& rng) {
    Buffer b = silence(0.4);
    const float tone = rng.range(0.88f, 1.12f);
    mixInto(b, knock(0.16, 150 * tone, 95 * tone, 0.035f), 0, 0.75f);  // the heel on a board over a void
    mixInto(b, burst(rng, 0.06, 150, 1300 * tone, 0.001f, 0.012f), 0, 0.45f);
    const size_t toe = samples(rng.range(0.06f, 0.09f));
    mixInto(b, knock(0.1, 210 * tone, 140 * tone, 0.02f), toe, 0.35f);  // the toe
    // About one step in three creaks. The draw comes from the clip's seeded generator, so it is
    // settled once for each numbered variant: the same ones creak on every run, not a third of the
    // steps walked.
    if (rng.uniform() < 0.35f) {
        auto env = [](float t) { return hit(t - 0.02f, 0.03f, 0.07f); };
        mixInto(b, creak(rng, 0.25, [](float) { return 75.0f; }, env, 1.1f), samples(0.05), 0.2f);
    }
    reverb(b, 0.25f, 0.3f, 0.1f);
    return finish(b);
}

Buffer footstepGravel(Rng& rng) {
    Buffer b = silence(0.38);
    mixInto(b, burst(rng, 0.15, 60, 600, 0.004f, 0.04f), 0, 0.6f);  // the crunch under the weight
    const int grains = 90 + int(rng.uniform() * 40);
    for (int k = 0; k < grains; k++) {
        // Raising a uniform draw to 1.6 crowds the grains towards the start: a draw of 0.5 gives
        // 0.2 * 0.33, about 0.066 s, so half of them fall in the first third of the 0.2 s.
        const float t = 0.2f * std::pow(rng.uniform(), 1.6f);  // dense at first, thinning out
        const float c = rng.range(1400, 5500);
        // The grain's gain uses hit at the grain's own start time, so late grains are quieter as
        // well as rarer. Each band reaches from 0.6 * c to c, which gives the stones different
        // pitches.
        mixInto(b, burst(rng, 0.008, c * 0.6f, c, 0.0004f, 0.0018f), samples(t),
                rng.range(0.15f, 0.5f) * hit(t, 0.015f, 0.09f));
    }
    reverb(b, 0.2f, 0.2f, 0.06f);
    return finish(b);
}

Buffer footstepWater(Rng& rng) {
    Buffer b = splashBody(rng, 0.45, rng.range(1300, 1700), 380, 0.1f, 5);
    mixInto(b, knock(0.12, 90, 60, 0.03f), 0, 0.25f);
    return finish(b);
}

// Differs from the player's board step in weight: the knock is lower and longer, saturation
// thickens it, and the reverb is larger. Saturating before the reverb leaves the echo undistorted.
Buffer enemyFootstep(Rng& rng) {
    Buffer b = silence(0.7);
    const float tone = rng.range(0.9f, 1.1f);
    mixInto(b, knock(0.4, 85 * tone, 42 * tone, 0.07f, 0.004f), 0, 1.0f);  // heavy heel on boards
    mixInto(b, burst(rng, 0.2, 40, 480, 0.003f, 0.035f), 0, 0.7f);
    if (rng.uniform() < 0.6f) {  // the board answers
        auto env = [](float t) { return hit(t - 0.03f, 0.04f, 0.08f); };
        mixInto(b, creak(rng, 0.3, [](float) { return 60.0f; }, env, 0.8f), samples(0.02), 0.35f);
    }
    saturate(b, 1.5f);
    reverb(b, 0.6f, 0.8f, 0.22f);
    return finish(b);
}

// ---------------------------------------------------------------------------------------------------
// Doors, drawers, locks

Buffer latch(Rng& rng) {
    // Returned without finish because it is only a part: the door recipes scale it and add reverb
    // and level to the whole.
    Buffer b = burst(rng, 0.12, 1500, 7000, 0.0005f, 0.004f);
    mixInto(b, ring(rng, 0.12, {2900, 4400, 6100}, 0.02f), 0, 0.35f);
    return b;
}

Buffer doorCreak(Rng& rng) {
    const double len = 1.6;
    // The 1.6 in both lambdas repeats `len`, so a new length must be set in all three places or
    // the creak's swell no longer fits its buffer.
    auto rate = [](float t) { return 30.0f + 40.0f * std::sin(kPi * t / 1.6f) + 12.0f * std::sin(7.0f * t); };
    auto env = [](float t) { return arEnv(t, 0.15f, 0.35f, 1.6f) * (0.7f + 0.3f * std::sin(5.3f * t)); };
    Buffer b = creak(rng, len, rate, env);
    reverb(b, 0.75f, 1.1f, 0.25f);
    return finish(b);
}

Buffer doorOpen(Rng& rng) {
    Buffer b = silence(1.3);
    mixInto(b, latch(rng), 0, 0.35f);
    // The creak lasts 0.9 s, repeated in both lambdas, and starts at 0.12 s, after the latch has
    // clicked; it ends at 1.02 s and leaves the rest of the 1.3 s to the echo.
    auto rate = [](float t) { return 45.0f + 30.0f * std::sin(kPi * t / 0.9f); };
    auto env = [](float t) { return arEnv(t, 0.1f, 0.3f, 0.9f); };
    mixInto(b, creak(rng, 0.9, rate, env, 1.1f), samples(0.12), 1.0f);
    reverb(b, 0.7f, 0.9f, 0.22f);
    return finish(b);
}

Buffer doorClose(Rng& rng) {
    Buffer b = silence(1.2);
    auto rate = [](float t) { return 60.0f - 60.0f * t; };
    auto env = [](float t) { return arEnv(t, 0.05f, 0.1f, 0.28f); };
    mixInto(b, creak(rng, 0.28, rate, env, 1.2f), 0, 0.35f);
    // The slam falls exactly where the 0.28 s creak ends, with the latch 20 ms later as the bolt
    // springs home. The creak's rate drops from 60 to about 43 pulses a second on the way, so the
    // door seems to meet its frame.
    const size_t slam = samples(0.28);
    mixInto(b, knock(0.5, 95, 55, 0.08f, 0.003f), slam, 1.0f);
    mixInto(b, burst(rng, 0.3, 60, 1400, 0.002f, 0.03f), slam, 0.7f);
    mixInto(b, latch(rng), slam + samples(0.02), 0.45f);
    saturate(b, 1.3f);
    reverb(b, 0.75f, 1.0f, 0.25f);
    return finish(b);
}

Buffer doorLocked(Rng& rng) {
    // The handle jerked against the lock: metal clicks and the door knocking in its frame.
    Buffer b = silence(0.8);
    float t = 0;
    for (int k = 0; k < 5; k++) {
        const size_t at = samples(t);
        mixInto(b, burst(rng, 0.05, 2000, 8000, 0.0004f, 0.003f), at, 0.6f);
        mixInto(b, ring(rng, 0.15, {2400, 3700, 5100}, 0.015f, 0.05f), at, 0.3f);
        if (k % 2 == 0) mixInto(b, knock(0.15, 160, 120, 0.025f), at, 0.6f);
        // The gaps are drawn one by one, so the rattle is uneven. The fifth jerk starts at 4 *
        // 0.14 = 0.56 s at the latest, and its 0.15 s ring still ends inside the 0.8 s buffer.
        t += rng.range(0.07f, 0.14f);
    }
    reverb(b, 0.5f, 0.5f, 0.15f);
    return finish(b);
}

Buffer lockClick(Rng& rng, bool opening) {
    // A key turning: a ratchet of small clicks, then the bolt.
    Buffer b = silence(0.5);
    for (int k = 0; k < 4; k++) {
        // The ratchet clicks come every 30 ms with up to 8 ms of jitter, the last by 98 ms, which
        // leaves a short gap before the bolt at 160 ms. The jitter is smaller than the spacing, so
        // the order never changes.
        mixInto(b, burst(rng, 0.03, 3000, 8500, 0.0003f, 0.0015f), samples(0.03 * k + rng.range(0, 0.008f)),
                0.25f);
    }
    const size_t bolt = samples(0.16);
    mixInto(b, burst(rng, 0.06, 900, 5000, 0.0005f, 0.006f), bolt, 0.9f);
    mixInto(b, ring(rng, 0.3, opening ? std::vector<float>{1800, 2950, 4300} : std::vector<float>{1500, 2500, 3900},
                    0.04f),
            bolt, 0.4f);
    mixInto(b, knock(0.1, 220, 160, 0.02f), bolt, 0.3f);
    reverb(b, 0.3f, 0.3f, 0.1f);
    return finish(b);
}

Buffer drawer(Rng& rng, bool opening) {
    const double slide = opening ? 0.5 : 0.32;
    Buffer b = silence(slide + 0.35);
    // rub and grain are made with the same sample count, so the loop below can index both by rub's
    // size.
    Buffer rub = brownNoise(rng, samples(slide));
    Buffer grain = whiteNoise(rng, samples(slide));
    bandpass(rub, 520, 1.1f);
    bandpass(grain, 1900, 2.0f);
    for (size_t i = 0; i < rub.size(); i++) {
        const float t = float(i) / kRate;
        // Wood on wood judders a little.
        const float judder = 0.65f + 0.35f * std::sin(kTau * (24.0f + 6.0f * std::sin(9.0f * t)) * t);
        rub[i] = (rub[i] * 2.5f + grain[i] * 0.25f) * judder * arEnv(t, 0.05f, 0.08f, float(slide));
    }
    mixInto(b, rub, 0, 1.0f);
    // The stop comes 20 ms before the slide is over, so the knock covers the end of the rubbing.
    // Closing hits lower and about twice as loud as opening, being the drawer against its frame.
    const size_t end = samples(slide - 0.02);
    mixInto(b, knock(0.25, opening ? 170.0f : 130.0f, opening ? 120.0f : 80.0f, opening ? 0.025f : 0.05f), end,
            opening ? 0.45f : 0.9f);
    mixInto(b, burst(rng, 0.1, 200, 2500, 0.001f, 0.012f), end, opening ? 0.3f : 0.6f);
    reverb(b, 0.5f, 0.6f, 0.15f);
    return finish(b);
}

// ---------------------------------------------------------------------------------------------------
// Falls, crashes, the bell, the trap, the shot

Buffer thud(Rng& rng, bool heavy) {
    Buffer b = silence(heavy ? 1.1 : 0.6);
    mixInto(b, knock(heavy ? 0.6 : 0.3, heavy ? 75.0f : 140.0f, heavy ? 38.0f : 85.0f, heavy ? 0.12f : 0.04f,
                     0.003f),
            0, 1.0f);
    mixInto(b, burst(rng, 0.3, 50, heavy ? 500.0f : 1400.0f, 0.002f, heavy ? 0.05f : 0.025f), 0, 0.7f);
    if (heavy) mixInto(b, knock(0.3, 90, 50, 0.05f), samples(0.13), 0.35f);  // a small bounce
    saturate(b, heavy ? 2.0f : 1.2f);
    reverb(b, 0.7f, heavy ? 1.2f : 0.7f, 0.22f);
    return finish(b);
}

Buffer crash(Rng& rng, int kind) {  // 0 pottery, 1 glass, 2 metal
    const double len = kind == 2 ? 1.8 : 1.4;
    Buffer b = silence(len);
    if (kind == 2) {
        // A pan: rings, bounces, rattles to rest.
        const float t0[] = {0.0f, 0.19f, 0.33f, 0.42f, 0.48f, 0.52f};
        for (int k = 0; k < 6; k++) {
            // Each bounce has 0.6 of the last one's strength, so g runs from 1 down to about 0.08,
            // and the ring's decay shrinks with it from 0.5 s to about 0.085 s. The gaps in t0
            // close up too, 190, 140, 90, 60 and 40 ms, as they do for a falling object.
            const float g = std::pow(0.6f, float(k));
            mixInto(b, ring(rng, 1.2, {410, 1130, 1880, 2660, 3420}, 0.45f * g + 0.05f, 0.01f), samples(t0[k]), g);
            mixInto(b, burst(rng, 0.04, 800, 6000, 0.0005f, 0.004f), samples(t0[k]), 0.6f * g);
        }
    } else {
        mixInto(b, knock(0.3, kind ? 200.0f : 160.0f, 90, 0.03f), 0, 0.6f);
        mixInto(b, burst(rng, 0.2, kind ? 1800.0f : 500.0f, kind ? 0.0f : 5000.0f, 0.0005f, kind ? 0.03f : 0.02f), 0,
                0.9f);
        const int shards = kind ? 55 : 30;
        for (int k = 0; k < shards; k++) {
            // Squaring the draw sends half of the shards into the first 0.11 s of the 0.45 s. The
            // factor 1 - t below makes the late ones softer.
            const float t = 0.45f * std::pow(rng.uniform(), 2.0f);
            const float f = kind ? rng.range(2500, 8500) : rng.range(900, 4200);
            const float tau = kind ? rng.range(0.03f, 0.18f) : rng.range(0.01f, 0.04f);
            // Each shard lasts 0.4 s and starts by 0.45 s, so all of them end by 0.85 s, well
            // inside the 1.4 s buffer.
            Buffer s = silence(0.4);
            addPartial(s, 0, f, 1.0f, 0.0005f, tau);
            mixInto(s, burst(rng, 0.02, f * 0.5f, 0, 0.0003f, 0.002f), 0, 0.8f);
            mixInto(b, s, samples(t), rng.range(0.1f, 0.35f) * (1.0f - t));
        }
    }
    reverb(b, 0.7f, 1.0f, 0.2f);
    return finish(b);
}

Buffer bell(Rng& rng) {
    // A cracked old bell: the hum, the prime, a minor third, a fifth and the upper partials.
    Buffer b = silence(4.5);
    const float base = 311.0f;
    // The three tables are read by one index and must keep the same length as the loop's 9. The
    // decay times fall as the ratios rise, so the upper partials colour only the strike and the
    // hum at half the base outlasts them.
    const float ratios[] = {0.5f, 1.0f, 1.183f, 1.506f, 2.0f, 2.51f, 2.66f, 3.01f, 4.16f};
    const float taus[] = {2.2f, 1.6f, 1.2f, 0.9f, 0.8f, 0.45f, 0.4f, 0.3f, 0.18f};
    const float amps[] = {0.5f, 0.8f, 0.6f, 0.35f, 0.55f, 0.25f, 0.3f, 0.2f, 0.12f};
    for (int k = 0; k < 9; k++) {
        const float f = base * ratios[k];
        // Each partial is a near pair, so it beats slowly as a real bell does.
        for (float d : {-0.6f, 0.6f}) addPartial(b, 0, f + d, amps[k] * 0.5f, 0.002f, taus[k]);
    }
    mixInto(b, burst(rng, 0.05, 1500, 7000, 0.0005f, 0.006f), 0, 0.4f);  // the clapper
    reverb(b, 0.9f, 2.0f, 0.25f);
    return finish(b);
}

Buffer trapSnap(Rng& rng) {
    Buffer b = silence(1.0);
    mixInto(b, burst(rng, 0.04, 1000, 0, 0.0002f, 0.002f), 0, 1.0f);  // the release
    mixInto(b, ring(rng, 0.9, {870, 1640, 2790, 4080, 5300}, 0.22f, 0.01f), 0, 0.7f);  // steel jaws
    Buffer spring = silence(0.8);
    // The spring hardly drops in pitch, 190 to 170 Hz; the 13 Hz sine, swinging its loudness
    // between 0.2 and 1.0, is what makes it shudder.
    addSweep(spring, 0, 0.8, 190, 170, 0.4f,
             [](float t) { return hit(t, 0.001f, 0.25f) * (0.6f + 0.4f * std::sin(kTau * 13.0f * t)); });
    mixInto(b, spring, samples(0.005), 1.0f);
    mixInto(b, knock(0.2, 130, 80, 0.03f), 0, 0.5f);
    reverb(b, 0.5f, 0.7f, 0.15f);
    return finish(b);
}

Buffer shot(Rng& rng) {
    const double len = 2.0;
    const size_t n = samples(len);
    Buffer noise = whiteNoise(rng, n);
    Buffer b(n, 0.0f);
    Biquad f;
    for (size_t i = 0; i < n; i++) {
        const float t = float(i) / kRate;
        // The cutoff falls from 8400 Hz at the start to about 3340 Hz at 0.05 s and settles
        // towards 400 Hz, so the crack turns quickly into a rumble. It moves faster than the
        // splash's band and is therefore updated every 16 samples.
        if (i % 16 == 0) f.lowpass(400.0f + 8000.0f * std::exp(-t / 0.05f), 0.8f);
        // Two envelopes share one noise: a short one for the crack and a slow one, a quarter as
        // loud, for the roll after it.
        b[i] = f.run(noise[i]) * (hit(t, 0.0005f, 0.05f) + 0.25f * hit(t, 0.0005f, 0.35f));
    }
    mixInto(b, knock(0.8, 130, 38, 0.16f, 0.0008f), 0, 1.2f);  // the boom
    saturate(b, 2.5f);
    reverb(b, 1.0f, 1.8f, 0.33f);
    return finish(b, 0.95f);
}

Buffer splash(Rng& rng, int kind) {  // 0 small, 1 big, 2 the moat monster's attack
    if (kind == 0) {
        Buffer b = splashBody(rng, 0.8, 1600, 450, 0.11f, 8);
        // The small splash returns here, without the low knock, the late droplets or the reverb
        // that the larger kinds share.
        return finish(b);
    }
    Buffer b = silence(kind == 2 ? 1.8 : 1.7);
    mixInto(b, splashBody(rng, 1.2, 1100, 220, 0.3f, 16), 0, 1.0f);
    mixInto(b, knock(0.5, 80, 38, 0.12f, 0.005f), 0, 0.7f);
    bubbles(rng, b, 12, 0.3f, 1.3f, 1400, 3200, 0.12f);  // droplets falling back
    if (kind == 2) {
        // A wet growl under the surge.
        Buffer g = silence(1.3);
        Saw saw, saw2;
        for (size_t i = 0; i < g.size(); i++) {
            const float t = float(i) / kRate;
            // The pitch drifts between 56 and 80 Hz while the 23 Hz loudness change roughens it
            // into a growl. It is mixed in ahead of the reverb, so water and voice share one
            // space.
            const float f0 = 68.0f + 12.0f * std::sin(kTau * 2.1f * t);
            const float am = 0.6f + 0.4f * std::sin(kTau * 23.0f * t);
            g[i] = (saw.next(f0) + 0.6f * saw2.next(f0 * 1.51f)) * am * arEnv(t, 0.15f, 0.5f, 1.3f);
        }
        lowpass(g, 700, 1.5f);
        mixInto(b, g, samples(0.05), 0.45f);
    }
    reverb(b, 0.9f, 1.3f, 0.2f);
    return finish(b);
}

Buffer pickup(Rng& rng) {
    Buffer b = silence(0.35);
    Buffer cloth = brownNoise(rng, samples(0.2));
    bandpass(cloth, 1200, 0.8f);
    for (size_t i = 0; i < cloth.size(); i++) cloth[i] *= arEnv(float(i) / kRate, 0.03f, 0.12f, 0.2f) * 3.0f;
    mixInto(b, cloth, 0, 0.6f);
    mixInto(b, knock(0.12, 600, 420, 0.015f), samples(0.15), 0.3f);
    reverb(b, 0.3f, 0.3f, 0.1f);
    return finish(b);
}

// ---------------------------------------------------------------------------------------------------
// Stings and the menu

Buffer sawChord(const std::vector<float>& freqs, double seconds, float attack, float tau, float detune) {
    Buffer b = silence(seconds);
    for (float f : freqs) {
        for (float d : {-detune, detune}) {
            Saw s;
            // detune is a ratio, not Hz: 0.004 turns 440 Hz into 438.2 and 441.8 Hz. The sum is
            // not divided by the number of notes, so larger chords come out louder and callers set
            // the level afterwards.
            for (size_t i = 0; i < b.size(); i++) b[i] += 0.3f * s.next(f * (1 + d)) * hit(float(i) / kRate, attack, tau);
        }
    }
    return b;
}

Buffer stingCapture(Rng& rng) {
    // A low brass-like stab on a clash of a fifth and a semitone, opening up, over a drum.
    const double len = 3.0;
    Buffer b = sawChord({midi(38), midi(44), midi(50), midi(51)}, len, 0.02f, 0.9f, 0.004f);
    Biquad f;
    for (size_t i = 0; i < b.size(); i++) {
        const float t = float(i) / kRate;
        // The filter opens with an attack of 0.15 s where the chord itself takes 0.02 s, so the
        // note is there first and then brightens, up to 2500 Hz at most, before it darkens again.
        if (i % 32 == 0) f.lowpass(300.0f + 2200.0f * hit(t, 0.15f, 0.5f), 1.2f);
        b[i] = f.run(b[i]);
    }
    mixInto(b, knock(1.2, 90, 35, 0.3f, 0.002f), 0, 1.4f);
    mixInto(b, burst(rng, 0.6, 100, 3000, 0.003f, 0.12f), 0, 0.4f);
    saturate(b, 1.6f);
    reverb(b, 1.0f, 2.2f, 0.35f);
    return finish(b, 0.95f);
}

Buffer stingJumpscare(Rng& rng) {
    // A screech: high saws a quarter-tone apart, bending up, on a slam.
    const double len = 2.0;
    Buffer b = silence(len);
    const float fs[] = {1180, 1245, 1322, 1760};
    for (float f : fs) {
        Saw s;
        const float vib = rng.range(5.5f, 7.5f);
        for (size_t i = 0; i < b.size(); i++) {
            const float t = float(i) / kRate;
            // All four saws slide up by 6 percent in the first 0.4 s and stay there. Each has its
            // own vibrato speed, about 1.2 percent deep, so they drift against one another instead
            // of moving as one chord.
            const float bend = 1.0f + 0.06f * std::min(1.0f, t / 0.4f) + 0.012f * std::sin(kTau * vib * t);
            b[i] += 0.25f * s.next(f * bend) * hit(t, 0.008f, 0.55f);
        }
    }
    lowpass(b, 5000, 0.7f);
    mixInto(b, burst(rng, 0.5, 300, 9000, 0.001f, 0.08f), 0, 0.8f);
    mixInto(b, knock(0.8, 110, 40, 0.2f, 0.001f), 0, 1.3f);
    saturate(b, 2.0f);
    reverb(b, 0.9f, 1.6f, 0.3f);
    return finish(b, 0.95f);
}

Buffer menuClick(Rng& rng, bool select) {
    Buffer b = silence(0.12);
    mixInto(b, burst(rng, 0.02, 1500, 6000, 0.0003f, 0.0015f), 0, 0.6f);
    const float f = select ? 1150.0f : 1900.0f;
    addSweep(b, 0, 0.1, f, f * 0.97f, 0.5f, [](float t) { return hit(t, 0.0005f, 0.012f); });
    // Selecting adds a second tone a fifth higher, 1150 * 1.5 = 1725 Hz, 45 ms after the first. It
    // ends at 0.045 + 0.07 = 0.115 s, just inside the 0.12 s buffer.
    if (select) addSweep(b, samples(0.045), 0.07, f * 1.5f, f * 1.5f, 0.35f, [](float t) { return hit(t, 0.0005f, 0.012f); });
    return finish(b, 0.8f);
}

// ---------------------------------------------------------------------------------------------------
// Loops. Each is built from one period (events wrapped over the end, noise generated for exactly one
// period, modulations with whole cycles per period) and run through seamless().

Buffer heartbeat(Rng&) {
    // 66 beats a minute give about 0.909 s a beat, and the period holds two. The last argument of
    // mixInto is true in the loops for events that may run past the end, so that their tails come
    // round to the start.
    const double beat = 60.0 / 66.0;
    Buffer p = silence(2 * beat);
    for (int k = 0; k < 2; k++) {
        const size_t at = samples(k * beat);
        mixInto(p, knock(0.35, 58, 38, 0.07f, 0.008f), at, 1.0f, true);       // lub
        mixInto(p, knock(0.3, 70, 45, 0.05f, 0.006f), at + samples(0.27), 0.7f, true);  // dub
    }
    Buffer b = seamless(p, 1.0, [](Buffer& x, size_t) { lowpass(x, 400); });
    normalize(b, 0.89f);
    return b;
}

Buffer ambienceInside(Rng& rng) {
    const double len = 12.0;
    const size_t n = samples(len);
    Buffer p = brownNoise(rng, n);
    scale(p, 0.8f);
    for (size_t i = 0; i < n; i++) p[i] += 0.035f * std::sin(kTau * 50.0f * float(i) / kRate);  // 600 cycles
    // The house settles: a few creaks and ticks far off.
    for (int k = 0; k < 4; k++) {
        const size_t at = samples(rng.range(0.0f, float(len)));
        const float slen = rng.range(0.4f, 1.0f);
        // slen and r0 are captured by value because they belong to this pass of the loop, and each
        // creak has its own length and rate.
        auto env = [slen](float t) { return arEnv(t, 0.1f, 0.2f, slen); };
        const float r0 = rng.range(15, 40);
        mixInto(p, creak(rng, slen, [r0](float t) { return r0 + 20 * t; }, env, rng.range(0.7f, 1.2f)), at, 0.18f,
                true);
    }
    for (int k = 0; k < 3; k++) {
        mixInto(p, knock(0.1, 900, 700, 0.01f), samples(rng.range(0.0f, float(len))), 0.05f, true);
    }
    // Reverb is applied inside seamless rather than to p beforehand, so that the echo of the
    // period's end can carry on under its beginning instead of being cut at the seam.
    Buffer b = seamless(p, 3.0, [](Buffer& x, size_t) {
        lowpass(x, 900, 0.6f);
        reverb(x, 1.0f, 1.8f, 0.4f, 0.6f);
    });
    normalize(b, 0.6f);
    return b;
}

// Wind through a band that wanders; `centre` and `width` shape it, `gusts` its swell.
Buffer wind(Rng& rng, double len, float centre, float swing, float level, float gustCycles) {
    const size_t n = samples(len);
    Buffer p = whiteNoise(rng, n);
    return seamless(p, 0.5, [=](Buffer& x, size_t o) {
        Biquad f;
        for (size_t i = 0; i < x.size(); i++) {
            if (i % 16 == 0) {
                // Sums three sweeps of 1, 3 and 7 whole cycles a period, so the band wanders
                // without an obvious repeat and still arrives where it began. The offset o places
                // x within the period and must be passed on to lfo. The weights add up to 1, so
                // the centre stays between centre / swing and centre * swing: about 289 to 936 Hz
                // for 520 and 1.8.
                const float m = 0.55f * lfo(i, o, n, 1) + 0.3f * lfo(i, o, n, 3, 0.2f) + 0.15f * lfo(i, o, n, 7, 0.6f);
                f.bandpass(centre * std::pow(swing, m), 2.2f);
            }
            // gustCycles has to be a whole number, or the loudness would jump at the loop point.
            // The level is not normalised here; callers do that after adding their own layers.
            const float gust = 0.6f + 0.4f * lfo(i, o, n, gustCycles, 0.1f);
            x[i] = f.run(x[i]) * gust * level;
        }
        lowpass(x, 3500);
    });
}

Buffer ambienceOutside(Rng& rng) {
    const double len = 12.0;
    Buffer b = wind(rng, len, 520, 1.8f, 1.0f, 2);
    // Leaves and grass hissing in the gusts.
    const size_t n = b.size();
    // The leaves get fresh noise as long as the wind loop, and their swell has the same two cycles
    // with nearly the same phase, 0.15 against 0.1, so the hiss rises with the gusts.
    Buffer leaves = seamless(whiteNoise(rng, n), 0.2, [n](Buffer& x, size_t o) {
        highpass(x, 2800);
        for (size_t i = 0; i < x.size(); i++) x[i] *= 0.08f * (0.5f + 0.5f * lfo(i, o, n, 2, 0.15f));
    });
    mixInto(b, leaves, 0, 1.0f);
    normalize(b, 0.6f);
    return b;
}

Buffer ambienceNight(Rng& rng) {
    const double len = 12.0;
    Buffer b = wind(rng, len, 380, 1.5f, 0.45f, 1);
    Buffer p = silence(len);
    // Crickets: pulsed chirps near 4.3 kHz in twos and threes.
    for (int cricket = 0; cricket < 2; cricket++) {
        const float f = cricket ? 4650.0f : 4300.0f;
        float t = rng.range(0.0f, 0.5f);
        while (t < len) {
            // Gives two or three pulses. Each takes 30 ms, 18 ms of sound and 12 ms of silence by
            // the fmod below, so a chirp of three lasts 90 ms.
            const int pulses = 2 + int(rng.uniform() * 2);
            Buffer c = silence(0.03 * pulses + 0.02);
            addSweep(c, 0, 0.03 * pulses, f, f, 1.0f, [](float u) {
                const float ph = std::fmod(u, 0.03f);
                return ph < 0.018f ? std::sin(kPi * ph / 0.018f) : 0.0f;
            });
            // t stays below len, but a chirp begun just before the end runs past it and is wrapped
            // to the start.
            mixInto(p, c, samples(t), 0.12f, true);
            t += rng.range(0.5f, 1.1f);
        }
    }
    // An owl far off, twice.
    for (float at : {3.1f, 8.7f}) {
        for (float off : {0.0f, 0.45f}) {
            Buffer h = silence(0.45);
            addSweep(h, 0, 0.45, 392, 355, 0.35f, [](float u) { return arEnv(u, 0.08f, 0.25f, 0.42f); });
            mixInto(p, h, samples(at + off), 1.0f, true);
        }
    }
    // Only the crickets and the owl get the long reverb, which sets them far off; the wind is
    // already finished and is mixed in dry.
    Buffer wet = seamless(p, 3.0, [](Buffer& x, size_t) { reverb(x, 1.0f, 2.0f, 0.45f, 0.5f); });
    mixInto(b, wet, 0, 1.0f);
    normalize(b, 0.6f);
    return b;
}

// A pad chord: two detuned saws a note, summed, low-passed once, swelling in and out.
void padChord(Buffer& p, double at, double dur, const std::vector<float>& freqs, const std::vector<float>& amps,
              float cutoff) {
    const size_t n = samples(dur);
    Buffer v(n, 0.0f);
    // Two saws for each note, at positions 2 * k and 2 * k + 1. amps is read by the same index as
    // freqs and must be at least as long.
    std::vector<Saw> saws(freqs.size() * 2);
    // The swell takes 35 percent of the note and the fade 45, leaving 20 at full loudness: a 5.2 s
    // pad rises for 1.82 s, holds for 1.04 s and falls for 2.34 s. dur must be long enough for
    // both counts to be above zero, as they are divided by next.
    const size_t na = samples(dur * 0.35), nr = samples(dur * 0.45);
    const float up = 1.0f / float(na), down = 1.0f / float(nr);
    float env = 0;
    for (size_t i = 0; i < n; i++) {
        float sum = 0;
        for (size_t k = 0; k < freqs.size(); k++) {
            sum += amps[k] * (saws[2 * k].next(freqs[k] * 0.997f) + saws[2 * k + 1].next(freqs[k] * 1.003f));
        }
        // The fade is computed from the samples left, and at its first sample n - i equals nr,
        // giving exactly 1. It joins the held level without a step only because the rise is over
        // by then, so the two shares must stay below the whole.
        env = i + nr >= n ? float(n - i) * down : std::min(1.0f, env + up);
        v[i] = 0.5f * sum * env;
    }
    lowpass(v, cutoff, 0.8f);
    mixInto(p, v, samples(at), 1.0f, true);
}

// A struck note: a soft piano-like or music-box tone.
void pluck(Buffer& p, double at, float freq, float amp, float tau, bool box) {
    // Seven decay times leave about a thousandth of the tone; the cap of 4 s limits the work for
    // slow notes. A tau of 0.7 would ask for 4.9 s and gets 4.
    Buffer v = silence(std::min(4.0, tau * 7.0));
    addPartial(v, 0, freq, 1.0f, 0.002f, tau);
    if (box) {
        addPartial(v, 0, freq * 4.0f, 0.25f, 0.001f, tau * 0.3f);
        // 6.27 is deliberately no whole multiple, which gives the metallic edge of a music box;
        // the other branch uses the plain harmonics 2 and 3. The upper tones die sooner in both.
        addPartial(v, 0, freq * 6.27f, 0.12f, 0.001f, tau * 0.15f);
    } else {
        addPartial(v, 0, freq * 2.0f, 0.3f, 0.003f, tau * 0.5f);
        addPartial(v, 0, freq * 3.0f, 0.1f, 0.003f, tau * 0.3f);
    }
    mixInto(p, v, samples(at), amp, true);
}

Buffer musicNormal(Rng& rng) {
    // Slow and uneasy: D minor pads, bar by bar, and a few high notes that never quite form a tune.
    const double bar = 4.0;
    const int chords[6][3] = {{50, 53, 57}, {46, 50, 53}, {43, 46, 50}, {45, 49, 52}, {50, 53, 57}, {45, 48, 52}};
    Buffer p = silence(bar * 6);
    const int scale[] = {62, 64, 65, 69, 70, 72, 74, 77};
    for (int k = 0; k < 6; k++) {
        const double at = k * bar;
        // Each pad lasts 1.3 bars, 5.2 s, so it overlaps the next by 1.2 s and the chords melt
        // into one another. The sixth wraps over the start, which joins the last chord to the
        // first. Its lowest voice is the chord's first note an octave down.
        padChord(p, at, bar * 1.3,
                 {midi(float(chords[k][0] - 12)), midi(float(chords[k][0])), midi(float(chords[k][1])),
                  midi(float(chords[k][2]))},
                 {0.22f, 0.16f, 0.16f, 0.16f}, 900);
        const int notes = 2 + int(rng.uniform() * 2);
        for (int m = 0; m < notes; m++) {
            // Notes are 1.1 s apart with up to 0.3 s of jitter. A third one starts at 0.5 + 2.2 +
            // 0.3 = 3.0 s at the latest, so it stays within its own bar.
            const double t = at + 0.5 + m * 1.1 + rng.range(0.0f, 0.3f);
            // The 8 is the length of `scale` and has to follow it when notes are added or removed.
            pluck(p, t, midi(float(scale[int(rng.uniform() * 8)])), 0.22f, 0.7f, false);
        }
    }
    Buffer b = seamless(p, 4.0, [](Buffer& x, size_t) {
        lowpass(x, 2500);
        reverb(x, 1.0f, 2.5f, 0.4f, 0.5f);
    });
    normalize(b, 0.8f);
    return b;
}

Buffer musicHunt(Rng& rng) {
    // Running: a driving low pulse, drums, and string stabs on a tritone that climb each bar.
    const double beat = 60.0 / 132.0;
    const int bars = 8;
    Buffer p = silence(beat * 4 * bars);
    const size_t n = p.size();
    // The pulse: eighth notes of low D, accented on an off pattern.
    const bool accent[8] = {true, false, false, true, false, false, true, false};
    for (int e = 0; e < bars * 8; e++) {
        const double at = e * beat / 2;
        // Eight eighths make a bar, so e / 8 is the bar number. The fourth and eighth bars move up
        // a semitone to note 39 and the rest stay on 38, which pulls the line back at the end of
        // each group of four.
        const float f = midi((e / 8) % 4 == 3 ? 39.0f : 38.0f);
        Buffer v = silence(beat / 2);
        Saw s;
        for (size_t i = 0; i < v.size(); i++) v[i] = s.next(f) * hit(float(i) / kRate, 0.003f, 0.09f);
        lowpass(v, accent[e % 8] ? 900.0f : 500.0f, 1.4f);
        mixInto(p, v, samples(at), accent[e % 8] ? 0.5f : 0.3f, true);
    }
    // Drums: low toms on the accents, a dry metal tick on the off-beats.
    for (int e = 0; e < bars * 8; e++) {
        const double at = e * beat / 2;
        if (accent[e % 8]) mixInto(p, knock(0.3, 110, 50, 0.08f), samples(at), 0.8f, true);
        if (e % 2 == 1) mixInto(p, burst(rng, 0.05, 5000, 0, 0.0005f, 0.01f), samples(at), 0.12f, true);
    }
    // Stabs: two a bar, the chord rising a semitone each bar pair.
    for (int bIdx = 0; bIdx < bars; bIdx++) {
        // Integer division gives 62, 62, 63, 63, 64, 64, 65 and 65 over the eight bars; the loop
        // then drops back to 62. The other two voices stay 6 and 13 semitones above the base.
        const float base = float(62 + (bIdx / 2) % 4);
        for (int s = 0; s < 2; s++) {
            // The two stabs fall on beats 0 and 2.5 of the bar, the second one off the beat.
            const double at = (bIdx * 4 + s * 2.5) * beat;
            Buffer st = sawChord({midi(base), midi(base + 6), midi(base + 13)}, beat * 1.5, 0.01f, 0.25f, 0.005f);
            lowpass(st, 2400, 1.0f);
            mixInto(p, st, samples(at), 0.35f, true);
        }
    }
    // A high tremolo string over the top.
    Buffer trem(n, 0.0f);
    Saw ts;
    for (size_t i = 0; i < n; i++) {
        const float t = float(i) / kRate;
        trem[i] = ts.next(midi(86)) * (0.5f + 0.5f * std::sin(kTau * 11.0f * t)) * 0.06f;
    }
    // Make the tremolo line loop too: its phase at the end must meet the start, so fade it at the seam.
    for (size_t i = 0; i < n; i++) {
        // The factor grows from 0 at either end to 1 after a quarter of a second, so both ends of
        // the line are silent and need not match in phase. This must happen before the line is
        // mixed into p.
        const float edge = std::min(float(i), float(n - 1 - i)) / float(samples(0.25));
        trem[i] *= std::min(1.0f, edge);
    }
    lowpass(trem, 3000);
    mixInto(p, trem, 0, 1.0f);
    Buffer b = seamless(p, 2.5, [](Buffer& x, size_t) {
        saturate(x, 1.4f);
        reverb(x, 0.8f, 1.4f, 0.25f);
    });
    normalize(b, 0.85f);
    return b;
}

Buffer musicTeddy(Rng& rng) {
    // An old music box in three, slightly out of tune and wobbling, over a faint pad.
    const double beat = 60.0 / 84.0;
    // Our own lullaby, in A minor: (semitones above A4, beats).
    const std::pair<int, float> tune[] = {{0, 1},  {3, 1},  {7, 1},  {8, 2}, {7, 1}, {5, 1}, {3, 1}, {2, 1},
                                          {3, 2},  {0, 1},  {-2, 1}, {0, 1}, {3, 1}, {2, 3},
                                          {0, 1},  {3, 1},  {7, 1},  {10, 2}, {8, 1}, {7, 1}, {5, 1}, {3, 1},
                                          {2, 2},  {-1, 1}, {0, 3}};
    float beats = 0;
    for (auto& n : tune) beats += n.second;
    // The tune adds up to 33 beats, about 23.6 s at 84 a minute. The period follows the table, so
    // editing the notes changes the loop's length without leaving a gap.
    const double len = beats * beat;  // 24 bars of three beats... here exactly the tune
    Buffer p = silence(len);
    double t = 0;
    for (auto& nt : tune) {
        // The random detuning is at most 0.4 percent, about 7 cents: enough to sound worn without
        // sounding wrong.
        const float f = midi(81.0f + float(nt.first)) * (1.0f + 0.004f * rng.bipolar());
        pluck(p, t, f, 0.35f, 0.9f, true);
        t += nt.second * beat;
    }
    // The accompaniment: a low note on each downbeat.
    const int bass[] = {57, 53, 55, 52};
    // A bass note on every third beat, so 33 beats take 11 of them while the four pitches go
    // round. If the tune did not fill whole groups of three, the rhythm would stumble at the loop
    // point.
    for (int k = 0; k * 3 < int(beats); k++) pluck(p, k * 3 * beat, midi(float(bass[k % 4] - 12)), 0.2f, 1.2f, true);
    padChord(p, 0, len * 0.55, {midi(57)}, {0.05f}, 700);
    // Starts at half the period and lasts 55 percent of it, so it overlaps the first pad by a
    // twentieth and wraps over the start by the same amount.
    padChord(p, len * 0.5, len * 0.55, {midi(52)}, {0.05f}, 700);
    const size_t n = p.size();
    Buffer b = seamless(p, 3.5, [n](Buffer& x, size_t o) {
        // The wobble of a worn spring: a slow, periodic delay modulation.
        Buffer dry = x;
        const float depth = 0.0025f * kRate;
        for (size_t i = 0; i < x.size(); i++) {
            // The delay sways around 2.5 ms with six whole cycles a period; the changing delay is
            // what bends the pitch. As it is seldom a whole number of samples, the value is
            // interpolated between two neighbours.
            const float d = depth * (1.0f + lfo(i, o, n, 6));
            const float pos = float(i) - d;
            // Close to the start of the buffer there is nothing earlier to read, so those samples
            // stay as they are.
            if (pos < 1) continue;
            const size_t j = static_cast<size_t>(pos);
            const float fr = pos - float(j);
            x[i] = dry[j] * (1 - fr) + dry[j + 1] * fr;
        }
        reverb(x, 0.9f, 2.2f, 0.35f, 0.3f);
    });
    normalize(b, 0.8f);
    return b;
}

Buffer lockpickLoop(Rng& rng) {
    const double len = 1.2;
    Buffer p = silence(len);
    for (int k = 0; k < 14; k++) {
        const float at = rng.range(0.0f, float(len));
        mixInto(p, burst(rng, 0.03, 3000, 9000, 0.0003f, rng.range(0.001f, 0.004f)), samples(at),
                rng.range(0.2f, 0.6f), true);
        if (k % 3 == 0) mixInto(p, ring(rng, 0.1, {3100, 4700}, 0.02f, 0.08f), samples(at), 0.15f, true);
    }
    Buffer scrape = whiteNoise(rng, p.size());
    Buffer b = seamless(p, 0.5, [&, n = p.size()](Buffer& x, size_t o) {
        Biquad f;
        f.bandpass(4200, 3.0f);
        for (size_t i = 0; i < x.size(); i++) {
            // The noise is one period long and is read at (i + o) % n, so the same place in the
            // loop meets the same noise whatever offset the buffer starts at. Drawing new noise in
            // here would break the seam.
            x[i] += 0.05f * f.run(scrape[(i + o) % n]) * (0.5f + 0.5f * lfo(i, o, n, 3));
        }
        reverb(x, 0.2f, 0.2f, 0.08f);
    });
    normalize(b, 0.8f);
    return b;
}

Buffer fallWind(Rng& rng) {
    // Four gusts in four seconds, one a second, over a higher band than the ambience winds use.
    Buffer b = wind(rng, 4.0, 900, 1.6f, 1.0f, 4);
    normalize(b, 0.8f);
    return b;
}

// ---------------------------------------------------------------------------------------------------
// The catalogue

struct Recipe {
    std::string name;
    // Only reported through catalogue and isLoop. The samples do not depend on it, so it must
    // agree with how `make` builds the sound.
    bool loop;
    std::function<Buffer(Rng&)> make;
};

// Built once and never changed. Names must be unique, since the maps below keep only the first of
// two equal ones. The order matters twice: the cache stores clips in it, and makeAll works through
// it from the back, so long sounds belong at the end.
const std::vector<Recipe>& recipes() {
    static const std::vector<Recipe> list = [] {
        std::vector<Recipe> r;
        // The four variants run the same function and differ only by name, and so by seed, which
        // is what makes them sound different.
        for (int v = 1; v <= 4; v++) {
            const std::string n = std::to_string(v);
            r.push_back({"footstep_concrete_" + n, false, [](Rng& g) { return footstepConcrete(g, false); }});
            r.push_back({"footstep_concrete_sticky_" + n, false, [](Rng& g) { return footstepConcrete(g, true); }});
            r.push_back({"footstep_gravel_" + n, false, footstepGravel});
            r.push_back({"footstep_boards_" + n, false, footstepBoards});
            r.push_back({"footstep_water_" + n, false, footstepWater});
            r.push_back({"enemy_footstep_" + n, false, enemyFootstep});
        }
        r.push_back({"door_open", false, doorOpen});
        r.push_back({"door_close", false, doorClose});
        r.push_back({"door_creak", false, doorCreak});
        r.push_back({"door_locked", false, doorLocked});
        r.push_back({"lock_click", false, [](Rng& g) { return lockClick(g, false); }});
        r.push_back({"unlock", false, [](Rng& g) { return lockClick(g, true); }});
        r.push_back({"drawer_open", false, [](Rng& g) { return drawer(g, true); }});
        r.push_back({"drawer_close", false, [](Rng& g) { return drawer(g, false); }});
        r.push_back({"thud_soft", false, [](Rng& g) { return thud(g, false); }});
        r.push_back({"thud_heavy", false, [](Rng& g) { return thud(g, true); }});
        r.push_back({"crash_pottery", false, [](Rng& g) { return crash(g, 0); }});
        r.push_back({"crash_glass", false, [](Rng& g) { return crash(g, 1); }});
        r.push_back({"crash_metal", false, [](Rng& g) { return crash(g, 2); }});
        r.push_back({"bell", false, bell});
        r.push_back({"trap_snap", false, trapSnap});
        r.push_back({"shot", false, shot});
        r.push_back({"splash_small", false, [](Rng& g) { return splash(g, 0); }});
        r.push_back({"splash_big", false, [](Rng& g) { return splash(g, 1); }});
        r.push_back({"splash_attack", false, [](Rng& g) { return splash(g, 2); }});
        r.push_back({"pickup", false, pickup});
        r.push_back({"sting_capture", false, stingCapture});
        r.push_back({"sting_jumpscare", false, stingJumpscare});
        r.push_back({"menu_click", false, [](Rng& g) { return menuClick(g, false); }});
        r.push_back({"menu_select", false, [](Rng& g) { return menuClick(g, true); }});
        r.push_back({"heartbeat", true, heartbeat});
        r.push_back({"ambience_inside", true, ambienceInside});
        r.push_back({"ambience_outside", true, ambienceOutside});
        r.push_back({"ambience_night", true, ambienceNight});
        r.push_back({"music_normal", true, musicNormal});
        r.push_back({"music_hunt", true, musicHunt});
        r.push_back({"music_teddy", true, musicTeddy});
        r.push_back({"lockpick_loop", true, lockpickLoop});
        r.push_back({"fall_wind", true, fallWind});
        return r;
    }();
    return list;
}

// Decaying tails sink into denormal floats, which the processor handles a hundred times slower; while
// the bank is made they are flushed to zero (inaudible: below -700 dB).
class FlushDenormals {
public:
#if defined(__SSE__)
    // The flags belong to the current thread's control register, so the object must be made on the
    // thread that does the work; build does so for each clip. The saved value is put back on
    // leaving, so the caller's arithmetic is not affected.
    FlushDenormals() : m_saved(_mm_getcsr()) { _mm_setcsr(m_saved | 0x8040); }  // FTZ and DAZ
    ~FlushDenormals() { _mm_setcsr(m_saved); }

private:
    unsigned m_saved;
#endif
};

AudioClipPtr build(const Recipe& r) {
    FlushDenormals ftz;
    // Each sound draws from its own generator, seeded by its name: the same sound whatever else is made.
    Rng rng = Rng::forName(r.name);
    return makeClip(r.name, r.make(rng), kRate);
}

}  // namespace

const std::vector<SoundInfo>& catalogue() {
    static const std::vector<SoundInfo> list = [] {
        std::vector<SoundInfo> out;
        for (auto& r : recipes()) out.push_back({r.name, r.loop});
        return out;
    }();
    return list;
}

// An unknown name gives false, the same as a sound that plays once.
bool isLoop(std::string_view name) {
    for (auto& r : recipes()) {
        if (r.name == name) return r.loop;
    }
    return false;
}

// Synthesises a new clip on each call, using neither the bank nor the cache, and returns null for
// an unknown name.
AudioClipPtr make(std::string_view name) {
    for (auto& r : recipes()) {
        if (r.name == name) return build(r);
    }
    return nullptr;
}

std::map<std::string, AudioClipPtr, std::less<>> makeAll() {
    // The recipes are independent and each seeds its own generator, so they can be made on several
    // threads without changing a sample. The long loops sit at the end of the list; taking the work
    // from the back starts them first and lets the short sounds fill in around them.
    const auto& list = recipes();
    // Sized beforehand so that each thread writes to a slot of its own and no lock is needed;
    // growing the vector during the work would move the slots.
    std::vector<AudioClipPtr> made(list.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        // fetch_add hands each number to exactly one thread. k = 0 maps to the last recipe,
        // fall_wind, k = 1 to lockpick_loop, and so on forward. A thread that draws a number past
        // the end just stops.
        for (size_t k; (k = next.fetch_add(1)) < list.size();) {
            const size_t i = list.size() - 1 - k;
            made[i] = build(list[i]);
        }
    };
    const int threads = workerThreads(0, 8);
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread does a share itself; with a count of 1 no thread is
    // started at all. The joins must finish before `made` is read.
    for (int t = 1; t < threads; t++) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
    std::map<std::string, AudioClipPtr, std::less<>> out;
    for (size_t i = 0; i < list.size(); i++) out.emplace(list[i].name, made[i]);
    return out;
}

namespace {

// Stored in the file's header and compared on reading, so a cache file of another kind at this
// path is turned away as stale.
constexpr uint32_t kCacheKind = 2;

std::vector<uint8_t> serialise(const std::map<std::string, AudioClipPtr, std::less<>>& clips) {
    assetcache::Writer w;
    const auto& list = recipes();
    // Layout: the number of clips, then for each its name, sample rate, sample count and raw
    // floats. It follows the recipe list and not the map's alphabetical order, and deserialise
    // reads the same fields in the same order. `at` throws if a recipe has no clip; makeAll
    // supplies one for each.
    w.u32(static_cast<uint32_t>(list.size()));
    for (const Recipe& r : list) {
        const AudioClip& c = *clips.at(r.name);
        w.str(c.name());
        w.u32(static_cast<uint32_t>(c.sampleRate()));
        w.u64(c.samples().size());
        w.raw(c.samples().data(), c.samples().size() * sizeof(float));
    }
    return std::move(w.bytes());
}

// The clips of a cache payload, or none when it does not hold exactly this build's recipes.
std::map<std::string, AudioClipPtr, std::less<>> deserialise(const std::vector<uint8_t>& payload) {
    assetcache::Reader r(payload);
    const auto& list = recipes();
    if (r.u32() != list.size()) return {};
    std::map<std::string, AudioClipPtr, std::less<>> out;
    for (const Recipe& rec : list) {
        const bool named = r.str() == rec.name;
        const uint32_t rate = r.u32();
        const uint64_t count = r.u64();
        // The count is bounded before it is multiplied: 2 to the power 62 times 4 would wrap to 0
        // and look like a valid empty read. The division gives the most floats the payload could
        // hold.
        const uint8_t* data = count <= payload.size() / sizeof(float) ? r.raw(count * sizeof(float)) : nullptr;
        // One test serves all the fields above, because a failed Reader returns zeros and stays
        // failed. The first mismatch throws away the clips read so far, so a caller gets the full
        // set or none.
        if (!data || !r.ok() || !named || rate != static_cast<uint32_t>(kRate)) return {};
        std::vector<float> samples(static_cast<size_t>(count));
        // Copied rather than read in place, since names of odd length leave the floats at
        // addresses that need not suit a float.
        std::memcpy(samples.data(), data, samples.size() * sizeof(float));
        out.emplace(rec.name, makeClip(rec.name, std::move(samples), kRate));
    }
    // Bytes left over mean that the payload was not written for this list, even if all the clips
    // could be read.
    if (!r.atEnd()) return {};
    return out;
}

}  // namespace

// `outcome` may be null. It tells how the cache lookup went, not whether the new file could be
// written: that result is ignored, and the clips are returned either way. An empty folder gives
// Off and touches no file.
std::map<std::string, AudioClipPtr, std::less<>> loadAll(const std::string& folder, assetcache::Outcome* outcome) {
    assetcache::Outcome got = assetcache::Outcome::Off;
    const std::string path = folder.empty() ? std::string() : folder + "/sounds.cache";
    if (!path.empty()) {
        std::vector<uint8_t> payload;
        got = assetcache::read(path, kCacheKind, assetcache::buildKey(), payload);
        if (got == assetcache::Outcome::Hit) {
            auto read = deserialise(payload);
            if (!read.empty()) {
                if (outcome) *outcome = got;
                return read;
            }
            got = assetcache::Outcome::Damaged;  // intact, yet not these recipes: made again below
        }
    }
    auto made = makeAll();
    if (!path.empty()) assetcache::write(path, kCacheKind, assetcache::buildKey(), serialise(made));
    if (outcome) *outcome = got;
    return made;
}

const std::map<std::string, AudioClipPtr, std::less<>>& bank() {
    // Immutable assets, so one set serves every engine in the process (tests run several).
    static const auto all = loadAll(assetcache::folder());
    return all;
}

AudioClipPtr get(std::string_view name) {
    const auto& b = bank();
    // The map's std::less<> lets find take the string_view directly, without building a string for
    // each lookup.
    auto it = b.find(name);
    return it == b.end() ? nullptr : it->second;
}

}  // namespace moat::sounds
