/*
 * Builds a small scene in which one EnemyAIGrandpa can hunt, patrol, sleep and shoot, and gives
 * the tests helpers to place him and the player and to advance time. build() creates the objects,
 * wires the components to each other, steps the engine once and bakes the navigation mesh. It also
 * fills the pointers that the placing, chasing and clip helpers dereference, so it has to run
 * before them. Tests write preferences before build() and change fields on the AI or the footstep
 * component after it.
 */
#include "tests/game/granpa/granpa_fixture.h"

#include "engine/anim/clip.h"
#include "engine/anim/look_at.h"
#include "engine/core/engine.h"
#include "engine/core/services.h"
#include "engine/audio/audio.h"
#include "engine/nav/nav_geometry.h"
#include "engine/physics/colliders.h"
#include "engine/scene/gameobject.h"
#include "engine/time/time.h"
#include "game/enemies/brimla_sounds.h"
#include "game/player/fps_controller.h"
#include "game/player/player_crawl.h"
#include "game/run/fade_up_down_brimla_hunt.h"
#include "game/run/fade_up_down_teddy_music.h"
#include "game/run/player_caught.h"

namespace moat::test {

namespace {

// The offset is in the parent's space, so nested offsets add up: the muzzle, 1.5 ahead of a gun at
// {0.3, 2.0, 0.5}, sits at {0.3, 2.0, 2.0} in the body's space.
GameObject* child(Scene& s, GameObject* parent, const std::string& name, Vec3 local) {
    GameObject* o = s.createObject(name, &parent->transform());
    o->transform().setLocalPosition(local);
    return o;
}

}  // namespace

GranpaTest::GranpaTest() { addStandardServices(engine); }

Vec3 GranpaTest::pointPos(int k) {
    // Points count from 1 to 9, row by row, 24 apart. For k = 6, i is 5: 5 % 3 = 2 gives x = 24
    // and the integer division 5 / 3 = 1 gives z = 0. Point 5 is the origin.
    const int i = k - 1;
    return {-24.0f + 24.0f * static_cast<float>(i % 3), 0, -24.0f + 24.0f * static_cast<float>(i / 3)};
}

// Searches by name, so it depends on build() having used the same "granpaNav" prefix.
GameObject* GranpaTest::point(int k) { return engine.scene().find("granpaNav" + std::to_string(k)); }

void GranpaTest::build() {
    Scene& s = engine.scene();
    nav = &engine.service<Navigation>();
    {
        Scene::BuildScope scope(s);
        GameObject* floor = s.createObject("Floor");
        floor->setTag("floor");
        // Half the 0.3 thickness below zero puts the top surface at y = 0, the height of the
        // patrol points.
        floor->transform().setPosition({0, -0.15f, 0});
        floor->addComponent<BoxCollider>()->setSize({80, 0.3f, 80});
        floor->addComponent<NavGeometry>()->setBox({0, 0, 0}, {80, 0.3f, 80});
        for (int k = 1; k <= 9; k++) s.createObject("granpaNav" + std::to_string(k))->transform().setPosition(pointPos(k));

        playerBody = s.createObject("Player");
        playerBody->setTag("Player");
        playerBody->transform().setPosition({0, 0, -36});
        auto* bodyBox = playerBody->addComponent<BoxCollider>();
        bodyBox->setSize({0.8f, 2.4f, 0.8f});
        // Half the box's height, so the body's origin is at its feet; the old woman's box below
        // follows the same rule.
        bodyBox->setCenter({0, 1.2f, 0});
        playerBody->addComponent<FPSControllerNEW>();
        playerBody->addComponent<playerCaught>();
        camera = child(s, playerBody, "Main Camera", {0, 2.1f, 0});
        child(s, playerBody, "PlayerSee", {0, 1.1f, 0});
        child(s, playerBody, "playerHitpoint", {0, 1.3f, 0});
        GameObject* crouch = s.createObject("crouchButton");
        crouch->addComponent<playerCrawl>()->player = playerBody;

        controller = s.createObject("GameController");
        back = controller->addComponent<granpaRestartReal>();

        her = s.createObject("BrimlaParent");
        her->setTag("brimla");
        her->transform().setPosition({30, 0, 30});
        auto* herBox = her->addComponent<BoxCollider>();
        herBox->setSize({0.8f, 3.4f, 0.8f});
        herBox->setCenter({0, 1.7f, 0});
        herAi = her->addComponent<EnemyAIBrimla>();
        // Switched off, she stays where she is put, yet her flags can still be written and
        // checked. A test that needs her own capture sequence enables her first.
        herAi->setEnabled(false);

        him = s.createObject("GranpaParent");
        him->setTag("granpa");
        agent = him->addComponent<NavMeshAgent>();
        agent->setAcceleration(40);
        agent->setAngularSpeed(360);
        // The visible body is a child so that it can be hidden while he sleeps, with the AI, agent
        // and voice kept on or under the root.
        body = child(s, him, "brimlaDisaper", {0, 0, 0});
        GameObject* holder = child(s, body, "animationHolder", {0, 0, 0});
        clips = holder->addComponent<Animation>();
        clips->addClip(ClipBuilder("walk", 1).loop().event(0, "step").event(0.5f, "step"));
        for (const char* c : {"idle", "search", "attack", "underbed", "Stunned"}) clips->addClip(ClipBuilder(c, 2).loop());
        // Plays once, and the order of its events matters: turning stops at 0.85, the shot follows
        // at 0.92 and turning resumes at 1.4. granpaShoot is a method of the GranpaFootstep added
        // to this same object.
        clips->addClip(ClipBuilder("shootGun", 2)
                           .once()
                           .event(0.85f, "granpaNoRotate")
                           .event(0.92f, "granpaShoot")
                           .event(1.4f, "granpaRotate"));
        holder->addComponent<AudioSource>();
        steps = holder->addComponent<GranpaFootstep>();
        // The shooting window tests rely on this offset: they raise the player by 3.6 - 2.1 = 1.5
        // to level the camera with this eye, and add 0.2 to z so the gap between the two equals
        // the tested distance.
        GameObject* eye = child(s, body, "granpaEye", {0, 3.6f, 0.2f});
        GameObject* doorRay = child(s, him, "doorRay", {0, 2.5f, 0.6f});
        GameObject* ground = child(s, him, "checkGround", {0, 0.2f, 0});
        GameObject* voice = child(s, him, "brimlaSounds", {0, 3.6f, 0.3f});
        voice->addComponent<AudioSource>();
        voice->addComponent<BrimlaSounds>();
        GameObject* head = child(s, body, "granpaHead", {0, 3.7f, 0});
        auto* look = him->addComponent<LookAtMotor>();
        look->addBone(head);
        gun = child(s, body, "shotgunHand", {0.3f, 2.0f, 0.5f});
        gun->setTag("granpa");
        GameObject* muzzle = child(s, gun, "shootPoint", {0, 0, 1.5f});
        GameObject* red = child(s, head, "redEyes", {0, 0, 0});
        red->setActive(false);
        // His body volume, for what he walks into (a shotgun lying on the floor).
        auto* volume = him->addComponent<CapsuleCollider>();
        volume->setIsTrigger(true);
        volume->setRadius(1.5f);
        volume->setHeight(5);
        // With a height of 5 the capsule spans y from 0.1 to 5.1, just clear of the floor's top.
        volume->setCenter({0, 2.6f, 0});
        him->addComponent<Rigidbody>()->setIsKinematic(true);

        sleeping = s.createObject("SleepingGranpa");
        sleeping->transform().setPosition(pointPos(9) + Vec3(-2, 1.5f, 0));
        sleeping->setActive(false);

        GameObject* hunt = s.createObject("BrimlaHuntMusicHolder");
        hunt->addComponent<fadeUpDownBrimlaHunt>();
        GameObject* teddy = s.createObject("teddyMusicHolder");
        teddy->addComponent<fadeUpDownTeddyMusic>();

        ai = him->addComponent<EnemyAIGrandpa>();
        ai->walkSpeed = 2;
        ai->speed = 4;
        // The window tests bracket this limit: he fires at 17.7 and holds at 18.3.
        ai->shootDistance = 18;
        // The sleep test shortens this to 5 after build(), so the value has to be read when he
        // sleeps and not only at his start.
        ai->Sleepingtime = 60;
        ai->boneController = him;
        ai->gameController = controller;
        ai->granpaEye = eye;
        ai->brimla = her;
        ai->SleepingGranpa = sleeping;
        ai->doorRay = doorRay;
        ai->checkGround = ground;
        ai->animationHolder = holder;
        ai->brimlaSounds = voice;
        ai->redEyes = red;
        ai->shotgunHand = gun;
        ai->brimlaDisaper = body;
        ai->BrimlaHuntMusicHolder = hunt;
        ai->teddyMusicHolder = teddy;
        ai->playerHukaKnapp = crouch;

        steps->granpa = him;
        steps->shootPoint = muzzle;
        steps->player = playerBody;
        // The shot is aimed at this object; one test swaps in the old woman to put her in the line
        // of fire.
        steps->playerHitpoint = s.find("playerHitpoint");
        steps->brimla = her;

        back->Grandpa = him;
        back->GrandpaBody = body;
        back->GrandpaShotgun = gun;
        for (int i = 1; i <= 4; i++) {
            GameObject* p = s.createObject("GrandpaStartPos" + std::to_string(i));
            // Gives x = -18, -6, 6 and 18 for i = 1 to 4, all on the line z = 30.
            p->transform().setPosition({-30.0f + 12.0f * static_cast<float>(i), 0, 30});
        }
        back->GrandpaStartPos1 = s.find("GrandpaStartPos1");
        back->GrandpaStartPos2 = s.find("GrandpaStartPos2");
        back->GrandpaStartPos3 = s.find("GrandpaStartPos3");
        back->GrandpaStartPos4 = s.find("GrandpaStartPos4");
    }
    // Runs once the build scope has closed, so the bake sees a finished scene. The check after it
    // stops a test from blaming his behaviour for an agent that has no mesh under it.
    step();
    nav->bake();
    ASSERT_TRUE(agent->isOnNavMesh());
}

// Checks the condition after each step, so one that already holds still costs a step, and zero
// seconds returns false without stepping. The limit is simulated time.
bool GranpaTest::runUntil(double seconds, const std::function<bool()>& done) {
    const double dt = engine.time().fixedDeltaTime();
    for (double t = 0; t < seconds; t += dt) {
        step(dt);
        if (done()) return true;
    }
    return false;
}

double GranpaTest::now() { return engine.time().time(); }

// Yaw is in degrees, with 0 facing +z and 180 facing -z. Only the transform is written; tests that
// need him to stay put also disable the agent.
void GranpaTest::placeHim(const Vec3& p, float yaw) { him->transform().setPositionAndRotation(p, euler(0, yaw, 0)); }

void GranpaTest::placePlayer(const Vec3& p) { playerBody->transform().setPosition(p); }

bool GranpaTest::playing(const char* clip) const { return clips->isPlaying(clip); }

// Raises the flag once and runs a single fixed step. Tests that need unbroken sight set seePlayer
// again before every step.
void GranpaTest::startChase() {
    ai->seePlayer = true;
    step(engine.time().fixedDeltaTime());
}

// The marker alone is only half of a noise: the test that wakes him with one also sets
// brimlaHearObject.
GameObject* GranpaTest::markerAt(const Vec3& at) {
    GameObject* m;
    {
        Scene::BuildScope scope(engine.scene());
        m = engine.scene().createObject("TempNavObjectsGranpa(Clone)");
        m->setTag("noiseobject");
        m->transform().setPosition(at);
    }
    return m;
}

}  // namespace moat::test
