/*
 * Plays sounds for game objects through an audio device, falling back to a silent one when none
 * can be opened. A source starts voices on the device, keeps their ids and registers itself in the
 * service's m_sounding list. Once a frame, onLateFrame passes the listener's and the moved
 * sources' positions to the device, advances it, and drops sources whose voices have ended. Volume
 * works at two levels: the listener and sound volumes are set on the device as a whole, the
 * effects volume goes into each voice's gain.
 */
#include "engine/audio/audio.h"

#include <algorithm>
#include <cstdio>

#include "engine/audio/openal_device.h"
#include "engine/scene/gameobject.h"

namespace moat {

Audio& Component::audio() const { return engine().service<Audio>(); }

// ---------------------------------------------------------------------------------------------------
// The service

namespace {
// A record path wins over the mode. Each failure is reported on stderr and ends at the silent
// device, so the caller gets a usable device in any case.
std::unique_ptr<AudioDevice> openDevice(AudioMode mode, const std::string& recordPath) {
    std::string error;
    if (!recordPath.empty()) {
        if (auto d = OpenALDevice::openRecorder(recordPath, error)) return d;
        std::fprintf(stderr, "moathouse: cannot record sound to %s (%s); playing silently\n", recordPath.c_str(),
                     error.c_str());
        return std::make_unique<NullAudioDevice>();
    }
    if (mode == AudioMode::Auto) {
        if (auto d = OpenALDevice::openPlayback(error)) return d;
        std::fprintf(stderr, "moathouse: %s; sound falls back to silence\n", error.c_str());
    }
    return std::make_unique<NullAudioDevice>();
}
}  // namespace

Audio::Audio(AudioMode mode, const std::string& recordPath) : m_device(openDevice(mode, recordPath)) {}

// A null device is replaced by the silent one, so the methods below can use m_device without a
// check.
Audio::Audio(std::unique_ptr<AudioDevice> device)
    : m_device(device ? std::move(device) : std::make_unique<NullAudioDevice>()) {}

// finish must run here, while the device still exists; the member itself is destroyed after this
// body.
Audio::~Audio() { m_device->finish(); }

double Audio::gameClock() const { return m_engine ? m_engine->time().frameTime() : 0.0; }
double Audio::realClock() const { return m_engine ? m_engine->time().unscaledTime() : 0.0; }

void Audio::setListenerVolume(float v) {
    m_listenerVolume = clamp01(v);
    // The two volumes are kept apart and multiplied only here and in setPlayerVolumes, so changing
    // one does not lose the other: 0.5 and 0.4 give 0.2.
    m_device->setListenerVolume(m_listenerVolume * m_soundVolume);
}

// Tells the m_heard callback, if one is set, how a new voice reaches the listener. The loudness
// leaves out the listener and sound volumes.
void Audio::noteStarted(const AudioSource& source, const AudioClipPtr& clip, const VoiceParams& params) {
    if (!m_heard || !clip) return;
    Heard h;
    h.clip = clip->name();
    h.object = source.gameObject().name();
    h.music = source.music;
    float loudness = params.gain;
    if (params.spatialBlend > 0) {
        const AudioListener* l = activeListener();
        const Vec3 ear = l ? l->transform().position() : Vec3(0);
        const Vec3 d = params.position - ear;
        const float dist = glm::length(d);
        // The blend mixes the flat gain with the distance gain. With gain 0.8, blend 0.5 and a
        // distance gain of 0.4: 0.8 * (0.5 + 0.5 * 0.4) = 0.56.
        loudness *= 1.0f - params.spatialBlend + params.spatialBlend * distanceGain(params, dist);
        // The direction is in the listener's own space. At almost no distance it is left unset, as
        // dividing by dist would give no usable direction.
        if (l && dist > 1e-4f) h.fromListener = l->transform().inverseTransformDirection(d / dist);
    }
    h.loudness = loudness;
    m_heard(h);
}

void Audio::setPlayerVolumes(float sound, float effects) {
    m_soundVolume = clamp01(sound);
    m_effectsVolume = clamp01(effects);
    m_device->setListenerVolume(m_listenerVolume * m_soundVolume);
    // Voices already sounding carry a gain made with the old effects volume, so each source has to
    // renew its own.
    for (AudioSource* s : m_sounding)
        if (s) s->refreshVolume();  // a source gone in this frame leaves an empty slot
}

void Audio::setPaused(bool paused) {
    m_paused = paused;
    m_device->setListenerPaused(paused);
}

// Makes an object that lives as long as its sound: marked temporary, it is destroyed by
// onLateFrame once its voices have ended. Position, clip and volume are set before play, because
// the voice starts with the values it finds then.
GameObject* Audio::playClipAtPoint(const AudioClipPtr& clip, const Vec3& position, float volume) {
    if (!clip || !m_engine) return nullptr;
    GameObject* go = m_engine->scene().createObject("One shot audio");
    go->transform().setPosition(position);
    auto* src = go->addComponent<AudioSource>();
    src->markTemporary();
    src->setClip(clip);
    src->setSpatialBlend(1);
    src->setVolume(volume);
    src->play();
    if (!src->hasVoices()) {
        // The device refused it (no voices left): nothing to wait for.
        m_engine->scene().destroy(go);
    }
    return go;
}

void Audio::addSounding(AudioSource* s) { m_sounding.push_back(s); }

void Audio::removeSounding(AudioSource* s) {
    auto it = std::find(m_sounding.begin(), m_sounding.end(), s);
    if (it != m_sounding.end()) *it = nullptr;  // compacted in onLateFrame, so iterating stays safe
}

void Audio::addListener(AudioListener* l) {
    // Removing first keeps the list free of duplicates and moves a listener that is added again to
    // the end.
    removeListener(l);
    m_listeners.push_back(l);
}

void Audio::removeListener(AudioListener* l) {
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), l), m_listeners.end());
}

