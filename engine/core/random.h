#pragma once
// Seeded random draws. Whole-number ranges include both ends.
#include <cstdint>

namespace moat {

class Random {
public:
    explicit Random(uint64_t seed = 1) { reseed(seed); }
    void reseed(uint64_t seed);
    uint64_t seed() const { return m_seed; }
    // A whole number from lo to hi, both included (hi < lo swaps them).
    int range(int lo, int hi);
    // A decimal in [lo, hi].
    float range(float lo, float hi);
    // A decimal in [0, 1].
    float value();
    uint64_t next();

private:
    uint64_t m_seed = 1;
    uint64_t m_state[4] = {};
};

}  // namespace moat
