// The attic's follower: a gaunt figure a head taller than the old people, long arms hanging to its
// knees, a bone-white face with black sockets and a split grin that catches what little light the
// attic has; dark rags for the rest, so the face comes out of the dark first.
#include "content/assets/sounds/creature_sounds.h"
#include "content/characters/body.h"
#include "content/characters/characters.h"
#include "content/characters/creatures.h"
#include "engine/anim/animation.h"
#include "engine/audio/audio.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/colliders.h"
#include "engine/render/mesh_renderer.h"

namespace moat::characters {

using namespace detail;

namespace {

// Builds one attic follower onto an object the caller supplies: the walking agent and body box go
// on the root, and the visible figure hangs below it. buildFollower makes a holder, buildBody
// grows a tree of jointed bones under it and skins each with its own mesh, and addClips then
// writes motion for those same bones. The order matters, because the clips are offsets from the
// pose buildBody leaves and name bones by their path below the holder. These segment lengths are
// shared by joints and meshes, so changing one moves both together.
constexpr float kThigh = 1.25f, kShin = 1.2f, kSpine = 1.55f, kUpperArm = 1.05f, kForearm = 1.1f;

// The joints buildBody made, passed on so that the clips and the hand parts can reach them without
// a search by name. The pointers are plain references to scene objects.
struct Bones {
    GameObject *hips, *spine, *head, *face;
    GameObject *armL, *forearmL, *armR, *forearmR;
    GameObject *legL, *shinL, *legR, *shinR;
};

// Places all the joints first, then gives each mesh in its bone's own space with the joint at the
// origin, so turning a bone swings its mesh about the joint. The slot number ending each part call
// picks the material from the list given to skin(), so the two must stay in step.
Bones buildBody(Scene& scene, GameObject* holder) {
    MaterialPtr rags = lit({0.09f, 0.08f, 0.08f, 1}, "cloth", 3);
    MaterialPtr skinMat = lit({0.62f, 0.60f, 0.55f, 1});
    MaterialPtr dark = lit({0.02f, 0.015f, 0.015f, 1});
    // The underscore keeps this local from hiding the bone() function called just below.
    MaterialPtr bone_ = glowing({0.85f, 0.84f, 0.78f, 1}, {0.10f, 0.10f, 0.09f});

    Bones b{};
    // Leg lengths plus a little for the feet: 1.25 + 1.2 + 0.1 = 2.55. The legs start 0.05 lower,
    // so the ankles rest at 0.05 and the soles come out at 0, the root's own height.
    const float hipsY = kThigh + kShin + 0.1f;
    b.hips = bone(scene, holder, "maniacHips", {0, hipsY, 0});
    // The 8 degree stoop is inherited by head and arms. The head takes back 4 of it, and the
    // forearms' -8 cancels it so they hang nearly straight down.
    b.spine = bone(scene, b.hips, "maniacSpine", {0, 0.1f, 0}, {8, 0, 0});
    b.head = bone(scene, b.spine, "maniacHead", {0, kSpine + 0.15f, 0.12f}, {-4, 0, 0});
    // Sits exactly on the head bone, so the face can run its own clip on top of whatever the body
    // clip does to the head.
    b.face = bone(scene, b.head, "monsterHeadAnim", {0, 0, 0});
    b.armL = bone(scene, b.spine, "maniacArmL", {-0.42f, kSpine - 0.1f, 0}, {0, 0, -4});
    b.armR = bone(scene, b.spine, "maniacArmR", {0.42f, kSpine - 0.1f, 0}, {0, 0, 4});
    b.forearmL = bone(scene, b.armL, "maniacForearmL", {0, -kUpperArm, 0}, {-8, 0, 0});
    b.forearmR = bone(scene, b.armR, "maniacForearmR", {0, -kUpperArm, 0}, {-8, 0, 0});
    b.legL = bone(scene, b.hips, "maniacLegL", {-0.22f, -0.05f, 0});
    b.legR = bone(scene, b.hips, "maniacLegR", {0.22f, -0.05f, 0});
    b.shinL = bone(scene, b.legL, "maniacShinL", {0, -kThigh, 0});
    b.shinR = bone(scene, b.legR, "maniacShinR", {0, -kThigh, 0});
    {
        MeshMaker m("maniacHips");
        m.sphere({0, 0, 0}, {0.62f, 0.4f, 0.36f}, 0);
        // Left uncapped below, where the legs come out.
        m.frustum({0, -0.7f, 0}, 0.7f, {0.42f, 0.3f}, {0.32f, 0.2f}, 0, false);  // the hanging rags
        skin(b.hips, m.build(), {rags});
    }
    {
        MeshMaker m("maniacTorso");
        m.limb({0, 0, 0}, {0, kSpine, 0.05f}, 0.55f, 0.32f, 0);
        m.sphere({0, kSpine - 0.05f, 0}, {0.95f, 0.3f, 0.38f}, 0);  // bony shoulders
        for (int i = 0; i < 4; i++)  // ribs showing through the rags
            m.box({0, 0.7f + 0.18f * i, 0.15f}, {0.42f - 0.03f * i, 0.04f, 0.05f}, 1);
        m.limb({0, kSpine, 0.05f}, {0, kSpine + 0.2f, 0.1f}, 0.16f, 0.16f, 1);  // the neck
        skin(b.spine, m.build(), {rags, skinMat});
    }
    {
        MeshMaker m("maniacFace");
        m.sphere({0, 0.2f, 0}, {0.42f, 0.56f, 0.46f}, 0);
        m.sphere({-0.1f, 0.26f, 0.19f}, {0.12f, 0.14f, 0.06f}, 1);  // the sockets
        m.sphere({0.1f, 0.26f, 0.19f}, {0.12f, 0.14f, 0.06f}, 1);
        m.box({0, 0.05f, 0.2f}, {0.26f, 0.05f, 0.04f}, 1);          // the grin
        // Six teeth 0.02 wide at steps of 0.04 leave equal dark gaps. Their fronts reach z 0.225,
        // just ahead of the grin's 0.22, so they are not buried in it.
        for (int i = 0; i < 6; i++) m.box({-0.1f + 0.04f * i, 0.07f, 0.215f}, {0.02f, 0.04f, 0.02f}, 0);
        for (int i = 0; i < 5; i++)  // lank hair
            m.limb({-0.16f + 0.08f * i, 0.45f, -0.05f}, {-0.2f + 0.1f * i, -0.1f, -0.18f}, 0.05f, 0.05f, 2);
        skin(b.face, m.build(), {bone_, dark, rags});
    }
    // The mesh ends at -kUpperArm, exactly where the forearm bone is attached, so the elbow stays
    // joined when either turns. Thigh and shin meet the same way.
    for (GameObject* arm : {b.armL, b.armR}) {
        MeshMaker m(arm->name());
        m.limb({0, 0, 0}, {0, -kUpperArm, 0}, 0.17f, 0.17f, 0);
        skin(arm, m.build(), {rags});
    }
    for (GameObject* arm : {b.forearmL, b.forearmR}) {
        MeshMaker m(arm->name());
        m.limb({0, 0, 0}, {0, -kForearm, 0}, 0.12f, 0.12f, 0);
        m.sphere({0, -kForearm - 0.1f, 0.03f}, {0.16f, 0.24f, 0.08f}, 0);
        for (int i = 0; i < 4; i++)  // long fingers
            m.limb({-0.06f + 0.04f * i, -kForearm - 0.2f, 0.03f}, {-0.07f + 0.05f * i, -kForearm - 0.5f, 0.08f}, 0.025f, 0.025f, 0);
        skin(arm, m.build(), {skinMat});
    }
    for (GameObject* leg : {b.legL, b.legR}) {
        MeshMaker m(leg->name());
        m.limb({0, 0, 0}, {0, -kThigh, 0}, 0.2f, 0.2f, 0);
        skin(leg, m.build(), {rags});
    }
    for (GameObject* shin : {b.shinL, b.shinR}) {
        MeshMaker m(shin->name());
        m.limb({0, 0, 0}, {0, -kShin, 0}, 0.14f, 0.14f, 0);
        m.box({0, -kShin - 0.02f, 0.12f}, {0.16f, 0.06f, 0.38f}, 1);  // bare feet
        skin(shin, m.build(), {rags, skinMat});
    }
    return b;
}

// Gives the holder the whole-body clips and the face a separate looping one. Looping clips end on
// the offsets they began with, so they repeat without a jump. A negative x turn swings a hanging
// limb forward, while a positive one tips the spine forward.
void addClips(GameObject* holder, const Bones& b) {
    auto* anim = holder->addComponent<Animation>();
    // The head's keys fall at 1.3 and 2.8, off the body's midpoint at 2, so the two do not sway in
    // step.
    PoseClip idle(holder, "idle", 4.0f);
    idle.loop()
        .turn(b.spine, {{0, {0, 0, 0}}, {2, {5, 0, 2}}, {4, {0, 0, 0}}})
        .turn(b.head, {{0, {0, 0, 0}}, {1.3f, {6, -14, 8}}, {2.8f, {-4, 12, -6}}, {4, {0, 0, 0}}})
        .turn(b.armL, {{0, {0, 0, 0}}, {2, {4, 0, -3}}, {4, {0, 0, 0}}})
        .turn(b.armR, {{0, {0, 0, 0}}, {2, {-4, 0, 3}}, {4, {0, 0, 0}}});
    anim->addClip(idle.build());

    // A long, loping stride, the arms swinging late; one stride is about 2.7 units.
    const float s = 30;
    // The right side repeats the left half a cycle (0.7) later. Each knee bends to 45 degrees
    // while its leg swings forward, the arms oppose the legs, and the hips sink when the legs are
    // widest apart and rise as they pass.
    PoseClip walk(holder, "Walk", 1.4f);
    walk.loop()
        .turn(b.legL, {{0, {-s, 0, 0}}, {0.7f, {s, 0, 0}}, {1.4f, {-s, 0, 0}}})
        .turn(b.legR, {{0, {s, 0, 0}}, {0.7f, {-s, 0, 0}}, {1.4f, {s, 0, 0}}})
        .turn(b.shinL, {{0, {5, 0, 0}}, {0.7f, {10, 0, 0}}, {1.05f, {45, 0, 0}}, {1.4f, {5, 0, 0}}})
        .turn(b.shinR, {{0, {10, 0, 0}}, {0.35f, {45, 0, 0}}, {0.7f, {5, 0, 0}}, {1.4f, {10, 0, 0}}})
        .turn(b.armL, {{0, {22, 0, 0}}, {0.7f, {-22, 0, 0}}, {1.4f, {22, 0, 0}}})
        .turn(b.armR, {{0, {-22, 0, 0}}, {0.7f, {22, 0, 0}}, {1.4f, {-22, 0, 0}}})
        .turn(b.spine, {{0, {10, 5, 0}}, {0.7f, {10, -5, 0}}, {1.4f, {10, 5, 0}}})
        .shift(b.hips, {{0, {0, -0.08f, 0}}, {0.35f, {0, 0.05f, 0}}, {0.7f, {0, -0.08f, 0}}, {1.05f, {0, 0.05f, 0}},
                        {1.4f, {0, -0.08f, 0}}});
    anim->addClip(walk.build());

    // The blow: the right arm up high and down hard.
    PoseClip attack(holder, "attack", 0.9f);
    // The arm takes 0.35 to rise 170 degrees but only 0.2 to fall 140 of them, with the spine
    // pitching from -10 to 25 to add weight.
    attack.loop()
        .turn(b.armR, {{0, {0, 0, 0}}, {0.35f, {-170, 0, 10}}, {0.55f, {-30, 0, 0}}, {0.9f, {0, 0, 0}}})
        .turn(b.forearmR, {{0, {0, 0, 0}}, {0.35f, {-30, 0, 0}}, {0.55f, {-5, 0, 0}}, {0.9f, {0, 0, 0}}})
        .turn(b.spine, {{0, {0, 0, 0}}, {0.35f, {-10, 0, 0}}, {0.55f, {25, 0, 0}}, {0.9f, {0, 0, 0}}});
    anim->addClip(attack.build());

    PoseClip hurt(holder, "hurt", 2.0f);
    hurt.once()
        .turn(b.spine, {{0, {0, 0, 0}}, {0.2f, {-20, 0, 0}}, {1.0f, {30, 0, 0}}, {2, {0, 0, 0}}})
        .turn(b.head, {{0, {0, 0, 0}}, {0.2f, {-25, 0, 0}}, {2, {0, 0, 0}}})
        .turn(b.armL, {{0, {0, 0, 0}}, {0.3f, {-70, 0, -20}}, {2, {0, 0, 0}}})
        .turn(b.armR, {{0, {0, 0, 0}}, {0.3f, {-70, 0, 20}}, {2, {0, 0, 0}}});
    anim->addClip(hurt.build());
    anim->defaultClip = "idle";
    anim->playAutomatically = true;

    // The head's own twitch, on the face.
    auto* head = b.face->addComponent<Animation>();
    // The empty path means the object holding the Animation, the face itself. These are plain
    // rotations, not offsets, which agree here because the face rests at zero.
    head->addClip(ClipBuilder("ManiacHeadAnim", 3.0f)
                      .loop()
                      .rotation("", {{0, {0, 0, 0}}, {0.1f, {0, 0, 12}}, {0.25f, {0, 0, 0}}, {1.6f, {0, 0, 0}},
                                     {1.7f, {8, -10, -6}}, {1.85f, {0, 0, 0}}, {3.0f, {0, 0, 0}}}));
}

AudioSource* source(GameObject* o, float minD, float maxD) {
    auto* src = o->addComponent<AudioSource>();
    src->setSpatialBlend(1);
    src->setMinDistance(minD);
    src->setMaxDistance(maxD);
    return src;
}

}  // namespace

// Expects a root already placed in the scene. The agent type is an index into agentTypes(), so the
// scene must have declared its types in that order.
void buildFollower(Scene& scene, GameObject* root) {
    Scene::BuildScope scope(scene);
    auto* agent = root->addComponent<NavMeshAgent>();
    agent->setAgentType(kFollowerAgent);
    agent->setSpeed(3.8f);
    agent->setAcceleration(12);
    agent->setAngularSpeed(240);
    agent->setStoppingDistance(0.5f);
    ownKinematicBody(root);
    auto* col = root->addComponent<BoxCollider>();
    col->setSize({0.9f, 4.4f, 0.6f});
    // Half the height, so the box stands on the feet and spans 0 to 4.4.
    col->setCenter({0, 2.2f, 0});
    source(root, 4, 40);  // the footstep loops

    GameObject* holder = bone(scene, root, "animationHolder", {0, 0, 0});
    Bones b = buildBody(scene, holder);
    addClips(holder, b);

    // Both ray points hang from the root, not from a bone, so the gait does not shake them. At 0.4
    // ahead they start outside the body box, whose front is at 0.3.
    bone(scene, root, "yellowRay1", {0, 4.0f, 0.4f});
    bone(scene, root, "yellowRay2", {0, 2.5f, 0.4f});
    // Its hand in a chase: the fingers spread into long hooked nails.
    GameObject* smash = bone(scene, b.forearmR, "maniacHandSmash", {0, -kForearm - 0.2f, 0.03f});
    {
        MeshMaker m("maniacHandSmash");
        for (int i = 0; i < 4; i++) {
            // The nails start 0.06 apart and the factor 1.6 fans the tips out to 0.096 apart.
            const float x = -0.09f + 0.06f * i;
            m.limb({x, -0.25f, 0.05f}, {x * 1.6f, -0.75f, 0.2f}, 0.03f, 0.03f, 0);
        }
        skin(smash, m.build(), {lit({0.55f, 0.52f, 0.45f, 1})});
    }
    smash->setActive(false);
    // A sibling of the clawed hand, not its child, so the collider stays when that one is hidden.
    // Under the forearm, it follows the blow.
    GameObject* hand = bone(scene, b.forearmR, "monsterHand", {0, -kForearm - 0.2f, 0.03f});
    auto* hc = hand->addComponent<BoxCollider>();
    hc->setSize({0.25f, 0.4f, 0.2f});
    ownKinematicBody(hand);
    for (const char* v : {"breathSoundHolder", "screamSoundHolder"}) source(bone(scene, b.head, v, {0, 0.1f, 0.2f}), 3, 40);
}

}  // namespace moat::characters
