#pragma once
// Objects that put themselves away a while after they show (texts, radio remarks, steam) and objects
// that destroy themselves a while after they start (passing texts, puffs, particle bursts).
#include "engine/scene/behaviour.h"

namespace moat {

// Each time its object is shown: waits `time` seconds, then hides its own object. Hiding the object
// earlier ends the wait, so a later showing counts afresh.
class disableScript : public Behaviour {
public:
    float time = 0;
    void onEnable() override;

private:
    Sequence hideLater();
};

// The same, on other objects of the house.
class disablescript3 : public Behaviour {
public:
    float time = 0;
    void onEnable() override;

private:
    Sequence hideLater();
};

class PlayingRadioDisable : public Behaviour {
public:
    float time = 0;
    void onEnable() override;

private:
    Sequence hideLater();
};

// Each showing restarts a count; at 10 s or more the object hides itself.
class disableScript2 : public Behaviour {
public:
    static constexpr float kSeconds = 10.0f;
    bool timer = false;
    float time = 0;
    void onEnable() override;
    void update() override;
};

// The sauna's steam: each showing restarts a count; at 30 s or more it hides itself.
class SteamTimer : public Behaviour {
public:
    static constexpr float kSeconds = 30.0f;
    float steamTimer = 0;
    void onEnable() override;
    void update() override;
};

// Destroys its own object 3 s after it starts.
class DestroyText : public Behaviour {
public:
    static constexpr double kSeconds = 3.0;
    void start() override;
};

// Destroys its own object 1.3 s after it starts.
class destroyInSeconds : public Behaviour {
public:
    static constexpr double kSeconds = 1.3;
    void start() override;
};

// Destroys its own object once its particle system has emitted for its duration and the last
// particle can have died.
class DestroyParticleScript : public Behaviour {
public:
    void start() override;
};

}  // namespace moat
