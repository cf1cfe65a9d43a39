/*
 * Both classes note their start time and derive the texture offset from the time elapsed rather
 * than adding to it each frame, so frame rate doesn't change the speed.
 */
#include "game/props/water_moving.h"

#include <cmath>

#include "engine/math/math.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/gameobject.h"
#include "engine/time/time.h"

namespace moat {

void waterMoving::start() { m_startTime = time().time(); }

void waterMoving::update() {
    auto* r = getComponent<MeshRenderer>();
    if (!r) return;
    const double t = time().time() - m_startTime;
    // At t = 3 and Scrollx 0.5 the product 1.5 wraps to 0.5.
    r->material().mainTextureOffset = {static_cast<float>(std::fmod(t * Scrollx, 1.0)),
                                       static_cast<float>(std::fmod(t * Scrolly, 1.0))};
}

void WaterMovement::start() { m_startTime = time().time(); }

void WaterMovement::update() {
    MeshRenderer* r = waterSurface.get();
    if (!r) return;
    const float t = static_cast<float>(time().time() - m_startTime);
    // At t = 7, pingPong turns 1.4 into 0.6, giving 0.03.
    const float v = kAmplitude * pingPong(t * kRate, 1.0f);
    r->material().mainTextureOffset = {v, v};
}

}  // namespace moat
