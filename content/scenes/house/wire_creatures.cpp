/*
 * Turns the scene's named points and models into working creatures: it builds bodies where needed,
 * adds the behaviour components and links them to each other and to the player. wireCreatures runs
 * one helper per group, and a helper whose main object is missing returns or skips it, so the
 * others still get wired. wireCreaturesLate needs the lift and follower behaviours those helpers
 * add, and the door and bat components as well, so it has to run after all of them. The callbacks
 * hold Refs that are checked before use.
 */
#include "content/scenes/house/wire_creatures.h"

#include <string>

#include "content/assets/sounds/creature_sounds.h"
#include "content/assets/sounds/sound_bank.h"
#include "content/characters/characters.h"
#include "content/characters/creatures.h"
#include "content/scenes/wiring.h"
#include "engine/core/engine.h"
#include "engine/anim/animation.h"
#include "engine/audio/audio.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/colliders.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "game/enemies/crow.h"
#include "game/enemies/follower.h"
#include "game/enemies/moat_monster.h"
#include "game/core/noise.h"
#include "game/enemies/noise_sources.h"
#include "game/enemies/rats.h"
#include "game/enemies/spider.h"
#include "game/world/food_elevator.h"
#include "game/world/open_doors_system.h"
#include "game/player/fps_controller.h"

