#include "tests/support/house_fixture.h"

#include <cmath>

#include "content/content.h"
#include "engine/core/services.h"
#include "game/core/ad_service.h"
#include "game/core/stored_settings.h"
#include "game/player/controls.h"
#include "engine/input/input.h"

namespace moat::test {

void prepareHouseEngine(Engine& engine, bool skipIntro) {
    addStandardServices(engine);
    engine.service<Input>().setConfig(houseControls());
    addAdService<HouseAdService>(engine);
    registerContent(engine);
    if (skipIntro) stored::write(engine.prefs(), stored::introOnOff, stored::kIntroSkipped);
}

GameObject* findOne(Scene& scene, const std::string& name) {
    auto all = scene.findAll(name);
    EXPECT_EQ(all.size(), 1u) << name;
    return all.empty() ? nullptr : all.front();
}

bool shapeContains(GameObject& o, const house::Shape& s, Vec3 p) {
    using Kind = house::Shape::Kind;
    Vec3 d = o.transform().inverseTransformPoint(p) - s.center;
    Vec3 h = s.size * 0.5f;
    switch (s.kind) {
        case Kind::Cylinder: return d.x * d.x + d.z * d.z <= h.x * h.x && std::fabs(d.y) <= h.y;
        case Kind::Sphere: return glm::length(d) <= h.x;
        default: return std::fabs(d.x) <= h.x && std::fabs(d.y) <= h.y && std::fabs(d.z) <= h.z;
    }
}

void HouseAreasTest::buildAreas(std::initializer_list<AreaBuilder> areas) {
    Scene::BuildScope scope(engine.scene());
    house::Builder b(engine.scene());
    for (AreaBuilder build : areas) build(b);
}

}  // namespace moat::test
