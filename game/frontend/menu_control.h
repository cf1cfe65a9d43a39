#pragma once
// The three figures of the menu room: placed when the menu opens, shown by the stored choices, and
// acting out a short loop every 20 s.
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/sequence/sequence.h"

namespace moat {

class GameObject;

class menuControl : public Behaviour {
public:
    static constexpr double kLoopEvery = 20.0;
    Ref<GameObject> vorthessa, brimla, granpa;
    Ref<GameObject> brimlaAnim, granpaAnim;  // carry the figures' Animation
    Ref<GameObject> brimlaSP, granpaSP;
    Ref<GameObject> vorthessaSP1, vorthessaSP2, vorthessaSP3, vorthessaSP4;
    float RandomVorthessa = 0;
    int loops = 0;

    void start() override;
    void startLoop();

private:
    Sequence loop();
};

}  // namespace moat
