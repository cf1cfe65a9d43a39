#pragma once
// A sound as the game plays it: one channel of PCM samples at a sample rate. Clips are immutable once
// made and shared by every source that plays them (the sound bank builds them all at load).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace moat {

class AudioClip {
public:
    // Float samples in -1..1 (values outside are clipped when the clip is uploaded or mixed).
    AudioClip(std::string name, std::vector<float> samples, int sampleRate);
    // 16-bit samples, converted once.
    static std::shared_ptr<const AudioClip> fromInt16(std::string name, const std::vector<int16_t>& samples,
                                                      int sampleRate);

    const std::string& name() const { return m_name; }
    const std::vector<float>& samples() const { return m_samples; }
    int sampleRate() const { return m_sampleRate; }
    size_t frames() const { return m_samples.size(); }
    // Seconds of sound at pitch 1.
    double length() const { return m_sampleRate > 0 ? double(m_samples.size()) / m_sampleRate : 0.0; }
    // The samples as 16-bit PCM (for devices without float buffers and for WAV files).
    std::vector<int16_t> toInt16() const;

private:
    std::string m_name;
    std::vector<float> m_samples;
    int m_sampleRate;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

inline AudioClipPtr makeClip(std::string name, std::vector<float> samples, int sampleRate) {
    return std::make_shared<const AudioClip>(std::move(name), std::move(samples), sampleRate);
}

}  // namespace moat
