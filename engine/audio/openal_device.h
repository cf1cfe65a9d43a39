#pragma once
// The OpenAL Soft device: positional voices, listener orientation, clamped inverse or linear distance
// models. It opens either the system's playback device or a loopback device that renders the mix in
// step with the game's unscaled clock into a WAV file (`--audio-out`), which needs no sound card.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/wav.h"

namespace moat {

class OpenALDevice : public AudioDevice {
public:
    // The default playback device; null (with the reason) when none opens.
    static std::unique_ptr<OpenALDevice> openPlayback(std::string& error);
    // A loopback device whose mix is written to `wavPath` (stereo, 16-bit, 44.1 kHz).
    static std::unique_ptr<OpenALDevice> openRecorder(const std::string& wavPath, std::string& error);
    ~OpenALDevice() override;

    const char* name() const override { return m_loopback ? "openal-loopback" : "openal"; }
    VoiceId play(const VoiceStart& start) override;
    void stop(VoiceId v) override;
    void setVoicePaused(VoiceId v, bool paused) override;
    void setParams(VoiceId v, const VoiceParams& p) override;
    bool isPlaying(VoiceId v) const override;
    double time(VoiceId v) const override;
    void setListener(const Vec3& position, const Vec3& forward, const Vec3& up) override;
    void setListenerVolume(float v) override;
    void setListenerPaused(bool paused) override;
    void update(double gameTime, double realTime) override;
    void finish() override;

    static constexpr int kRecordRate = 44100;
    static constexpr size_t kMaxVoices = 200;  // OpenAL Soft offers 256 sources by default

private:
    OpenALDevice() = default;
    bool initContext(const int* attributes, std::string& error);
    void makeCurrent() const;
    unsigned bufferFor(const AudioClipPtr& clip);
    void apply(unsigned source, const VoiceParams& p);
    void render(size_t frames);

    struct Voice {
        unsigned source = 0;
        AudioClipPtr clip;
        VoiceParams params;
        bool paused = false;        // by the source
        bool heldByListener = false;  // paused by the listener pause
    };
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        unsigned id = 0;
    };
    // ALCdevice* and ALCcontext*, kept opaque so the OpenAL headers stay out of this one.
    void* m_device = nullptr;
    void* m_context = nullptr;
    bool m_loopback = false;
    bool m_floatBuffers = false;
    bool m_perSourceModel = false;
    std::unordered_map<VoiceId, Voice> m_voices;
    std::unordered_map<const AudioClip*, Buffer> m_buffers;
    std::vector<unsigned> m_freeSources;
    VoiceId m_next = 1;
    bool m_listenerPaused = false;
    // Recording.
    WavWriter m_wav;
    uint64_t m_rendered = 0;
    double m_recordStart = -1;
    std::vector<float> m_mix;
    int m_sweep = 0;
};

}  // namespace moat
