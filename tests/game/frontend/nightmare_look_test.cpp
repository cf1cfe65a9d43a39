// The nightmare look by the stored "NightMareOnOff": only 1 turns it on. Objects keep sharing their
// materials unless their look really changes.
#include <memory>

#include "content/content.h"
#include "engine/core/services.h"
#include "engine/prefs/prefs.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "game/frontend/nightmare_look.h"
#include "tests/game/frontend/frontend_fixture.h"
#include "tests/support/fixture.h"

namespace moat::test {
namespace {

// Stores a look setting first, then lets the look components start and reads back the texture,
// colour and material of their renderers. NightmareLookTest builds single bodies by hand that
// share one material; HouseNightmareTest opens the game scene from a folder where the setting was
// saved. Two things are told apart: what a renderer shows, and whether it has a material of its
// own, through ownsMaterial.
ImagePtr image(const char* name) {
    auto img = std::make_shared<Image>();
    img->name = name;
    img->width = img->height = 1;
    img->rgba = {255, 255, 255, 255};
    return img;
}

class NightmareLookTest : public EngineTest, public ::testing::WithParamInterface<int> {
protected:
    // All three hold the same single white pixel, so the checks tell them apart as objects, by
    // pointer, not by content.
    ImagePtr normal = image("normal"), night = image("night"), other = image("other");
    MaterialPtr shared = Material::make("lit", {0.5f, 0.6f, 0.7f, 1});
    MaterialPtr second = Material::make("lit", {0.2f, 0.2f, 0.2f, 1});

