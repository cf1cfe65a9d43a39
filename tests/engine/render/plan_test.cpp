// The CPU half of drawing, without a GL context: what each camera draws, in which order, with which
// lights, and how static meshes batch.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/primitives.h"
#include "engine/render/frustum.h"
#include "engine/render/renderer.h"
#include "tests/support/fixture.h"

namespace moat {
namespace {

// Builds small scenes and checks the FramePlan that Renderer::plan() makes from them. The fixture
// registers the Renderer, then adds one camera and a shared lit material; planNow() steps the
// engine before planning, so changes to transforms, materials and activity reach the plan. Still
// opaque meshes arrive as Batch items, while moving or blended ones arrive as Single. Tests keep
// the returned pointers and change objects between plans, and repeated planNow() calls also give a
// moved mesh time to settle.
class RenderPlan : public test::EngineTest {
protected:
    RenderPlan() : renderer(engine.addService<Renderer>()) {
        GameObject* cam = make("cam");
        camera = cam->addComponent<Camera>();
        opaque = Material::make("lit");
        step();
    }
    // Boxes made without a material share the fixture's opaque one, which lets them fall into a
    // common batch.
    MeshRenderer* box(const char* name, Vec3 pos, MaterialPtr mat = nullptr) {
        GameObject* o = make(name);
        o->transform().setPosition(pos);
        return o->addComponent<MeshRenderer>(meshes::box(), mat ? mat : opaque);
    }
    Light* light(Vec3 pos, float range, float intensity = 1.0f, LightType type = LightType::Point) {
        GameObject* o = make("light");
        o->transform().setPosition(pos);
        Light* l = o->addComponent<Light>();
        l->type = type;
        l->range = range;
        l->intensity = intensity;
        return l;
    }
    FramePlan planNow() {
        step();
        return renderer.plan(*camera, 16.0f / 9.0f);
    }
    static int count(const FramePlan& p, DrawItem::Kind k) {
        return static_cast<int>(std::count_if(p.items.begin(), p.items.end(), [&](const DrawItem& i) { return i.kind == k; }));
    }

