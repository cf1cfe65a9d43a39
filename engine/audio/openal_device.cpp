/*
 * Plays voices through OpenAL, one source per voice, and sends the mix either to the default
 * device or, through a loopback device, into a WAV file. play() finds or uploads the clip's
 * buffer, takes a recycled or new source and returns an id by which the other calls find the
 * voice. stop() and update() put the sources of finished voices on a free list for the next
 * play(). A voice's own pause and the listener's pause are separate flags, and a source runs only
 * when neither holds it. OpenAL's current context is shared state, so voice and listener calls
 * begin with makeCurrent().
 */
#include "engine/audio/openal_device.h"

#include <AL/al.h>
#include <AL/alc.h>
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#else
// The browser's OpenAL has no extension header. These are the extensions' published values; whether
// an extension is there is still asked at run time (the browser has neither loopback nor float32).
#define ALC_FORMAT_CHANNELS_SOFT 0x1990
#define ALC_FORMAT_TYPE_SOFT 0x1991
#define ALC_STEREO_SOFT 0x1501
#define ALC_FLOAT_SOFT 0x1406
#define AL_FORMAT_MONO_FLOAT32 0x10010
#define AL_SOURCE_DISTANCE_MODEL 0x200
using LPALCLOOPBACKOPENDEVICESOFT = ALCdevice* (*)(const ALCchar*);
using LPALCISRENDERFORMATSUPPORTEDSOFT = ALCboolean (*)(ALCdevice*, ALCsizei, ALCenum, ALCenum);
using LPALCRENDERSAMPLESSOFT = void (*)(ALCdevice*, ALCvoid*, ALCsizei);
#endif
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace moat {

namespace {

// ALSA and OpenAL Soft both write several lines to stderr when there is no sound card. The service
// prints its own single line about falling back, so the probe runs with stderr parked on /dev/null.
class QuietStderr {
public:
    QuietStderr() {
        // Flushed first so that text already buffered still reaches the real stderr and is not
        // lost with the probe's noise.
        std::fflush(stderr);
        m_saved = dup(STDERR_FILENO);
        int null = ::open("/dev/null", O_WRONLY);
        // The swap is made on the descriptor, not the FILE, because the libraries may write to it
        // directly. It happens only when the old descriptor was saved; otherwise stderr could not
        // be brought back.
        if (m_saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        // Whatever was buffered during the probe goes to /dev/null here, before the real stderr
        // returns.
        std::fflush(stderr);
        if (m_saved >= 0) {
            dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
        }
    }
    // A copy would restore and close the same saved descriptor a second time.
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int m_saved = -1;
};

// Our world is left-handed (+z forward); OpenAL's is right-handed. Mirroring z keeps +x on the right.
inline void toAL(const Vec3& v, float out[3]) {
    // For example (1, 2, 3) becomes (1, 2, -3). Positions and directions must both pass through
    // here, or left and right or front and back would disagree between sources and listener.
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

LPALCLOOPBACKOPENDEVICESOFT loopbackOpen() {
    return reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
}

inline ALCdevice* dev(void* p) { return static_cast<ALCdevice*>(p); }
inline ALCcontext* ctx(void* p) { return static_cast<ALCcontext*>(p); }

}  // namespace

std::unique_ptr<OpenALDevice> OpenALDevice::openPlayback(std::string& error) {
    std::unique_ptr<OpenALDevice> d(new OpenALDevice());
    {
        // Scoped to the open call alone, so stderr is back before anything else can report an
        // error.
        QuietStderr quiet;
        d->m_device = alcOpenDevice(nullptr);
    }
    if (!d->m_device) {
        error = "no sound device could be opened";
        return nullptr;
    }
    // On failure the unique_ptr runs the destructor, which copes with a half-built device: it
    // skips a missing context and still closes the device.
    if (!d->initContext(nullptr, error)) return nullptr;
    return d;
}

std::unique_ptr<OpenALDevice> OpenALDevice::openRecorder(const std::string& wavPath, std::string& error) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        error = "this OpenAL has no loopback device (ALC_SOFT_loopback)";
        return nullptr;
    }
    // This only looks up the function pointer; the device itself is opened further down, once both
    // entry points are known to exist.
    auto open = loopbackOpen();
    auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    if (!open || !supported) {
        error = "the OpenAL loopback functions are missing";
        return nullptr;
    }
    std::unique_ptr<OpenALDevice> d(new OpenALDevice());
    d->m_loopback = true;
    {
        QuietStderr quiet;
        d->m_device = open(nullptr);
    }
    if (!d->m_device) {
        error = "the OpenAL loopback device could not be opened";
        return nullptr;
    }
    if (!supported(dev(d->m_device), kRecordRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        error = "the OpenAL loopback device cannot render 44.1 kHz float stereo";
        return nullptr;
    }
    // Pairs of key and value, ended by 0. They must match the format just checked and the
    // interleaved float pairs that render() expects.
    const int attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                         ALC_FREQUENCY, kRecordRate, 0};
    if (!d->initContext(attrs, error)) return nullptr;
    // Opened last, so a device or context that fails never gets as far as touching the file at
    // wavPath.
    if (!d->m_wav.open(wavPath, 2, kRecordRate, error)) return nullptr;
    return d;
}

bool OpenALDevice::initContext(const int* attributes, std::string& error) {
    m_context = alcCreateContext(dev(m_device), attributes);
    // The context has to be current before the lines below, since alIsExtensionPresent, alEnable
    // and alDistanceModel all act on the current context.
    if (!m_context || !alcMakeContextCurrent(ctx(m_context))) {
        error = "the OpenAL context could not be created";
        return false;
    }
    m_floatBuffers = alIsExtensionPresent("AL_EXT_FLOAT32");
    m_perSourceModel = alIsExtensionPresent("AL_EXT_source_distance_model");
    if (m_perSourceModel) alEnable(AL_SOURCE_DISTANCE_MODEL);
    // The model for all sources when the per-source extension is absent; a voice asking for Linear
    // then gets the inverse curve too.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    return true;
}

OpenALDevice::~OpenALDevice() {
    // The order matters from here on: recording closed, sources deleted before the buffers they
    // may still hold (OpenAL refuses to delete a buffer in use), then the context, then its
    // device.
    finish();
    if (m_context) {
        alcMakeContextCurrent(ctx(m_context));
        for (auto& [id, v] : m_voices) {
            alSourceStop(v.source);
            alDeleteSources(1, &v.source);
        }
        if (!m_freeSources.empty()) alDeleteSources(static_cast<ALsizei>(m_freeSources.size()), m_freeSources.data());
        for (auto& [clip, b] : m_buffers) alDeleteBuffers(1, &b.id);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(ctx(m_context));
    }
    if (m_device) alcCloseDevice(dev(m_device));
}

// Returns the OpenAL buffer of a clip, uploading it on first use, or 0 on failure. The cache is
// keyed by address and holds only a weak reference, so it does not keep clips alive; the expiry
// test tells a live clip from a stale entry.
unsigned OpenALDevice::bufferFor(const AudioClipPtr& clip) {
    auto it = m_buffers.find(clip.get());
    if (it != m_buffers.end()) {
        if (!it->second.clip.expired()) return it->second.id;
        // A new clip at the address of one that is gone.
        alDeleteBuffers(1, &it->second.id);
        m_buffers.erase(it);
    }
    ALuint id = 0;
    alGenBuffers(1, &id);
    if (alGetError() != AL_NO_ERROR) return 0;
    const auto& s = clip->samples();
    if (m_floatBuffers) {
        alBufferData(id, AL_FORMAT_MONO_FLOAT32, s.data(), static_cast<ALsizei>(s.size() * sizeof(float)),
                     clip->sampleRate());
    } else {
        auto pcm = clip->toInt16();
        alBufferData(id, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)),
                     clip->sampleRate());
    }
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &id);
        return 0;
    }
    m_buffers[clip.get()] = Buffer{clip, id};
    return id;
}

