/*
 * Breaks the crate by spawning the boards at the lid's pose, then switching off the lid's physics
 * and look piecemeal while its object stays active. If Box is empty, nothing happens and broken()
 * stays false.
 */
#include "game/props/wood_box.h"

#include "engine/core/engine.h"
#include "engine/audio/audio.h"
#include "engine/physics/colliders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/gameobject.h"
#include "engine/trace/trace.h"

namespace moat {

void WoodBoxControl::DestroyBox() {
    GameObject* box = Box.get();
    if (!box) return;
    m_broken = true;
    const Vec3 at = box->transform().position();
    if (BreakBox) scene().instantiate(BreakBox, at, box->transform().rotation());
    // Kinematic before the colliders go, otherwise a dynamic body would fall through the floor.
    if (auto* body = box->getComponent<Rigidbody>()) body->setIsKinematic(true);
    for (Collider* c : box->getComponents<Collider>()) c->setEnabled(false);
    if (auto* r = box->getComponent<MeshRenderer>()) r->setEnabled(false);
    if (GameObject* sides = BoxSides.get()) sides->setActive(false);
    if (brakeWood)
        if (Audio* a = engine().findService<Audio>()) a->playClipAtPoint(brakeWood, at);
    trace().emit(TraceCat::Game, [] { return TraceData().field("event", "crateBroken"); });
}

}  // namespace moat
