/*
 * Computes the volume left after distance and spatial blend.
 */
#include "engine/audio/audio_device.h"

#include <algorithm>

namespace moat {

float distanceGain(const VoiceParams& p, float distance) {
    const float blend = clamp01(p.spatialBlend);
    if (blend <= 0) return 1.0f;
    const float lo = std::max(p.minDistance, 1e-4f);
    // A maximum below the minimum is raised to it.
    const float hi = std::max(p.maxDistance, lo);
    const float d = std::clamp(distance, lo, hi);
    if (p.rolloff == Rolloff::Linear) {
        if (hi <= lo) return 1.0f;
        return std::clamp(1.0f - blend * (d - lo) / (hi - lo), 0.0f, 1.0f);
    }
    // With minimum 1 and distance 4, blend 1 gives 0.25 and blend 0.5 gives 0.4.
    return lo / (lo + blend * (d - lo));
}

}  // namespace moat
