#pragma once
// Texts that sink slowly while they show and then put themselves away, and the garage volume that
// shows one of them the first time the player walks in.
#include "engine/scene/behaviour.h"

namespace moat {

class GameObject;

// The shared drift: when the object starts it goes to its rest height and starts sinking. Every frame
// while travelDown the count runs down and the text sinks by a fixed step (per frame, not per second);
// when the count is below 0 the text goes back to its rest height and hides. A later showing sinks
// again only if whoever shows it sets travelDown. On a UI rectangle the height is its anchored y.
class DriftingText : public Behaviour {
public:
    static constexpr float kStartTimer = 3.0f;
    static constexpr float kSinkPerFrame = 0.001f;

    bool travelDown = false;
    float timer = kStartTimer;

    void start() override;
    void update() override;

    virtual float restHeight() const = 0;
    float height() const;

private:
    void setHeight(float y);
};

class TextInactivate : public DriftingText {
public:
    static constexpr float kRestHeight = 14.15f;
    float restHeight() const override { return kRestHeight; }
};

class TextInactive2 : public DriftingText {
public:
    static constexpr float kRestHeight = 14.27f;
    float restHeight() const override { return kRestHeight; }
};

// The first time the player walks in: shows the text, sets it sinking, and removes itself.
class NeedToGetOuttrigger : public Behaviour {
public:
    Ref<GameObject> needToGetOutText;  // carries TextInactivate
    void onTriggerEnter(Collider& other) override;
};

}  // namespace moat
