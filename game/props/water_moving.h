#pragma once
// Water that seems to flow: the moat's surface scrolls its texture steadily, the well's rocks slowly
// to and fro.
#include "engine/scene/behaviour.h"

namespace moat {

class MeshRenderer;

// Every frame the main texture offset of its own renderer is (t Scrollx, t Scrolly), t the scaled
// game time since it started, kept within one repeat of the texture so that long runs keep their
// precision (the look is the same).
class waterMoving : public Behaviour {
public:
    float Scrollx = 0.5f;
    float Scrolly = 0.5f;
    void start() override;
    void update() override;

private:
    double m_startTime = 0;
};

// Every frame the offset of waterSurface is (v, v), v = 0.05 pingpong(0.2 t), t the scaled game time
// since it started: one swing up and down takes 10 s.
class WaterMovement : public Behaviour {
public:
    static constexpr float kAmplitude = 0.05f;
    static constexpr float kRate = 0.2f;
    Ref<MeshRenderer> waterSurface;
    void start() override;
    void update() override;

private:
    double m_startTime = 0;
};

}  // namespace moat
