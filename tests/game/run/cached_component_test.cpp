// A component found once and kept: it must never hand out a component that is gone, nor miss one that
// came later, nor answer for another object.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "game/core/cached_component.h"

namespace moat {
namespace {

struct Flags : Behaviour {};
struct Other : Behaviour {};

TEST(CachedComponent, FollowsTheObjectAndWhatItCarries) {
    Engine engine;
    Scene& s = engine.scene();
    GameObject* a = s.createObject("a");
    GameObject* b = s.createObject("b");
    a->addComponent<Other>();
    CachedComponent<Flags> cache;

    EXPECT_EQ(cache.on(a), nullptr);
    Flags* onA = a->addComponent<Flags>();
    EXPECT_EQ(cache.on(a), onA) << "a component added after a miss is found";
    Flags* onB = b->addComponent<Flags>();
    EXPECT_EQ(cache.on(b), onB) << "another object is asked afresh";
    EXPECT_EQ(cache.on(a), onA);

    s.destroy(onA);
    engine.frame(1.0 / 60);
    EXPECT_EQ(cache.on(a), nullptr) << "a destroyed component is not handed out";
    Flags* again = a->addComponent<Flags>();
    EXPECT_EQ(cache.on(a), again);

    Ref<GameObject> refB = b;
    s.destroy(b);
    engine.frame(1.0 / 60);
    EXPECT_EQ(cache.on(refB), nullptr) << "an object that is gone has nothing";
}

}  // namespace
}  // namespace moat
