#pragma once
// The base of every game behaviour: optional hooks the frame function calls, timed sequences and
// delay/repeat timers. Disabled behaviours get no update hooks but still get trigger and contact
// events, and their sequences go on; hiding the object stops the sequences.
#include <functional>
#include <string>

#include "engine/scene/component.h"
#include "engine/sequence/sequence.h"

namespace moat {

class Collider;
struct Collision;
struct ControllerColliderHit;

class Behaviour : public Component {
public:
    ~Behaviour() override = default;
    Behaviour* asBehaviour() override { return this; }

    // Sequences.
    SequenceHandle startSequence(Sequence seq, const char* name = "sequence");
    void stopSequence(SequenceHandle h);
    void stopAllSequences();
    int runningSequences() const { return m_sequenceCount; }

    // Delay and repeat timers, by name; they survive hiding and end with the behaviour.
    void invoke(const std::string& name, double delay, std::function<void()> fn);
    void invokeRepeating(const std::string& name, double delay, double rate, std::function<void()> fn);
    void cancelInvoke();
    void cancelInvoke(const std::string& name);
    bool isInvoking() const;
    bool isInvoking(const std::string& name) const;

    // Hooks. All optional.
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void lateUpdate() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionStay(const Collision&) {}
    virtual void onCollisionExit(const Collision&) {}
    virtual void onControllerColliderHit(const ControllerColliderHit&) {}

    // Overridable hooks of Component, public here so that behaviours read like the game's own.
    void awake() override {}
    void onEnable() override {}
    void onDisable() override {}
    void onDestroy() override {}

private:
    friend class Scheduler;
    friend class Engine;
    friend class GameObject;
    friend class Component;
    bool m_started = false;
    bool m_startQueued = false;
    int m_sequenceCount = 0;
};

}  // namespace moat