void Audio::onLateFrame() {
    // 1. The listener follows its object.
    if (AudioListener* l = activeListener()) {
        const Transform& t = l->transform();
        m_device->setListener(t.position(), t.forward(), t.up());
    }
    // 2. Sounding sources follow theirs.
    for (AudioSource* s : m_sounding) {
        if (s) s->follow();
    }
    // 3. The device advances (and records).
    m_device->update(gameClock(), realClock());
    // 4. Voices that ended are let go; temporary sources that fell silent go with their objects.
    for (size_t i = 0; i < m_sounding.size(); i++) {
        AudioSource* s = m_sounding[i];
        if (!s) continue;
        if (!s->pruneEnded()) {
            // The slot is emptied and the source's flag cleared together; the flag must be false
            // or the next startVoice would not register the source again.
            m_sounding[i] = nullptr;
            s->unregisteredByService();
            if (s->destroyWhenDone() && !s->gameObject().destroyed()) m_engine->scene().destroy(&s->gameObject());
        }
    }
    // Slots are only emptied while the list is walked and closed up here, after the loops, so no
    // index shifts under them.
    m_sounding.erase(std::remove(m_sounding.begin(), m_sounding.end(), nullptr), m_sounding.end());
}

// ---------------------------------------------------------------------------------------------------
// Sources

AudioSource::~AudioSource() { unregister(); }

bool AudioSource::canSound() const {
    return enabled() && !destroyed() && !gameObject().destroyed() && gameObject().activeInHierarchy();
}

VoiceParams AudioSource::params(float scale, bool loop) const {
    VoiceParams p;
    // Music is not touched by the effects volume. Before its first voice a source has no m_audio,
    // and the factor is 1.
    const float effects = m_audio && !music ? m_audio->effectsVolume() : 1.0f;
    // For example volume 0.5, scale 0.8 and effects 0.5 give 0.2.
    p.gain = clamp01(m_volume * scale * effects);
    p.pitch = m_pitch;
    p.loop = loop;
    p.spatialBlend = m_spatialBlend;
    p.minDistance = m_minDistance;
    p.maxDistance = m_maxDistance;
    p.rolloff = m_rolloff;
    p.position = transform().position();
    p.ignorePause = ignoreListenerPause;
    return p;
}

