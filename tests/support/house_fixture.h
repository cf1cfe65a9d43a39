#pragma once
// Fixtures for tests of the house as built: the whole house loaded once for a suite, areas built
// into a fresh scene, the one object of a name, and whether a shape holds a point.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "content/scenes/house/areas.h"
#include "content/scenes/house/vocab.h"
#include "tests/support/fixture.h"

namespace moat::test {

// The only object of that name; a test failure (and null) when there is none or more than one.
GameObject* findOne(Scene& scene, const std::string& name);

// Whether the world point lies inside the shape on `o` (boxes, cylinders and spheres; any other
// kind is taken as its box).
bool shapeContains(GameObject& o, const house::Shape& s, Vec3 p);

// An engine set up as the game sets it up for the house: the standard services, the house's own ad
// service and the content; with `skipIntro`, the stored setting that skips the intro film.
void prepareHouseEngine(Engine& engine, bool skipIntro = true);

// Prepares `engine` for the house, stores the difficulty (a stored::Difficulty) and loads the game
// scene "Scene"; false when it does not load.
bool loadHouse(Engine& engine, int difficulty);

// The old people's own decisions off and the third enemy passive, so that only what a test does moves
// them and nobody ends the run while the player stands about.
void quietEnemies(Scene& scene);

// The player standing on the floor at `feet`, facing `yaw` degrees.
void standPlayer(Scene& scene, Vec3 feet, float yaw = 0);

// One house for a whole suite, loaded once: the suite's own fixture (`Suite`, so that each suite has
// an engine of its own) calls loadHouse in its SetUpTestSuite.
template <class Suite>
class HouseSuite : public ::testing::Test {
protected:
    static bool loadHouse(int difficulty) {
        s_engine = std::make_unique<Engine>();
        return test::loadHouse(*s_engine, difficulty);
    }
    static void TearDownTestSuite() { s_engine.reset(); }
    static Engine& engine() { return *s_engine; }
    static GameObject* find(std::string_view n) { return engine().scene().find(n); }
    static GameObject* player() { return find("Player"); }
    static void stand(Vec3 feet, float yaw = 0) { standPlayer(engine().scene(), feet, yaw); }

    static inline std::unique_ptr<Engine> s_engine;
};

// An engine whose scene holds the areas a test builds in SetUp (buildAreas), with name look-ups.
class HouseAreasTest : public EngineTest {
protected:
    using AreaBuilder = void (*)(house::Builder&);
    // Builds the areas, in order, inside one build scope.
    void buildAreas(std::initializer_list<AreaBuilder> areas);

    GameObject* one(const std::string& name) { return findOne(engine.scene(), name); }
    static bool contains(GameObject& o, const house::Shape& s, Vec3 p) { return shapeContains(o, s, p); }
};

}  // namespace moat::test