// Writes all of a voice's settings to its source. Sources are recycled, so both branches set the
// relative flag, position and roll-off again; otherwise a flat sound could inherit the place of an
// earlier 3D one.
void OpenALDevice::apply(unsigned src, const VoiceParams& p) {
    alSourcef(src, AL_GAIN, clamp01(p.gain));
    // OpenAL wants a pitch above zero, so 0 is sent as 0.01, at which one second of clip lasts 100
    // seconds.
    alSourcef(src, AL_PITCH, std::clamp(p.pitch, 0.01f, 8.0f));
    alSourcei(src, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    if (p.spatialBlend <= 0) {
        // Flat and centred: at the listener, no roll-off.
        const float zero[3] = {0, 0, 0};
        alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcefv(src, AL_POSITION, zero);
        alSourcef(src, AL_ROLLOFF_FACTOR, 0.0f);
        return;
    }
    float pos[3];
    toAL(p.position, pos);
    alSourcei(src, AL_SOURCE_RELATIVE, AL_FALSE);
    alSourcefv(src, AL_POSITION, pos);
    alSourcef(src, AL_REFERENCE_DISTANCE, std::max(p.minDistance, 1e-4f));
    // Keeps the far limit from falling below the near one: min 10 with max 5 gives 10.
    alSourcef(src, AL_MAX_DISTANCE, std::max(p.maxDistance, p.minDistance));
    // The blend scales the roll-off, the way distanceGain() describes it.
    alSourcef(src, AL_ROLLOFF_FACTOR, clamp01(p.spatialBlend));
    if (m_perSourceModel) {
        alSourcei(src, AL_DISTANCE_MODEL,
                  p.rolloff == Rolloff::Linear ? AL_LINEAR_DISTANCE_CLAMPED : AL_INVERSE_DISTANCE_CLAMPED);
    }
}

VoiceId OpenALDevice::play(const VoiceStart& start) {
    makeCurrent();
    if (!start.clip || start.clip->frames() == 0) return 0;
    if (m_voices.size() >= kMaxVoices) return 0;  // everything beyond is inaudible in the din anyway
    const unsigned buffer = bufferFor(start.clip);
    if (!buffer) return 0;
    ALuint src = 0;
    if (!m_freeSources.empty()) {
        src = m_freeSources.back();
        m_freeSources.pop_back();
    } else {
        alGenSources(1, &src);
        if (alGetError() != AL_NO_ERROR) return 0;
    }
    alSourcei(src, AL_BUFFER, static_cast<ALint>(buffer));
    apply(src, start.params);
    Voice v;
    v.source = src;
    v.clip = start.clip;
    v.params = start.params;
    if (m_listenerPaused && !start.params.ignorePause) {
        // Queued, heard when the listener resumes.
        v.heldByListener = true;
        // Pausing has no effect on a source that was never started, so it is started first and
        // then paused at the beginning of the clip.
        alSourcePlay(src);
        alSourcePause(src);
    } else {
        alSourcePlay(src);
    }
    // Ids count up from 1 and are not reused, so an old id finds nothing even after its source has
    // gone to another voice, and 0 stays free to mean no voice.
    const VoiceId id = m_next++;
    m_voices.emplace(id, std::move(v));
    return id;
}

void OpenALDevice::stop(VoiceId id) {
    makeCurrent();
    auto it = m_voices.find(id);
    if (it == m_voices.end()) return;
    // Stopped before detaching, because OpenAL does not let the buffer of a playing or paused
    // source change. Detaching lets the buffer be deleted later.
    alSourceStop(it->second.source);
    alSourcei(it->second.source, AL_BUFFER, 0);
    m_freeSources.push_back(it->second.source);
    m_voices.erase(it);
}

void OpenALDevice::setVoicePaused(VoiceId id, bool paused) {
    makeCurrent();
    auto it = m_voices.find(id);
    if (it == m_voices.end()) return;
    Voice& v = it->second;
    // Resuming a voice that already runs must not reach alSourcePlay, which would restart it from
    // the beginning.
    if (v.paused == paused) return;
    v.paused = paused;
    if (paused) {
        alSourcePause(v.source);
    } else if (m_listenerPaused && !v.params.ignorePause) {
        // Resumed by its source while the listener is still paused: it is only marked, and
        // setListenerPaused(false) starts it.
        v.heldByListener = true;
    } else {
        alSourcePlay(v.source);
    }
}

void OpenALDevice::setParams(VoiceId id, const VoiceParams& p) {
    makeCurrent();
    auto it = m_voices.find(id);
    if (it == m_voices.end()) return;
    it->second.params = p;
    apply(it->second.source, p);
}

bool OpenALDevice::isPlaying(VoiceId id) const {
    makeCurrent();
    auto it = m_voices.find(id);
    if (it == m_voices.end()) return false;
    const Voice& v = it->second;
    if (v.paused) return false;
    // Held voices count as playing, so a listener pause does not look like the end of a clip.
    if (v.heldByListener) return true;
    ALint state = AL_STOPPED;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED;
}

double OpenALDevice::time(VoiceId id) const {
    makeCurrent();
    auto it = m_voices.find(id);
    // Ended voices are erased by update(), so their time reads 0, not the clip's length.
    if (it == m_voices.end()) return 0.0;
    ALfloat t = 0;
    alGetSourcef(it->second.source, AL_SEC_OFFSET, &t);
    return t;
}

void OpenALDevice::setListener(const Vec3& position, const Vec3& forward, const Vec3& up) {
    makeCurrent();
    float pos[3];
    float ori[6];
    toAL(position, pos);
    // Six floats: the forward direction first, then up.
    toAL(forward, ori);
    toAL(up, ori + 3);
    alListenerfv(AL_POSITION, pos);
    alListenerfv(AL_ORIENTATION, ori);
}

void OpenALDevice::setListenerVolume(float v) {
    makeCurrent();
    alListenerf(AL_GAIN, std::max(0.0f, v));
}

// Several engines (tests) may each hold a device; OpenAL calls go to the current context.
void OpenALDevice::makeCurrent() const {
    if (m_context && alcGetCurrentContext() != ctx(m_context)) alcMakeContextCurrent(ctx(m_context));
}

void OpenALDevice::setListenerPaused(bool paused) {
    makeCurrent();
    if (m_listenerPaused == paused) return;
    m_listenerPaused = paused;
    for (auto& [id, v] : m_voices) {
        if (v.params.ignorePause) continue;
        if (paused) {
            ALint state = AL_STOPPED;
            alGetSourcei(v.source, AL_SOURCE_STATE, &state);
            // Only sources that are really sounding are held. One that has already ended stays
            // unmarked, or the resume would play it again.
            if (state == AL_PLAYING) {
                alSourcePause(v.source);
                v.heldByListener = true;
            } else if (v.paused) {
                v.heldByListener = false;
            }
        } else if (v.heldByListener) {
            v.heldByListener = false;
            // A voice its own source paused in the meantime stays silent, and
            // setVoicePaused(false) starts it later.
            if (!v.paused) alSourcePlay(v.source);
        }
    }
}

void OpenALDevice::render(size_t frames) {
    static auto renderSamples =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!renderSamples) return;
    constexpr size_t kChunk = 4096;
    while (frames > 0) {
        // Long gaps are cut up to bound the mix buffer: 10000 frames are rendered as 4096, 4096
        // and 1808. Each frame takes two floats, left and right.
        const size_t n = std::min(frames, kChunk);
        m_mix.resize(n * 2);
        renderSamples(dev(m_device), m_mix.data(), static_cast<ALCsizei>(n));
        m_wav.writeFloat(m_mix.data(), n);
        frames -= n;
    }
}

