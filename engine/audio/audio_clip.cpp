/*
 * Builds immutable clips from float or 16-bit samples and converts them back to 16-bit on request.
 */
#include "engine/audio/audio_clip.h"

#include <cmath>

namespace moat {

// A rate of zero or less becomes 1, keeping length() finite.
AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : m_name(std::move(name)), m_samples(std::move(samples)), m_sampleRate(sampleRate > 0 ? sampleRate : 1) {}

std::shared_ptr<const AudioClip> AudioClip::fromInt16(std::string name, const std::vector<int16_t>& samples,
                                                      int sampleRate) {
    std::vector<float> f(samples.size());
    // Maps -32768 to exactly -1 and 32767 to just under 1.
    for (size_t i = 0; i < samples.size(); i++) f[i] = samples[i] / 32768.0f;
    return std::make_shared<const AudioClip>(std::move(name), std::move(f), sampleRate);
}

std::vector<int16_t> AudioClip::toInt16() const {
    std::vector<int16_t> out(m_samples.size());
    for (size_t i = 0; i < m_samples.size(); i++) {
        float v = m_samples[i];
        v = v > 1.0f ? 1.0f : (v < -1.0f ? -1.0f : v);
        // Scaling by 32767 keeps +1 within int16_t; -32768 therefore comes back as -32767.
        out[i] = static_cast<int16_t>(std::lrint(v * 32767.0f));
    }
    return out;
}

}  // namespace moat
