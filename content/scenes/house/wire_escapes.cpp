/*
 * Finishes the built house by fitting its ways out and the props around them: the gate film, the
 * car, the crate, the crow and bats, the floor volumes, the plank, the remote and the places of
 * use at the car. wireEscapes runs one function for each of these inside a single build scope, and
 * they look objects up by name, add game components and hand those components to one another. The
 * game controller is the shared hub: wireCar puts checkTheCar on it, and wireCarPlaces reads that
 * component back, so their order matters. Callbacks that run later hold a Ref to their target and
 * test it, because the Finder and its references are gone by then. At the end, three preview
 * scenes build the same house and start the gate film, the car drive or the view of the crow's
 * nest.
 */
#include "content/scenes/house/wire_escapes.h"

#include <cmath>
#include "engine/platform/source_location.h"
#include <string_view>
#include <vector>
#include <memory>
#include <string>
#include <utility>

#include "engine/render/primitives.h"
#include "content/assets/sounds/sound_bank.h"
#include "content/assets/sounds/synth.h"
#include "content/assets/sprites/sprites.h"
#include "content/assets/textures/textures.h"
#include "content/characters/body.h"
#include "content/characters/characters.h"
#include "content/prefabs/player_rig.h"
#include "content/scenes/house/areas.h"
#include "content/scenes/house/furniture.h"
#include "content/scenes/wiring.h"
#include "engine/anim/animation.h"
#include "engine/anim/clip.h"
#include "engine/core/app.h"
#include "engine/core/engine.h"
#include "content/scenes/house/house.h"
#include "content/scenes/house/previews.h"
#include "engine/audio/audio.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "game/enemies/crow.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "game/items/inventory_system.h"
#include "game/items/pick_up_system.h"
#include "game/items/places_of_use.h"
#include "game/items/plank_remote.h"
#include "game/player/floor_tracking.h"
#include "game/player/fps_controller.h"
#include "game/props/disable_text.h"
#include "game/props/fireplace_timer.h"
#include "game/props/self_disable.h"
#include "game/props/wood_box.h"
#include "game/run/bed_trigger.h"
#include "game/run/end_day.h"
#include "game/run/escapes.h"
#include "game/run/player_caught_under_bed.h"
#include "game/run/start_new_day.h"
#include "game/world/car.h"
#include "game/world/open_doors_system.h"

