// The places of use and the machinery of the house: the behaviours on the objects the areas built,
// their clips, their sounds and pictures, the code safe's note and keypad, and the door button's links
// to the generator.
#include "content/scenes/house/wire_machinery.h"

#include <cmath>
#include <string>
#include <vector>

#include "content/assets/sounds/sound_bank.h"
#include "content/assets/sounds/synth.h"
#include "content/scenes/house/sound_objects.h"
#include "content/scenes/house/vocab.h"
#include "content/scenes/wiring.h"
#include "engine/anim/animation.h"
#include "engine/anim/clip.h"
#include "engine/core/engine.h"
#include "engine/audio/audio.h"
#include "engine/physics/colliders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui.h"
#include "game/core/objects.h"
#include "game/items/pick_up_system.h"
#include "game/items/places_of_use.h"
#include "game/props/disable_text.h"
#include "game/props/teddy_in_vagga.h"
#include "game/run/bed_trigger.h"
#include "game/world/code_locks.h"
#include "game/world/machinery.h"
#include "game/world/open_doors_system.h"

namespace moat::house {

namespace {

// ---- Pictures -----------------------------------------------------------------------------------

// A picture drawn pixel by pixel.
std::shared_ptr<Image> canvas(const std::string& name, int w, int h, Vec4 fill) {
    // The buffer is sized first and then written through pixel(), so the picture must have its
    // width, height and bytes before the loop runs. On return each pixel holds the fill colour,
    // and the drawing helpers only paint over it.
    auto img = std::make_shared<Image>();
    img->name = name;
    img->width = w;
    img->height = h;
    // Four bytes a pixel, one for each channel. The cast on w makes the whole product a size_t, so
    // it is not worked out in int.
    img->rgba.resize(size_t(w) * h * 4);
    img->repeat = false;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            uint8_t* p = img->pixel(x, y);
            // A channel of 0 to 1 becomes a byte of 0 to 255 by rounding: 0.05 gives 12.75 and is
            // stored as 13, and 1 gives 255. Values outside that range do not clamp; they would
            // wrap in the byte, so colours passed in must stay within 0 to 1.
            for (int c = 0; c < 4; c++) p[c] = uint8_t(std::lround(fill[c] * 255));
        }
    return img;
}

// Points outside the picture are dropped, so a shape may run over an edge without writing outside
// the buffer. The colour replaces what was there, alpha included, with no blending, which makes
// the order of drawing matter: the last one drawn shows.
void dot(Image& img, int x, int y, Vec4 c) {
    if (x < 0 || y < 0 || x >= img.width || y >= img.height) return;
    uint8_t* p = img.pixel(x, y);
    for (int k = 0; k < 4; k++) p[k] = uint8_t(std::lround(c[k] * 255));
}

// The right and lower bounds are not included: x0 = 46 and x1 = 50 paint the four columns 46 to
// 49. If x1 is not above x0, or y1 not above y0, nothing is drawn. Clipping is left to dot().
void block(Image& img, int x0, int y0, int x1, int y1, Vec4 c) {
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++) dot(img, x, y, c);
}

// The digits 1 to 4 (and an empty slot's dash) on a 3 x 5 grid, a row a string, top first.
constexpr const char* kGlyphs[5][5] = {
    {"...", "...", "###", "...", "..."},  // empty: a dash
    {".#.", "##.", ".#.", ".#.", "###"},
    {"##.", "..#", ".#.", "#..", "###"},
    {"##.", "..#", ".#.", "..#", "##."},
    {"#.#", "#.#", "###", "..#", "..#"},
};

// A digit (0 for the empty dash) drawn in `ink` on `paper`; a hand-written one leans a little.
ImagePtr digitPicture(int digit, Vec4 ink, Vec4 paper, bool hand) {
    // A cell is 8 pixels with a margin of 8 on each side, so the picture is 3 * 8 + 16 = 40 wide
    // and 5 * 8 + 16 = 56 high. The digit indexes the glyph table directly and must be 0 to 4.
    constexpr int kCell = 8, kW = 3 * kCell + 16, kH = 5 * kCell + 16;
    auto img = canvas(std::string(hand ? "noteDigit" : "safeDigit") + std::to_string(digit), kW, kH, paper);
    for (int r = 0; r < 5; r++)
        for (int c = 0; c < 3; c++) {
            if (kGlyphs[digit][r][c] != '#') continue;
            // The top row moves right by (4 - 0) * 2 = 8 pixels and the bottom row by none. The
            // farthest stroke, top row and last column, ends at 8 + 24 + 8 - 2 = 38, still inside
            // the 40 pixels. The 2 taken off the right edge leaves thin gaps between hand-written
            // cells.
            const int lean = hand ? (4 - r) * 2 : 0;
            block(*img, 8 + c * kCell + lean, 8 + r * kCell, 8 + (c + 1) * kCell + lean - (hand ? 2 : 0), 8 + (r + 1) * kCell, ink);
        }
    return img;
}

// What the camera at the gate shows: the bars of the gate, shut or standing ajar with the road
// beyond.
ImagePtr gatePicture(bool open) {
    constexpr int kW = 96, kH = 54;
    auto img = canvas(open ? "gateOpenPicture" : "gateLockedPicture", kW, kH, {0.05f, 0.12f, 0.08f, 1});
    const Vec4 ground{0.10f, 0.22f, 0.12f, 1}, bar{0.55f, 0.85f, 0.55f, 1}, lamp{0.9f, 0.95f, 0.6f, 1};
    // Painted from back to front, since each block covers what lies under it: ground, road, gate
    // leaves, lamp, and the scan line last so that it crosses the bars as well.
    block(*img, 0, 40, kW, kH, ground);
    if (open) block(*img, 44, 14, 52, 40, {0.14f, 0.30f, 0.16f, 1});  // the road through the gap
    for (int leaf = 0; leaf < 2; leaf++) {
        // Shut, the leaves span 12 to 46 and 50 to 84, leaving a gap of 4 pixels. Open, they move
        // 6 apart, to 6 to 40 and 56 to 90, so the gap grows to 16 and the road at 44 to 52 stands
        // clear inside it.
        const int x0 = leaf == 0 ? 12 : 50, x1 = leaf == 0 ? 46 : 84;
        const int shift = open ? (leaf == 0 ? -6 : 6) : 0;
        // Upright bars 2 pixels wide at every fifth pixel, starting from the leaf's left edge; the
        // three rails below run the leaf's whole width. Both take the same shift, so a leaf moves
        // as one piece.
        for (int x = x0; x < x1; x += 5) block(*img, x + shift, 10, x + shift + 2, 42, bar);
        for (int y : {12, 26, 40}) block(*img, x0 + shift, y, x1 + shift, y + 2, bar);
    }
    block(*img, 46, 4, 50, 8, lamp);
    // A scan line across the picture, as a camera's.
    for (int x = 0; x < kW; x++) dot(*img, x, 30, {0.2f, 0.4f, 0.25f, 1});
    return img;
}

