// The enemies' bodies: the parts the behaviours look for, where they sit, what hides with the bone
// holder, what rays and triggers make of the bodies, and that the clips move the bones.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/characters/characters.h"
#include "engine/anim/animation.h"
#include "engine/anim/animation_system.h"
#include "engine/anim/look_at.h"
#include "engine/audio/audio.h"
#include "engine/audio/null_device.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/navigation.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "tests/support/fixture.h"

namespace moat::test {
namespace {

using characters::part;

class Characters : public EngineTest {
protected:
    Characters() {
        physics = &engine.addService<Physics>();
        engine.addService<Navigation>();
        engine.addService<AnimationSystem>();
        audio = &engine.addService<Audio>(AudioMode::None);
        engine.addService<Renderer>(nullptr);
    }
    // Builds inside a scene build, as the "Scene" builder does, then lets the components wake.
    GameObject* build(const std::function<GameObject*(Scene&)>& f) {
        GameObject* root = nullptr;
        {
            Scene::BuildScope scope(engine.scene());
            root = f(engine.scene());
        }
        run(0.05);  // a few fixed steps: the bodies are in the world
        return root;
    }
    GameObject* need(GameObject* root, const char* name) {
        GameObject* p = part(root, name);
        EXPECT_NE(p, nullptr) << name;
        return p;
    }
    // Position of a part in its rig's own frame (feet at the origin, facing +z).
    static Vec3 local(GameObject* root, GameObject* p) {
        return root->transform().inverseTransformPoint(p->transform().position());
    }
    Physics* physics = nullptr;
    Audio* audio = nullptr;
};

// --- every figure: its parts, tags and layers -------------------------------------------------------

struct FigureCase {
    const char* label;
    std::function<GameObject*(Scene&)> build;
    const char* rootName;
    const char* rootTag;
    int rootLayer;
    std::vector<const char*> parts;  // each exactly once in the figure
};

void PrintTo(const FigureCase& c, std::ostream* os) { *os << c.label; }

const Vec3 kAt{12, 0, -4};

std::vector<FigureCase> figureCases() {
    return {
        {"OldWoman",
         [](Scene& s) { return characters::buildOldWoman(s, kAt, 90, false); },
         "BrimlaParent",
         "brimla",
         2,
         {"brimlaDisaper", "brimlaSkin", "brimlaBone", "animationHolder", "brimlaEye", "BrimlaEyes", "brimlaEyeColor",
          "PlayerNearBrimla", "Bip01 Head", "doorRay", "checkGround", "bearTrapSP", "brimlaSounds"}},
        {"OldMan",
         [](Scene& s) { return characters::buildOldMan(s, kAt, 90, false); },
         "GranpaParent",
         "granpa",
         2,
         {"brimlaDisaper", "granpaSkin", "granpaBone", "animationHolder", "granpaEye", "PlayerNearGranpa", "granpaHead",
          "doorRay", "checkGround", "redEyes", "shotgunHand", "shootPoint", "muzzleFlash", "brimlaSounds"}},
        {"Vorthessa",
         [](Scene& s) { return characters::buildVorthessa(s, kAt, 90, false); },
         "VorthessaParent",
         "Untagged",
         0,
         {"Vorthessa", "vorthessaEyes", "vorthessaRight", "vorthessaLeft", "vorthessaTexture", "hairTexture",
          "vorthessaTouch"}},
        {"MoatMonster",
         [](Scene& s) { return characters::buildMoatMonster(s, kAt, 90); },
         "MoatMonster",
         "Untagged",
         0,
         {"StartanimationHolder", "animationHolder", "monsterEye", "wakeUpSound", "walkingSound", "getHitSound"}},
        {"MonsterScare",
         [](Scene& s) { return characters::buildMoatMonsterScare(s, kAt, 90); },
         "MonsterSplash",
         "Untagged",
         0,
         {"monsterAnim"}},
    };
}

class Figure : public Characters, public ::testing::WithParamInterface<FigureCase> {};

TEST_P(Figure, HasEveryNamedPartOnceAndStandsWhereAsked) {
    const FigureCase& c = GetParam();
    GameObject* root = build(c.build);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), c.rootName);
    EXPECT_EQ(root->tag(), c.rootTag);
    EXPECT_EQ(root->layer(), c.rootLayer);
    EXPECT_EQ(root->transform().parent(), nullptr);
    EXPECT_EQ(engine.scene().find(c.rootName), root);
    for (const char* name : c.parts) EXPECT_EQ(characters::countParts(root, name), 1) << name;
    EXPECT_NEAR(distance(root->transform().position(), kAt), 0, 1e-4f);
    EXPECT_NEAR(glm::dot(root->transform().forward(), Vec3(1, 0, 0)), 1, 1e-4f);  // yaw 90: east
    // Every trigger volume of the figure is on the layer rays skip.
    for (Collider* col : root->getComponentsInChildren<Collider>(true)) {
        if (col->isTrigger()) {
            EXPECT_EQ(col->gameObject().layer(), 2) << col->gameObject().name();
        }
    }
    // It draws something: a figure made of renderers.
    EXPECT_GE(root->getComponentsInChildren<MeshRenderer>(true).size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(All, Figure, ::testing::ValuesIn(figureCases()),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(Characters, AgentTypesFollowTheirIndices) {
    std::vector<NavAgentType> t = characters::agentTypes();
    ASSERT_EQ(t.size(), 4u);
    EXPECT_FLOAT_EQ(t[characters::kHumanAgent].radius, 0.6f);
    EXPECT_FLOAT_EQ(t[characters::kHumanAgent].height, 4.2f);
    EXPECT_FLOAT_EQ(t[characters::kHumanAgent].maxClimb, 0.4f);
    EXPECT_FLOAT_EQ(t[characters::kHumanAgent].maxSlope, 35.0f);
    EXPECT_FLOAT_EQ(t[characters::kMonsterAgent].radius, 1.0f);
    EXPECT_FLOAT_EQ(t[characters::kMonsterAgent].height, 6.0f);
    EXPECT_FLOAT_EQ(t[characters::kFollowerAgent].height, 4.5f);
    EXPECT_FLOAT_EQ(t[characters::kRatAgent].radius, 0.2f);
}

TEST_F(Characters, EnemiesStartHiddenUnlessAsked) {
    GameObject* woman = build([](Scene& s) { return characters::buildOldWoman(s, kAt, 0); });
    GameObject* man = build([](Scene& s) { return characters::buildOldMan(s, kAt, 0); });
    GameObject* vorthessa = build([](Scene& s) { return characters::buildVorthessa(s, kAt, 0); });
    EXPECT_FALSE(woman->activeSelf());
    EXPECT_FALSE(man->activeSelf());
    // Her parent stays where it can be moved; her own object is what the day start shows.
    EXPECT_TRUE(vorthessa->activeSelf());
    EXPECT_FALSE(part(vorthessa, "Vorthessa")->activeSelf());
    // Hidden objects are still found by name.
    EXPECT_EQ(engine.scene().find("BrimlaParent"), woman);
    EXPECT_EQ(engine.scene().find("Vorthessa"), part(vorthessa, "Vorthessa"));
}

// --- the old people -----------------------------------------------------------------------------------

struct ElderCase {
    const char* label;
    std::function<GameObject*(Scene&)> build;
    const char* tag;
    const char* boneHolder;
    const char* skin;
    std::vector<const char*> eyes;
    const char* near;
    const char* head;
    const char* walk;
    const char* leg;  // a thigh the walk swings
};

void PrintTo(const ElderCase& c, std::ostream* os) { *os << c.label; }

std::vector<ElderCase> elderCases() {
    return {
        {"OldWoman", [](Scene& s) { return characters::buildOldWoman(s, kAt, 90, false); }, "brimla", "brimlaBone",
         "brimlaSkin", {"brimlaEye", "BrimlaEyes"}, "PlayerNearBrimla", "Bip01 Head", "Walk", "Bip01 L Thigh"},
        {"OldMan", [](Scene& s) { return characters::buildOldMan(s, kAt, 90, false); }, "granpa", "granpaBone",
         "granpaSkin", {"granpaEye"}, "PlayerNearGranpa", "granpaHead", "walk", "granpaThighL"},
    };
}

class Elder : public Characters, public ::testing::WithParamInterface<ElderCase> {};

TEST_P(Elder, RigMeasuresMatchTheLevel) {
    const ElderCase& c = GetParam();
    GameObject* root = build(c.build);
    for (const char* eye : c.eyes) {
        GameObject* e = need(root, eye);
        EXPECT_NEAR(local(root, e).y, characters::kEyeHeight, 1e-3f) << eye;
        EXPECT_GT(local(root, e).z, 0.0f) << eye;  // at the face, not the back of the head
        EXPECT_NEAR(glm::dot(e->transform().forward(), root->transform().forward()), 1, 1e-3f) << eye;
    }
    EXPECT_NEAR(distance(local(root, need(root, "doorRay")), {0, 2.5f, 0.6f}), 0, 1e-4f);
    EXPECT_NEAR(distance(local(root, need(root, "checkGround")), {0, 0.2f, 0}), 0, 1e-4f);
    if (std::string(c.tag) == "brimla") {
        EXPECT_NEAR(distance(local(root, need(root, "bearTrapSP")), {0, 0.1f, 1.5f}), 0, 1e-4f);
    }

    auto* agent = root->getComponent<NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_EQ(agent->agentType(), characters::kHumanAgent);
    ASSERT_NE(root->getComponent<Rigidbody>(), nullptr);
    EXPECT_TRUE(root->getComponent<Rigidbody>()->isKinematic());
    auto* volume = root->getComponent<CapsuleCollider>();
    ASSERT_NE(volume, nullptr);
    EXPECT_TRUE(volume->isTrigger());
    EXPECT_FLOAT_EQ(volume->radius(), characters::kBodyVolumeRadius);

    GameObject* near = need(root, c.near);
    auto* nearCol = near->getComponent<SphereCollider>();
    ASSERT_NE(nearCol, nullptr);
    EXPECT_TRUE(nearCol->isTrigger());
    EXPECT_FLOAT_EQ(nearCol->radius(), characters::kProximityRadius);

    GameObject* head = need(root, c.head);
    auto* headCol = head->getComponent<SphereCollider>();
    ASSERT_NE(headCol, nullptr);
    EXPECT_FALSE(headCol->isTrigger());
    EXPECT_FLOAT_EQ(headCol->radius(), characters::kHeadRadius);
    // Measured at the rest pose of a rig just built (the idle clip sways it a little from there).
    GameObject* fresh = nullptr;
    {
        Scene::BuildScope scope(engine.scene());
        fresh = c.build(engine.scene());
    }
    EXPECT_NEAR(local(fresh, part(fresh, c.head)).y, characters::kHeadHeight, 0.01f);
    // The eyes sit inside the head's sphere, so the sight casts from them never stop on it.
    for (const char* eye : c.eyes) {
        EXPECT_LT(distance(part(fresh, eye)->transform().position(), part(fresh, c.head)->transform().position()),
                  characters::kHeadRadius)
            << eye;
    }

    // The bone controller turns the neck, then the head.
    auto* look = root->getComponent<LookAtMotor>();
    ASSERT_NE(look, nullptr);
    ASSERT_EQ(look->bones().size(), 2u);
    EXPECT_EQ(look->bones().back().bone.get(), head);
    // The skin object has the renderer Practice switches off.
    EXPECT_NE(need(root, c.skin)->getComponent<MeshRenderer>(), nullptr);
}

TEST_P(Elder, HidingTheBoneHolderBlindsSilencesAndUnbodiesIt) {
    const ElderCase& c = GetParam();
    GameObject* root = build(c.build);
    GameObject* bones = need(root, c.boneHolder);
    GameObject* holder = need(root, "animationHolder");
    std::vector<GameObject*> goneWithBones = {need(root, c.near), need(root, c.head), holder, need(root, c.skin)};
    for (const char* eye : c.eyes) goneWithBones.push_back(need(root, eye));
    for (GameObject* g : goneWithBones) EXPECT_TRUE(g->transform().isChildOf(bones->transform())) << g->name();
    std::vector<Collider*> bodyColliders = bones->getComponentsInChildren<Collider>(true);
    ASSERT_GE(bodyColliders.size(), 3u);  // body, head, proximity
    for (Collider* col : bodyColliders) EXPECT_TRUE(col->inWorld()) << col->gameObject().name();

    bones->setActive(false);
    step();
    for (GameObject* g : goneWithBones) EXPECT_FALSE(g->activeInHierarchy()) << g->name();
    for (Collider* col : bodyColliders) EXPECT_FALSE(col->inWorld()) << col->gameObject().name();
    EXPECT_FALSE(holder->getComponent<AudioSource>()->isActiveAndEnabled());
    // What stays: the root with its agent and body volume, and the ray points the behaviour uses.
    EXPECT_TRUE(root->getComponent<CapsuleCollider>()->inWorld());
    EXPECT_TRUE(need(root, "doorRay")->activeInHierarchy());
    EXPECT_TRUE(need(root, "checkGround")->activeInHierarchy());
}

TEST_P(Elder, RaysFindTheHeadAndTheBodyButNeverTheVolumes) {
    const ElderCase& c = GetParam();
    GameObject* root = build(c.build);
    const Vec3 fwd = root->transform().forward();
    const Vec3 feet = root->transform().position();
    GameObject* head = need(root, c.head);

    // A shot at the face from 10 ahead meets the head collider, by name.
    Vec3 headAt = head->transform().position();
    auto hit = physics->raycast(headAt + fwd * 10.0f, -fwd, 20.0f, kAllLayers);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, head);
    EXPECT_EQ(hit->gameObject->tag(), c.tag);
    // At the chest: the body, tagged as the enemy (a stone there stuns).
    hit = physics->raycast(feet + Vec3(0, 2.0f, 0) + fwd * 10.0f, -fwd, 20.0f, kAllLayers);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->tag(), c.tag);
    EXPECT_NE(hit->gameObject, root);
    // Past the body, inside the body volume: nothing (triggers are never reported).
    hit = physics->raycast(feet + Vec3(0, 1.0f, 0) + fwd * 2.2f + root->transform().right() * 1.2f, fwd, 0.3f,
                           kAllLayers);
    EXPECT_FALSE(hit);

    // Her own sight casts from the eye reach out without stopping on her, even downwards at a crouching
    // player close in front of her.
    for (const char* eye : c.eyes) {
        Vec3 from = need(root, eye)->transform().position();
        for (Vec3 to : {feet + fwd * 3.5f + Vec3(0, 1.4f, 0), feet + fwd * 8.0f + Vec3(0, 3.4f, 0),
                        feet + fwd * 3.0f + root->transform().right() * 2.0f + Vec3(0, 2.0f, 0)}) {
            EXPECT_FALSE(physics->linecast(from, to, ~(1u << 13))) << eye;
        }
    }
    // The door rays (3 long, ahead and to both diagonals) and the ground ray start clear of her.
    GameObject* door = need(root, "doorRay");
    for (Vec3 dir : {fwd, normalizeSafe(fwd + root->transform().right()), normalizeSafe(fwd - root->transform().right())}) {
        EXPECT_FALSE(physics->raycast(door->transform().position(), dir, 3.0f, kAllLayers));
    }
    EXPECT_FALSE(physics->raycast(need(root, "checkGround")->transform().position(), vec3::down, 5.0f, kAllLayers));
}

// Counts trigger events from the player on the enemy's root, where its behaviour will live.
class TriggerLog : public Behaviour {
public:
    int enters = 0, exits = 0, stays = 0;
    void onTriggerEnter(Collider& c) override {
        if (c.gameObject().compareTag("Player")) {
            enters++;
        }
    }
    void onTriggerStay(Collider& c) override {
        if (c.gameObject().compareTag("Player")) stays++;
    }
    void onTriggerExit(Collider& c) override {
        if (c.gameObject().compareTag("Player")) exits++;
    }
};

TEST_P(Elder, TheRootHearsOnlyItsBodyVolume) {
    const ElderCase& c = GetParam();
    GameObject* root = build(c.build);
    auto* log = root->addComponent<TriggerLog>();
    auto* nearLog = need(root, c.near)->addComponent<TriggerLog>();
    // A stand-in for the player: a kinematic capsule tagged "Player", 2.4 ahead (inside the body
    // volume, outside the proximity sphere and the body).
    GameObject* player = make("Player");
    player->setTag("Player");
    auto* rb = player->addComponent<Rigidbody>();
    rb->setIsKinematic(true);
    auto* cap = player->addComponent<CapsuleCollider>();
    cap->setRadius(0.3f);
    cap->setHeight(4.2f);
    cap->setCenter({0, 2.1f, 0});
    const Vec3 fwd = root->transform().forward(), right = root->transform().right();
    Vec3 feet = root->transform().position();
    player->transform().setPosition(feet + fwd * 1.5f + right * 1.9f);
    run(0.1);
    EXPECT_EQ(log->enters, 1);
    EXPECT_EQ(nearLog->enters, 0);
    // Step into the proximity sphere, then out again, without leaving the body volume.
    player->transform().setPosition(feet + fwd * 1.2f + right * 0.7f);
    run(0.1);
    EXPECT_EQ(nearLog->enters, 1);
    player->transform().setPosition(feet + fwd * 1.5f + right * 1.9f);
    run(0.1);
    EXPECT_EQ(nearLog->exits, 1);
    EXPECT_EQ(log->enters, 1);
    EXPECT_EQ(log->exits, 0);  // the proximity sphere's exit never reaches the root
    EXPECT_GT(log->stays, 0);
    player->transform().setPosition(feet + fwd * 6.0f);
    run(0.1);
    EXPECT_EQ(log->exits, 1);
}

TEST_P(Elder, WalkAndIdleMoveTheBonesAndTheWalkSteps) {
    const ElderCase& c = GetParam();
    GameObject* root = build(c.build);
    GameObject* holder = need(root, "animationHolder");
    auto* anim = holder->getComponent<Animation>();
    ASSERT_NE(anim, nullptr);
    ASSERT_NE(anim->getClip(c.walk), nullptr);
    ASSERT_NE(anim->getClip("idle"), nullptr);
    EXPECT_EQ(anim->getClip(c.walk)->wrapMode(), WrapMode::Loop);
    EXPECT_TRUE(anim->isPlaying("idle"));  // shown: it stands and breathes

    GameObject* leg = need(root, c.leg);
    GameObject* head = need(root, c.head);
    int steps = 0;
    anim->addEventHandler(nullptr, "step", [&] { steps++; });
    Quat headBefore = head->transform().localRotation();
    run(1.0);
    EXPECT_GT(angleBetween(headBefore, head->transform().localRotation()), 2.0f);  // idle looks about

    ASSERT_TRUE(anim->play(c.walk));
    step();
    Quat legA = leg->transform().localRotation();
    run(0.5);
    Quat legB = leg->transform().localRotation();
    EXPECT_GT(angleBetween(legA, legB), 25.0f);  // a stride swings the thigh through about 44 degrees
    steps = 0;
    run(2.0);
    EXPECT_GE(steps, 3);
    EXPECT_LE(steps, 5);  // two footfalls per second of clip
    // Faster chases play it faster: the footfalls keep pace.
    anim->setSpeed(c.walk, 4.25f);
    steps = 0;
    run(1.0);
    EXPECT_GE(steps, 7);
    EXPECT_LE(steps, 10);
    // The feet stay on the floor through the stride: the lowest point of the rig stays near y 0.
    float lowest = 1e9f;
    for (MeshRenderer* r : root->getComponentsInChildren<MeshRenderer>()) lowest = std::min(lowest, r->worldBounds().min().y);
    EXPECT_NEAR(lowest - root->transform().position().y, 0.0f, 0.25f);
}

INSTANTIATE_TEST_SUITE_P(Both, Elder, ::testing::ValuesIn(elderCases()),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(Characters, OldMansMuzzleFlashHidesItselfEachTimeItIsShown) {
    GameObject* root = build([](Scene& s) { return characters::buildOldMan(s, kAt, 0, false); });
    GameObject* flash = need(root, "muzzleFlash");
    GameObject* gun = need(root, "shotgunHand");
    EXPECT_EQ(gun->tag(), "granpa");
    ASSERT_NE(gun->getComponent<BoxCollider>(), nullptr);
    EXPECT_FALSE(gun->getComponent<BoxCollider>()->isTrigger());
    EXPECT_FALSE(flash->activeSelf());
    EXPECT_FALSE(need(root, "redEyes")->activeSelf());
    // The muzzle points down the barrel, roughly where he faces.
    EXPECT_GT(glm::dot(need(root, "shootPoint")->transform().forward(), root->transform().forward()), 0.8f);
    for (int shot = 0; shot < 2; shot++) {
        flash->setActive(true);
        step();
        EXPECT_TRUE(flash->activeSelf()) << shot;
        EXPECT_GT(flash->getComponent<Light>()->intensity, 0.5f) << shot;
        run(0.3);
        EXPECT_FALSE(flash->activeSelf()) << shot;
    }
}

// --- the third enemy ----------------------------------------------------------------------------------

TEST_F(Characters, VorthessaFallsOntoTheFloorUprightAndHerCastsClearHer) {
    GameObject* floor = make("floor");
    floor->setTag("floor");
    floor->addComponent<BoxCollider>()->setSize({20, 1, 20});
    floor->transform().setPosition({kAt.x, -0.5f, kAt.z});
    GameObject* parent = build([](Scene& s) { return characters::buildVorthessa(s, kAt + Vec3(0, 0.3f, 0), 90, false); });
    GameObject* her = need(parent, "Vorthessa");
    auto* rb = her->getComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_FALSE(rb->isKinematic());
    EXPECT_TRUE(hasFlag(rb->constraints(), RigidbodyConstraints::FreezeRotationX));
    EXPECT_TRUE(hasFlag(rb->constraints(), RigidbodyConstraints::FreezeRotationZ));
    run(1.0);
    EXPECT_NEAR(her->transform().position().y, 0.0f, 0.1f);  // she settles on the floor
    EXPECT_GT(glm::dot(her->transform().up(), vec3::up), 0.999f);
    // Touch volume on the layer rays skip; body and hair are see-through so they can fade.
    EXPECT_TRUE(need(parent, "vorthessaTouch")->getComponent<CapsuleCollider>()->isTrigger());
    for (const char* n : {"vorthessaTexture", "hairTexture"}) {
        auto* r = need(parent, n)->getComponent<MeshRenderer>();
        ASSERT_NE(r, nullptr) << n;
        EXPECT_TRUE(r->sharedMaterial()->transparentShader()) << n;
    }
    EXPECT_GT(local(parent, need(parent, "vorthessaEyes")).y, 4.0f);  // a head above the old people
    // Her line casts toward a player 6 ahead start inside her and never stop on her.
    const Vec3 fwd = her->transform().forward();
    for (const char* n : {"vorthessaRight", "vorthessaLeft", "vorthessaEyes"}) {
        Vec3 from = need(parent, n)->transform().position();
        EXPECT_FALSE(physics->linecast(from, her->transform().position() + fwd * 6.0f + Vec3(0, 3.4f, 0), kAllLayers)) << n;
    }
    // From the player's side she is solid: a ray at her chest finds her object.
    auto hit = physics->raycast(her->transform().position() + fwd * 6.0f + Vec3(0, 3.0f, 0), -fwd, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->bodyObject, her);
}

// --- the moat monster ---------------------------------------------------------------------------------

TEST_F(Characters, MoatMonsterRestsSubmergedRisesAndSinks) {
    GameObject* root = build([](Scene& s) { return characters::buildMoatMonster(s, {75, -5, 30}, 180); });
    auto* agent = root->getComponent<NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_EQ(agent->agentType(), characters::kMonsterAgent);
    EXPECT_FLOAT_EQ(agent->speed(), 0.0f);
    auto* col = root->getComponent<BoxCollider>();
    ASSERT_NE(col, nullptr);
    EXPECT_FALSE(col->isTrigger());
    EXPECT_FALSE(col->enabled());  // off until it hunts
    EXPECT_FLOAT_EQ(col->size().y, 6.0f);
    EXPECT_FALSE(col->inWorld());

    GameObject* riser = need(root, "StartanimationHolder");
    GameObject* eye = need(root, "monsterEye");
    // Resting: all of it under the water surface 2.5 above the moat bed.
    float top = -1e9f;
    for (MeshRenderer* r : root->getComponentsInChildren<MeshRenderer>()) top = std::max(top, r->worldBounds().max().y);
    EXPECT_LT(top, -5.0f + 2.5f);
    auto* rise = riser->getComponent<Animation>();
    ASSERT_TRUE(rise->play("startAnim"));
    run(2.0);
    EXPECT_FALSE(rise->isPlaying("startAnim"));
    EXPECT_NEAR(riser->transform().localPosition().y, 0.0f, 1e-3f);
    top = -1e9f;
    for (MeshRenderer* r : root->getComponentsInChildren<MeshRenderer>()) top = std::max(top, r->worldBounds().max().y);
    EXPECT_NEAR(top - (-5.0f), 6.0f, 0.5f);  // six units tall
    EXPECT_GT(eye->transform().position().y, -5.0f + 4.0f);
    ASSERT_TRUE(rise->play("endAnim"));
    run(3.0);
    EXPECT_NEAR(riser->transform().localPosition().y, -characters::kMonsterSubmergedDepth, 1e-3f);

    // Its body clips, with the events its footstep behaviour listens to.
    auto* body = need(root, "animationHolder")->getComponent<Animation>();
    ASSERT_NE(body, nullptr);
    int steps = 0, splashes = 0;
    body->addEventHandler(nullptr, "step", [&] { steps++; });
    body->addEventHandler(nullptr, "waterSplash", [&] { splashes++; });
    ASSERT_NE(body->getClip("idle"), nullptr);
    ASSERT_TRUE(body->crossFade("walk", 0.2f));
    body->setSpeed("walk", 1.5f);
    run(1.6);  // two passes at 1.5x
    EXPECT_GE(steps, 3);
    EXPECT_GE(splashes, 1);
}

TEST_F(Characters, MonsterSoundObjectsSoundEachTimeTheyAreShown) {
    GameObject* root = build([](Scene& s) { return characters::buildMoatMonster(s, {75, -5, 30}, 180); });
    NullAudioDevice* dev = audio->nullDevice();
    ASSERT_NE(dev, nullptr);
    for (const char* n : {"wakeUpSound", "walkingSound", "getHitSound"}) {
        GameObject* s = need(root, n);
        EXPECT_FALSE(s->activeSelf()) << n;
        auto* src = s->getComponent<AudioSource>();
        ASSERT_NE(src, nullptr) << n;
        ASSERT_NE(src->clip(), nullptr) << n;
        s->setActive(true);
        step();
        EXPECT_TRUE(src->isPlaying()) << n;
        s->setActive(false);
        s->setActive(true);
        step();
        EXPECT_EQ(dev->playCount(src->clip()->name(), n), 2) << n;
    }
    EXPECT_TRUE(need(root, "walkingSound")->getComponent<AudioSource>()->loop());
}

}  // namespace
}  // namespace moat::test
