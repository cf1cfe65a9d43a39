#pragma once
// What tests ask of a scene's objects, under one meaning each, and the player's body for tests that
// build a small house by hand.
#include <string_view>

#include "engine/math/math.h"

namespace moat {
class GameObject;
class Scene;
}  // namespace moat

namespace moat::test {

// The first object of that name, or null (a test may ask for an object that should be gone).
GameObject* find(const Scene& scene, std::string_view name);

// Whether the player could see it: it and every parent are shown. A missing object is a test failure.
bool shown(const GameObject* o);
bool shown(const Scene& scene, std::string_view name);
// Whether its own switch is on, whatever its parents: what a behaviour switched on or off. A missing
// object is a test failure.
bool switchedOn(const GameObject* o);
bool switchedOn(const Scene& scene, std::string_view name);

// The player's body as tests build it: "Player" (the rig's name), with the rig's "Player" tag unless
// told otherwise, on `layer`, at `at`; with `mover`, a character mover, sized when `height` is given.
struct PlayerSpec {
    Vec3 at{0};
    bool tagged = true;
    int layer = 0;
    bool mover = false;
    float height = 0;  // 0: the mover's own size
    float radius = 0;
};
GameObject* makePlayer(Scene& scene, const PlayerSpec& spec = {});

}  // namespace moat::test