// ---- Sounds -------------------------------------------------------------------------------------

// The generator's running loop: a low two-stroke thud with a rattle.
AudioClipPtr generatorHum() {
    synth::Rng rng = synth::Rng::forName("generatorHum");
    const double len = 2.0;
    synth::Buffer b = synth::silence(len);
    // The overtones get weaker with pitch: 0.3 at 48 Hz, 0.15 at 96 and 0.1 at 144. In 2 seconds
    // they make 96, 192 and 288 whole cycles, so the end of the loop meets its beginning in phase.
    // A new length or pitch should keep the cycles whole.
    for (float f : {48.0f, 96.0f, 144.0f}) synth::addPartial(b, 0, f, 0.3f / (f / 48.0f), 0.01f, 100.0f, len);
    synth::Buffer rattle = synth::whiteNoise(rng, b.size());
    synth::bandpass(rattle, 900, 2.0f);
    // The rattle's gain is centred on one half and swings by half the slow wave, so it pulses with
    // the engine and does not hiss evenly. With a wave between -1 and 1 the gain stays between 0
    // and 1.
    for (size_t i = 0; i < rattle.size(); i++) rattle[i] *= 0.5f + 0.5f * synth::lfo(i, 0, rattle.size(), 48);
    synth::mixInto(b, rattle, 0, 0.12f);
    // Saturation comes after the mix so that thud and rattle are driven together, and the
    // normalising comes last because both earlier steps change the peak.
    synth::saturate(b, 1.6f);
    synth::normalize(b, 0.6f);
    return makeClip("generatorHum", std::move(b), synth::kRate);
}

// The generator catching: a cough that rises into the hum.
AudioClipPtr generatorStart() {
    const double len = 2.6;
    synth::Buffer b = synth::silence(len);
    auto env = [](float u) { return synth::arEnv(u, 0.05f, 0.7f, 1.0f); };
    // The two sweeps end at 48 and 96 Hz, the lowest two tones of generatorHum(), so the loop can
    // take over at the pitch where the start leaves off. If the hum's pitch changes, these end
    // points should follow.
    synth::addSweep(b, 0, len, 18, 48, 0.5f, env);
    synth::addSweep(b, 0, len, 36, 96, 0.25f, env);
    // Four coughs whose gaps shrink from 0.4 to 0.35 to 0.3 seconds, so the engine seems to pick
    // up speed as it catches.
    for (double t : {0.15, 0.55, 0.9, 1.2}) synth::addPartial(b, synth::samples(t), 70, 0.4f, 0.005f, 0.08f, 0.3);
    synth::saturate(b, 1.8f);
    synth::normalize(b, 0.7f);
    return makeClip("generatorStart", std::move(b), synth::kRate);
}

// A squeak of dry iron: the pump handle, the winch.
AudioClipPtr squeak(const std::string& name, float f0, float f1, double len, bool loop) {
    synth::Buffer b = synth::silence(len);
    // For a loop the gain makes two full swells between 0.2 and 1 and comes back to 0.6, the level
    // it began at, so there is no jump in loudness at the join. A single squeak rises and dies
    // away instead.
    auto env = [loop](float u) { return loop ? 0.6f + 0.4f * std::sin(u * 6.2832f * 2) : synth::arEnv(u, 0.1f, 0.6f, 1.0f); };
    synth::addSweep(b, 0, len, f0, f1, 0.35f, env);
    // The second tone is a little off the octave: over 300 Hz it lies at 603, not 600. That slight
    // mismatch roughens the sound and keeps it from being a clear musical note.
    synth::addSweep(b, 0, len, f0 * 2.01f, f1 * 2.01f, 0.12f, env);
    synth::saturate(b, 1.3f);
    synth::normalize(b, 0.5f);
    return makeClip(name, std::move(b), synth::kRate);
}

// A low grinding of stone on stone: the pedestals and the disc.
AudioClipPtr grind(const std::string& name) {
    synth::Rng rng = synth::Rng::forName(name);
    // The name serves for the random source as well as for the clip, so callers give each grinding
    // part a name of its own. Cutting the noise down to 300 Hz takes out the hiss and leaves the
    // rumble; the level is set after the filter because filtering lowers it.
    synth::Buffer b = synth::brownNoise(rng, synth::samples(1.5));
    synth::lowpass(b, 300);
    synth::normalize(b, 0.45f);
    return makeClip(name, std::move(b), synth::kRate);
}

// ---- Helpers ------------------------------------------------------------------------------------

// The object's AudioSource as it stands, or a new one in the world for its script to set.
AudioSource* sourceOn(GameObject* o) {
    // An existing source is returned untouched, so whatever an area set on it stands; the
    // distances below apply to new sources alone. The object must not be null: callers check it
    // first.
    if (auto* s = o->getComponent<AudioSource>()) return s;
    auto* s = o->addComponent<AudioSource>();
    s->setSpatialBlend(1);
    s->setMinDistance(1.5f);
    s->setMaxDistance(25);
    return s;
}

void kinematic(GameObject* o) {
    // Null is accepted, so callers can hand over the result of a lookup directly.
    if (!o) return;
    // A body that is already there keeps its own settings, kinematic or not. A new one is
    // kinematic, so it takes part in the physics but is moved by clips and scripts, not by
    // gravity.
    if (!o->getComponent<Rigidbody>()) o->addComponent<Rigidbody>()->setIsKinematic(true);
}

// ---- The places of use --------------------------------------------------------------------------

