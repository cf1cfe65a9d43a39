// The old man in the house, the recovery of both old people, their ragdolls, and the player's shotgun:
// attached by name to what the areas, the player rig, the HUD and the characters built.
#include "content/scenes/house/wire_granpa.h"

#include <cmath>
#include <string>
#include <type_traits>

#include "engine/render/primitives.h"
#include "content/assets/sounds/sound_bank.h"
#include "content/characters/characters.h"
#include "content/characters/old_man.h"
#include "content/prefabs/items.h"
#include "content/scenes/wiring.h"
#include "engine/anim/animation.h"
#include "engine/anim/clip.h"
#include "engine/core/engine.h"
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
#include "game/player/floor_tracking.h"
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

// Tries the names from kind_1 to kind_4, for example "enemy_footstep_1" to "enemy_footstep_4". A
// number the bank does not have is skipped, so the list has no null entries but may be shorter
// than four, or empty.
std::vector<AudioClipPtr> bankList(const std::string& kind) {
    std::vector<AudioClipPtr> out;
    for (int i = 1; i <= 4; i++)
        if (AudioClipPtr c = sounds::get(kind + "_" + std::to_string(i))) out.push_back(c);
    return out;
}

// Null for a null object as well as for one without the component, so a caller needs a single
// test.
template <class T>
T* on(GameObject* o) {
    return o ? o->getComponent<T>() : nullptr;
}

// A puff of grey smoke that swells and thins away.
Prefab smokeTemplate() {
    return Prefab{"muzzleSmoke", [](Scene& s) {
                      GameObject* o = s.createObject("muzzleSmoke");
                      // The smoke is a child so that the spawned root can be placed freely while
                      // the clip scales the puff beneath it.
                      GameObject* puff = s.createObject("puff", &o->transform());
                      puff->transform().setLocalScale(Vec3(0.35f));
                      // Made anew for each puff, since the clip fades this material's alpha; puffs
                      // sharing one material would fade together.
                      auto m = Material::make("fade", {0.55f, 0.55f, 0.55f, 0.45f});
                      puff->addComponent<MeshRenderer>(meshes::get("sphere"), m);
                      auto* a = puff->addComponent<Animation>();
                      // The first keys repeat the alpha of 0.45 and the scale of 0.35 set above,
                      // so the puff does not jump when the clip starts.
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
                      // The sound starts as the object wakes, so spawning the template at the
                      // point of impact is enough to hear it.
                      a->playOnAwake = true;
                      return o;
                  }};
}

// The noise a shot makes: both old people hear it where it was fired.
Prefab shotNoiseTemplate(Scene& s) {
    // The markers are looked up in the captured scene when a shot is fired, not now, so templates
    // registered after this wiring are still found. A marker that is not registered leaves its
    // field as it was. The scene is held by reference and must outlive the template.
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
    // Parented to the figure's root, so the ring goes where the figure goes, 0.55 above head
    // height.
    GameObject* ring = s.createObject("starsStunned", &root->transform());
    ring->transform().setLocalPosition({0, characters::kHeadHeight + 0.55f, 0});
    auto m = Material::make("unlit", {1.0f, 0.9f, 0.3f, 1});
    for (int i = 0; i < 4; i++) {
        GameObject* star = s.createObject("star", &ring->transform());
        // Quarter turns: the angles are 0, 90, 180 and 270 degrees, so star 0 sits at x 0.35 and
        // star 1 at z 0.35.
        const float a = static_cast<float>(i) * kPi * 0.5f;
        star->transform().setLocalPosition({0.35f * std::cos(a), 0, 0.35f * std::sin(a)});
        star->transform().setLocalScale(Vec3(0.09f));
        star->addComponent<MeshRenderer>(meshes::get("sphere"), m);
    }
    auto* a = ring->addComponent<Animation>();
    // A steady 300 degrees a second, a full turn in 1.2 s. The middle key is halfway in both time
    // and angle, and 360 degrees is the same pose as 0, so the loop has no visible seam.
    a->addClip(ClipBuilder("circle", 1.2f).loop().linear().rotation("", {{0, {0, 0, 0}}, {0.6f, {0, 180, 0}}, {1.2f, {0, 360, 0}}}));
    a->playAutomatically = true;
    ring->setActive(false);
    return ring;
}

