/*
 * Runs a state machine whose states are clips in a ClipPlayer. Each frame animate() takes at most
 * one transition, sets the speeds, advances the player, closes a finished blend and then delivers
 * events. m_current names the state playing or being left, and m_next the target of a blend, empty
 * when none runs. Transitions, play() and crossFade() all change state through enter(), which
 * keeps those two names in step with the player.
 */
#include "engine/anim/animator.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/scene/gameobject.h"

namespace moat {

void Animator::awake() {
    m_player.setRoot(&gameObject());
    m_player.setHoldAtEnd(true);
    AnimatedComponent::awake();
    // A play() made before waking has already set m_current, and the default must not replace it.
    if (m_current.empty()) {
        std::string first = defaultState.empty() ? (m_states.empty() ? std::string() : m_states.front().name)
                                                 : defaultState;
        if (m_player.find(first)) enter(first, 0, kKeepTime, false);
    }
}

void Animator::addState(std::string name, ClipPtr clip, float stateSpeed) {
    if (!clip) return;
    m_player.setRoot(&gameObject());
    // The name is copied here, not moved, because the search and the new entry below still need
    // it.
    m_player.add(name, std::move(clip));
    for (auto& d : m_states) {
        if (d.name == name) {
            // Adding a state again under the same name swaps its speed and keeps its place, so the
            // first state stays the fallback default.
            d.speed = stateSpeed;
            return;
        }
    }
    m_states.push_back(StateDef{std::move(name), stateSpeed});
}

void Animator::addTransition(AnimatorTransition t) { m_transitions.push_back(std::move(t)); }

Animator::Param* Animator::param(std::string_view name) {
    for (auto& [n, p] : m_params) {
        if (n == name) return &p;
    }
    return nullptr;
}

const Animator::Param* Animator::param(std::string_view name) const {
    return const_cast<Animator*>(this)->param(name);
}

// An existing parameter keeps its type, whichever setter is called. The reference points into a
// vector, so it must not be held across another declare().
Animator::Param& Animator::declare(std::string_view name, AnimatorParamType type) {
    if (Param* p = param(name)) return *p;
    m_params.emplace_back(std::string(name), Param{type, 0});
    return m_params.back().second;
}

void Animator::addParameter(std::string name, AnimatorParamType type, float initial) {
    Param& p = declare(name, type);
    // Unlike the setters, an explicit declaration overrides the type a setter may already have
    // given the parameter.
    p.type = type;
    p.value = initial;
}

void Animator::setBool(std::string_view name, bool v) { declare(name, AnimatorParamType::Bool).value = v ? 1 : 0; }
bool Animator::getBool(std::string_view name) const {
    const Param* p = param(name);
    return p && p->value != 0;
}
void Animator::setFloat(std::string_view name, float v) { declare(name, AnimatorParamType::Float).value = v; }
float Animator::getFloat(std::string_view name) const {
    const Param* p = param(name);
    return p ? p->value : 0.0f;
}
void Animator::setInteger(std::string_view name, int v) {
    // Every parameter is stored as a float, so integers are exact only up to 16777216 either way
    // from zero.
    declare(name, AnimatorParamType::Int).value = static_cast<float>(v);
}
int Animator::getInteger(std::string_view name) const {
    const Param* p = param(name);
    // Rounds instead of truncating, so a stored 2.6 reads as 3.
    return p ? static_cast<int>(std::lround(p->value)) : 0;
}
void Animator::setTrigger(std::string_view name) { declare(name, AnimatorParamType::Trigger).value = 1; }
void Animator::resetTrigger(std::string_view name) {
    if (Param* p = param(name)) p->value = 0;
}

float Animator::currentNormalizedTime() const {
    AnimationState* s = m_player.find(m_current);
    return s ? s->normalizedTime() : 0.0f;
}

bool Animator::conditionsHold(const AnimatorTransition& t) const {
    for (const auto& c : t.conditions) {
        const Param* p = param(c.parameter);
        // An undeclared parameter fails every mode, IfNot included: a bool must be declared or set
        // once before its being clear can count. A transition with no conditions passes.
        if (!p) return false;
        const bool isInt = p->type == AnimatorParamType::Int;
        const float v = p->value;
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If: ok = v != 0; break;
            case ConditionMode::IfNot: ok = v == 0; break;
            case ConditionMode::Greater: ok = v > c.threshold; break;
            case ConditionMode::Less: ok = v < c.threshold; break;
            // Int parameters compare after rounding both sides, so a value of 2 equals a threshold
            // of 2.4; other types need an exact match.
            case ConditionMode::Equals: ok = isInt ? std::lround(v) == std::lround(c.threshold) : v == c.threshold; break;
            case ConditionMode::NotEqual: ok = isInt ? std::lround(v) != std::lround(c.threshold) : v != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

bool Animator::exitTimeReached(const AnimatorTransition& t, const AnimationState& s) const {
    const float nt = s.normalizedTime();
    const bool repeating = s.wrapMode() == WrapMode::Loop || s.wrapMode() == WrapMode::PingPong;
    // A clip that does not repeat, or an exit time of 1 or more, uses a plain threshold that stays
    // true once passed.
    if (!repeating || t.exitTime >= 1) return nt >= t.exitTime;
    // Below 1 on a loop: the moment each pass goes through the exit time (so that a blend starts at the
    // same point of the cycle however long the conditions have held).
    return std::floor(nt - t.exitTime) > std::floor(s.previousNormalizedTime() - t.exitTime);
}

void Animator::evaluateTransitions() {
    // Nothing is evaluated during a blend, so a trigger set meanwhile stays set and can fire once
    // the blend is over.
    if (isInTransition() || m_current.empty()) return;
    AnimationState* cur = m_player.find(m_current);
    if (!cur) return;
    // Transitions from any state come first, then the current state's own, each in the order added.
    for (int pass = 0; pass < 2; pass++) {
        for (const AnimatorTransition& t : m_transitions) {
            const bool any = t.from.empty();
            if (pass == 0 && !any) continue;
            if (pass == 1 && (any || t.from != m_current)) continue;
            if (any) {
                // Without a condition an any-state transition would fire every frame.
                if (t.conditions.empty()) continue;
                if (t.to == m_current && !t.canTransitionToSelf) continue;
            }
            // Tested before any trigger is cleared, so a transition to a missing state neither
            // uses up its trigger nor blocks those after it.
            if (!m_player.find(t.to)) continue;
            if (!conditionsHold(t)) continue;
            if (t.hasExitTime && !exitTimeReached(t, *cur)) continue;
            // Clears every trigger the transition names, and only now that it is certain to fire;
            // one that failed a test above leaves its triggers set.
            for (const auto& c : t.conditions) {
                if (Param* p = param(c.parameter); p && p->type == AnimatorParamType::Trigger) p->value = 0;
            }
            enter(t.to, t.duration, kKeepTime, true);
            return;
        }
    }
}

// Three outcomes: stay in the current state, start a blend, or cut over at once. A transition
// passes restartSelf to run the current state again from its start, and that is a cut even when it
// has a duration.
void Animator::enter(const std::string& name, float blend, float normalizedTime, bool restartSelf) {
    AnimationState* s = m_player.find(name);
    if (!s) return;
    // kKeepTime is minus infinity, which compares equal only to itself, so any finite time can
    // still be asked for.
    const bool keepTime = normalizedTime == kKeepTime;
    const bool isCurrent = name == m_current;
    if (isCurrent && !restartSelf) {
        // Already there: cancel a blend away from it, and move the time only if asked to.
        if (isInTransition()) {
            m_player.play(*s);
            m_next.clear();
            traceState("state", name);
        }
        if (!keepTime) s->setNormalizedTime(normalizedTime);
        return;
    }
    if (blend > 0 && !isCurrent) {
        m_player.stop(*s);  // a state still fading out from an earlier blend starts over
        m_player.crossFade(*s, blend);
        if (!keepTime) s->setNormalizedTime(normalizedTime);
        // m_current stays on the state being left until animate() sees the target at full weight.
        // A crossFade() to a third state during a blend replaces m_next only.
        m_next = name;
        traceState("crossfade", name, blend);
        return;
    }
    // Stopping first makes a state that is still playing start over, since play() alone would let
    // it go on.
    m_player.stop(*s);
    m_player.play(*s);
    if (!keepTime) s->setNormalizedTime(normalizedTime);
    m_current = name;
    m_next.clear();
    traceState("state", name);
}

bool Animator::play(std::string_view state, float normalizedTime) {
    if (!m_player.find(state)) return false;
    // The copy keeps the name whole when a caller passes nextStateName(), which enter() clears
    // before it traces.
    enter(std::string(state), 0, normalizedTime, false);
    return true;
}

bool Animator::crossFade(std::string_view state, float seconds, float normalizedTime) {
    if (!m_player.find(state)) return false;
    enter(std::string(state), seconds, normalizedTime, false);
    return true;
}

void Animator::traceState(const char* event, const std::string& state, double seconds) const {
    engine().trace().emit(TraceCat::Anim, [&] {
        TraceData d;
        d.field("event", event).field("state", state).field("object", gameObject().name());
        if (seconds >= 0) d.field("seconds", seconds);
        return d;
    });
}

void Animator::animate(float dt) {
    // Transitions go first, so a state entered now is already advanced by this frame's dt.
    evaluateTransitions();
    for (const auto& d : m_states) {
        // Set again every frame, so a change to speed takes effect at once and a speed set
        // directly through stateInfo() is overwritten. A state speed of 1.5 with speed 2 plays at
        // 3.
        if (AnimationState* s = m_player.find(d.name)) s->setSpeed(d.speed * speed);
    }
    m_fired.clear();
    m_player.update(dt, m_fired);
    if (isInTransition()) {
        AnimationState* n = m_player.find(m_next);
        // The blend ends when its target reaches full weight. This comes before the events go out,
        // so handlers already see the new state as current.
        if (!n || (n->enabled() && n->weight() >= 1)) {
            m_current = m_next;
            m_next.clear();
        }
    }
    if (m_fired.empty()) return;
    std::vector<std::string> fired;
    fired.swap(m_fired);
    Ref<Component> self(this);
    for (const std::string& name : fired) {
        // The previous handler may have destroyed this component, and m_handlers would be gone
        // with it.
        if (!self || destroyed()) break;
        m_handlers.dispatch(name);
    }
}

}  // namespace moat