void wirePlaces(Engine& engine, Scene& scene) {
    Wiring w(scene);
    GameObject* holder = w.need("handHolder", "handHolder");
    auto* pick = holder ? holder->getComponent<PickUpSystem>() : nullptr;
    // The pick-up controller has to be on "handHolder" by now; wireItems() is what puts it there.
    // Without it nothing below happens: no places of use, and none of the clips for the bridge,
    // the gate or the cradle.
    if (!pick) return;
    // Placed on the same object as the pick-up controller. wirePower() later looks for it there to
    // learn what the monitor should show.
    auto* p = holder->addComponent<PlacesOfUse>();
    p->gameController = w.need("GameController", "GameController");
    p->bridgecrankInPlace = w.need("BridgeCrankInPlace", "BridgeCrankInPlace");
    p->bridge = w.need("Brygga", "Brygga");
    p->bridgeSound = soundObject(w.need("bridgeSound", "bridgeSound"), sounds::get("thud_heavy"), false);
    // Built with the looping envelope, so it swells twice over its 5.5 seconds and does not fade
    // out, close to the 6 seconds that the crank's and the bridge's clips last.
    p->bridgeCrankSound = soundObject(w.need("bridgeCrankSound", "bridgeCrankSound"), squeak("bridgeCrank", 300, 240, 5.5, true), false);
    p->gatefuseInPlace = w.need("gatefuseInPlace", "gatefuseInPlace");
    p->Lamp = w.need("MonitorPanelLamp", "MonitorPanelLamp");
    p->MonitorScreen = w.need("MonitorScreen", "MonitorScreen");
    // Only the open gate is drawn here. The shut one goes to the generator controller in
    // wirePower(), which also gets a way to ask which of the two applies.
    p->gateOpenTexture = gatePicture(true);
    p->gate = w.need("Grind", "Grind");
    p->gateLock = w.need("GrindLock", "GrindLock");
    p->escapeStop = w.need("escapeStop", "escapeStop");
    p->escapeTrigger = w.need("escapeTrigger", "escapeTrigger");
    p->FireplaceHolder = w.need("FireplaceHolder", "FireplaceHolder");
    p->Fire = w.need("Fire", "Fire");
    p->Crow = w.need("CrowParent", "Crow");
    p->firewoodInPlace = w.need("FirewoodInPlace", "FirewoodInPlace");
    p->firewoodInPlaceGlow = w.need("firewoodInPlaceGlow", "firewoodInPlaceGlow");
    p->safekeyInPlace = w.need("safekeyInPlace", "safekeyInPlace");
    p->safeDoor = w.need("Safedoor", "Safedoor");
    p->shedDoor = w.need("ShedDoorHolder", "ShedDoorHolder");
    p->pedistalLucka = w.need("PedistalLucka", "PedistalLucka");
    p->vas1InPlace = w.need("Vas1_InPlace", "Vas1_InPlace");
    p->vas2InPlace = w.need("Vas2_InPlace", "Vas2_InPlace");
    p->gencableInPlace = w.need("gencableInPlace", "gencableInPlace");
    p->gencableInPlaceGlow = w.need("gencableInPlaceGlow", "gencableInPlaceGlow");
    p->coconutInPlace = w.need("coconutInPlace", "coconutInPlace");
    p->giljotinTrigger = w.need("giljotinTrigger", "giljotinTrigger");
    p->vaggaSound = soundObject(w.need("vaggaSound", "vaggaSound"), squeak("cribRock", 220, 180, 2.5, false), false, 0.6f);
    p->weaponKeyInPlace = w.need("weaponKeyInPlace", "weaponKeyInPlace");
    p->weaponDoor = w.need("WeaponDoor", "WeaponDoor");
    p->vev = w.need("vev", "vev");
    p->brunnsVevScriptHolder = w.need("Well", "Well");
    p->NeedWellCrankText = w.need("NeedWellCrankText", "NeedWellCrankText");
    // The hint is also entered in the pick-up controller's list, and only if it was found, so no
    // null is added there.
    if (GameObject* t = w.need("NeedWellCrankText", "NeedWellCrankText")) pick->moreHints.push_back(t);
    // The third enemy's own crib flag is not in the game; the crib is a place until it is examined.
    p->PlaceObjects = sounds::get("lock_click");
    p->LightFireSound = sounds::get("thud_soft");
    p->safeLockedLjud = sounds::get("door_locked");
    p->buttonLjud = sounds::get("menu_click");
    p->waterFill = sounds::get("splash_small");

    // A key turned in its lock is part of the door: it does not stand between the door and the button.
    for (const Ref<GameObject>* key : {&p->safekeyInPlace, &p->weaponKeyInPlace})
        if (GameObject* k = key->get())
            for (Collider* c : k->getComponentsInChildren<Collider>(true)) c->setEnabled(false);
    // The padlocks drop when they are opened.
    for (const char* lock : {"ShedLock", "PedistalLock"}) kinematic(w.need(lock, "padlock"));
    // The crank turns; the bridge starts raised against the gate and comes down over the moat.
    if (GameObject* c = w.need("BridgeCrankInPlace", "BridgeCrankInPlace")) {
        // The keys are built on the pose the area gave the crank, so the clip starts without a
        // jump. Each 2 seconds add 360 degrees, three turns in all, and the linear pace keeps the
        // crank from slowing at every key.
        Vec3 e = c->transform().localEulerAngles();
        animationOn(c)->addClip(ClipBuilder("BridgeCrankAnim", 6.0f)
                                    .once()
                                    .linear()
                                    .rotation("", {{0, e}, {2, e + Vec3(0, 0, 360)}, {4, e + Vec3(0, 0, 720)},
                                                   {6, e + Vec3(0, 0, 1080)}}));
    }
    if (GameObject* b = w.need("Brygga", "Brygga")) {
        // The area builds the bridge lying down, so that pose has to be read before the object is
        // turned. Read after raising, "down" would be the raised angle, and the clip would end 80
        // degrees short of the moat.
        const Vec3 down = b->transform().localEulerAngles();
        const Vec3 up = down + Vec3(80, 0, 0);
        // Set to the clip's first key, so the bridge does not jump when the clip begins. The clip
        // lasts as long as the crank's, 6 seconds, so the two can move together.
        b->transform().setLocalEulerAngles(up);
        animationOn(b)->addClip(ClipBuilder("BryggaNer", 6.0f).once().rotation("", {{0, up}, {6.0f, down}}));
    }
    if (GameObject* b = w.need("CamMonitorButton", "CamMonitorButton")) {
        // The button goes in by 0.06 in a tenth of a second and comes out in twice that time. It
        // ends at the position read here, so repeated presses do not make it creep.
        Vec3 at = b->transform().localPosition();
        animationOn(b)->addClip(
            ClipBuilder("PressCamButton", 0.3f).once().position("", {{0, at}, {0.1f, at + Vec3(0, 0, 0.06f)}, {0.3f, at}}));
    }
    if (GameObject* g = w.need("Grind", "Grind")) {
        // The empty path used elsewhere means the object itself; here the two leaves are named
        // below it. Their keys are fixed angles starting from zero, not taken from the scene, so
        // the leaves must be built with no local rotation or they would snap when the clip starts.
        // The opposite signs swing them apart.
        animationOn(g)->addClip(ClipBuilder("GrindOpenLittle", 2.0f)
                                    .once()
                                    .rotation("GrindLeafL", {{0, {0, 0, 0}}, {2.0f, {0, -12, 0}}})
                                    .rotation("GrindLeafR", {{0, {0, 0, 0}}, {2.0f, {0, 12, 0}}}));
    }
    if (GameObject* l = w.need("GrindLock", "GrindLock")) {
        // The lock falls half a unit from where it hangs and stays down, as the clip runs once and
        // has no key that brings it back.
        Vec3 at = l->transform().localPosition();
        animationOn(l)->addClip(ClipBuilder("GrindUnLocked", 0.6f).once().position("", {{0, at}, {0.6f, at + Vec3(0, -0.5f, 0)}}));
        sourceOn(l);
    }
    if (GameObject* v = w.need("Vagga", "Vagga")) {
        // Each swing is measured from the resting pose: 4 degrees one way, 4 the other, then 2,
        // then rest. Ending on the first key lets the rocking be played again without drift.
        Vec3 e = v->transform().localEulerAngles();
        animationOn(v)->addClip(ClipBuilder("Vaggan", 2.4f)
                                    .once()
                                    .rotation("", {{0, e}, {0.6f, e + Vec3(4, 0, 0)}, {1.2f, e + Vec3(-4, 0, 0)},
                                                   {1.8f, e + Vec3(2, 0, 0)}, {2.4f, e}}));
    }
    if (auto* t = scene.findComponent<teddyInVagga>(true)) (void)t;
    (void)engine;
}

