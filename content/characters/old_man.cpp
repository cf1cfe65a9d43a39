// The old man's clips beyond walking and standing, his voice, the figure asleep on the sofa, and the
// ragdolls of both old people, made of their own figures' limbs.
#include "content/characters/old_man.h"

#include <cmath>
#include <string>
#include <string_view>

#include "content/assets/sounds/synth.h"
#include "content/characters/body.h"
#include "content/characters/characters.h"
#include "engine/anim/animation.h"
#include "engine/audio/audio.h"
#include "engine/physics/colliders.h"
#include "engine/physics/joint.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/gameobject.h"

namespace moat::characters {

using namespace detail;

// ---- Clips ---------------------------------------------------------------------------------------

void addOldManClips(GameObject* root) {
    GameObject* holder = part(root, "animationHolder");
    if (!holder) return;
    auto* anim = holder->getComponent<Animation>();
    if (!anim) return;
    GameObject* hips = part(root, "granpaHips");
    GameObject* spine = part(root, "granpaSpine");
    GameObject* neck = part(root, "granpaNeck");
    GameObject* head = part(root, "granpaHead");
    GameObject* armL = part(root, "granpaUpperArmL");
    GameObject* armR = part(root, "granpaUpperArmR");
    GameObject* foreL = part(root, "granpaForearmL");
    GameObject* foreR = part(root, "granpaForearmR");
    GameObject* thighL = part(root, "granpaThighL");
    GameObject* thighR = part(root, "granpaThighR");
    GameObject* calfL = part(root, "granpaCalfL");
    GameObject* calfR = part(root, "granpaCalfR");

    // search: knees bent, he turns from the waist one way and the other, the gun still at the hip.
    anim->addClip(PoseClip(holder, "search", 4.0f)
                      .loop()
                      .turn(spine, {{0, {5, -20, 0}}, {2, {5, 20, 0}}, {4, {5, -20, 0}}})
                      .turn(head, {{0, {2, -24, 0}}, {0.7f, {2, -24, 0}}, {2, {2, 24, 0}}, {2.7f, {2, 24, 0}}, {4, {2, -24, 0}}})
                      .turn(armR, {{0, {-12, 0, 0}}, {2, {-14, 0, 0}}, {4, {-12, 0, 0}}})
                      .turn(armL, {{0, {-8, 0, 0}}, {2, {-10, 0, 0}}, {4, {-8, 0, 0}}})
                      .turn(foreR, {{0, {0, 0, 0}}, {4, {0, 0, 0}}})
                      .turn(foreL, {{0, {0, 0, 0}}, {4, {0, 0, 0}}})
                      .turn(thighL, {{0, {-12, 0, 0}}, {4, {-12, 0, 0}}})
                      .turn(thighR, {{0, {-12, 0, 0}}, {4, {-12, 0, 0}}})
                      .turn(calfL, {{0, {20, 0, 0}}, {4, {20, 0, 0}}})
                      .turn(calfR, {{0, {20, 0, 0}}, {4, {20, 0, 0}}})
                      .shift(hips, {{0, {0, -0.08f, 0}}, {4, {0, -0.08f, 0}}})
                      .build());

    // shootGun: up to the shoulder in half a second (the aim), held, fired at 0.92 s (the kick throws
    // the barrel and his head up), and held aimed to the end. He stops turning just before the shot
    // and turns again once the kick has passed.
    PoseClip shoot(holder, "shootGun", 2.0f);
    shoot.once()
        .turn(spine, {{0, {0, 0, 0}}, {0.5f, {-3, -8, 0}}, {0.92f, {-3, -8, 0}}, {1.0f, {-10, -8, 0}}, {1.4f, {-3, -8, 0}}, {2, {-3, -8, 0}}})
        .turn(head, {{0, {0, 0, 0}}, {0.5f, {6, 4, 4}}, {0.92f, {6, 4, 4}}, {1.0f, {-4, 4, 2}}, {1.4f, {6, 4, 4}}, {2, {6, 4, 4}}})
        .turn(armR, {{0, {0, 0, 0}}, {0.5f, {-80, 5, 0}}, {0.92f, {-80, 5, 0}}, {1.0f, {-90, 5, 0}}, {1.4f, {-80, 5, 0}}, {2, {-80, 5, 0}}})
        .turn(foreR, {{0, {0, 0, 0}}, {0.5f, {62, 0, 0}}, {2, {62, 0, 0}}})
        .turn(armL, {{0, {0, 0, 0}}, {0.5f, {-52, 14, 26}}, {2, {-52, 14, 26}}})
        .turn(foreL, {{0, {0, 0, 0}}, {0.5f, {40, 0, 0}}, {2, {40, 0, 0}}})
        .event(0.85f, "granpaNoRotate")
        .event(0.92f, "granpaShoot")
        .event(1.4f, "granpaRotate");
    anim->addClip(shoot.build());

    // attack: the gun swung round by the barrel and the stock brought down.
    anim->addClip(PoseClip(holder, "attack", 1.0f)
                      .once()
                      .turn(spine, {{0, {0, 0, 0}}, {0.35f, {-10, 30, 0}}, {0.55f, {20, -20, 0}}, {1, {8, 0, 0}}})
                      .turn(armR, {{0, {0, 0, 0}}, {0.35f, {-120, 0, 20}}, {0.55f, {-30, 0, 0}}, {1, {-10, 0, 0}}})
                      .turn(armL, {{0, {0, 0, 0}}, {0.35f, {-110, 0, -10}}, {0.55f, {-30, 0, 0}}, {1, {-10, 0, 0}}})
                      .build());

    // underbed: down on his knees, bent double, his head turned to look under the frame.
    PoseClip bed(holder, "underbed", 1.5f);
    bed.builder().clampForever();
    anim->addClip(bed.shift(hips, {{0, {0, 0, 0}}, {1.2f, {0, -1.05f, 0}}})
                      .turn(thighL, {{0, {0, 0, 0}}, {1.2f, {-80, 0, 0}}})
                      .turn(thighR, {{0, {0, 0, 0}}, {1.2f, {-80, 0, 0}}})
                      .turn(calfL, {{0, {0, 0, 0}}, {1.2f, {95, 0, 0}}})
                      .turn(calfR, {{0, {0, 0, 0}}, {1.2f, {95, 0, 0}}})
                      .turn(spine, {{0, {0, 0, 0}}, {1.2f, {62, 0, 0}}})
                      .turn(neck, {{0, {0, 0, 0}}, {1.2f, {10, 0, 0}}})
                      .turn(head, {{0, {0, 0, 0}}, {1.5f, {-20, 0, -35}}})
                      .build());

    // Stunned: he reels, a hand to his head, the gun hanging from the other.
    anim->addClip(PoseClip(holder, "Stunned", 2.0f)
                      .loop()
                      .turn(spine, {{0, {-6, 0, 6}}, {1, {-2, 0, -8}}, {2, {-6, 0, 6}}})
                      .turn(head, {{0, {-10, 10, 10}}, {1, {-4, -12, -12}}, {2, {-10, 10, 10}}})
                      .turn(armL, {{0, {-120, 0, -30}}, {1, {-110, 0, -25}}, {2, {-120, 0, -30}}})
                      .turn(foreL, {{0, {-40, 0, 0}}, {2, {-40, 0, 0}}})
                      .turn(foreR, {{0, {60, 0, 0}}, {2, {60, 0, 0}}})
                      .shift(hips, {{0, {0.05f, 0, 0}}, {1, {-0.05f, -0.05f, 0}}, {2, {0.05f, 0, 0}}})
                      .build());
}

// ---- Voice ---------------------------------------------------------------------------------------

namespace {

using namespace synth;

// A voiced syllable, deep and rough: a sawtooth through two vowel formants, with a growl of breath.
void syllable(Buffer& out, size_t start, double seconds, float pitch, float f1, float f2, float amp, Rng& rng) {
    const size_t n = samples(seconds);
    if (out.size() < start + n) out.resize(start + n, 0.0f);
    Saw saw;
    Biquad form1, form2, breathBand;
    form1.bandpass(f1, 5.0f);
    form2.bandpass(f2, 7.0f);
    breathBand.bandpass(900, 1.0f);
    for (size_t i = 0; i < n; i++) {
        const float t = float(i) / float(n);
        const float vib = 1.0f + 0.03f * std::sin(kTau * 4.0f * float(i) / kRate);
        const float env = std::sin(synth::kPi * t);
        const float voiced = saw.next(pitch * vib * (1.0f - 0.1f * t));
        const float v = form1.run(voiced) * 1.4f + form2.run(voiced) * 0.6f;
        out[start + i] += amp * env * (v + breathBand.run(rng.bipolar()) * 0.45f);
    }
}

AudioClipPtr finish(const std::string& name, Buffer b) {
    saturate(b, 2.0f);
    lowpass(b, 3800);
    reverb(b, 0.35f, 0.9f, 0.2f);
    normalize(b, 0.8f);
    fadeOut(b, 0.05);
    return makeClip(name, std::move(b), kRate);
}

AudioClipPtr grumble(int index) {
    Rng rng = Rng::forName("granpaTalk" + std::to_string(index));
    Buffer b;
    double at = 0.05;
    const int count = 4 + int(rng.uniform() * 3);
    const float base = rng.range(95, 120);
    for (int i = 0; i < count; i++) {
        const double len = rng.range(0.16f, 0.32f);
        syllable(b, samples(at), len, base * rng.range(0.92f, 1.06f), rng.range(350, 600), rng.range(800, 1500),
                 rng.range(0.7f, 1.0f), rng);
        at += len + rng.range(0.04f, 0.16f);
    }
    b.resize(b.size() + samples(0.4), 0.0f);
    return finish("granpaTalk" + std::to_string(index), std::move(b));
}

AudioClipPtr chuckle(int index) {
    Rng rng = Rng::forName("granpaSee" + std::to_string(index));
    Buffer b;
    double at = 0.03;
    const int count = 4 + int(rng.uniform() * 3);
    const float base = rng.range(130, 150);
    for (int i = 0; i < count; i++) {
        const double len = 0.09 + 0.015 * i;
        syllable(b, samples(at), len, base * (1.0f - 0.04f * float(i)), 550, 1100, 1.0f - 0.06f * float(i), rng);
        at += len + 0.06 + 0.012 * i;
    }
    b.resize(b.size() + samples(0.4), 0.0f);
    return finish("granpaSee" + std::to_string(index), std::move(b));
}

}  // namespace

const std::vector<AudioClipPtr>& oldManTalk() {
    static const std::vector<AudioClipPtr> lines{grumble(1), grumble(2), grumble(3)};
    return lines;
}

const std::vector<AudioClipPtr>& oldManSee() {
    static const std::vector<AudioClipPtr> lines{chuckle(1), chuckle(2)};
    return lines;
}

// ---- Copies of the figure ------------------------------------------------------------------------

namespace {

// Parts of a figure that are no part of its body: his gun (it falls on its own), the red eyes, what
// sees and feels for the behaviours.
bool leftOut(std::string_view name) {
    for (std::string_view n : {"shotgunHand", "redEyes", "PlayerNearGranpa", "PlayerNearBrimla", "granpaEye", "brimlaEye",
                               "BrimlaEyes", "brimlaSounds", "doorRay", "checkGround", "bearTrapSP", "starsStunned"})
        if (name == n) return true;
    return false;
}

// The pose of `o` in the space of `root`.
void relativePose(const GameObject* root, const GameObject* o, Vec3& pos, Quat& rot) {
    const Transform& r = root->transform();
    pos = r.inverseTransformPoint(o->transform().position());
    rot = glm::inverse(r.rotation()) * o->transform().rotation();
}

GameObject* copyVisual(Scene& scene, const GameObject* src, Transform* parent, const std::string& prefix) {
    GameObject* o = scene.createObject(prefix + src->name(), parent);
    o->transform().setLocalPosition(src->transform().localPosition());
    o->transform().setLocalRotation(src->transform().localRotation());
    o->transform().setLocalScale(src->transform().localScale());
    if (auto* r = src->getComponent<MeshRenderer>()) {
        auto* copy = o->addComponent<MeshRenderer>();
        copy->setMesh(r->mesh());
        copy->setSharedMaterials(r->sharedMaterials());
    }
    for (Transform* c : src->transform().children()) {
        const GameObject& child = c->gameObject();
        if (leftOut(child.name())) continue;
        copyVisual(scene, &child, &o->transform(), prefix);
    }
    return o;
}

}  // namespace

GameObject* buildSleepingFigure(Scene& scene, GameObject* figureRoot, GameObject* parent) {
    GameObject* body = part(figureRoot, "brimlaDisaper");
    if (!body || !parent) return nullptr;
    Scene::BuildScope scope(scene);
    GameObject* lying = scene.createObject("sleep_figure", &parent->transform());
    // On his back: his up along +z, his face to the ceiling.
    lying->transform().setLocalRotation(euler(-90, 180, 0));
    GameObject* copy = copyVisual(scene, body, &lying->transform(), "sleep_");
    copy->transform().setLocalPosition({0, 0, 0});
    copy->transform().setLocalRotation(Quat(1, 0, 0, 0));

    // His arms at his sides, the gun put away; a slow breath lifts the chest.
    GameObject* holder = part(copy, "sleep_animationHolder");
    GameObject* spine = part(copy, "sleep_granpaSpine");
    GameObject* head = part(copy, "sleep_granpaHead");
    GameObject* armR = part(copy, "sleep_granpaUpperArmR");
    GameObject* armL = part(copy, "sleep_granpaUpperArmL");
    GameObject* foreR = part(copy, "sleep_granpaForearmR");
    GameObject* foreL = part(copy, "sleep_granpaForearmL");
    if (holder && spine && head && armR && armL && foreR && foreL) {
        foreR->transform().setLocalEulerAngles({-20, 0, 0});
        foreL->transform().setLocalEulerAngles({-20, 0, 0});
        armR->transform().setLocalEulerAngles({0, 0, 8});
        armL->transform().setLocalEulerAngles({0, 0, -8});
        auto* a = holder->addComponent<Animation>();
        a->addClip(PoseClip(holder, "sleep", 4.5f)
                       .loop()
                       .turn(spine, {{0, {0, 0, 0}}, {1.8f, {-3, 0, 0}}, {4.5f, {0, 0, 0}}})
                       .turn(head, {{0, {0, 0, 12}}, {1.8f, {3, 0, 12}}, {4.5f, {0, 0, 12}}})
                       .build());
        a->defaultClip = "sleep";
        a->playAutomatically = true;
    }
    return lying;
}

namespace {

struct Segment {
    const char* bone;       // the rig bone (his name; hers is looked up through kWoman)
    int parent;             // the segment it hangs from, -1 for the hips
    enum Shape { Box, Capsule, Sphere } shape;
    float length;           // along the bone: +y for the chest, -y for the limbs (0: measured)
    float radius;
    float mass;
    float swing, twist;     // joint limits in degrees
};

// Hips, chest, head, arms and legs.
constexpr Segment kSegments[] = {
    {"granpaHips", -1, Segment::Box, 0.5f, 0.32f, 10, 0, 0},
    {"granpaSpine", 0, Segment::Capsule, 0, 0.3f, 14, 25, 15},
    {"granpaHead", 1, Segment::Sphere, 0, 0.3f, 4, 35, 30},
    {"granpaUpperArmL", 1, Segment::Capsule, 0, 0.11f, 2.5f, 70, 30},
    {"granpaForearmL", 3, Segment::Capsule, 0, 0.1f, 2, 60, 10},
    {"granpaUpperArmR", 1, Segment::Capsule, 0, 0.11f, 2.5f, 70, 30},
    {"granpaForearmR", 5, Segment::Capsule, 0, 0.1f, 2, 60, 10},
    {"granpaThighL", 0, Segment::Capsule, 0, 0.13f, 5, 45, 15},
    {"granpaCalfL", 7, Segment::Capsule, 0, 0.11f, 4, 55, 5},
    {"granpaThighR", 0, Segment::Capsule, 0, 0.13f, 5, 45, 15},
    {"granpaCalfR", 9, Segment::Capsule, 0, 0.11f, 4, 55, 5},
};
constexpr const char* kWoman[] = {"Bip01",           "Bip01 Spine",    "Bip01 Head",      "Bip01 L UpperArm",
                                  "Bip01 L Forearm", "Bip01 R UpperArm", "Bip01 R Forearm", "Bip01 L Thigh",
                                  "Bip01 L Calf",    "Bip01 R Thigh",  "Bip01 R Calf"};
constexpr size_t kSegmentCount = sizeof(kSegments) / sizeof(kSegments[0]);

std::string boneName(size_t i, bool woman, const std::string& prefix) {
    return prefix + (woman ? kWoman[i] : kSegments[i].bone);
}

bool isSegmentBone(std::string_view name, bool woman, const std::string& prefix) {
    for (size_t i = 0; i < kSegmentCount; i++)
        if (name == boneName(i, woman, prefix)) return true;
    return false;
}

// The renderers of a bone and of what hangs from it, down to (not into) the next segment bone, copied
// under `segment` at their pose in the figure.
void copyRenderers(Scene& scene, const GameObject* figureRoot, const GameObject* src, GameObject* segment,
                   const Vec3& segPos, const Quat& segRot, bool woman, const std::string& prefix) {
    if (auto* r = src->getComponent<MeshRenderer>(); r && r->enabled()) {
        Vec3 p;
        Quat q;
        relativePose(figureRoot, src, p, q);
        GameObject* o = scene.createObject(src->name() + "Mesh", &segment->transform());
        o->transform().setLocalPosition(glm::inverse(segRot) * (p - segPos));
        o->transform().setLocalRotation(glm::inverse(segRot) * q);
        auto* copy = o->addComponent<MeshRenderer>();
        copy->setMesh(r->mesh());
        copy->setSharedMaterials(r->sharedMaterials());
    }
    for (Transform* c : src->transform().children()) {
        const GameObject& child = c->gameObject();
        if (leftOut(child.name()) || isSegmentBone(child.name(), woman, prefix)) continue;
        copyRenderers(scene, figureRoot, &child, segment, segPos, segRot, woman, prefix);
    }
}

GameObject* buildRagdoll(Scene& scene, const std::string& name, GameObject* figure, bool woman,
                         const std::string& prefix) {
    GameObject* root = scene.createObject(name);
    if (!figure) return root;
    GameObject* bones[kSegmentCount] = {};
    for (size_t i = 0; i < kSegmentCount; i++) bones[i] = part(figure, boneName(i, woman, prefix));
    GameObject* made[kSegmentCount] = {};
    for (size_t i = 0; i < kSegmentCount; i++) {
        const Segment& s = kSegments[i];
        GameObject* bone = bones[i];
        if (!bone) continue;
        Vec3 pos;
        Quat rot;
        relativePose(figure, bone, pos, rot);
        GameObject* seg = scene.createObject(i == 1 ? "ragdollChest" : boneName(i, woman, "") + "Body", &root->transform());
        seg->transform().setLocalPosition(pos);
        seg->transform().setLocalRotation(rot);
        copyRenderers(scene, figure, bone, seg, pos, rot, woman, prefix);

        // The length of a limb: to the next bone down it (the knee, the elbow, the neck), or as long as
        // the one above it for hands and feet.
        float length = s.length;
        if (length == 0) {
            for (size_t j = 0; j < kSegmentCount; j++)
                if (kSegments[j].parent == int(i) && j != 2 && bones[j]) {
                    length = glm::length(bones[j]->transform().localPosition());
                    break;
                }
            if (i == 1 && bones[2]) length = glm::length(bone->transform().inverseTransformPoint(bones[2]->transform().position()));
            // A forearm or a calf is about as long as the limb above it (its own offset from it).
            if (length == 0) length = glm::length(bone->transform().localPosition());
        }
        const float down = i == 1 ? 1.0f : -1.0f;
        switch (s.shape) {
            case Segment::Box: {
                auto* c = seg->addComponent<BoxCollider>();
                c->setSize({0.62f, s.length, 0.44f});
                c->setCenter({0, -0.05f, 0});
                break;
            }
            case Segment::Sphere: {
                auto* c = seg->addComponent<SphereCollider>();
                c->setRadius(s.radius);
                break;
            }
            case Segment::Capsule: {
                auto* c = seg->addComponent<CapsuleCollider>();
                c->setRadius(s.radius);
                c->setHeight(std::max(length, 2 * s.radius + 0.01f));
                c->setCenter({0, down * length * 0.5f, 0});
                break;
            }
        }
        auto* body = seg->addComponent<Rigidbody>();
        body->setMass(s.mass);
        body->setDrag(0.1f);
        body->setAngularDrag(0.6f);
        made[i] = seg;
    }
    // Joined where each part meets the one it hangs from: at the part's own bone.
    for (size_t i = 1; i < kSegmentCount; i++) {
        const Segment& s = kSegments[i];
        if (!made[i] || !made[s.parent]) continue;
        auto* j = made[i]->addComponent<CharacterJoint>();
        j->connectedBody = made[s.parent]->getComponent<Rigidbody>();
        j->anchor = {0, 0, 0};
        j->axis = i == 1 || i == 2 ? Vec3(0, 1, 0) : Vec3(0, -1, 0);
        j->swingLimit = s.swing;
        j->twistLimit = s.twist;
    }
    return root;
}

}  // namespace

Prefab elderRagdoll(std::string name, Ref<GameObject> figureRoot, bool woman, std::string prefix) {
    return Prefab{name, [name, figureRoot, woman, prefix](Scene& scene) {
                      return buildRagdoll(scene, name, figureRoot.get(), woman, prefix);
                  }};
}

GameObject* ragdollChest(GameObject* ragdollRoot) { return part(ragdollRoot, "ragdollChest"); }

}  // namespace moat::characters
