// The player's behaviours on the rig ("Player", "Main Camera" and the holders under the head) and on
// the HUD ("JoystickParent", "ScreenSwipe", the crouch button, the sensitivity slider).
#include "content/scenes/house/wire_player.h"

#include <string>
#include <vector>

#include "engine/render/primitives.h"
#include "content/assets/sounds/sound_bank.h"
#include "content/prefabs/player_rig.h"
#include "content/scenes/wiring.h"
#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/physics/colliders.h"
#include "engine/prefs/prefs.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/ui/controls.h"
#include "game/core/objects.h"
#include "game/player/camera_follow_example.h"
#include "game/player/footsteps.h"
#include "game/player/fps_controller.h"
#include "game/player/new_joystick_script.h"
#include "game/player/player_falling_sound.h"
#include "game/player/sensitivity.h"
#include "game/props/sound_effects.h"
#include "game/run/fade_up_down_brimla_hunt.h"

namespace moat::house {

namespace {

constexpr float kInv = 1.0f / rig::kBodyScale;  // world units to the rig's local units

std::vector<AudioClipPtr> variants(const std::string& kind) {
    std::vector<AudioClipPtr> v;
    for (int i = 1; i <= 4; i++)
        if (AudioClipPtr c = sounds::get(kind + "_" + std::to_string(i))) v.push_back(c);
    return v;
}

// A walking bob: two dips per cycle with a sway to the side of the foot that lands; a footfall
// event at the bottom of each dip. Played at the band's bob speed (0.4 to 0.9).
ClipPtr bobClip(const char* name, float length, float firstStep, float depth, float heavyDepth) {
    const float d = depth * kInv, h = heavyDepth * kInv, s = 0.04f * kInv;
    const float t1 = firstStep * length, t2 = (0.5f + firstStep) * length;
    return ClipBuilder(name, length)
        .loop()
        .position("", {{0, {0, 0, 0}},
                       {t1, {-s, -d, 0}},
                       {(t1 + t2) * 0.5f, {0, 0, 0}},
                       {t2, {s, -h, 0}},
                       {length, {0, 0, 0}}})
        .event(t1, "step")
        .event(t2, "step")
        .build();
}

Prefab ragdollPrefab() {
    return Prefab{"PlayerRagdoll", [](Scene& scene) {
                      Scene::BuildScope scope(scene);
                      GameObject* root = scene.createObject("PlayerRagdoll");
                      auto* rb = root->addComponent<Rigidbody>();
                      rb->setMass(70);
                      auto* c = root->addComponent<CapsuleCollider>();
                      c->setRadius(0.35f);
                      c->setHeight(3.2f);
                      GameObject* look = scene.createObject("PlayerRagdollBody", &root->transform());
                      look->transform().setLocalScale({0.7f, 1.6f, 0.5f});
                      look->addComponent<MeshRenderer>(meshes::get("capsule"),
                                                       Material::make("lit", {0.25f, 0.24f, 0.30f, 1}));
                      return root;
                  }};
}

}  // namespace

void wirePlayer(Engine& engine) {
    Scene& scene = engine.scene();
    Wiring w(scene);
    Scene::BuildScope scope(scene);
    GameObject* body = w.need("Player", "body");
    GameObject* cam = w.need("Main Camera", "cam");
    GameObject* head = w.need("CameraShakeAnim", "head");
    GameObject* bob = w.need("headBobAnimHolder", "bob");
    GameObject* land = w.need("playerLandAnim", "land");
    GameObject* fall = w.need("FallsoundHolder", "fall");
    GameObject* stickObj = w.need("JoystickParent", "stickObj");
    GameObject* pad = w.need("ScreenSwipe", "pad");
    if (!body || !cam || !head || !bob || !land || !fall || !stickObj || !pad) return;

    // The sensitivity holder outlives the scene; a later load's copy is dropped at once.
    GameObject* senseHolder = scene.createObject("sensitivityHolder");
    senseHolder->addComponent<saveSensitivityData>()->sliderValue = storedSensitivity(engine.prefs());

    auto* stick = stickObj->addComponent<NewJoystickScript>();
    stick->offset = 3;

    // Head bob on its own holder: the walk, the limp of days 2-3 and the heavier limp from day 4.
    Animation* bobAnim = animationOn(bob);
    bobAnim->addClip(bobClip("HeadBobAnimation", 0.8f, 0.25f, 0.06f, 0.06f));
    bobAnim->addClip(bobClip("HeadBobAnimation2", 0.9f, 0.2f, 0.05f, 0.11f));
    bobAnim->addClip(bobClip("HeadBobAnimation3", 1.0f, 0.18f, 0.05f, 0.16f));

    // The dip of a landing.
    animationOn(land)->addClip(ClipBuilder("playerLand", 0.45f)
                                   .once()
                                   .position("", {{0, {0, 0, 0}}, {0.1f, {0, -0.35f * kInv, 0}}, {0.45f, {0, 0, 0}}})
                                   .build());
    // The settle when the stick is let go: the view comes to rest on the body.
    animationOn(cam)->addClip(ClipBuilder("playerIdle", 0.3f)
                                  .once()
                                  .position("", {{0, {0, -0.02f * kInv, 0}}, {0.3f, {0, 0, 0}}})
                                  .build());

    auto* steps = cam->addComponent<Footsteps>();
    steps->footstepConcrete = variants("footstep_concrete");
    steps->footstepConcreteSticky = variants("footstep_concrete_sticky");
    steps->footstepGrus = variants("footstep_gravel");
    steps->footstepBoards = variants("footstep_boards");
    steps->footstepWater = variants("footstep_water");
    steps->headBob = bob;
    steps->walkConcrete = true;  // he wakes indoors

    auto* look = cam->addComponent<CameraFollowExample>();
    look->RotateJoystick = pad->getComponent<TouchPad>();
    look->player = body;
    look->playerHead = head;
    look->playerActive = pad;
    look->senseHolder = senseHolder;

    fall->addComponent<playerFallingSound>()->fallWindSound = sounds::get("fall_wind");

    auto* fps = body->addComponent<FPSControllerNEW>();
    fps->joystick = stick;
    // On foot; the day start writes the same speeds each morning.
    fps->forwardSpeed = 6;
    fps->backwardSpeed = 4;
    fps->sidestepSpeed = 6;
    fps->inAirMultiplier = 0.6f;
    // About 35 units of drop: the house's storeys and the moat walls are survived, the roofs are not.
    fps->fallHurtBad = 0.6f;
    fps->character = body->getComponent<CharacterController>();
    fps->playerRagdoll = ragdollPrefab();
    fps->footstepScriptHolder = cam;
    fps->headBobAnimHolder = bob;
    fps->soundHolder = w.need("soundHolder", "soundHolder");
    fps->FallsoundHolder = fall;
    fps->huntMusicHolder = w.need("BrimlaHuntMusicHolder", "huntMusicHolder");
    fps->Player = body;
    fps->checkGround = w.need("checkGround", "checkGround");
    fps->joystickParent = stickObj;
    fps->crouchButton = w.need("PlayerHukarSigButton", "crouchButton");
    fps->crouchButtonScript = w.need("PlayerHukarSigButton", "crouchButtonScript");
    fps->playerLandAnim = land;
    fps->monster = w.need("MoatMonster", "monster");
    fps->brimla = w.need("BrimlaParent", "brimla");
    fps->granpa = w.need("GranpaParent", "granpa");

    // The landing thud and the moat splash come from the sound bank; a fall death lets the hunt music go.
    // The crouch button's forced stand-up, the moat alert and the capture controller's fall death
    // belong to behaviours that are not in the scene yet: their links stay empty until they are.
    Ref<GameObject> bank = fps->soundHolder, hunt = fps->huntMusicHolder;
    fps->links.playerLandJumpSound = [bank] {
        if (GameObject* o = bank.get())
            if (auto* s = o->getComponent<soundEffects>()) s->playerLandJumpSound();
    };
    fps->links.landInWater = [bank] {
        if (GameObject* o = bank.get())
            if (auto* s = o->getComponent<soundEffects>()) s->landInWater();
    };
    fps->links.huntMusicOff = [hunt] {
        if (GameObject* o = hunt.get())
            if (auto* f = o->getComponent<fadeUpDownBrimlaHunt>()) f->brimlaHunting = f->granpaHunting = false;
    };

    if (GameObject* sliderObj = w.need("SensitivitySlider", "sliderObj")) {
        auto* s = sliderObj->addComponent<SensitivitySlider>();
        s->slider = sliderObj->getComponent<Slider>();
        s->savedValue = senseHolder;
    }
}

}  // namespace moat::house
