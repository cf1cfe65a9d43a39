// The moat monster: a hunched, dark, wet bulk six units tall, with arms that trail in the water.
#include "content/assets/sounds/creature_sounds.h"
#include "content/assets/sounds/sound_bank.h"
#include "content/characters/body.h"
#include "content/characters/characters.h"
#include "engine/anim/animation.h"
#include "engine/audio/audio.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/colliders.h"
#include "engine/render/mesh_renderer.h"

namespace moat::characters {

using namespace detail;

namespace {

// Plain pointers to the twelve joints, filled in by buildMonsterBody and read by addBodyClips. The
// struct has no initial values, so a joint added here must also be assigned there before anything
// reads it.
struct MonsterBones {
    GameObject *hips, *spine, *head, *jaw;
    GameObject *armL, *forearmL, *armR, *forearmR;
    GameObject *legL, *shinL, *legR, *shinR;
};

// The limb lengths are used twice, for the offset of the next joint and for the mesh that spans to
// it, so changing one here keeps knees and elbows closed. kLean is the forward pitch of the spine
// in degrees, which the head and arms subtract again.
constexpr float kThigh = 1.0f, kShin = 1.0f, kSpine = 3.0f, kLean = 28.0f;
constexpr float kUpperArm = 1.8f, kForearm = 1.7f;

// Adds a hand to a forearm mesh that is still being built. `at` is the wrist's height in the
// forearm's own space, so the -1.7 passed in puts the claw tips at -2.75. The two slots index the
// material list later given to skin().
void clawedHand(MeshMaker& m, float at, int slot, int clawSlot) {
    m.sphere({0, at - 0.15f, 0.05f}, {0.45f, 0.5f, 0.3f}, slot);
    for (int i = 0; i < 4; i++) {
        // The four fingers start at x = -0.18, -0.06, 0.06 and 0.18. They spread evenly about the
        // middle, so the same hand fits either arm without mirroring.
        float x = -0.18f + 0.12f * i;
        m.limb({x, at - 0.3f, 0.08f}, {x * 1.2f, at - 0.85f, 0.22f}, 0.09f, 0.09f, slot);
        m.limb({x * 1.2f, at - 0.85f, 0.22f}, {x * 1.25f, at - 1.05f, 0.34f}, 0.05f, 0.05f, clawSlot);
    }
}

// Builds the joints first and then hangs one mesh on each. A mesh is modelled with its joint at
// the origin, so turning the bone swings the part about that joint. The slot numbers in a mesh are
// positions in the material list passed to skin(), and they differ from part to part: slot 1 is
// slime on the torso, mouth on the jaw and claw on the forearm.
MonsterBones buildMonsterBody(Scene& scene, GameObject* holder) {
    MaterialPtr hide = lit({0.09f, 0.12f, 0.10f, 1}, "stone", 2);
    MaterialPtr slime = lit({0.20f, 0.25f, 0.17f, 1}, "rust", 2);  // wet weed and algae patches
    MaterialPtr claw = lit({0.55f, 0.52f, 0.42f, 1});
    MaterialPtr mouth = lit({0.05f, 0.01f, 0.01f, 1});
    MaterialPtr eye = glowing({0.85f, 0.82f, 0.5f, 1}, {0.22f, 0.2f, 0.06f});

    MonsterBones b;
    // The extra 0.15 makes up for the hip joint sitting 0.1 below the hips and the foot's centre
    // 0.05 below the shin. With straight legs, 2.15 - 0.1 - 1 - 1 - 0.05 = 0, so the feet are
    // centred on the holder's floor.
    const float hipsY = kThigh + kShin + 0.15f;
    b.hips = bone(scene, holder, "monsterHips", {0, hipsY, 0});
    b.spine = bone(scene, b.hips, "monsterSpine", {0, 0.15f, 0}, {kLean, 0, 0});
    // Children inherit the spine's lean, so it is taken off here: 28 - 28 + 12 leaves the head
    // pitched only 12 degrees down, looking ahead instead of at the ground.
    b.head = bone(scene, b.spine, "monsterHead", {0, kSpine - 0.2f, 0.55f}, {-kLean + 12, 0, 0});
    b.jaw = bone(scene, b.head, "monsterJaw", {0, -0.2f, 0.1f});
    // Taking off the lean and 10 degrees more leaves the arms hanging slightly forward of
    // vertical. The opposite rolls of 8 degrees hold them away from the body, left arm to -x and
    // right arm to +x.
    b.armL = bone(scene, b.spine, "monsterArmL", {-1.05f, kSpine - 0.45f, 0.1f}, {-kLean - 10, 0, -8});
    b.armR = bone(scene, b.spine, "monsterArmR", {1.05f, kSpine - 0.45f, 0.1f}, {-kLean - 10, 0, 8});
    b.forearmL = bone(scene, b.armL, "monsterForearmL", {0, -kUpperArm, 0}, {-18, 0, 0});
    b.forearmR = bone(scene, b.armR, "monsterForearmR", {0, -kUpperArm, 0}, {-18, 0, 0});
    // The thighs splay outwards by 6 degrees and the shins below roll back by the same amount, so
    // the lower legs come down straight. A change to one roll needs the opposite change in the
    // other.
    b.legL = bone(scene, b.hips, "monsterLegL", {-0.55f, -0.1f, 0}, {-10, 0, -6});
    b.legR = bone(scene, b.hips, "monsterLegR", {0.55f, -0.1f, 0}, {-10, 0, 6});
    b.shinL = bone(scene, b.legL, "monsterShinL", {0, -kThigh, 0}, {18, 0, 6});
    b.shinR = bone(scene, b.legR, "monsterShinR", {0, -kThigh, 0}, {18, 0, -6});

    {
        MeshMaker m("monsterHips");
        m.sphere({0, 0, -0.05f}, {1.6f, 1.0f, 1.2f}, 0);
        m.sphere({0, -0.3f, 0.3f}, {0.9f, 0.5f, 0.5f}, 1);
        skin(b.hips, m.build(), {hide, slime});
    }
    {
        MeshMaker m("monsterTorso");
        m.limb({0, 0.1f, 0}, {0, kSpine - 0.5f, 0.1f}, 1.7f, 1.3f, 0);
        // Hump and shoulders are measured down from kSpine, so they follow the top of the back if
        // the spine is made longer or shorter. Negative z is behind the monster.
        m.sphere({0, kSpine - 0.7f, -0.35f}, {2.5f, 2.0f, 1.8f}, 0);  // the great hump
        m.sphere({0, kSpine - 0.3f, 0.1f}, {2.3f, 0.9f, 1.2f}, 0);    // shoulders
        m.sphere({-0.5f, kSpine - 0.9f, -1.0f}, {0.9f, 0.7f, 0.5f}, 1);
        m.sphere({0.6f, kSpine - 1.6f, -0.8f}, {0.7f, 0.9f, 0.5f}, 1);
        m.sphere({0, 1.2f, 0.55f}, {1.2f, 1.4f, 0.5f}, 1);            // sagging belly
        for (int i = 0; i < 5; i++) {                                 // ridge of knobs down the back
            // The knobs run from height 2.8 down to 1.0 while z goes from -1.15 to -0.67, drawing
            // in towards the spine as the hump falls away.
            m.sphere({0, kSpine - 0.2f - 0.45f * i, -1.15f + 0.12f * i}, {0.3f, 0.3f, 0.3f}, 1);
        }
        skin(b.spine, m.build(), {hide, slime});
    }
    {
        MeshMaker m("monsterHead");
        m.sphere({0, 0.1f, 0}, {1.0f, 0.8f, 1.1f}, 0);
        m.sphere({0, 0.25f, 0.35f}, {0.9f, 0.3f, 0.5f}, 1);  // heavy brow
        m.sphere({-0.25f, 0.12f, 0.5f}, {0.16f, 0.12f, 0.1f}, 3);
        m.sphere({0.25f, 0.12f, 0.5f}, {0.16f, 0.12f, 0.1f}, 3);
        // The eyes were put in slot 3, so the eye material has to stay fourth in this list.
        skin(b.head, m.build(), {hide, slime, mouth, eye});
    }
    {
        MeshMaker m("monsterJaw");
        // The jaw's bulk lies in front of its joint, so a positive x turn in the clips drops it
        // open. The teeth belong to this mesh and move with it.
        m.sphere({0, -0.1f, 0.2f}, {0.9f, 0.4f, 0.9f}, 0);
        m.box({0, 0.0f, 0.45f}, {0.7f, 0.12f, 0.3f}, 1);
        for (int i = 0; i < 6; i++) {  // teeth along the lower lip
            m.box({-0.3f + 0.12f * i, 0.09f, 0.58f}, {0.05f, 0.14f, 0.05f}, 2);
        }
        skin(b.jaw, m.build(), {hide, mouth, claw});
    }
    for (GameObject* arm : {b.armL, b.armR}) {
        MeshMaker m(arm->name());
        m.sphere({0, 0, 0}, {0.85f, 0.85f, 0.85f}, 0);
        m.limb({0, 0, 0}, {0, -kUpperArm, 0}, 0.55f, 0.5f, 0);
        m.sphere({0, -kUpperArm * 0.45f, -0.12f}, {0.35f, 0.7f, 0.3f}, 1);
        skin(arm, m.build(), {hide, slime});
    }
    for (GameObject* arm : {b.forearmL, b.forearmR}) {
        MeshMaker m(arm->name());
        m.limb({0, 0, 0}, {0, -kForearm, 0}, 0.42f, 0.38f, 0);
        clawedHand(m, -kForearm, 0, 1);
        skin(arm, m.build(), {hide, claw});
    }
    for (GameObject* leg : {b.legL, b.legR}) {
        MeshMaker m(leg->name());
        m.limb({0, 0, 0}, {0, -kThigh, 0}, 0.75f, 0.75f, 0);
        skin(leg, m.build(), {hide});
    }
    for (GameObject* shin : {b.shinL, b.shinR}) {
        MeshMaker m(shin->name());
        m.limb({0, 0, 0}, {0, -kShin, 0}, 0.55f, 0.55f, 0);
        m.sphere({0, -kShin - 0.05f, 0.3f}, {0.7f, 0.3f, 1.0f}, 0);
        skin(shin, m.build(), {hide});
    }
    return b;
}

// Adds the four body clips to the holder. The keys are offsets from the rest pose set by
// buildMonsterBody: a hips key of zero means standing at 2.15, and a spine key of zero keeps the
// 28 degree hunch.
void addBodyClips(GameObject* holder, const MonsterBones& b) {
    auto* anim = holder->addComponent<Animation>();
    // Heaving breath, the head weaving, the arms hanging and swaying in the water.
    PoseClip idle(holder, "idle", 5.0f);
    // First and last keys are equal on every track, so the loop closes without a jump. The same
    // holds for the walk.
    idle.loop()
        .turn(b.spine, {{0, {0, 0, 0}}, {2.5f, {4, 0, 0}}, {5, {0, 0, 0}}})
        .turn(b.head, {{0, {0, 0, 0}}, {1.5f, {-6, 14, 4}}, {3.3f, {4, -12, -3}}, {5, {0, 0, 0}}})
        .turn(b.jaw, {{0, {0, 0, 0}}, {2.5f, {14, 0, 0}}, {3.2f, {2, 0, 0}}, {5, {0, 0, 0}}})
        .turn(b.armL, {{0, {0, 0, 0}}, {2.5f, {-8, 0, -4}}, {5, {0, 0, 0}}})
        .turn(b.armR, {{0, {0, 0, 0}}, {2.5f, {6, 0, 4}}, {5, {0, 0, 0}}})
        .shift(b.hips, {{0, {0, 0, 0}}, {2.5f, {0, 0.08f, 0}}, {5, {0, 0, 0}}});
    anim->addClip(idle.build());

    // A heavy wading stride; the arms drag forward with each step.
    const float s = 26;
    PoseClip walk(holder, "walk", 1.2f);
    // The right leg runs the left one's keys 0.6 s later, and each arm swings with the opposite
    // leg. The hips are lowest at 0 and 0.6, when the legs are furthest apart and the "step"
    // events fire, and highest halfway between. A shin bends most, 30 degrees, while its leg is
    // coming forward. If the stride's length changes, the events must move with the keys.
    walk.loop()
        .turn(b.legL, {{0, {-s, 0, 0}}, {0.6f, {s, 0, 0}}, {1.2f, {-s, 0, 0}}})
        .turn(b.legR, {{0, {s, 0, 0}}, {0.6f, {-s, 0, 0}}, {1.2f, {s, 0, 0}}})
        .turn(b.shinL, {{0, {0, 0, 0}}, {0.6f, {8, 0, 0}}, {0.9f, {30, 0, 0}}, {1.2f, {0, 0, 0}}})
        .turn(b.shinR, {{0, {8, 0, 0}}, {0.3f, {30, 0, 0}}, {0.6f, {0, 0, 0}}, {1.2f, {8, 0, 0}}})
        .turn(b.armL, {{0, {18, 0, 0}}, {0.6f, {-24, 0, 0}}, {1.2f, {18, 0, 0}}})
        .turn(b.armR, {{0, {-24, 0, 0}}, {0.6f, {18, 0, 0}}, {1.2f, {-24, 0, 0}}})
        .turn(b.spine, {{0, {2, -6, 4}}, {0.3f, {6, 0, 0}}, {0.6f, {2, 6, -4}}, {0.9f, {6, 0, 0}}, {1.2f, {2, -6, 4}}})
        .turn(b.head, {{0, {0, 5, 0}}, {0.6f, {0, -5, 0}}, {1.2f, {0, 5, 0}}})
        .shift(b.hips, {{0, {0, -0.12f, 0}}, {0.3f, {0, 0.06f, 0}}, {0.6f, {0, -0.12f, 0}}, {0.9f, {0, 0.06f, 0}},
                        {1.2f, {0, -0.12f, 0}}})
        .event(0.0f, "step")
        .event(0.6f, "step")
        .event(0.3f, "waterSplash");
    anim->addClip(walk.build());

    // The grab: it rears up, the arms sweep in and the jaw gapes; the roar comes as the arms close.
    PoseClip attack(holder, "attack", 1.6f);
    // The arms are widest at 0.5 s and closed in front at 1.0 s, with "attackSound" between them
    // at 0.7. The last keys do not go back to zero, so the clip ends with the arms still held in.
    // Of the four clips only this one turns the forearms.
    attack.once()
        .turn(b.spine, {{0, {0, 0, 0}}, {0.5f, {-22, 0, 0}}, {1.0f, {14, 0, 0}}, {1.6f, {8, 0, 0}}})
        .turn(b.head, {{0, {0, 0, 0}}, {0.5f, {-14, 0, 0}}, {1.0f, {10, 0, 0}}, {1.6f, {6, 0, 0}}})
        .turn(b.jaw, {{0, {0, 0, 0}}, {0.6f, {34, 0, 0}}, {1.3f, {30, 0, 0}}, {1.6f, {12, 0, 0}}})
        .turn(b.armL, {{0, {0, 0, 0}}, {0.5f, {-120, 0, -40}}, {1.0f, {-70, 0, 10}}, {1.6f, {-60, 0, 12}}})
        .turn(b.armR, {{0, {0, 0, 0}}, {0.5f, {-120, 0, 40}}, {1.0f, {-70, 0, -10}}, {1.6f, {-60, 0, -12}}})
        .turn(b.forearmL, {{0, {0, 0, 0}}, {0.5f, {-30, 0, 0}}, {1.0f, {-60, 0, 0}}, {1.6f, {-55, 0, 0}}})
        .turn(b.forearmR, {{0, {0, 0, 0}}, {0.5f, {-30, 0, 0}}, {1.0f, {-60, 0, 0}}, {1.6f, {-55, 0, 0}}})
        .event(0.7f, "attackSound");
    anim->addClip(attack.build());

    // A shotgun hit: it reels back and shakes its head.
    PoseClip hit(holder, "hit", 1.9f);
    // The tracks come back to zero at 1.9 s, which is where the idle clip starts, so going from
    // one to the other needs no jump.
    hit.once()
        .turn(b.spine, {{0, {0, 0, 0}}, {0.2f, {-25, 0, 0}}, {0.9f, {-15, 8, 0}}, {1.9f, {0, 0, 0}}})
        .turn(b.head, {{0, {0, 0, 0}}, {0.2f, {-20, 0, 0}}, {0.6f, {0, 25, 0}}, {1.0f, {0, -25, 0}}, {1.9f, {0, 0, 0}}})
        .turn(b.jaw, {{0, {0, 0, 0}}, {0.2f, {30, 0, 0}}, {1.9f, {0, 0, 0}}})
        .turn(b.armL, {{0, {0, 0, 0}}, {0.3f, {-60, 0, -30}}, {1.9f, {0, 0, 0}}})
        .turn(b.armR, {{0, {0, 0, 0}}, {0.3f, {-60, 0, 30}}, {1.9f, {0, 0, 0}}});
    anim->addClip(hit.build());
    anim->defaultClip = "idle";
    anim->playAutomatically = true;
}

// A hidden object whose sound plays each time it is shown.
void soundObject(Scene& scene, GameObject* parent, const char* name, const char* clip, bool loop, float pitch,
                 Vec3 at) {
    GameObject* o = bone(scene, parent, name, at);
    auto* src = o->addComponent<AudioSource>();
    src->setClip(sounds::get(clip));
    src->setLoop(loop);
    src->setPitch(pitch);
    src->setSpatialBlend(1.0f);
    src->setMinDistance(6.0f);
    src->setMaxDistance(60.0f);
    src->playOnAwake = true;
    // As playOnAwake is set, showing the object is the trigger. To hear the sound again the object
    // has to be hidden and shown once more, and a looping one is stopped by hiding it.
    o->setActive(false);
}

// A shown object with a source the behaviours play on demand.
void soundSource(Scene& scene, GameObject* parent, const char* name, const char* clip, float pitch, Vec3 at) {
    GameObject* o = bone(scene, parent, name, at);
    auto* src = o->addComponent<AudioSource>();
    // The sound bank is asked first and the creature sounds are used only if it has nothing by
    // that name. With a null name the source is left without a clip, as for "footstepMonster", and
    // one must be set before it can be heard.
    if (clip) src->setClip(sounds::get(clip) ? sounds::get(clip) : sounds::creature(clip));
    src->setPitch(pitch);
    src->setSpatialBlend(1.0f);
    src->setMinDistance(6.0f);
    src->setMaxDistance(60.0f);
}

}  // namespace

// Stacks three objects so that three motions stay apart: the root is steered over the ground by
// the agent, the riser below it lifts and sinks the body, and the holder plays the body clips.
// Rising and breathing can therefore run together without writing to the same transform.
GameObject* buildMoatMonster(Scene& scene, Vec3 position, float yaw) {
    Scene::BuildScope scope(scene);
    GameObject* root = scene.createObject("MoatMonster");
    auto* agent = root->addComponent<NavMeshAgent>();
    agent->setAgentType(kMonsterAgent);
    agent->setSpeed(0.0f);           // it waits until it hunts
    agent->setAngularSpeed(172.0f);  // 3 rad/s
    agent->setAcceleration(6.0f);
    agent->setStoppingDistance(1.0f);
    ownKinematicBody(root);
    auto* col = root->addComponent<BoxCollider>();
    col->setSize({2.2f, 6.0f, 2.6f});
    // Half the height of 6 puts the bottom of the box at the root's own level, and the 0.4 forward
    // follows the hunch. The box is on the root, not the riser, so it stands at full height even
    // while the body is sunk; hence it starts disabled.
    col->setCenter({0, 3.0f, 0.4f});
    col->setEnabled(false);  // on only while it hunts

    // It rests below the water; "startAnim" lifts the whole body, "endAnim" lowers it again.
    GameObject* riser = bone(scene, root, "StartanimationHolder", {0, -kMonsterSubmergedDepth, 0});
    GameObject* holder = bone(scene, riser, "animationHolder", {0, 0, 0});
    MonsterBones b = buildMonsterBody(scene, holder);
    addBodyClips(holder, b);
    // An empty point level with the modelled eyes and just in front of them. It hangs from the
    // head and so follows its weaving.
    bone(scene, b.head, "monsterEye", {0, 0.12f, 0.55f});

    // No default clip is set here, unlike on the holder, so the body stays down until a clip is
    // played by name.
    auto* rise = riser->addComponent<Animation>();
    // These keys are the riser's actual local position, not offsets. The first one equals the
    // depth the riser was built at, and "endAnim" finishes at that depth too, so the height never
    // jumps between rest, rising and sinking. On the way up the body pitches from 20 degrees
    // forward to 6 back before it settles upright.
    rise->addClip(ClipBuilder("startAnim", 1.7f)
                      .once()
                      .position("", {{0, {0, -kMonsterSubmergedDepth, 0}}, {1.7f, {0, 0, 0}}})
                      .rotation("", {{0, {20, 0, 0}}, {1.0f, {-6, 0, 0}}, {1.7f, {0, 0, 0}}}));
    rise->addClip(ClipBuilder("endAnim", 2.5f)
                      .once()
                      .position("", {{0, {0, 0, 0}}, {2.5f, {0, -kMonsterSubmergedDepth, 0}}})
                      .rotation("", {{0, {0, 0, 0}}, {2.5f, {15, 0, 0}}}));

    // These three hang from the root and keep their height above it whether the body is up or
    // down. The sources further on hang from the holder and sink with it.
    soundObject(scene, root, "wakeUpSound", "splash_big", false, 0.8f, {0, 3, 0});
    soundObject(scene, root, "walkingSound", "splash_small", true, 0.55f, {0, 1, 0});
    soundObject(scene, root, "getHitSound", "thud_heavy", false, 0.7f, {0, 4, 0});
    // The sources the body's clip events play: its heavy steps, the splash of its wading, the roar
    // and the surge of the grab.
    soundSource(scene, holder, "footstepMonster", nullptr, 0.6f, {0, 0.5f, 0});
    soundSource(scene, holder, "waterSplashSound", "splash_small", 0.7f, {0, 1, 0});
    soundSource(scene, holder, "attackPlayerSound", "monster_roar", 1.0f, {0, 4, 0});
    soundSource(scene, holder, "splashAttackSound", "splash_attack", 1.0f, {0, 1, 0});

    // Placed last, once the parts are attached, so they were laid out around the origin and are
    // now carried along together.
    root->transform().setPositionAndRotation(position, euler(0, yaw, 0));
    return root;
}

// The same body and clips without agent, collider, riser or sound sources: a figure to be shown,
// not one that hunts. It is built at full height and hidden at the end, and the idle clip is its
// default once it is made active.
GameObject* buildMoatMonsterScare(Scene& scene, Vec3 position, float yaw) {
    Scene::BuildScope scope(scene);
    GameObject* root = scene.createObject("MonsterSplash");
    GameObject* holder = bone(scene, root, "monsterAnim", {0, 0, 0});
    MonsterBones b = buildMonsterBody(scene, holder);
    addBodyClips(holder, b);
    root->transform().setPositionAndRotation(position, euler(0, yaw, 0));
    root->setActive(false);
    return root;
}

}  // namespace moat::characters
