// The third enemy's mind; the door triggers, the shelf, the hiding places, the trap door, the secret
// door and the two-door wardrobe; the falling and noisy props; the player's push.
#include "content/scenes/house/wire_hazards.h"

#include <algorithm>
#include <string_view>
#include <string>
#include <vector>

#include "content/assets/sounds/sound_bank.h"
#include "content/characters/characters.h"
#include "content/scenes/house/vocab.h"
#include "content/scenes/wiring.h"
#include "engine/anim/animation.h"
#include "engine/anim/clip.h"
#include "engine/core/engine.h"
#include "engine/audio/audio.h"
#include "engine/physics/colliders.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "game/core/noise.h"
#include "game/enemies/enemy_ai_vorthessa.h"
#include "game/props/falling_props.h"
#include "game/world/door_triggers.h"

namespace moat::house {

namespace {

// Her places and timings in this house: she shows up 7 in front of the player, first 45 s after she is
// let loose and then every 32.5 s; near within 9, far up to 16.
constexpr float kMinRange = 5, kMiddleRange = 9, kMaxRange = 16;
constexpr float kTeleportPos = 1.4f;
constexpr float kTeleportStart = 45, kTeleportRepeating = 25;

// The shelf: heavy, and it slides rather than tips.
constexpr float kShelfMass = 40;

struct Hazards {
    Engine& engine;
    Scene& s;
    Wiring& look;
    GameObject* brimla;
    Prefab marker;

    // What the house builds; a miss is a wiring fault.
    GameObject* find(std::string_view name, SourceLocation at = SourceLocation::current()) const {
        return look.need(name, name, at);
    }
    // What this house may lack.
    GameObject* maybe(std::string_view name) const { return look.maybe(name, name); }

