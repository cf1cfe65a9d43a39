#pragma once
// An engine with the animation service, plus a stand-in for a component with animatable properties.
#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/anim/look_at.h"
#include "engine/scene/gameobject.h"
#include "tests/support/fixture.h"

namespace moat::test {

// Answers for the two names the player's crouch clips drive, like the character mover does.
class FakeMover : public Component {
public:
    float height = 2.76f;
    float centerY = 1.38f;
    int writes = 0;
    bool setFloatProperty(std::string_view name, float v) override {
        if (name == "CharacterController.height") return height = v, ++writes, true;
        if (name == "CharacterController.center.y") return centerY = v, ++writes, true;
        return false;
    }
    bool getFloatProperty(std::string_view name, float& v) const override {
        if (name == "CharacterController.height") return v = height, true;
        if (name == "CharacterController.center.y") return v = centerY, true;
        return false;
    }
};

// Records the events it is sent as "name@time of the clip state".
class EventLog : public Behaviour {
public:
    std::vector<std::string> got;
};

class AnimTest : public EngineTest {
protected:
    AnimTest() { engine.addService<AnimationSystem>(); }

    // An object with an Animation holding the given clips, awake after one frame.
    Animation* animated(const std::string& name, std::vector<ClipPtr> clips, GameObject** out = nullptr) {
        GameObject* o = make(name);
        auto* a = o->addComponent<Animation>();
        for (auto& c : clips) a->addClip(c);
        if (out) *out = o;
        return a;
    }
    static constexpr double kFrame = 1.0 / 60.0;
    void frames(int n, double dt = kFrame) {
        for (int i = 0; i < n; i++) step(dt);
    }
};

}  // namespace moat::test
