#pragma once
// The audio service: sources on scene objects play clips through a device, the listener on the
// active camera hears them. Phase 6 (after lateUpdate) moves sounding sources and the listener with
// their objects and advances the device.
//
//   Audio(AudioMode::Auto)   OpenAL Soft's playback device, or the null device with one line on
//                            stderr when no device opens
//   Audio(AudioMode::None)   the null device (headless runs, tests, `--audio none`)
//   Audio(mode, "run.wav")   OpenAL Soft's loopback device rendering the mix into run.wav in step with
//                            the unscaled clock (`--audio-out`); nothing reaches the speakers
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/null_device.h"
#include "engine/scene/component.h"

namespace moat {

class AudioSource;
class AudioListener;

enum class AudioMode { Auto, None };

class Audio : public Service {
public:
    static constexpr int kOrder = 50;

    explicit Audio(AudioMode mode = AudioMode::None, const std::string& recordPath = {});
    // A device made by the caller (tests with a scripted device).
    explicit Audio(std::unique_ptr<AudioDevice> device);
    ~Audio() override;

    int order() const override { return kOrder; }
    void onLateFrame() override;

    AudioDevice& device() { return *m_device; }
    const char* deviceName() const { return m_device->name(); }
    // The null device when that is what plays (tests ask it what sounded); otherwise null.
    NullAudioDevice* nullDevice() { return dynamic_cast<NullAudioDevice*>(m_device.get()); }

    // Master volume of everything heard, clamped to 0..1. Films and scenes fade it.
    void setListenerVolume(float v);
    float listenerVolume() const { return m_listenerVolume; }
    // The player's own volumes, each 0..1 and kept across scenes: `sound` scales everything heard
    // (on top of the listener volume), `effects` every source but music (AudioSource::music).
    void setPlayerVolumes(float sound, float effects);
    float soundVolume() const { return m_soundVolume; }
    float effectsVolume() const { return m_effectsVolume; }
    // Pauses every sound except those of sources that ignore the listener pause (pause-menu clicks).
    void setPaused(bool paused);
    bool paused() const { return m_paused; }

    // Plays `clip` once at `position` on a temporary object named "One shot audio", fully 3D, which is
    // destroyed when the clip has ended. Returns that object (null without a clip).
    GameObject* playClipAtPoint(const AudioClipPtr& clip, const Vec3& position, float volume = 1.0f);

    // The listener that hears: the one enabled last. Null when there is none (sounds are then heard
    // from wherever the last listener was, the origin at first).
    AudioListener* activeListener() const { return m_listeners.empty() ? nullptr : m_listeners.back(); }

    // A sound that starts, as the listener hears it at that moment: for captions. `loudness` is the
    // source's gain after distance (0..1, before the listener and player volumes), `fromListener`
    // the direction to it in the listener's own frame (x right, z ahead; zero for a 2D sound).
    struct Heard {
        std::string clip;
        std::string object;
        float loudness = 0;
        Vec3 fromListener{0, 0, 0};
        bool music = false;
    };
    // One observer (null: none); told of every voice that starts.
    void setHeardObserver(std::function<void(const Heard&)> observer) { m_heard = std::move(observer); }
    void noteStarted(const AudioSource& source, const AudioClipPtr& clip, const VoiceParams& params);

    // Closes the recording, if any (also done when the service goes).
    void finishRecording() { m_device->finish(); }

    // Component side.
    void addSounding(AudioSource* s);
    void removeSounding(AudioSource* s);
    void addListener(AudioListener* l);
    void removeListener(AudioListener* l);
    double gameClock() const;
    double realClock() const;

private:
    std::unique_ptr<AudioDevice> m_device;
    std::vector<AudioSource*> m_sounding;  // sources with at least one voice
    std::vector<AudioListener*> m_listeners;
    float m_listenerVolume = 1;
    float m_soundVolume = 1, m_effectsVolume = 1;
    std::function<void(const Heard&)> m_heard;
    bool m_paused = false;
    bool m_inLateFrame = false;
};

// Plays clips from its object's position. Calls on a source whose object is hidden (or that is
// disabled) do nothing, and hiding the object stops every sound of the source.
class AudioSource : public Component {
public:
    ~AudioSource() override;

    // Plays the clip each time the object is shown (onEnable).
    bool playOnAwake = false;
    // Keeps sounding while the listener is paused: for sounds of the pause menu itself.
    bool ignoreListenerPause = false;
    // Music: the player's effects volume leaves it alone (the music has its own switch).
    bool music = false;

    const AudioClipPtr& clip() const { return m_clip; }
    // A different clip stops what the source is playing of the old one (one-shots go on).
    void setClip(AudioClipPtr clip);
    float volume() const { return m_volume; }
    void setVolume(float v);  // clamped to 0..1
    float pitch() const { return m_pitch; }
    void setPitch(float p);  // clamped to 0..8 (0 freezes the sound)
    bool loop() const { return m_loop; }
    void setLoop(bool loop);
    float spatialBlend() const { return m_spatialBlend; }
    void setSpatialBlend(float b);  // clamped to 0..1
    float minDistance() const { return m_minDistance; }
    void setMinDistance(float d);
    float maxDistance() const { return m_maxDistance; }
    void setMaxDistance(float d);
    Rolloff rolloff() const { return m_rolloff; }
    void setRolloff(Rolloff r);

    // Plays the clip from its start (a clip already playing restarts).
    void play();
    // Plays `clip` once on top of whatever the source plays, at volume() * volumeScale; it does not
    // interrupt the main clip and a second one layers over the first.
    void playOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
    // Stops the main clip and every one-shot.
    void stop();
    void pause();
    void unPause();
    // True while the main clip or a one-shot sounds (false while paused).
    bool isPlaying() const;
    // Seconds into the main clip.
    float time() const;

    bool setFloatProperty(std::string_view name, float value) override;
    bool getFloatProperty(std::string_view name, float& value) const override;

    // Service side.
    bool hasVoices() const { return m_main != 0 || !m_oneShots.empty(); }
    // Drops voices that have ended; returns whether any remain.
    bool pruneEnded();
    void follow();
    bool destroyWhenDone() const { return m_destroyWhenDone; }
    void markTemporary() { m_destroyWhenDone = true; }
    bool pausedBySource() const { return m_paused; }
    // The player's volumes changed: the voices take the new gain.
    void refreshVolume() { pushParams(); }
    void unregisteredByService();

protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    bool canSound() const;
    VoiceParams params(float scale, bool loop) const;
    void pushParams();
    void startVoice(const AudioClipPtr& clip, float scale, bool oneShot);
    void stopVoices();
    void unregister();

    AudioClipPtr m_clip;
    float m_volume = 1, m_pitch = 1, m_spatialBlend = 0, m_minDistance = 1, m_maxDistance = 500;
    Rolloff m_rolloff = Rolloff::Inverse;
    bool m_loop = false;
    bool m_paused = false;
    bool m_registered = false;
    bool m_destroyWhenDone = false;
    VoiceId m_main = 0;
    struct OneShot {
        VoiceId id;
        float scale;
    };
    std::vector<OneShot> m_oneShots;
    uint64_t m_followStamp = ~0ull;
    Audio* m_audio = nullptr;  // the service, once the source has sounded
};

// The ears: put one on the camera object. The one enabled last is the one that hears.
class AudioListener : public Component {
protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
};

}  // namespace moat