namespace moat::house {

namespace {

using characters::part;

// The checked look-ups of this file: `need` for what the house builds, `maybe` for what it may lack.
struct Finder {
    // Both members are references, so a Finder must not outlive the Wiring and Scene it was made
    // from. It lives on the stack of wireEscapes; a lambda that is stored for later must therefore
    // capture Refs and not the Finder.
    Wiring& w;
    Scene& s;
    // The location is a default argument so that it stands for the place that asked. The `find`
    // lambdas further down take the same default and pass it on, otherwise their look-ups would
    // all name the lambda's own line.
    GameObject* need(std::string_view name, SourceLocation at = SourceLocation::current()) {
        return w.need(name, name, at);
    }
    GameObject* maybe(std::string_view name) { return w.maybe(name, name); }
    // For names that several objects share, such as "BrickWall" or the storey volumes.
    std::vector<GameObject*> needAll(std::string_view name, SourceLocation at = SourceLocation::current()) {
        return w.needAll(name, name, at);
    }
};
using characters::detail::MeshMaker;

// The car's runs, along the garage's length (its root's z): at rest under the bonnet, backed up to
// the tyre stack, run up to the shutter, and out on the causeway beyond the broken arch.
constexpr float kCarRest = 49.5f;
constexpr float kCarBack = 48.5f;   // the tail at z 44, in the back sensor
constexpr float kCarFront = 55.1f;  // the nose at z 59.6, in the front sensor and against the shutter
constexpr float kCarOut = 68.0f;    // on the causeway, short of the film's camera
// Shared by the two reverse clips and the forward one. From 48.5 to 55.1 the car covers 6.6 units
// in 1.6 s, about 4 units a second. CarDrivePreview's waits are written out by hand and must stay
// longer than this.
constexpr float kRunSeconds = 1.6f;
// Also the time of the last key of CarEscape, whose middle key is fixed at 1.2 s, so this must
// stay above 1.2.
constexpr float kEscapeSeconds = 3.0f;

// Reuses the component if there is one, so clips added by different callers collect on the same
// Animation. The object must not be null.
Animation* animationOn(GameObject* o) {
    if (Animation* a = o->getComponent<Animation>()) return a;
    return o->addComponent<Animation>();
}

// A sound that plays when its object is shown (the car's and the crow's sound objects).
GameObject* soundObject(Scene& s, const std::string& name, GameObject* parent, Vec3 at, AudioClipPtr clip, bool loop,
                        float volume, float spatial = 0) {
    // Without a parent the object goes to the top of the scene, as the escape music does. The
    // position is set after parenting and is meant in house coordinates, so a sound under the car
    // starts at that place and then rides along.
    GameObject* o = s.createObject(name, parent ? &parent->transform() : nullptr);
    o->transform().setPosition(at);
    auto* src = o->addComponent<AudioSource>();
    src->setClip(std::move(clip));
    src->setLoop(loop);
    src->setVolume(volume);
    src->setSpatialBlend(spatial);
    src->setMinDistance(3);
    src->setMaxDistance(40);
    src->playOnAwake = true;
    // With playOnAwake set, showing the object is what starts the sound. It has to be hidden again
    // before showing it can start the sound another time.
    o->setActive(false);
    return o;
}

// ---- the car's sounds ------------------------------------------------------------------------------

// An engine's note: a buzzing pulse at `hz` (sliding to `hz1`) with its rattle, `len` seconds.
synth::Buffer engineNote(const char* seed, double len, float hz, float hz1, float gain) {
    // The noise is seeded from the name, so a clip comes out the same on each run, while two clips
    // with different names get different rattles.
    synth::Rng rng = synth::Rng::forName(seed);
    synth::Buffer b = synth::silence(len);
    // The loudness stays flat over the whole length; fades are left to the callers, because the
    // looping idle must not have one.
    auto env = [](float) { return 1.0f; };
    synth::addSweep(b, 0, len, hz, hz1, 0.5f, env);
    // The second and third harmonics give the buzz, each weaker than the one below: an idle at 38
    // Hz also sounds at 76 and 114 Hz. They slide with the base note, as both ends are multiplied
    // alike.
    synth::addSweep(b, 0, len, hz * 2, hz1 * 2, 0.3f, env);
    synth::addSweep(b, 0, len, hz * 3, hz1 * 3, 0.15f, env);
    // The noise is made as long as the note, cut above 400 Hz so that it rumbles instead of
    // hissing, and mixed in at half strength.
    synth::Buffer rattle = synth::brownNoise(rng, b.size());
    synth::lowpass(rattle, 400);
    synth::mixInto(b, rattle, 0, 0.5f);
    // Saturating changes the peak level, so normalising has to come after it for `gain` to set the
    // final loudness.
    synth::saturate(b, 2.2f);
    synth::normalize(b, gain);
    return b;
}

// This clip is looped, so it has no fades and no slide. At 38 Hz for 2.0 s the note runs through
// 76 whole cycles, and its harmonics through 152 and 228, so the tone ends where it began; another
// length or pitch should keep whole cycles to avoid a click.
AudioClipPtr engineIdle() {
    synth::Buffer b = engineNote("carIdle", 2.0, 38, 38, 0.6f);
    return makeClip("carIdle", std::move(b), synth::kRate);
}

// The note climbs from 14 to 40 Hz in 1.4 s, ending near the idle's 38 Hz so that the two join
// without a jump in pitch.
AudioClipPtr engineStart() {
    // The starter's whine, a cough, and the engine catching.
    synth::Buffer b = engineNote("carStart", 1.4, 14, 40, 0.7f);
    synth::fadeIn(b, 0.1);
    synth::fadeOut(b, 0.3);
    return makeClip("carStart", std::move(b), synth::kRate);
}

// The name serves as both seed and clip name. The note rises from 42 Hz to `to` (75 for forward,
// 62 for reverse) and lasts 2.2 s, longer than the 1.6 s run; its fade starts at 1.8 s, when the
// car has already arrived.
AudioClipPtr engineRev(const char* name, float to) {
    synth::Buffer b = engineNote(name, 2.2, 42, to, 0.75f);
    synth::fadeOut(b, 0.4);
    return makeClip(name, std::move(b), synth::kRate);
}

// The note sinks from 36 Hz, just under the idle, to 8 Hz, and the fade over the last 0.5 of its
// 0.9 s hides the stop.
AudioClipPtr engineOff() {
    synth::Buffer b = engineNote("carOff", 0.9, 36, 8, 0.55f);
    synth::fadeOut(b, 0.5);
    return makeClip("carOff", std::move(b), synth::kRate);
}

// ---- the cracked wall ------------------------------------------------------------------------------

// The arch's bricks with cracks running from the middle: a few for the first hit, many for the
// second.
ImagePtr crackedBrick(const char* name, int cracks) {
    // Without the brick texture the result is null, and the front sensor then receives no cracked
    // image. Otherwise each crack is a random walk from the image's middle that darkens the pixels
    // it crosses.
    ImagePtr base = textures::get("brick");
    if (!base) return nullptr;
    // The cracks go on a copy, so the image that textures::get returned keeps its plain bricks.
    auto img = std::make_shared<Image>(*base);
    img->name = name;
    // The copy brought the base's serial along; a new one keeps the two images apart.
    img->serial = newImageSerial();
    synth::Rng rng = synth::Rng::forName(name);
    auto dark = [&](int x, int y) {
        // Wraps the crack round the edge of the image, which also keeps the pixel access in
        // bounds. The second modulo is needed because % keeps the sign in C++: at a width of 256,
        // -3 gives -3, then 253, then 253.
        x = (x % img->width + img->width) % img->width;
        y = (y % img->height + img->height) % img->height;
        uint8_t* p = img->pixel(x, y);
        // Colour only, the fourth channel is left alone. A pixel crossed twice goes darker again,
        // for example 200, 40, 8, so the cracks are deepest where they overlap near the middle.
        for (int c = 0; c < 3; c++) p[c] = static_cast<uint8_t>(p[c] / 5);
    };
    for (int k = 0; k < cracks; k++) {
        float x = img->width * 0.5f, y = img->height * 0.5f;
        // The cracks start evenly spread round the circle and each is nudged by up to 0.3 radians.
        // With four of them the base angles are 0, 1.57, 3.14 and 4.71. The loop does not run for
        // a count of zero, so the division is never by zero.
        float a = 6.2832f * k / cracks + rng.range(-0.3f, 0.3f);
        // Each crack gets its own length of 40 to about 100 steps. A step moves two pixels and
        // darkens two neighbours, which gives a slightly broken line instead of a solid stroke.
        const int steps = 40 + static_cast<int>(rng.range(0, 60));
        for (int i = 0; i < steps; i++) {
            a += rng.range(-0.45f, 0.45f);
            x += std::cos(a) * 2;
            y += std::sin(a) * 2;
            dark(static_cast<int>(x), static_cast<int>(y));
            dark(static_cast<int>(x) + 1, static_cast<int>(y));
        }
    }
    img->version++;
    return img;
}

// ---- the gate escape -------------------------------------------------------------------------------

void wireGateEscape(Finder& L, GameObject* gc) {
    // CheckExitDoors goes on the game controller and is handed what the gate film needs, from the
    // enemies and their stand points to the on-screen controls and music. A pointer that is
    // followed here is tested first, so a missing object costs only the pieces that hang on it.
    Scene& s = L.s;
    auto find = [&](const char* n, SourceLocation at = SourceLocation::current()) { return L.need(n, at); };
    auto* exits = gc->addComponent<CheckExitDoors>();
    exits->gameController = gc;
    exits->blackScreen = find("blackScreen");
    if (GameObject* f = find("blackScreenFade")) exits->blackScreenFade = f->getComponent<Graphic>();
    exits->CongratulationsText = find("CongratulationsText");
    // Unlike the black screen's fade, this graphic may sit on a child of the named object, so the
    // children are searched too.
    if (GameObject* f = find("CongratulationsTextFade")) exits->CongratulationsTextFade = f->getComponentInChildren<Graphic>(true);
    exits->player = find("Player");
    GameObject* brimla = find("BrimlaParent");
    GameObject* granpa = find("GranpaParent");
    GameObject* vorthessa = find("Vorthessa");
    exits->brimla = brimla;
    exits->granpa = granpa;
    exits->vorthessa = vorthessa;
    // The parts are looked up inside each enemy and not in the whole scene, because brimla and
    // granpa each have an "animationHolder".
    if (brimla) {
        exits->brimlaBone = part(brimla, "brimlaBone");
        exits->brimlaAnim = part(brimla, "animationHolder");
    }
    if (granpa) {
        exits->granpaBone = part(granpa, "granpaBone");
        exits->granpaAnim = part(granpa, "animationHolder");
    }
    if (vorthessa) {
        exits->vorthessaTexture = part(vorthessa, "vorthessaTexture");
        exits->hairTexture = part(vorthessa, "hairTexture");
    }
    exits->KnarrGolv = find("KnarrGolv");
    exits->ammo_1 = find("ammo_1");
    exits->ammo_2 = find("ammo_2");
    exits->ammo_3 = find("ammo_3");
    exits->ammo_4 = find("ammo_4");
    exits->joystick = find("JoystickParent");
    exits->swipe = find("ScreenSwipe");
    exits->pickUpButton = find("PickUpHolder");
    exits->openDoorButton = find("DoorHolder");
    exits->optionButton = find("optionButton");
    exits->crouchButton = find("playerHukaKnappParent");
    exits->gunButton = find("shootButtonHolder");
    exits->stoneImages = find("stoneImages");
    exits->handObjects = find("handObjects");
    exits->lockpickPic = find("lockpickButtonHolder");
    exits->bloodScreen = find("bloodScreenTexture");
    exits->MusicHolder = find("musicHolder");
    exits->HuntMusicHolder = find("BrimlaHuntMusicHolder");
    exits->doorIsLockedText = find("doorIsLockedText");
    exits->YouCantLeaveYetText = find("YouCantLeaveYetText");
    exits->brimlaStandPoint = find("brimlaStandPoint");
    exits->granpaStandPoint = find("granpaStandPoint");
    exits->vorthessaStandPoint = find("vorthessaStandPoint");
    // The gate's own stand points: the garage's film has points of the same names.
    if (GameObject* pts = find("GateEscapeScenePoints")) {
        // These replace the three points found by name alone just above. If the group is missing,
        // those earlier finds stay in use.
        exits->brimlaStandPoint = part(pts, "brimlaStandPoint");
        exits->granpaStandPoint = part(pts, "granpaStandPoint");
        exits->vorthessaStandPoint = part(pts, "vorthessaStandPoint");
    }

    // The film's scenery: a camera on the road looking back over the lowered bridge at the open gate
    // and the three who stand behind it, with the gate lamp and a little moonlight on them.
    GameObject* film = s.createObject("GateEscapeScene");
    if (GameObject* at = find("gateFilmCamera")) {
        GameObject* cam = s.createObject("GateEscapeCamera", &film->transform());
        // The marker gives only the position; the direction comes from the fixed point that the
        // camera looks at, so turning the marker changes nothing.
        cam->transform().setPosition(at->transform().position());
        cam->transform().lookAt({20, 2.8f, -36});
        auto* c = cam->addComponent<Camera>();
        c->fieldOfView = 38;
        c->nearClipPlane = 0.1f;
        c->farClipPlane = 200;
        // One above the driver's view in the car, which has depth 1.
        c->depth = 2;
    }
    GameObject* glow = s.createObject("GateEscapeLight", &film->transform());
    glow->transform().setPosition({20, 6, -42});
    auto* light = glow->addComponent<Light>();
    light->type = LightType::Point;
    light->color = {0.75f, 0.78f, 0.9f};
    light->intensity = 0.9f;
    light->range = 16;
    // The camera and the light both hang under this one object, so a single switch shows or hides
    // the whole set.
    film->setActive(false);
    exits->GateEscapeScene = film;
    exits->EscapeMusic = soundObject(s, "EscapeMusic", nullptr, {}, sounds::get("music_teddy"), true, 0.5f);

    if (GameObject* v = find("escapeTrigger")) v->addComponent<escapeGateTrigger>()->gameController = gc;
    // The rattled gate's hint goes 3 s later, by the exit doors' own timer.
    if (GameObject* holder = find("DoorHolder"))
        if (auto* ods = holder->getComponent<OpenDoorsSystem>()) {
            // The callback lives in the door system, not in the exit doors, so it holds a Ref and
            // does nothing once the component is gone.
            Ref<CheckExitDoors> ref(exits);
            ods->links.gateRattled = [ref] {
                if (CheckExitDoors* e = ref.get()) {
                    e->textOn = true;
                    // Setting the timer back on each rattle gives the hint its full time again,
                    // even if it was already showing.
                    e->texttimer = 0;
                }
            };
        }
    // The gate's groan as the door button swings it wide for the way out.
    if (GameObject* groan = find("gateOpenSound")) {
        // The door creak at pitch 0.6 sounds like something far heavier than a room door. It
        // starts when the object is shown, and disableScript is given 3 s to put the object away
        // again.
        auto* src = groan->addComponent<AudioSource>();
        src->setClip(sounds::get("door_creak"));
        src->setSpatialBlend(1);
        src->setMinDistance(4);
        src->setMaxDistance(50);
        src->setPitch(0.6f);
        src->playOnAwake = true;
        groan->addComponent<disableScript>()->time = 3;
    }
}

// ---- the car ---------------------------------------------------------------------------------------

struct CarParts {
    // Null when the house has no car; the view and the camera are then null as well, and wireCar
    // stops.
    GameObject* car = nullptr;
    GameObject* view = nullptr;  // the driver's view holder (its jolts)
    GameObject* cam = nullptr;
};

// Only z changes in these clips: x and y are frozen from the car's local position at this moment,
// so the car must already stand in its place. The empty path means the object that carries the
// Animation, and the constants go in as local z.
void carClips(GameObject* car) {
    const Vec3 p = car->transform().localPosition();
    auto at = [&](float z) { return Vec3(p.x, p.y, z); };
    Animation* a = animationOn(car);
    // There are two reverse clips because a clip always starts from its own first key. This one is
    // for the first run from rest at 49.5, the next for a return from the front at 55.1; playing
    // the wrong one would make the car jump 5.6 units.
    a->addClip(ClipBuilder("CarReverse", kRunSeconds).once().smooth().position("", {{0, at(kCarRest)}, {kRunSeconds, at(kCarBack)}}));
    a->addClip(ClipBuilder("CarReverse2", kRunSeconds).once().smooth().position("", {{0, at(kCarFront)}, {kRunSeconds, at(kCarBack)}}));
    // Starts at 48.5, so it fits only a car that has backed up before.
    a->addClip(ClipBuilder("CarForward", kRunSeconds).once().smooth().position("", {{0, at(kCarBack)}, {kRunSeconds, at(kCarFront)}}));
    // Not smoothed, so the car does not slow down at the arch. It covers 9.6 units to z 58.1 in
    // the first 1.2 s, 8 units a second, and the remaining 9.9 in 1.8 s, about 5.5 a second.
    a->addClip(ClipBuilder("CarEscape", kEscapeSeconds)
                   .once()
                   .position("", {{0, at(kCarBack)}, {1.2f, at(kCarFront + 3)}, {kEscapeSeconds, at(kCarOut)}}));
}

// Adds to the car what moves with it and returns the pieces that wireCar connects. Without the car
// the parts come back empty. The new boxes are only shapes until materialise runs at the end of
// wireEscapes.
CarParts buildCar(Finder& L, Builder& b) {
    Scene& s = L.s;
    CarParts c;
    c.car = L.need("Car");
    if (!c.car) return c;
    // The car moves on its clips and carries its colliders along.
    c.car->addComponent<Rigidbody>()->setIsKinematic(true);
    carClips(c.car);
    // Boxes made through this builder become children of the car but are measured in house
    // coordinates with the car at rest. The tail is 4.5 behind the root, at z 45 for a root at
    // 49.5, so the bumper from 44.75 to 45 sits just behind it. Changing kCarRest means moving
    // these numbers too.
    Builder in = b.under(c.car);
    // The boot lid, hanging loose over the tail.
    GameObject* lid = in.box("baklucka", R(59.2f, 62.8f, 1.8f, 2.0f, 45, 46.4f), prop(metal({0.22f, 0.28f, 0.24f, 1}), "car"));
    // The lid has a body of its own but is kinematic, so it rides with the car and does not fall
    // by itself. wireCar hands it to the back sensor.
    lid->addComponent<Rigidbody>()->setIsKinematic(true);
    // The rear bumper, half off already: brushing it knocks it down.
    GameObject* bumper = in.box("CarBumper", R(59, 63, 0.45f, 0.75f, 44.75f, 45.0f), prop(metal({0.5f, 0.5f, 0.52f, 1})));
    bumper->addComponent<Rigidbody>()->setIsKinematic(true);
    if (GameObject* t = L.need("carbumberTrigger")) {
        // The trigger keeps its place in the house while it changes parent, and from then on moves
        // with the bumper, also when the car drives.
        t->transform().setParent(&bumper->transform(), true);
        t->addComponent<carbumberTrigger>()->bumper = bumper;
    }
    // The hit volumes that the sensors at either end notice; away until the car moves.
    if (GameObject* hits = part(c.car, "CarHitTriggers")) {
        for (Transform* t : hits->transform().children()) t->gameObject().setTag("car");
        hits->setActive(false);
    }
    // Its headlamps, lit once the engine runs (they ride with the engine's sound).
    for (float x : {59.6f, 62.4f}) {
        // The nose is 4.5 ahead of the root, at z 54.0 with the car at rest, so the lamps at 54.02
        // show on its front. Their x values lie 1.4 to either side of the car's middle at 61.
        GameObject* lamp = in.box("CarHeadlamp", boxAt({x, 1.2f, 54.02f}, {0.5f, 0.3f, 0.05f}, true), visual(plain({1.0f, 0.95f, 0.8f, 1})));
        // Unlit, so that the lamps look bright in a dark garage and not as dim as the walls around
        // them.
        lamp->getComponent<Shape>()->look.shader = "unlit";
    }
    // The driver's view: a holder in the seat that the crashes jolt, the camera inside it.
    c.view = s.createObject("inCar", &c.car->transform());
    // The marker "camInCar" gives the seat's pose. Without it the holder stays where it was
    // created under the car.
    if (GameObject* p = L.need("camInCar")) c.view->transform().setPositionAndRotation(p->transform().position(), p->transform().rotation());
    c.cam = s.createObject("carCam", &c.view->transform());
    c.cam->transform().setLocalPosition({0, 0, 0});
    auto* cam = c.cam->addComponent<Camera>();
    cam->fieldOfView = 70;
    // A short near plane, because the inside of the car is very close to the driver's eyes.
    cam->nearClipPlane = 0.05f;
    cam->depth = 1;
    Animation* jolt = animationOn(c.view);
    // The clips sit on the holder and move its child, so the path must match the name "carCam"
    // given above. The head is thrown 0.35 forward in 0.08 s and takes the other 0.52 s to settle.
    // Since the keys are offsets from zero, the seat's pose on the holder is untouched.
    jolt->addClip(ClipBuilder("HeadForward", 0.6f).once().position("carCam", {{0, {0, 0, 0}}, {0.08f, {0, -0.05f, 0.35f}}, {0.6f, {0, 0, 0}}}));
    jolt->addClip(ClipBuilder("HeadBackward", 0.6f).once().position("carCam", {{0, {0, 0, 0}}, {0.08f, {0, -0.05f, -0.3f}}, {0.6f, {0, 0, 0}}}));
    // Hiding the holder also turns off the camera inside it, so the driver's view does not cover
    // the player's own until he gets in.
    c.view->setActive(false);
    return c;
}

// Builds the car first, then its sounds, and then the components that refer to both: checkTheCar
// on the controller, one component on each button, the two sensors and the film cameras. Most of
// them share the same few objects, so these are looked up once at the top.
void wireCar(Finder& L, Builder& b, GameObject* gc) {
    Scene& s = L.s;
    auto find = [&](const char* n, SourceLocation at = SourceLocation::current()) { return L.need(n, at); };
    CarParts parts = buildCar(L, b);
    if (!parts.car) return;
    GameObject* startButton = find("startButton");
    GameObject* forwardButton = find("forwardButton");
    GameObject* reverseButton = find("ReverseButton");
    GameObject* door = find("insideCarButton");  // in and out by the same button
    // Looked up with maybe because the house need not have it. It is hidden since the other button
    // does both jobs.
    if (GameObject* spare = L.maybe("outOffCarButton")) spare->setActive(false);
    GameObject* options = find("optionButton");
    GameObject* garage = find("Garage");

    // House coordinates at the car's resting z of 49.5. The engine sounds placed here hang under
    // the car and travel with it.
    const Vec3 seat{60, 2.6f, 49.5f};
    GameObject* engineStartSound = soundObject(s, "engineStartSound", parts.car, seat, engineStart(), false, 0.8f);
    // Of the sounds under the car, only the idle loops; the start, stop and rev notes play once
    // each time they are shown.
    GameObject* engineOnSound = soundObject(s, "engineOnSound", parts.car, seat, engineIdle(), true, 0.6f);
    GameObject* engineOffSound = soundObject(s, "engineOffSound", parts.car, seat, engineOff(), false, 0.7f);
    GameObject* forwardSound = soundObject(s, "carForwardSound", parts.car, seat, engineRev("carForward", 75), false, 0.85f);
    GameObject* reverseSound = soundObject(s, "carReverseSound1", parts.car, seat, engineRev("carReverse", 62), false, 0.85f);
    // The crash sounds belong to the garage and not to the car, as they mark fixed places: z 59 by
    // the shutter, which the nose meets at 59.6, and z 43.5 by the tyre stack, where the tail
    // stops at 44.
    GameObject* wallCrash = soundObject(s, "crashSound", garage, {61, 2, 59}, sounds::get("crash_metal"), false, 1);
    GameObject* shutterCrash = soundObject(s, "crashSoundPort", garage, {61, 2, 59}, sounds::get("thud_heavy"), false, 1);
    GameObject* backCrash = soundObject(s, "backCrashSound", garage, {61, 1, 43.5f}, sounds::get("thud_soft"), false, 1);
    GameObject* escapeMusic = soundObject(s, "carEscapeMusic", nullptr, {}, sounds::get("music_teddy"), true, 0.5f);

    auto* car = gc->addComponent<checkTheCar>();
    car->brimla = find("BrimlaParent");
    car->startButton = startButton;
    car->forwardButton = forwardButton;
    car->reverseButton = reverseButton;
    car->outOffCarButton = door;
    car->engineStartSound = engineStartSound;
    car->engineOnSound = engineOnSound;
    car->canNotStartCarText = find("canNotStartCarText");
    car->needCarKeyText = find("needCarKeyText");
    if (startButton)
        if (auto* btn = startButton->getComponent<Button>()) {
            // The button keeps the listener, so the car is reached through a Ref and the press
            // does nothing once it is gone.
            Ref<checkTheCar> ref(car);
            btn->onClick.addListener(car, [ref] {
                if (checkTheCar* c = ref.get()) c->startCar();
            });
        }

    if (door) {
        auto* in = door->addComponent<insideCarButton>();
        in->player = find("Player");
        // Despite their names, these two receive the driver's view holder and the camera inside
        // it.
        in->inCoffin = parts.view;
        in->underBedCam = parts.cam;
        if (GameObject* p = find("carPlayerPosition")) {
            // The marker stands on the floor while the player's origin is higher, so it is raised
            // by that height, or he would be placed too low. The marker itself is moved, so doing
            // this twice would lift him twice.
            p->transform().setPosition(p->transform().position() + Vec3(0, rig::restingOriginAboveFloor(), 0));
            in->playerPosition = p;
        }
        in->joystick = find("JoystickParent");
        in->crouchButton = find("playerHukaKnappParent");
        in->dropButtonHolder = find("dropButtonHolder");
        in->shootButtonHolder = find("shootButtonHolder");
        in->shootGunButtonHolder = find("shootGunButtonHolder");
        in->sprayButtonHolder = find("sprayButtonHolder");
        in->pickupButton = find("pickUpButton");
        in->openDoorButton = find("openDoorButton");
        in->mittenRing = find("mittenRing");
        in->hideTexture = controlSprite("bed_hide");
        in->UnhideTexture = controlSprite("bed_unhide");
        in->button = door->getComponent<UIImage>();
        in->btn1 = door->getComponent<Button>();
        in->startButton = startButton;
        in->reverseButton = reverseButton;
        in->forwardButton = forwardButton;
        in->gameController = gc;
        in->engineOffSound = engineOffSound;
        in->engineOnSound = engineOnSound;
        in->engineStartSound = engineStartSound;
        in->objectsHolder = find("handObjects");
        // The volume beside the car works with the button through bedTrigger, in the same way as
        // the remote's button further down.
        if (GameObject* v = find("insideCarButtonTrigger")) v->addComponent<bedTrigger>()->button = door;
    }

    GameObject* hits = part(parts.car, "CarHitTriggers");
    // Looked up ahead of its own wiring below, because the forward button needs the object too.
    GameObject* frontObj = find("carFrontSensor");
    if (forwardButton) {
        auto* f = forwardButton->addComponent<forwardCar>();
        f->carAnimation = parts.car;
        f->forwardButton = forwardButton;
        f->outOffCarButton = door;
        f->carSensorFront = frontObj;
        f->carForwardSound = forwardSound;
        f->engineOnSound = engineOnSound;
        // Each direction is handed the crash sound of the end the car is leaving: forward gets the
        // one at the back, reverse gets the two at the front.
        f->backCrashSound = backCrash;
        f->CarHitTriggers = hits;
        f->optionButton = options;
        f->escapeMusic = escapeMusic;
        f->mainMusic = find("musicHolder");
        f->gameController = gc;
        f->btn1 = forwardButton->getComponent<Button>();
    }
    if (reverseButton) {
        auto* r = reverseButton->addComponent<reverseCar>();
        r->carAnimation = parts.car;
        r->reverseButton = reverseButton;
        r->outOffCarButton = door;
        r->carReverseSound1 = reverseSound;
        r->engineOnSound = engineOnSound;
        r->frontCrashSound = wallCrash;
        r->frontCrashSound2 = shutterCrash;
        r->CarHitTriggers = hits;
        r->optionButton = options;
        r->gameController = gc;
        r->btn1 = reverseButton->getComponent<Button>();
    }

    // The cameras of the car film, on the causeway looking back at the arch; showing one plays it.
    auto filmCam = [&](const char* name) -> GameObject* {
        // Sets up one film camera and returns null if its object is missing. The shot is fixed:
        // the camera is at z 80, and the escape ends with the root at 68 and the nose at 72.5, so
        // the car stops 7.5 units short of it.
        GameObject* o = find(name);
        if (!o) return nullptr;
        o->transform().setPosition({61, 4, 80});
        o->transform().lookAt({61, 2.5f, 62});
        auto* c = o->addComponent<Camera>();
        c->fieldOfView = 50;
        c->nearClipPlane = 0.1f;
        c->farClipPlane = 200;
        c->depth = 2;
        // Moonlight on the causeway and the broken arch, and the car's own lamps, for the film.
        GameObject* moon = s.createObject("carFilmLight", &o->transform());
        // Placed after the camera has its pose, because the light is the camera's child and would
        // be dragged along by a later move. As a child it also shines only while that camera is
        // shown.
        moon->transform().setPosition({61, 9, 70});
        auto* l = moon->addComponent<Light>();
        l->type = LightType::Point;
        l->color = {0.7f, 0.74f, 0.9f};
        l->intensity = 1.1f;
        l->range = 22;
        auto* end = o->addComponent<theEndCarEscape>();
        end->GameController = gc;
        end->theEndText = find("theEndText");
        end->time = 6;
        end->time2 = 5;
        o->setActive(false);
        return o;
    };
    // Both cameras have the same shot, light and timing; the front sensor receives them as two
    // separate fields.
    GameObject* escapeCam = filmCam("escapeCam");
    GameObject* escapeCamNoBrimla = filmCam("escapeCamNoBrimla");

    if (frontObj) {
        auto* f = frontObj->addComponent<carFrontSensor>();
        f->gameController = gc;
        f->forwardButton = forwardButton;
        f->ReverseButton = reverseButton;
        f->outOffCarButton = door;
        GameObject* wall = nullptr;
        // Several objects share this name, and those inside "brickWallBroken" are the fallen
        // version. The whole wall is the one with no parent or a differently named one; if more
        // than one fits, the last is taken, and if none does the field stays null.
        for (GameObject* w : L.needAll("BrickWall"))
            if (!w->transform().parent() || w->transform().parent()->gameObject().name() != "brickWallBroken") wall = w;
        f->brickWallStart = wall;
        f->brickWallBroken = find("brickWallBroken");
        // Each texture name also seeds its cracks, so the eleven of the second image are a fresh
        // pattern and do not continue the four of the first.
        f->brokenTextureMin = crackedBrick("brickCrackedMin", 4);
        f->brokenTextureMax = crackedBrick("brickCrackedMax", 11);
        f->camInCar = parts.view;
        f->escapeCam = escapeCam;
        f->escapeCamNoBrimla = escapeCamNoBrimla;
        f->brimla = find("BrimlaParent");
        f->dust1 = find("dust1");
        f->dust2 = find("dust2");
        // The same holder as camInCar: it carries the jolt clips and has the camera under it.
        f->headAnim = parts.view;
        f->carForwardSound = forwardSound;
        f->engineOnSound = engineOnSound;
        f->crashSound = wallCrash;
        f->crashSoundPort = shutterCrash;
        f->CarHitTriggers = hits;
        f->shouldOpenDoorFirstText = find("shouldOpenDoorFirstText");
        f->optionButton = options;
        if (auto* ods = find("DoorHolder") ? find("DoorHolder")->getComponent<OpenDoorsSystem>() : nullptr) {
            Ref<carFrontSensor> ref(f);
            // The door system reports the open shutter through this link. It only ever sets the
            // flag to true, so for the sensor the shutter does not close again by this way.
            ods->links.garagedoorOpen = [ref] {
                if (carFrontSensor* c = ref.get()) c->garagedoorOpen = true;
            };
        }
    }
    if (GameObject* back = find("carBackSensor")) {
        auto* bs = back->addComponent<carBackSensor>();
        bs->gameController = gc;
        bs->forwardButton = forwardButton;
        bs->ReverseButton = reverseButton;
        // The lid is the box made in buildCar, found by its name, so it must still be under the
        // car here.
        bs->baklucka = part(parts.car, "baklucka");
        bs->outOffCarButton = door;
        bs->headAnim = parts.view;
        bs->carReverseSound1 = reverseSound;
        bs->engineOnSound = engineOnSound;
        bs->crashSound = backCrash;
        bs->CarHitTriggers = hits;
        bs->optionButton = options;
    }
    if (GameObject* around = find("inactivateButtons")) {
        auto* ib = around->addComponent<inactivateButtons>();
        ib->forwardButton = forwardButton;
        ib->backButton = reverseButton;
        ib->startButton = startButton;
    }
    if (GameObject* loose = find("destroyCarDoor")) loose->addComponent<destroyCarDoor>();

    // Dust from the arch as the car hits it, thicker the second time.
    for (auto [name, rate] : {std::pair{"dust1", 14.0f}, std::pair{"dust2", 30.0f}}) {
        GameObject* d = find(name);
        if (!d) continue;
        // One puff for each showing: it does not loop and starts when the object wakes. In 1.5 s a
        // rate of 14 gives about 21 particles and a rate of 30 about 45. Each lives 3 s and grows
        // from 0.8 to 2.4, so the last is gone about 4.5 s after the start.
        auto* ps = d->addComponent<ParticleSystem>();
        ps->loop = false;
        ps->playOnAwake = true;
        ps->duration = 1.5f;
        ps->startLifetime = 3;
        ps->startSpeed = 0.8f;
        ps->startSize = 0.8f;
        ps->endSizeFactor = 3;
        ps->rateOverTime = rate;
        ps->coneAngle = 60;
        ps->shapeRadius = 2;
        // Slightly negative, so the dust drifts up a little instead of falling.
        ps->gravityModifier = -0.01f;
        ps->startColor = {0.55f, 0.48f, 0.42f, 0.35f};
        d->setActive(false);
    }
    // The arch's fallen bricks come down once the car is through.
    if (GameObject* broken = find("brickWallBroken"))
        for (Transform* t : broken->transform().children()) {
            // Unlike the lid and the bumper these bodies are not kinematic, so nothing has to
            // release them: they fall as soon as physics runs on them.
            auto* rb = t->gameObject().addComponent<Rigidbody>();
            rb->setMass(4);
        }
}

// ---- the crate -------------------------------------------------------------------------------------

void wireCrate(Finder& L) {
    // The component added here is the one that the "woodBox" row in wireCarPlaces finds on the
    // object it hits and tells to break.
    GameObject* crate = L.need("WoodBox");
    if (!crate) return;
    auto* box = crate->addComponent<WoodBoxControl>();
    box->Box = crate;
    GameObject* sides = part(crate, "BoxSides");
    // The lid goes with the sides: once broken, only the boards and the battery are left.
    if (GameObject* lid = part(crate, "Box"); lid && sides) lid->transform().setParent(&sides->transform(), true);
    box->BoxSides = sides;
    box->brakeWood = sounds::get("crash_pottery");
    // The function is kept and run later, when the crate breaks, so it captures nothing from here
    // and opens a build scope of its own on the scene it is given.
    const Prefab boards{"BreakBox", [](Scene& scene) {
                            Scene::BuildScope scope(scene);
                            GameObject* root = scene.createObject("BreakBox");
                            MaterialPtr wood = characters::detail::lit({0.40f, 0.29f, 0.19f, 1}, "wood");
                            // Each row is one board: its place x, y, z under the root, then its
                            // size along the same axes.
                            const float pieces[][6] = {{-0.8f, 0.1f, -0.6f, 1.8f, 0.12f, 0.3f}, {0.5f, 0.1f, 0.4f, 1.6f, 0.12f, 0.3f},
                                                       {-0.2f, 0.25f, 0.7f, 0.3f, 0.12f, 1.5f}, {0.7f, 0.2f, -0.5f, 0.3f, 0.12f, 1.7f},
                                                       {-0.6f, 0.35f, 0.2f, 1.4f, 0.12f, 0.3f}};
                            for (const auto& p : pieces) {
                                GameObject* board = scene.createObject("BrokenBoard", &root->transform());
                                board->transform().setLocalPosition({p[0], p[1], p[2]});
                                // The turn is derived from the place, so the boards lie askew
                                // without extra columns in the table. The first, at x -0.8 and z
                                // -0.6, is turned by -32 degrees and tilted by -9.
                                board->transform().setLocalEulerAngles({0, p[0] * 40, p[2] * 15});
                                board->transform().setLocalScale({p[3], p[4], p[5]});
                                // Debris to look at only: the battery among it stays within reach.
                                board->addComponent<MeshRenderer>(meshes::box(), wood);
                            }
                            return root;
                        }};
    box->BreakBox = boards;
}

// ---- the crow --------------------------------------------------------------------------------------

void crowLooks(Scene& s, GameObject* body) {
    // A black bird on the ledge, head toward the room, wings folded.
    MeshMaker m("crowBody");
    // The bird faces +z, with the head ahead of the body at z 0.2 and the tail behind it at -0.33.
    // Body, beak and eyes are separate meshes because each has its own material.
    m.sphere({0, 0.25f, 0}, {0.32f, 0.34f, 0.5f});
    m.sphere({0, 0.48f, 0.2f}, {0.2f, 0.2f, 0.22f});
    m.box({0, 0.14f, -0.33f}, {0.16f, 0.04f, 0.3f}, 0, euler(-20, 0, 0));
    MeshMaker beak("crowBeak");
    beak.box({0, 0.46f, 0.35f}, {0.05f, 0.05f, 0.14f});
    MeshMaker eyes("crowEyes");
    eyes.sphere({0.07f, 0.52f, 0.29f}, {0.035f, 0.035f, 0.035f});
    eyes.sphere({-0.07f, 0.52f, 0.29f}, {0.035f, 0.035f, 0.035f});
    // The clips in crowClips address this bone and the wings by name, so a renamed bone would no
    // longer be moved by them.
    GameObject* shape = characters::detail::bone(s, body, "CrowShape", {0, 0, 0});
    characters::detail::skin(shape, m.build(), {characters::detail::lit({0.04f, 0.04f, 0.05f, 1})});
    GameObject* bk = characters::detail::bone(s, shape, "CrowBeak", {0, 0, 0});
    characters::detail::skin(bk, beak.build(), {characters::detail::lit({0.22f, 0.2f, 0.17f, 1})});
    GameObject* ey = characters::detail::bone(s, shape, "CrowEyes", {0, 0, 0});
    characters::detail::skin(ey, eyes.build(), {characters::detail::glowing({0.5f, 0.45f, 0.2f, 1}, {0.35f, 0.3f, 0.1f})});
    // One loop makes both wings by mirroring x and the tilt with `side`. Each mesh is built around
    // its own bone at the shoulder, 0.15 out and 0.3 up, so turning the bone beats the wing from
    // there and not from the bird's middle.
    for (float side : {-1.0f, 1.0f}) {
        GameObject* wing = characters::detail::bone(s, shape, side < 0 ? "CrowWingL" : "CrowWingR", {side * 0.15f, 0.3f, 0});
        MeshMaker w(side < 0 ? "crowWingL" : "crowWingR");
        w.box({side * 0.05f, 0, -0.05f}, {0.06f, 0.22f, 0.46f}, 0, euler(0, 0, side * 8));
        characters::detail::skin(wing, w.build(), {characters::detail::lit({0.03f, 0.03f, 0.04f, 1})});
    }
    // If the holder already has an object called "CrowBody", it is hidden so that two birds do not
    // overlap.
    if (GameObject* old = part(body, "CrowBody")) old->setActive(false);
}

// Needs the bones from crowLooks. The clips are split over two Animations: the body's own moves
// the shape and the wings, the parent's moves the whole body. The dodge can therefore play while
// the wings go on beating.
void crowClips(GameObject* parent, GameObject* body) {
    Animation* a = animationOn(body);
    a->addClip(ClipBuilder("idle", 3.0f)
                   .loop()
                   .rotation("CrowShape", {{0, {0, 0, 0}}, {1.2f, {4, 0, 0}}, {1.6f, {-3, 0, 0}}, {3.0f, {0, 0, 0}}}));
    // A beat takes 0.3 s, a little over three a second. The wings turn in opposite directions
    // because they are mirrored, so both go the same way up or down.
    a->addClip(ClipBuilder("fly", 0.3f)
                   .loop()
                   .rotation("CrowShape/CrowWingL", {{0, {0, 0, 0}}, {0.15f, {0, 0, -70}}, {0.3f, {0, 0, 0}}})
                   .rotation("CrowShape/CrowWingR", {{0, {0, 0, 0}}, {0.15f, {0, 0, 70}}, {0.3f, {0, 0, 0}}}));
    // The shape lunges 1.6 units forward by 0.8 s, with wing beats peaking at 0.2, 0.6 and 1.0 s.
    // The last keys are all zero, so whichever clip follows starts from the resting pose.
    a->addClip(ClipBuilder("attack", 1.5f)
                   .once()
                   .position("CrowShape", {{0, {0, 0, 0}}, {0.4f, {0, 0.4f, 1.2f}}, {0.8f, {0, 0.2f, 1.6f}}, {1.5f, {0, 0, 0}}})
                   .rotation("CrowShape/CrowWingL", {{0, {0, 0, 0}}, {0.2f, {0, 0, -70}}, {0.4f, {0, 0, 0}}, {0.6f, {0, 0, -70}},
                                                     {0.8f, {0, 0, 0}}, {1.0f, {0, 0, -70}}, {1.5f, {0, 0, 0}}})
                   .rotation("CrowShape/CrowWingR", {{0, {0, 0, 0}}, {0.2f, {0, 0, 70}}, {0.4f, {0, 0, 0}}, {0.6f, {0, 0, 70}},
                                                     {0.8f, {0, 0, 0}}, {1.0f, {0, 0, 70}}, {1.5f, {0, 0, 0}}}));
    a->play("fly");
    // Its flight out of the soot door and back, on the crow's own object.
    const std::string path = characters::detail::pathBetween(parent, body);
    // Clip keys are absolute local positions, so the resting place is read now and built into the
    // clip. If the body were moved afterwards, the dodge would bring it back to the old place.
    const Vec3 home = body->transform().localPosition();
    // The outward move is over in 0.15 s and the rest of the time is the return. CrowControl's
    // kDodgeSeconds sets the length, so it must stay above 0.15.
    animationOn(parent)->addClip(ClipBuilder("FlyShoot", CrowControl::kDodgeSeconds)
                                     .once()
                                     .position(path, {{0, home}, {0.15f, home + Vec3(1.4f, 0.8f, 0)}, {CrowControl::kDodgeSeconds, home}}));
}

// Expects the day components on the controller, the fireplace timer and the door system to be in
// place already. Whichever of them is absent is passed over without a message and then never
// learns of the crow.
void wireCrow(Finder& L, GameObject* gc) {
    Scene& s = L.s;
    GameObject* crow = L.need("CrowParent");
    if (!crow) return;
    GameObject* body = part(crow, "CrowAnimHolder");
    // Without its body the crow is still wired, only with no looks and no clips.
    if (body) {
        crowLooks(s, body);
        crowClips(crow, body);
    }
    auto* c = crow->addComponent<CrowControl>();
    c->target = L.need("Main Camera");
    c->CrowAnimHolder = body;
    c->crowGone = L.need("crowFeathers");
    c->speed = 3;
    c->crowShootLjud = soundObject(s, "crowShootSound", crow, crow->transform().position(), sounds::get("sting_jumpscare"),
                                   false, 0.7f, 1);
    // Its cry and the blood of its beak, each time it flies at a hand in the nest.
    if (GameObject* cry = L.need("CrowAttackSound")) {
        // Showing this object plays the cry, and disableScript is given 1.5 s to put it away so
        // that the next attack can show it again.
        auto* src = cry->addComponent<AudioSource>();
        src->setClip(sounds::get("sting_jumpscare"));
        src->setSpatialBlend(0);
        src->playOnAwake = true;
        cry->addComponent<disableScript>()->time = 1.5f;
    }
    if (GameObject* blood = L.need("CrowAttackBlood")) blood->addComponent<disableScript>()->time = 0.5f;
    if (GameObject* v = L.need("playerNearCrowTrigger")) v->addComponent<playerNearCrowTrigger>()->Crow = crow;
    // This component takes the clip itself, whereas CrowControl's field of the same name takes an
    // object that carries a sound.
    if (GameObject* v = L.need("crowArrowShotEat")) v->addComponent<crowArrowShotEat>()->crowShootLjud = sounds::get("sting_jumpscare");
    // Everything that shows, hides or asks after the crow knows it by this object.
    if (auto* days = gc->getComponent<StartNewDay>()) {
        days->Crow = crow;
        days->FireplaceHolder = L.need("FireplaceHolder");
    }
    if (auto* end = gc->getComponent<EndDay>()) end->Crow = crow;
    if (auto* under = gc->getComponent<playerCaughtUnderBed>()) under->Crow = crow;
    // Looked up once more outside the block above, because the timer and the crowGone link need it
    // even if StartNewDay is absent.
    GameObject* fireHolder = L.need("FireplaceHolder");
    if (fireHolder)
        if (auto* fire = fireHolder->getComponent<FireplaceTimer>()) fire->Crow = crow;
    if (GameObject* holder = L.need("DoorHolder"))
        if (auto* ods = holder->getComponent<OpenDoorsSystem>()) {
            ods->Crow = crow;
            Ref<CrowControl> ref(c);
            ods->links.crowPlayerSteal = [ref] {
                if (CrowControl* cc = ref.get()) cc->playerSteal = true;
            };
            Ref<GameObject> fire(fireHolder);
            // Asks the fireplace timer, not the crow, and looks the timer up anew on each call. If
            // the holder or its timer is missing the answer is false, which means the crow counts
            // as still there.
            ods->links.crowGone = [fire] {
                GameObject* f = fire.get();
                FireplaceTimer* t = f ? f->getComponent<FireplaceTimer>() : nullptr;
                return t && t->crowDead;
            };
        }

    // The bats: the volume in the arch, the loose tile it drops, the flock under the ridge.
    GameObject* bats = L.need("bats");
    if (bats) {
        auto* ps = bats->addComponent<ParticleSystem>();
        // It streams for as long as it is shown. At 30 bats a second, each living 1.6 s, about 48
        // are in the air at once.
        ps->loop = true;
        ps->playOnAwake = true;
        ps->duration = 2;
        ps->startLifetime = 1.6f;
        ps->startSpeed = 3.5f;
        ps->startSize = 0.25f;
        ps->endSizeFactor = 1;
        ps->rateOverTime = 30;
        ps->coneAngle = 80;
        ps->shapeRadius = 1.5f;
        ps->gravityModifier = 0;
        ps->startColor = {0.02f, 0.02f, 0.025f, 1};
        bats->addComponent<destroyBats>()->bats = bats;
        // Hidden until something shows the flock; the tile's trigger and batsTrigger below are
        // both handed it.
        bats->setActive(false);
    }
    GameObject* tile = L.need("TriggerBats");
    if (tile) {
        // It lies loose on the edge of the collar beam, so that once it is let go nothing holds it.
        tile->transform().setPosition(tile->transform().position() + Vec3(0, 0, 0.45f));
        auto* rb = tile->addComponent<Rigidbody>();
        rb->setMass(0.5f);
        // The trigger goes on a child so that the tile keeps its own solid collider for lying and
        // falling. The child is on the ignore-raycast layer, so that rays cast at the tile do not
        // stop at the larger trigger box.
        GameObject* feel = s.createObject("TriggerBatsFeel", &tile->transform());
        feel->setLayer(kIgnoreRaycastLayer);
        auto* t = feel->addComponent<BoxCollider>();
        t->setIsTrigger(true);
        t->setSize({0.8f, 0.3f, 0.6f});
        auto* tb = feel->addComponent<TriggerBats>();
        tb->bats = bats;
        tb->triggerHolder = tile;
        // While it is hidden the tile does not fall, although its body is not kinematic.
        // batsTrigger receives it as nextTrigger.
        tile->setActive(false);
    }
    if (GameObject* v = L.need("batsTrigger")) {
        auto* bt = v->addComponent<batsTrigger>();
        // The house may lack this object, in which case the field is null.
        bt->NOS = L.maybe("NOS");
        bt->nextTrigger = tile;
        bt->bats = bats;
    }
}

// ---- where the player is ---------------------------------------------------------------------------

template <class V>
void storey(Finder& L, GameObject* gc, std::initializer_list<const char*> names) {
    // Gives a component of type V to every object of each listed name, so a name that is used
    // several times is covered in full.
    for (const char* n : names)
        for (GameObject* v : L.needAll(n)) v->addComponent<V>()->GameController = gc;
}

// The flags go on the controller, and each storey volume is given the controller to report to. The
// volumes stand where the player changes storey, usually in pairs at the two ends of a stair, lift
// or doorway.
void wireFloors(Finder& L, GameObject* gc) {
    gc->addComponent<PlayerFloorFlags>();
    storey<PlayerIsOnCellarFloor>(L, gc, {"PlayerIsOnCellarFloor"});
    // The inner sides of the doors belong here and the outer sides of the two back doors to the
    // fourth floor's list, so walking through such a door crosses from one volume to the other. A
    // new stair or door needs a volume on both sides, or the storey stays wrong after it.
    storey<PlayerIsOnFirstFloor>(L, gc, {"FrontDoorInside", "MainStairFoot", "CellarStairHead", "BackyardDoorInside",
                                         "BackDoorInside", "LiftBottom"});
    // "playerLandBR" appears here and again at the end of this function, so that object carries
    // two components.
    storey<PlayerIsOnSecondFloor>(L, gc, {"MainStairTop", "UnderAtticHatch", "LiftTop", "playerLandBR"});
    storey<PlayerIsOnThirdFloor>(L, gc, {"AtticLadderTop"});
    // Besides a real volume of this name, the fourth floor also stands for the ground outside the
    // two back doors.
    storey<PlayerIsOnFourthFloor>(L, gc, {"PlayerIsOnFourthFloor", "BackyardDoorOutside", "BackDoorOutside"});

    GameObject* player = L.need("Player");
    // The camera object is what the water and reset volumes receive as the holder of the footstep
    // script.
    GameObject* steps = L.need("Main Camera");
    GameObject* bank = L.need("soundHolder");
    for (GameObject* v : L.needAll("playerWalkingWater")) {
        auto* w = v->addComponent<playerWalkingWater>();
        w->player = player;
        w->brimla = L.need("BrimlaParent");
        w->granpa = L.need("GranpaParent");
        w->footstepScriptHolder = steps;
    }
    if (GameObject* own = L.need("playerResetFloor")) {
        // The moat alert is taken over from the player's controller, so that link must be set
        // before this function runs.
        auto* r = own->addComponent<playerResetFloor>();
        r->player = player;
        r->playerResetPos = L.need("playerResetPos");
        // The moat wakes the moat monster, as the player's controller does when it finds the moat bed
        // under him.
        if (GameObject* fpsObj = player)
            if (auto* fps = fpsObj->getComponent<FPSControllerNEW>()) r->monsterHunts = fps->links.moatAlert;
        r->brimla = L.need("BrimlaParent");
        r->granpa = L.need("GranpaParent");
        r->footstepScriptHolder = steps;
        r->soundHolder = bank;
    }
    if (GameObject* room = L.need("playerStartPosNotTouch")) {
        auto* n = room->addComponent<playerStartPosNotTouch>();
        GameObject* brimla = L.need("BrimlaParent");
        n->brimla = brimla;
        n->granpa = L.need("GranpaParent");
        // Her sight sensor, on her eyes.
        if (brimla) n->brimlaEye = part(brimla, "BrimlaEyes");
        n->door = L.need("door2");
    }
    if (GameObject* spot = L.need("playerLandBR")) spot->addComponent<playerLandBR>()->soundHolder = bank;
}

// ---- the plank and the remote ----------------------------------------------------------------------

void wirePlank(Finder& L, GameObject* gc) {
    // The volume at the crossing carries two components, one for placing the plank and one for its
    // silhouette. Without the volume nothing of the plank is wired, the hit spot included.
    Scene& s = L.s;
    GameObject* volume = L.need("placePlanka");
    if (!volume) return;
    auto* p = volume->addComponent<placePlanka>();
    p->gameController = gc;
    p->plankaInPlace = L.need("plankaInPlace");
    p->highlightPlanka = L.need("highlightPlanka");
    p->PlaceButton = L.need("PlaceButton");
    p->DropButton = L.need("dropButton");
    if (GameObject* b = L.need("PlaceButton")) p->placeButton = b->getComponent<Button>();
    // The exchange goes both ways: the plank in the hand comes from the inventory, and the plank
    // in place goes to it. The inventory must therefore be on the controller, with its hand
    // objects set, before this runs.
    if (auto* inv = gc->getComponent<InventorySystem>()) {
        p->plankaHand = inv->plankaHand.get();
        inv->plankaInPlace = p->plankaInPlace.get();
    }
    // The first visit without the plank: a hint that something is needed to cross.
    p->startText = L.need("somethingMissingHere");
    volume->addComponent<TriggerSilouettePlanka>()->silouettePlanka = L.need("silouettePlanka");
    if (GameObject* spot = L.need("plankaHitSpot")) {
        // The trigger sits on a child, apart from the spot's own collider, and on a layer that
        // raycasts ignore, so that the player can still aim past it.
        GameObject* feel = s.createObject("plankaHitSpotFeel", &spot->transform());
        feel->setLayer(kIgnoreRaycastLayer);
        feel->transform().setLocalPosition({0, 0, 0});
        auto* t = feel->addComponent<BoxCollider>();
        t->setIsTrigger(true);
        // Around the spot (the object stands at the spot's centre): he is felt before his body
        // reaches its edge.
        t->setCenter({0, 0.15f, 0});
        // With its centre 0.15 up, the box reaches from 0.45 below the spot to 0.75 above it, and
        // 1.2 to either side along x.
        t->setSize({2.4f, 1.2f, 1.2f});
        feel->addComponent<plankaHitSpot>();
    }
}

void wireRemote(Finder& L) {
    // Everything depends on the remote's button: without it neither the lock nor the hint is
    // wired.
    Scene& s = L.s;
    GameObject* button = L.need("remoteButton");
    if (!button) return;
    auto* r = button->addComponent<UseRemote>();
    GameObject* near = L.need("remoteLocktrigger");
    if (near) near->addComponent<remoteLocktrigger>();
    r->doorLock = near;
    r->lamp = L.need("lamp");
    if (GameObject* lock = L.need("IceHouseLock")) {
        // Replaces the lamp found by name alone with the one that belongs to this lock. The
        // earlier find remains only if the lock is missing.
        r->lamp = part(lock, "lamp");
        r->doorLockCollider = part(lock, "doorLockCollider");
        r->doorLockOpen = part(lock, "doorLockOpen");
        r->doorLockClosed = part(lock, "doorLockClosed");
        r->lockSound = soundObject(s, "remoteLockSound", lock, lock->transform().position(), sounds::get("unlock"), false, 1, 1);
    }
    r->door = L.need("IceHouseDoor");
    r->needToGetCloserText = L.need("needToGetCloserText");
    // The script of the hint gets an object of its own, which is not hidden here, so it can run
    // whether or not the button and the text are showing.
    GameObject* holder = s.createObject("remoteTextHolder");
    auto* t = holder->addComponent<remoteTextScript>();
    // Reads the field that was set a few lines above, so the text must be looked up before this.
    t->needToGetCloserText = r->needToGetCloserText.get();
    r->remoteTextHolder = holder;
    r->btn1 = button->getComponent<Button>();
    if (GameObject* v = L.need("remoteButtonTrigger")) v->addComponent<bedTrigger>()->button = button;
}


// ---- the car's places and the crate's --------------------------------------------------------------

// The places at the car where its parts are fitted, the cover's six screws, the tank, and the crate the
// crowbar opens. Each is aimed at and pressed with the hand button, like the house's other places.
void wireCarPlaces(Finder& L, GameObject* gc) {
    // Needs the places and the pick-up system on the hand holder, and checkTheCar from wireCar. If
    // one of the three is missing no row is added at all, not even the one for the crate.
    GameObject* holder = L.need("handHolder");
    auto* places = holder ? holder->getComponent<PlacesOfUse>() : nullptr;
    auto* pick = holder ? holder->getComponent<PickUpSystem>() : nullptr;
    auto* car = gc->getComponent<checkTheCar>();
    if (!places || !pick || !car) return;
    using Item = PlacesOfUse::Item;
    Ref<checkTheCar> carRef(car);
    GameObject* partHint = L.need("NeedCarPartText");
    GameObject* fuelHint = L.need("NeedFuelText");
    GameObject* crowbarHint = L.need("NeedCrowbarText");
    // The pick-up system is told of these three hints as well; those that were not found are left
    // out, so its list has no null from here.
    for (GameObject* h : {partHint, fuelHint, crowbarHint})
        if (h) pick->moreHints.push_back(h);

    // The car key: in the pocket, it tells the car.
    pick->carKeyImage = L.need("carKeyImage");
    // The flag on the car is the only link between the key and checkTheCar, which is why it is set
    // through this callback.
    pick->carKeyFound = [carRef] {
        if (checkTheCar* c = carRef.get()) c->playerHaveCarKey = true;
    };

    // The engine bay takes the battery, the spark plug and the engine cover, one press each.
    Ref<GameObject> battery = L.need("batteryInPlace");
    Ref<GameObject> plug = L.need("sparkplugInPlace");
    Ref<GameObject> cover = L.need("topplockInPlace");
    Ref<GameObject> hint(partHint);
    // A row holds a test of whether the place still wants something, the items it takes, what a
    // press does and the hint to show. Here the test stays true until all three parts are in, and
    // they may be fitted in any order.
    places->addRow({"carEngineBay", "CarEngineBay", "",
                    [carRef] {
                        checkTheCar* c = carRef.get();
                        return c && !(c->batteryOK && c->sparkplugOK && c->topplockOK);
                    },
                    {Item::carbattery, Item::sparkplug, Item::topplock}, false,
                    [carRef, battery, plug, cover](PlacesOfUse::Use& u) {
                        checkTheCar* c = carRef.get();
                        if (!c) return;
                        // The switch only chooses which flag on the car and which object in the
                        // bay are meant, so the steps below are written once for all three parts.
                        // The pointers are good for this call only.
                        bool* fitted = nullptr;
                        const Ref<GameObject>* shown = nullptr;
                        switch (u.item) {
                            case Item::carbattery: fitted = &c->batteryOK, shown = &battery; break;
                            case Item::sparkplug: fitted = &c->sparkplugOK, shown = &plug; break;
                            case Item::topplock: fitted = &c->topplockOK, shown = &cover; break;
                            default: return;
                        }
                        // The bay stays open while another part is missing, so a part that is
                        // already fitted can be offered again. Leaving before consume keeps that
                        // item from being used up for nothing.
                        if (*fitted) return;
                        // Takes the item from the player and passes along the object that stands
                        // for it in the engine bay.
                        u.consume(u.item, *shown);
                        *fitted = true;
                        u.hideButton();
                        u.sound(u.places.PlaceObjects);
                    },
                    [hint](PlacesOfUse::Use& u) { u.hint(hint); }});

    // The cover's screws, once the cover is on: each press fastens one more.
    GameObject* screwPlace = L.need("CarCoverScrews");
    std::vector<Ref<GameObject>> screws;
    // The objects are numbered from 1 and the list from 0, so screw 1 is at index 0. A screw that
    // is not found still takes its slot as an empty Ref, which keeps the others in step.
    for (int i = 1; i <= checkTheCar::kScrews; i++) screws.emplace_back(L.need("CarCoverScrew" + std::to_string(i)));
    Ref<GameObject> screwRef(screwPlace);
    // The item list is empty because the screws are fastened by hand, and there is no hint. The
    // test keeps the place shut until the cover is on and again once the last screw is in.
    places->addRow({"carCoverScrews", "CarCoverScrews", "",
                    [carRef] {
                        checkTheCar* c = carRef.get();
                        return c && c->topplockOK && c->topplocksskruvar < checkTheCar::kScrews;
                    },
                    {}, false,
                    [carRef, screws, screwRef](PlacesOfUse::Use& u) {
                        checkTheCar* c = carRef.get();
                        if (!c) return;
                        // Counts first and then shows: the first press makes the count 1 and shows
                        // the screw at index 0. The bounds check and the null test let the count
                        // go on even if a screw has no object.
                        c->topplocksskruvar += 1;
                        const int k = static_cast<int>(c->topplocksskruvar);
                        if (k >= 1 && k <= static_cast<int>(screws.size()))
                            if (GameObject* sc = screws[k - 1].get()) sc->setActive(true);
                        u.sound(u.places.PlaceObjects);
                        // The button stays up between screws so that the player can go on
                        // pressing. After the last one it goes, and the collider is switched off
                        // so that the finished place no longer blocks the aim at what lies behind
                        // it.
                        if (k >= checkTheCar::kScrews) {
                            u.hideButton();
                            if (GameObject* place = screwRef.get())
                                if (auto* col = place->getComponent<Collider>()) col->setEnabled(false);
                        }
                    },
                    {}});

    // The tank.
    Ref<GameObject> fuel(fuelHint);
    places->addRow({"carFuelCap", "CarFuelCap", "",
                    [carRef] {
                        checkTheCar* c = carRef.get();
                        return c && !c->fuelOK;
                    },
                    {Item::fuelcan}, false,
                    [carRef](PlacesOfUse::Use& u) {
                        // The empty Ref means that there is nothing to show in place, unlike the
                        // parts in the engine bay.
                        u.consume(Item::fuelcan, Ref<GameObject>{});
                        if (checkTheCar* c = carRef.get()) c->fuelOK = true;
                        u.hideButton();
                        u.sound(u.places.PlaceObjects);
                    },
                    [fuel](PlacesOfUse::Use& u) { u.hint(fuel); }});

    // The crate: the crowbar breaks it open and stays in the hand.
    Ref<GameObject> crowbar(crowbarHint);
    // The empty test sets no condition of its own. What ends this row is the renaming below.
    places->addRow({"woodBox", "WoodBox", "", {}, {Item::crowbar}, false,
                    [](PlacesOfUse::Use& u) {
                        if (auto* box = u.hit.getComponent<WoodBoxControl>()) box->DestroyBox();
                        // The row is tied to the name "WoodBox", so under a new name the broken
                        // crate no longer matches it and is not offered again.
                        u.hit.setName("WoodBoxOpen");
                        u.hideButton();
                    },
                    [crowbar](PlacesOfUse::Use& u) { u.hint(crowbar); }});
}
}  // namespace

// Expects a house that is already built, with the player, the enemies and the controller's other
// components in place. Without the game controller it does nothing. The Wiring and the Finder live
// only for this call.
void wireEscapes(Engine& engine) {
    Scene& s = engine.scene();
    Scene::BuildScope scope(s);
    Wiring w(s);
    Finder L{w, s};
    GameObject* gc = L.need("GameController");
    if (!gc) return;
    Builder b(s);
    wireGateEscape(L, gc);
    wireCar(L, b, gc);
    wireCrate(L);
    wireCrow(L, gc);
    wireFloors(L, gc);
    wirePlank(L, gc);
    wireRemote(L);
    // Must come after wireCar, which adds checkTheCar; called earlier, it would find none and
    // return without adding any row.
    wireCarPlaces(L, gc);
    // Comes last because it has to find the boxes that buildCar made, the headlamps among them.
    materialise(engine);  // the car's loose lid and bumper
}

}  // namespace moat::house

