#include "content/prefabs/player_rig.h"

#include "engine/render/primitives.h"
#include "content/assets/sounds/sound_bank.h"
#include "engine/audio/audio.h"
#include "engine/physics/colliders.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "game/core/names.h"

namespace moat {

namespace {

using namespace rig;

// Everything below the body inherits its scale: a world distance d is d / kBodyScale locally.
constexpr float kInv = 1.0f / kBodyScale;
Vec3 world(float x, float y, float z) { return Vec3(x, y, z) * kInv; }

struct RigBuilder {
    Scene& scene;

    GameObject* make(const std::string& name, GameObject* parent, Vec3 localPos = Vec3(0)) {
        GameObject* o = scene.createObject(name, parent ? &parent->transform() : nullptr);
        o->transform().setLocalPosition(localPos);
        if (parent) o->setLayer(parent->layer());
        return o;
    }

    // A flat (2D) source: the camera carries it, so distance never fades it.
    AudioSource* source(GameObject* o, std::string_view clip, bool loop, float volume, bool playOnShow) {
        auto* s = o->addComponent<AudioSource>();
        if (!clip.empty()) s->setClip(sounds::get(clip));
        s->setLoop(loop);
        s->setVolume(volume);
        s->setSpatialBlend(0);
        s->playOnAwake = playOnShow;
        s->music = clip.rfind("music_", 0) == 0;  // the player's effects volume leaves the music alone
        return s;
    }

