/*
 * Answers visibility questions about scene objects and builds a bare player body. Each question
 * comes in two forms, by pointer and by name; the second does its own look-up so that the failure
 * can quote the name. A missing object records a failure and also yields false, so a test
 * expecting false still fails.
 */
#include "tests/support/scene_query.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/physics/colliders.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "game/core/names.h"

namespace moat::test {

GameObject* find(const Scene& scene, std::string_view name) { return scene.find(name); }

bool shown(const GameObject* o) {
    if (!o) ADD_FAILURE() << "no such object";
    return o && o->activeInHierarchy();
}

bool shown(const Scene& scene, std::string_view name) {
    const GameObject* o = scene.find(name);
    if (!o) ADD_FAILURE() << "no object \"" << name << "\"";
    return o && o->activeInHierarchy();
}

// An object switched on under a parent that is off gives true here and false from shown.
bool switchedOn(const GameObject* o) {
    if (!o) ADD_FAILURE() << "no such object";
    return o && o->activeSelf();
}

bool switchedOn(const Scene& scene, std::string_view name) {
    const GameObject* o = scene.find(name);
    if (!o) ADD_FAILURE() << "no object \"" << name << "\"";
    return o && o->activeSelf();
}

GameObject* makePlayer(Scene& scene, const PlayerSpec& spec) {
    GameObject* body = scene.createObject(names::kPlayer);
    if (spec.tagged) body->setTag(names::kPlayer);
    if (spec.layer) body->setLayer(spec.layer);
    body->transform().setPosition(spec.at);
    if (spec.mover) {
        auto* cc = body->addComponent<CharacterController>();
        // Zero or less keeps the mover's own size; without `mover`, height and radius are ignored.
        if (spec.height > 0) cc->setHeight(spec.height);
        if (spec.radius > 0) cc->setRadius(spec.radius);
    }
    return body;
}

}  // namespace moat::test
