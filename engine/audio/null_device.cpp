/*
 * Simulates playback without making sound: update() moves each voice through its clip by the clock
 * time passed since the last call and drops those that reach the end. m_voices holds the state by
 * id and m_order the order of starting, so both must gain and lose an id together. The play
 * records outlast the voices, which lets playCount count sounds that are already over.
 */
#include "engine/audio/null_device.h"

#include <algorithm>
#include <cmath>

namespace moat {

VoiceId NullAudioDevice::play(const VoiceStart& start) {
    if (!start.clip) return 0;
    const VoiceId id = m_next++;
    Voice v;
    v.clip = start.clip;
    v.params = start.params;
    v.object = std::string(start.objectName);
    v.lastClock = start.params.ignorePause ? start.realTime : start.gameTime;
    m_voices.emplace(id, std::move(v));
    m_order.push_back(id);
    m_plays.push_back(PlayRecord{start.clip->name(), std::string(start.objectName), start.gameTime,
                                 start.params.gain, start.oneShot, start.params.position,
                                 start.params.spatialBlend});
    return id;
}

void NullAudioDevice::stop(VoiceId id) {
    // An unknown or already ended id erases nothing, so stopping twice is harmless.
    if (m_voices.erase(id)) m_order.erase(std::remove(m_order.begin(), m_order.end(), id), m_order.end());
}

void NullAudioDevice::setVoicePaused(VoiceId id, bool paused) {
    auto it = m_voices.find(id);
    if (it != m_voices.end()) it->second.paused = paused;
}

void NullAudioDevice::setParams(VoiceId id, const VoiceParams& p) {
    auto it = m_voices.find(id);
    if (it == m_voices.end()) return;
    Voice& v = it->second;
    // The two clocks can be far apart, so the starting point is reset on a switch. Going from game
    // time 10 to real time 14 would otherwise skip 4 seconds of the clip.
    if (v.params.ignorePause != p.ignorePause) v.lastClock = p.ignorePause ? m_realTime : m_gameTime;
    v.params = p;
}

bool NullAudioDevice::isPlaying(VoiceId id) const {
    auto it = m_voices.find(id);
    return it != m_voices.end() && !it->second.ended && !it->second.paused;
}

double NullAudioDevice::time(VoiceId id) const {
    auto it = m_voices.find(id);
    return it == m_voices.end() ? 0.0 : it->second.pos;
}

void NullAudioDevice::setListener(const Vec3& position, const Vec3&, const Vec3&) { m_listenerPos = position; }

void NullAudioDevice::update(double gameTime, double realTime) {
    m_gameTime = gameTime;
    m_realTime = realTime;
    for (auto it = m_order.begin(); it != m_order.end();) {
        Voice& v = m_voices.at(*it);
        const double clock = v.params.ignorePause ? realTime : gameTime;
        // Half a second at pitch 2 moves the position by one second.
        if (!frozen(v)) v.pos += (clock - v.lastClock) * std::max(0.0f, v.params.pitch);
        // Moved on for frozen voices too, so time spent paused is not added on resuming.
        v.lastClock = clock;
        const double len = v.clip->length();
        if (v.params.loop && len > 0) {
            // A 2-second loop at 5.5 wraps to 1.5. An empty looping clip takes the other branch
            // and ends.
            v.pos = std::fmod(v.pos, len);
        } else if (v.pos >= len - 1e-9) {
            v.ended = true;
        }
        if (v.ended) {
            // Erased from the map first, while the iterator still points at the id.
            m_voices.erase(*it);
            it = m_order.erase(it);
        } else {
            ++it;
        }
    }
}

int NullAudioDevice::playCount(std::string_view clip, std::string_view object) const {
    int n = 0;
    for (auto& p : m_plays) {
        // An empty object name matches every object.
        if (p.clip == clip && (object.empty() || p.object == object)) n++;
    }
    return n;
}

std::vector<VoiceInfo> NullAudioDevice::voices() const {
    std::vector<VoiceInfo> out;
    for (VoiceId id : m_order) {
        const Voice& v = m_voices.at(id);
        const float d = distance(v.params.position, m_listenerPos);
        out.push_back(VoiceInfo{id, v.clip->name(), v.object, v.params.gain,
                                v.params.gain * distanceGain(v.params, d) * m_listenerVolume, v.paused, v.pos});
    }
    return out;
}

}  // namespace moat
