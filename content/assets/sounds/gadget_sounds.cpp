/*
 * Synthesises the gadget clips from sweeps, partials and filtered noise. gadget looks a name up in
 * one static MadeOnUse set, which runs the matching recipe on the first request and keeps the
 * clip. Recipes that draw nothing at random still take a generator, because the entries share one
 * function signature. Each recipe ends in finish, which fades the tail before it sets the level.
 */
#include "content/assets/sounds/gadget_sounds.h"

#include <cmath>
#include <string>

#include "content/assets/sounds/made_on_use.h"
#include "content/assets/sounds/synth.h"

namespace moat::sounds {

using namespace synth;

namespace {

Buffer finish(Buffer b, float level = 0.85f) {
    fadeOut(b, 0.01);
    normalize(b, level);
    return b;
}

// A harsh two-tone electronic alarm: square-ish, 0.45 s.
Buffer alarmBeep(Rng&) {
    Buffer b = silence(0.45);
    for (size_t i = 0; i < b.size(); i++) {
        const float t = float(i) / kRate;
        // Both tones complete whole cycles by 0.22 s, 1400 * 0.22 = 308 and 1050 * 0.22 = 231, so
        // the wave does not break at the switch. Changing the time or a pitch can lose that.
        const float f = t < 0.22f ? 1400.0f : 1050.0f;
        const float sq = std::sin(kTau * f * t) > 0 ? 1.0f : -1.0f;
        b[i] = 0.6f * sq * arEnv(t, 0.005f, 0.02f, 0.45f);
    }
    lowpass(b, 5000);
    return finish(b, 0.7f);
}

// A short high pip.
Buffer dynamitePip(Rng&) {
    Buffer b = silence(0.12);
    addPartial(b, 0, 2300, 0.8f, 0.002f, 0.05f);
    return finish(b, 0.6f);
}

// A blast: a thump under a burst of noise, rolling off.
Buffer explosion(Rng& rng) {
    Buffer b = whiteNoise(rng, samples(2.4));
    lowpass(b, 900);
    for (size_t i = 0; i < b.size(); i++) b[i] *= hit(float(i) / kRate, 0.005f, 0.55f);
    addSweep(b, 0, 1.2, 90, 30, 1.2f, [](float t) { return hit(t, 0.004f, 0.35f); });
    saturate(b, 2.5f);
    reverb(b, 0.9f, 1.5f, 0.3f);
    return finish(b, 0.9f);
}

// Gas through a nozzle, a second round.
Buffer sprayHiss(Rng& rng) {
    Buffer b = whiteNoise(rng, samples(1.0));
    highpass(b, 2500);
    bandpass(b, 6000, 0.6f);
    return finish(b, 0.5f);
}

// Ice closing in: a crackle rising into a glassy ring.
Buffer iceFreeze(Rng& rng) {
    Buffer b = silence(1.6);
    for (int k = 0; k < 60; k++) {
        Buffer c = silence(0.02);
        addSweep(c, 0, 0.02, rng.range(3000, 6000), 2000, 1.0f, [](float t) { return hit(t, 0.0005f, 0.004f); });
        mixInto(b, c, samples(rng.range(0.0f, 1.2f)), rng.range(0.3f, 0.8f));
    }
    // The ring starts at 0.3 s with a 0.3 s attack, so it swells while the crackles, spread over
    // the first 1.2 s, are still falling.
    addPartial(b, samples(0.3), 2637, 0.25f, 0.3f, 0.6f);
    addPartial(b, samples(0.3), 3951, 0.15f, 0.3f, 0.5f);
    reverb(b, 0.5f, 0.8f, 0.25f);
    return finish(b, 0.7f);
}

// The jaws prised open: a creak of spring steel and a clank.
Buffer trapRelease(Rng& rng) {
    Buffer b = silence(0.9);
    addSweep(b, 0, 0.6, 300, 520, 0.5f, [](float t) { return arEnv(t, 0.05f, 0.2f, 0.6f); });
    Buffer clank = whiteNoise(rng, samples(0.3));
    bandpass(clank, 1800, 2.0f);
    for (size_t i = 0; i < clank.size(); i++) clank[i] *= hit(float(i) / kRate, 0.001f, 0.06f);
    // The clank starts where the creak's 0.6 s sweep ends, and its 0.3 s fill the buffer to
    // exactly 0.9 s.
    mixInto(b, clank, samples(0.6), 0.9f);
    return finish(b, 0.7f);
}

std::vector<ClipRecipe> recipes() {
    return {
        {"alarm_beep", alarmBeep}, {"dynamite_pip", dynamitePip}, {"explosion", explosion},
        {"spray_hiss", sprayHiss}, {"ice_freeze", iceFreeze},     {"trap_release", trapRelease},
    };
}

MadeOnUse& made() {
    static MadeOnUse set(recipes());
    return set;
}

}  // namespace

const std::vector<std::string_view>& gadgetNames() { return made().names(); }

AudioClipPtr gadget(std::string_view name) { return made().get(name); }

}  // namespace moat::sounds