    AudioSource* source(GameObject* o, const char* clip = nullptr, float volume = 0.9f) const {
        auto* a = o->getComponent<AudioSource>();
        if (!a) a = o->addComponent<AudioSource>();
        a->setSpatialBlend(1.0f);
        a->setMinDistance(2.0f);
        a->setMaxDistance(35.0f);
        a->setVolume(volume);
        if (clip) a->setClip(sounds::get(clip));
        return a;
    }
};

// ---- The third enemy ------------------------------------------------------------------------------

void wireThirdEnemy(const Hazards& w) {
    GameObject* her = w.find("Vorthessa");
    GameObject* player = w.find("Player");
    if (!her || !player) return;
    auto* ai = her->addComponent<EnemyAIVorthessa>();
    ai->myRigidbody = her->getComponent<Rigidbody>();
    ai->gameController = w.find("GameController");
    ai->target = player;
    ai->targetSeePoint = w.find("PlayerSightC");
    ai->vorthessaEyes = characters::part(her, "vorthessaEyes");
    // Her height above the floor she lands on: a sixth of this point's height on the player.
    GameObject* check = w.s.createObject("playerCheckPos", &player->transform());
    check->transform().setLocalPosition({0, 0.3f, 0});
    ai->playerCheckPos = check;
    ai->playerCam = w.find("Main Camera");
    ai->playerNeck = w.find("PlayerNeck");
    ai->VorthessaParent = w.find("VorthessaParent");
    ai->minimumRangeSqr = kMinRange;
    ai->middleRangeSqr = kMiddleRange;
    ai->maximumRangeSqr = kMaxRange;
    ai->teleportStart = kTeleportStart;
    ai->teleportRepeating = kTeleportRepeating;
    ai->VorthessaTeleportPos = kTeleportPos;
    ai->vorthessaRight = characters::part(her, "vorthessaRight");
    ai->vorthessaLeft = characters::part(her, "vorthessaLeft");
    ai->playerRight = w.find("PlayerSightR");
    ai->playerLeft = w.find("PlayerSightL");
    ai->SeeSound = w.find("soundHolder");
    ai->Player = player;
    ai->PlayerAnim = w.find("playerSeeVorthessaAnim");
    ai->vorthessaHidePos = w.find("vorthessaHidePos");
    ai->vorthessaTexture = characters::part(her, "vorthessaTexture");
    ai->hairTexture = characters::part(her, "hairTexture");
    ai->vorthessaVaggaPos = w.find("vorthessaVaggaPos");
    ai->keyDropPosition = w.find("keyDropPosition");
}

// ---- Clips of the leaves the triggers play --------------------------------------------------------

void swing(GameObject* g, const char* open, const char* close, Vec3 openedEuler, float openLen, float closeLen) {
    if (!g) return;
    auto* a = g->getComponent<Animation>();
    if (!a) a = g->addComponent<Animation>();
    const Vec3 closed = g->transform().localEulerAngles();
    if (open) a->addClip(ClipBuilder(open, openLen).once().rotation("", {{0, closed}, {openLen, openedEuler}}));
    if (close) a->addClip(ClipBuilder(close, closeLen).once().rotation("", {{0, openedEuler}, {closeLen, closed}}));
}

// ---- Door triggers, the shelf, hiding places, traps ------------------------------------------------

void wireDoorTriggers(const Hazards& w) {
    GameObject* granpa = w.find(noise::kGranpaParent);
    for (auto [volume, door] : {std::pair{"openDoorTrigger3", "door3"}, std::pair{"openDoorTrigger5", "door5"},
                                std::pair{"openDoorTrigger9", "door9"}}) {
        if (GameObject* v = w.find(volume)) v->addComponent<openDoorTrigger>()->door = w.find(door);
    }
    if (GameObject* v = w.find("closeSecDoor")) {
        auto* t = v->addComponent<closeSecDoor>();
        t->securityDoor = w.find("SteelDoor");
        t->landarTrigger = w.maybe("landarTrigger");  // none in this house
    }
    if (GameObject* v = w.find("openSopdoorTrigger")) v->addComponent<openSopdoorTrigger>()->door = w.find("SoprumDoor");
    if (GameObject* v = w.find("playerTeddyDoorOpen")) {
        auto* t = v->addComponent<playerTeddyDoorOpen>();
        t->brimla = w.brimla;
        t->door = w.find("door4");
    }
    for (GameObject* v : w.look.needAll("gardeTrigger", "hiding places")) {
        auto* t = v->addComponent<gardeTrigger>();
        t->brimla = w.brimla;
        t->granpa = granpa;
    }
    if (GameObject* v = w.find("closePrisonDoorSimple")) v->addComponent<closePrisonDoorSimple>()->brimla = w.brimla;

    // The shelf in front of the nursery door: a real body the player can push along the wall.
    GameObject* shelf = w.find("Hylla");
    if (shelf) {
        auto* rb = shelf->getComponent<Rigidbody>();
        if (!rb) rb = shelf->addComponent<Rigidbody>();
        rb->setMass(kShelfMass);
        rb->setFreezeRotation(true);
        rb->setAngularDrag(5);
        auto* m = shelf->addComponent<moveHylla>();
        if (GameObject* scrape = characters::part(shelf, "hyllaSound")) {
            AudioSource* a = w.source(scrape, "drawer_open", 0.8f);
            a->setLoop(true);
            a->setPitch(0.55f);
            a->playOnAwake = true;
            scrape->setActive(false);
            m->hyllaSound = scrape;
        }
    }
    if (GameObject* v = w.find("HyllaBlockDoor")) {
        auto* t = v->addComponent<HyllaBlockDoor>();
        t->door = w.find("door8");
        t->hylla = shelf;
    }

    // The trap door in the storeroom floor: it swings down on its north hinge and back up.
    GameObject* lucka = w.find("fallLucka");
    swing(lucka, "FalluckaNer", "FalluckaUpp", {-95, 0, 0}, 0.35f, 1.2f);
    if (GameObject* v = w.find("FallluckaTrigger")) {
        auto* t = v->addComponent<FallluckaTrigger>();
        t->fallLucka = lucka;
        t->open = sounds::get("door_creak");
        t->close = sounds::get("door_close");
        t->audioSource = w.source(v);
    }

    // The secret panel to the crawl tunnel swings in, once.
    GameObject* secret = w.find("SecretDoor");
    swing(secret, "SecretDoorOpen", nullptr, {0, -100, 0}, 2.5f, 0);
    if (GameObject* v = w.find("openSecretDoorTrigger")) {
        auto* t = v->addComponent<openSecretDoorTrigger>();
        t->door = secret;
        GameObject* sound = secret ? characters::part(secret, "doorljud") : nullptr;
        if (sound) {
            AudioSource* a = w.source(sound, "door_creak");
            a->setPitch(0.5f);
            a->playOnAwake = true;
        }
        t->doorljud = sound;
        t->doorTrigger = v;
    }

    // The two-door wardrobe in the west attic: its leaves stand open until someone steps inside.
    GameObject* dv = w.find("doorV");
    GameObject* dh = w.find("doorH");
    if (dv && dh) {
        // Shut, both leaves close the front (yaw 0); they stand swung out into the room.
        swing(dv, wardrobe::kVClose, nullptr, {0, 0, 0}, 0.6f, 0);
        swing(dh, wardrobe::kHClose, nullptr, {0, 0, 0}, 0.6f, 0);
        auto addOpen = [](GameObject* g, const char* clip, float yaw) {
            g->getComponent<Animation>()->addClip(
                ClipBuilder(clip, 0.6f).once().rotation("", {{0, {0, 0, 0}}, {0.6f, {0, yaw, 0}}}));
        };
        addOpen(dv, wardrobe::kVOpen, 90);
        addOpen(dh, wardrobe::kHOpen, -90);
        GameObject* button = w.find("openDoorButton");
        auto* v = dv->addComponent<IfgarderobDoorOpens>();
        auto* h = dh->addComponent<IfHgarderobDoorOpens>();
        // Until the player has shut himself in, the leaves only swing: nothing of his is touched.
        v->doorsClosed = h->doorsClosed = false;
        v->gardeDoorH = dh;
        h->gardeDoorV = dv;
        v->doorButton = h->doorButton = button;
        v->doorV = h->doorV = dv;
        v->doorH = h->doorH = dh;
        v->player = h->player = w.find("Player");
        v->nos = h->nos = w.find("NOS");  // the attic's follower
        v->gardeDoorsOpen = sounds::get("door_creak");
        if (GameObject* inside = w.find("triggerCloseGarderobdoor")) {
            auto* t = inside->addComponent<triggerCloseGarderobdoor>();
            t->doorV = dv;
            t->doorH = dh;
            t->doorButton = button;
            t->player = w.find("Player");
            t->nos = w.find("NOS");
            t->gardeDoorsClose = sounds::get("door_close");
        }
    }
}

// ---- Falling props --------------------------------------------------------------------------------

// A child trigger a little larger than the thing's own shape, on the layer rays pass through: it
// hears the floor when the thing lands.
GameObject* landingTrigger(Scene& s, GameObject* thing, const char* name, float margin = 0.06f) {
    GameObject* t = s.createObject(name, &thing->transform());
    t->setLayer(kIgnoreRaycast);
    auto* box = t->addComponent<BoxCollider>();
    box->setIsTrigger(true);
    Vec3 size{0.5f}, center{0};
    if (Shape* shape = thing->getComponent<Shape>()) {
        size = shape->size;
        center = shape->center;
    }
    box->setSize(size + Vec3(2 * margin));
    box->setCenter(center);
    return t;
}

Rigidbody* body(GameObject* o, float mass, bool kinematic = false) {
    auto* rb = o->getComponent<Rigidbody>();
    if (!rb) rb = o->addComponent<Rigidbody>();
    rb->setMass(mass);
    rb->setIsKinematic(kinematic);
    return rb;
}

FallingProp* prop(const Hazards& w, GameObject* thing, GameObject* trigger, const char* cls,
                  std::initializer_list<const char*> clips) {
    FallingProp* p = addFallingProp(*trigger, cls);
    p->Brimla = w.brimla;
    p->spawnObject = w.marker;
    p->ParentObject = thing;
    for (const char* c : clips) p->ObjectLjud.push_back(sounds::get(c));
    w.source(trigger);
    return p;
}

void wireFallingProps(const Hazards& w) {
    Scene& s = w.s;
    // Vases on a console and a stand: shoved off, they break on the floor.
    for (const char* name : {"HallVase", "UpperHallVase"}) {
        if (GameObject* vase = w.find(name)) {
            body(vase, 2);
            prop(w, vase, landingTrigger(s, vase, "vaseFallTrigger"), "objectFallFloor", {"crash_pottery"});
        }
    }
    if (GameObject* books = w.find("Books")) {
        body(books, 1);
        prop(w, books, landingTrigger(s, books, "booksFallTrigger"), "ObjectFallFloorMultiple", {"thud_soft"});
    }
    if (GameObject* stick = w.find("Ljusstake")) {
        body(stick, 1.5f);
        prop(w, stick, landingTrigger(s, stick, "ljusstakeTrigger"), "ljusstakeFallFloar", {"crash_metal"});
    }
    // The painting hangs still until the player first walks past; then it drops off the wall.
    if (GameObject* painting = w.find("Tavla")) {
        Rigidbody* rb = body(painting, 3, true);
        rb->setFreezeRotation(true);
        GameObject* t = landingTrigger(s, painting, "tavlaFallTrigger");
        prop(w, painting, t, "objectsFallFloorTavla", {"crash_glass", "thud_heavy"});
        if (GameObject* v = w.find("activateRigi")) {
            auto* a = v->addComponent<activateRigi>();
            a->rigi = rb;
            a->trigger = t;
        }
    }
    // The cartons: every one is a body; the stack's trigger rides on its top carton, which is the one
    // that falls when the stack is shoved.
    std::vector<GameObject*> cartons = w.look.needAll("Kartong", "cartons");
    for (GameObject* c : cartons) body(c, 4);
    for (GameObject* stack : w.look.needAll("kartongTrigger", "carton stacks")) {
        const Vec3 at = stack->transform().position();
        GameObject* top = nullptr;
        for (GameObject* c : cartons) {
            const Vec3 p = c->transform().position();
            if (std::fabs(p.x - at.x) > 1.5f || std::fabs(p.z - at.z) > 1.5f || std::fabs(p.y - at.y) > 3) continue;
            if (!top || p.y > top->transform().position().y) top = c;
        }
        if (!top) continue;
        stack->transform().setParent(&top->transform(), false);
        stack->transform().setLocalPositionAndRotation(Vec3(0), Quat(1, 0, 0, 0));
        if (auto* box = stack->getComponent<BoxCollider>()) {
            Shape* shape = top->getComponent<Shape>();
            box->setSize((shape ? shape->size : Vec3(0.8f)) + Vec3(0.12f));
            box->setCenter(shape ? shape->center : Vec3(0));
        }
        prop(w, top, stack, "kartongTrigger", {"thud_soft"});
    }
    // The planks leaning on the shed wall.
    if (GameObject* planks = w.find("Planks")) {
        // Leaning as they do they would not stand long: they hold until the player comes up to them.
        Rigidbody* rb = body(planks, 6, true);
        GameObject* near = w.s.createObject("PlanksTouch", planks->transform().parent());
        near->setLayer(kIgnoreRaycast);
        near->transform().setPosition(planks->transform().position());
        auto* volume = near->addComponent<BoxCollider>();
        volume->setIsTrigger(true);
        volume->setSize({2.4f, 4.0f, 2.6f});
        auto* letGo = near->addComponent<disableKinematic>();
        letGo->rigi = rb;
        letGo->sound = sounds::get("door_creak");
        // Their feet always touch the floor: only their upper ends hear it, when they come down flat.
        GameObject* t = landingTrigger(s, planks, "planksFallTrigger");
        if (auto* box = t->getComponent<BoxCollider>(); box && planks->getComponent<Shape>()) {
            const Shape& shape = *planks->getComponent<Shape>();
            box->setSize({shape.size.x + 0.12f, shape.size.y * 0.4f, shape.size.z + 0.12f});
            box->setCenter(shape.center + Vec3(0, shape.size.y * 0.3f, 0));
        }
        prop(w, planks, t, "PlanksMakesSound", {"thud_heavy"});
    }
    // The bell by the back door rings every time the player passes under it.
    if (GameObject* v = w.find("klockaTrigger")) {
        FallingProp* bell = addFallingProp(*v, "klockaTrigger");
        bell->Brimla = w.brimla;
        bell->spawnObject = w.marker;
        GameObject* holder = w.find("ljudHolder");
        bell->ljudHolder = holder;
        if (holder) {
            auto* r = holder->addComponent<klockaRinger>();
            r->klockljud = sounds::get("bell");
            w.source(holder, nullptr, 1.0f);
            auto* a = holder->addComponent<Animation>();
            a->addClip(ClipBuilder("Klocka", 2.4f)
                           .once()
                           .rotation("", {{0, {0, 0, 0}},
                                          {0.3f, {0, 0, 22}},
                                          {0.8f, {0, 0, -18}},
                                          {1.3f, {0, 0, 12}},
                                          {1.8f, {0, 0, -6}},
                                          {2.4f, {0, 0, 0}}}));
        }
    }
    // Rotten boards in the upper hall give way under an old person.
    if (GameObject* boards = w.find("RottenBoards")) {
        body(boards, 5, true);
        if (GameObject* v = w.find("RottenBoardsTrigger")) v->addComponent<brokenPlankaFall>()->otherFall = boards;
    }
    // The crates that drop when the player passes (on the graveyard wall, on the cellar shelf).
    std::vector<GameObject*> crates = w.look.needAll("boxFall", "falling crates");
    for (GameObject* v : w.look.needAll("disableKinematic", "crate release volumes")) {
        GameObject* nearest = nullptr;
        float best = 1e9f;
        for (GameObject* c : crates) {
            const float d = glm::length(c->transform().position() - v->transform().position());
            if (d < best) best = d, nearest = c;
        }
        if (!nearest || best > 6) continue;
        auto* d = v->addComponent<disableKinematic>();
        d->rigi = body(nearest, 10, true);
        d->sound = sounds::get("door_creak");
        if (!nearest->getComponent<boxFall>()) nearest->addComponent<boxFall>()->boxLjud = sounds::get("thud_heavy");
    }
    // The drop through the woodshed hatch.
    if (GameObject* v = w.find("stratFallTimer")) {
        auto* t = v->addComponent<stratFallTimer>();
        t->player = w.find("Player");
        t->Sound1 = w.find("backgroundSoundOutside");
        t->Sound2 = w.find("backgroundSoundInside");
    }
    // The brick wall of the garage yard throws dust where it breaks.
    if (GameObject* v = w.find("TriggerDust")) {
        for (const char* d : {"dust1", "dust2"}) {
            GameObject* dust = w.find(d);
            if (!dust) continue;
            dust->setActive(false);
            v->addComponent<TriggerDust>()->dust = dust;
        }
    }

    // The player shoves what is loose.
    if (GameObject* player = w.find("Player")) player->addComponent<pushRigidbody>()->pushPower = 2;
}

}  // namespace

void wireHazards(Engine& engine) {
    Scene& s = engine.scene();
    Scene::BuildScope scope(s);
    Wiring look(s);
    const Prefab* marker = s.prefab(noise::kBrimlaMarkers.templateName);
    Hazards w{engine, s, look, look.need(noise::kBrimlaParent, "the old woman"), marker ? *marker : Prefab{}};
    wireThirdEnemy(w);
    wireDoorTriggers(w);
    wireFallingProps(w);
}

}  // namespace moat::house
