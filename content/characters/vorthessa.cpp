// The third enemy: tall, thin, a white face in long black hair, a dark dress whose hem never quite
// touches the floor. Her body and hair fade by material alpha, so both draw see-through; the body is
// one mesh in painter's order (back to front as seen from ahead, and she always turns to face the
// player), coloured from a small palette texture so that one material can fade all of it.
#include <memory>

#include "content/characters/body.h"
#include "content/characters/characters.h"
#include "engine/anim/animation.h"
#include "engine/physics/colliders.h"
#include "engine/render/mesh_renderer.h"
#include "game/core/names.h"

namespace moat::characters {

using namespace detail;

namespace {

// Palette texels (u of each column's centre).
constexpr float kDress = 0.125f, kSkin = 0.375f, kDark = 0.625f, kLip = 0.875f;

ImagePtr palette() {
    static const ImagePtr image = [] {
        auto img = std::make_shared<Image>();
        img->name = "vorthessaPalette";
        img->width = 4;
        img->height = 1;
        img->smooth = false;
        img->repeat = false;
        const uint8_t colours[4][4] = {
            {20, 17, 22, 255},     // the dress: near black, a little violet
            {236, 234, 228, 255},  // the face and hands: white
            {6, 5, 6, 255},        // eye holes and mouth
            {70, 40, 44, 255},     // lips, the inside of the sockets
        };
        for (int i = 0; i < 4; i++) img->rgba.insert(img->rgba.end(), colours[i], colours[i] + 4);
        return img;
    }();
    return image;
}

constexpr float kEyeY = 4.38f;  // her eyes, above the feet: a head taller than the old people

}  // namespace

GameObject* buildVorthessa(Scene& scene, Vec3 position, float yaw, bool startHidden) {
    Scene::BuildScope scope(scene);
    GameObject* parent = scene.createObject("VorthessaParent");
    GameObject* her = bone(scene, parent, names::kVorthessa, {0, 0, 0});

    // She never walks: a body that falls onto the floor where she appears and never tips over.
    auto* rb = her->addComponent<Rigidbody>();
    rb->setMass(1.0f);
    rb->setFreezeRotation(true);
    auto* solid = her->addComponent<BoxCollider>();
    solid->setSize({0.9f, 4.9f, 0.8f});
    solid->setCenter({0, 2.45f, 0});
    // Touching her, or an old person walking into her, sends her away.
    GameObject* touch = bone(scene, her, "vorthessaTouch", {0, 0, 0});
    touch->setLayer(kIgnoreRaycastLayer);
    auto* trig = touch->addComponent<CapsuleCollider>();
    trig->setIsTrigger(true);
    trig->setRadius(0.9f);
    trig->setHeight(5.2f);
    trig->setCenter({0, 2.6f, 0});

    // The line-of-sight points, inside her solid body so that the casts never stop on her.
    bone(scene, her, "vorthessaEyes", {0, kEyeY, 0.18f});
    bone(scene, her, "vorthessaRight", {0.25f, kEyeY, 0.18f});
    bone(scene, her, "vorthessaLeft", {-0.25f, kEyeY, 0.18f});

    GameObject* floatHolder = bone(scene, her, "vorthessaFloat", {0, 0, 0});
    GameObject* body = bone(scene, floatHolder, "vorthessaTexture", {0, 0, 0});
    {
        MeshMaker m("vorthessaBody");
        m.paletteUV({kDress, 0.5f});
        // The dress from the shoulders to a hem 0.3 above her feet, flaring; her back first.
        m.frustum({0, 0.3f, 0}, 2.5f, {0.62f, 0.5f}, {0.3f, 0.24f}, 0);
        m.limb({0, 2.6f, 0}, {0, 3.9f, 0}, 0.52f, 0.34f, 0);
        // Long thin arms hanging straight, a little forward of the body.
        m.limb({-0.33f, 3.82f, 0.02f}, {-0.4f, 2.5f, 0.08f}, 0.13f, 0.13f, 0);
        m.limb({0.33f, 3.82f, 0.02f}, {0.4f, 2.5f, 0.08f}, 0.13f, 0.13f, 0);
        m.limb({-0.4f, 2.5f, 0.08f}, {-0.42f, 1.45f, 0.12f}, 0.11f, 0.11f, 0);
        m.limb({0.4f, 2.5f, 0.08f}, {0.42f, 1.45f, 0.12f}, 0.11f, 0.11f, 0);
        m.paletteUV({kSkin, 0.5f});
        m.limb({0, 3.85f, 0.02f}, {0, 4.15f, 0.04f}, 0.14f, 0.14f, 0);  // a long neck
        // Hands with fingers far too long.
        for (float side : {-1.0f, 1.0f}) {
            m.box({side * 0.42f, 1.36f, 0.12f}, {0.06f, 0.18f, 0.1f}, 0);
            for (int i = 0; i < 4; i++) {
                float z = 0.08f + 0.026f * i;
                m.box({side * 0.425f, 1.06f - 0.03f * (i == 0 || i == 3), z}, {0.018f, 0.46f, 0.018f}, 0);
            }
        }
        // The face: narrow, long, then what is cut into it.
        m.sphere({0, 4.4f, 0.02f}, {0.4f, 0.58f, 0.42f}, 0);
        m.paletteUV({kLip, 0.5f});
        m.sphere({-0.085f, 4.39f, 0.17f}, {0.12f, 0.1f, 0.07f}, 0);
        m.sphere({0.085f, 4.39f, 0.17f}, {0.12f, 0.1f, 0.07f}, 0);
        m.box({0, 4.17f, 0.19f}, {0.12f, 0.04f, 0.03f}, 0);
        m.paletteUV({kDark, 0.5f});
        m.sphere({-0.085f, 4.385f, 0.2f}, {0.075f, 0.06f, 0.04f}, 0);
        m.sphere({0.085f, 4.385f, 0.2f}, {0.075f, 0.06f, 0.04f}, 0);
        m.box({0, 4.17f, 0.205f}, {0.08f, 0.018f, 0.02f}, 0);
        MaterialPtr mat = Material::make("transparent", {1, 1, 1, 1});
        mat->mainTexture = palette();
        mat->name = "vorthessaBody";
        skin(body, m.build(), {mat});
    }
    GameObject* hair = bone(scene, floatHolder, "hairTexture", {0, 0, 0});
    {
        MeshMaker m("vorthessaHair");
        // A cap over the crown and a curtain down her back; strands fall beside the face to the
        // chest, outside the face's outline.
        m.sphere({0, 4.55f, -0.03f}, {0.5f, 0.5f, 0.5f}, 0);
        m.box({0, 3.55f, -0.2f}, {0.56f, 2.0f, 0.06f}, 0, euler(4, 0, 0));
        for (int i = 0; i < 7; i++) {
            float x = -0.24f + 0.08f * i;
            float len = 1.8f + 0.25f * ((i * 5) % 3);
            m.box({x, 4.5f - len * 0.5f, -0.24f}, {0.07f, len, 0.05f}, 0, euler(3, 0, 0));
        }
        for (float side : {-1.0f, 1.0f}) {
            m.box({side * 0.235f, 3.9f, 0.06f}, {0.07f, 1.2f, 0.1f}, 0, euler(0, 0, side * 3));
            m.box({side * 0.3f, 3.7f, 0.0f}, {0.06f, 1.4f, 0.12f}, 0, euler(0, 0, side * 5));
        }
        MaterialPtr mat = Material::make("transparent", {0.025f, 0.022f, 0.026f, 1});
        mat->name = "vorthessaHair";
        // Always drawn before the body: the face lies over the hair wherever the two meet.
        mat->setRenderQueue(renderqueue::kTransparent - 1);
        skin(hair, m.build(), {mat});
    }

    // She hovers: a slow rise and fall, a sway that never stops.
    auto* anim = floatHolder->addComponent<Animation>();
    anim->addClip(ClipBuilder("idle", 4.0f)
                      .loop()
                      .position("", {{0, {0, 0, 0}}, {2, {0, 0.12f, 0}}, {4, {0, 0, 0}}})
                      .rotation("", {{0, {0, 0, -1.2f}}, {1.3f, {1, 0, 0.8f}}, {2.7f, {0, 0, 1.2f}}, {4, {0, 0, -1.2f}}}));
    anim->playAutomatically = true;

    parent->transform().setPositionAndRotation(position, euler(0, yaw, 0));
    if (startHidden) her->setActive(false);
    return parent;
}

}  // namespace moat::characters