// What the fading bodies carry: the push from the gun, the fall sounds, the fade.
template <class Fade>
Prefab withFade(Prefab ragdoll, GameObject* weapon, bool push) {
    // Kept as a Ref and not a bare pointer, since the body may be built long after this call.
    const Ref<GameObject> weaponRef = weapon;
    return Prefab{ragdoll.name, [ragdoll, weaponRef, push](Scene& s) {
                      GameObject* root = ragdoll.build(s);
                      GameObject* chest = characters::ragdollChest(root);
                      // A body without a chest is returned as the inner template made it, with no
                      // push, fall sounds or fade.
                      if (!chest) return root;
                      if (push) chest->addComponent<adForceToBody>();
                      GameObject* ears = s.createObject("ragdollTrigger", &chest->transform());
                      ears->setLayer(2);
                      // A trigger of radius 0.9 around the chest, which notices what the body
                      // falls on without holding it up.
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
                      // The fade starts switched off; something else has to turn it on.
                      fade->ragdollFade = false;
                      fade->fadeStartTime = kFadeStart;
                      // The component sits on the chest but is given the whole body as the thing
                      // to fade.
                      fade->rend = root;
                      fade->weapon = weaponRef;
                      // Compiled for his fade type alone, so her type need not have these two
                      // fields. His body gets the template of a shotgun to drop, with the chest as
                      // the place to drop it from.
                      if constexpr (std::is_same_v<Fade, GranpaRagdollShotFade>) {
                          if (const items::ItemSpec* gun = items::spec("shotgun")) fade->newShotgun = items::dropTemplate(*gun);
                          fade->dropShotgunPoint = chest;
                      }
                      return root;
                  }};
}

}  // namespace

