// The old woman's clips beyond walking and standing, and her voice: a dry, cracked mutter and a
// breathy cackle, made by the synthesiser so they are the same on every run.
#include "content/characters/old_woman.h"

#include <cmath>
#include <string>

#include "content/assets/sounds/synth.h"
#include "content/characters/body.h"
#include "content/characters/characters.h"
#include "engine/anim/animation.h"
#include "engine/scene/gameobject.h"

namespace moat::characters {

using namespace detail;

void addOldWomanClips(GameObject* root) {
    GameObject* holder = part(root, "animationHolder");
    if (!holder) return;
    auto* anim = holder->getComponent<Animation>();
    if (!anim) return;
    GameObject* hips = part(root, "Bip01");
    GameObject* spine = part(root, "Bip01 Spine");
    GameObject* neck = part(root, "Bip01 Neck");
    GameObject* head = part(root, "Bip01 Head");
    GameObject* armL = part(root, "Bip01 L UpperArm");
    GameObject* armR = part(root, "Bip01 R UpperArm");
    GameObject* foreL = part(root, "Bip01 L Forearm");
    GameObject* foreR = part(root, "Bip01 R Forearm");
    GameObject* thighL = part(root, "Bip01 L Thigh");
    GameObject* thighR = part(root, "Bip01 R Thigh");
    GameObject* calfL = part(root, "Bip01 L Calf");
    GameObject* calfR = part(root, "Bip01 R Calf");

    // Look: she stoops further, cranes her neck forward and turns her head slowly left, right and back,
    // one hand raised as if to part a curtain.
    anim->addClip(PoseClip(holder, "Look", 4.0f)
                      .loop()
                      .turn(spine, {{0, {6, 0, 0}}, {2, {10, 0, 0}}, {4, {6, 0, 0}}})
                      .turn(neck, {{0, {10, 0, 0}}, {1, {14, 0, 0}}, {3, {14, 0, 0}}, {4, {10, 0, 0}}})
                      .turn(head, {{0, {0, 0, 0}}, {0.9f, {2, -45, -6}}, {1.6f, {2, -45, -6}}, {2.6f, {4, 40, 6}},
                                   {3.3f, {4, 40, 6}}, {4, {0, 0, 0}}})
                      .turn(armR, {{0, {-25, 0, 8}}, {2, {-40, 0, 12}}, {4, {-25, 0, 8}}})
                      .turn(foreR, {{0, {-30, 0, 0}}, {2, {-45, 0, 0}}, {4, {-30, 0, 0}}})
                      .build());

    // Hit: both arms rise over her head and come down hard.
    anim->addClip(PoseClip(holder, "Hit", 1.0f)
                      .once()
                      .turn(spine, {{0, {0, 0, 0}}, {0.35f, {-12, 0, 0}}, {0.55f, {22, 0, 0}}, {1, {8, 0, 0}}})
                      .turn(armL, {{0, {0, 0, 0}}, {0.35f, {-165, 0, -10}}, {0.55f, {-40, 0, -6}}, {1, {-20, 0, 0}}})
                      .turn(armR, {{0, {0, 0, 0}}, {0.35f, {-165, 0, 10}}, {0.55f, {-40, 0, 6}}, {1, {-20, 0, 0}}})
                      .turn(foreL, {{0, {0, 0, 0}}, {0.35f, {-30, 0, 0}}, {0.55f, {-5, 0, 0}}, {1, {-10, 0, 0}}})
                      .turn(foreR, {{0, {0, 0, 0}}, {0.35f, {-30, 0, 0}}, {0.55f, {-5, 0, 0}}, {1, {-10, 0, 0}}})
                      .build());

    // lookBed: down on her knees, bent double, head turned sideways to peer under the frame.
    PoseClip bed(holder, "lookBed", 1.5f);
    bed.builder().clampForever();
    anim->addClip(bed.shift(hips, {{0, {0, 0, 0}}, {1.2f, {0, -1.0f, 0}}})
                      .turn(thighL, {{0, {0, 0, 0}}, {1.2f, {-80, 0, 0}}})
                      .turn(thighR, {{0, {0, 0, 0}}, {1.2f, {-80, 0, 0}}})
                      .turn(calfL, {{0, {0, 0, 0}}, {1.2f, {95, 0, 0}}})
                      .turn(calfR, {{0, {0, 0, 0}}, {1.2f, {95, 0, 0}}})
                      .turn(spine, {{0, {0, 0, 0}}, {1.2f, {60, 0, 0}}})
                      .turn(neck, {{0, {0, 0, 0}}, {1.2f, {10, 0, 0}}})
                      .turn(head, {{0, {0, 0, 0}}, {1.5f, {-20, 0, 35}}})
                      .turn(armL, {{0, {0, 0, 0}}, {1.2f, {-70, 0, -10}}})
                      .turn(armR, {{0, {0, 0, 0}}, {1.2f, {-70, 0, 10}}})
                      .build());

    // Stunned: she reels, hands to her head, swaying on her feet.
    anim->addClip(PoseClip(holder, "Stunned", 2.0f)
                      .loop()
                      .turn(spine, {{0, {-6, 0, 6}}, {1, {-2, 0, -8}}, {2, {-6, 0, 6}}})
                      .turn(head, {{0, {-10, 10, 10}}, {1, {-4, -12, -12}}, {2, {-10, 10, 10}}})
                      .turn(armL, {{0, {-150, 0, -30}}, {1, {-140, 0, -25}}, {2, {-150, 0, -30}}})
                      .turn(armR, {{0, {-150, 0, 30}}, {1, {-140, 0, 25}}, {2, {-150, 0, 30}}})
                      .turn(foreL, {{0, {-80, 0, 0}}, {2, {-80, 0, 0}}})
                      .turn(foreR, {{0, {-80, 0, 0}}, {2, {-80, 0, 0}}})
                      .shift(hips, {{0, {0.05f, 0, 0}}, {1, {-0.05f, -0.05f, 0}}, {2, {0.05f, 0, 0}}})
                      .build());
}

namespace {

using namespace synth;

// A voiced syllable: a cracked sawtooth at a wavering pitch through two moving vowel formants, with
// breath on top. Old voices wobble (a slow vibrato) and catch (small random pitch jumps).
void syllable(Buffer& out, size_t start, double seconds, float pitch, float f1a, float f1b, float f2a, float f2b,
              float amp, Rng& rng) {
    const size_t n = samples(seconds);
    if (out.size() < start + n) out.resize(start + n, 0.0f);
    Saw saw;
    Biquad form1, form2;
    Biquad breathBand;
    breathBand.bandpass(2400, 1.2f);
    float catchJump = 1.0f;
    for (size_t i = 0; i < n; i++) {
        const float t = float(i) / float(n);
        if ((i & 511) == 0) {
            form1.bandpass(f1a + (f1b - f1a) * t, 6.0f);
            form2.bandpass(f2a + (f2b - f2a) * t, 8.0f);
            if (rng.uniform() < 0.08f) {
                catchJump = rng.range(0.85f, 1.15f);
            } else {
                catchJump += (1.0f - catchJump) * 0.3f;
            }
        }
        const float vib = 1.0f + 0.045f * std::sin(kTau * 5.5f * float(i) / kRate);
        const float env = std::sin(synth::kPi * t) * (0.7f + 0.3f * std::sin(synth::kPi * t));
        const float voiced = saw.next(pitch * vib * catchJump * (1.0f - 0.12f * t));
        const float v = form1.run(voiced) * 1.3f + form2.run(voiced) * 0.8f;
        const float breath = breathBand.run(rng.bipolar()) * 0.35f;
        out[start + i] += amp * env * (v + breath);
    }
}

AudioClipPtr finish(const std::string& name, Buffer b) {
    saturate(b, 1.6f);
    lowpass(b, 5200);
    reverb(b, 0.35f, 0.9f, 0.22f);
    normalize(b, 0.8f);
    fadeOut(b, 0.05);
    return makeClip(name, std::move(b), kRate);
}

// A mutter: a handful of syllables with gaps, falling in pitch like a grumble.
AudioClipPtr mutter(int index) {
    Rng rng = Rng::forName("brimlaTalk" + std::to_string(index));
    Buffer b;
    double at = 0.05;
    const int count = 5 + int(rng.uniform() * 4);
    const float base = rng.range(175, 215);
    for (int i = 0; i < count; i++) {
        const double len = rng.range(0.12f, 0.26f);
        const float pitch = base * (1.0f - 0.04f * float(i)) * rng.range(0.94f, 1.08f);
        // Vowels between a dark "o" and a tight "e".
        const float f1 = rng.range(380, 720), f2 = rng.range(900, 2100);
        syllable(b, samples(at), len, pitch, f1, rng.range(380, 720), f2, rng.range(900, 2100), rng.range(0.6f, 1.0f),
                 rng);
        at += len + rng.range(0.02f, 0.14f);
    }
    b.resize(b.size() + samples(0.4), 0.0f);
    return finish("brimlaTalk" + std::to_string(index), std::move(b));
}

// A cackle: quick breathy "heh"s, high and cracked, falling and slowing.
AudioClipPtr cackle(int index) {
    Rng rng = Rng::forName("brimlaSee" + std::to_string(index));
    Buffer b;
    double at = 0.03;
    const int count = 6 + int(rng.uniform() * 4);
    const float base = rng.range(300, 360);
    for (int i = 0; i < count; i++) {
        const double len = 0.07 + 0.012 * i;
        const float pitch = base * (1.0f - 0.035f * float(i));
        syllable(b, samples(at), len, pitch, 650, 520, 1900, 1600, 1.0f - 0.05f * float(i), rng);
        at += len + 0.045 + 0.01 * i;
    }
    b.resize(b.size() + samples(0.4), 0.0f);
    return finish("brimlaSee" + std::to_string(index), std::move(b));
}

}  // namespace

const std::vector<AudioClipPtr>& oldWomanTalk() {
    static const std::vector<AudioClipPtr> lines{mutter(1), mutter(2), mutter(3)};
    return lines;
}

const std::vector<AudioClipPtr>& oldWomanSee() {
    static const std::vector<AudioClipPtr> lines{cackle(1), cackle(2)};
    return lines;
}

}  // namespace moat::characters
