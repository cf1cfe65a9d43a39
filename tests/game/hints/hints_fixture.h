#pragma once
// Small scenes for the hint texts and the scripted volumes: every service headless, objects made by
// name, colliders of a given tag to hand to a volume, and a clock that steps frames until something
// holds.
#include <functional>
#include <string>

#include "engine/core/services.h"
#include "engine/physics/colliders.h"
#include "engine/scene/gameobject.h"
#include "tests/support/fixture.h"

namespace moat::test {

class HintsTest : public EngineTest {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    HintsTest() { addStandardServices(engine); }

    // A hidden object, as the hint texts are until something shows them.
    GameObject* hidden(const std::string& name) {
        GameObject* o = make(name);
        o->setActive(false);
        return o;
    }
    // A body with a box collider and the given tag (and name), awake and ready to be handed over.
    Collider& body(const std::string& tag, const std::string& name = {}) {
        GameObject* o = make(name.empty() ? tag + "Body" : name);
        o->setTag(tag);
        auto* c = o->addComponent<BoxCollider>();
        step();
        return *c;
    }
    // Steps frames until `done` holds; returns the seconds it took, or -1 after `limit` seconds.
    double secondsUntil(const std::function<bool()>& done, double limit = 200) {
        double t = 0;
        while (!done()) {
            if (t > limit) return -1;
            step(kFrame);
            t += kFrame;
        }
        return t;
    }
};

}  // namespace moat::test