void OpenALDevice::update(double, double realTime) {
    makeCurrent();
    if (m_loopback && m_wav.isOpen()) {
        // The loopback device only moves when we render it: render as much as the unscaled clock has
        // advanced, so the file is as long as the run and plays in step with it.
        if (m_recordStart < 0) m_recordStart = realTime;
        // Counted from the start of the recording and not per frame, so rounding does not add up.
        // At 0.5 s 22050 frames are due; if 21315 are rendered, 735 follow.
        const auto due = static_cast<uint64_t>((realTime - m_recordStart) * kRecordRate);
        if (due > m_rendered) {
            render(static_cast<size_t>(due - m_rendered));
            m_rendered = due;
        }
    }
    // Voices whose clip has ended give their source back.
    for (auto it = m_voices.begin(); it != m_voices.end();) {
        ALint state = AL_STOPPED;
        alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
        // A paused or held voice is kept whatever its source reports, since it is still expected
        // to resume.
        if (state == AL_STOPPED && !it->second.paused && !it->second.heldByListener) {
            alSourcei(it->second.source, AL_BUFFER, 0);
            m_freeSources.push_back(it->second.source);
            it = m_voices.erase(it);
        } else {
            ++it;
        }
    }
    // Now and then, drop buffers of clips nobody holds any more.
    if (++m_sweep >= 600) {
        m_sweep = 0;
        for (auto it = m_buffers.begin(); it != m_buffers.end();) {
            // Voices own their clip, so an expired clip has no voice left and its buffer is
            // attached to no source.
            if (it->second.clip.expired()) {
                alDeleteBuffers(1, &it->second.id);
                it = m_buffers.erase(it);
            } else {
                ++it;
            }
        }
    }
}

// The destructor calls this again after an explicit finish, so closing twice has to stay harmless.
void OpenALDevice::finish() { m_wav.close(); }

}  // namespace moat