// ---- Power ----------------------------------------------------------------------------------------

void wirePower(Scene& scene) {
    Wiring w(scene);
    GameObject* gc = w.need("GameController", "GameController");
    if (!gc) return;
    // The controller sits on "GameController" and is tied to the rest in two ways: fields for the
    // objects it works with, and small functions for questions that cross over to other scripts.
    auto* gen = gc->addComponent<generatorController>();
    gen->gameController = gc;
    gen->generatorStartSound = soundObject(w.need("generatorStartSound", "generatorStartSound"), generatorStart(), false);
    if (GameObject* s = w.need("generatorSound", "generatorSound")) {
        // This call has to come before the next line, which uses the object's AudioSource without
        // a check.
        soundObject(s, generatorHum(), true);
        s->getComponent<AudioSource>()->playOnAwake = false;  // its own script starts it after the catch
        // The sound of the catch belongs to the controller's generatorStartSound, set above, so
        // this field is left empty.
        s->addComponent<generatorSound>()->generatorStart = nullptr;
        gen->generatorSound = s;
        // Running, it shows: a green lamp on its face and a glow round it, with its hum.
        Builder on = Builder(scene).under(s);
        // Lamp and light are built as children of the sound object, so they appear and vanish with
        // it and need no switch of their own. The unlit look keeps the lamp's green at full
        // strength in a dark room.
        Opts lamp = visual(plain({0.25f, 1.0f, 0.35f, 1}));
        lamp.look.shader = "unlit";
        on.sphere("GeneratorRunLamp", {57.1f, 2.25f, -9.95f}, 0.08f, lamp);
        on.light("GeneratorRunLight", {56.6f, 2.8f, -9.2f}, {0.55f, 1.0f, 0.6f}, 0.7f, 5.0f);
    }
    gen->somethingMissingHereText = w.need("somethingMissingHere", "somethingMissingHere");
    gen->cantStartGenYetText = w.need("cantStartGenYet", "cantStartGenYet");
    gen->gencableInPlaceGlow = w.need("gencableInPlaceGlow", "gencableInPlaceGlow");
    gen->MonitorPanelLamp = w.need("MonitorPanelLamp", "MonitorPanelLamp");
    gen->MonitorScreen = w.need("MonitorScreen", "MonitorScreen");
    gen->gateLockedTexture = gatePicture(false);
    if (GameObject* h = w.need("handHolder", "handHolder"))
        if (auto* places = h->getComponent<PlacesOfUse>()) {
            // The function keeps a Ref and tests it at each call, so it answers "no" once the
            // places of use are gone. It reads the flag when asked, not now, because the gate is
            // opened during play. If wirePlaces() added no PlacesOfUse, the function stays unset.
            Ref<PlacesOfUse> pr = places;
            gen->monitorShowsGate = [pr] { return pr && pr->gateOpenedByMonitor; };
        }

    // The door button starts it, and asks it for power for the lift and the shutter.
    Ref<generatorController> g = gen;
    if (GameObject* holder = w.need("DoorHolder", "DoorHolder"))
        if (auto* ods = holder->getComponent<OpenDoorsSystem>()) {
            // Both links go through a checked Ref: with no generator the answer is "off" and the
            // start does nothing. They are set only if the door system is already on "DoorHolder"
            // when this runs.
            ods->links.generatorOn = [g] { return g && g->generatorOn; };
            ods->links.startGenerator = [g] {
                if (g) g->startGenerator();
            };
            ods->YouCantLeaveYetText = w.need("YouCantLeaveYetText", "YouCantLeaveYetText");
        }
    if (GameObject* shutter = w.need("garageShutter", "garageShutter")) {
        // The shutter gets its script, a rolling sound of 3 seconds and a source to play it from.
        // Whether there is power is asked through the door system's links above.
        auto* door = shutter->addComponent<openElectricDoor>();
        door->doorOpen = squeak("shutterRoll", 120, 160, 3.0, false);
        sourceOn(shutter);
    }
}

