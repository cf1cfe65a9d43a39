#pragma once
// A small state machine over clips, for the few objects that need one (the spiders, the rat). States
// hold a clip and a speed; parameters are bools, floats, ints and triggers; transitions go from a state
// (or from any state) to another when all their conditions hold and, if they have one, once the exit
// time is reached, blending over their duration. A trigger is used up by the transition it fires.
// Once-clips hold their last pose in a state (the state does not end by itself).
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/anim/animation.h"

namespace moat {

enum class AnimatorParamType : uint8_t { Bool, Float, Int, Trigger };

enum class ConditionMode : uint8_t {
    If,       // bool or trigger set
    IfNot,    // bool clear
    Greater,  // float or int above the threshold
    Less,     // float or int below the threshold
    Equals,   // int equal to the threshold
    NotEqual,
};

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    std::string from;  // a state name, or "" for any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    // Normalised time of the source state. Below 1 on a looping clip it comes round every pass, at the
    // moment the pass goes through it; otherwise it holds from then on.
    float exitTime = 1;
    float duration = 0.25f;             // blend, seconds
    bool canTransitionToSelf = false;   // any-state transitions only
};

class Animator : public AnimatedComponent {
public:
    // The state entered when the component first wakes; empty means the first state added.
    std::string defaultState;
    // Multiplies every state's speed.
    float speed = 1;

    void addState(std::string name, ClipPtr clip, float stateSpeed = 1);
    void addTransition(AnimatorTransition t);
    // Declares a parameter (setters also declare one of their type on first use).
    void addParameter(std::string name, AnimatorParamType type, float initial = 0);

    void setBool(std::string_view name, bool v);
    bool getBool(std::string_view name) const;
    void setFloat(std::string_view name, float v);
    float getFloat(std::string_view name) const;
    void setInteger(std::string_view name, int v);
    int getInteger(std::string_view name) const;
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);

    // Jumps to a state without blending. A state already current goes on unless a normalised time is
    // given. Returns false for a state that does not exist.
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();
    bool play(std::string_view state, float normalizedTime = kKeepTime);
    bool crossFade(std::string_view state, float seconds, float normalizedTime = kKeepTime);

    // The state playing (during a blend, the one being left until the blend ends).
    const std::string& currentStateName() const { return m_current; }
    bool isInTransition() const { return !m_next.empty(); }
    const std::string& nextStateName() const { return m_next; }
    float currentNormalizedTime() const;
    AnimationState* stateInfo(std::string_view state) const { return m_player.find(state); }

    EventHandlers::Id addEventHandler(Behaviour* owner, std::string eventName, std::function<void()> fn) {
        return m_handlers.add(owner, std::move(eventName), std::move(fn));
    }
    void removeEventHandler(EventHandlers::Id id) { m_handlers.remove(id); }

    void animate(float dt) override;

protected:
    void awake() override;

private:
    struct Param {
        AnimatorParamType type;
        float value;
    };
    struct StateDef {
        std::string name;
        float speed;
    };
    Param* param(std::string_view name);
    const Param* param(std::string_view name) const;
    Param& declare(std::string_view name, AnimatorParamType type);
    bool conditionsHold(const AnimatorTransition& t) const;
    bool exitTimeReached(const AnimatorTransition& t, const AnimationState& s) const;
    void evaluateTransitions();
    void enter(const std::string& state, float blend, float normalizedTime, bool restartSelf);
    void traceState(const char* event, const std::string& state, double seconds = -1) const;

    ClipPlayer m_player;
    EventHandlers m_handlers;
    std::vector<StateDef> m_states;
    std::vector<AnimatorTransition> m_transitions;
    std::vector<std::pair<std::string, Param>> m_params;
    std::string m_current, m_next;
    std::vector<std::string> m_fired;
};

}  // namespace moat
