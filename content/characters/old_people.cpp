// The old woman and the old man: one stooped, long-limbed elder rig, dressed two ways.
#include <cmath>

#include "content/characters/body.h"
#include "content/characters/characters.h"
#include "content/characters/heads.h"
#include "content/assets/sounds/sound_bank.h"
#include "engine/anim/animation.h"
#include "engine/anim/look_at.h"
#include "engine/audio/audio.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/colliders.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "game/core/names.h"

namespace moat::characters {

using namespace detail;

namespace {

// Pale skin that still reads as skin under a warm lamp and a faint ambient: light, slightly cold.
constexpr Vec4 kSkinWoman{0.86f, 0.80f, 0.74f, 1};
constexpr Vec4 kSkinMan{0.82f, 0.76f, 0.70f, 1};
constexpr Vec4 kSocket{0.10f, 0.06f, 0.06f, 1};
constexpr Vec4 kEyeWhite{0.8018868f, 0.8018868f, 0.8018868f, 1};  // her eyes when no teddy is near
constexpr float kEyeGlow = 0.9f;  // the share of her eye colour they give off themselves
constexpr Vec4 kGreyHair{0.62f, 0.60f, 0.58f, 1};

struct ElderNames {
    const char* root;
    const char* tag;
    const char* skin;
    const char* boneHolder;
    const char* near;
    const char* hips;
    const char* spine;
    const char* neck;
    const char* head;
    const char* upperArmL;
    const char* forearmL;
    const char* upperArmR;
    const char* forearmR;
    const char* thighL;
    const char* calfL;
    const char* thighR;
    const char* calfR;
};

const ElderNames kWomanNames{names::kBrimlaParent,     "brimla",          "brimlaSkin",       "brimlaBone",
                             "PlayerNearBrimla", "Bip01",           "Bip01 Spine",      "Bip01 Neck",
                             "Bip01 Head",       "Bip01 L UpperArm", "Bip01 L Forearm", "Bip01 R UpperArm",
                             "Bip01 R Forearm",  "Bip01 L Thigh",   "Bip01 L Calf",     "Bip01 R Thigh",
                             "Bip01 R Calf"};

const ElderNames kManNames{names::kGranpaParent,     "granpa",          "granpaSkin",      "granpaBone",
                           "PlayerNearGranpa", "granpaHips",      "granpaSpine",     "granpaNeck",
                           "granpaHead",       "granpaUpperArmL", "granpaForearmL",  "granpaUpperArmR",
                           "granpaForearmR",   "granpaThighL",    "granpaCalfL",     "granpaThighR",
                           "granpaCalfR"};

// The build of one elder. Lengths in world units; leans in degrees (positive bends forward).
struct ElderBuild {
    float thigh, calf;
    float spineLean, neckLean;  // world lean of the spine and of the neck
    float neckLength;
    float shoulderHalfWidth;
    float upperArm, forearm;
};

struct Elder {
    GameObject* root = nullptr;
    GameObject* body = nullptr;  // brimlaDisaper
    GameObject* boneHolder = nullptr;
    GameObject* holder = nullptr;  // animationHolder
    GameObject *hips, *spine, *neck, *head;
    GameObject *upperArmL, *forearmL, *upperArmR, *forearmR;
    GameObject *thighL, *calfL, *thighR, *calfR;
    float spineLength = 0;
};

// The skeleton, the rig objects and the behaviours' points shared by both old people. Built at the
// origin facing north; the caller dresses the bones and places the root last.
Elder buildElderRig(Scene& scene, const ElderNames& n, const ElderBuild& b) {
    Elder e;
    e.root = scene.createObject(n.root);
    e.root->setTag(n.tag);
    e.root->setLayer(kIgnoreRaycastLayer);  // its only collider is the body trigger volume

    auto* agent = e.root->addComponent<NavMeshAgent>();
    agent->setAgentType(kHumanAgent);
    agent->setSpeed(2.0f);           // patrol walkSpeed; the behaviour writes it all the time
    agent->setAngularSpeed(230.0f);  // about the 4 rad/s the behaviour turns at
    agent->setAcceleration(8.0f);
    agent->setStoppingDistance(1.0f);
    ownKinematicBody(e.root);
    auto* volume = e.root->addComponent<CapsuleCollider>();
    volume->setIsTrigger(true);
    volume->setRadius(kBodyVolumeRadius);
    volume->setHeight(5.5f);
    volume->setCenter({0, 0.1f + 5.5f * 0.5f, 0});  // from just above the floor (off the "golv" slabs)

    bone(scene, e.root, "doorRay", {0, 2.5f, 0.6f});
    bone(scene, e.root, "checkGround", {0, 0.2f, 0});

    e.body = bone(scene, e.root, "brimlaDisaper", {0, 0, 0});
    e.boneHolder = bone(scene, e.body, n.boneHolder, {0, 0, 0});
    e.boneHolder->setTag(n.tag);
    e.holder = bone(scene, e.boneHolder, "animationHolder", {0, 0, 0});

    // The head sits at kHeadHeight above the feet whatever the build: the spine takes up the rest.
    const float hipsY = b.thigh + b.calf + 0.11f;
    const float spineBase = hipsY + 0.1f;
    const float toRad = kDeg2Rad;
    e.spineLength = (kHeadHeight - spineBase - b.neckLength * std::cos(b.neckLean * toRad)) /
                    std::cos(b.spineLean * toRad);

    e.hips = bone(scene, e.holder, n.hips, {0, hipsY, -0.05f});
    e.spine = bone(scene, e.hips, n.spine, {0, 0.1f, 0}, {b.spineLean, 0, 0});
    e.neck = bone(scene, e.spine, n.neck, {0, e.spineLength, 0}, {b.neckLean - b.spineLean, 0, 0});
    // The head looks level again, a touch down: from under the brow.
    e.head = bone(scene, e.neck, n.head, {0, b.neckLength, 0}, {6.0f - b.neckLean, 0, 0});

    const float shoulderY = e.spineLength - 0.14f;
    // Arms hang a little in front of the body and out from it, whatever the lean.
    e.upperArmL = bone(scene, e.spine, n.upperArmL, {-b.shoulderHalfWidth, shoulderY, 0}, {-b.spineLean - 6, 0, -4});
    e.upperArmR = bone(scene, e.spine, n.upperArmR, {b.shoulderHalfWidth, shoulderY, 0}, {-b.spineLean - 6, 0, 4});
    e.forearmL = bone(scene, e.upperArmL, n.forearmL, {0, -b.upperArm, 0}, {-14, 0, 0});
    e.forearmR = bone(scene, e.upperArmR, n.forearmR, {0, -b.upperArm, 0}, {-14, 0, 0});
    e.thighL = bone(scene, e.hips, n.thighL, {-0.2f, -0.05f, 0.05f});
    e.thighR = bone(scene, e.hips, n.thighR, {0.2f, -0.05f, 0.05f});
    e.calfL = bone(scene, e.thighL, n.calfL, {0, -b.thigh, 0});
    e.calfR = bone(scene, e.thighR, n.calfR, {0, -b.thigh, 0});

    // The head collider: a stone here knocks the enemy down, anywhere else on the body stuns.
    auto* headCol = e.head->addComponent<SphereCollider>();
    headCol->setRadius(kHeadRadius);
    e.head->setTag(n.tag);
    ownKinematicBody(e.head);

    // The solid body, feet to shoulders, under the bone holder so that Practice takes it away too.
    // A box: rays across a capsule collider miss it (see docs/characters.md).
    auto* bodyCol = e.boneHolder->addComponent<BoxCollider>();
    bodyCol->setSize({0.8f, 3.4f, 0.76f});
    bodyCol->setCenter({0, 1.7f, 0.1f});
    ownKinematicBody(e.boneHolder);

    // What sees and hears: under the bone holder, level with the face but not turned by the head, so
    // that the head look-at never widens the field of view.
    GameObject* near = bone(scene, e.boneHolder, n.near, {0, 2.1f, 0});
    near->setLayer(kIgnoreRaycastLayer);
    auto* nearCol = near->addComponent<SphereCollider>();
    nearCol->setIsTrigger(true);
    nearCol->setRadius(kProximityRadius);
    ownKinematicBody(near);

    // Footsteps come from the animation holder.
    auto* steps = e.holder->addComponent<AudioSource>();
    steps->setSpatialBlend(1.0f);
    steps->setMinDistance(3.0f);
    steps->setMaxDistance(30.0f);

    // The voice stays on the root: a shot-down enemy may still be laughed at by the other.
    GameObject* voice = bone(scene, e.root, "brimlaSounds", {0, kEyeHeight, 0.3f});
    auto* v = voice->addComponent<AudioSource>();
    v->setSpatialBlend(1.0f);
    v->setMinDistance(4.0f);
    v->setMaxDistance(40.0f);

    // The head look-at (the bone controller): the neck takes a share, the head the rest.
    auto* look = e.root->addComponent<LookAtMotor>();
    look->addBone(e.neck, 0.35f, 35.0f);
    look->addBone(e.head, 1.0f, 70.0f);
    return e;
}

// The world-space eye spot of a rig built at the origin: 3.6 up, in front of the head's centre.
Vec3 eyeSpot(const Elder& e) {
    Vec3 head = e.head->transform().position();
    return {0, kEyeHeight, head.z + 0.22f};
}

GameObject* eyePoint(Scene& scene, GameObject* parent, const char* name, Vec3 at) {
    return bone(scene, parent, name, parent->transform().inverseTransformPoint(at));
}

// A hanging sleeve or trouser leg down a bone's -y axis.
void dressLimb(GameObject* limb, float length, float width, float depth, const MaterialPtr& cloth) {
    MeshMaker m(limb->name());
    m.limb({0, 0, 0}, {0, -length, 0}, width, depth, 0);
    skin(limb, m.build(), {cloth});
}

// A forearm: sleeve, bare wrist and a long-fingered hand.
void dressForearm(GameObject* arm, float length, float sleeveTo, float width, const MaterialPtr& cloth,
                  const MaterialPtr& skinMat, float fingerLength) {
    MeshMaker m(arm->name());
    m.limb({0, 0, 0}, {0, -length * sleeveTo, 0}, width, width * 0.95f, 0);
    m.limb({0, -length * sleeveTo, 0}, {0, -length, 0}, width * 0.62f, width * 0.55f, 1);
    m.box({0, -length - 0.1f, 0.01f}, {0.1f, 0.2f, 0.05f}, 1);
    for (int i = 0; i < 4; i++) {
        float x = -0.036f + 0.024f * i;
        float len = fingerLength * (i == 1 || i == 2 ? 1.0f : 0.82f);
        m.box({x, -length - 0.2f - len * 0.5f, 0.015f}, {0.02f, len, 0.025f}, 1);
    }
    m.box({0.055f, -length - 0.12f, 0.04f}, {0.022f, 0.14f, 0.025f}, 1, euler(-10, 0, 25));
    skin(arm, m.build(), {cloth, skinMat});
}

void dressLowerLeg(GameObject* calf, float length, float width, const MaterialPtr& cloth, const MaterialPtr& shoe) {
    MeshMaker m(calf->name());
    m.limb({0, 0, 0}, {0, -length + 0.05f, 0}, width, width, 0);
    m.box({0, -length - 0.01f, 0.1f}, {width + 0.08f, 0.12f, 0.46f}, 1);
    skin(calf, m.build(), {cloth, shoe});
}

// Walk: one stride (two footfalls, 2 units of ground) per second of clip, so playing it at half the
// agent's speed keeps the feet on the floor; `step` at each footfall.
ClipPtr walkClip(const Elder& e, const char* name, float armSwingL, float armSwingR, float lurch) {
    const float s = 22, knee = 38;
    PoseClip c(e.holder, name, 1.0f);
    c.loop()
        .turn(e.thighL, {{0, {-s, 0, 0}}, {0.5f, {s, 0, 0}}, {1, {-s, 0, 0}}})
        .turn(e.thighR, {{0, {s, 0, 0}}, {0.5f, {-s, 0, 0}}, {1, {s, 0, 0}}})
        .turn(e.calfL, {{0, {4, 0, 0}}, {0.25f, {8, 0, 0}}, {0.5f, {14, 0, 0}}, {0.72f, {knee, 0, 0}}, {1, {4, 0, 0}}})
        .turn(e.calfR, {{0, {14, 0, 0}}, {0.22f, {knee, 0, 0}}, {0.5f, {4, 0, 0}}, {0.75f, {8, 0, 0}}, {1, {14, 0, 0}}})
        .turn(e.upperArmL, {{0, {armSwingL, 0, 0}}, {0.5f, {-armSwingL, 0, 0}}, {1, {armSwingL, 0, 0}}})
        .turn(e.upperArmR, {{0, {-armSwingR, 0, 0}}, {0.5f, {armSwingR, 0, 0}}, {1, {-armSwingR, 0, 0}}})
        .shift(e.hips, {{0, {0, -0.05f, 0}}, {0.25f, {0, 0.03f, 0}}, {0.5f, {0, -0.05f, 0}}, {0.75f, {0, 0.03f, 0}},
                        {1, {0, -0.05f, 0}}})
        .turn(e.hips, {{0, {0, 6, 0}}, {0.5f, {0, -6, 0}}, {1, {0, 6, 0}}})
        // The upper body leans into each step, heavier on one side: an old, uneven gait.
        .turn(e.spine, {{0, {0, -5, lurch}}, {0.25f, {2, 0, 0}}, {0.5f, {0, 5, -lurch * 0.6f}}, {0.75f, {2, 0, 0}},
                        {1, {0, -5, lurch}}})
        .turn(e.head, {{0, {0, 4, -lurch * 0.5f}}, {0.5f, {0, -4, lurch * 0.3f}}, {1, {0, 4, -lurch * 0.5f}}})
        .event(0.0f, "step")
        .event(0.5f, "step");
    return c.build();
}

// Idle: slow breathing and a head that turns, listens, turns back.
ClipPtr idleClip(const Elder& e, float armSway) {
    PoseClip c(e.holder, "idle", 6.0f);
    c.loop()
        .turn(e.spine, {{0, {0, 0, 0}}, {1.5f, {2, 0, 0}}, {3, {0, 0, 0}}, {4.5f, {2, 0, 0}}, {6, {0, 0, 0}}})
        .turn(e.head, {{0, {0, 0, 0}}, {1.2f, {4, 18, 3}}, {2.6f, {4, 18, 3}}, {3.6f, {-2, -14, -2}}, {5, {-2, -14, -2}},
                       {6, {0, 0, 0}}})
        .turn(e.upperArmL, {{0, {0, 0, 0}}, {3, {armSway, 0, 0}}, {6, {0, 0, 0}}})
        .turn(e.upperArmR, {{0, {0, 0, 0}}, {3, {-armSway, 0, 0}}, {6, {0, 0, 0}}})
        .shift(e.hips, {{0, {0, 0, 0}}, {1.5f, {0, 0.015f, 0}}, {3, {0, 0, 0}}, {4.5f, {0, 0.015f, 0}}, {6, {0, 0, 0}}});
    return c.build();
}

void placeRoot(GameObject* root, Vec3 position, float yaw, bool hidden) {
    root->transform().setPositionAndRotation(position, euler(0, yaw, 0));
    if (hidden) root->setActive(false);
}

}  // namespace

GameObject* buildOldWoman(Scene& scene, Vec3 position, float yaw, bool startHidden) {
    Scene::BuildScope scope(scene);
    const ElderBuild build{0.92f, 0.92f, 16.0f, 34.0f, 0.36f, 0.36f, 0.98f, 0.98f};
    Elder e = buildElderRig(scene, kWomanNames, build);

    MaterialPtr dress = lit({0.14f, 0.11f, 0.12f, 1}, "cloth", 2);
    MaterialPtr shawl = lit({0.20f, 0.21f, 0.19f, 1}, "cloth", 3);
    MaterialPtr apron = lit({0.62f, 0.58f, 0.50f, 1}, "cloth", 2);
    MaterialPtr skinMat = lit(kSkinWoman);
    MaterialPtr dark = lit(kSocket);
    MaterialPtr hair = lit(kGreyHair, "cloth", 4);
    MaterialPtr stocking = lit({0.09f, 0.08f, 0.08f, 1});
    MaterialPtr shoe = lit({0.05f, 0.04f, 0.04f, 1});

    // brimlaSkin: the dress itself, the long skirt from the hips to above the ankles, with the apron.
    GameObject* skirt = bone(scene, e.hips, kWomanNames.skin, {0, 0, 0});
    {
        MeshMaker m("brimlaSkirt");
        m.frustum({0, -1.2f, 0.02f}, 1.34f, {0.64f, 0.56f}, {0.36f, 0.28f}, 0);
        m.box({0, -0.55f, 0.46f}, {0.62f, 1.15f, 0.04f}, 1, euler(-11, 0, 0));
        m.box({0, 0.05f, 0.3f}, {0.7f, 0.06f, 0.05f}, 1);  // apron strings round the waist
        skin(skirt, m.build(), {dress, apron});
    }
    {
        MeshMaker m("brimlaTorso");
        const float len = e.spineLength;
        m.limb({0, 0.05f, 0}, {0, len - 0.1f, 0}, 0.62f, 0.42f, 0);
        m.sphere({0, len - 0.42f, -0.12f}, {0.6f, 0.62f, 0.46f}, 0);  // the hump of her back
        m.box({0, len * 0.45f, 0.2f}, {0.4f, len * 0.6f, 0.05f}, 1);   // apron bib
        m.sphere({0, len - 0.14f, -0.04f}, {0.98f, 0.42f, 0.56f}, 2);  // shawl over the shoulders
        m.limb({-0.3f, len - 0.18f, 0.18f}, {-0.05f, len * 0.45f, 0.24f}, 0.14f, 0.08f, 2);
        m.limb({0.3f, len - 0.18f, 0.18f}, {0.05f, len * 0.45f, 0.24f}, 0.14f, 0.08f, 2);
        skin(e.spine, m.build(), {dress, apron, shawl});
    }
    {
        MeshMaker m("brimlaNeck");
        m.limb({0, -0.05f, 0}, {0, build.neckLength, 0}, 0.17f, 0.17f, 0);
        skin(e.neck, m.build(), {skinMat});
    }
    {
        // The face is sculpted (heads.cpp); the hair scraped back into a bun sits over it.
        MeshMaker m("brimlaHair");
        m.sphere({0, 0.1f, -0.075f}, {0.53f, 0.52f, 0.56f}, 2, euler(-18, 0, 0));
        m.sphere({0, 0.14f, -0.33f}, {0.28f, 0.28f, 0.24f}, 2);  // the bun
        skin(e.head, sculptedHead("brimlaHead", oldWomanFace(), m.build().get()), {skinMaterial(kSkinWoman), dark, hair});
    }
    // The eye mesh whose colour turns red while the player carries the teddy.
    GameObject* eyes = bone(scene, e.head, "brimlaEyeColor", {0, 0, 0});
    {
        MeshMaker m("brimlaEyes");
        m.sphere({-0.1f, -0.02f, 0.215f}, {0.05f, 0.036f, 0.035f}, 0);  // small, deep in the sockets
        m.sphere({0.1f, -0.02f, 0.215f}, {0.05f, 0.036f, 0.035f}, 0);
        // They catch what little light there is: a faint glow of their own, red with the teddy.
        skin(eyes, m.build(), {glowing(kEyeWhite, Vec3(kEyeWhite) * kEyeGlow)});
    }
    dressLimb(e.upperArmL, build.upperArm, 0.2f, 0.19f, dress);
    dressLimb(e.upperArmR, build.upperArm, 0.2f, 0.19f, dress);
    dressForearm(e.forearmL, build.forearm, 0.78f, 0.17f, dress, skinMat, 0.24f);
    dressForearm(e.forearmR, build.forearm, 0.78f, 0.17f, dress, skinMat, 0.24f);
    dressLimb(e.thighL, build.thigh, 0.19f, 0.19f, stocking);
    dressLimb(e.thighR, build.thigh, 0.19f, 0.19f, stocking);
    dressLowerLeg(e.calfL, build.calf, 0.13f, stocking, shoe);
    dressLowerLeg(e.calfR, build.calf, 0.13f, stocking, shoe);

    const Vec3 eye = eyeSpot(e);
    eyePoint(scene, e.boneHolder, "brimlaEye", eye);
    eyePoint(scene, e.boneHolder, names::kBrimlaEyes, eye);
    bone(scene, e.root, "bearTrapSP", {0, 0.1f, 1.5f});

    auto* anim = e.holder->addComponent<Animation>();
    anim->addClip(walkClip(e, "Walk", 14, 16, 5));
    anim->addClip(idleClip(e, 3));
    anim->defaultClip = "idle";
    anim->playAutomatically = true;

    placeRoot(e.root, position, yaw, startHidden);
    return e.root;
}

GameObject* buildOldMan(Scene& scene, Vec3 position, float yaw, bool startHidden) {
    Scene::BuildScope scope(scene);
    const ElderBuild build{0.98f, 0.98f, 9.0f, 26.0f, 0.34f, 0.42f, 1.0f, 1.0f};
    Elder e = buildElderRig(scene, kManNames, build);

    MaterialPtr trousers = lit({0.13f, 0.11f, 0.09f, 1}, "cloth", 2);
    MaterialPtr vest = lit({0.10f, 0.10f, 0.11f, 1}, "cloth", 2);
    MaterialPtr shirt = lit({0.60f, 0.57f, 0.49f, 1}, "cloth", 3);
    MaterialPtr skinMat = lit(kSkinMan);
    MaterialPtr dark = lit(kSocket);
    MaterialPtr hair = lit(kGreyHair, "cloth", 4);
    MaterialPtr boot = lit({0.06f, 0.05f, 0.04f, 1}, "rust", 1);
    MaterialPtr steel = lit({0.22f, 0.22f, 0.24f, 1}, "metal", 1);
    MaterialPtr stock = lit({0.30f, 0.18f, 0.10f, 1}, "wood", 1);

    // granpaSkin: trousers and belt round the hips.
    GameObject* pelvis = bone(scene, e.hips, kManNames.skin, {0, 0, 0});
    {
        MeshMaker m("granpaPelvis");
        m.capsule({0, -0.08f, 0.02f}, {0.62f, 0.5f, 0.42f}, 0);
        m.box({0, 0.08f, 0.02f}, {0.64f, 0.08f, 0.44f}, 1);
        skin(pelvis, m.build(), {trousers, boot});
    }
    {
        MeshMaker m("granpaTorso");
        const float len = e.spineLength;
        m.limb({0, 0.0f, 0}, {0, len - 0.08f, 0}, 0.66f, 0.44f, 0);               // the vest
        m.box({0, len * 0.5f, 0.2f}, {0.16f, len * 0.8f, 0.05f}, 1);              // shirt front between its sides
        m.limb({-0.34f, len - 0.12f, 0}, {0.34f, len - 0.12f, 0}, 0.28f, 0.3f, 1);  // shirt over the shoulders
        m.box({0, len - 0.02f, 0.08f}, {0.34f, 0.1f, 0.3f}, 1);                   // collar
        m.sphere({0, len - 0.3f, -0.1f}, {0.58f, 0.5f, 0.4f}, 0);                 // round shoulders
        skin(e.spine, m.build(), {vest, shirt});
    }
    {
        MeshMaker m("granpaNeck");
        m.limb({0, -0.05f, 0}, {0, build.neckLength, 0}, 0.2f, 0.2f, 0);
        skin(e.neck, m.build(), {skinMat});
    }
    {
        // The face is sculpted (heads.cpp); ears, the grey fringe, moustache, brows and eyes go on it.
        MeshMaker m("granpaHeadParts");
        m.sphere({-0.265f, -0.02f, 0}, {0.07f, 0.14f, 0.08f}, 0);               // ears
        m.sphere({0.265f, -0.02f, 0}, {0.07f, 0.14f, 0.08f}, 0);
        m.sphere({0, -0.02f, -0.06f}, {0.55f, 0.3f, 0.52f}, 2);                 // grey fringe round the back
        m.box({0, -0.125f, 0.262f}, {0.18f, 0.04f, 0.05f}, 2);                  // moustache
        m.box({-0.1f, 0.065f, 0.252f}, {0.12f, 0.03f, 0.04f}, 2, euler(0, 0, -8));  // brows
        m.box({0.1f, 0.065f, 0.252f}, {0.12f, 0.03f, 0.04f}, 2, euler(0, 0, 8));
        // Pale pin-point eyes deep in the sockets.
        m.sphere({-0.1f, -0.02f, 0.22f}, {0.05f, 0.035f, 0.035f}, 3);
        m.sphere({0.1f, -0.02f, 0.22f}, {0.05f, 0.035f, 0.035f}, 3);
        skin(e.head, sculptedHead("granpaHeadMesh", oldManFace(), m.build().get()),
             {skinMaterial(kSkinMan), dark, hair, lit({0.7f, 0.68f, 0.6f, 1})});
    }
    // Red eyes over his own while the player carries the teddy.
    GameObject* red = bone(scene, e.head, "redEyes", {0, 0, 0});
    {
        MeshMaker m("granpaRedEyes");
        m.sphere({-0.1f, -0.02f, 0.23f}, {0.07f, 0.05f, 0.05f}, 0);
        m.sphere({0.1f, -0.02f, 0.23f}, {0.07f, 0.05f, 0.05f}, 0);
        skin(red, m.build(), {glowing({0.75f, 0.02f, 0.02f, 1}, {0.6f, 0.02f, 0.0f})});
    }
    red->setActive(false);

    dressLimb(e.upperArmL, build.upperArm, 0.22f, 0.22f, shirt);
    dressLimb(e.upperArmR, build.upperArm, 0.22f, 0.22f, shirt);
    // Sleeves rolled to the elbow: bare, sinewy forearms.
    dressForearm(e.forearmL, build.forearm, 0.12f, 0.2f, shirt, skinMat, 0.2f);
    dressForearm(e.forearmR, build.forearm, 0.12f, 0.2f, shirt, skinMat, 0.2f);
    dressLimb(e.thighL, build.thigh, 0.24f, 0.24f, trousers);
    dressLimb(e.thighR, build.thigh, 0.24f, 0.24f, trousers);
    dressLowerLeg(e.calfL, build.calf, 0.2f, trousers, boot);
    dressLowerLeg(e.calfR, build.calf, 0.2f, trousers, boot);

    // He carries the gun at the hip, barrel forward: the right forearm points ahead along the stock,
    // the left hand under the fore-end.
    e.forearmR->transform().setLocalEulerAngles({-78, 0, 0});
    e.upperArmR->transform().setLocalEulerAngles({-build.spineLean + 4, 0, 10});
    e.forearmL->transform().setLocalEulerAngles({-70, 0, 0});
    e.upperArmL->transform().setLocalEulerAngles({-build.spineLean - 16, 0, -16});

    // shotgunHand: the gun's +z runs down the barrel; the forearm's hand end is its -y.
    GameObject* gun = bone(scene, e.forearmR, "shotgunHand", {-0.02f, -build.forearm - 0.05f, 0.08f}, {90, 0, -10});
    gun->setTag("granpa");
    {
        MeshMaker m("shotgun");
        m.cylinder({-0.035f, 0.02f, 0.75f}, {0.06f, 1.5f, 0.06f}, 0, euler(90, 0, 0));  // twin barrels
        m.cylinder({0.035f, 0.02f, 0.75f}, {0.06f, 1.5f, 0.06f}, 0, euler(90, 0, 0));
        m.box({0, -0.04f, 0.05f}, {0.12f, 0.12f, 0.3f}, 0);                               // action
        m.box({0, -0.06f, 0.45f}, {0.1f, 0.08f, 0.5f}, 1);                                // fore-end
        m.box({0, -0.1f, -0.42f}, {0.1f, 0.16f, 0.7f}, 1, euler(-8, 0, 0));              // stock
        m.box({0, -0.09f, -0.1f}, {0.03f, 0.1f, 0.06f}, 0);                               // trigger guard
        skin(gun, m.build(), {steel, stock});
    }
    auto* gunCol = gun->addComponent<BoxCollider>();
    gunCol->setSize({0.16f, 0.24f, 2.3f});
    gunCol->setCenter({0, -0.04f, 0.38f});
    ownKinematicBody(gun);

    GameObject* muzzle = bone(scene, gun, "shootPoint", {0, 0.02f, 1.55f});
    GameObject* flash = bone(scene, muzzle, "muzzleFlash", {0, 0, 0.12f});
    {
        MeshMaker m("muzzleFlash");
        m.sphere({0, 0, 0.1f}, {0.22f, 0.22f, 0.4f}, 0);
        skin(flash, m.build(), {glowing({1, 0.8f, 0.4f, 1}, {1.0f, 0.7f, 0.3f})});
        auto* light = flash->addComponent<Light>();
        light->type = LightType::Point;
        light->color = {1.0f, 0.78f, 0.45f};
        light->range = 9.0f;
        light->intensity = 0;
        // Shown by the shot, it flashes and hides itself: showing it again replays it.
        auto* a = flash->addComponent<Animation>();
        a->addClip(ClipBuilder("flash", 0.12f)
                       .once()
                       .linear()
                       .property("Light.intensity", {{0, 3.0f}, {0.1f, 0.0f}})
                       .active("", {{0, true}, {0.1f, false}}));
        a->playAutomatically = true;
    }
    flash->setActive(false);

    const Vec3 eye = eyeSpot(e);
    eyePoint(scene, e.boneHolder, "granpaEye", eye);

    auto* anim = e.holder->addComponent<Animation>();
    anim->addClip(walkClip(e, "walk", 12, 3, 2));
    anim->addClip(idleClip(e, 2));
    anim->defaultClip = "idle";
    anim->playAutomatically = true;

    placeRoot(e.root, position, yaw, startHidden);
    return e.root;
}

std::vector<NavAgentType> agentTypes() {
    NavAgentType follower = kFollowerAgentType;  // the attic's landing, gallery and west attic
    follower.regionMin = {0, 12.5f, 6};
    follower.regionMax = {26, 24, 24};
    NavAgentType rat = kRatAgentType;  // the cellar, under the ground floor
    rat.regionMin = {-1, -8, -1};
    rat.regionMax = {41, -0.6f, 31};
    return {kHumanAgentType, kMonsterAgentType, follower, rat};
}

GameObject* part(GameObject* root, std::string_view name) {
    if (!root) return nullptr;
    if (root->name() == name) return root;
    for (Transform* c : root->transform().children()) {
        if (GameObject* hit = part(&c->gameObject(), name)) return hit;
    }
    return nullptr;
}

int countParts(GameObject* root, std::string_view name) {
    if (!root) return 0;
    int n = root->name() == name ? 1 : 0;
    for (Transform* c : root->transform().children()) n += countParts(&c->gameObject(), name);
    return n;
}

}  // namespace moat::characters