// ---- Pedestals ------------------------------------------------------------------------------------

void wirePedestals(Scene& scene) {
    Wiring w(scene);
    GameObject* gc = w.need("GameController", "GameController");
    if (!gc) return;
    auto* p = gc->addComponent<PedistalsController>();
    p->pedistal1 = w.need("Pedistal1", "Pedistal1");
    p->pedistal2 = w.need("Pedistal2", "Pedistal2");
    p->snurrSkiva = w.need("PedistalLockSnurrskiva", "PedistalLockSnurrskiva");
    // The resting places are recorded as the area built them, so this must happen before anything
    // moves the pedestals. They are local positions, measured from each pedestal's parent. A
    // pedestal that is not found leaves its resting place at the default.
    if (GameObject* a = p->pedistal1.get()) p->rest1 = a->transform().localPosition();
    if (GameObject* b = p->pedistal2.get()) p->rest2 = b->transform().localPosition();
    p->ped1_Sound = soundObject(w.need("ped1_Sound", "ped1_Sound"), grind("pedestalGrind1"), true, 0.6f);
    p->ped2_Sound = soundObject(w.need("ped2_Sound", "ped2_Sound"), grind("pedestalGrind2"), true, 0.6f);
    p->snurrskiva_Sound = soundObject(w.need("snurrskiva_Sound", "snurrskiva_Sound"), grind("discGrind"), true, 0.5f);
}

// ---- Water --------------------------------------------------------------------------------------

void wireWater(Scene& scene) {
    Wiring w(scene);
    // The pump and its own ring (the hand's ring is the pick-up's).
    if (GameObject* pump = w.need("Pump", "Pump")) {
        auto* pc = pump->addComponent<PumpControl>();
        pc->Ray = w.need("SeeRay", "SeeRay");
        pc->pumpButton = w.need("pumpButton", "pumpButton");
        if (GameObject* canvasObj = w.need("HUDCanvas", "HUDCanvas")) {
            // Centred on the HUD, 64 by 64. It is a separate object so that the pump can show and
            // hide its ring without touching the one the pick-up uses.
            GameObject* ring = createUIRect(scene, "pumpRing", canvasObj, {0.5f, 0.5f}, {0, 0}, {64, 64});
            auto* img = ring->addComponent<UIImage>();
            if (GameObject* m = w.need("mittenRing", "mittenRing"))
                if (auto* mi = m->getComponent<UIImage>()) {
                    // Picture and colour are copied once, now; a later change to the other ring
                    // does not reach this one. If that ring is missing, the image keeps its
                    // defaults.
                    img->sprite = mi->sprite;
                    img->setColor(mi->color());
                }
            // The ring lies in the middle of the screen, so it must not catch touches meant for
            // what is behind it.
            img->raycastTarget = false;
            ring->setActive(false);
            pc->Mittenring = ring;
        }
        pc->pumpHandle = w.need("pumpHandle", "pumpHandle");
        pc->BoxLock = w.need("BoxLock", "BoxLock");
        // The upward stroke rises from 520 to 610 Hz and the downward one starts at 610 again, so
        // pumping back and forth sounds like one handle and not two separate noises.
        pc->pumpSoundHolder1 = soundObject(w.need("pumpSoundHolder1", "pumpSoundHolder1"), squeak("pumpUp", 520, 610, 0.45, false), false);
        pc->pumpSoundHolder2 = soundObject(w.need("pumpSoundHolder2", "pumpSoundHolder2"), squeak("pumpDown", 610, 480, 0.45, false), false);
        pc->luckaKnarr = squeak("lidCreak", 260, 300, 0.08, false);
        if (GameObject* b = w.need("pumpButton", "pumpButton")) {
            // The button points back at the pump and the pump points at the button. The script is
            // added first and the button hidden last, so it waits in the scene fully wired.
            b->addComponent<PressPumpButton>()->pumpRayHolder = pump;
            b->setActive(false);
        }
    }
    // The well winch.
    if (GameObject* well = w.need("Well", "Well")) {
        auto* wv = well->addComponent<playerVevar>();
        wv->brunnsVevButton = w.need("brunnsVevButton", "brunnsVevButton");
        wv->doorRay = w.need("doorRay", "doorRay");
        wv->rope = w.need("rope", "rope");
        wv->winch = w.need("winch", "winch");
        wv->vev = w.need("vev", "vev");
        GameObject* ljud = w.need("vevarBrunnLjud", "vevarBrunnLjud");
        // One sound object serves the winch, its button and the stop at the top of the well.
        // Because they share it, a stop from one also silences what another started.
        wv->brunnsLjud = ljud;
        if (ljud) {
            auto* src = sourceOn(ljud);
            // The source loops but is given no clip and not started here; the script below holds
            // both the source and the creak. The creak uses the looping envelope, so its 1.2
            // seconds repeat without a dip to silence.
            src->setLoop(true);
            auto* l = ljud->addComponent<vevarBrunnLjud>();
            l->audioSource = src;
            l->vevLjud = squeak("winchCreak", 180, 150, 1.2, true);
        }
        if (GameObject* b = w.need("brunnsVevButton", "brunnsVevButton")) {
            auto* v = b->addComponent<vevaBrunnsVev>();
            v->brunnsVevScriptHolder = well;
            v->brunnsLjud = ljud;
            b->setActive(false);
        }
        // The crank's hub on the end of the axle: what the player aims at while winding.
        if (GameObject* crank = wv->vev.get()) {
            // Made a child of the crank, so the hub turns with it. It is solid, so that the aim
            // can hit it, and kept out of the navigation areas. Without a crank it is left out.
            Opts hub = solid(darkIron(), "brunnsvev", NavArea::None);
            hub.parent = crank;
            Builder(scene).box("vevHub", boxAt({12.5f, 3.5f, 48}, {0.45f, 0.3f, 0.3f}, true), hub);
        }
        // The shed key hangs from the bucket's bail, above its rim, where a hand over the well's rim
        // can reach it.
        if (GameObject* key = w.need("ShedKey", "ShedKey")) key->transform().setPosition(key->transform().position() + Vec3(0, 0.6f, 0));
        // The bucket rides the rope as a body of its own, so the top of the well notices it.
        kinematic(w.need("bucket", "bucket"));
        if (GameObject* top = w.need("stopRopeTrigger", "stopRopeTrigger")) {
            // The top stands a little above the rim's foot, so the bucket comes up within reach.
            top->transform().setPosition(top->transform().position() + Vec3(0, 1.0f, 0));
            auto* s = top->addComponent<stopRopeTrigger>();
            // The stop works on the same winch holder, crank and sound as the scripts above, so it
            // ends the winding that they began.
            s->vevaHolder = well;
            s->vev = w.need("vev", "vev");
            s->vevButton = w.need("vevButton", "vevButton");
            s->brunnsLjud = ljud;
        }
    }
}