    void SetUp() override {
        addStandardServices(engine);
        shared->mainTexture = normal;
        second->mainTexture = other;
        engine.prefs().setInt("NightMareOnOff", GetParam());
    }
    // Slot 0 is the same material object for each body made here, so a look that wrote into it
    // instead of a copy would show on the others too. A second slot exists only when materials is
    // above 1.
    MeshRenderer* body(const char* name, int materials = 1) {
        auto* r = make(name)->addComponent<MeshRenderer>();
        std::vector<MaterialPtr> ms{shared};
        if (materials > 1) ms.push_back(second);
        r->setSharedMaterials(ms);
        return r;
    }
    template <class T>
    T* textured(MeshRenderer* r) {
        auto* c = r->gameObject().addComponent<T>();
        c->normalTexture = normal;
        c->nightmareTexture = night;
        return c;
    }
    // A stored 2 counts as off, which a plain test for non-zero would get wrong.
    bool on() const { return GetParam() == 1; }
};

TEST_P(NightmareLookTest, TexturesAndColoursFollowTheStoredLook) {
    MeshRenderer *wall, *menuWall, *person, *single, *skin, *cloth;
    {
        Scene::BuildScope scope(engine.scene());
        wall = body("wall");
        textured<changeTextureNightmare>(wall);
        menuWall = body("menuWall");
        textured<changeTextureNightmareMenu>(menuWall);
        person = body("person", 2);
        // The normal texture here is the one the second material already carries, so with the look
        // off slot 1 keeps its shared material.
        auto* apron = person->gameObject().addComponent<changeTextureNightmareSecond>();
        apron->normalTexture = other;
        apron->nightmareTexture = night;
        // One material only: the second slot does not exist and nothing is written.
        single = body("single");
        auto* none = single->gameObject().addComponent<changeTextureNightmareSecond>();
        none->normalTexture = other;
        none->nightmareTexture = night;
        skin = body("skin");
        skin->gameObject().addComponent<ChangeToNightmareColor>();
        cloth = body("cloth");
        cloth->gameObject().addComponent<ChangeToNightmareColorNoGloss>();
    }
    step();

    for (MeshRenderer* r : {wall, menuWall}) {
        EXPECT_EQ(r->sharedMaterial()->mainTexture, on() ? night : normal) << r->gameObject().name();
        // Owning slot 0 means the renderer got its own copy: expected with the look on, a loss of
        // sharing with it off.
        EXPECT_EQ(r->ownsMaterial(0), on()) << r->gameObject().name();
    }
    EXPECT_EQ(person->sharedMaterials()[0], shared);
    EXPECT_EQ(person->sharedMaterials()[1]->mainTexture, on() ? night : other);
    EXPECT_EQ(person->ownsMaterial(1), on());
    EXPECT_EQ(single->materialCount(), 1u);
    EXPECT_EQ(single->sharedMaterial(), shared);

    if (on()) {
        const Material& s = *skin->sharedMaterial();
        EXPECT_EQ(s.color, ChangeToNightmareColor::kColor);
        EXPECT_FLOAT_EQ(s.getFloat("_Metallic"), 0.5f);
        EXPECT_FLOAT_EQ(s.getFloat("_Glossiness"), 1.0f);
        EXPECT_EQ(s.mainTexture, normal);
        const Material& c = *cloth->sharedMaterial();
        EXPECT_EQ(c.color, ChangeToNightmareColorNoGloss::kColor);
        // Absent is not the same as 0: this variant must not write the two floats at all.
        EXPECT_FALSE(c.hasFloat("_Glossiness"));
        EXPECT_FALSE(c.hasFloat("_Metallic"));
    } else {
        EXPECT_EQ(skin->sharedMaterial(), shared);
        EXPECT_EQ(cloth->sharedMaterial(), shared);
    }
    // The shared material itself is never changed.
    EXPECT_EQ(shared->mainTexture, normal);
    EXPECT_EQ(shared->color, Vec4(0.5f, 0.6f, 0.7f, 1));
}

// Runs for 0, 1 and 2 alike: even a stored 1 must not change this look at start, only the two
// calls do.
TEST_P(NightmareLookTest, TheMenuSwitchGoesBothWaysWhateverIsStored) {
    MeshRenderer* r = body("menuWall");
    auto* look = textured<ChangeToNightmareColorMenu>(r);
    step();
    EXPECT_EQ(r->sharedMaterial(), shared);  // nothing happens at start
    look->NightmareOn();
    EXPECT_EQ(r->sharedMaterial()->mainTexture, night);
    look->NightmareOff();
    EXPECT_EQ(r->sharedMaterial()->mainTexture, normal);
}

INSTANTIATE_TEST_SUITE_P(Stored, NightmareLookTest, ::testing::Values(0, 1, 2),
                         [](const auto& info) { return "NightMareOnOff" + std::to_string(info.param); });

// The game scene in both looks: the papered walls and the old woman's apron change, and in the
// normal look every papered wall still shares one material (the house batches them).
class HouseNightmareTest : public ::testing::TestWithParam<int> {};

TEST_P(HouseNightmareTest, ThePaperedWallsAndTheOldWomansApron) {
    TempDir dir;
    {
        // A short-lived engine saves the setting into the temporary folder and is gone at the
        // closing brace, before the game opens the same folder.
        Engine probe([&] {
            EngineConfig c;
            c.prefsFolder = dir.path();
            return c;
        }());
        probe.prefs().setInt("NightMareOnOff", GetParam());
    }
    Launch game(dir.path(), "Scene");
    const bool on = GetParam() == 1;
    int papered = 0, changed = 0;
    const Material* firstShared = nullptr;
    bool allShare = true;
    for (changeTextureNightmare* look : game.scene().findComponents<changeTextureNightmare>(true)) {
        auto* r = look->gameObject().getComponent<MeshRenderer>();
        ASSERT_NE(r, nullptr);
        // Hidden walls still need a renderer, checked above, but stay out of the counts, as their
        // look may not have been chosen yet.
        if (!look->gameObject().activeInHierarchy()) continue;
        papered++;
        if (r->sharedMaterial()->mainTexture == look->nightmareTexture) changed++;
        if (!firstShared) firstShared = r->sharedMaterial().get();
        allShare = allShare && !r->ownsMaterial(0);
    }
    // With no walls found the checks below would pass on nothing in the normal look: 0 changed,
    // and all sharing.
    EXPECT_GT(papered, 10);
    EXPECT_EQ(changed, on ? papered : 0);
    EXPECT_EQ(allShare, !on);

    GameObject* torso = game.scene().find("Bip01 Spine");
    ASSERT_NE(torso, nullptr);
    auto* apron = torso->getComponent<changeTextureNightmareSecond>();
    ASSERT_NE(apron, nullptr);
    // She is hidden until the day starts; her look is chosen when she first shows.
    game.find("BrimlaParent")->setActive(true);
    // Her look is chosen in a frame after she is activated, so the texture is read only once a
    // step has run.
    game.step();
    EXPECT_EQ(torso->getComponent<MeshRenderer>()->sharedMaterials()[1]->mainTexture,
              on ? apron->nightmareTexture : apron->normalTexture);
    // Were both textures the same, the check above would hold in either look.
    EXPECT_NE(apron->nightmareTexture, apron->normalTexture);
}

INSTANTIATE_TEST_SUITE_P(Stored, HouseNightmareTest, ::testing::Values(0, 1),
                         [](const auto& info) { return "NightMareOnOff" + std::to_string(info.param); });

}  // namespace
}  // namespace moat::test