    GameObject* sightSphere(const std::string& name, GameObject* camera, Vec3 worldOffset, float worldRadius) {
        GameObject* o = make(name, camera, worldOffset * kInv);
        o->setLayer(kSightLayer);
        o->setTag("Player");
        o->addComponent<SphereCollider>()->setRadius(worldRadius * kInv);
        return o;
    }
};

// The hand models, in the order of the hand flags; each is a small primitive held low on the right.
struct HandModel {
    const char* item;
    const char* mesh;
    Vec3 size;  // world units
    Vec4 color;
};
constexpr HandModel kHandModels[] = {
    {"gatefuse", "cylinder", {0.10f, 0.12f, 0.10f}, {0.80f, 0.70f, 0.30f, 1}},
    {"shotgun", "box", {0.10f, 0.12f, 1.10f}, {0.30f, 0.22f, 0.15f, 1}},
    {"teddy", "sphere", {0.35f, 0.40f, 0.30f}, {0.55f, 0.38f, 0.22f, 1}},
    {"matches", "box", {0.14f, 0.04f, 0.09f}, {0.75f, 0.20f, 0.15f, 1}},
    {"firewood", "cylinder", {0.16f, 0.30f, 0.16f}, {0.45f, 0.30f, 0.18f, 1}},
    {"bridgecrank", "box", {0.06f, 0.06f, 0.60f}, {0.35f, 0.35f, 0.38f, 1}},
    {"planka", "box", {0.25f, 0.05f, 1.40f}, {0.60f, 0.45f, 0.28f, 1}},
    {"safekey", "box", {0.04f, 0.02f, 0.16f}, {0.85f, 0.75f, 0.35f, 1}},
    {"slingshot", "box", {0.20f, 0.30f, 0.05f}, {0.50f, 0.32f, 0.18f, 1}},
    {"vas", "cylinder", {0.25f, 0.20f, 0.25f}, {0.35f, 0.45f, 0.70f, 1}},
    {"vas2", "cylinder", {0.25f, 0.20f, 0.25f}, {0.70f, 0.40f, 0.35f, 1}},
    {"shedkey", "box", {0.04f, 0.02f, 0.16f}, {0.60f, 0.60f, 0.62f, 1}},
    {"padlockkey", "box", {0.04f, 0.02f, 0.14f}, {0.70f, 0.55f, 0.30f, 1}},
    {"gencable", "cylinder", {0.25f, 0.04f, 0.25f}, {0.15f, 0.15f, 0.15f, 1}},
    {"coconut", "sphere", {0.30f, 0.30f, 0.30f}, {0.40f, 0.27f, 0.15f, 1}},
    {"weaponkey", "box", {0.04f, 0.02f, 0.16f}, {0.45f, 0.50f, 0.55f, 1}},
    {"wellcrank", "box", {0.05f, 0.05f, 0.50f}, {0.40f, 0.40f, 0.42f, 1}},
    {"carbattery", "box", {0.32f, 0.24f, 0.22f}, {0.06f, 0.06f, 0.07f, 1}},
    {"topplock", "box", {0.50f, 0.10f, 0.36f}, {0.22f, 0.28f, 0.24f, 1}},
    {"sparkplug", "cylinder", {0.05f, 0.08f, 0.05f}, {0.85f, 0.84f, 0.80f, 1}},
    {"fuelcan", "box", {0.22f, 0.30f, 0.14f}, {0.62f, 0.10f, 0.07f, 1}},
    {"crowbar", "box", {0.05f, 0.05f, 0.70f}, {0.55f, 0.18f, 0.12f, 1}},
};

}  // namespace

GameObject* buildPlayerRig(Scene& scene, Vec3 bodyOrigin, float yaw) {
    Scene::BuildScope scope(scene);
    RigBuilder b{scene};

    // The body: tag and layer are what the triggers, the enemies and the -257 ray masks go by.
    GameObject* body = b.make(names::kPlayer, nullptr);
    body->setTag("Player");
    body->setLayer(kPlayerLayer);
    body->transform().setLocalScale(Vec3(kBodyScale));
    body->transform().setPosition(bodyOrigin);
    body->transform().setRotation(euler(0, yaw, 0));
    auto* cc = body->addComponent<CharacterController>();
    cc->setHeight(kHeight);
    cc->setRadius(kRadius);
    cc->setCenter({0, kCenterY, 0});
    cc->setSlopeLimit(kSlopeLimit);
    cc->setStepOffset(kStepOffset);
    cc->setSkinWidth(kSkinWidth);

    // A larger capsule around the mover that meets water boxes (solid for rays, passable for the
    // body) before the mover does. Kinematic, so its overlaps are tested as the body moves.
    GameObject* resetFloor = b.make("playerResetFloor", body);
    resetFloor->addComponent<Rigidbody>()->setIsKinematic(true);
    auto* trig = resetFloor->addComponent<CapsuleCollider>();
    trig->setIsTrigger(true);
    trig->setRadius(0.5f * kInv);
    trig->setHeight(4.5f * kInv);
    trig->setCenter({0, kCenterY, 0});

    // The surface ray starts at the feet: the bottom of the crouched capsule. Crouching keeps the
    // centre and drops the body by 0.74, so a point at the standing capsule's bottom would sink
    // into the floor and its ray (which skips what it starts in) read the storey below.
    b.make("checkGround", body, {0, kCenterY - kCrouchHeight * 0.5f, 0});

    // The head: its local height is the eye height (the crouch clip moves it to 0.506). The holders
    // below it each carry one kind of camera motion, so their clips never fight over one transform.
    GameObject* head = b.make(names::kPlayerHead, body, {0, kHeadY, 0});
    b.make("PlayerSee", head, world(0, -1.0f, 0));          // the old man's chase target: the chest
    b.make("playerHitpoint", head, world(0, -0.8f, 0));     // where his aimed shots go
    GameObject* neck = b.make("PlayerNeck", head);          // turned with the eye during the stare
    GameObject* headAnim = b.make("headAnim", neck);        // jolts of the car crashes
    GameObject* stare = b.make("playerSeeVorthessaAnim", headAnim);
    GameObject* bob = b.make("headBobAnimHolder", stare);   // the head-bob clips
    GameObject* land = b.make("playerLandAnim", bob);       // the dip on landing

    // The eye. It also carries the footsteps (and their source), the rise and idle clips.
    GameObject* camObj = b.make(names::kMainCamera, land);
    auto* cam = camObj->addComponent<Camera>();
    cam->fieldOfView = 60;
    cam->nearClipPlane = 0.1f;
    cam->farClipPlane = 200;
    cam->depth = 0;
    cam->clearFlags = CameraClear::Skybox;
    camObj->addComponent<AudioListener>();
    b.source(camObj, "footstep_concrete_1", false, 0.6f, false);

    // The sight spheres: solid, on a layer nothing collides with, larger than the capsule's section
    // so the enemies' line casts reach them first; the camera's own rays start inside the centre one.
    b.sightSphere(names::kSightCentre, camObj, {0, 0, 0}, 0.45f);
    b.sightSphere(names::kSightRight, camObj, {0.5f, -0.4f, 0}, 0.3f);
    b.sightSphere(names::kSightLeft, camObj, {-0.5f, -0.4f, 0}, 0.3f);

    // Ray origins: they look along the camera.
    for (const char* ray : {names::kSeeRay, "SeeRay1", "doorRay", "Ray"}) b.make(ray, camObj);
    // The ladder ray looks out level from the chest, 0.8 below the standing eye, whichever way the
    // look turns the head: it hangs from the body, so looking down at a ladder's foot (or down it
    // while climbing) cannot swing its origin out behind the body, where it met the body itself.
    b.make("eyeToLadder", body, {0, kHeadY - 0.8f * kInv, 0});
    // Dropped copies appear here and are pushed along its forward axis.
    b.make("dropPoint", camObj, world(0, -0.6f, 1.2f));

    // The pick-up controller's object (with its sound) and the hand slot of the held item's model.
    GameObject* handHolder = b.make("handHolder", camObj);
    b.source(handHolder, "pickup", false, 0.8f, false);
    GameObject* hand = b.make("handObjects", camObj, world(0.45f, -0.42f, 0.85f));
    for (const HandModel& m : kHandModels) {
        GameObject* o = b.make(std::string(m.item) + "Hand", hand);
        GameObject* look = b.make(std::string(m.item) + "HandModel", o);
        look->transform().setLocalScale(m.size * kInv * (std::string_view(m.mesh) == "cylinder" ? Vec3(1, 0.5f, 1) : Vec3(1)));
        look->addComponent<MeshRenderer>(meshes::get(m.mesh), Material::make("lit", m.color));
        o->setActive(false);
    }
    // The shotgun's firing controller (ragdolls are pushed away from it).
    b.make("ShotgunParent", camObj);

    // Sounds that ride on the camera, flat, so that distance never mutes them.
    GameObject* fall = b.make("FallsoundHolder", camObj);
    b.source(fall, "fall_wind", true, 0, false);
    fall->setActive(false);                                // shown while falling
    GameObject* bank = b.make(names::kSoundBank, camObj);   // the sound bank plays its clips one-shot
    b.source(bank, "", false, 1, false);
    GameObject* ice = b.make("iceBreakSoundHolder", camObj);
    b.source(ice, "crash_glass", false, 0.8f, true);
    ice->setActive(false);                                 // shown when a freeze breaks

    // Ambience and music. The faders only move volumes: the ambience loops sound from the start at
    // volume 0, the music loops are started by their faders.
    GameObject* audio = b.make("Audio", camObj);
    b.source(b.make("backgroundSoundInside", audio), "ambience_inside", true, 0, true);
    b.source(b.make("backgroundSoundOutside", audio), "ambience_outside", true, 0, true);
    // The room tone that swells when the title card goes: the inside air, an octave-ish lower.
    b.source(b.make("soundHolder2", audio), "ambience_inside", true, 0, true)->setPitch(0.7f);
    GameObject* music = b.make(names::kMusicHolder, audio);   // shown only while music is on
    b.source(b.make("InGameMusic", music), "music_normal", true, 0, false);
    music->setActive(false);
    GameObject* nightmare = b.make("NightmareMusicHolder", audio);
    b.source(nightmare, "music_normal", true, 0.2f, true)->setPitch(0.8f);
    nightmare->setActive(false);
    GameObject* hunt = b.make("BrimlaHuntMusicHolder", audio);
    b.source(hunt, "music_hunt", true, 0, false);
    GameObject* scare = b.make("JumpscareSound", hunt);
    b.source(scare, "sting_jumpscare", false, 0.9f, true);  // sounds each time it is shown
    scare->setActive(false);
    b.source(b.make(names::kTeddyMusic, audio), "music_teddy", true, 0, false);
    b.source(b.make("nightSoundHolder", audio), "ambience_night", true, 0, true);

    return body;
}

}  // namespace moat
