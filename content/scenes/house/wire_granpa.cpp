// The old man in the house, the recovery of both old people, their ragdolls, and the player's shotgun:
// attached by name to what the areas, the player rig, the HUD and the characters built.
#include "content/scenes/house/wire_granpa.h"

#include <cmath>
#include <string>
#include <type_traits>

#include "content/assets/meshes/primitives.h"
#include "content/assets/sounds/sound_bank.h"
#include "content/characters/characters.h"
#include "content/characters/old_man.h"
#include "content/prefabs/items.h"
#include "engine/anim/animation.h"
#include "engine/anim/clip.h"
#include "engine/app/engine.h"
#include "engine/audio/audio.h"
#include "engine/physics/colliders.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "game/core/noise.h"
#include "game/enemies/brimla_sounds.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "game/enemies/enemy_ai_grandpa.h"
#include "game/enemies/enemy_eye_granpa.h"
#include "game/enemies/granpa_footstep.h"
#include "game/enemies/noise_sources.h"
#include "game/enemies/player_near.h"
#include "game/enemies/ragdolls.h"
#include "game/items/inventory_system.h"
#include "game/items/pick_up_system.h"
#include "game/props/hide_darkness.h"
#include "game/props/hide_not_touch_trigger.h"
#include "game/props/start_snarkning.h"
#include "game/run/end_day.h"
#include "game/run/player_caught_under_bed.h"
#include "game/run/restart_real.h"
#include "game/weapons/shotgun.h"

