/*
 * Expands one seed into four state words and derives integer and float draws from next(); every
 * draw advances that shared state, so repeatable results need the same order of calls.
 */
#include "engine/core/random.h"

#include <utility>

namespace moat {

namespace {
uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}
uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::reseed(uint64_t seed) {
    m_seed = seed;
    uint64_t s = seed;
    for (auto& v : m_state) v = splitmix(s);
}

// xoshiro256**: fast, and the same sequence on every platform (std distributions are not).
uint64_t Random::next() {
    uint64_t* s = m_state;
    uint64_t result = rotl(s[1] * 5, 7) * 9;
    uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 45);
    return result;
}

int Random::range(int lo, int hi) {
    if (hi < lo) std::swap(lo, hi);
    // Widened to 64 bits: INT_MIN to INT_MAX gives a span of 2^32 without overflow.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
    // Rejection sampling keeps the draw uniform.
    uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
    uint64_t r;
    // For span 6 the limit is 2^64 - 4, so only the top four values are redrawn.
    do {
        r = next();
    } while (r >= limit);
    return static_cast<int>(lo + static_cast<int64_t>(r % span));
}

// The top 24 bits, 0 to 16777215, scaled so the largest gives exactly 1.
float Random::value() { return static_cast<float>((next() >> 40) * (1.0 / 16777215.0)); }

float Random::range(float lo, float hi) { return lo + (hi - lo) * value(); }

}  // namespace moat
