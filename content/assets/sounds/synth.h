#pragma once
// A small deterministic synthesiser for the game's sounds: oscillators, noise, filters, envelopes, a
// room reverb and helpers that make loops seamless. Everything is plain float maths on mono buffers at
// one sample rate; the random numbers come from our own generator, so a sound is the same on every
// run and every machine with the same maths library.
#include <cmath>
#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

namespace moat::synth {

constexpr int kRate = 22050;  // a dark house has little above 11 kHz; half the work of 44.1 kHz
constexpr float kPi = 3.14159265359f;
constexpr float kTau = 6.28318530718f;

using Buffer = std::vector<float>;

inline size_t samples(double seconds) { return static_cast<size_t>(seconds * kRate + 0.5); }
inline Buffer silence(double seconds) { return Buffer(samples(seconds), 0.0f); }

// xorshift64*: fast, and the same sequence everywhere.
class Rng {
public:
    explicit Rng(uint64_t seed) : m_s(seed ? seed : 0x9e3779b97f4a7c15ull) {}
    static Rng forName(std::string_view name);  // FNV-1a of the name
    uint64_t next() {
        m_s ^= m_s >> 12;
        m_s ^= m_s << 25;
        m_s ^= m_s >> 27;
        return m_s * 2685821657736338717ull;
    }
    float uniform() { return static_cast<float>(next() >> 40) / 16777216.0f; }  // [0, 1)
    float bipolar() { return uniform() * 2.0f - 1.0f; }                        // [-1, 1)
    float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }

private:
    uint64_t m_s;
};

// ---- Envelopes (t in seconds) ----
inline float expDecay(float t, float tau) { return t < 0 ? 0 : std::exp(-t / tau); }
// Linear attack to 1, then exponential decay.
inline float hit(float t, float attack, float tau) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / tau);
}
// Attack, hold at 1, release, over a note of length `len`.
float arEnv(float t, float attack, float release, float len);

// ---- Filters ----
struct OnePole {  // low-pass; highpass = x - lowpass
    float a = 0, z = 0;
    void setCutoff(float hz) { a = 1.0f - std::exp(-kTau * hz / kRate); }
    float lp(float x) { return z += a * (x - z); }
    float hp(float x) { return x - lp(x); }
};

struct Biquad {  // RBJ cookbook, direct form I
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    void lowpass(float hz, float q);
    void highpass(float hz, float q);
    void bandpass(float hz, float q);  // 0 dB peak
    float run(float x) {
        float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

void lowpass(Buffer& b, float hz, float q = 0.707f);
void highpass(Buffer& b, float hz, float q = 0.707f);
void bandpass(Buffer& b, float hz, float q);

// ---- Sources ----
Buffer whiteNoise(Rng& rng, size_t n);
Buffer brownNoise(Rng& rng, size_t n);  // integrated white noise, levelled
// A sine whose frequency glides exponentially from f0 to f1 over `seconds`, shaped by `env(t)`. The
// sine comes from a rotating phasor re-aimed every 16 samples: no sin() per sample.
template <class Env>
void addSweep(Buffer& b, size_t start, double seconds, float f0, float f1, float amp, Env env) {
    const size_t n = std::min(samples(seconds), b.size() > start ? b.size() - start : 0);
    const float ratio = std::pow(f1 / f0, 1.0f / float(std::max<size_t>(1, samples(seconds))));
    float f = f0, x = 1, y = 0, c = 1, s = 0;
    for (size_t i = 0; i < n; i++) {
        if ((i & 15) == 0) {
            c = std::cos(kTau * f / kRate);
            s = std::sin(kTau * f / kRate);
            const float m = 1.0f / std::sqrt(x * x + y * y);
            x *= m;
            y *= m;
        }
        const float nx = x * c - y * s;
        y = x * s + y * c;
        x = nx;
        f *= ratio;
        b[start + i] += amp * env(float(i) / kRate) * y;
    }
}
// A struck partial at one pitch: linear attack, exponential decay, stopped once it is 60 dB down (or
// after `maxSeconds`). Phasor and decay are both recursive, so it costs a few multiplies a sample.
void addPartial(Buffer& b, size_t start, float freq, float amp, float attack, float tau, double maxSeconds = 1e9);
// Band-limited-enough sawtooth (polyBLEP) and square, for pads and buzzes.
float polyBlep(float t, float dt);
struct Saw {
    float phase = 0;
    float next(float hz) {
        const float dt = hz * (1.0f / kRate);
        float v = 2.0f * phase - 1.0f - polyBlep(phase, dt);
        phase += dt;
        if (phase >= 1) phase -= 1;
        return v;
    }
};

// ---- Mixing and shaping ----
// Adds `src` * gain into `dst` at `start`; with `wrap` the part past the end folds onto the start
// (events on a loop that ring over its end).
void mixInto(Buffer& dst, const Buffer& src, size_t start, float gain = 1.0f, bool wrap = false);
void scale(Buffer& b, float g);
// Scales so the largest magnitude is `peak`.
void normalize(Buffer& b, float peak);
void fadeIn(Buffer& b, double seconds);
void fadeOut(Buffer& b, double seconds);
float peak(const Buffer& b);
float rms(const Buffer& b);
// Soft saturation, for boom and grit without hard clipping.
void saturate(Buffer& b, float drive);

// A small Schroeder room (four combs, two all-passes): `size` 0..1 sets the delay lengths, `decay`
// seconds the ring, `wet` the mix. Dark: the combs are damped.
void reverb(Buffer& b, float size, float decay, float wet, float damp = 0.4f);

// Loops: the dry signal of one period is processed after a pre-roll of its own last `preroll` seconds,
// and the pre-roll is dropped, so every filter and echo carries over the loop point as it would carry
// on. `process(x, offset)` works in place; sample i of x is sample (i + offset) % n of the period, and
// anything it modulates must repeat within one period (see lfo()).
template <class Process>
Buffer seamless(const Buffer& period, double preroll, Process process) {
    const size_t n = period.size();
    const size_t m = std::min(n, samples(preroll));
    Buffer x(m + n);
    for (size_t i = 0; i < m + n; i++) x[i] = period[(i + n - m) % n];
    process(x, n - m);
    return Buffer(x.begin() + static_cast<std::ptrdiff_t>(m), x.end());
}

// A slow modulation with whole cycles per loop of `len` samples, at buffer index i of a seamless()
// buffer whose offset is `offset`.
inline float lfo(size_t i, size_t offset, size_t len, float cycles, float phase = 0) {
    return std::sin(kTau * (cycles * float((i + offset) % len) / float(len) + phase));
}

}  // namespace moat::synth