namespace moat::house {

namespace {

// The scene values of the moat monster: slower than a walking player on open ground.
constexpr float kMonsterWalk = 2, kMonsterHunt = 4.5f, kMonsterTurn = 3;

// A hidden object that sounds each time it is shown.
void soundOnShow(GameObject* o, AudioClipPtr clip, float pitch = 1) {
    // Accepts null, and reuses an audio source already on the object, replacing its clip and
    // settings. The object ends up inactive, so a caller that wants the sound from the start must
    // show it again, as the lift does with hissljud. The pitch is the one playback setting a
    // caller can pass in; looping has to be set afterwards.
    if (!o) return;
    auto* src = o->getComponent<AudioSource>();
    if (!src) src = o->addComponent<AudioSource>();
    src->setClip(std::move(clip));
    src->setPitch(pitch);
    src->setSpatialBlend(1);
    src->setMinDistance(6);
    src->setMaxDistance(60);
    src->playOnAwake = true;
    o->setActive(false);
}

// Fills the monster's controller and its footsteps, then connects what can set it off: wading,
// through a callback on the player's controller, and the trigger volumes. Without MoatMonster none
// of this is wired, not even the splash scare, which uses a different object.
void wireMoatMonster(Scene& s) {
    Wiring w(s);
    GameObject* m = w.need("MoatMonster", "m");
    if (!m) return;
    auto part = [&](const char* name) { return characters::part(m, name); };
    auto* ai = m->addComponent<MoatMonsterControls>();
    ai->walkSpeed = kMonsterWalk;
    ai->huntingSpeed = kMonsterHunt;
    // This speed is the turn rate, unlike walkSpeed and huntingSpeed above.
    ai->speed = kMonsterTurn;
    ai->navComponent = m->getComponent<NavMeshAgent>();
    ai->animationHolder = part("animationHolder");
    ai->StartanimationHolder = part("StartanimationHolder");
    ai->player = w.need("Player", "player");
    ai->playerPos = w.need("Player", "playerPos");
    ai->nav1 = w.need("nav1", "nav1");
    ai->playerHukaKnapp = w.need("PlayerHukarSigButton", "playerHukaKnapp");
    ai->playerHukaKnappParent = w.need("playerHukaKnappParent", "playerHukaKnappParent");
    ai->BrimlaHuntMusicHolder = w.need("BrimlaHuntMusicHolder", "BrimlaHuntMusicHolder");
    ai->brimla = w.need("BrimlaParent", "brimla");
    ai->granpa = w.need("GranpaParent", "granpa");
    ai->wakeUpSound = part("wakeUpSound");
    ai->walkingSound = part("walkingSound");
    ai->getHitSound = part("getHitSound");

    if (GameObject* body = part("animationHolder")) {
        auto* steps = body->addComponent<MonsterFootsteps>();
        steps->footstepMonster = part("footstepMonster");
        steps->stepClips = {sounds::creature("monster_step")};
        steps->waterSplashSound = part("waterSplashSound");
        steps->attackPlayerSound = part("attackPlayerSound");
        steps->splashAttackSound = part("splashAttackSound");
        steps->player = w.need("Player", "player");
    }

    // Wading on the moat bed wakes it; the old people are told only once it has the player.
    if (GameObject* p = w.need("Player", "p"))
        if (auto* fps = p->getComponent<FPSControllerNEW>()) {
            // The callback keeps a Ref and not the pointer, because the player's controller may
            // still call it after the monster has gone; it then does nothing. It only raises
            // huntPlayer and leaves the chase itself to the behaviour.
            Ref<MoatMonsterControls> monster = ai;
            fps->links.moatAlert = [monster] {
                if (MoatMonsterControls* c = monster.get()) c->huntPlayer = true;
            };
        }

    if (GameObject* t = w.need("MonsterTrigger", "t")) {
        t->addComponent<MonsterTrigger>()->monster = m;
        // Something thrown into the water here sounds.
        GameObject* call = s.createObject("CallMonsterSound", &t->transform());
        // Set as a world position after parenting, so the sound comes from this point and not from
        // the centre of the trigger volume.
        call->transform().setPosition({75, -2.5f, 12});
        soundOnShow(call, sounds::get("splash_big"), 0.7f);
        t->addComponent<CallMonsterTrigger>()->Sound = call;
    }
    if (GameObject* t = w.need("TriggerMonsterSplash", "t")) {
        auto* splash = t->addComponent<TriggerMonsterSplash>();
        GameObject* scare = w.need("MonsterSplash", "scare");
        splash->monster = scare;
        splash->monsterAnim = characters::part(scare, "monsterAnim");
        splash->MonsterPosition = w.need("MonsterPosition", "MonsterPosition");
        GameObject* sound = w.need("monsterSplashSound", "sound");
        soundOnShow(sound, sounds::get("splash_big"));
        splash->monsterSplashSound = sound;
    }
}

// The scene values of the rats and the food elevator (its platform rises one storey in 5 s).
constexpr float kRatWanderRadius = 8, kRatWait = 3;
// Trip and rise set the speed together: 6.5 units in 5 s is 1.3 units a second. Both lift clips
// use them, so a change here keeps the way up and the way down alike.
constexpr float kLiftTrip = 5, kLiftRise = 6.5f;

// The scene values of the great spider.
constexpr float kSpiderSpeed = 4, kSpiderDamping = 4;

// Order matters here: the body is built before its parts are looked up, and the volumes are
// prepared before the behaviours that refer to them. The volumes around the nest share one set of
// objects (entrance, area, beyond and backoff), which gives each a handle on the others it works
// with. Two of them, area and backoff, start hidden.
void wireSpider(Scene& s) {
    Wiring w(s);
    GameObject* sp = w.need("spiderParent", "spiderParent");
    if (!sp) return;
    characters::buildSpider(s, sp);
    // Moved by its behaviour, it carries its volumes on a body of its own; they are tagged like it,
    // so the nest, the plate and the back-off point know it by either.
    auto* body = sp->addComponent<Rigidbody>();
    // Kinematic and without gravity, the body follows its transform and is not pushed by physics;
    // otherwise it would drop or be shoved off the path its behaviour sets.
    body->setIsKinematic(true);
    body->setUseGravity(false);
    GameObject* food = characters::part(sp, "foodCollider");
    GameObject* reach = characters::part(sp, "playerCollider");
    for (GameObject* c : {food, reach})
        if (c) c->setTag("Spider");
    // Its body is small where it meets its places, so it walks right onto its plate and into its
    // nest behind the hatch before they take it in.
    if (auto* c = food ? food->getComponent<SphereCollider>() : nullptr) c->setRadius(0.3f);

    GameObject* voice = characters::part(sp, "spiderSoundHolder");
    auto* sfx = voice->addComponent<spiderSoundEffects>();
    sfx->spiderSee = sounds::creature("spider_see");
    sfx->SpiderAttack = sounds::creature("spider_attack");
    sfx->SpiderDie = sounds::creature("spider_die");

    auto* ai = sp->addComponent<spiderControll>();
    ai->gameController = w.need("GameController", "GameController");
    ai->spiderParent = sp;
    ai->spiderStartPosition = w.need("spiderStartPosition", "spiderStartPosition");
    ai->spiderNestPosition = w.need("spiderNestPosition", "spiderNestPosition");
    ai->spiderPlayerPosition = w.need("spiderPlayerPosition", "spiderPlayerPosition");
    ai->spiderNotHuntPosition = w.need("spiderNotHuntPosition", "spiderNotHuntPosition");
    ai->PlayerPos = w.need("Player", "Player");
    ai->player = w.need("Player", "Player");
    ai->Brimla = w.need("BrimlaParent", "BrimlaParent");
    ai->FoodPlate = w.need("FoodPlate", "FoodPlate");
    ai->spiderSpeed = kSpiderSpeed;
    ai->damping = kSpiderDamping;
    ai->spider2AnimHolder = characters::part(sp, "spider2AnimHolder");
    ai->foodCollider = food;
    ai->playerCollider = reach;
    ai->soundEffectHolder = voice;
    ai->playerHukaKnapp = w.need("PlayerHukarSigButton", "PlayerHukarSigButton");
    ai->playerHukaKnappParent = w.need("playerHukaKnappParent", "playerHukaKnappParent");
    ai->inactivateSpider = sp;  // its body goes a while after its death
    ai->inactivateSpiderTrigger = w.need("inactivateSpiderTrigger", "inactivateSpiderTrigger");
    ai->spiderTrigger2 = w.need("spiderTrigger2", "spiderTrigger2");
    ai->meatOnPlate = w.need("meatOnPlate", "meatOnPlate");
    ai->leavetrigger = w.need("leavetrigger", "leavetrigger");
    if (reach) reach->addComponent<spiderHitPlayer>()->Spider = sp;

    GameObject* entrance = w.need("spiderHuntPlayer", "spiderHuntPlayer");
    GameObject* area = w.need("spiderTrigger", "spiderTrigger");
    GameObject* backoff = w.need("SpiderBackoff", "SpiderBackoff");
    GameObject* beyond = w.need("playerLeaveSpider", "playerLeaveSpider");
    if (entrance) {
        auto* t = entrance->addComponent<spiderHuntPlayer>();
        t->Spider = sp;
        t->largeTrigger = area;
        t->startTrigger = entrance;
    }
    if (area) {
        auto* t = area->addComponent<spiderTrigger>();
        t->Spider = sp;
        t->spiderbackOfPoint = backoff;
        area->setActive(false);  // the entrance opens it
    }
    // Two places count as leaving: the volume beyond and the leavetrigger object. Both get the
    // same behaviour with the same links, and if one is missing the other is still wired.
    for (GameObject* o : {beyond, w.need("leavetrigger", "leavetrigger")}) {
        if (!o) continue;
        auto* t = o->addComponent<playerLeaveSpider>();
        t->Spider = sp;
        t->SpiderTrigger1 = entrance;
        t->SpiderTrigger2 = area;
        t->spiderbackOfPoint = backoff;
    }
    if (backoff) {
        backoff->addComponent<SpiderBackoff>()->Spider = sp;
        backoff->setActive(false);  // shown when the player leaves it
    }
    if (GameObject* nest = w.need("resetSpider", "resetSpider")) {
        auto* t = nest->addComponent<resetSpider>();
        t->Spider = sp;
        t->SpiderTrigger1 = entrance;
        t->SpiderTrigger2 = area;
        t->spiderbackOfPoint = backoff;
    }
    if (GameObject* plate = w.need("spiderFoodTrigger", "spiderFoodTrigger")) plate->addComponent<spiderFoodTrigger>()->Spider = sp;

    // The hatch swings shut from where it stands open.
    GameObject* hatch = w.need("luckaAnim", "luckaAnim");
    if (hatch) {
        Animation* a = hatch->getComponent<Animation>();
        if (!a) a = hatch->addComponent<Animation>();
        // From -90 degrees the hatch swings 94 degrees in 0.45 s, passing the closed position by
        // 4, and settles back to 0 in the last 0.15 s. The first key must match the angle at which
        // it stands open, or it would jump when the clip starts.
        a->addClip(ClipBuilder("SpiderLuckaClose", 0.6f)
                       .once()
                       .rotation("", {{0, {0, -90, 0}}, {0.45f, {0, 4, 0}}, {0.6f, {0, 0, 0}}})
                       .build());
        a->playAutomatically = false;
    }
    if (GameObject* fall = w.need("luckaFaller", "luckaFaller")) {
        auto* src = fall->addComponent<AudioSource>();
        src->setClip(sounds::get("thud_heavy"));
        src->setSpatialBlend(1);
        src->setMinDistance(4);
        src->setMaxDistance(40);
    }
    if (GameObject* btn = w.need("shootSpiderButton", "shootSpiderButton")) {
        auto* b = btn->addComponent<shootSpiderButton>();
        b->luckaAnim = hatch;
        b->luckaFaller = w.need("luckaFaller", "luckaFaller");
        b->spider = sp;
        b->spiderTrigger1 = entrance;
        b->spiderTrigger2 = area;
        // Mind the names: this field takes the playerLeaveSpider object, while leavetrigger in the
        // spider's own behaviour takes the object called leavetrigger. The two fields differ by
        // one capital letter.
        b->leaveTrigger = beyond;
        b->shootbutton = w.need("shootbutton", "shootbutton");
        b->foodPos = w.need("spiderFoodTrigger", "spiderFoodTrigger");
        b->spiderNestpos = w.need("spiderNestPosition", "spiderNestPosition");
        b->spiderStartpos = w.need("spiderStartPosition", "spiderStartPosition");
    }
}

// The small spiders of the torture room, on the points the cellar leaves for them.
void wireSmallSpiders(Scene& s) {
    // Each named point yields a separate body: smallSpider1 stays in the scene as the reset
    // position, and the new object is called smallSpider1Body. Thanks to the suffix, a later
    // search for the point's name does not find the spider instead. Only the yaw of the point is
    // passed on, so any tilt it has is ignored.
    Wiring w(s);
    for (const char* name : {"smallSpider1", "smallSpider2"}) {
        GameObject* at = w.need(name, "objectResetPos");
        if (!at) continue;
        const std::string id = std::string(name) + "Body";
        GameObject* sp = characters::buildSmallSpider(s, id.c_str(), at->transform().position(), at->transform().eulerAngles().y);
        auto* c = sp->addComponent<spiderControl>();
        c->spider2AnimHolder = characters::part(sp, "spider2AnimHolder");
        c->checkWallsForward = characters::part(sp, "checkWallsForward");
        c->checkWallsRight = characters::part(sp, "checkWallsRight");
        c->checkWallsLeft = characters::part(sp, "checkWallsLeft");
        c->checkWallsDown = characters::part(sp, "checkWallsDown");
        c->sound = characters::part(sp, "sound");
        c->sound2 = characters::part(sp, "sound2");
        c->objectResetPos = at;
        auto* ray = sp->addComponent<spiderRay>();
        ray->Parent = sp;
        ray->checkWalls = characters::part(sp, "checkWallsForward");
    }
}


// The cellar rats on the points the cellar leaves for them; their squeal is a small falling body
// that alarms the old woman where it lands.
Prefab ratNoiseTemplate() {
    // Describes the noise without creating one: the function inside runs when a noise is spawned
    // and returns the finished object. The marker is therefore looked up at that moment, so one
    // that was set up after the rats were wired still counts. If there is none, spawnObject keeps
    // its default.
    return {"ratNoise", [](Scene& scene) {
                Scene::BuildScope scope(scene);
                GameObject* o = scene.createObject("ratNoise");
                o->setLayer(2);
                auto* c = o->addComponent<SphereCollider>();
                c->setRadius(0.1f);
                c->setIsTrigger(true);
                o->addComponent<Rigidbody>()->setMass(0.2f);
                auto* n = o->addComponent<noiceObjectBrimlaGranpa>();
                if (const Prefab* marker = scene.prefab(noise::kBrimlaMarkers.templateName)) n->spawnObject = *marker;
                return o;
            }};
}

// The player's flinch when a rat bites.
void addHurtClip(GameObject* head) {
    // Tolerates a missing head and a second call: an existing playerHurt clip is left alone. The
    // clip tips the head by 6 degrees on x and 3 on z within 0.06 s, then returns over the
    // remaining 0.29 s; ending at zero keeps the view from staying tilted.
    if (!head) return;
    Animation* a = head->getComponent<Animation>();
    if (!a) a = head->addComponent<Animation>();
    if (a->getClip("playerHurt")) return;
    a->addClip(ClipBuilder("playerHurt", 0.35f)
                   .once()
                   .rotation("", {{0, {0, 0, 0}}, {0.06f, {6, 0, 3}}, {0.35f, {0, 0, 0}}})
                   .build());
}

// Both rats share the player's head for the flinch, so its clip is added once, before the loop. As
// with the small spiders, the points Rat1 and Rat2 stay and the bodies are called Rat1Body and
// Rat2Body; a missing point skips that rat alone.
void wireRats(Scene& s) {
    Wiring w(s);
    GameObject* head = w.need("CameraShakeAnim", "playerAnim");
    addHurtClip(head);
    for (const char* name : {"Rat1", "Rat2"}) {
        GameObject* at = w.need(name, "rat spawn");
        if (!at) continue;
        const std::string id = std::string(name) + "Body";
        GameObject* rat = characters::buildRat(s, id.c_str(), at->transform().position(), at->transform().eulerAngles().y);
        auto* c = rat->addComponent<ratController>();
        c->wanderRadius = kRatWanderRadius;
        c->waitingTimer = kRatWait;
        c->ratAnim = characters::part(rat, "ratAnim");
        c->agent = rat->getComponent<NavMeshAgent>();
        c->ratNoise = characters::part(rat, "ratNoise");
        if (GameObject* box = characters::part(rat, "boxCol")) c->boxCol = box->getComponent<BoxCollider>();
        if (GameObject* vol = characters::part(rat, "ratBiteVolume")) {
            auto* b = vol->addComponent<ratBite>();
            b->playerAnim = head;
            b->noiseobject = ratNoiseTemplate();
            b->noiseDropPoint = characters::part(rat, "noiseDropPoint");
            b->gameController = w.need("GameController", "gameController");
            // This field holds the rat's root object, on which the ratController component sits,
            // not the component itself.
            b->ratController = rat;
            b->ratNoise = characters::part(rat, "ratNoise");
            b->ratNoise2 = characters::part(rat, "ratNoise2");
        }
    }
}

// The food elevator's platform and its two volumes.
void wireFoodElevator(Scene& s) {
    // Sets up a platform moved by two clips, one up and one down, with MathissControls on the
    // platform itself. The sounds are prepared before the controls that refer to them, and
    // soundOnShow has to come before the loop settings because it adds the audio source if the
    // object has none.
    Wiring w(s);
    GameObject* platform = w.need("MathissPlatform", "platform");
    if (!platform) return;
    // It carries the player and its volumes as it moves.
    auto* body = platform->addComponent<Rigidbody>();
    body->setIsKinematic(true);
    body->setUseGravity(false);
    Animation* a = platform->getComponent<Animation>();
    if (!a) a = platform->addComponent<Animation>();
    // The height at wiring time counts as the bottom stop, so the platform has to stand down when
    // this runs. With y0 = 0.5 the clips run between 0.5 and 7.0; only the y axis is keyed, so x
    // and z stay as placed.
    const float y0 = platform->transform().localPosition().y;
    a->addClip(ClipBuilder("MathissUpp", kLiftTrip)
                   .once()
                   .positionAxis("", 1, {{0, y0}, {kLiftTrip, y0 + kLiftRise}})
                   .event(kLiftTrip, "mathissUppe")
                   .build());
    // Starts at the height where the upward clip ends, which avoids a jump. Each clip raises its
    // event at 5 s, the very end of the trip, under a name that the receiving behaviour must know.
    a->addClip(ClipBuilder("MathissNer", kLiftTrip)
                   .once()
                   .positionAxis("", 1, {{0, y0 + kLiftRise}, {kLiftTrip, y0}})
                   .event(kLiftTrip, "mathissNere")
                   .build());
    a->playAutomatically = false;

    GameObject* hum = w.need("hissSound", "hissSound");
    soundOnShow(hum, sounds::creature("lift_hum"));
    if (hum) hum->getComponent<AudioSource>()->setLoop(true);
    GameObject* under = w.need("hissljud", "hissljud");
    soundOnShow(under, sounds::creature("lift_hum"), 0.8f);
    if (under) {
        under->getComponent<AudioSource>()->setLoop(true);
        // soundOnShow has just hidden it; shown again here, it hums from the start at 0.8 pitch,
        // while the hissSound object stays hidden.
        under->setActive(true);
    }

    auto* c = platform->addComponent<MathissControls>();
    c->platform = platform;
    c->hissSound = hum;
    // Agrees with y0 being the lower stop, so the first trip has to go up.
    c->mathissNere = true;
    if (GameObject* check = w.need("CheckMathiss", "CheckMathiss")) {
        auto* m = check->addComponent<CheckMathiss>();
        // gameController takes the platform here and in killByHiss, not the GameController object,
        // because the lift's controls sit on the platform.
        m->gameController = platform;
        m->hissSound = hum;
        m->player = w.need("Player", "player");
    }
    if (GameObject* kill = w.need("killByHiss", "killByHiss")) {
        auto* k = kill->addComponent<killByHiss>();
        k->gameController = platform;
        k->player = w.need("Player", "player");
        k->platform = platform;
        k->hissljud = under;
        k->crushSound = sounds::creature("lift_crush");
    }
}


// The attic's followers on their points ("NOS" starts at Nav2, "mom" at Nav9), and the volumes that
// send them away.
constexpr float kFollowerRay = 25;

// Gives both followers the same set of components, after building the body in which the parts are
// then looked up. The volumes wired after the loop send each one back to the nav point where it
// starts: NOS to Nav2, by either of two volumes, and mom to Nav9.
void wireFollowers(Scene& s) {
    Wiring w(s);
    GameObject* player = w.need("Player", "player");
    for (const char* name : {"NOS", "mom"}) {
        GameObject* root = w.need(name, "the follower's point");
        if (!root) continue;
        characters::buildFollower(s, root);
        auto part = [&](const char* n) { return characters::part(root, n); };
        GameObject* breath = part("breathSoundHolder");
        auto* b = breath->addComponent<maniacBreath>();
        b->breathSlow = sounds::creature("maniac_breath_slow");
        b->breathFast = sounds::creature("maniac_breath_fast");
        b->hurt = sounds::creature("maniac_hurt");
        b->freezed = sounds::creature("maniac_freezed");
        if (auto* src = breath->getComponent<AudioSource>()) src->setLoop(true);
        GameObject* scream = part("screamSoundHolder");
        auto* sc = scream->addComponent<maniacScream>();
        sc->seePlayerSound = sounds::creature("maniac_see");
        sc->hitSword = sounds::creature("maniac_sword");
        sc->scream = sounds::creature("maniac_scream");

        auto* ai = root->addComponent<AIfollow>();
        ai->player = player;
        // The player's object again, since playerCaught is a component on the player's body.
        ai->playerCaughtHolder = player;
        ai->navComponent = root->getComponent<NavMeshAgent>();
        ai->animationHolder = part("animationHolder");
        ai->monsterHeadAnim = part("monsterHeadAnim");
        ai->yellowRay1 = part("yellowRay1");
        ai->yellowRay2 = part("yellowRay2");
        ai->maniacHandSmash = part("maniacHandSmash");
        ai->monsterHand = part("monsterHand");
        ai->breathSoundHolder = breath;
        ai->screamSoundHolder = scream;
        ai->maniacFootstepsWalk = sounds::creature("maniac_steps_walk");
        ai->maniacFootstepsFollow = sounds::creature("maniac_steps_follow");
        ai->yellowRayLenght = kFollowerRay;
    }
    GameObject* nos = w.need("NOS", "monster");
    if (GameObject* t = w.need("TeleportMonster", "TeleportMonster")) {
        auto* tm = t->addComponent<TeleportMonster>();
        tm->monster = nos;
        tm->teleportPoint = w.need("Nav2", "teleportPoint");
    }
    if (GameObject* t = w.need("MomTeleport", "MomTeleport")) {
        auto* mt = t->addComponent<MomTeleport>();
        mt->mom = w.need("mom", "mom");
        mt->teleportPoint = w.need("Nav9", "teleportPoint");
    }
    if (GameObject* t = w.need("teleportAwayTrigger", "teleportAwayTrigger")) {
        auto* ta = t->addComponent<teleportAwayTrigger>();
        ta->NOS = nos;
        ta->teleportPointNOS = w.need("Nav2", "teleportPointNOS");
    }
}
}  // namespace

// The links to behaviours of later steps: the door button presses the lift's button.
void wireCreaturesLate(Engine& engine) {
    // Runs once the doors and bats exist, and connects them with the lift and the follower found
    // by name. A missing platform or follower leaves an empty Ref, in which case the callbacks are
    // still installed but do nothing.
    Scene& s = engine.scene();
    Wiring w(s);
    GameObject* platform = w.need("MathissPlatform", "pressHissButton");
    Ref<MathissControls> lift = platform ? platform->getComponent<MathissControls>() : nullptr;
    for (OpenDoorsSystem* doors : s.findComponents<OpenDoorsSystem>(true)) {
        doors->links.pressHissButton = [lift] {
            if (MathissControls* c = lift.get()) c->pressHissButton();
        };
    }
    // The bats in the west attic show the player to the follower.
    GameObject* nos = w.need("NOS", "startChase");
    // Only NOS is linked to the bats; mom gets no call from them here.
    Ref<AIfollow> follower = nos ? nos->getComponent<AIfollow>() : nullptr;
    for (batsTrigger* bats : s.findComponents<batsTrigger>(true)) {
        bats->startChase = [follower] {
            if (AIfollow* f = follower.get()) f->startChase();
        };
    }
}

void wireCreatures(Engine& engine) {
    Scene& scene = engine.scene();
    Scene::BuildScope scope(scene);
    wireMoatMonster(scene);
    wireSpider(scene);
    wireSmallSpiders(scene);
    wireRats(scene);
    wireFoodElevator(scene);
    wireFollowers(scene);
}

}  // namespace moat::house