    Renderer& renderer;
    Camera* camera = nullptr;
    MaterialPtr opaque;
};

TEST_F(RenderPlan, StaticMeshesShareOneBatchPerRegion) {
    // Ten columns by five rows, half a unit apart: x runs 0 to 4.5 and z 5 to 7, close enough to
    // share a region.
    for (int i = 0; i < 50; i++) box("b", {(i % 10) * 0.5f, 0, 5.0f + (i / 10) * 0.5f});
    FramePlan p = planNow();
    ASSERT_EQ(count(p, DrawItem::Kind::Batch), 1);
    EXPECT_EQ(count(p, DrawItem::Kind::Single), 0);
    EXPECT_EQ(p.items[0].batch->members.size(), 50u);
    // Another material, or a far region, makes another batch.
    box("other", {1, 0, 6}, Material::make("unlit"));
    // Three cells further along z is another region. The three batches are then the fifty, the
    // unlit box and this one.
    box("far", {1, 0, 5 + Renderer::kBatchCell * 3});
    p = planNow();
    EXPECT_EQ(count(p, DrawItem::Kind::Batch), 3);
}

TEST_F(RenderPlan, AMovingMeshLeavesItsBatchAndComesBackWhenStill) {
    MeshRenderer* a = box("a", {0, 0, 5});
    box("b", {1, 0, 5});
    planNow();
    EXPECT_TRUE(a->batched());
    a->transform().setPosition({0, 1, 5});
    FramePlan p = planNow();
    EXPECT_FALSE(a->batched());
    EXPECT_EQ(count(p, DrawItem::Kind::Single), 1);
    ASSERT_EQ(count(p, DrawItem::Kind::Batch), 1);
    // A moved mesh must stay still for a while before it is batched again; planning one frame more
    // than kSettleFrames gives it that time.
    for (int i = 0; i < Renderer::kSettleFrames + 1; i++) planNow();
    EXPECT_TRUE(a->batched());
    p = planNow();
    EXPECT_EQ(count(p, DrawItem::Kind::Single), 0);
    // The rebuilt batch draws it where it is now.
    const std::vector<float>& inst = p.items[0].batch->instances;
    bool found = false;
    // An instance takes 25 floats, beginning with a column-major 4x4 matrix, so translation y is
    // at 3 * 4 + 1 = 13. Box b stays at y 0; finding a 1 therefore means a's new position was
    // stored.
    for (size_t i = 0; i + 25 <= inst.size(); i += 25) found |= inst[i + 13] == 1.0f;  // translation y
    EXPECT_TRUE(found);
}

TEST_F(RenderPlan, ACopiedMaterialOrAHiddenObjectLeavesTheBatch) {
    MeshRenderer* a = box("a", {0, 0, 5});
    MeshRenderer* b = box("b", {1, 0, 5});
    planNow();
    a->material().color = {1, 0, 0, 1};
    FramePlan p = planNow();
    ASSERT_EQ(count(p, DrawItem::Kind::Batch), 2);
    b->gameObject().setActive(false);
    p = planNow();
    ASSERT_EQ(p.items.size(), 1u);
    EXPECT_EQ(p.items[0].material, a->sharedMaterial().get());
    EXPECT_EQ(renderer.staticBatchCount(), 1u);
    a->setEnabled(false);
    EXPECT_TRUE(planNow().items.empty());
}

TEST_F(RenderPlan, OpaqueNearToFarThenBlendedFarToNear) {
    auto glass = Material::make("transparent", {1, 1, 1, 0.5f});
    auto queued = Material::make("lit");
    queued->setRenderQueue(2002);
    // near and far have a material each, so they cannot merge into one batch that would hide their
    // order.
    box("far", {0, 0, 30}, Material::make("unlit"));
    box("near", {0, 0, 5}, Material::make("unlit", {1, 0, 0, 1}));
    box("glassNear", {0, 0, 4}, glass);
    box("glassFar", {0, 0, 20}, glass);
    // Nearest of them all, but its queue of 2002 puts it after the default-queue meshes: queue is
    // sorted before distance.
    box("late", {0, 0, 2}, queued);
    FramePlan p = planNow();
    ASSERT_EQ(p.items.size(), 5u);
    auto nameOf = [](const DrawItem& it) {
        // A batch item has no renderer of its own, so its first member names it; each batch here
        // has one member.
        return it.renderer ? it.renderer->gameObject().name() : it.batch->members[0]->gameObject().name();
    };
    std::vector<std::string> order;
    for (const DrawItem& it : p.items) order.push_back(nameOf(it));
    EXPECT_EQ(order, (std::vector<std::string>{"near", "far", "late", "glassFar", "glassNear"}));
    EXPECT_EQ(p.items[3].kind, DrawItem::Kind::Single);  // blended meshes are never batched
}

TEST_F(RenderPlan, FrustumAndLayersCull) {
    box("ahead", {0, 0, 10});
    box("behind", {0, 0, -10});
    box("beyondFar", {0, 0, 2000});
    box("aside", {200, 0, 10});
    MeshRenderer* hidden = box("layer5", {0, 0, 12}, Material::make("unlit"));
    hidden->gameObject().setLayer(5);
    camera->cullingMask = ~(1u << 5);
    FramePlan p = planNow();
    // Everything that is not ahead is in one region or another; count the visible meshes.
    int visible = 0;
    // A batch draws its members together, so a culled box that shared a visible batch would push
    // the count past 1.
    for (const DrawItem& it : p.items) visible += it.batch ? static_cast<int>(it.batch->members.size()) : 1;
    EXPECT_EQ(visible, 1);
    EXPECT_GE(p.culled, 3);
}

TEST_F(RenderPlan, FrustumKeepsBoxesThatStraddleItsEdge) {
    Mat4 clip = Camera::perspective(60, 1, 0.3f, 100) * Mat4(1.0f);
    Frustum f(clip);
    EXPECT_TRUE(f.intersects({{0, 0, 10}, {1, 1, 1}}));
    EXPECT_FALSE(f.intersects({{0, 0, -10}, {1, 1, 1}}));
    EXPECT_FALSE(f.intersects({{0, 0, 150}, {1, 1, 1}}));
    // Centre outside the side plane, but reaching in.
    float edge = std::tan(30 * kDeg2Rad) * 10;
    // The field of view is 60 degrees, so at z 10 the side plane is at x = tan(30 degrees) * 10,
    // about 5.77. The centres tried are 6.27, from where the box still reaches in, and 8.77, from
    // where it does not.
    EXPECT_TRUE(f.intersects({{edge + 0.5f, 0, 10}, {1, 1, 1}}));
    EXPECT_FALSE(f.intersects({{edge + 3.0f, 0, 10}, {1, 1, 1}}));
}

TEST_F(RenderPlan, LightsArePickedByReachAndCappedByQuality) {
    box("b", {0, 0, 5});
    // Intensities run from 1 to 10, two units from the box. Strongest first gives 10 in slot 0 and
    // 10 - 7 = 3 in slot 7, the colour having been multiplied by intensity.
    for (int i = 0; i < 10; i++) light({0, 2, 5}, 5.0f, 1.0f + i);
    light({0, 50, 5}, 5.0f, 100.0f);  // bright but out of reach
    FramePlan p = planNow();
    ASSERT_EQ(p.items.size(), 1u);
    EXPECT_EQ(p.items[0].lightCount, Renderer::kMaxLights);
    // The strongest first; the far one never.
    const auto& lights = renderer.frameLights();
    for (int k = 0; k < p.items[0].lightCount; k++) EXPECT_LT(lights[p.items[0].lights[k]].position.y, 10.0f);
    EXPECT_FLOAT_EQ(lights[p.items[0].lights[0]].color.r, 10.0f);
    EXPECT_FLOAT_EQ(lights[p.items[0].lights[7]].color.r, 3.0f);
    renderer.setQualityLevel(0);
    p = planNow();
    EXPECT_EQ(p.items[0].lightCount, renderer.quality().maxLightsPerObject);
    EXPECT_LT(renderer.quality().maxLightsPerObject, Renderer::kMaxLights);
    EXPECT_LT(renderer.quality().resolutionScale, 1.0f);
    renderer.setQualityLevel(7);
    EXPECT_EQ(renderer.qualityLevel(), 1);
}

TEST_F(RenderPlan, DirectionalLightsReachEverythingAndUnlitTakesNone) {
    box("lit", {0, 0, 5});
    box("unlit", {0, 0, 40}, Material::make("unlit"));
    // Range 1 at the origin would not reach a box at z 5, so a count of 1 shows that range is
    // ignored for directional lights.
    Light* sun = light({0, 0, 0}, 1.0f, 1.0f, LightType::Directional);
    FramePlan p = planNow();
    ASSERT_EQ(p.items.size(), 2u);
    EXPECT_EQ(p.items[0].lightCount, 1);
    EXPECT_EQ(p.items[1].lightCount, 0);
    sun->intensity = 0;  // a dark light costs nothing
    p = planNow();
    EXPECT_EQ(p.items[0].lightCount, 0);
}

TEST_F(RenderPlan, CamerasDrawByDepthHighestLast) {
    GameObject* a = make("a");
    Camera* high = a->addComponent<Camera>();
    high->depth = 5;
    GameObject* b = make("b");
    Camera* low = b->addComponent<Camera>();
    low->depth = -1;
    step();
    std::vector<Camera*> order = renderer.drawOrder();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], low);
    EXPECT_EQ(order[1], camera);
    EXPECT_EQ(order[2], high);
    a->setActive(false);  // cameras switch by showing and hiding their objects
    // There is no step() before this: drawOrder() leaves out the hidden camera at once.
    EXPECT_EQ(renderer.drawOrder().size(), 2u);
}

TEST_F(RenderPlan, WithoutAContextNothingIsDrawnAndScreenshotsAreRefused) {
    EXPECT_FALSE(renderer.hasContext());
    EXPECT_FALSE(renderer.requestScreenshot("/tmp/never.png"));
    Image img;
    EXPECT_FALSE(renderer.readFrame(img));
    // Drawing without a context must return quietly, with no draw calls counted.
    renderer.onDraw();
    EXPECT_EQ(renderer.stats().drawCalls, 0);
}

}  // namespace
}  // namespace moat
