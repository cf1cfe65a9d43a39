/*
 * Turns off contact between chosen pairs of colliders, at start or when something enters a volume.
 * Each behaviour gathers two collider lists and passes them to ignoreBetween(), which ignores
 * every pairing. Nothing here turns contact back on, so leaving a volume does not restore it.
 */
#include "game/props/collision_filters.h"

#include <vector>

#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "game/core/names.h"

namespace moat {

namespace {

// Every collider of an object and its children, hidden ones too (a hidden trap still has its frame).
std::vector<Collider*> collidersOf(GameObject* o) {
    // A missing object gives an empty list, so the pairing loops simply do nothing.
    return o ? o->getComponentsInChildren<Collider>(true) : std::vector<Collider*>{};
}

void ignoreBetween(Physics& physics, const std::vector<Collider*>& a, const std::vector<Collider*>& b) {
    for (Collider* x : a)
        for (Collider* y : b)
            if (x != y) physics.ignoreCollision(*x, *y, true);
}

}  // namespace

void WaterTrigger::start() {
    physics().ignoreLayerCollision(kDefaultLayer, kWaterLayer, true);
    ignoreBetween(physics(), collidersOf(player.get()), collidersOf(water.get()));
}

void ignoreCollider::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    auto* body = other.gameObject().getComponent<CharacterController>();
    // Other objects tagged "Player" can enter too; only the one with the CharacterController is
    // paired with the trap.
    if (!body) return;
    ignoreBetween(physics(), collidersOf(trap.get()), {body});
}

void ignoreCollision::start() {
    player = scene().find(names::kPlayer);
    GameObject* p = player.get();
    Collider* theirs = p ? p->getComponent<Collider>() : nullptr;
    if (theirs) ignoreBetween(physics(), gameObject().getComponents<Collider>(), {theirs});
}

// Repeating this each step is harmless, since it sets the same ignore state again.
void ignoreCollisionObject::onTriggerStay(Collider& other) {
    const GameObject& o = other.gameObject();
    const bool passes = o.compareTag("Player") || o.compareTag("water") || o.compareTag("brimla") ||
                        o.compareTag("granpa") || o.name() == "Water";
    if (!passes) return;
    ignoreBetween(physics(), gameObject().getComponents<Collider>(), {&other});
}

}  // namespace moat