// ---- The cellar and the attic ---------------------------------------------------------------------

void wireGuillotine(Scene& scene) {
    Wiring w(scene);
    GameObject* t = w.need("giljotinTrigger", "giljotinTrigger");
    if (!t) return;
    auto* g = t->addComponent<giljotinTrigger>();
    g->coconut = w.need("coconutInPlace", "coconutInPlace");
    g->deladCoconut = w.need("deladCoconut", "deladCoconut");
    g->Brimla = w.need("BrimlaParent", "BrimlaParent");
    // Registered only if the name is still free, so an earlier registration is kept. Either way
    // the name is known by the time it is looked up below, which is why that result is used
    // without a check.
    if (!scene.prefab("TempNavObjects"))
        scene.addPrefab({"TempNavObjects", [](Scene& s) {
                             // The template is a function run for each copy: it makes an empty
                             // object with the tag "noiseobject" in the scene it is handed. The
                             // tag is what marks the spot, as there is nothing to see.
                             GameObject* o = s.createObject("marker");
                             o->setTag("noiseobject");
                             return o;
                         }});
    g->spawnObject = *scene.prefab("TempNavObjects");
    g->spawnPlace = w.need("spawnPlace", "spawnPlace");
    g->ObjectLjud = sounds::get("crash_pottery");
    g->spak = w.need("spak", "spak");
    g->keyShow = w.need("keyShow", "keyShow");
    // The script plays its crash from the trigger itself, so the trigger needs a source even if
    // the area gave it none.
    sourceOn(t);
    // The blade is a body of its own, so the block's trigger notices it come down.
    if (GameObject* gil = w.need("Giljotin", "Giljotin"))
        if (Transform* blade = gil->transform().find("Blade")) kinematic(&blade->gameObject());
}

void wireTargets(Scene& scene) {
    Wiring w(scene);
    GameObject* gc = w.need("GameController", "GameController");
    if (!gc) return;
    auto* p = gc->addComponent<PricktavlorVind>();
    p->door = w.need("AtticDoor", "AtticDoor");
    p->doorLock = w.need("doorLock", "doorLock");
    p->doorUnlockSound = soundObject(w.need("doorUnlockSound", "doorUnlockSound"), sounds::get("unlock"), false);
    p->skjutplattorSound = soundObject(w.need("skjutplattorSound", "skjutplattorSound"), squeak("targetsRun", 140, 150, 2.0, true), false, 0.4f);
    p->spawnAmmoButton = w.need("spawnAmmoButton", "spawnAmmoButton");
    // These tables point at the controller's numbered fields, so one loop can fill them by index.
    // Entry i stands for the object numbered i + 1 in all three tables, and their order must stay
    // the same.
    Ref<GameObject>* targets[] = {&p->Pricktavla1, &p->Pricktavla2, &p->Pricktavla3};
    Ref<GameObject>* lamps[] = {&p->lamp1, &p->lamp2, &p->lamp3};
    Ref<GameObject>* hits[] = {&p->hitSound1, &p->hitSound2, &p->hitSound3};
    Ref<PricktavlorVind> pv = p;
    for (int i = 0; i < 3; i++) {
        const std::string n = std::to_string(i + 1);
        GameObject* t = w.need("Pricktavla" + n, "dynamic");
        *targets[i] = t;
        *lamps[i] = w.need("lamp" + n, "dynamic");
        *hits[i] = soundObject(w.need("hitSound" + n, "dynamic"), sounds::get("bell"), false);
        // By now the target's field, lamp and hit sound are already set; a missing target loses
        // only its clips and its hit call.
        if (!t) continue;
        kinematic(t);
        const Vec3 at = t->transform().localPosition();
        const Vec3 e = t->transform().localEulerAngles();
        Animation* a = animationOn(t);
        // From the middle the target goes 1.2 to one side, 2.4 across to the other and back. The
        // spans of 0.75, 1.5 and 0.75 seconds give each leg the same average speed, 1.6 units a
        // second, and the last key equals the first, so the loop has no jump.
        a->addClip(ClipBuilder("Skjutplatta" + n, 3.0f)
                       .loop()
                       .position("", {{0, at}, {0.75f, at + Vec3(1.2f, 0, 0)}, {2.25f, at - Vec3(1.2f, 0, 0)}, {3.0f, at}}));
        // Only the rotation is keyed, so a target that is hit tips over wherever its run had
        // brought it and does not slide back to the middle.
        a->addClip(ClipBuilder("Skjutplatta" + n + "Dead", 0.4f).once().rotation("", {{0, e}, {0.4f, e + Vec3(-80, 0, 0)}}));
        if (Transform* call = t->transform().find("stoneHitCall")) {
            auto* s = call->gameObject().addComponent<stoneHitCall>();
            // The index is captured by value because the loop variable is gone when a stone hits.
            // Index 0 calls tavla1(), 1 calls tavla2() and 2 calls tavla3(). The checked Ref makes
            // a late hit harmless to a controller that no longer exists.
            s->call = [pv, i] {
                if (!pv) return;
                if (i == 0) pv->tavla1();
                if (i == 1) pv->tavla2();
                if (i == 2) pv->tavla3();
            };
        }
    }
    if (GameObject* lock = w.need("doorLock", "doorLock")) {
        Vec3 at = lock->transform().localPosition();
        animationOn(lock)->addClip(ClipBuilder("tavelLockOpen", 0.6f).once().position("", {{0, at}, {0.6f, at + Vec3(0, -0.4f, 0)}}));
    }
    if (GameObject* trig = w.need("SkjutplattorAnimTrigger", "SkjutplattorAnimTrigger")) trig->addComponent<SkjutplattorAnimTrigger>()->gameController = gc;
}

