/*
 * Builds a flat test world with a player and the old woman's body, wires her AI to its parts, and
 * offers helpers to move the two, wait for a condition and put doors in her way. The constructor
 * only adds the engine's services; build() fills the shared pointers the other helpers use, so it
 * has to come first. It creates everything, takes one step and then bakes the navigation mesh she
 * walks on. Doors are added later and do not change that mesh.
 */
#include "tests/game/brimla/brimla_fixture.h"

#include "engine/anim/clip.h"
#include "engine/anim/look_at.h"
#include "engine/core/engine.h"
#include "engine/core/services.h"
#include "engine/audio/audio.h"
#include "engine/nav/nav_geometry.h"
#include "engine/physics/colliders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/gameobject.h"
#include "engine/time/time.h"
#include "game/core/names.h"
#include "game/enemies/brimla_footstep.h"
#include "game/enemies/brimla_sounds.h"
#include "game/player/player_crawl.h"
#include "game/run/fade_up_down_brimla_hunt.h"
#include "game/run/fade_up_down_teddy_music.h"
#include "game/world/doors.h"
#include "tests/support/scene_query.h"

namespace moat::test {

namespace {

// The offset is local to the parent, so the part follows when the parent is moved or turned.
GameObject* child(Scene& s, GameObject* parent, const std::string& name, Vec3 local) {
    GameObject* o = s.createObject(name, &parent->transform());
    o->transform().setLocalPosition(local);
    return o;
}

}  // namespace

BrimlaTest::BrimlaTest() { addStandardServices(engine); }

// Sixteen points in a 4 by 4 grid, 18 units apart and numbered from 1, with x running fastest.
// Point 1 is at (-27, -27), point 6 has i = 5 and lies at (-9, -9), and point 16 is at (27, 27).
Vec3 BrimlaTest::pointPos(int k) {
    const int i = k - 1;
    return {-27.0f + 18.0f * static_cast<float>(i % 4), 0, -27.0f + 18.0f * static_cast<float>(i / 4)};
}

// Looks the point up by the name build() gave it, so k has to be from 1 to 16.
GameObject* BrimlaTest::point(int k) { return engine.scene().find("brimlaNav" + std::to_string(k)); }

void BrimlaTest::build() {
    Scene& s = engine.scene();
    nav = &engine.service<Navigation>();
    {
        Scene::BuildScope scope(s);
        GameObject* floor = s.createObject("Floor");
        floor->setTag("floor");
        // Half the thickness below zero, which puts the walking surface at y = 0. The collider and
        // the navigation box share one size, so what she can stand on and what she can plan over
        // agree.
        floor->transform().setPosition({0, -0.15f, 0});
        floor->addComponent<BoxCollider>()->setSize({80, 0.3f, 80});
        floor->addComponent<NavGeometry>()->setBox({0, 0, 0}, {80, 0.3f, 80});

        for (int k = 1; k <= 16; k++) s.createObject("brimlaNav" + std::to_string(k))->transform().setPosition(pointPos(k));

        // Beyond the first row of points at z = -27, but still on the floor, which ends at -40.
        playerBody = test::makePlayer(s, {.at = {0, 0, -36}});
        eye = child(s, playerBody, "Main Camera", {0, 2.1f, 0});
        GameObject* crouch = s.createObject("crouchButton");
        auto* crawl = crouch->addComponent<playerCrawl>();
        crawl->player = playerBody;
        GameObject* crouchParent = s.createObject("crouchButtonParent");

        her = s.createObject(names::kBrimlaParent);
        her->setTag("brimla");
        agent = her->addComponent<NavMeshAgent>();
        agent->setAcceleration(40);
        agent->setAngularSpeed(360);
        GameObject* holder = child(s, her, "animationHolder", {0, 0, 0});
        clips = holder->addComponent<Animation>();
        // Two step events per loop, half a second apart. The footstep component sits on the same
        // object as the animation.
        clips->addClip(ClipBuilder("Walk", 1).loop().event(0, "step").event(0.5f, "step"));
        for (const char* c : {"idle", "Look", "Hit", "lookBed", "Stunned"}) clips->addClip(ClipBuilder(c, 2).loop());
        holder->addComponent<AudioSource>();
        holder->addComponent<BrimlaFootstep>();
        GameObject* brimlaEye = child(s, her, "brimlaEye", {0, 3.6f, 0.2f});
        GameObject* doorRay = child(s, her, "doorRay", {0, 2.5f, 0.6f});
        GameObject* ground = child(s, her, "checkGround", {0, 0.2f, 0});
        GameObject* voice = child(s, her, "brimlaSounds", {0, 3.6f, 0.3f});
        voice->addComponent<AudioSource>();
        voice->addComponent<BrimlaSounds>();
        GameObject* eyeColor = child(s, her, "brimlaEyeColor", {0, 3.6f, 0.2f});
        eyeColor->addComponent<MeshRenderer>();
        GameObject* head = child(s, her, "Bip01 Head", {0, 3.7f, 0});
        // The head is the one bone it turns, and the AI reaches it through boneController, which
        // is her root object.
        auto* look = her->addComponent<LookAtMotor>();
        look->addBone(head);

        GameObject* hunt = s.createObject("BrimlaHuntMusicHolder");
        hunt->addComponent<fadeUpDownBrimlaHunt>();
        GameObject* teddy = s.createObject(names::kTeddyMusic);
        teddy->addComponent<fadeUpDownTeddyMusic>();

        ai = her->addComponent<EnemyAIBrimla>();
        ai->walkSpeed = 2;
        ai->speed = 4;
        ai->boneController = her;
        ai->brimlaEye = brimlaEye;
        ai->doorRay = doorRay;
        ai->checkGround = ground;
        ai->animationHolder = holder;
        ai->brimlaSounds = voice;
        ai->brimlaEyeColor = eyeColor;
        ai->BrimlaHuntMusicHolder = hunt;
        ai->teddyMusicHolder = teddy;
        ai->playerHukaKnapp = crouch;
        ai->playerHukaKnappParent = crouchParent;
        ai->bearTrapSP = child(s, her, "bearTrapSP", {0, 0.1f, 1.5f});
    }
    step();
    nav->bake();
    // A failed ASSERT leaves only this function; the calling test goes on unless it checks for the
    // failure itself.
    ASSERT_TRUE(agent->isOnNavMesh());
}

// Steps by the fixed time step and asks after each one, so the condition is never tested before
// the first step. With zero seconds it returns false without stepping.
bool BrimlaTest::runUntil(double seconds, const std::function<bool()>& done) {
    const double dt = engine.time().fixedDeltaTime();
    for (double t = 0; t < seconds; t += dt) {
        step(dt);
        if (done()) return true;
    }
    return false;
}

double BrimlaTest::now() { return engine.time().time(); }

void BrimlaTest::placeHer(const Vec3& p) { her->transform().setPosition(p); }

void BrimlaTest::placePlayer(const Vec3& p) { playerBody->transform().setPosition(p); }

// False for a clip she does not have. The weight limit picks the dominant clip during a blend: at
// 0.7 against 0.3 only the first counts as playing, and at an even 0.5 neither does.
bool BrimlaTest::playing(const char* clip) const {
    const AnimationState* s = clips->state(clip);
    return s && s->enabled() && s->weight() > 0.5f;
}

// The given centre is the middle of the closed leaf. For x = 10 the object stands at 8, on the
// hinge, and the leaf, shifted by 2, spans 8 to 12. The leaf has no navigation geometry, and the
// mesh is not baked again here.
GameObject* BrimlaTest::doorAt(const std::string& name, const std::string& tag, const Vec3& center, bool stuck) {
    Scene& s = engine.scene();
    GameObject* door;
    {
        Scene::BuildScope scope(s);
        // Hinged on its west edge: the open clips swing the leaf a quarter turn out of her way.
        door = s.createObject(name);
        door->transform().setPosition(center - Vec3(2, 0, 0));
        auto* leaf = door->addComponent<BoxCollider>();
        leaf->setSize({4, 5, 0.2f});
        leaf->setCenter({2, 0, 0});
        auto* a = door->addComponent<Animation>();
        // A stuck door still has its opening clips, but they turn it by nothing, so the leaf stays
        // in the way after they play.
        const Vec3 swing = stuck ? Vec3(0, 0, 0) : Vec3(0, -90, 0);
        for (const char* clip : {"HouseDoorOpen", "openGardedoor", "luckaLopen"})
            a->addClip(ClipBuilder(clip, 1).once().rotation("", {{0, {0, 0, 0}}, {1, swing}}));
        // The same swing backwards, so closing starts where opening ended.
        a->addClip(ClipBuilder("HouseDoorClose", 1).once().rotation("", {{0, swing}, {1, {0, 0, 0}}}));
        a->addClip(ClipBuilder("HouseDoorLocked", 0.5f).once());
        door->addComponent<AudioSource>();
        // A house door takes its tags from its own clips (moving, then open); a stuck one has no
        // such script and keeps the tag it was given.
        if (!stuck && (tag == "innerdoorclosed" || tag == "innerdoorlocked")) {
            DoorMember* d = addDoorMember(*door, "OpenCloseDoors");
            // All four sounds get a tenth of a second of silence, 100 samples at 1000 a second, so
            // none of these fields is left empty.
            for (AudioClipPtr* c : {&d->doorOpen, &d->doorClose, &d->doorLockedLjud, &d->doorUnLockedLjud})
                *c = makeClip("silent", std::vector<float>(100, 0.0f), 1000);
        }
        // Set after the door script has been added, for both kinds of door.
        door->setTag(tag);
    }
    step();
    return door;
}

// The function captures nothing from the fixture, and each call makes a new tagged object in the
// scene it is handed.
Prefab BrimlaTest::markerTemplate() const {
    return Prefab{"TempNavObjects", [](Scene& s) {
                      GameObject* g = s.createObject("TempNavObjects");
                      g->setTag("noiseobject");
                      return g;
                  }};
}

}  // namespace moat::test