// ---- previews of the ways out ----------------------------------------------------------------------

namespace moat::house {

namespace {

// The gate film from its first frame, with the way out as the player left it: the bridge down and
// the gate wide open.
class GateFilmPreview : public Behaviour {
public:
    void start() override {
        // Zero rotation is the lowered bridge; it is set directly instead of waiting for the
        // bridge to come down.
        if (GameObject* bridge = scene().find("Brygga")) bridge->transform().setLocalEulerAngles({0, 0, 0});
        if (GameObject* gate = scene().find("Grind"))
            if (auto* a = gate->getComponent<Animation>()) {
                a->play("GrindOpenEscape");
                // Puts the clip's pose on the gate at once, so the film begins with it and not
                // with the gate as the house was built.
                a->sample();
            }
        if (GameObject* gc = scene().find("GameController"))
            if (auto* exits = gc->getComponent<CheckExitDoors>()) exits->CheckGateEscape();
    }
};

// The repaired car in the garage with its shutter up, driven back and forth until it breaks out.
class CarDrivePreview : public Behaviour {
public:
    // Runs as a sequence because the drive needs pauses between its presses.
    void start() override { startSequence(drive(), "CarDrivePreview"); }

private:
    template <class T>
    T* on(const char* name) {
        // Gives null when either the object or the component is missing, so each caller tests the
        // result and skips that step.
        GameObject* o = scene().find(name);
        return o ? o->getComponent<T>() : nullptr;
    }
    Sequence drive() {
        GameObject* gc = scene().find("GameController");
        auto* car = gc ? gc->getComponent<checkTheCar>() : nullptr;
        if (!car) co_return;
        // Sets directly what the player would otherwise earn by finding the key and fitting the
        // parts, the screws on the next line included.
        car->batteryOK = car->topplockOK = car->sparkplugOK = car->fuelOK = car->playerHaveCarKey = true;
        car->topplocksskruvar = checkTheCar::kScrews;
        // Sets the same flag that the door system's link sets in play. The animation below only
        // moves the shutter, so without the flag the sensor would still take it for closed.
        if (auto* front = on<carFrontSensor>("carFrontSensor")) front->garagedoorOpen = true;
        if (GameObject* shutter = scene().find("garageShutter"))
            if (auto* a = shutter->getComponent<Animation>()) a->play("ElectricDoorOpen");
        // Gets the player into the car by the real button, then gives him half a second before the
        // engine is started.
        if (auto* door = on<insideCarButton>("insideCarButton")) door->click();
        co_await wait(0.5);
        car->startCar();
        co_await wait(1);
        // Each round backs up and then drives forward, as the forward clip starts from the back.
        // The waits of 2.2 and 2.6 s leave 0.6 and 1.0 s after the 1.6 s run for the crash. There
        // are three rounds because the first two hits only crack the arch.
        for (int i = 0; i < 3; i++) {
            if (auto* r = on<reverseCar>("ReverseButton")) r->click();
            co_await wait(2.2);
            if (auto* f = on<forwardCar>("forwardButton")) f->click();
            co_await wait(2.6);
        }
    }
};

// The player in the west attic, looking at the crow on its nest in the chimney.
class CrowNestPreview : public Behaviour {
public:
    void start() override {
        GameObject* player = scene().find("Player");
        if (!player) return;
        // The attic floor is at height 13, and the rig's own height is added so that the player
        // stands on it and not in it.
        player->transform().setPosition({9.0f, 13 + rig::restingOriginAboveFloor(), 12.6f});
        // A yaw of 255.5 degrees faces mostly along -x and a little along -z. The body takes the
        // turn, and the camera only the 17 degrees of downward tilt.
        player->transform().setRotation(euler(0, 255.5f, 0));
        if (GameObject* cam = scene().find("Main Camera")) cam->transform().setLocalEulerAngles({17, 0, 0});
    }
};

// The preview's type is fixed by the template, so the stored function captures nothing and can
// build the scene at any later time. It builds the whole house, passes clearTheDay the names of
// the on-screen controls, and adds the preview last, so that its start finds everything wired.
template <class Preview>
void registerPreview(Engine& engine, const char* name) {
    engine.app().registerScene(name, [](Engine& e) {
        buildHouse(e);
        Scene& s = e.scene();
        Scene::BuildScope scope(s);
        clearTheDay(s, {"JoystickParent", "ScreenSwipe", "PickUpHolder", "DoorHolder", "optionButton"});
        if (GameObject* gc = s.find("GameController")) gc->addComponent<Preview>();
    });
}

}  // namespace

// The strings are the names under which the app registers these scenes.
void registerEscapePreviews(Engine& engine) {
    registerPreview<GateFilmPreview>(engine, "EscapeGate");
    registerPreview<CarDrivePreview>(engine, "EscapeCar");
    registerPreview<CrowNestPreview>(engine, "CrowNest");
}

}  // namespace moat::house
