#pragma once
// Small scenes for the old woman's senses: an engine with every service headless, her AI as a plain
// holder of the fields the senses write (disabled, so her own step never runs), the marker template,
// solid boxes and spheres, and bodies that move into volumes.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/services.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "game/core/noise.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "tests/support/fixture.h"

namespace moat::test {

class SensesTest : public EngineTest {
protected:
    SensesTest() { addStandardServices(engine); }

    Scene& scene() { return engine.scene(); }
    Physics& physics() { return engine.service<Physics>(); }

    // "BrimlaParent" with her AI switched off: only its fields are used.
    EnemyAIBrimla* makeBrimla() {
        GameObject* o = make(std::string(noise::kBrimlaParent));
        auto* ai = o->addComponent<EnemyAIBrimla>();
        ai->setEnabled(false);
        return ai;
    }

    // The marker template, registered with the scene under its own name.
    Prefab markerTemplate(const noise::MarkerNames& names = noise::kBrimlaMarkers) {
        Prefab p{std::string(names.templateName), [](Scene& s) {
                     GameObject* o = s.createObject("marker");
                     o->setTag(std::string(noise::kMarkerTag));
                     return o;
                 }};
        scene().addPrefab(p);
        return p;
    }

    int count(std::string_view name) { return static_cast<int>(scene().findAll(name).size()); }

    GameObject* box(const std::string& name, Vec3 center, Vec3 size, const std::string& tag = "Untagged",
                    int layer = 0, bool trigger = false) {
        GameObject* o = make(name);
        o->setTag(tag);
        o->setLayer(layer);
        o->transform().setPosition(center);
        auto* c = o->addComponent<BoxCollider>();
        c->setSize(size);
        c->setIsTrigger(trigger);
        return o;
    }

    GameObject* sphere(const std::string& name, Vec3 center, float radius, const std::string& tag = "Untagged",
                       int layer = 0, bool trigger = false) {
        GameObject* o = make(name);
        o->setTag(tag);
        o->setLayer(layer);
        o->transform().setPosition(center);
        auto* c = o->addComponent<SphereCollider>();
        c->setRadius(radius);
        c->setIsTrigger(trigger);
        return o;
    }

    // A body moved by the test (a kinematic one makes the trigger events).
    static Rigidbody* kinematic(GameObject* o) {
        auto* b = o->addComponent<Rigidbody>();
        b->setIsKinematic(true);
        return b;
    }
};

}  // namespace moat::test
