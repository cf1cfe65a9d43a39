// Materials: shader names, queues, named properties, and the copy a renderer makes on write.
#include <gtest/gtest.h>

#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "tests/support/fixture.h"

namespace moat {
namespace {

// Checks how a Material takes shader names, picks its render queue and answers to named
// properties, then how MeshRenderers share one. The rule behind the later tests is copy on write:
// reading leaves a renderer on the shared material, while reaching for it to write, through
// material() or setFloatProperty(), gives that renderer its own copy of the slot. The last test
// puts a Light through the same string-named property calls.
TEST(ShaderNames, KnownNamesAndRefusals) {
    struct Case {
        const char* name;
        bool known;
        ShaderKind kind;
    };
    // The accepted rows vary in case and padding, so both are ignored; "fades" shows that
    // beginning with a known name is not enough. The kind in the refused rows is not read.
    const Case cases[] = {{"lit", true, ShaderKind::Lit},
                          {"Unlit", true, ShaderKind::Unlit},
                          {" transparent ", true, ShaderKind::Transparent},
                          {"FADE", true, ShaderKind::Fade},
                          {"", false, ShaderKind::Lit},
                          {"Legacy/Diffuse", false, ShaderKind::Lit},
                          {"fades", false, ShaderKind::Lit}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from Unlit exposes a refusal that quietly fell back to Lit.
        Material m(ShaderKind::Unlit);
        EXPECT_EQ(m.setShader(c.name), c.known);
        EXPECT_EQ(m.shader(), c.known ? c.kind : ShaderKind::Unlit);  // a refusal changes nothing
    }
}

TEST(MaterialQueue, FollowsTheShaderUntilSetExplicitly) {
    Material m;
    EXPECT_EQ(m.renderQueue(), renderqueue::kGeometry);
    EXPECT_FALSE(m.drawsTransparent());
    m.setShader("fade");
    EXPECT_EQ(m.renderQueue(), renderqueue::kTransparent);
    EXPECT_TRUE(m.drawsTransparent());
    // An explicit queue overrides the shader's for blending too: the shader is still fade here,
    // yet at 2002 the material counts as opaque. Setting -1 drops the override, and the queue
    // comes from the shader again.
    m.setRenderQueue(2002);
    EXPECT_EQ(m.renderQueue(), 2002);
    EXPECT_FALSE(m.drawsTransparent());
    m.setRenderQueue(-1);
    EXPECT_EQ(m.renderQueue(), renderqueue::kTransparent);
}

TEST(MaterialProperties, NamedColoursAliasTheMainOnes) {
    Material m;
    m.setColor("_Color", {0, 1, 0, 0.5f});
    EXPECT_EQ(m.color, Vec4(0, 1, 0, 0.5f));
    // Emission is a Vec3, so the alpha passed here is dropped.
    m.setColor("_EmissionColor", {1, 0.5f, 0, 1});
    EXPECT_EQ(m.emission, Vec3(1, 0.5f, 0));
    m.setColor("_Tint", {0.1f, 0.2f, 0.3f, 0.4f});
    EXPECT_EQ(m.getColor("_Tint"), Vec4(0.1f, 0.2f, 0.3f, 0.4f));
    // A colour that was not set reads as zero in all four channels, and a float that was not set
    // gives the caller's fallback, 0.7 below.
    EXPECT_EQ(m.getColor("_Missing"), Vec4(0));
    m.setFloat("_Metallic", 0.25f);
    EXPECT_FLOAT_EQ(m.getFloat("_Metallic"), 0.25f);
    EXPECT_FLOAT_EQ(m.getFloat("_Glossiness", 0.7f), 0.7f);
    auto img = std::make_shared<Image>();
    m.setTexture("_MainTex", img);
    EXPECT_EQ(m.mainTexture, img);
}

class MeshRendererMaterials : public test::EngineTest {
protected:
    MeshRendererMaterials() { engine.addService<Renderer>(); }
    MeshRenderer* makeRenderer(const MaterialPtr& shared) {
        GameObject* o = make("box");
        return o->addComponent<MeshRenderer>(meshes::box(), shared);
    }
};

TEST_F(MeshRendererMaterials, WritingThroughOneRendererLeavesTheSharedMaterialAlone) {
    auto shared = Material::make("lit", {1, 1, 1, 1});
    MeshRenderer* a = makeRenderer(shared);
    MeshRenderer* b = makeRenderer(shared);
    step();
    EXPECT_FALSE(a->ownsMaterial());
    // material() makes the copy on its first call, before the assignment lands, and from then on
    // sharedMaterial() returns that copy instead of the original.
    a->material().color.a = 0.2f;
    EXPECT_TRUE(a->ownsMaterial());
    EXPECT_NE(a->sharedMaterial(), shared);
    EXPECT_FLOAT_EQ(a->sharedMaterial()->color.a, 0.2f);
    EXPECT_FLOAT_EQ(shared->color.a, 1.0f);
    EXPECT_EQ(b->sharedMaterial(), shared);
    // Later writes keep using the same copy.
    Material* copy = &a->material();
    a->material().color.r = 0.5f;
    EXPECT_EQ(&a->material(), copy);
    // Writing the shared material reaches every renderer still sharing it.
    shared->color.g = 0.3f;
    EXPECT_FLOAT_EQ(b->sharedMaterial()->color.g, 0.3f);
    // The copy took green 1.0 when it was made, so a later change to the original does not reach
    // it.
    EXPECT_FLOAT_EQ(a->sharedMaterial()->color.g, 1.0f);
}

TEST_F(MeshRendererMaterials, SecondSlotIsCopiedOnItsOwn) {
    auto m0 = Material::make("lit"), m1 = Material::make("unlit");
    MeshRenderer* r = makeRenderer(m0);
    r->setSharedMaterials({m0, m1});
    // Slots are copied one by one: writing slot 1 replaces that pointer and leaves slot 0 on m0.
    r->material(1).color = {1, 0, 0, 1};
    EXPECT_EQ(r->sharedMaterials()[0], m0);
    EXPECT_NE(r->sharedMaterials()[1], m1);
    EXPECT_EQ(m1->color, Vec4(1, 1, 1, 1));
}

TEST_F(MeshRendererMaterials, AnimatableProperties) {
    auto shared = Material::make("transparent", {1, 1, 1, 1});
    MeshRenderer* r = makeRenderer(shared);
    const std::pair<const char*, float Vec4::*> colour[] = {
        {"Material.color.r", &Vec4::r}, {"Material.color.g", &Vec4::g}, {"Material.color.b", &Vec4::b},
        {"Material.color.a", &Vec4::a}, {"Material._Color.a", &Vec4::a}};
    // v climbs by 0.1 per row so that a stale value cannot pass: color.a gets 0.4 and _Color.a,
    // which is the same field, then gets 0.5.
    float v = 0.1f;
    for (auto [name, field] : colour) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(r->setFloatProperty(name, v));
        EXPECT_FLOAT_EQ(r->sharedMaterial()->color.*field, v);
        float back = -1;
        EXPECT_TRUE(r->getFloatProperty(name, back));
        EXPECT_FLOAT_EQ(back, v);
        v += 0.1f;
    }
    // Writing a new underscore name creates the float, while reading one that was not written
    // fails, as _Never does below.
    EXPECT_TRUE(r->setFloatProperty("Material._Glow", 2.5f));
    float glow = 0;
    EXPECT_TRUE(r->getFloatProperty("Material._Glow", glow));
    EXPECT_FLOAT_EQ(glow, 2.5f);
    EXPECT_TRUE(r->setFloatProperty("Material.mainTextureOffset.y", 0.75f));
    EXPECT_FLOAT_EQ(r->sharedMaterial()->mainTextureOffset.y, 0.75f);
    // Names it does not own.
    float unused = 0;
    EXPECT_FALSE(r->setFloatProperty("Light.intensity", 1));
    EXPECT_FALSE(r->setFloatProperty("Material.", 1));
    EXPECT_FALSE(r->setFloatProperty("Material.color.q", 1));
    EXPECT_FALSE(r->getFloatProperty("Material._Never", unused));
    // None of this touched the shared asset.
    EXPECT_EQ(shared->color, Vec4(1, 1, 1, 1));
    EXPECT_FALSE(shared->hasFloat("_Glow"));
}

TEST_F(MeshRendererMaterials, ReadingDoesNotCopy) {
    auto shared = Material::make("lit");
    MeshRenderer* r = makeRenderer(shared);
    float a = 0;
    EXPECT_TRUE(r->getFloatProperty("Material.color.a", a));
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FALSE(r->ownsMaterial());
}

TEST_F(MeshRendererMaterials, LightProperties) {
    GameObject* o = make("lamp");
    Light* l = o->addComponent<Light>();
    const std::pair<const char*, float Light::*> fields[] = {
        {"Light.intensity", &Light::intensity}, {"Light.range", &Light::range}, {"Light.spotAngle", &Light::spotAngle}};
    for (auto [name, field] : fields) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(l->setFloatProperty(name, 3.5f));
        EXPECT_FLOAT_EQ(l->*field, 3.5f);
        float back = 0;
        EXPECT_TRUE(l->getFloatProperty(name, back));
        EXPECT_FLOAT_EQ(back, 3.5f);
    }
    EXPECT_TRUE(l->setFloatProperty("Light.color.g", 0.25f));
    EXPECT_FLOAT_EQ(l->color.g, 0.25f);
    // The prefix names the component, so a Light refuses a Material property.
    EXPECT_FALSE(l->setFloatProperty("Material.color.a", 0));
}

}  // namespace
}  // namespace moat
