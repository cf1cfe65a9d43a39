#pragma once
// Fixtures for tests of the house as built: areas built into a fresh scene, the one object of a
// name, and whether a shape holds a point.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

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
