// The small moving parts on the house's objects, with their clips, sounds and buttons; and the
// workshop's bench of mechanisms and the woodshed's screwed plate, built here with their parts.
#include "content/scenes/house/wire_mechanisms.h"

#include <cmath>
#include <string>
#include <utility>

#include "content/assets/sounds/sound_bank.h"
#include "content/assets/sounds/synth.h"
#include "content/prefabs/player_rig.h"
#include "content/scenes/house/house.h"
#include "content/scenes/house/previews.h"
#include "content/scenes/house/sound_objects.h"
#include "content/scenes/house/vocab.h"
#include "content/scenes/wiring.h"
#include "engine/anim/animation.h"
#include "engine/anim/clip.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/physics/colliders.h"
#include "engine/render/light.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/ui/controls.h"
#include "game/core/objects.h"
#include "game/run/bed_trigger.h"
#include "game/world/mechanisms.h"

namespace moat::house {

namespace {

constexpr float F = kCellar;

// ---- Sounds and helpers -------------------------------------------------------------------------

// A low grinding loop: stone on stone, or an iron mechanism turning.
AudioClipPtr grindLoop(const std::string& name, float cutoff) {
    synth::Rng rng = synth::Rng::forName(name);
    synth::Buffer b = synth::brownNoise(rng, synth::samples(2.0));
    synth::lowpass(b, cutoff);
    synth::normalize(b, 0.5f);
    return makeClip(name, std::move(b), synth::kRate);
}

Rigidbody* kinematicBody(GameObject* o, float mass = 1) {
    auto* rb = o->getComponent<Rigidbody>();
    if (!rb) rb = o->addComponent<Rigidbody>();
    rb->setMass(mass);
    rb->setIsKinematic(true);
    return rb;
}

Rigidbody* looseBody(GameObject* o, float mass) {
    auto* rb = o->getComponent<Rigidbody>();
    if (!rb) rb = o->addComponent<Rigidbody>();
    rb->setMass(mass);
    return rb;
}

// A HUD button shown while the player stands in `volume`, calling `press` on a click.
template <class Fn>
void buttonIn(GameObject* button, GameObject* volume, const Component* owner, Fn press) {
    if (!button) return;
    if (auto* b = button->getComponent<Button>()) b->onClick.addListener(owner, std::move(press));
    if (volume) volume->addComponent<bedTrigger>()->button = button;
}

// ---- The revolving bookcase ---------------------------------------------------------------------

// The bookcase turns about its middle: still for the first second while the catch lets go, a quarter
// turn, five seconds standing across the opening (a way past on either side of it), then the second
// quarter, showing its other face where it stood.
void wireBookcase(Wiring& w) {
    GameObject* ctl = w.need("snurrDoorControll", "snurrDoorControll");
    GameObject* door = w.need("snurrDoor", "snurrDoor");
    if (!ctl || !door) return;
    // Shelves of books on both faces, turning with it: from either side it is a bookcase.
    {
        Builder shelves(w.scene(), door);
        const Vec3 o = door->transform().position();
        const Opts board = visual(dim(wood({0.36f, 0.24f, 0.15f, 1}), 0.9f));
        const Vec4 spines[] = {{0.45f, 0.12f, 0.10f, 1}, {0.15f, 0.25f, 0.14f, 1}, {0.42f, 0.34f, 0.18f, 1},
                               {0.14f, 0.16f, 0.30f, 1}, {0.30f, 0.20f, 0.12f, 1}, {0.50f, 0.44f, 0.34f, 1}};
        int k = 0;
        for (int level = 0; level < 5; level++) {
            const float y = 0.15f + 0.95f * static_cast<float>(level);
            shelves.box("snurrDoorShelf", around(o + Vec3(0, y, 0), {0.62f, 0.05f, 2.3f}), board);
            if (level == 4) break;
            for (float face : {-1.0f, 1.0f}) {
                float z = -1.05f;
                while (z < 1.0f) {
                    const float width = 0.09f + 0.03f * static_cast<float>((k * 7) % 4);
                    const float height = 0.55f + 0.05f * static_cast<float>((k * 5) % 5);
                    shelves.box("snurrDoorBook",
                                around(o + Vec3(face * 0.285f, y + 0.025f + height * 0.5f, z + width * 0.5f),
                                       {0.07f, height, width - 0.01f}),
                                visual(plain(spines[k % 6])));
                    z += width;
                    k++;
                }
            }
        }
    }
    auto* c = ctl->addComponent<snurrDoorControll>();
    c->snurrDoor = door;
    c->snurrDoorLjud = soundObject(w.need("snurrDoorLjud", "snurrDoorLjud"), grindLoop("bookcaseGrind", 240), true);
    animationOn(door)->addClip(
        ClipBuilder(snurrDoorControll::kClip, 12.0f)
            .once()
            .rotation("", {{0, {0, 0, 0}}, {1, {0, 0, 0}}, {4, {0, 90, 0}}, {9, {0, 90, 0}}, {12, {0, 180, 0}}}));
    Ref<snurrDoorControll> ref(c);
    buttonIn(w.need("snurrDoorButton", "snurrDoorButton"), w.need("SnurrDoorButtonTrigger", "SnurrDoorButtonTrigger"),
             c, [ref] {
                 if (snurrDoorControll* s = ref.get()) s->playerClickButton();
             });
}

// ---- The tunnel's slab, the window board, the chain ----------------------------------------------

void wireTunnelLock(Wiring& w) {
    GameObject* slab = w.need("TunnelLock", "TunnelLock");
    if (!slab) return;
    // A body of its own, so that its volume (a child) tells the slab who comes.
    kinematicBody(slab, 50);
    auto* m = slab->addComponent<moveTunnellock>();
    m->ObjectLjud = grindLoop("tunnelSlab", 180);
    soundSource(slab, nullptr, false);
    // It slides east into the tunnel's side in 3 s.
    const Vec3 at = slab->transform().localPosition();
    animationOn(slab)->addClip(
        ClipBuilder(moveTunnellock::kClip, 3.0f).once().position("", {{0, at}, {3.0f, at + Vec3(2.7f, 0, 0)}}));
}

void wireFallingThings(Wiring& w) {
    if (GameObject* board = w.need("rivNerTavla", "rivNerTavla")) {
        auto* t = board->addComponent<rivNerTavla>();
        t->rb = kinematicBody(board, 2);
        t->pushPower = 3;
        t->pushSound = sounds::get("thud_soft");
        soundSource(board, nullptr, false);
    }
    if (GameObject* chain = w.need("rivNerObject", "rivNerObject")) {
        // The chain's own collider: from its hook under the ceiling down to its end.
        auto* box = chain->addComponent<BoxCollider>();
        box->setCenter({0, 0.45f, 0});
        box->setSize({0.2f, 1.1f, 0.2f});
        chain->addComponent<rivNerObject>()->rb = kinematicBody(chain, 3);
    }
}

// ---- The pressure plates and the sliding door ---------------------------------------------------

void wireSlidingDoor(Wiring& w) {
    GameObject* leaf = w.need("doorSlide", "doorSlide");
    if (!leaf) return;
    leaf->addComponent<doorSlide>();
    soundSource(leaf, grindLoop("slideDoorGrind", 320), true);
    for (const char* name : {"tryckplatta", "tryckplattaInside"}) {
        GameObject* plate = w.need(name, "tryckplatta");
        if (!plate) continue;
        auto* t = plate->addComponent<tryckplatta>();
        t->slideDoor = leaf;
        t->soundHolder = leaf;
        t->tryckplattaLjud = sounds::get("lock_click");
    }
}

// ---- The workshop's bench of mechanisms ---------------------------------------------------------

struct Bench {
    Engine& engine;
    Scene& scene;
    Wiring& w;
    Builder b;
};

// The cog on the bench's west end: each press of its button turns it a little over a quarter.
void buildCog(Bench& k) {
    GameObject* cog = k.b.group("Kugg", {28.2f, -5.35f, 20});
    Builder c = k.b.under(cog);
    const Opts iron = visual(darkIron());
    const Vec3 o = cog->transform().position();
    // Built face-on along z; the cog stands turned (0, -90, z), so its face looks west.
    turnedCylinder(c, "KuggWheel", o, 0.45f, 0.12f, {90, 0, 0}, iron);
    turnedCylinder(c, "KuggHub", o, 0.12f, 0.3f, {90, 0, 0}, visual(metal()));
    for (int i = 0; i < 10; i++) {
        const float a = 36.0f * i;
        const float r = a * 3.14159265f / 180;
        c.turnedBox("KuggTooth", o + Vec3(std::cos(r) * 0.52f, std::sin(r) * 0.52f, 0), {0.16f, 0.14f, 0.12f},
                    {0, 0, a}, iron);
    }
    auto* spin = cog->addComponent<kuggSpin>();
    spin->speed = 90;
    GameObject* volume = k.b.trigger("kuggButtonTrigger", R(25.9f, 28.4f, F, F + 4, 18.5f, 21.5f));
    Ref<kuggSpin> ref(spin);
    GameObject* sound = k.b.under(cog).point("kuggSound", o);
    soundSource(sound, sounds::get("drawer_close"), false, 0.7f);
    Ref<AudioSource> src(sound->getComponent<AudioSource>());
    buttonIn(k.w.need("kuggButton", "kuggButton"), volume, spin, [ref, src] {
        if (kuggSpin* s = ref.get()) s->spinnTimer();
        if (AudioSource* a = src.get()) a->play();
    });
}

// The sliding tiles on the bench's top: eight in a three-by-three frame, the north-east cell free.
// The frame's pieces are tagged "platta" like the tiles, so that no tile slides off the board.
void buildTiles(Bench& k) {
    const Vec3 centre{31.0f, -4.5f, 20};
    GameObject* board = k.b.group("PlattaBoard", centre);
    Builder bb = k.b.under(board);
    const float cell = plattaflyttas::kCell;
    const Opts frame = prop(dim(oldWood(), 0.7f), "platta");
    for (int i = -2; i <= 2; i++)
        for (int j = -2; j <= 2; j++) {
            if (std::abs(i) < 2 && std::abs(j) < 2) continue;
            const Vec3 p = centre + Vec3(i * cell, 0.06f, j * cell);
            bb.box("PlattaFrame", around(p, {0.48f, 0.12f, 0.48f}), frame);
        }
    const AudioClipPtr click = sounds::get("drawer_close");
    int n = 0;
    for (int j = 1; j >= -1; j--)
        for (int i = -1; i <= 1; i++) {
            if (i == 1 && j == 1) continue;  // the free cell
            n++;
            const Vec3 p = centre + Vec3(i * cell, 0.04f, j * cell);
            const float shade = 0.55f + 0.05f * static_cast<float>(n);
            GameObject* tile = bb.box("Platta" + std::to_string(n), around(p, {0.46f, 0.08f, 0.46f}),
                                      prop(plain({shade, shade * 0.85f, shade * 0.6f, 1}), "platta"));
            kinematicBody(tile, 0.5f);
            auto* t = tile->addComponent<plattaflyttas>();
            t->flyttaPlatta = click;
            // A pip per tile, so that the order can be read: n dots along the tile's south edge.
            for (int d = 0; d < n; d++)
                bb.under(tile).box("PlattaPip",
                                   around(p + Vec3(-0.18f + 0.05f * d, 0.045f, -0.15f), {0.03f, 0.01f, 0.03f}),
                                   visual(plain({0.1f, 0.08f, 0.06f, 1})));
            Builder tb = bb.under(tile);
            const float h = 0.1f;
            GameObject* u = tb.trigger("TriggerU", around(p + Vec3(0, 0, -cell), {h, h, h}));
            GameObject* r = tb.trigger("TriggerH", around(p + Vec3(-cell, 0, 0), {h, h, h}));
            GameObject* d = tb.trigger("TriggerN", around(p + Vec3(0, 0, cell), {h, h, h}));
            GameObject* l = tb.trigger("TriggerV", around(p + Vec3(cell, 0, 0), {h, h, h}));
            u->addComponent<TriggerU>()->plattaU = tile;
            r->addComponent<TriggerH>()->plattaH = tile;
            d->addComponent<TriggerN>()->plattaN = tile;
            l->addComponent<TriggerV>()->plattaV = tile;
        }
    auto* mover = board->addComponent<movePlatta>();
    GameObject* button = k.w.need("plattaButton", "plattaButton");
    mover->button = button;
    Ref<movePlatta> ref(mover);
    buttonIn(button, nullptr, mover, [ref] {
        if (movePlatta* m = ref.get()) m->pressButton();
    });
}

// A plate screwed to the bench's south face; the screwdriver's button takes out its two screws.
void buildBenchPlate(Bench& k) {
    const Vec3 c{29.6f, -5.4f, 19.2f};
    GameObject* plate = k.b.box("Skruvplatta", around(c, {0.9f, 0.9f, 0.06f}), prop(metal({0.5f, 0.48f, 0.42f, 1})));
    kinematicBody(plate, 2);
    auto* s = plate->addComponent<skruvplatta>();
    const Opts head = visual(metal({0.75f, 0.72f, 0.6f, 1}));
    Builder pb = k.b.under(plate);
    s->Screw1 =
        turnedCylinder(pb, "SkruvplattaScrew1", c + Vec3(-0.35f, 0.35f, -0.05f), 0.05f, 0.05f, {90, 0, 0}, head);
    s->Screw2 =
        turnedCylinder(pb, "SkruvplattaScrew2", c + Vec3(0.35f, -0.35f, -0.05f), 0.05f, 0.05f, {90, 0, 0}, head);
    GameObject* volume = k.b.trigger("skruvButtonTrigger", R(28.6f, 30.6f, F, F + 4, 17.6f, 19.2f));
    auto* sb = volume->addComponent<skruvButton>();
    sb->plate = plate;
    Ref<skruvButton> ref(sb);
    buttonIn(k.w.need("skruvButton", "skruvButton"), volume, sb, [ref] {
        if (skruvButton* b = ref.get()) b->unscrewNext();
    });
}

// The beam lock by the south wall: a beam bars a shallow niche with a ball in it; the crate pushed
// east onto the plate in front of it is the weight that lifts the beam, and the ball rolls out down the
// niche's tilted floor. A ball that ends in the flooded corner is put back in the niche.
void buildBeamLock(Bench& k) {
    const Opts wall = solid(dim(stone(), 0.7f), "walls");
    k.b.box("BalkNiche", R(28.85f, 29.0f, F, F + 2.2f, 10.15f, 10.9f), wall);
    k.b.box("BalkNiche", R(31.0f, 31.15f, F, F + 2.2f, 10.15f, 10.9f), wall);
    k.b.box("BalkNiche", R(28.85f, 31.15f, F + 2.2f, F + 2.4f, 10.15f, 10.9f), wall);
    k.b.turnedBox("BalkNicheFloor", {30, F + 0.12f, 10.5f}, {2.0f, 0.1f, 0.8f}, {8, 0, 0},
                  solid(dim(stone(), 0.6f), "floor"));
    GameObject* spawn = k.b.point("kuggSpawnPoint", {30, F + 0.6f, 10.45f});
    GameObject* ball = k.b.sphere("Kula", {30, F + 0.5f, 10.45f}, 0.28f, prop(metal({0.55f, 0.5f, 0.35f, 1}), "kugg"));
    looseBody(ball, 1);

    GameObject* beam = k.b.point("BalkLock", {28.95f, F + 1.0f, 11.1f});
    k.b.under(beam).box("BalkLockBeam", R(28.95f, 31.25f, F + 0.88f, F + 1.12f, 11.0f, 11.2f),
                        visual(dim(oldWood(), 0.6f)));
    Opts unseen = solid(dim(oldWood(), 0.6f), "Untagged", NavArea::None);
    unseen.visible = false;
    GameObject* blocker = k.b.box("balkCollider", R(29.0f, 31.0f, F, F + 2.2f, 10.9f, 11.0f), unseen);
    auto* lock = beam->addComponent<balkLockWeight>();
    lock->balkCollider = blocker;
    lock->speedUp = 2.5f;
    lock->speedDown = 4.0f;
    lock->wipZ = 75;  // swung up about its west end

    GameObject* weight = k.b.box("balkWeight", R(27.2f, 28.1f, F, F + 0.9f, 12.2f, 13.1f), prop(dim(oldWood(), 0.85f)));
    looseBody(weight, 6)->setFreezeRotation(true);
    GameObject* place = k.b.trigger("balkWeightPlace", R(30.8f, 32.4f, F, F + 1.0f, 11.9f, 13.4f));
    k.b.box("balkWeightPlate", R(30.8f, 32.4f, F, F + 0.04f, 11.9f, 13.4f), visual(metal({0.4f, 0.38f, 0.34f, 1})));
    auto* p = place->addComponent<balkWeightPlace>();
    p->balkLock = beam;
    p->weight = weight;

    GameObject* catcher = k.b.trigger("SafeSpawnKugg", R(34.2f, 40, F, F + 0.6f, 10.5f, 15));
    catcher->addComponent<SafeSpawnKugg>()->SpawnPoint = spawn;
}

// A raft across the flooded corner, going to and fro on its own and carrying the player. It floats
// low, so that a foot steps onto it from the flooded floor.
void buildMovingPlatform(Bench& k) {
    const float top = F + 0.12f;
    GameObject* raft =
        k.b.box("MovingPlatform", R(34.4f, 36.0f, top - 0.1f, top, 11.9f, 13.5f), prop(dim(oldWood(), 0.8f)));
    kinematicBody(raft, 20);
    const Vec3 a = raft->transform().position();
    k.b.under(raft).trigger("MovingPlatformTrigger", R(34.5f, 35.9f, top, top + 1.5f, 12.0f, 13.4f));
    GameObject* sound = k.b.under(raft).point("MovingPlatformSound", a);
    auto* m = raft->addComponent<MovingPlatform>();
    m->points = {a, a + Vec3(3.8f, 0, 0)};
    m->speed = 1.2f;
    m->delay_time = 2.5f;
    m->automatic = true;
    m->soundHolder = soundObject(sound, grindLoop("raftGrind", 420), true);
}

// A turntable on the floor by the boiler, always turning, once in 20 s.
void buildSpinningPlatform(Bench& k) {
    // As low as a foot steps up without thinking.
    GameObject* disc =
        k.b.cylinder("SpinningPlatform", {30.5f, F, 25}, 1.2f, 0.12f, solid(metal({0.38f, 0.36f, 0.33f, 1})));
    k.b.under(disc).box("SpinningPlatformMark", R(30.4f, 30.6f, F + 0.12f, F + 0.14f, 24, 26),
                        visual(plain({0.7f, 0.6f, 0.2f, 1})));
    k.b.under(disc).trigger("SpinningPlatformTrigger", R(29.5f, 31.5f, F + 0.12f, F + 1.6f, 24, 26));
    kinematicBody(disc, 30);
    disc->addComponent<SpinningPlatform>();
    Animation* an = animationOn(disc);
    an->addClip(ClipBuilder("SpinningPlatformTurn", 20.0f)
                    .loop()
                    .linear()
                    .rotation("", {{0, {0, 0, 0}}, {10, {0, 180, 0}}, {20, {0, 360, 0}}}));
    an->playAutomatically = true;
    an->defaultClip = "SpinningPlatformTurn";
}

void buildBench(Bench& k) {
    GameObject* g = k.b.group("MechanismBench");
    Bench in{k.engine, k.scene, k.w, k.b.under(g)};
    in.b.box("MechanismBenchTop", R(28.4f, 32.4f, F, F + 2.0f, 19.25f, 20.75f), solid(dim(oldWood(), 0.8f)));
    buildCog(in);
    buildTiles(in);
    buildBenchPlate(in);
    buildBeamLock(in);
    buildMovingPlatform(in);
    buildSpinningPlatform(in);
}

// The woodshed's vent cover, held by four screws on its north wall.
void buildShedPlate(Bench& k) {
    const Vec3 c{10.5f, 2.2f, 43.45f};
    GameObject* plate =
        k.b.box("SkruvplattaOutside", around(c, {1.0f, 1.0f, 0.06f}), prop(metal({0.45f, 0.45f, 0.40f, 1})));
    kinematicBody(plate, 2);
    auto* s = plate->addComponent<skruvplattaOutside>();
    const Opts head = visual(metal({0.75f, 0.72f, 0.6f, 1}));
    Builder pb = k.b.under(plate);
    Ref<GameObject>* screws[] = {&s->Screw1, &s->Screw2, &s->Screw3, &s->Screw4};
    const Vec2 at[] = {{-0.4f, 0.4f}, {0.4f, 0.4f}, {0.4f, -0.4f}, {-0.4f, -0.4f}};
    for (int i = 0; i < 4; i++)
        *screws[i] = turnedCylinder(pb, "SkruvplattaOutsideScrew" + std::to_string(i + 1),
                                    c + Vec3(at[i].x, at[i].y, -0.05f), 0.05f, 0.05f, {90, 0, 0}, head);
    k.b.box("SkruvplattaOutsideVent", R(10.1f, 10.9f, 1.8f, 2.6f, 43.47f, 43.5f),
            visual(plain({0.05f, 0.05f, 0.05f, 1})));
    GameObject* volume = k.b.trigger("skruvButtonOutsideTrigger", R(9, 12, 0, 4, 41.6f, 43.5f));
    auto* sb = volume->addComponent<skruvButton>();
    sb->plate = plate;
    Ref<skruvButton> ref(sb);
    buttonIn(k.w.need("skruvButtonOutside", "skruvButtonOutside"), volume, sb, [ref] {
        if (skruvButton* b = ref.get()) b->unscrewNext();
    });
}

// The revolving bookcase seen from the library as it turns, lit by a lantern set down for the look.
class BookcasePreview : public Behaviour {
public:
    void start() override {
        GameObject* player = scene().find("Player");
        if (!player) return;
        player->transform().setPosition({8.3f, kGround + rig::restingOriginAboveFloor(), 23.6f});
        player->transform().setRotation(euler(0, 46, 0));
        if (GameObject* cam = scene().find("Main Camera")) cam->transform().setLocalEulerAngles({6, 0, 0});
        GameObject* lantern = scene().createObject("PreviewLantern");
        lantern->transform().setPosition({10.2f, 4.4f, 26.2f});
        auto* l = lantern->addComponent<Light>();
        l->color = {1.0f, 0.8f, 0.55f};
        l->intensity = 1.6f;
        l->range = 9;
        if (GameObject* ctl = scene().find("snurrDoorControll"))
            if (auto* c = ctl->getComponent<snurrDoorControll>()) c->playerClickButton();
    }
};

}  // namespace

void registerMechanismPreviews(Engine& engine) {
    engine.app().registerScene("Bookcase", [](Engine& e) {
        buildHouse(e);
        Scene& s = e.scene();
        Scene::BuildScope scope(s);
        clearTheDay(s, {"JoystickParent", "ScreenSwipe", "optionButton"});
        if (GameObject* gc = s.find("GameController")) gc->addComponent<BookcasePreview>();
    });
}

void wireMechanisms(Engine& engine) {
    Scene& scene = engine.scene();
    Scene::BuildScope scope(scene);
    Wiring w(scene);
    wireBookcase(w);
    wireTunnelLock(w);
    wireFallingThings(w);
    wireSlidingDoor(w);
    GameObject* c5 = w.need("C5", "C5");
    GameObject* shed = w.need("Woodshed", "Woodshed");
    if (c5) {
        Bench k{engine, scene, w, Builder(scene, c5)};
        buildBench(k);
    }
    if (shed) {
        Bench k{engine, scene, w, Builder(scene, shed)};
        buildShedPlate(k);
    }
    materialise(engine);
}

}  // namespace moat::house