// Finds or builds his parts first, then the ragdolls, then the components that hold them, since
// the templates are copied into the AI and the recovery. Her figure and her AI must be in place
// before this runs, because her ragdoll is made from the one and handed to the other.
void wireGranpa(Engine& engine) {
    Scene& s = engine.scene();
    Wiring w(s);
    GameObject* root = w.need(noise::kGranpaParent, "root");
    GameObject* brimla = w.need(noise::kBrimlaParent, "brimla");
    GameObject* gc = w.need("GameController", "gameController");
    // He and the controller are required, and nothing is changed without them. She is not: her
    // links are tested one by one further down.
    if (!root || !gc) return;
    Scene::BuildScope scope(s);
    // Searches within his own figure. Some of these names occur elsewhere too: the player's hand
    // has a "shotgunHand" and she has a "brimlaDisaper", so a search of the whole scene could
    // return the wrong one.
    auto part = [root](const char* name) { return characters::part(root, name); };
    characters::addOldManClips(root);

    GameObject* holder = part("animationHolder");
    GameObject* gun = part("shotgunHand");
    GameObject* eye = part("granpaEye");
    GameObject* boneHolder = part("granpaBone");
    // The point his captures turn the player's view to: his eyes.
    if (eye && boneHolder && !w.maybe("GranpaEyes")) {
        // Made if the scene has no "GranpaEyes" yet. The eye's local position is copied as it is,
        // so the new point falls on the eye as long as the eye is itself measured from this bone.
        GameObject* face = s.createObject("GranpaEyes", &boneHolder->transform());
        face->transform().setLocalPosition(eye->transform().localPosition());
    }

    // His shot and his steps.
    if (holder) {
        // One component handles both his steps and his shot. Its footstep lists, one each for
        // ordinary floor, gravel and water, hold his sounds although their names speak of her.
        auto* steps = holder->addComponent<GranpaFootstep>();
        steps->footstepBrimla = bankList("enemy_footstep");
        steps->footstepGrusBrimla = bankList("footstep_gravel");
        steps->footstepWaterBrimla = bankList("footstep_water");
        steps->shotgunSound = sounds::get("shot");
        steps->granpa = root;
        steps->shootPoint = part("shootPoint");
        steps->player = w.need("Player", "Player");
        steps->playerHitpoint = w.need("playerHitpoint", "playerHitpoint");
        steps->brimla = brimla;
        steps->muzzleFlash = part("muzzleFlash");
        steps->impactSound = impactTemplate();
        steps->muzzleSmoke = smokeTemplate();
    }
    GameObject* voiceHolder = part("brimlaSounds");
    if (voiceHolder) {
        // The same voice component as hers, filled with the old man's lines. The AI gets this
        // holder further down.
        auto* voice = voiceHolder->addComponent<BrimlaSounds>();
        voice->Talk = characters::oldManTalk();
        voice->See = characters::oldManSee();
    }

    // Asleep on the sofa: his own figure lying on its back, snoring, his gun against the sofa.
    GameObject* sleeping = w.need("SleepingGranpa", "SleepingGranpa");
    // This block comes before the ragdolls because his sofa body is made from the lying figure
    // that is built here.
    if (sleeping) {
        // The old sofa meshes are hidden by turning off their renderers, not the objects, so
        // anything attached to them stays active.
        for (const char* stand : {"GranpaSoffaBody", "granpaHeadSleep"})
            if (GameObject* o = characters::part(sleeping, stand))
                if (auto* r = o->getComponent<MeshRenderer>()) r->setEnabled(false);
        if (GameObject* lying = characters::buildSleepingFigure(s, root, sleeping))
            lying->transform().setPosition({6.0f, 1.82f, 7.35f});
        if (GameObject* snore = characters::part(sleeping, "snarkLjud")) {
            auto* a = snore->addComponent<AudioSource>();
            a->setClip(sounds::get("ambience_night"));
            // The night ambience at 0.45 of its speed serves as the snore: much deeper, and about
            // 2.2 times as long per loop.
            a->setPitch(0.45f);
            a->setLoop(true);
            a->setSpatialBlend(1.0f);
            a->setMinDistance(2.0f);
            a->setMaxDistance(18.0f);
            a->playOnAwake = true;
        }
        // Gets the snore, the sleep sign and the gun by the sofa together, so that his sleep can
        // be shown or ended as one.
        auto* snoring = sleeping->addComponent<StartSnarkning>();
        snoring->gameController = gc;
        snoring->snarkLjud = characters::part(sleeping, "snarkLjud");
        snoring->zzzzzzz = characters::part(sleeping, "zzzzzzz");
        snoring->shotgun = w.need("ShotgunBed", "ShotgunBed");
    }

    // The ragdolls: his from his standing figure (thrown away from the gun), his from the sofa (from
    // the sleeping figure, where it lies), hers from her figure.
    const Prefab hisBody = withFade<GranpaRagdollShotFade>(
        characters::elderRagdoll("GranpaRagdollShoot", root, false), nullptr, true);
    // Has the same name as the standing body but is made from the parts prefixed "sleep_" and gets
    // no push, so it drops where he lay.
    const Prefab hisSofaBody = withFade<GranpaRagdollShotFade>(
        characters::elderRagdoll("GranpaRagdollShoot", sleeping, false, "sleep_"), nullptr, false);
    // Her body uses the plain fade, which has no shotgun to drop.
    const Prefab herBody = withFade<RagdollShotFade>(
        characters::elderRagdoll("BrimlaRagdollShoot", brimla, true), nullptr, true);

    auto* ai = root->addComponent<EnemyAIGrandpa>();
    ai->boneController = root;
    ai->gameController = gc;
    ai->granpaEye = eye;
    ai->brimla = brimla;
    ai->SleepingGranpa = sleeping;
    ai->bedtargetTemp1 = w.need("bedtargetTemp1", "bedtargetTemp1");
    ai->bedtargetTemp2 = w.need("bedtargetTemp2", "bedtargetTemp2");
    ai->bedtargetTemp3 = w.need("bedtargetTemp3", "bedtargetTemp3");
    // Two different rates: walkSpeed moves him, while the field called speed takes the turn rate.
    ai->walkSpeed = kWalkSpeed;
    ai->speed = kTurnRate;
    ai->bedCam1 = w.need("BedCam1", "BedCam1");
    ai->bedCam2 = w.need("BedCam2", "BedCam2");
    ai->bedCam3 = w.need("BedCam3", "BedCam3");
    ai->shootDistance = kShootDistance;
    ai->Sleepingtime = kSleepingTime;
    ai->redEyes = part("redEyes");
    ai->shotgunHand = gun;
    ai->animationHolder = holder;
    ai->allBedButtons = w.need("allBedButtons", "allBedButtons");
    ai->doorRay = part("doorRay");
    ai->checkGround = part("checkGround");
    ai->playerHukaKnapp = w.need("PlayerHukarSigButton", "PlayerHukarSigButton");
    ai->playerHukaKnappParent = w.need("playerHukaKnappParent", "playerHukaKnappParent");
    ai->soundHolder1 = w.need("soundHolder1", "soundHolder1");
    ai->soundHolder2 = w.need("soundHolder2", "soundHolder2");
    ai->soundHolder3 = w.need("soundHolder3", "soundHolder3");
    ai->playerSounds = w.need("soundHolder", "soundHolder");
    // The voice holder found inside his own figure, despite the field's name.
    ai->brimlaSounds = voiceHolder;
    // His ragdoll, although the field has her name; hers goes to her own AI below.
    ai->brimlaForceRagdoll = hisBody;
    ai->brimlaDisaper = part("brimlaDisaper");
    ai->brimlaGoneEasyShotText = w.need("brimlaGoneEasyShotText", "brimlaGoneEasyShotText");
    ai->brimlaGoneNormalShotText = w.need("brimlaGoneNormalShotText", "brimlaGoneNormalShotText");
    ai->brimlaGoneHardShotText = w.need("brimlaGoneHardShotText", "brimlaGoneHardShotText");
    ai->brimlaGoneExtremeShotText = w.need("brimlaGoneExtremeShotText", "brimlaGoneExtremeShotText");
    ai->teddyMusicHolder = w.need("teddyMusicHolder", "teddyMusicHolder");
    ai->BrimlaHuntMusicHolder = w.need("BrimlaHuntMusicHolder", "BrimlaHuntMusicHolder");
    // Works only if her AI is already on her figure. If it is not, this is skipped without a word
    // and she has no body to leave behind.
    if (auto* her = on<EnemyAIBrimla>(brimla)) her->brimlaForceRagdoll = herBody;

    // His eyes and the volume that feels a player right beside him.
    if (eye) {
        // The eye looks out from its own transform and is given three points of the player to look
        // for, besides his root to report to.
        auto* sight = eye->addComponent<EnemyEyeGranpa>();
        sight->myTransform = eye;
        sight->target = w.need("PlayerSightC", "PlayerSightC");
        sight->targetR = w.need("PlayerSightR", "PlayerSightR");
        sight->targetL = w.need("PlayerSightL", "PlayerSightL");
        sight->granpa = root;
        sight->cellardoor = w.need("door1", "door1");
    }
    if (GameObject* nearVolume = part("PlayerNearGranpa")) nearVolume->addComponent<PlayerNearGranpa>()->Granpa = root;
    // His cane: knocked over, it clatters and he comes to see. What hears the floor is a trigger at its
    // top end, clear of the floor while the cane leans on the wall; it goes once the noise is made.
    if (GameObject* cane = w.need("GranpaCane", "cane")) {
        // A cane that already has a body keeps its own mass; otherwise it gets one of 0.8, without
        // which it could not fall.
        if (!cane->getComponent<Rigidbody>()) cane->addComponent<Rigidbody>()->setMass(0.8f);
        GameObject* top = s.createObject("GranpaCaneTop", &cane->transform());
        top->setLayer(2);
        // Centred 1.3 up the cane and 0.4 tall, so the trigger covers the stretch from 1.1 to 1.5.
        top->transform().setLocalPosition({0, 1.3f, 0});
        auto* hear = top->addComponent<BoxCollider>();
        hear->setSize({0.3f, 0.4f, 0.3f});
        hear->setIsTrigger(true);
        auto* n = top->addComponent<NoiceObjectGranpa>();
        n->Granpa = root;
        // The marker is copied from the scene's registry now, so it must be registered before this
        // call; otherwise spawnObject stays as it was.
        if (const Prefab* p = s.prefab(noise::kGranpaMarkers.templateName)) n->spawnObject = *p;
    }
    // The darkness and the priest hole hide the player from him too.
    for (HideDarkness* dark : s.findComponents<HideDarkness>(true)) dark->granpaEye = eye;
    // The hole takes his root, the dark places his eye. Both are found now, so one added after
    // this call would not know about him.
    if (auto* hole = s.findComponent<hideNotTouchTrigger>(true)) hole->granpa = root;

    // The recovery of both, on the controller.
    auto* herBack = gc->addComponent<brimlaRestartReal>();
    herBack->gameController = gc;
    herBack->Brimla = brimla;
    herBack->BrimlaEye = w.need("BrimlaEyes", "BrimlaEyes");
    // Looked up beneath her, because his figure has a part with the same name. Null when she is
    // not in the scene.
    herBack->BrimlaBody = brimla ? characters::part(brimla, "brimlaDisaper") : nullptr;
    herBack->BrimlaStartPos1 = w.need("BrimlaStartPos1", "BrimlaStartPos1");
    herBack->BrimlaStartPos2 = w.need("BrimlaStartPos2", "BrimlaStartPos2");
    herBack->BrimlaStartPos3 = w.need("BrimlaStartPos3", "BrimlaStartPos3");
    herBack->BrimlaStartPos4 = w.need("BrimlaStartPos4", "BrimlaStartPos4");
    // She gets a ring of stars of her own and he gets another below. Both rings are called
    // "starsStunned", so reach them through these fields and not by name.
    herBack->starsStunned = brimla ? stars(s, brimla) : nullptr;
    auto* hisBack = gc->addComponent<granpaRestartReal>();
    hisBack->gameController = gc;
    hisBack->Grandpa = root;
    hisBack->GrandpaEye = eye;
    hisBack->GrandpaBody = part("brimlaDisaper");
    hisBack->GrandpaStartPos1 = w.need("GrandpaStartPos1", "GrandpaStartPos1");
    hisBack->GrandpaStartPos2 = w.need("GrandpaStartPos2", "GrandpaStartPos2");
    hisBack->GrandpaStartPos3 = w.need("GrandpaStartPos3", "GrandpaStartPos3");
    hisBack->GrandpaStartPos4 = w.need("GrandpaStartPos4", "GrandpaStartPos4");
    hisBack->starsStunned = stars(s, root);
    // The gun in his hand, so that the recovery can deal with it along with his eye and body.
    hisBack->GrandpaShotgun = gun;
    // Covers his being shot on the sofa, apart from the AI, which covers him on his feet. It gets
    // the sofa ragdoll and the same four texts as the AI.
    auto* sofa = gc->addComponent<granpaKilledSleep>();
    sofa->gameController = gc;
    sofa->player = w.need("Player", "Player");
    sofa->granpa = root;
    sofa->brimlaForceRagdoll = hisSofaBody;
    sofa->GranpaSoffa = sleeping;
    sofa->brimlaGoneEasyShotText = w.need("brimlaGoneEasyShotText", "brimlaGoneEasyShotText");
    sofa->brimlaGoneNormalShotText = w.need("brimlaGoneNormalShotText", "brimlaGoneNormalShotText");
    sofa->brimlaGoneHardShotText = w.need("brimlaGoneHardShotText", "brimlaGoneHardShotText");
    sofa->brimlaGoneExtremeShotText = w.need("brimlaGoneExtremeShotText", "brimlaGoneExtremeShotText");
    // The AI and the sofa component above hold references to these same four texts; here each text
    // gets its own component as well.
    for (const char* text : {"brimlaGoneEasyShotText", "brimlaGoneNormalShotText", "brimlaGoneHardShotText",
                             "brimlaGoneExtremeShotText"})
        if (GameObject* t = w.need(text, "hint text")) t->addComponent<BrimlaGoneText>();

    // The kitchen doorway opens for the old woman.
    if (GameObject* doorway = w.need("BrimlaGranpaOpenDoorTrigger", "BrimlaGranpaOpenDoorTrigger")) doorway->addComponent<BrimlaGranpaOpenDoorTrigger>()->door = w.need("door6", "door6");

    // The player's shotgun: the fire button, the gun behind it, the shells and the gas can.
    GameObject* gunHolder = w.need("ShotgunParent", "ShotgunParent");
    // Without the gun's holder the firing part is left out, but the shell counter, the button and
    // the gas cans below are still wired, the first two with an empty holder.
    if (gunHolder) {
        auto* shot = gunHolder->addComponent<shootGun>();
        shot->gameController = gc;
        shot->SeeRay1 = w.need("SeeRay1", "SeeRay1");
        shot->brimla = brimla;
        shot->granpa = root;
        shot->crow = w.need("CrowParent", "crow");
        shot->crowFeathers = w.need("crowFeathers", "crowFeathers");
        shot->FireplaceHolder = w.need("FireplaceHolder", "FireplaceHolder");
        shot->Monster = w.need("MoatMonster", "Monster");
        shot->soundHolder = w.need("soundHolder", "soundHolder");
        // Keeps a reference to this scene, from which it fetches both markers at the moment of
        // firing.
        shot->theyHearSound = shotNoiseTemplate(s);
        shot->noiceDP = gunHolder;
        // The shot and its noise both start from the gun's holder, so they come from the same
        // place.
        shot->shootPoint = gunHolder;
        shot->muzzleSmoke = smokeTemplate();
        shot->impactSound = impactTemplate();
        // The kick: the gun in the hand jumps, and the view with it.
        if (GameObject* hand = w.need("handObjects", "handObjects")) {
            if (GameObject* held = characters::part(hand, "shotgunHand")) {
                // Uses the Animation already on the gun if there is one, so that its other clips
                // stay.
                auto* a = held->getComponent<Animation>();
                if (!a) a = held->addComponent<Animation>();
                // The clip writes absolute local positions, so the rest position is read here and
                // used for the first and last keys. Without it the gun would jump to its parent's
                // origin on firing. If the gun's place in the hand changes later, the clip still
                // returns it to this one.
                const Vec3 rest = held->transform().localPosition();
                // The gun is thrown 0.12 back and 0.03 up in the first 0.05 s and settles by 0.35
                // s. The turn is keyed from zero and not from a stored rest, so it suits a gun
                // that rests unrotated.
                a->addClip(ClipBuilder("shotgunShootAnim", 0.35f)
                               .once()
                               .position("", {{0, rest}, {0.05f, rest + Vec3(0, 0.03f, -0.12f)}, {0.35f, rest}})
                               .rotation("", {{0, {0, 0, 0}}, {0.05f, {-14, 0, 0}}, {0.35f, {0, 0, 0}}}));
                shot->shotgunAnim = held;
            }
        }
        if (GameObject* jolt = w.need("headAnim", "headAnim")) {
            auto* a = jolt->getComponent<Animation>();
            if (!a) a = jolt->addComponent<Animation>();
            // The view kicks by 5 degrees, with a slight 0.8 to the side, within 0.06 s and is
            // level again at 0.4 s. Ending at zero matters: any remainder would leave the view
            // tilted after the shot.
            a->addClip(ClipBuilder("playerShootNew", 0.4f)
                           .once()
                           .rotation("", {{0, {0, 0, 0}}, {0.06f, {-5, 0.8f, 0}}, {0.4f, {0, 0, 0}}}));
            shot->playerShootAnim = jolt;
        }
    }
    // The counter gets the two shell pictures and the gun's holder, so the picture shown and the
    // gun follow one count.
    auto* shells = gc->addComponent<checkShotgun>();
    shells->ammo1Pic = w.need("ammo1Pic", "ammo1Pic");
    shells->ammo2Pic = w.need("ammo2Pic", "ammo2Pic");
    shells->gunHolder = gunHolder;
    shells->soundHolder = w.need("soundHolder", "soundHolder");
    if (GameObject* button = w.need("gunButton", "gunButton")) {
        // The button fires through the same holder that carries shootGun, so both must point to
        // one object.
        auto* b = button->addComponent<shootGunButton>();
        b->shootHolder = gunHolder;
        b->btn1 = button;
        // Fills the button in where it is still empty, so a link made by earlier wiring is kept.
        // The inventory and the pick-up system must already exist to get it.
        if (auto* inv = gc->getComponent<InventorySystem>(); inv && !inv->shotgunButton) inv->shotgunButton = button;
        if (auto* pick = s.findComponent<PickUpSystem>(true); pick && !pick->shotgunButton) pick->shotgunButton = button;
    }
    for (GameObject* can : s.findAllWithTag("gascan")) {
        auto* e = can->addComponent<explode>();
        // The can is its own parent here, so what the component does to its parent happens to the
        // can itself. The blast is an optional child; without it the explosion field stays unset.
        e->parent = can;
        if (Transform* boom = can->transform().find("explosion")) e->explosion = &boom->gameObject();
    }
}

