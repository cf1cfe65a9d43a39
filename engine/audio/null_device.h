#pragma once
// The device of headless runs and tests: no sound, but every voice advances in game time (so a clip
// "ends" when it would have) and every play is recorded, so tests can ask what sounded.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_device.h"

namespace moat {

struct PlayRecord {
    std::string clip;
    std::string object;
    double time = 0;  // game time of the play
    float volume = 0;  // the voice's gain when it started (source volume times the one-shot scale)
    bool oneShot = false;
    Vec3 position{0, 0, 0};
    float spatialBlend = 0;
};

// A voice still sounding (or paused), as the null device sees it now.
struct VoiceInfo {
    VoiceId id = 0;
    std::string clip;
    std::string object;
    float gain = 0;
    float heard = 0;  // gain after distance and listener volume: what would reach the ear
    bool paused = false;
    double time = 0;
};

class NullAudioDevice : public AudioDevice {
public:
    const char* name() const override { return "null"; }
    VoiceId play(const VoiceStart& start) override;
    void stop(VoiceId v) override;
    void setVoicePaused(VoiceId v, bool paused) override;
    void setParams(VoiceId v, const VoiceParams& p) override;
    bool isPlaying(VoiceId v) const override;
    double time(VoiceId v) const override;
    void setListener(const Vec3& position, const Vec3& forward, const Vec3& up) override;
    void setListenerVolume(float v) override { m_listenerVolume = v; }
    void setListenerPaused(bool paused) override { m_listenerPaused = paused; }
    void update(double gameTime, double realTime) override;

    // What played, in order.
    const std::vector<PlayRecord>& plays() const { return m_plays; }
    void clearPlays() { m_plays.clear(); }
    // How many plays of the clip were recorded (optionally only those by the named object).
    int playCount(std::string_view clip, std::string_view object = {}) const;
    // Voices that have not ended or been stopped, in start order.
    std::vector<VoiceInfo> voices() const;
    float listenerVolume() const { return m_listenerVolume; }
    bool listenerPaused() const { return m_listenerPaused; }
    const Vec3& listenerPosition() const { return m_listenerPos; }

private:
    struct Voice {
        AudioClipPtr clip;
        VoiceParams params;
        std::string object;
        double pos = 0;        // seconds into the clip
        double lastClock = 0;  // the clock reading it was last advanced to
        bool paused = false;
        bool ended = false;
    };
    bool frozen(const Voice& v) const { return v.paused || (m_listenerPaused && !v.params.ignorePause); }
    std::unordered_map<VoiceId, Voice> m_voices;
    std::vector<VoiceId> m_order;
    std::vector<PlayRecord> m_plays;
    VoiceId m_next = 1;
    double m_gameTime = 0, m_realTime = 0;
    float m_listenerVolume = 1;
    bool m_listenerPaused = false;
    Vec3 m_listenerPos{0, 0, 0};
};

}  // namespace moat