// Sends the present settings to all voices of this source. One-shots keep the scale they were
// started with and do not loop, whatever m_loop says. Before the first voice there is nothing to
// update.
void AudioSource::pushParams() {
    if (!m_audio) return;
    AudioDevice& d = m_audio->device();
    if (m_main) d.setParams(m_main, params(1.0f, m_loop));
    for (auto& o : m_oneShots) d.setParams(o.id, params(o.scale, false));
}

void AudioSource::startVoice(const AudioClipPtr& clip, float scale, bool oneShot) {
    // Must come before params, which reads the effects volume through m_audio.
    if (!m_audio) m_audio = &audio();
    VoiceStart st;
    st.clip = clip;
    st.params = params(scale, oneShot ? false : m_loop);
    st.objectName = gameObject().name();
    st.oneShot = oneShot;
    st.gameTime = m_audio->gameClock();
    st.realTime = m_audio->realClock();
    const VoiceId id = m_audio->device().play(st);
    trace().emit(TraceCat::Audio, [&] {
        return TraceData()
            .field("event", oneShot ? "playOneShot" : "play")
            .field("clip", clip->name())
            .field("object", gameObject().name())
            .field("volume", static_cast<double>(st.params.gain));
    });
    // An id of 0 means the device refused the voice. The trace above has it as a play all the
    // same, but the source does not register for it.
    if (!id) return;
    m_audio->noteStarted(*this, clip, st.params);
    if (oneShot) {
        m_oneShots.push_back(OneShot{id, scale});
    } else {
        m_main = id;
    }
    // The voice already starts at the present position, so follow need not send anything until the
    // transform changes.
    m_followStamp = transform().changeStamp();
    // One entry in the service's list serves all voices of the source, however many overlap.
    if (!m_registered) {
        m_registered = true;
        m_audio->addSounding(this);
    }
}

// Ends the voices but leaves the source in the service's list; a later onLateFrame finds it
// without voices and takes it out.
void AudioSource::stopVoices() {
    if (!m_audio) return;
    AudioDevice& d = m_audio->device();
    if (m_main) d.stop(m_main);
    for (auto& o : m_oneShots) d.stop(o.id);
    m_main = 0;
    m_oneShots.clear();
}

// Leaves no pointer to this source in the service. It runs from onDestroy and again from the
// destructor; the second call finds no voices and a cleared flag, and does nothing.
void AudioSource::unregister() {
    stopVoices();
    if (m_registered && m_audio) m_audio->removeSounding(this);
    m_registered = false;
}

void AudioSource::unregisteredByService() { m_registered = false; }

// A new clip silences the main voice and does not start by itself; play must be called. One-shots
// go on, and setting the same clip again leaves the sound running.
void AudioSource::setClip(AudioClipPtr clip) {
    if (clip == m_clip) return;
    m_clip = std::move(clip);
    if (m_main && m_audio) {
        m_audio->device().stop(m_main);
        m_main = 0;
    }
}

void AudioSource::setVolume(float v) {
    m_volume = clamp01(v);
    pushParams();
}
void AudioSource::setPitch(float p) {
    m_pitch = std::clamp(p, 0.0f, 8.0f);
    pushParams();
}
void AudioSource::setLoop(bool loop) {
    m_loop = loop;
    pushParams();
}
void AudioSource::setSpatialBlend(float b) {
    m_spatialBlend = clamp01(b);
    pushParams();
}
void AudioSource::setMinDistance(float d) {
    m_minDistance = std::max(0.0f, d);
    pushParams();
}
void AudioSource::setMaxDistance(float d) {
    m_maxDistance = std::max(0.0f, d);
    pushParams();
}
void AudioSource::setRolloff(Rolloff r) {
    m_rolloff = r;
    pushParams();
}

// Starts the clip from the beginning: a main voice still held is stopped first, as m_main has room
// for one id. Without a clip it still stops that voice and resumes paused one-shots.
void AudioSource::play() {
    if (!canSound()) return;
    if (m_main && m_audio) {
        m_audio->device().stop(m_main);
        m_main = 0;
    }
    if (m_paused) {
        // Playing again resumes the one-shots that were paused with the source.
        m_paused = false;
        for (auto& o : m_oneShots) m_audio->device().setVoicePaused(o.id, false);
    }
    if (m_clip) startVoice(m_clip, 1.0f, false);
}

