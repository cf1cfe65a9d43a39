#include <gtest/gtest.h>

#include "content/prefabs/player_rig.h"
#include "engine/audio/audio.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "tests/support/fixture.h"
#include "tests/support/scene_query.h"

namespace moat::test {

class RigTest : public EngineTest {
protected:
    RigTest() : physics(engine.addService<Physics>()) {
        engine.addService<Audio>(AudioMode::None);
        // As the house sets its layers up: the sight spheres touch nothing.
        for (int l = 0; l < 32; l++) physics.ignoreLayerCollision(rig::kSightLayer, l, true);
    }
    GameObject* floorAt(float y) {
        GameObject* f = make("Floor");
        f->transform().setPosition({0, y - 0.5f, 0});
        f->addComponent<BoxCollider>()->setSize({60, 1, 60});
        return f;
    }
    GameObject* find(const std::string& name) { return test::find(engine.scene(), name); }
    Physics& physics;
};

TEST_F(RigTest, EveryNamedPartExistsOnceUnderTheBody) {
    GameObject* body = buildPlayerRig(engine.scene(), {0, 1.35f, 0}, 0);
    const char* names[] = {
        "Player", "playerResetFloor", "checkGround", "CameraShakeAnim", "PlayerNeck", "headAnim",
        "playerSeeVorthessaAnim", "headBobAnimHolder", "playerLandAnim", "Main Camera", "PlayerSee", "playerHitpoint",
        "PlayerSightC", "PlayerSightR", "PlayerSightL", "SeeRay", "SeeRay1", "doorRay", "Ray", "eyeToLadder",
        "dropPoint", "handHolder", "handObjects", "gatefuseHand", "shotgunHand", "teddyHand", "matchesHand",
        "firewoodHand", "bridgecrankHand", "plankaHand", "safekeyHand", "slingshotHand", "vasHand", "vas2Hand",
        "shedkeyHand", "padlockkeyHand", "gencableHand", "coconutHand", "weaponkeyHand", "ShotgunParent",
        "FallsoundHolder", "soundHolder", "iceBreakSoundHolder", "Audio", "backgroundSoundInside",
        "backgroundSoundOutside", "soundHolder2", "musicHolder", "InGameMusic", "NightmareMusicHolder",
        "BrimlaHuntMusicHolder", "JumpscareSound", "teddyMusicHolder", "nightSoundHolder",
    };
    for (const char* n : names) {
        auto all = engine.scene().findAll(n);
        ASSERT_EQ(all.size(), 1u) << n;
        EXPECT_TRUE(all[0]->transform().isChildOf(body->transform()) || all[0] == body) << n;
    }
    EXPECT_EQ(body->tag(), "Player");
    EXPECT_EQ(body->layer(), rig::kPlayerLayer);
    EXPECT_EQ(find("playerResetFloor")->layer(), rig::kPlayerLayer);
    // The hand models wait hidden in their slot; the slot itself is shown.
    EXPECT_TRUE(find("handObjects")->activeInHierarchy());
    EXPECT_FALSE(find("shotgunHand")->activeSelf());
    EXPECT_FALSE(find("musicHolder")->activeSelf());
    EXPECT_FALSE(find("JumpscareSound")->activeSelf());
}

// Where the camera ends up once the body has settled on a floor, standing and crouched, on the
// ground floor, upstairs and in the cellar.
TEST_F(RigTest, TheEyeSettlesAtItsHeightAboveTheFloor) {
    struct Case {
        float floor;
        bool crouched;
    };
    for (Case k : {Case{0, false}, Case{6.5f, false}, Case{0, true}, Case{-6.5f, true}}) {
        engine.scene().destroy(find("Player"));
        if (GameObject* f = find("Floor")) engine.scene().destroy(f);
        step();
        floorAt(k.floor);
        // Dropped from half a unit above the player points' height, so it has to fall to rest.
        GameObject* body = buildPlayerRig(engine.scene(), {3, k.floor + 1.85f, -2}, 90);
        auto* cc = body->getComponent<CharacterController>();
        if (k.crouched) {
            cc->setHeight(rig::kCrouchHeight);
            find("CameraShakeAnim")->transform().setLocalPosition({0, rig::kHeadCrouchY, 0});
        }
        for (int i = 0; i < 60; i++) {
            cc->move({0, -0.1f, 0});
            physics.step(0.02f);
        }
        ASSERT_TRUE(cc->isGrounded());
        const float s = rig::kBodyScale;
        const float height = k.crouched ? rig::kCrouchHeight : rig::kHeight;
        const float headY = k.crouched ? rig::kHeadCrouchY : rig::kHeadY;
        // The capsule's bottom rests one skin width above the floor.
        const float origin = (height * 0.5f - rig::kCenterY) * s + rig::kSkinWidth * s;
        const float eye = k.floor + origin + headY * s;
        EXPECT_NEAR(body->transform().position().y, k.floor + origin, 0.01f);
        EXPECT_NEAR(find("Main Camera")->transform().position().y, eye, 0.01f) << "floor " << k.floor;
        // The level's numbers: 3.43 standing and 1.37 crouched, plus that skin (0.155).
        EXPECT_NEAR(eye - k.floor, k.crouched ? 1.37f + 0.155f : 3.43f + 0.155f, 0.01f);
        // The surface ray's origin stays above the floor in both postures: at the bottom of the
        // crouched capsule, so inside the standing one.
        const float ground = find("checkGround")->transform().position().y - k.floor;
        EXPECT_GT(ground, 0.1f) << "floor " << k.floor;
        EXPECT_LT(ground, k.crouched ? 0.2f : 1.0f) << "floor " << k.floor;
    }
}

TEST_F(RigTest, SightSpheresAreWhatTheEnemiesLineCastsReach) {
    floorAt(0);
    GameObject* body = buildPlayerRig(engine.scene(), {0, 1.35f, 0}, 0);
    for (int i = 0; i < 10; i++) {
        body->getComponent<CharacterController>()->simpleMove({0, 0, 0});
        physics.step(0.02f);
    }
    GameObject* cam = find("Main Camera");
    const Vec3 eye = cam->transform().position();
    struct Case {
        const char* name;
        float radius;
        Vec3 offset;  // from the eye, world
    };
    for (Case k : {Case{"PlayerSightC", 0.45f, {0, 0, 0}}, Case{"PlayerSightR", 0.3f, {0.5f, -0.4f, 0}},
                   Case{"PlayerSightL", 0.3f, {-0.5f, -0.4f, 0}}}) {
        GameObject* o = find(k.name);
        EXPECT_EQ(o->layer(), rig::kSightLayer) << k.name;
        EXPECT_EQ(o->tag(), "Player") << k.name;
        auto* sc = o->getComponent<SphereCollider>();
        ASSERT_NE(sc, nullptr) << k.name;
        EXPECT_FALSE(sc->isTrigger()) << k.name;
        EXPECT_NEAR(sc->radius() * o->transform().lossyScale().x, k.radius, 1e-4f) << k.name;
        const Vec3 at = o->transform().position();
        EXPECT_NEAR(glm::length(at - (eye + k.offset)), 0, 1e-3f) << k.name;
        // An enemy eye 10 ahead and a little higher sees this point first, not the capsule around it.
        const Vec3 enemyEye = eye + Vec3(0, 0.17f, 10);
        auto hit = physics.linecast(enemyEye, at);
        ASSERT_TRUE(hit) << k.name;
        EXPECT_EQ(hit->gameObject, o) << k.name << " hit " << hit->gameObject->name();
    }
    // The camera's own rays start inside the centre sphere and pass the side ones: they see the world.
    GameObject* wall = make("Wall");
    wall->transform().setPosition(eye + Vec3(0, 0, 3));
    wall->addComponent<BoxCollider>()->setSize({4, 4, 0.2f});
    engine.scene().flushAwakes();
    RaycastHit hit;
    GameObject* seeRay = find("SeeRay");
    ASSERT_TRUE(physics.raycast(seeRay->transform().position(), seeRay->transform().forward(), hit, 4.5f, ~(1u << 8)));
    EXPECT_EQ(hit.gameObject, wall);
    // The sight spheres never stop the body.
    EXPECT_FALSE(physics.solidPairAllowed(*find("PlayerSightR")->getComponent<Collider>(),
                                          *find("Floor")->getComponent<Collider>()));
}

TEST_F(RigTest, BodyPlacementTriggerAndCamera) {
    GameObject* body = buildPlayerRig(engine.scene(), {5.5f, 7.85f, 4}, 90);
    step();
    EXPECT_NEAR(glm::length(body->transform().position() - Vec3(5.5f, 7.85f, 4)), 0, 1e-4f);
    EXPECT_NEAR(glm::length(body->transform().localScale() - Vec3(rig::kBodyScale)), 0, 1e-6f);
    // Facing east.
    EXPECT_NEAR(glm::length(find("Main Camera")->transform().forward() - Vec3(1, 0, 0)), 0, 1e-4f);
    // The drop point: 1.2 ahead of and 0.6 below the eye.
    const Vec3 eye = find("Main Camera")->transform().position();
    EXPECT_NEAR(glm::length(find("dropPoint")->transform().position() - (eye + Vec3(1.2f, -0.6f, 0))), 0, 1e-3f);
    EXPECT_NEAR(find("PlayerSee")->transform().position().y, eye.y - 1.0f, 1e-3f);
    EXPECT_NEAR(find("eyeToLadder")->transform().position().y, eye.y - 0.8f, 1e-3f);
    // Looking down (as the look turns the head) leaves the ladder ray's origin over the body's centre,
    // inside the capsule: swung out behind the body, the ray met the body before the ladder.
    const Vec3 ladderEye = find("eyeToLadder")->transform().position();
    find("CameraShakeAnim")->transform().setLocalEulerAngles({60, 0, 0});
    EXPECT_NEAR(glm::length(find("eyeToLadder")->transform().position() - ladderEye), 0, 1e-4f);
    find("CameraShakeAnim")->transform().setLocalEulerAngles({0, 0, 0});

    auto* cc = body->getComponent<CharacterController>();
    EXPECT_FLOAT_EQ(cc->height(), 2.76f);
    EXPECT_FLOAT_EQ(cc->radius(), 0.2f);
    EXPECT_FLOAT_EQ(cc->center().y, 0.52f);
    EXPECT_FLOAT_EQ(cc->slopeLimit(), 50);
    EXPECT_FLOAT_EQ(cc->stepOffset(), 0.09f);
    EXPECT_FLOAT_EQ(cc->skinWidth(), 0.1f);

    GameObject* trig = find("playerResetFloor");
    auto* capsule = trig->getComponent<CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_TRUE(capsule->isTrigger());
    EXPECT_NEAR(capsule->radius() * rig::kBodyScale, 0.5f, 1e-4f);
    EXPECT_NEAR(capsule->height() * rig::kBodyScale, 4.5f, 1e-4f);
    ASSERT_NE(trig->getComponent<Rigidbody>(), nullptr);
    EXPECT_TRUE(trig->getComponent<Rigidbody>()->isKinematic());

    auto* cam = find("Main Camera")->getComponent<Camera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 60);
    EXPECT_FLOAT_EQ(cam->nearClipPlane, 0.1f);
    EXPECT_FLOAT_EQ(cam->farClipPlane, 200);
    EXPECT_NE(find("Main Camera")->getComponent<AudioListener>(), nullptr);
}

