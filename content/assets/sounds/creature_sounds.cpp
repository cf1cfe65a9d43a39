/*
 * Builds each creature clip as a buffer of samples by layering growls, filtered noise, sweeps and
 * clicks, then setting a last fade and level. A request goes from creature to one MadeOnUse set,
 * which finds the recipe by name, seeds a generator from that name and runs it; later requests get
 * the kept clip. The random draws of a clip come from that one generator in sequence, so adding or
 * removing a draw alters the rest of that clip but no other clip.
 */
#include "content/assets/sounds/creature_sounds.h"

#include <string>

#include "content/assets/sounds/made_on_use.h"
#include "content/assets/sounds/synth.h"

namespace moat::sounds {

using namespace synth;

namespace {

// Normalising comes after the fade, so the level is that of the finished samples.
Buffer finish(Buffer b, float level = 0.85f) {
    fadeOut(b, 0.01);
    normalize(b, level);
    return b;
}

// Band-passed noise under an envelope: breath, hiss, scrape.
template <class Env>
Buffer noiseBand(Rng& rng, double seconds, float hz, float q, Env env) {
    Buffer b = whiteNoise(rng, samples(seconds));
    bandpass(b, hz, q);
    for (size_t i = 0; i < b.size(); i++) b[i] *= env(float(i) / kRate);
    return b;
}

// A voiced growl: two detuned saws, wobbling, dark.
template <class Pitch, class Env>
Buffer growl(double seconds, Pitch pitch, Env env, float cutoff) {
    Buffer b = silence(seconds);
    // The saws live outside the loop and so carry their state from sample to sample while the
    // pitch moves. The second runs at 1.498 times the first, just short of a 3:2 fifth: 55 Hz is
    // paired with 82.4 Hz, and the two beat slowly instead of locking together.
    Saw a, c;
    for (size_t i = 0; i < b.size(); i++) {
        const float t = float(i) / kRate;
        const float f = pitch(t);
        b[i] = (a.next(f) + 0.7f * c.next(f * 1.498f)) * env(t);
    }
    lowpass(b, cutoff, 1.2f);
    saturate(b, 2.0f);
    return b;
}

Buffer monsterRoar(Rng& rng) {
    // The slow sine lifts the pitch from 55 to about 80 Hz near 0.6 s and drops it to about 30 Hz
    // near 1.9 s; the 17 Hz sine adds a flutter of 6 Hz either way.
    Buffer b = growl(2.2, [](float t) { return 55.0f + 25.0f * std::sin(kTau * 0.4f * t) + 6 * std::sin(kTau * 17 * t); },
                     [](float t) { return arEnv(t, 0.25f, 0.9f, 2.2f); }, 800);
    mixInto(b, noiseBand(rng, 2.2, 500, 0.8f, [](float t) { return 0.5f * arEnv(t, 0.3f, 1.0f, 2.2f); }), 0, 0.6f);
    reverb(b, 0.9f, 1.6f, 0.25f);
    return finish(b);
}

Buffer monsterStep(Rng& rng) {
    Buffer b = silence(0.8);
    addSweep(b, 0, 0.5, 70, 35, 1.0f, [](float t) { return hit(t, 0.01f, 0.12f); });
    // Taking 0.04 from t delays the noise's attack to 40 ms after the thump, so hit is called with
    // negative times at first.
    mixInto(b, noiseBand(rng, 0.7, 900, 0.7f, [](float t) { return hit(t - 0.04f, 0.05f, 0.2f); }), 0, 0.5f);
    reverb(b, 0.7f, 0.9f, 0.2f);
    return finish(b, 0.7f);
}

// Chitinous clicks: short bright ticks in a quick run.
void clicks(Rng& rng, Buffer& b, int n, double from, double to, float gain) {
    for (int k = 0; k < n; k++) {
        Buffer c = silence(0.03);
        addSweep(c, 0, 0.03, rng.range(2500, 4200), 1800, 1.0f, [](float t) { return hit(t, 0.0005f, 0.006f); });
        // A tick may start as late as `to` and lasts 0.03 s, so callers leave room for it:
        // spiderScuttle passes 0.97 for its one-second buffer, and 0.97 + 0.03 is exactly 1.0.
        mixInto(b, c, samples(rng.range(float(from), float(to))), gain * rng.range(0.5f, 1.0f));
    }
}

Buffer spiderSee(Rng& rng) {
    Buffer b = noiseBand(rng, 1.3, 3200, 1.2f, [](float t) { return arEnv(t, 0.08f, 0.6f, 1.3f); });
    clicks(rng, b, 14, 0.0, 1.1, 0.8f);
    reverb(b, 0.4f, 0.6f, 0.2f);
    return finish(b, 0.75f);
}

Buffer spiderAttack(Rng& rng) {
    Buffer b = noiseBand(rng, 0.9, 2600, 0.9f, [](float t) { return hit(t, 0.02f, 0.25f); });
    Buffer shriek = silence(0.7);
    addSweep(shriek, 0, 0.7, 1800, 700, 0.6f, [](float t) { return arEnv(t, 0.02f, 0.4f, 0.7f); });
    mixInto(b, shriek, 0, 0.7f);
    clicks(rng, b, 8, 0.0, 0.3, 1.0f);
    saturate(b, 1.8f);
    return finish(b);
}

Buffer spiderDie(Rng& rng) {
    Buffer b = silence(1.8);
    addSweep(b, 0, 1.6, 1400, 180, 0.8f, [](float t) { return arEnv(t, 0.03f, 1.0f, 1.6f); });
    clicks(rng, b, 20, 0.0, 1.6, 0.5f);
    reverb(b, 0.5f, 0.8f, 0.25f);
    return finish(b, 0.75f);
}

Buffer spiderScuttle(Rng& rng) {
    Buffer b = silence(1.0);
    clicks(rng, b, 40, 0.0, 0.97, 0.6f);
    return finish(b, 0.5f);
}

Buffer ratVoice(Rng& rng, bool hurt) {
    const double len = hurt ? 0.7 : 0.35;
    Buffer b = silence(len);
    const int chirps = hurt ? 3 : 2;
    for (int k = 0; k < chirps; k++) {
        Buffer c = silence(0.14);
        const float f = rng.range(3200, 4200) * (hurt ? 1.15f : 1.0f);
        addSweep(c, 0, 0.14, f, f * 1.3f, 0.9f, [](float t) { return arEnv(t, 0.01f, 0.07f, 0.14f); });
        // Chirp k starts at 0.16 * k seconds plus up to 30 ms. The last of three ends by 0.32 +
        // 0.03 + 0.14 = 0.49 s, inside the 0.7 s buffer, and the last of two by 0.33 s, inside
        // 0.35 s.
        mixInto(b, c, samples(0.16 * k + rng.range(0, 0.03f)), 1.0f);
    }
    return finish(b, 0.6f);
}

Buffer liftHum(Rng& rng) {
    // A motor's hum with the shaft's rattle, one second round.
    Buffer period(samples(1.0), 0.0f);
    for (size_t i = 0; i < period.size(); i++) {
        const float t = float(i) / kRate;
        // 100, 150 and 300 Hz all fit whole cycles into the one-second period, so the hum meets
        // itself at the loop point; 100.5 Hz would jump there.
        period[i] = 0.5f * std::sin(kTau * 100 * t) + 0.25f * std::sin(kTau * 150 * t) + 0.1f * std::sin(kTau * 300 * t);
    }
    Buffer n = whiteNoise(rng, period.size());
    for (size_t i = 0; i < n.size(); i++) period[i] += 0.08f * n[i] * (0.6f + 0.4f * lfo(i, 0, period.size(), 4));
    return finish(seamless(period, 0.2, [](Buffer& x, size_t) { lowpass(x, 1200); }), 0.5f);
}

Buffer liftCrush(Rng& rng) {
    Buffer b = silence(1.4);
    addSweep(b, 0, 0.9, 90, 30, 1.0f, [](float t) { return hit(t, 0.005f, 0.3f); });
    mixInto(b, noiseBand(rng, 1.2, 700, 0.6f, [](float t) { return hit(t, 0.005f, 0.35f); }), 0, 0.8f);
    saturate(b, 2.5f);
    reverb(b, 0.6f, 1.0f, 0.25f);
    return finish(b);
}

// Breath: noise through the throat's band, in and out.
Buffer breath(Rng& rng, float cycle, float level) {
    Buffer period(samples(cycle), 0.0f);
    Buffer n = whiteNoise(rng, period.size());
    for (size_t i = 0; i < period.size(); i++) {
        // Breathing in takes the first 45 percent of the cycle, a pause the next 5 and breathing
        // out the rest: 1.44, 0.16 and 1.6 s of a 3.2 s cycle. Both sines are zero at their ends,
        // so the period starts and stops in silence.
        const float ph = float(i) / float(period.size());
        const float in = ph < 0.45f ? std::sin(kPi * ph / 0.45f) : 0.0f;
        const float out = ph >= 0.5f ? std::sin(kPi * (ph - 0.5f) / 0.5f) : 0.0f;
        period[i] = n[i] * (0.6f * in + out);
    }
    Buffer b = seamless(period, 0.1, [](Buffer& x, size_t) {
        bandpass(x, 700, 0.9f);
        lowpass(x, 1800);
    });
    return finish(b, level);
}

Buffer maniacScream(Rng& rng, float pitch, double len) {
    // At pitch 150 the slow term moves between 105 and 195 Hz. The 31 Hz shake is 8 Hz deep
    // whatever the pitch, so it is relatively stronger in the low screams.
    Buffer b = growl(len, [=](float t) { return pitch * (1.0f + 0.3f * std::sin(kTau * 3 * t)) + 8 * std::sin(kTau * 31 * t); },
                     [=](float t) { return arEnv(t, 0.05f, float(len) * 0.5f, float(len)); }, 2600);
    mixInto(b, noiseBand(rng, len, 1800, 0.7f, [=](float t) { return 0.4f * arEnv(t, 0.05f, 0.4f, float(len)); }), 0, 0.7f);
    reverb(b, 0.7f, 1.2f, 0.3f);
    return finish(b);
}

Buffer maniacSword(Rng& rng) {
    Buffer b = silence(1.0);
    for (float f : {1870.0f, 2630.0f, 3410.0f, 4980.0f}) addPartial(b, 0, f * rng.range(0.98f, 1.02f), 0.4f, 0.001f, 0.25f);
    return finish(b, 0.7f);
}

Buffer maniacSteps(Rng& rng, float cycle) {
    // Two heavy, dragging footfalls per cycle on attic boards.
    Buffer period(samples(cycle), 0.0f);
    for (int k = 0; k < 2; k++) {
        Buffer s = silence(cycle * 0.5);
        addSweep(s, 0, 0.25, 95, 45, 1.0f, [](float t) { return hit(t, 0.004f, 0.06f); });
        mixInto(s, noiseBand(rng, cycle * 0.45, 500, 0.8f, [](float t) { return 0.4f * hit(t - 0.03f, 0.06f, 0.12f); }), 0, 1.0f);
        // A step buffer is half a cycle long, so the two steps meet without overlapping: at cycle
        // 0.7 they start at 0 and 0.35 s.
        mixInto(period, s, samples(cycle * 0.5 * k), 1.0f, true);
    }
    return finish(seamless(period, 0.2, [](Buffer& x, size_t) { reverb(x, 0.5f, 0.6f, 0.2f); }), 0.6f);
}

// The name is both the lookup key and the generator's seed, so renaming an entry changes how it
// sounds.
std::vector<ClipRecipe> recipes() {
    return {
        {"monster_roar", monsterRoar},
        {"monster_step", monsterStep},
        {"spider_see", spiderSee},
        {"spider_attack", spiderAttack},
        {"spider_die", spiderDie},
        {"spider_scuttle", spiderScuttle},
        {"rat_squeak", [](Rng& g) { return ratVoice(g, false); }},
        {"rat_squeal", [](Rng& g) { return ratVoice(g, true); }},
        {"lift_hum", liftHum},
        {"lift_crush", liftCrush},
        {"maniac_breath_slow", [](Rng& g) { return breath(g, 3.2f, 0.35f); }},
        {"maniac_breath_fast", [](Rng& g) { return breath(g, 1.1f, 0.5f); }},
        {"maniac_hurt", [](Rng& g) { return maniacScream(g, 150, 0.9); }},
        {"maniac_freezed", [](Rng& g) { return maniacScream(g, 90, 1.6); }},
        {"maniac_see", [](Rng& g) { return maniacScream(g, 210, 1.4); }},
        {"maniac_scream", [](Rng& g) { return maniacScream(g, 260, 1.8); }},
        {"maniac_sword", maniacSword},
        {"maniac_steps_walk", [](Rng& g) { return maniacSteps(g, 1.4f); }},
        {"maniac_steps_follow", [](Rng& g) { return maniacSteps(g, 0.7f); }},
    };
}

// Built on the first call; threads arriving together wait for the one construction. The set holds
// a mutex and cannot be copied, so it is handed out by reference.
MadeOnUse& made() {
    static MadeOnUse set(recipes());
    return set;
}

}  // namespace

const std::vector<std::string_view>& creatureNames() { return made().names(); }

AudioClipPtr creature(std::string_view name) { return made().get(name); }

}  // namespace moat::sounds