void wireCellarMachines(Scene& scene) {
    Wiring w(scene);
    if (GameObject* plate = w.need("SkjutplattaDoor", "SkjutplattaDoor")) {
        auto* s = plate->addComponent<SkjutplattaDoor>();
        s->steelDoor = w.need("SteelDoor", "SteelDoor");
        s->lockDel1 = w.need("lockDel1", "lockDel1");
        s->lockDel2 = w.need("lockDel2", "lockDel2");
        s->unlockLjud = sounds::get("unlock");
        // Each entry gives the bolt, its clip's name and how far it slides. The bolts draw in
        // opposite directions, 0.5 and -0.4 along z. Mind that the clip on lockDel2 is called
        // skjutPlattaDel1: its number does not follow the bolt's.
        for (auto [name, clip, by] : {std::tuple{"lockDel1", "skjutPlatta", Vec3(0, 0, 0.5f)},
                                      std::tuple{"lockDel2", "skjutPlattaDel1", Vec3(0, 0, -0.4f)}})
            if (GameObject* o = w.need(name, "steel door bolt")) {
                Vec3 at = o->transform().localPosition();
                animationOn(o)->addClip(ClipBuilder(clip, 0.5f).once().position("", {{0, at}, {0.5f, at + by}}));
            }
    }
    if (GameObject* spak = w.need("Spak", "Spak")) {
        auto* t = spak->addComponent<tortyrtub>();
        t->Hdoor = w.need("IronMaiden", "IronMaiden");
        t->Vdoor = w.need("IronMaiden", "IronMaiden");
        t->tortyrSpak = w.need("tortyrSpak", "tortyrSpak");
        t->tortyrSpakCollider = w.need("tortyrSpakCollider", "tortyrSpakCollider");
        if (GameObject* lever = w.need("tortyrSpak", "tortyrSpak")) {
            // The lever is thrown 60 degrees in 0.3 seconds and creeps back over the remaining
            // 2.7. The clip sits on the lever, while the script that uses it sits on "Spak".
            Vec3 e = lever->transform().localEulerAngles();
            animationOn(lever)->addClip(
                ClipBuilder("Spak", 3.0f).once().rotation("", {{0, e}, {0.3f, e + Vec3(60, 0, 0)}, {3.0f, e}}));
        }
        Ref<tortyrtub> tr = t;
        // The same hit component as on the attic targets, here on a child of "Spak" and leading to
        // shootSpak(). With no such child, a stone has nothing to report to.
        if (Transform* call = spak->transform().find("stoneHitCall"))
            call->gameObject().addComponent<stoneHitCall>()->call = [tr] {
                if (tr) tr->shootSpak();
            };
    }
}

// ---- The code locks -----------------------------------------------------------------------------

void wireCodeSafe(Engine& engine, Scene& scene) {
    Wiring w(scene);
    GameObject* door = w.need("CodeSafeDoor", "CodeSafeDoor");
    if (!door) return;
    // Two looks for the same digits: dark ink on paper for the note, glowing green on near black
    // for the safe's display.
    const Vec4 ink{0.12f, 0.10f, 0.30f, 1}, paper{0.92f, 0.88f, 0.74f, 1};
    const Vec4 lcd{0.55f, 1.0f, 0.6f, 1}, dark{0.04f, 0.07f, 0.05f, 1};
    auto* safe = door->addComponent<SafeLockController>();
    safe->safeDoor = door;
    safe->safeDoorSound = soundObject(w.need("safeDoorSound", "safeDoorSound"), sounds::get("door_creak"), false);
    // The dash for a place with no digit yet. It must exist before the keypad is built, because
    // the four slots start with it.
    safe->Zero = digitPicture(0, lcd, dark, false);
    // As with the targets, the tables let one loop fill the numbered fields; digit d goes to entry
    // d - 1.
    ImagePtr* paperDigits[] = {&safe->Texture1Paper, &safe->Texture2Paper, &safe->Texture3Paper, &safe->Texture4Paper};
    ImagePtr* shownDigits[] = {&safe->Texture1, &safe->Texture2, &safe->Texture3, &safe->Texture4};
    for (int d = 1; d <= 4; d++) {
        *paperDigits[d - 1] = digitPicture(d, ink, paper, true);
        *shownDigits[d - 1] = digitPicture(d, lcd, dark, false);
    }

    // The note on the fridge door: a sheet with four blank places that the code fills in.
    {
        Builder b(scene);
        GameObject* note = b.group("CodeNote", {39.4f, 3.5f, 14.6f});
        Opts sheet = visual(plain({0.92f, 0.88f, 0.74f, 1}));
        sheet.parent = note;
        sheet.look.shader = "unlit";
        b.box("CodeNoteSheet", R(39.33f, 39.36f, 3.1f, 3.9f, 13.9f, 15.3f), sheet);
        Ref<GameObject>* slots[] = {&safe->Num1Paper, &safe->Num2Paper, &safe->Num3Paper, &safe->Num4Paper};
        for (int i = 0; i < 4; i++) {
            // The places start at 14.0, 14.33, 14.66 and 14.99 and are 0.3 wide, which leaves gaps
            // of 0.03. The last ends at 15.29, just inside the sheet's edge at 15.3. In x they lie
            // against the sheet's face, so the paper does not cover them.
            const float z = 14.0f + 0.33f * i;  // read from the kitchen, left to right
            Opts digit = sheet;
            GameObject* slot = b.box("Num" + std::to_string(i + 1) + "Paper", R(39.31f, 39.33f, 3.25f, 3.75f, z, z + 0.3f), digit);
            *slots[i] = slot;
        }
        // This comes between building the slots and the loop below, which changes the materials on
        // their renderers and so needs those in place.
        materialise(engine);
        for (Ref<GameObject>* s : slots) {
            if (GameObject* g = s->get()) {
                for (MeshRenderer* r : g->getComponentsInChildren<MeshRenderer>(true)) {
                    // The sheet's own colour, so an empty place does not show as a patch on the
                    // paper before its digit is put in.
                    r->material().color = {0.92f, 0.88f, 0.74f, 1};
                }
                // Each face shows the whole picture.
                for (MeshRenderer* r : g->getComponentsInChildren<MeshRenderer>(true)) r->material().mainTextureScale = {1, 1};
            }
        }
    }

    // The keypad: a panel of the HUD shown while the player stands before the safe.
    GameObject* canvasObj = w.need("HUDCanvas", "HUDCanvas");
    // Without the HUD the safe and the note remain as wired so far; the keypad, its trigger and
    // the door's Animation are skipped.
    if (!canvasObj) return;
    GameObject* pad = createUIRect(scene, "SafeKeypad", canvasObj, {0.5f, 0.5f}, {0, -40}, {420, 260});
    auto* back = pad->addComponent<UIImage>();
    back->setColor({0.08f, 0.08f, 0.09f, 0.85f});
    Ref<GameObject>* slots[] = {&safe->Num1, &safe->Num2, &safe->Num3, &safe->Num4};
    for (int i = 0; i < 4; i++) {
        // The slots hang from the panel's top edge, their centres at -135, -45, 45 and 135. At 60
        // wide the outer ones reach 165 from the middle, inside the panel's half width of 210.
        GameObject* s = createUIRect(scene, "Num" + std::to_string(i + 1), pad, {0.5f, 1}, {-135.0f + 90 * i, -60}, {60, 80});
        auto* img = s->addComponent<UIImage>();
        img->sprite = safe->Zero;
        // The slots only display, so they let touches through to whatever lies behind.
        img->raycastTarget = false;
        *slots[i] = s;
    }
    Ref<SafeLockController> sr = safe;
    for (int d = 1; d <= 4; d++) {
        // Measured from the bottom edge with the same four x positions, so each button stands
        // under a slot. The button's place is not the slot's meaning, though: it enters its own
        // digit, not the digit of that column.
        GameObject* btn = createUIRect(scene, "setNum" + std::to_string(d), pad, {0.5f, 0}, {-135.0f + 90 * (d - 1), 60}, {76, 76});
        auto* img = btn->addComponent<UIImage>();
        img->sprite = digitPicture(d, {0.95f, 0.95f, 0.9f, 1}, {0.25f, 0.23f, 0.22f, 1}, false);
        auto* b = btn->addComponent<Button>();
        // The digit is captured by value, one copy for each button, and the safe through a checked
        // Ref, so a press after the safe is gone does nothing.
        b->onClick.addListener(safe, [sr, d] {
            if (!sr) return;
            if (d == 1) sr->setNum1();
            if (d == 2) sr->setNum2();
            if (d == 3) sr->setNum3();
            if (d == 4) sr->setNum4();
        });
    }
    // Hiding the panel once it is complete hides its slots and buttons with it; they need no
    // switching of their own.
    pad->setActive(false);
    // The trigger's "button" field takes the whole panel here, so the trigger that shows a single
    // button elsewhere shows and hides the keypad.
    if (GameObject* trig = w.need("CodeSafeKeypadTrigger", "CodeSafeKeypadTrigger")) trig->addComponent<bedTrigger>()->button = pad;
    // The safe door swings on its own clip; the door button never opens it.
    animationOn(door);
}