// The trigger child meets a water box before the capsule does: walk the body toward one.
TEST_F(RigTest, TheTriggerChildMeetsWaterBeforeTheCapsule) {
    class Log : public Behaviour {
    public:
        int enters = 0;
        void onTriggerEnter(Collider& c) override { enters += c.gameObject().name() == "Water"; }
    };
    floorAt(0);
    GameObject* water = make("Water");
    water->setLayer(4);
    water->transform().setPosition({0, 1, 3});
    water->addComponent<BoxCollider>()->setSize({6, 2, 2});
    physics.ignoreLayerCollision(rig::kPlayerLayer, 4, true);
    GameObject* body = buildPlayerRig(engine.scene(), {0, 1.35f, 0}, 0);
    auto* log = find("playerResetFloor")->addComponent<Log>();
    engine.scene().flushAwakes();
    auto* cc = body->getComponent<CharacterController>();
    float zAtEnter = -1;
    for (int i = 0; i < 100 && zAtEnter < 0; i++) {
        cc->move({0, -0.05f, 0.04f});
        physics.step(0.02f);
        if (log->enters > 0) zAtEnter = body->transform().position().z;
    }
    ASSERT_GT(zAtEnter, 0) << "no trigger event from the water box; body at " << body->transform().position().z
                           << " trigger at " << find("playerResetFloor")->transform().position().z;
    // The water's near face is at z 2; the trigger reaches 0.5 ahead, the capsule only 0.31.
    EXPECT_LT(zAtEnter, 2 - 0.31f);
}

}  // namespace moat::test