// Lays a voice over whatever is sounding; the main voice and m_clip stay as they are, so calls can
// overlap.
void AudioSource::playOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (!canSound() || !clip) return;
    startVoice(clip, clamp01(volumeScale), true);
}

void AudioSource::stop() {
    stopVoices();
    m_paused = false;
}

void AudioSource::pause() {
    // m_paused is set only past this check, which is why play can use m_audio without testing it
    // when m_paused is true.
    if (!m_audio || !hasVoices()) return;
    m_paused = true;
    AudioDevice& d = m_audio->device();
    if (m_main) d.setVoicePaused(m_main, true);
    for (auto& o : m_oneShots) d.setVoicePaused(o.id, true);
}

void AudioSource::unPause() {
    if (!canSound() || !m_paused || !m_audio) return;
    m_paused = false;
    AudioDevice& d = m_audio->device();
    if (m_main) d.setVoicePaused(m_main, false);
    for (auto& o : m_oneShots) d.setVoicePaused(o.id, false);
}

bool AudioSource::isPlaying() const {
    if (!m_audio) return false;
    AudioDevice& d = m_audio->device();
    if (m_main && d.isPlaying(m_main)) return true;
    for (auto& o : m_oneShots) {
        if (d.isPlaying(o.id)) return true;
    }
    return false;
}

// Position of the main voice alone; one-shots do not count, and without a main voice it is 0.
float AudioSource::time() const {
    if (!m_audio || !m_main) return 0.0f;
    return static_cast<float>(m_audio->device().time(m_main));
}

// Lets go of voices that have ended and answers whether any are left; on false the service drops
// the source.
bool AudioSource::pruneEnded() {
    if (!m_audio) return false;
    // Paused voices are not tested for their end, so a paused source keeps them and stays
    // registered.
    if (m_paused) return hasVoices();
    AudioDevice& d = m_audio->device();
    if (m_main && !d.isPlaying(m_main)) {
        d.stop(m_main);
        m_main = 0;
    }
    // The predicate also stops the ended voice on the device; remove_if asks it once per element,
    // so each is stopped once.
    m_oneShots.erase(std::remove_if(m_oneShots.begin(), m_oneShots.end(),
                                    [&](const OneShot& o) {
                                        if (d.isPlaying(o.id)) return false;
                                        d.stop(o.id);
                                        return true;
                                    }),
                     m_oneShots.end());
    return hasVoices();
}

void AudioSource::follow() {
    // A fully flat sound does not depend on position. The stamp is left alone here, so if the
    // blend is raised later, a move made meanwhile is still noticed.
    if (m_spatialBlend <= 0) return;
    const uint64_t stamp = transform().changeStamp();
    if (stamp == m_followStamp) return;
    m_followStamp = stamp;
    pushParams();
}

// Sets a value by its property name. Going through the setters keeps the clamping and updates
// sounding voices; false means the name is not known here.
bool AudioSource::setFloatProperty(std::string_view name, float value) {
    if (name == "AudioSource.volume") {
        setVolume(value);
        return true;
    }
    if (name == "AudioSource.pitch") {
        setPitch(value);
        return true;
    }
    return false;
}

bool AudioSource::getFloatProperty(std::string_view name, float& value) const {
    if (name == "AudioSource.volume") {
        value = m_volume;
        return true;
    }
    if (name == "AudioSource.pitch") {
        value = m_pitch;
        return true;
    }
    return false;
}

void AudioSource::onEnable() {
    // This happens at each enabling, not just the first, and since onDisable stops the voices, the
    // clip starts from its beginning.
    if (playOnAwake && m_clip) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::onDestroy() {
    stop();
    unregister();
}

// ---------------------------------------------------------------------------------------------------
// Listener

void AudioListener::onEnable() { audio().addListener(this); }
// Removing a listener that is not in the list does nothing, so being disabled and then destroyed
// is fine.
void AudioListener::onDisable() { audio().removeListener(this); }
void AudioListener::onDestroy() { audio().removeListener(this); }

}  // namespace moat
