/*
 * Builds sounds as plain float arrays: sources fill or add to a buffer, then filters, fades,
 * saturation and reverb rework it in place. Times and pitches become per-sample steps through
 * kRate, so a buffer carries no rate of its own. The buffer filters and the reverb start from
 * silence on each call and keep nothing afterwards. Noise advances the caller's Rng, so the order
 * of calls decides which noise a sound gets. Nothing limits levels while mixing; normalize()
 * brings the peak to a known value.
 */
#include "content/assets/sounds/synth.h"

#include <algorithm>

namespace moat::synth {

Rng Rng::forName(std::string_view name) {
    uint64_t h = 1469598103934665603ull;
    // Bytes are read as unsigned so that characters above 127 hash alike whether or not the
    // platform's char is signed.
    for (unsigned char c : name) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return Rng(h);
}

float arEnv(float t, float attack, float release, float len) {
    if (t < 0 || t > len) return 0;
    float a = attack > 0 ? std::min(1.0f, t / attack) : 1.0f;
    float r = release > 0 ? std::min(1.0f, (len - t) / release) : 1.0f;
    // The lower ramp wins, so a note shorter than attack plus release peaks below 1 instead of
    // jumping. With len 1, attack 0.1, release 0.2 and t 0.9, a is 1 and r is 0.5, giving 0.5.
    return std::min(a, r);
}

namespace {
struct Coeffs {
    float w, cw, sw, alpha;
};
Coeffs prep(float hz, float q) {
    // The cap is 9922.5 Hz, below the 11025 Hz Nyquist limit, where the sine and so alpha would
    // reach zero and leave the filter ringing without decay.
    hz = std::clamp(hz, 10.0f, 0.45f * kRate);
    Coeffs c;
    c.w = kTau * hz / kRate;
    c.cw = std::cos(c.w);
    c.sw = std::sin(c.w);
    c.alpha = c.sw / (2.0f * std::max(q, 0.05f));
    return c;
}
}  // namespace

void Biquad::lowpass(float hz, float q) {
    Coeffs c = prep(hz, q);
    const float a0 = 1 + c.alpha;
    // Dividing by a0 here is why Biquad::run() has no a0 term. Only coefficients are written, so a
    // filter can be retuned mid-signal without losing its delay state.
    b0 = (1 - c.cw) / 2 / a0;
    b1 = (1 - c.cw) / a0;
    b2 = b0;
    a1 = -2 * c.cw / a0;
    a2 = (1 - c.alpha) / a0;
}

void Biquad::highpass(float hz, float q) {
    Coeffs c = prep(hz, q);
    const float a0 = 1 + c.alpha;
    b0 = (1 + c.cw) / 2 / a0;
    // The three b terms sum to zero, which removes a constant offset entirely.
    b1 = -(1 + c.cw) / a0;
    b2 = b0;
    a1 = -2 * c.cw / a0;
    a2 = (1 - c.alpha) / a0;
}

void Biquad::bandpass(float hz, float q) {
    Coeffs c = prep(hz, q);
    const float a0 = 1 + c.alpha;
    b0 = c.alpha / a0;
    b1 = 0;
    b2 = -c.alpha / a0;
    a1 = -2 * c.cw / a0;
    a2 = (1 - c.alpha) / a0;
}

void lowpass(Buffer& b, float hz, float q) {
    Biquad f;
    f.lowpass(hz, q);
    for (float& x : b) x = f.run(x);
}
void highpass(Buffer& b, float hz, float q) {
    Biquad f;
    f.highpass(hz, q);
    for (float& x : b) x = f.run(x);
}
void bandpass(Buffer& b, float hz, float q) {
    Biquad f;
    f.bandpass(hz, q);
    for (float& x : b) x = f.run(x);
}

Buffer whiteNoise(Rng& rng, size_t n) {
    Buffer b(n);
    for (float& x : b) x = rng.bipolar();
    return b;
}

Buffer brownNoise(Rng& rng, size_t n) {
    Buffer b(n);
    // Steps of at most 0.15 against a leak of 0.015 bound z by 0.15 / 0.015 = 10, so the noise can
    // go well past 1.
    float z = 0;
    for (float& x : b) {
        z = 0.985f * z + 0.15f * rng.bipolar();  // leaky, so it never wanders off
        x = z;
    }
    return b;
}

void addPartial(Buffer& b, size_t start, float freq, float amp, float attack, float tau, double maxSeconds) {
    if (start >= b.size() || tau <= 0) return;
    const double life = std::min(maxSeconds, double(attack) + 6.9 * tau);
    const size_t n = std::min(samples(life), b.size() - start);
    const size_t na = samples(attack);
    const float c = std::cos(kTau * freq / kRate), s = std::sin(kTau * freq / kRate);
    const float fall = std::exp(-1.0f / (tau * kRate));
    float x = 1, y = 0, e = 0;
    for (size_t i = 0; i < n; i++) {
        // With a zero attack na is 0, so the first sample takes the i == na branch and the
        // division by na is not reached.
        if (i < na) {
            e = float(i) / float(na);
        } else if (i == na) {
            e = 1;
        } else {
            e *= fall;
        }
        const float nx = x * c - y * s;
        y = x * s + y * c;
        x = nx;
        // Rounding slowly changes the phasor's length, and with it the loudness, so it is pulled
        // back to 1 every 1024 samples.
        if ((i & 1023) == 1023) {
            const float m = 1.0f / std::sqrt(x * x + y * y);
            x *= m;
            y *= m;
        }
        b[start + i] += amp * e * y;
    }
}

float polyBlep(float t, float dt) {
    // Rounds off the sawtooth's jump within one step dt either side of the wrap. At phase 0 this
    // returns -1, so Saw gives -1 + 1 = 0, halfway through the jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

void mixInto(Buffer& dst, const Buffer& src, size_t start, float gain, bool wrap) {
    const size_t n = dst.size();
    if (n == 0) return;
    for (size_t i = 0; i < src.size(); i++) {
        size_t k = start + i;
        if (k >= n) {
            if (!wrap) break;
            // Modulo rather than one subtraction, so a source longer than the loop can fold
            // several times. With n 100 and start 95, source sample 5 lands on index 0.
            k %= n;
        }
        dst[k] += gain * src[i];
    }
}

void scale(Buffer& b, float g) {
    for (float& x : b) x *= g;
}

float peak(const Buffer& b) {
    float p = 0;
    for (float x : b) p = std::max(p, std::fabs(x));
    return p;
}

float rms(const Buffer& b) {
    if (b.empty()) return 0;
    double s = 0;
    for (float x : b) s += double(x) * x;
    return static_cast<float>(std::sqrt(s / double(b.size())));
}

void normalize(Buffer& b, float target) {
    const float p = peak(b);
    // A silent buffer is left as it is, since dividing by its peak would give infinities or NaN.
    if (p > 1e-9f) scale(b, target / p);
}

void fadeIn(Buffer& b, double seconds) {
    const size_t n = std::min(b.size(), samples(seconds));
    for (size_t i = 0; i < n; i++) b[i] *= float(i) / float(n);
}

void fadeOut(Buffer& b, double seconds) {
    const size_t n = std::min(b.size(), samples(seconds));
    for (size_t i = 0; i < n; i++) b[b.size() - 1 - i] *= float(i) / float(n);
}

void saturate(Buffer& b, float drive) {
    // Maps an input of 1 back to exactly 1 for any nonzero drive; louder input can reach at most
    // norm, about 1.04 at drive 2.
    const float norm = 1.0f / std::tanh(drive);
    for (float& x : b) x = std::tanh(x * drive) * norm;
}

void reverb(Buffer& b, float size, float decay, float wet, float damp) {
    // Mutually prime delays (samples at 22.05 kHz), scaled by the room size. Everything lives in locals
    // so the compiler keeps the four combs in registers: this loop is most of the bank's cost.
    const float combBase[4] = {1116, 1188, 1277, 1356};
    const float apBase[2] = {225, 556};
    const float s = 0.35f + 0.65f * std::clamp(size, 0.0f, 1.0f);
    size_t len[4], alen[2];
    float fb[4];
    for (int i = 0; i < 4; i++) {
        // At size 1 the first comb is 558 samples, about 25 ms; at size 0 it is 195.
        len[i] = std::max<size_t>(8, static_cast<size_t>(combBase[i] * s * 0.5f));
        // Longer combs go round less often, so each gets its own gain to fade at the same pace.
        // With 558 samples and a decay of 1 s it is about 0.84.
        fb[i] = std::pow(0.001f, float(len[i]) / (decay * kRate));  // -60 dB in `decay` seconds
    }
    for (int i = 0; i < 2; i++) alen[i] = static_cast<size_t>(apBase[i] * s * 0.5f) + 4;
    std::vector<float> mem(len[0] + len[1] + len[2] + len[3] + alen[0] + alen[1], 0.0f);
    float* c0 = mem.data();
    float* c1 = c0 + len[0];
    float* c2 = c1 + len[1];
    float* c3 = c2 + len[2];
    float* a0 = c3 + len[3];
    float* a1 = a0 + alen[0];
    size_t p0 = 0, p1 = 0, p2 = 0, p3 = 0, q0 = 0, q1 = 0;
    float s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    const float keep = damp, pass = 1 - damp, dry = 1 - wet;
    for (float& x : b) {
        const float in = x * 0.25f;
        const float y0 = c0[p0], y1 = c1[p1], y2 = c2[p2], y3 = c3[p3];
        // The low-pass sits inside the feedback path, so highs lose more on each trip and the tail
        // darkens as it fades.
        s0 = y0 * pass + s0 * keep;
        s1 = y1 * pass + s1 * keep;
        s2 = y2 * pass + s2 * keep;
        s3 = y3 * pass + s3 * keep;
        c0[p0] = in + s0 * fb[0];
        c1[p1] = in + s1 * fb[1];
        c2[p2] = in + s2 * fb[2];
        c3[p3] = in + s3 * fb[3];
        if (++p0 == len[0]) p0 = 0;
        if (++p1 == len[1]) p1 = 0;
        if (++p2 == len[2]) p2 = 0;
        if (++p3 == len[3]) p3 = 0;
        float out = (y0 + y1) + (y2 + y3);
        const float z0 = a0[q0];
        a0[q0] = out + z0 * 0.5f;
        out = z0 - out * 0.5f;
        if (++q0 == alen[0]) q0 = 0;
        const float z1 = a1[q1];
        a1[q1] = out + z1 * 0.5f;
        out = z1 - out * 0.5f;
        if (++q1 == alen[1]) q1 = 0;
        // The buffer keeps its length, so a tail rings out only if silence was left at the end.
        x = x * dry + out * wet;
    }
}

}  // namespace moat::synth
