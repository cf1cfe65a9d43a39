#pragma once
// The trailer's slow shot: the scene runs at 0.13 of its speed for 5 s of game time (about 38.5 s
// on the clock), then at full speed from the second camera.
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/sequence/sequence.h"

namespace moat {

class GameObject;

class StartTrailer : public Behaviour {
public:
    static constexpr float kSlowScale = 0.13f;
    static constexpr double kSlowFor = 5.0;  // game seconds
    Ref<GameObject> Cam1, Cam2;

    void start() override;
    void onDisable() override;
    bool slowMotion() const { return m_slow; }

private:
    Sequence slowShot();
    bool m_slow = false;
};

}  // namespace moat
