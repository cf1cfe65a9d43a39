// The spiders: the great one of the vault, a squat black body on eight bristling legs, its dim red
// eyes the first thing a lamp-less player sees of it; and the small ones that run about the torture
// room floor.
#include "content/assets/sounds/creature_sounds.h"
#include "content/characters/body.h"
#include "content/characters/characters.h"
#include "content/characters/creatures.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/physics/colliders.h"
#include "engine/render/mesh_renderer.h"

namespace moat::characters {

using namespace detail;

namespace {

// Builds two spiders from the same parts: the great one under a parent the caller supplies, the
// small one as an object of its own with a trigger, wall probes and sounds. Both call the leg
// builder at their own scale and keep the bones it returns in a local table, which the clip code
// then indexes, so the legs have to exist before the clips are made. The same gait function serves
// the walk of one and the run of the other. The great spider's function returns the animated
// holder, the small one's returns the root above it.
struct Legs {
    GameObject* upper[8];
    GameObject* lower[8];
};

// Eight legs round the front body, four a side, from front to back. Each rises from the body to a
// knee well above it and reaches down and out to the floor: the spider's silhouette.
Legs buildLegs(Scene& scene, GameObject* thorax, float scale, MaterialPtr leg, MaterialPtr joint) {
    Legs l{};
    const float sweep[4] = {50, 18, -14, -45};  // yaw of each pair from sideways, front ones forward
    const float upperLen = 1.15f * scale, lowerLen = 1.5f * scale;
    for (int i = 0; i < 8; i++) {
        // Even indices are the left legs (negative x) and odd ones the right; i / 2 counts pairs
        // from the front. The gait and the attack clip rely on this numbering.
        const int pair = i / 2;
        const float side = (i % 2 == 0) ? -1.0f : 1.0f;
        // A yaw of 90 points straight sideways. The front pair gets 90 - 50 = 40, well forward,
        // and the rear pair 90 + 45 = 135, trailing behind; the sign mirrors it for the left side.
        const float yaw = side * (90 - sweep[pair]);
        const Vec3 at{side * 0.3f * scale, 0, (0.25f - 0.17f * pair) * scale};
        l.upper[i] = bone(scene, thorax, "spiderLeg" + std::to_string(i), at, {-55, yaw, 0});
        // The shin hangs from the far end of the upper leg and inherits its tilt: 55 degrees up,
        // then 115 down, leaves it sloping 60 degrees below level.
        l.lower[i] = bone(scene, l.upper[i], "spiderShin" + std::to_string(i), {0, 0, upperLen}, {115, 0, 0});
        MeshMaker u(l.upper[i]->name());
        u.limb({0, 0, 0}, {0, 0, upperLen}, 0.14f * scale, 0.14f * scale, 0);
        u.sphere({0, 0, upperLen}, Vec3(0.2f * scale), 1);
        skin(l.upper[i], u.build(), {leg, joint});
        MeshMaker d(l.lower[i]->name());
        d.limb({0, 0, 0}, {0, 0, lowerLen}, 0.11f * scale, 0.11f * scale, 0);
        for (int k = 1; k <= 3; k++)  // bristles
            d.box({0, 0.05f * scale, lowerLen * k / 4.0f}, {0.02f * scale, 0.12f * scale, 0.02f * scale}, 0);
        d.sphere({0, 0, lowerLen}, Vec3(0.08f * scale), 1);
        skin(l.lower[i], d.build(), {leg, joint});
    }
    return l;
}

// Alternating gait: legs 0, 3, 4, 7 swing together against 1, 2, 5, 6.
void addGait(PoseClip& c, const Legs& l, float length, float swing, float lift) {
    for (int i = 0; i < 8; i++) {
        const bool a = (i == 0 || i == 3 || i == 4 || i == 7);
        // The two groups run half a cycle apart. Legs 0 and 3 are lifted at a quarter of the
        // length, legs 1 and 2 at three quarters, so one group stays down while the other is
        // raised.
        const float s = a ? swing : -swing;
        const float side = (i % 2 == 0) ? -1.0f : 1.0f;
        // Multiplying by the side makes left and right legs of a group sweep the same way along
        // the body, since their yaws are mirrored. With a swing of 16, leg 0 goes from -16 to 16
        // and leg 3 from 16 to -16. The last key equals the first, so the loop closes without a
        // jump.
        c.turn(l.upper[i], {{0, {0, s * side, 0}}, {length * 0.25f, {a ? -lift : 0, 0, 0}}, {length * 0.5f, {0, -s * side, 0}},
                            {length * 0.75f, {a ? 0 : -lift, 0, 0}}, {length, {0, s * side, 0}}});
    }
}

Animator* addAnimator(GameObject* holder) {
    auto* a = holder->addComponent<Animator>();
    return a;
}

}  // namespace

GameObject* buildSpider(Scene& scene, GameObject* parent) {
    Scene::BuildScope scope(scene);
    MaterialPtr shell = lit({0.06f, 0.045f, 0.04f, 1}, "stone", 1);
    MaterialPtr hair = lit({0.16f, 0.12f, 0.09f, 1}, "cloth", 3);
    MaterialPtr mark = lit({0.45f, 0.06f, 0.04f, 1});
    MaterialPtr fang = lit({0.55f, 0.5f, 0.4f, 1});
    MaterialPtr eye = glowing({0.9f, 0.15f, 0.1f, 1}, {0.45f, 0.05f, 0.03f});

    GameObject* holder = bone(scene, parent, "spider2AnimHolder", {0, 0, 0});
    // Abdomen, head and legs are all children of the thorax, so a clip that moves it carries the
    // whole spider.
    GameObject* thorax = bone(scene, holder, "spiderThorax", {0, 0.95f, 0.2f});
    GameObject* abdomen = bone(scene, thorax, "spiderAbdomen", {0, 0.15f, -0.55f}, {-10, 0, 0});
    GameObject* head = bone(scene, thorax, "spiderHead", {0, 0.0f, 0.5f});
    {
        MeshMaker m("spiderThorax");
        m.sphere({0, 0, 0}, {0.95f, 0.55f, 1.0f}, 0);
        m.sphere({0, 0.2f, -0.1f}, {0.6f, 0.25f, 0.6f}, 1);
        skin(thorax, m.build(), {shell, hair});
    }
    {
        MeshMaker m("spiderAbdomen");
        m.sphere({0, 0.1f, -0.75f}, {1.45f, 1.15f, 1.8f}, 1);
        m.sphere({0, 0.58f, -0.7f}, {0.35f, 0.12f, 0.7f}, 2);   // the red mark on its back
        m.sphere({0, 0.05f, -1.62f}, {0.25f, 0.25f, 0.2f}, 0);  // spinnerets
        skin(abdomen, m.build(), {shell, hair, mark});
    }
    {
        MeshMaker m("spiderHead");
        m.sphere({0, 0, 0.05f}, {0.6f, 0.45f, 0.5f}, 0);
        // Eight eyes: two big ones in front, the others round them.
        const Vec3 eyes[8] = {{-0.1f, 0.1f, 0.28f}, {0.1f, 0.1f, 0.28f},   {-0.2f, 0.16f, 0.22f}, {0.2f, 0.16f, 0.22f},
                              {-0.05f, 0.2f, 0.24f}, {0.05f, 0.2f, 0.24f}, {-0.24f, 0.05f, 0.18f}, {0.24f, 0.05f, 0.18f}};
        // The first two entries are drawn larger, so the big front eyes must stay at the head of
        // the table.
        for (int i = 0; i < 8; i++) m.sphere(eyes[i], Vec3(i < 2 ? 0.1f : 0.06f), 2);
        m.limb({-0.1f, -0.1f, 0.25f}, {-0.07f, -0.35f, 0.35f}, 0.08f, 0.08f, 1);  // fangs
        m.limb({0.1f, -0.1f, 0.25f}, {0.07f, -0.35f, 0.35f}, 0.08f, 0.08f, 1);
        skin(head, m.build(), {shell, fang, eye});
    }
    Legs legs = buildLegs(scene, thorax, 1.0f, hair, shell);
    bone(scene, head, "spiderSoundHolder", {0, 0, 0.3f});

    auto* anim = addAnimator(holder);
    PoseClip idle(holder, "idle", 3.0f);
    idle.loop()
        .shift(thorax, {{0, {0, 0, 0}}, {1.5f, {0, -0.04f, 0}}, {3, {0, 0, 0}}})
        .turn(abdomen, {{0, {0, 0, 0}}, {1.5f, {4, 0, 0}}, {3, {0, 0, 0}}})
        .turn(head, {{0, {0, 0, 0}}, {0.8f, {0, 8, 0}}, {2.0f, {0, -8, 0}}, {3, {0, 0, 0}}});
    anim->addState("idle", idle.build());

    PoseClip walk(holder, "Walk", 0.5f);
    walk.loop().shift(thorax, {{0, {0, 0, 0}}, {0.125f, {0, 0.05f, 0}}, {0.25f, {0, 0, 0}}, {0.375f, {0, 0.05f, 0}}, {0.5f, {0, 0, 0}}});
    // The length must match the clip's 0.5 seconds. The legs then lift at 0.125 and 0.375, just
    // when the thorax is at the top of its two bobs.
    addGait(walk, legs, 0.5f, 16, 14);
    anim->addState("Walk", walk.build());

    // Rearing up, the front legs raised, then the strike.
    PoseClip attack(holder, "attack", 0.9f);
    // It draws back 0.2 while rearing, then lunges to 0.4 ahead between 0.35 and 0.55 seconds. The
    // final keys return it to rest, so idle can follow on.
    attack.once()
        .turn(thorax, {{0, {0, 0, 0}}, {0.35f, {-30, 0, 0}}, {0.55f, {10, 0, 0}}, {0.9f, {0, 0, 0}}})
        .shift(thorax, {{0, {0, 0, 0}}, {0.35f, {0, 0.4f, -0.2f}}, {0.55f, {0, 0, 0.4f}}, {0.9f, {0, 0, 0}}});
    // Indices 0 to 3 are the two front pairs; the four rear legs get no keys of their own.
    for (int i = 0; i < 4; i++)
        attack.turn(legs.upper[i], {{0, {0, 0, 0}}, {0.35f, {-40, 0, 0}}, {0.55f, {20, 0, 0}}, {0.9f, {0, 0, 0}}});
    anim->addState("attack", attack.build());

    // On its back, the legs curling in.
    PoseClip die(holder, "die", 1.5f);
    die.once().shift(thorax, {{0, {0, 0, 0}}, {1.0f, {0, -0.5f, 0}}}).turn(thorax, {{0, {0, 0, 0}}, {1.0f, {0, 0, 170}}});
    // The shins keep turning until 1.5, half a second after the body has finished its roll. No key
    // leads back to rest, unlike in the attack.
    for (int i = 0; i < 8; i++) die.turn(legs.lower[i], {{0, {0, 0, 0}}, {1.5f, {-60, 0, 0}}});
    anim->addState("die", die.build());
    anim->defaultState = "idle";
    return holder;
}

GameObject* buildSmallSpider(Scene& scene, const char* name, Vec3 position, float yaw) {
    Scene::BuildScope scope(scene);
    GameObject* root = scene.createObject(name);
    auto* trig = root->addComponent<SphereCollider>();
    trig->setRadius(0.25f);
    trig->setCenter({0, 0.1f, 0});
    trig->setIsTrigger(true);
    root->setLayer(kIgnoreRaycastLayer);
    ownKinematicBody(root);

    MaterialPtr shell = lit({0.05f, 0.04f, 0.035f, 1});
    MaterialPtr eye = glowing({0.8f, 0.2f, 0.1f, 1}, {0.2f, 0.03f, 0.02f});
    GameObject* holder = bone(scene, root, "spider2AnimHolder", {0, 0, 0});
    GameObject* body = bone(scene, holder, "smallSpiderBody", {0, 0.1f, 0});
    {
        MeshMaker m("smallSpiderBody");
        m.sphere({0, 0, 0.03f}, {0.1f, 0.07f, 0.1f}, 0);
        m.sphere({0, 0.02f, -0.09f}, {0.14f, 0.11f, 0.16f}, 0);
        m.sphere({-0.02f, 0.02f, 0.08f}, Vec3(0.02f), 1);
        m.sphere({0.02f, 0.02f, 0.08f}, Vec3(0.02f), 1);
        skin(body, m.build(), {shell, eye});
    }
    Legs legs = buildLegs(scene, body, 0.1f, shell, shell);
    auto* anim = holder->addComponent<Animator>();
    PoseClip run(holder, "run", 0.2f);
    run.loop();
    // The gait's length repeats the clip's 0.2 seconds, five cycles a second; change both
    // together.
    addGait(run, legs, 0.2f, 20, 15);
    anim->addState("run", run.build());
    PoseClip idle(holder, "idle", 2.0f);
    idle.loop().shift(body, {{0, {0, 0, 0}}, {1, {0, -0.01f, 0}}, {2, {0, 0, 0}}});
    anim->addState("idle", idle.build());
    anim->defaultState = "idle";

    bone(scene, root, "checkWallsForward", {0, 0.1f, 0.15f});
    bone(scene, root, "checkWallsRight", {0.1f, 0.1f, 0.1f}, {0, 45, 0});
    bone(scene, root, "checkWallsLeft", {-0.1f, 0.1f, 0.1f}, {0, -45, 0});
    // Pitched by 90 degrees, this marker's forward axis points at the floor, as the left and right
    // ones are yawed 45 degrees outwards.
    bone(scene, root, "checkWallsDown", {0, 0.1f, 0.1f}, {90, 0, 0});
    for (const char* s : {"sound", "sound2"}) {
        GameObject* o = bone(scene, root, s, {0, 0.1f, 0});
        auto* src = o->addComponent<AudioSource>();
        src->setClip(sounds::creature("spider_scuttle"));
        // Only the first source loops. The string_view makes this compare the text; a plain == on
        // the two pointers would compare addresses.
        src->setLoop(std::string_view(s) == "sound");
        src->setSpatialBlend(1);
        src->setMinDistance(1);
        src->setMaxDistance(10);
        src->setVolume(0.5f);
        src->playOnAwake = true;
        // Left inactive although set to play on awake, so that activating the object is what
        // brings in the sound.
        o->setActive(false);
    }
    // The parts were placed relative to the root, so moving it last carries them all along.
    root->transform().setPositionAndRotation(position, euler(0, yaw, 0));
    return root;
}

}  // namespace moat::characters