namespace moat::house {

namespace {

// Patrol speed and turn rate, as the old woman's.
constexpr float kWalkSpeed = 2.0f;
constexpr float kTurnRate = 4.0f;
// The far end of his shooting window (inside his sight range of about 23.5) and his sleep on the sofa.
constexpr float kShootDistance = 18.0f;
constexpr float kSleepingTime = 60.0f;
// How long a shot body lies before it fades.
constexpr float kFadeStart = 10.0f;

std::vector<AudioClipPtr> bankList(const std::string& kind) {
    std::vector<AudioClipPtr> out;
    for (int i = 1; i <= 4; i++)
        if (AudioClipPtr c = sounds::get(kind + "_" + std::to_string(i))) out.push_back(c);
    return out;
}

template <class T>
T* on(GameObject* o) {
    return o ? o->getComponent<T>() : nullptr;
}

// A puff of grey smoke that swells and thins away.
Prefab smokeTemplate() {
    return Prefab{"muzzleSmoke", [](Scene& s) {
                      GameObject* o = s.createObject("muzzleSmoke");
                      GameObject* puff = s.createObject("puff", &o->transform());
                      puff->transform().setLocalScale(Vec3(0.35f));
                      auto m = Material::make("fade", {0.55f, 0.55f, 0.55f, 0.45f});
                      puff->addComponent<MeshRenderer>(meshes::get("sphere"), m);
                      auto* a = puff->addComponent<Animation>();
                      a->addClip(ClipBuilder("puff", 1.5f)
                                     .once()
                                     .linear()
                                     .property("Material.color.a", {{0, 0.45f}, {1.5f, 0.0f}})
                                     .scale("", {{0, Vec3(0.35f)}, {1.5f, Vec3(1.4f)}}));
                      a->playAutomatically = true;
                      return o;
                  }};
}

// Where a shot strikes: a dull knock.
Prefab impactTemplate() {
    return Prefab{"impactSound", [](Scene& s) {
                      GameObject* o = s.createObject("impactSound");
                      auto* a = o->addComponent<AudioSource>();
                      a->setClip(sounds::get("thud_soft"));
                      a->setSpatialBlend(1.0f);
                      a->setMinDistance(2.0f);
                      a->setMaxDistance(25.0f);
                      a->playOnAwake = true;
                      return o;
                  }};
}

// The noise a shot makes: both old people hear it where it was fired.
Prefab shotNoiseTemplate(Scene& s) {
    return Prefab{"theyHearSound", [&s](Scene& scene) {
                      GameObject* o = scene.createObject("theyHearSound");
                      auto* n = o->addComponent<gunShotNoise>();
                      if (const Prefab* p = s.prefab(noise::kBrimlaMarkers.templateName)) n->brimlaMarker = *p;
                      if (const Prefab* p = s.prefab(noise::kGranpaMarkers.templateName)) n->granpaMarker = *p;
                      return o;
                  }};
}

// Stars circling over a stunned head, hidden until a stun.
GameObject* stars(Scene& s, GameObject* root) {
    GameObject* ring = s.createObject("starsStunned", &root->transform());
    ring->transform().setLocalPosition({0, characters::kHeadHeight + 0.55f, 0});
    auto m = Material::make("unlit", {1.0f, 0.9f, 0.3f, 1});
    for (int i = 0; i < 4; i++) {
        GameObject* star = s.createObject("star", &ring->transform());
        const float a = static_cast<float>(i) * kPi * 0.5f;
        star->transform().setLocalPosition({0.35f * std::cos(a), 0, 0.35f * std::sin(a)});
        star->transform().setLocalScale(Vec3(0.09f));
        star->addComponent<MeshRenderer>(meshes::get("sphere"), m);
    }
    auto* a = ring->addComponent<Animation>();
    a->addClip(ClipBuilder("circle", 1.2f).loop().linear().rotation("", {{0, {0, 0, 0}}, {0.6f, {0, 180, 0}}, {1.2f, {0, 360, 0}}}));
    a->playAutomatically = true;
    ring->setActive(false);
    return ring;
}

// What the fading bodies carry: the push from the gun, the fall sounds, the fade.
template <class Fade>
Prefab withFade(Prefab ragdoll, GameObject* weapon, bool push) {
    const Ref<GameObject> weaponRef = weapon;
    return Prefab{ragdoll.name, [ragdoll, weaponRef, push](Scene& s) {
                      GameObject* root = ragdoll.build(s);
                      GameObject* chest = characters::ragdollChest(root);
                      if (!chest) return root;
                      if (push) chest->addComponent<adForceToBody>();
                      GameObject* ears = s.createObject("ragdollTrigger", &chest->transform());
                      ears->setLayer(2);
                      auto* t = ears->addComponent<SphereCollider>();
                      t->setRadius(0.9f);
                      t->setIsTrigger(true);
                      auto* src = ears->addComponent<AudioSource>();
                      src->setSpatialBlend(1.0f);
                      src->setMinDistance(3.0f);
                      src->setMaxDistance(30.0f);
                      auto* fall = ears->addComponent<RagdollTrigger>();
                      fall->bodyFall = sounds::get("thud_heavy");
                      fall->bodyFallGrus = sounds::get("thud_soft");
                      fall->waterSplash = sounds::get("splash_big");
                      auto* fade = chest->addComponent<Fade>();
                      fade->ragdollFade = false;
                      fade->fadeStartTime = kFadeStart;
                      fade->rend = root;
                      fade->weapon = weaponRef;
                      if constexpr (std::is_same_v<Fade, GranpaRagdollShotFade>) {
                          if (const items::ItemSpec* gun = items::spec("shotgun")) fade->newShotgun = items::dropTemplate(*gun);
                          fade->dropShotgunPoint = chest;
                      }
                      return root;
                  }};
}

}  // namespace

void wireGranpa(Engine& engine) {
    Scene& s = engine.scene();
    GameObject* root = s.find(noise::kGranpaParent);
    GameObject* brimla = s.find(noise::kBrimlaParent);
    GameObject* gc = s.find("GameController");
    if (!root || !gc) return;
    Scene::BuildScope scope(s);
    auto part = [root](const char* name) { return characters::part(root, name); };
    characters::addOldManClips(root);

    GameObject* holder = part("animationHolder");
    GameObject* gun = part("shotgunHand");
    GameObject* eye = part("granpaEye");
    GameObject* boneHolder = part("granpaBone");
    // The point his captures turn the player's view to: his eyes.
    if (eye && boneHolder && !s.find("GranpaEyes")) {
        GameObject* face = s.createObject("GranpaEyes", &boneHolder->transform());
        face->transform().setLocalPosition(eye->transform().localPosition());
    }

    // His shot and his steps.
    if (holder) {
        auto* steps = holder->addComponent<GranpaFootstep>();
        steps->footstepBrimla = bankList("enemy_footstep");
        steps->footstepGrusBrimla = bankList("footstep_gravel");
        steps->footstepWaterBrimla = bankList("footstep_water");
        steps->shotgunSound = sounds::get("shot");
        steps->granpa = root;
        steps->shootPoint = part("shootPoint");
        steps->player = s.find("Player");
        steps->playerHitpoint = s.find("playerHitpoint");
        steps->brimla = brimla;
        steps->muzzleFlash = part("muzzleFlash");
        steps->impactSound = impactTemplate();
        steps->muzzleSmoke = smokeTemplate();
    }
    GameObject* voiceHolder = part("brimlaSounds");
    if (voiceHolder) {
        auto* voice = voiceHolder->addComponent<BrimlaSounds>();
        voice->Talk = characters::oldManTalk();
        voice->See = characters::oldManSee();
    }

    // Asleep on the sofa: his own figure lying on its back, snoring, his gun against the sofa.
    GameObject* sleeping = s.find("SleepingGranpa");
    if (sleeping) {
        for (const char* stand : {"GranpaSoffaBody", "granpaHeadSleep"})
            if (GameObject* o = characters::part(sleeping, stand))
                if (auto* r = o->getComponent<MeshRenderer>()) r->setEnabled(false);
        if (GameObject* lying = characters::buildSleepingFigure(s, root, sleeping))
            lying->transform().setPosition({6.0f, 1.82f, 7.35f});
        if (GameObject* snore = characters::part(sleeping, "snarkLjud")) {
            auto* a = snore->addComponent<AudioSource>();
            a->setClip(sounds::get("ambience_night"));
            a->setPitch(0.45f);
            a->setLoop(true);
            a->setSpatialBlend(1.0f);
            a->setMinDistance(2.0f);
            a->setMaxDistance(18.0f);
            a->playOnAwake = true;
        }
        auto* snoring = sleeping->addComponent<StartSnarkning>();
        snoring->gameController = gc;
        snoring->snarkLjud = characters::part(sleeping, "snarkLjud");
        snoring->zzzzzzz = characters::part(sleeping, "zzzzzzz");
        snoring->shotgun = s.find("ShotgunBed");
    }

    // The ragdolls: his from his standing figure (thrown away from the gun), his from the sofa (from
    // the sleeping figure, where it lies), hers from her figure.
    const Prefab hisBody = withFade<GranpaRagdollShotFade>(
        characters::elderRagdoll("GranpaRagdollShoot", root, false), nullptr, true);
    const Prefab hisSofaBody = withFade<GranpaRagdollShotFade>(
        characters::elderRagdoll("GranpaRagdollShoot", sleeping, false, "sleep_"), nullptr, false);
    const Prefab herBody = withFade<RagdollShotFade>(
        characters::elderRagdoll("BrimlaRagdollShoot", brimla, true), nullptr, true);

    auto* ai = root->addComponent<EnemyAIGrandpa>();
    ai->boneController = root;
    ai->gameController = gc;
    ai->granpaEye = eye;
    ai->brimla = brimla;
    ai->SleepingGranpa = sleeping;
    ai->bedtargetTemp1 = s.find("bedtargetTemp1");
    ai->bedtargetTemp2 = s.find("bedtargetTemp2");
    ai->bedtargetTemp3 = s.find("bedtargetTemp3");
    ai->walkSpeed = kWalkSpeed;
    ai->speed = kTurnRate;
    ai->bedCam1 = s.find("BedCam1");
    ai->bedCam2 = s.find("BedCam2");
    ai->bedCam3 = s.find("BedCam3");
    ai->shootDistance = kShootDistance;
    ai->Sleepingtime = kSleepingTime;
    ai->redEyes = part("redEyes");
    ai->shotgunHand = gun;
    ai->animationHolder = holder;
    ai->allBedButtons = s.find("allBedButtons");
    ai->doorRay = part("doorRay");
    ai->checkGround = part("checkGround");
    ai->playerHukaKnapp = s.find("PlayerHukarSigButton");
    ai->playerHukaKnappParent = s.find("playerHukaKnappParent");
    ai->soundHolder1 = s.find("soundHolder1");
    ai->soundHolder2 = s.find("soundHolder2");
    ai->soundHolder3 = s.find("soundHolder3");
    ai->playerSounds = s.find("soundHolder");
    ai->brimlaSounds = voiceHolder;
    ai->brimlaForceRagdoll = hisBody;
    ai->brimlaDisaper = part("brimlaDisaper");
    ai->brimlaGoneEasyShotText = s.find("brimlaGoneEasyShotText");
    ai->brimlaGoneNormalShotText = s.find("brimlaGoneNormalShotText");
    ai->brimlaGoneHardShotText = s.find("brimlaGoneHardShotText");
    ai->brimlaGoneExtremeShotText = s.find("brimlaGoneExtremeShotText");
    ai->teddyMusicHolder = s.find("teddyMusicHolder");
    ai->BrimlaHuntMusicHolder = s.find("BrimlaHuntMusicHolder");
    if (auto* her = on<EnemyAIBrimla>(brimla)) her->brimlaForceRagdoll = herBody;

    // His eyes and the volume that feels a player right beside him.
    if (eye) {
        auto* sight = eye->addComponent<EnemyEyeGranpa>();
        sight->myTransform = eye;
        sight->target = s.find("PlayerSightC");
        sight->targetR = s.find("PlayerSightR");
        sight->targetL = s.find("PlayerSightL");
        sight->granpa = root;
        sight->cellardoor = s.find("door1");
    }
    if (GameObject* nearVolume = part("PlayerNearGranpa")) nearVolume->addComponent<PlayerNearGranpa>()->Granpa = root;
    // His cane: knocked over, it clatters and he comes to see.
    if (GameObject* cane = s.find("GranpaCane")) {
        auto* hear = cane->addComponent<BoxCollider>();
        hear->setSize({0.3f, 3.2f, 0.3f});
        hear->setIsTrigger(true);
        if (!cane->getComponent<Rigidbody>()) cane->addComponent<Rigidbody>()->setMass(0.8f);
        auto* n = cane->addComponent<NoiceObjectGranpa>();
        n->Granpa = root;
        if (const Prefab* p = s.prefab(noise::kGranpaMarkers.templateName)) n->spawnObject = *p;
    }
    // The darkness and the priest hole hide the player from him too.
    for (HideDarkness* dark : s.findComponents<HideDarkness>(true)) dark->granpaEye = eye;
    if (auto* hole = s.findComponent<hideNotTouchTrigger>(true)) hole->granpa = root;

    // The recovery of both, on the controller.
    auto* herBack = gc->addComponent<brimlaRestartReal>();
    herBack->gameController = gc;
    herBack->Brimla = brimla;
    herBack->BrimlaEye = s.find("BrimlaEyes");
    herBack->BrimlaBody = brimla ? characters::part(brimla, "brimlaDisaper") : nullptr;
    herBack->BrimlaStartPos1 = s.find("BrimlaStartPos1");
    herBack->BrimlaStartPos2 = s.find("BrimlaStartPos2");
    herBack->BrimlaStartPos3 = s.find("BrimlaStartPos3");
    herBack->BrimlaStartPos4 = s.find("BrimlaStartPos4");
    herBack->starsStunned = brimla ? stars(s, brimla) : nullptr;
    auto* hisBack = gc->addComponent<granpaRestartReal>();
    hisBack->gameController = gc;
    hisBack->Grandpa = root;
    hisBack->GrandpaEye = eye;
    hisBack->GrandpaBody = part("brimlaDisaper");
    hisBack->GrandpaStartPos1 = s.find("GrandpaStartPos1");
    hisBack->GrandpaStartPos2 = s.find("GrandpaStartPos2");
    hisBack->GrandpaStartPos3 = s.find("GrandpaStartPos3");
    hisBack->GrandpaStartPos4 = s.find("GrandpaStartPos4");
    hisBack->starsStunned = stars(s, root);
    hisBack->GrandpaShotgun = gun;
    auto* sofa = gc->addComponent<granpaKilledSleep>();
    sofa->gameController = gc;
    sofa->player = s.find("Player");
    sofa->granpa = root;
    sofa->brimlaForceRagdoll = hisSofaBody;
    sofa->GranpaSoffa = sleeping;
    sofa->brimlaGoneEasyShotText = s.find("brimlaGoneEasyShotText");
    sofa->brimlaGoneNormalShotText = s.find("brimlaGoneNormalShotText");
    sofa->brimlaGoneHardShotText = s.find("brimlaGoneHardShotText");
    sofa->brimlaGoneExtremeShotText = s.find("brimlaGoneExtremeShotText");
    for (const char* text : {"brimlaGoneEasyShotText", "brimlaGoneNormalShotText", "brimlaGoneHardShotText",
                             "brimlaGoneExtremeShotText"})
        if (GameObject* t = s.find(text)) t->addComponent<BrimlaGoneText>();

    // The kitchen doorway opens for the old woman.
    if (GameObject* doorway = s.find("BrimlaGranpaOpenDoorTrigger")) doorway->addComponent<BrimlaGranpaOpenDoorTrigger>()->door = s.find("door6");

    // The player's shotgun: the fire button, the gun behind it, the shells and the gas can.
    GameObject* gunHolder = s.find("ShotgunParent");
    if (gunHolder) {
        auto* shot = gunHolder->addComponent<shootGun>();
        shot->gameController = gc;
        shot->SeeRay1 = s.find("SeeRay1");
        shot->brimla = brimla;
        shot->granpa = root;
        shot->crow = s.find("Crow");
        shot->crowFeathers = s.find("crowFeathers");
        shot->FireplaceHolder = s.find("FireplaceHolder");
        shot->soundHolder = s.find("soundHolder");
        shot->theyHearSound = shotNoiseTemplate(s);
        shot->noiceDP = gunHolder;
        shot->shootPoint = gunHolder;
        shot->muzzleSmoke = smokeTemplate();
        shot->impactSound = impactTemplate();
        // The kick: the gun in the hand jumps, and the view with it.
        if (GameObject* hand = s.find("handObjects")) {
            if (GameObject* held = characters::part(hand, "shotgunHand")) {
                auto* a = held->getComponent<Animation>();
                if (!a) a = held->addComponent<Animation>();
                const Vec3 rest = held->transform().localPosition();
                a->addClip(ClipBuilder("shotgunShootAnim", 0.35f)
                               .once()
                               .position("", {{0, rest}, {0.05f, rest + Vec3(0, 0.03f, -0.12f)}, {0.35f, rest}})
                               .rotation("", {{0, {0, 0, 0}}, {0.05f, {-14, 0, 0}}, {0.35f, {0, 0, 0}}}));
                shot->shotgunAnim = held;
            }
        }
        if (GameObject* jolt = s.find("headAnim")) {
            auto* a = jolt->getComponent<Animation>();
            if (!a) a = jolt->addComponent<Animation>();
            a->addClip(ClipBuilder("playerShootNew", 0.4f)
                           .once()
                           .rotation("", {{0, {0, 0, 0}}, {0.06f, {-5, 0.8f, 0}}, {0.4f, {0, 0, 0}}}));
            shot->playerShootAnim = jolt;
        }
    }
    auto* shells = gc->addComponent<checkShotgun>();
    shells->ammo1Pic = s.find("ammo1Pic");
    shells->ammo2Pic = s.find("ammo2Pic");
    shells->gunHolder = gunHolder;
    shells->soundHolder = s.find("soundHolder");
    if (GameObject* button = s.find("gunButton")) {
        auto* b = button->addComponent<shootGunButton>();
        b->shootHolder = gunHolder;
        b->btn1 = button;
        if (auto* inv = gc->getComponent<InventorySystem>(); inv && !inv->shotgunButton) inv->shotgunButton = button;
        if (auto* pick = s.findComponent<PickUpSystem>(true); pick && !pick->shotgunButton) pick->shotgunButton = button;
    }
    for (GameObject* can : s.findAllWithTag("gascan")) {
        auto* e = can->addComponent<explode>();
        e->parent = can;
        if (Transform* boom = can->transform().find("explosion")) e->explosion = &boom->gameObject();
    }
}

void wireGranpaDayEnds(Engine& engine) {
    Scene& s = engine.scene();
    GameObject* root = s.find(noise::kGranpaParent);
    GameObject* gc = s.find("GameController");
    if (!root || !gc) return;
    // The day's end and the beds give him his gun back and his eyes their reach.
    GameObject* gun = characters::part(root, "shotgunHand");
    if (auto* end = gc->getComponent<EndDay>()) {
        end->granpaWeapon = gun;
        end->granpaEye = characters::part(root, "granpaEye");
    }
    if (auto* under = gc->getComponent<playerCaughtUnderBed>()) under->granpaWeapon = gun;
}

}  // namespace moat::house
