/*
 * Plays named clips on one object through a ClipPlayer, which holds a state for each clip and
 * applies the pose. The play, fade, stop, rewind and speed calls look a clip up by name and do
 * nothing when it is missing. Once a frame animate() advances the player, traces the clips that
 * ended and passes the fired event names to the registered handlers.
 */
#include "engine/anim/animation.h"

#include "engine/anim/animation_system.h"
#include "engine/core/engine.h"
#include "engine/scene/gameobject.h"

namespace moat {

// --- AnimatedComponent -------------------------------------------------------------------------------

void AnimatedComponent::awake() { animation().add(this); }

// The service is looked up with a null test, so a component destroyed when there is none simply
// skips leaving its list.
void AnimatedComponent::onDestroy() {
    if (auto* sys = engine().findService<AnimationSystem>()) sys->remove(this);
}

// --- Animation ---------------------------------------------------------------------------------------

void Animation::awake() {
    m_player.setRoot(&gameObject());
    AnimatedComponent::awake();
}

void Animation::onEnable() {
    if (!playAutomatically) return;
    // Every showing starts the default clip from its beginning.
    if (AnimationState* s = defaultState()) {
        // play() lets a clip that is already running go on from where it is, so stopping
        // everything first is what brings it back to the beginning.
        m_player.stopAll();
        m_player.play(*s);
        traceClip("play", s->name());
    }
}

AnimationState* Animation::addClip(ClipPtr clip, std::string name) {
    if (!clip) return nullptr;
    if (name.empty()) name = clip->name();
    // Clips may be added before awake() has run, so the root is set here too.
    m_player.setRoot(&gameObject());
    return m_player.add(std::move(name), std::move(clip));
}

ClipPtr Animation::getClip(std::string_view name) const {
    AnimationState* s = m_player.find(name);
    return s ? s->clipPtr() : nullptr;
}

// A defaultClip that names a missing clip gives null; the first clip stands in only when the name
// is empty.
AnimationState* Animation::defaultState() const {
    if (!defaultClip.empty()) return m_player.find(defaultClip);
    const auto& all = m_player.states();
    return all.empty() ? nullptr : all.front().get();
}

// True means the clip exists, not that it started now: the player's own answer decides only
// whether a trace is written.
bool Animation::play(std::string_view name) {
    AnimationState* s = m_player.find(name);
    if (!s) return false;
    if (m_player.play(*s)) traceClip("play", s->name());
    return true;
}

bool Animation::play() {
    AnimationState* s = defaultState();
    return s ? play(s->name()) : false;
}

bool Animation::crossFade(std::string_view name, float seconds) {
    AnimationState* s = m_player.find(name);
    if (!s) return false;
    if (m_player.crossFade(*s, seconds)) traceClip("crossfade", s->name(), seconds);
    return true;
}

void Animation::stop() {
    for (const auto& s : m_player.states()) {
        if (m_player.stop(*s)) traceClip("stop", s->name());
    }
}

void Animation::stop(std::string_view name) {
    if (AnimationState* s = m_player.find(name); s && m_player.stop(*s)) traceClip("stop", s->name());
}

void Animation::rewind(std::string_view name) {
    if (AnimationState* s = m_player.find(name)) m_player.rewind(*s);
}

void Animation::rewind() {
    for (const auto& s : m_player.states()) m_player.rewind(*s);
}

bool Animation::isPlaying(std::string_view name) const {
    AnimationState* s = m_player.find(name);
    return s && s->enabled();
}

void Animation::setSpeed(std::string_view name, float speed) {
    if (AnimationState* s = m_player.find(name)) s->setSpeed(speed);
}

void Animation::traceClip(const char* event, const std::string& clip, double seconds) const {
    engine().trace().emit(TraceCat::Anim, [&] {
        TraceData d;
        d.field("event", event).field("clip", clip).field("object", gameObject().name());
        // The default of -1 leaves the field out, while a fade of 0 seconds is still written.
        if (seconds >= 0) d.field("seconds", seconds);
        return d;
    });
}

void Animation::animate(float dt) {
    m_fired.clear();
    m_player.update(dt, m_fired);
    if (engine().trace().on(TraceCat::Anim)) {
        for (const AnimationState* s : m_player.endedLastUpdate()) traceClip("end", s->name());
    }
    if (m_fired.empty()) return;
    // Handlers may play, stop or destroy anything, this component included: deliver from a copy.
    std::vector<std::string> fired;
    fired.swap(m_fired);
    // A handler may destroy this component, so the reference is tested before each event, and
    // before destroyed(), which reads a member.
    Ref<Component> self(this);
    for (const std::string& name : fired) {
        if (!self || destroyed()) break;
        m_handlers.dispatch(name);
    }
    // The buffer goes back only if this object still exists and nothing was put into m_fired
    // during delivery; otherwise those names would be lost.
    if (self && m_fired.empty()) {
        fired.clear();
        m_fired.swap(fired);  // keep the buffer
    }
}

}  // namespace moat