// Kept apart from wireGranpa because it completes components that other wiring adds. Call it once
// the day's end, the capture under the bed and the start room are in place; whichever of them is
// absent is passed over.
void wireGranpaDayEnds(Engine& engine) {
    Scene& s = engine.scene();
    Wiring w(s);
    GameObject* root = w.need(noise::kGranpaParent, "root");
    GameObject* gc = w.need("GameController", "gameController");
    if (!root || !gc) return;
    // The day's end and the beds give him his gun back and his eyes their reach.
    GameObject* gun = characters::part(root, "shotgunHand");
    // The gun and the eye are his own parts, the same two objects that wireGranpa handed to his AI
    // and his recovery.
    if (auto* end = gc->getComponent<EndDay>()) {
        end->granpaWeapon = gun;
        end->granpaEye = characters::part(root, "granpaEye");
    }
    if (auto* under = gc->getComponent<playerCaughtUnderBed>()) under->granpaWeapon = gun;
    // The start room keeps him out as it keeps her, unless both know the player has the teddy.
    if (auto* room = s.findComponent<playerStartPosNotTouch>(true)) {
        room->granpaEye = characters::part(root, "granpaEye");
        // The lambda holds a Ref and asks his AI at each call, so the answer follows the game as
        // it changes. If he is gone, or has no AI yet, it answers false, as if he did not know
        // about the teddy.
        const Ref<GameObject> him = root;
        room->granpaHasTeddy = [him] {
            auto* ai = him ? him->getComponent<EnemyAIGrandpa>() : nullptr;
            return ai && ai->playerHaveTeddy;
        };
    }
}

}  // namespace moat::house
