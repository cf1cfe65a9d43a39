#pragma once
// What the audio service asks of a sound device. Each playing sound is a voice: a clip with its gain,
// pitch, loop flag and place. The service owns the game-side state (sources, listener); a device only
// plays voices. Two devices implement it: OpenAL Soft and the null device (headless runs and tests).
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/math/math.h"

namespace moat {

using VoiceId = uint64_t;  // 0: no voice

// Both models hold full volume inside minDistance and stop changing past maxDistance (OpenAL's clamped
// models, so the null device predicts what the real one does).
enum class Rolloff : uint8_t {
    Inverse,  // minDistance / distance: halves with each doubling of the distance
    Linear,   // a straight line from full volume at minDistance to silence at maxDistance
};

struct VoiceParams {
    float gain = 1;   // the source volume times a one-shot's scale, 0..1
    float pitch = 1;  // playback speed (and so length: a clip at pitch 2 ends twice as fast)
    bool loop = false;
    float spatialBlend = 0;  // 0: heard flat and centred (music, UI); 1: placed in the world
    float minDistance = 1;
    float maxDistance = 500;
    Rolloff rolloff = Rolloff::Inverse;
    Vec3 position{0, 0, 0};
    bool ignorePause = false;  // keeps playing while the listener is paused (pause-menu clicks)
};

struct VoiceStart {
    AudioClipPtr clip;
    VoiceParams params;
    std::string_view objectName;  // for the null device's record
    bool oneShot = false;
    double gameTime = 0;  // when it started, on the scaled clock
    double realTime = 0;  // and on the unscaled one
};

// The gain that distance alone gives a source at `distance` from the listener, before its volume. The
// spatial blend scales the model's roll-off: 0 gives no attenuation (2D), 1 the full model (3D).
float distanceGain(const VoiceParams& p, float distance);

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual const char* name() const = 0;

    virtual VoiceId play(const VoiceStart& start) = 0;
    virtual void stop(VoiceId v) = 0;
    // Pauses or resumes one voice (AudioSource::pause / unPause).
    virtual void setVoicePaused(VoiceId v, bool paused) = 0;
    virtual void setParams(VoiceId v, const VoiceParams& p) = 0;
    // True from play until the clip ends (never for a loop) or the voice is stopped; false while the
    // voice itself is paused, true while only the listener is paused.
    virtual bool isPlaying(VoiceId v) const = 0;
    // Seconds into the clip (in clip time, so pitch 2 advances it twice as fast).
    virtual double time(VoiceId v) const = 0;

    virtual void setListener(const Vec3& position, const Vec3& forward, const Vec3& up) = 0;
    virtual void setListenerVolume(float v) = 0;
    // Pauses every voice that does not ignore the pause.
    virtual void setListenerPaused(bool paused) = 0;

    // Once per frame: `gameTime` is the scaled clock, `realTime` the unscaled one.
    virtual void update(double gameTime, double realTime) = 0;
    // Finishes any recording (flushes and closes the file). Called before the device goes.
    virtual void finish() {}
};

}  // namespace moat
