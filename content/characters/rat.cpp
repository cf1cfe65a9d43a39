// A cellar rat: a hunched grey-brown body a little more than a unit long with a long bare tail, and
// two beady eyes that catch the light.
#include "content/assets/sounds/creature_sounds.h"
#include "content/characters/body.h"
#include "content/characters/characters.h"
#include "content/characters/creatures.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/colliders.h"
#include "engine/render/mesh_renderer.h"

namespace moat::characters {

using namespace detail;

namespace {

// Assembles the rat as one object tree: a root that the navigation agent moves, a holder below it
// with the Animator, and below that the body, head and tail bones with their meshes. The clips
// move only bones under the holder, so agent and animation do not drive the same transform. The
// colliders, the drop point and the two sound sources hang from the root instead, so they follow
// the rat without its bobbing. Squeak and squeal get an object and a source each, because a source
// is given a single clip here.
void voice(Scene& scene, GameObject* parent, const char* name, const char* clip) {
    GameObject* o = bone(scene, parent, name, {0, 0.2f, 0.3f});
    auto* src = o->addComponent<AudioSource>();
    src->setClip(sounds::creature(clip));
    src->setSpatialBlend(1);
    src->setMinDistance(2);
    src->setMaxDistance(20);
}

}  // namespace

GameObject* buildRat(Scene& scene, const char* name, Vec3 position, float yaw) {
    Scene::BuildScope scope(scene);
    GameObject* root = scene.createObject(name);
    auto* agent = root->addComponent<NavMeshAgent>();
    agent->setAgentType(kRatAgent);
    // With an acceleration of 20 it reaches 4.5 in about 0.23 seconds, and at 540 degrees a second
    // it turns right round in two thirds of a second.
    agent->setSpeed(4.5f);
    agent->setAcceleration(20);
    agent->setAngularSpeed(540);
    agent->setStoppingDistance(0.2f);

    MaterialPtr fur = lit({0.22f, 0.19f, 0.16f, 1}, "cloth", 2);
    MaterialPtr tail = lit({0.55f, 0.40f, 0.38f, 1});
    MaterialPtr eye = glowing({0.9f, 0.35f, 0.2f, 1}, {0.25f, 0.08f, 0.04f});

    GameObject* holder = bone(scene, root, "ratAnim", {0, 0, 0});
    GameObject* body = bone(scene, holder, "ratBody", {0, 0.16f, 0});
    GameObject* head = bone(scene, body, "ratHead", {0, 0.02f, 0.3f});
    GameObject* tailBone = bone(scene, body, "ratTail", {0, 0, -0.3f});
    {
        MeshMaker m("ratBody");
        m.sphere({0, 0.02f, -0.05f}, {0.3f, 0.26f, 0.62f}, 0);
        // Four stub legs are part of the body mesh and have no bones, so no clip can move them by
        // themselves; Run only bobs and pitches the whole body. Their ends lie at 0.16 - 0.15 =
        // 0.01 above the root.
        for (float x : {-0.1f, 0.1f})
            for (float z : {-0.2f, 0.15f}) m.limb({x, -0.05f, z}, {x, -0.15f, z + 0.04f}, 0.05f, 0.05f, 1);
        // The last argument of each shape is an index into this list, so its order matters: 0 is
        // fur, 1 the bare skin.
        skin(body, m.build(), {fur, tail});
    }
    {
        MeshMaker m("ratHead");
        m.sphere({0, 0, 0.05f}, {0.18f, 0.16f, 0.26f}, 0);
        m.sphere({0, -0.02f, 0.18f}, {0.06f, 0.06f, 0.06f}, 1);  // the nose
        m.sphere({-0.06f, 0.1f, 0}, {0.08f, 0.09f, 0.03f}, 1);   // ears
        m.sphere({0.06f, 0.1f, 0}, {0.08f, 0.09f, 0.03f}, 1);
        m.sphere({-0.055f, 0.04f, 0.12f}, Vec3(0.035f), 2);
        m.sphere({0.055f, 0.04f, 0.12f}, Vec3(0.035f), 2);
        skin(head, m.build(), {fur, tail, eye});
    }
    {
        MeshMaker m("ratTail");
        m.limb({0, 0, 0}, {0.03f, -0.08f, -0.35f}, 0.04f, 0.04f, 0);
        m.limb({0.03f, -0.08f, -0.35f}, {-0.05f, -0.13f, -0.7f}, 0.025f, 0.025f, 0);
        skin(tailBone, m.build(), {tail});
    }
    auto* anim = holder->addComponent<Animator>();
    PoseClip idle(holder, "Idle", 2.0f);
    idle.loop()
        .turn(head, {{0, {0, 0, 0}}, {0.5f, {-10, 15, 0}}, {1.2f, {-5, -12, 0}}, {2, {0, 0, 0}}})
        .turn(tailBone, {{0, {0, -10, 0}}, {1, {0, 10, 0}}, {2, {0, -10, 0}}});
    anim->addState("Idle", idle.build());
    PoseClip run(holder, "Run", 0.25f);
    run.loop()
        .shift(body, {{0, {0, 0, 0}}, {0.125f, {0, 0.04f, 0}}, {0.25f, {0, 0, 0}}})
        .turn(body, {{0, {4, 0, 0}}, {0.125f, {-4, 0, 0}}, {0.25f, {4, 0, 0}}})
        .turn(tailBone, {{0, {0, -20, 0}}, {0.125f, {0, 20, 0}}, {0.25f, {0, -20, 0}}});
    anim->addState("Run", run.build());
    anim->defaultState = "Idle";

    // Its solid body (on only while it sits) and its bite volume, each on a body of its own.
    GameObject* box = bone(scene, root, "boxCol", {0, 0.15f, 0});
    auto* bc = box->addComponent<BoxCollider>();
    bc->setSize({0.3f, 0.3f, 0.6f});
    ownKinematicBody(box);
    GameObject* bite = bone(scene, root, "ratBiteVolume", {0, 0.2f, 0.1f});
    bite->setLayer(kIgnoreRaycastLayer);
    auto* bs = bite->addComponent<SphereCollider>();
    // Centred at z 0.1, a radius of 0.45 reaches z 0.55, which is 0.25 beyond the front of the
    // solid box at 0.3.
    bs->setRadius(0.45f);
    bs->setIsTrigger(true);
    ownKinematicBody(bite);
    bone(scene, root, "noiseDropPoint", {0, 0.3f, 0});
    voice(scene, root, "ratNoise", "rat_squeak");
    voice(scene, root, "ratNoise2", "rat_squeal");

    root->transform().setPositionAndRotation(position, euler(0, yaw, 0));
    return root;
}

}  // namespace moat::characters
