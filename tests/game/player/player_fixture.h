/*
 * Wires up a player in the constructor but lays no floor: each test adds slabs with slab() and
 * sets the body on one with place(). The controller gets its objects through public fields, and
 * its links to the rest of the game are lambdas that mostly raise counters, so a test runs frames
 * and then reads landSounds or fallDeads. Sounds are checked by clip name through played(), which
 * asks the null audio device. The camera and the holders under it hang from the body, while the
 * joystick and crouch button stand apart.
 */
#pragma once
// A small level for the player's behaviours: a floor slab per case, the body with its mover, the
// surface-ray point at the feet, a camera holder with the footsteps and a bob holder whose clips
// fire "step" events, the fall-sound holder and a crouch button.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/core/services.h"
#include "engine/audio/audio.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "game/core/names.h"
#include "game/player/footsteps.h"
#include "game/player/fps_controller.h"
#include "game/player/new_joystick_script.h"
#include "game/player/player_falling_sound.h"
#include "tests/support/fixture.h"
#include "tests/support/scene_query.h"

namespace moat::test {

class PlayerLevel : public EngineTest {
protected:
    // The mover: 2 high, 0.3 round, centred on the body's origin, so the origin rests 1.05 over a floor.
    static constexpr float kRest = 1.0f + 0.05f;

    PlayerLevel() {
        addStandardServices(engine);
        Scene::BuildScope scope(engine.scene());
        bodyObj = makePlayer(engine.scene(), {.tagged = false, .layer = 8, .mover = true, .height = 2.0f, .radius = 0.3f});
        auto* cc = bodyObj->getComponent<CharacterController>();
        // This is the 0.05 in kRest: half the height of 2.0 plus the skin gives 1.05. Change the
        // height or the skin and kRest must follow.
        cc->setSkinWidth(0.05f);
        cc->setStepOffset(0.2f);
        cc->setSlopeLimit(50);
        GameObject* feet = make("checkGround", bodyObj);
        // With the origin at rest 1.05 over a floor, this point is 0.45 above it.
        feet->transform().setLocalPosition({0, -0.6f, 0});

        cam = make(names::kMainCamera, bodyObj);
        cam->addComponent<AudioSource>();
        bob = make("headBobAnimHolder", cam);
        auto* anim = bob->addComponent<Animation>();
        for (const char* name : {"HeadBobAnimation", "HeadBobAnimation2", "HeadBobAnimation3"}) {
            // One loop lasts 0.5 s with one event at its lowest point, so a playing bob fires two
            // steps a second at normal speed.
            anim->addClip(ClipBuilder(name, 0.5f).loop().position("", {{0, {0, 0, 0}}, {0.25f, {0, -0.05f, 0}}, {0.5f, {0, 0, 0}}})
                              .event(0.25f, "step"));
        }
        // Both keys are equal, so the clip can play and end without moving the camera.
        cam->addComponent<Animation>()->addClip(ClipBuilder("playerIdle", 0.2f).once().position("", {{0, {0, 0, 0}}, {0.2f, {0, 0, 0}}}));
        land = make("playerLandAnim", cam);
        land->addComponent<Animation>()->addClip(ClipBuilder("playerLand", 0.3f).once().position("", {{0, {0, 0, 0}}, {0.3f, {0, 0, 0}}}));
        fall = make("FallsoundHolder", cam);
        fall->addComponent<AudioSource>()->setLoop(true);
        wind = fall->addComponent<playerFallingSound>();
        wind->fallWindSound = std::make_shared<AudioClip>("fall_wind", std::vector<float>(22050 * 4, 0.1f), 22050);
        // Switched off only after the source, the script and its clip are in place.
        fall->setActive(false);

        steps = cam->addComponent<Footsteps>();
        steps->headBob = bob;
        // Each surface has its own clip names, so the name that was played tells which list was
        // used. Concrete has two, and a test must count both.
        for (const char* c : {"concrete_a", "concrete_b"}) steps->footstepConcrete.push_back(clip(c));
        steps->footstepConcreteSticky.push_back(clip("sticky"));
        steps->footstepGrus.push_back(clip("gravel"));
        steps->footstepWater.push_back(clip("water"));

        stickObj = make(names::kJoystick);
        stick = stickObj->addComponent<NewJoystickScript>();
        crouch = make("PlayerHukarSigButton");

        fps = bodyObj->addComponent<FPSControllerNEW>();
        fps->joystick = stick;
        fps->forwardSpeed = 6;
        fps->backwardSpeed = 4;
        fps->sidestepSpeed = 6;
        fps->footstepScriptHolder = cam;
        fps->headBobAnimHolder = bob;
        fps->FallsoundHolder = fall;
        fps->checkGround = feet;
        fps->joystickParent = stickObj;
        fps->crouchButton = crouch;
        fps->playerLandAnim = land;
        fps->links.playerLandJumpSound = [this] { landSounds++; };
        fps->links.landInWater = [this] { splashes++; };
        fps->links.moatAlert = [this] { moatAlerts++; };
        fps->links.standUp = [this] { standUps++; };
        fps->links.huntMusicOff = [this] { huntOffs++; };
        fps->links.fallDead = [this] { fallDeads++; };
        // The lambda captures the fixture, not a copy of the flag, so a test can flip
        // captureRunning between frames.
        fps->links.captureRunning = [this] { return captureRunning; };
        fps->playerRagdoll = Prefab{"PlayerRagdoll", [](Scene& s) { return s.createObject("PlayerRagdoll"); }};
    }

    static AudioClipPtr clip(const std::string& name) {
        return std::make_shared<AudioClip>(name, std::vector<float>(2205, 0.2f), 22050);
    }

    // A slab whose top is at `top`, spanning x and z.
    GameObject* slab(const std::string& name, const std::string& tag, float x0, float x1, float z0, float z1, float top = 0,
                     float thick = 0.5f) {
        // The constructor's scope has closed by the time a test calls this, so the slab opens its
        // own.
        Scene::BuildScope scope(engine.scene());
        GameObject* o = make(name);
        o->setTag(tag);
        // The centre lies half a thickness under the top: top 0 and thick 0.5 give y = -0.25, so
        // the slab fills -0.5 to 0. Pass x0 < x1 and z0 < z1, or the collider's size turns
        // negative.
        o->transform().setPosition({(x0 + x1) * 0.5f, top - thick * 0.5f, (z0 + z1) * 0.5f});
        o->addComponent<BoxCollider>()->setSize({x1 - x0, thick, z1 - z0});
        return o;
    }

    // Writes the position directly, without the mover. To stand on a slab with its top at 0, use y
    // = kRest.
    void place(Vec3 p) { bodyObj->transform().setPosition(p); }
    Vec3 at() const { return bodyObj->transform().position(); }
    NullAudioDevice& device() { return *engine.service<Audio>().nullDevice(); }
    int played(const std::string& clip) { return device().playCount(clip); }

    GameObject *bodyObj, *cam, *bob, *land, *fall, *stickObj, *crouch;
    FPSControllerNEW* fps;
    Footsteps* steps;
    NewJoystickScript* stick;
    playerFallingSound* wind;
    int landSounds = 0, splashes = 0, moatAlerts = 0, standUps = 0, huntOffs = 0, fallDeads = 0;
    bool captureRunning = false;
};

}  // namespace moat::test