void wireDotBoard(Scene& scene) {
    Wiring w(scene);
    GameObject* ctl = w.need("DotCodeController", "DotCodeController");
    if (!ctl) return;
    auto* d = ctl->addComponent<DotCodeController>();
    d->tavla = w.need("tavla", "tavla");
    d->tavlaMoveSound = grind("boardSlide");
    if (GameObject* t = w.need("tavla", "tavla")) {
        Vec3 at = t->transform().localPosition();
        // The board slides 2.1 along its local z in 2 seconds and stays there; the clip has no way
        // back.
        animationOn(t)->addClip(ClipBuilder("TavlaMove", 2.0f).once().position("", {{0, at}, {2.0f, at + Vec3(0, 0, 2.1f)}}));
    }
    // Laid out as the buttons' names are: the first index is the row, Upp, Mitt, Ner, and the
    // second the column. The order must match the row words below, or a button would be stored in
    // another one's field.
    Ref<GameObject>* buttons[3][3] = {{&d->UppButt1, &d->UppButt2, &d->UppButt3},
                                      {&d->MittButt1, &d->MittButt2, &d->MittButt3},
                                      {&d->NerButt1, &d->NerButt2, &d->NerButt3}};
    const char* rows[] = {"Upp", "Mitt", "Ner"};
    for (int r = 0; r < 3; r++)
        for (int c = 1; c <= 3; c++) {
            GameObject* b = w.need(std::string(rows[r]) + "Butt" + std::to_string(c), "dynamic");
            *buttons[r][c - 1] = b;
            if (!b) continue;
            // The buttons stand proud of the wall's face below the board, where a hand can press them.
            b->transform().setPosition(b->transform().position() - Vec3(0.3f, 0, 0));
            auto* db = b->addComponent<dotButton>();
            db->board = ctl;
            // Rows count from 0 and columns from 1: "MittButt3" gets row 1 and column 3. The table
            // above uses c - 1 for the same button, so the two countings must not be mixed.
            db->row = r;
            db->column = c;
        }
    // The dots are numbered straight through, not by row and column: entry 0 is "dot1" and entry 8
    // is "dot9". One that is not found leaves its field null.
    Ref<GameObject>* dots[] = {&d->dot1, &d->dot2, &d->dot3, &d->dot4, &d->dot5, &d->dot6, &d->dot7, &d->dot8, &d->dot9};
    for (int i = 0; i < 9; i++) *dots[i] = w.need("dot" + std::to_string(i + 1), "dynamic");
}

}  // namespace

// The order of the calls matters in one place: wirePlaces() adds the PlacesOfUse that wirePower()
// looks up for the monitor's picture. wireItems() must have run before, as wirePlaces() gives up
// without the pick-up controller. Each step skips what it cannot find, so a missing object costs
// its own part and not the rest of the machinery.
void wireMachinery(Engine& engine) {
    Scene& scene = engine.scene();
    // Held until the function returns, so the objects and scripts added by every step below fall
    // within one build scope.
    Scene::BuildScope scope(scene);
    wirePlaces(engine, scene);
    wirePower(scene);
    wirePedestals(scene);
    wireWater(scene);
    wireGuillotine(scene);
    wireTargets(scene);
    wireCellarMachines(scene);
    wireCodeSafe(engine, scene);
    wireDotBoard(scene);
}

}  // namespace moat::house
