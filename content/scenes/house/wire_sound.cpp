// The game scene's sound: the faders on the looping sources under the player's camera ("Audio"), the
// sound bank on "soundHolder", the ambience volumes at the house's ways in and out, and the small sound
// props where they stand. Every sound comes from the synthesised bank; the clock ticks and the camera
// beep are made here because nothing else uses them.
#include "content/scenes/house/wire_sound.h"

#include <string>
#include <string_view>
#include <tuple>

#include "content/assets/sounds/sound_bank.h"
#include "content/assets/sounds/synth.h"
#include "content/scenes/wiring.h"
#include "engine/anim/animation.h"
#include "engine/anim/clip.h"
#include "engine/core/engine.h"
#include "engine/audio/audio.h"
#include "engine/physics/colliders.h"
#include "engine/render/image.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "game/props/cam_lamp_blink.h"
#include "game/props/change_background_sound.h"
#include "game/props/clock_sound.h"
#include "game/props/deactivate_ice_break_sound.h"
#include "game/props/fadecrickers.h"
#include "game/props/only_sound.h"
#include "game/props/plask_ljud_trigger.h"
#include "game/props/play_skiva.h"
#include "game/props/sound_effects.h"
#include "game/props/trigger_balkong.h"
#include "game/props/trigger_forest_sound.h"
#include "game/run/background_sound.h"
#include "game/run/fade_bg_sounds.h"
#include "game/run/fade_night_sound.h"
#include "game/run/fade_up_down_brimla_hunt.h"
#include "game/run/fade_up_down_teddy_music.h"
#include "game/run/trigger_night_sound.h"

namespace moat::house {

namespace {

constexpr int kIgnoreRaycastLayer = 2;

AudioClipPtr clip(std::string_view name) { return sounds::get(name); }

// A short woody click: the pendulum clock's tick (higher) and tock (lower).
AudioClipPtr clockClick(const char* name, float pitch) {
    synth::Buffer b = synth::silence(0.12);
    synth::addPartial(b, 0, pitch, 0.6f, 0.0008f, 0.012f);
    synth::addPartial(b, 0, pitch * 2.7f, 0.25f, 0.0005f, 0.006f);
    synth::addPartial(b, 0, pitch * 0.5f, 0.3f, 0.001f, 0.02f);
    synth::normalize(b, 0.8f);
    return makeClip(name, std::move(b), synth::kRate);
}

// The camera lamp's beep: a thin electronic pip.
AudioClipPtr pip() {
    synth::Buffer b = synth::silence(0.14);
    synth::addSweep(b, 0, 0.12, 2400, 2400, 0.5f, [](float u) { return synth::arEnv(u, 0.004f, 0.03f, 0.12f); });
    synth::normalize(b, 0.7f);
    return makeClip("pipljud", std::move(b), synth::kRate);
}

ImagePtr solidImage(const char* name, uint8_t r, uint8_t g, uint8_t b) {
    auto img = std::make_shared<Image>();
    img->name = name;
    img->width = img->height = 1;
    img->rgba = {r, g, b, 255};
    return img;
}

// A source on a prop, heard from where it stands.
AudioSource* spatialSource(GameObject* o, AudioClipPtr c, bool loop, float volume, float minDist, float maxDist) {
    AudioSource* s = o->getComponent<AudioSource>();
    if (!s) s = o->addComponent<AudioSource>();
    s->setClip(std::move(c));
    s->setLoop(loop);
    s->setVolume(volume);
    s->setSpatialBlend(1);
    s->setMinDistance(minDist);
    s->setMaxDistance(maxDist);
    return s;
}

GameObject* childNamed(GameObject* parent, std::string_view name) {
    if (!parent) return nullptr;
    for (Transform* t : parent->transform().children())
        if (t->gameObject().name() == name) return &t->gameObject();
    return nullptr;
}

// A trigger volume between two corners, on layer 2 like the area files' own.
GameObject* volume(Scene& scene, const std::string& name, Vec3 from, Vec3 to) {
    GameObject* o = scene.createObject(name);
    o->setLayer(kIgnoreRaycastLayer);
    o->transform().setPosition((from + to) * 0.5f);
    auto* c = o->addComponent<BoxCollider>();
    c->setSize(to - from);
    c->setIsTrigger(true);
    return o;
}

struct Ambience {
    GameObject* inside = nullptr;
    GameObject* outside = nullptr;
    GameObject* night = nullptr;
};

// A way into the house: the outside air goes, the inside air comes, the night sinks.
void wayIn(GameObject* v, const Ambience& a) {
    if (!v) return;
    auto* f = v->addComponent<fadeBGsounds>();
    f->Sound1 = a.outside;
    f->Sound2 = a.inside;
    v->addComponent<TriggerNightSoundLow>()->nightSoundHolder = a.night;
}

// A way out: the other way round, and the night grows loud.
void wayOut(GameObject* v, const Ambience& a) {
    if (!v) return;
    auto* f = v->addComponent<fadeBGsounds>();
    f->Sound1 = a.inside;
    f->Sound2 = a.outside;
    v->addComponent<TriggerNightSoundHigh>()->nightSoundHolder = a.night;
}

void wireFaders(Scene& scene, Ambience& a) {
    Wiring w(scene);
    a.inside = w.need("backgroundSoundInside", "inside");
    a.outside = w.need("backgroundSoundOutside", "outside");
    a.night = w.need("nightSoundHolder", "night");
    for (const char* name : {"backgroundSoundInside", "backgroundSoundOutside", "soundHolder2"})
        if (GameObject* o = w.need(name, name)) o->addComponent<backgroundSound>();

    if (GameObject* hunt = w.need("BrimlaHuntMusicHolder", "hunt")) {
        auto* f = hunt->addComponent<fadeUpDownBrimlaHunt>();
        f->InGameMusic = w.need("InGameMusic", "InGameMusic");
        f->JumpscareSound = w.need("JumpscareSound", "JumpscareSound");
        // The normal music stands at its calm level and starts whenever its holder is shown (music
        // on): the fader only starts it again after a chase, and holds it at 0.2 only while the hunt
        // music is still dying away, so a holder that started silent would stay silent.
        if (GameObject* m = f->InGameMusic.get())
            if (AudioSource* s = m->getComponent<AudioSource>()) {
                s->setVolume(fadeUpDownBrimlaHunt::kNormalFull);
                s->playOnAwake = true;
            }
    }
    if (GameObject* teddy = w.need("teddyMusicHolder", "teddy")) teddy->addComponent<fadeUpDownTeddyMusic>();
    if (a.night) a.night->addComponent<FadeNightSound>()->nightSound = clip("ambience_night");
}

void wireExits(Scene& scene, const Ambience& a) {
    Wiring w(scene);
    // Inside each door of the house, and inside the cellar's bulkhead door.
    for (const char* name : {"FrontDoorInside", "BackyardDoorInside", "BackDoorInside"}) wayIn(w.need(name, name), a);
    if (GameObject* v = w.need("fadeBGsoundsIn", "v")) {
        auto* f = v->addComponent<fadeBGsounds>();
        f->Sound1 = a.outside;
        f->Sound2 = a.inside;
    }
    if (GameObject* v = w.need("TriggerNightSoundLow", "v")) v->addComponent<TriggerNightSoundLow>()->nightSoundHolder = a.night;

    // Outside: the outdoor storey volumes in front of the front door, at the top of the bulkhead
    // stair and at the woodshed hatch carry the way out too.
    for (const char* group : {"FrontDoorOutside", "BulkheadTop", "WoodshedHatchTop"})
        wayOut(childNamed(w.need(group, group), "PlayerIsOnFourthFloor"), a);
    // The backyard door and the back door have no outdoor volume of their own: mirror the inside ones.
    wayOut(volume(scene, "BackyardDoorOutside", {20.8f, 0, 30.5f}, {23.2f, 4, 32.5f}), a);
    wayOut(volume(scene, "BackDoorOutside", {40.3f, 0, 18}, {42.5f, 4, 20.4f}), a);
    // The shed and the garage have their own air while the player is inside; stepping out of their
    // doors gives the yard its air back.
    for (const char* group : {"ShedInside", "GarageInside"})
        if (GameObject* v = childNamed(w.need(group, group), "ChangeBackgroundSound")) {
            auto* c = v->addComponent<ChangeBackgroundSound>();
            c->FadeInSound = a.inside;
            c->FadeOutSound = a.outside;
        }
    for (auto [name, from, to] : {std::tuple{"ShedDoorOutside", Vec3{47.5f, 0, -10.5f}, Vec3{49.8f, 4, -7.5f}},
                                  std::tuple{"GarageDoorOutside", Vec3{52.8f, 0, 37.8f}, Vec3{55.6f, 4, 39.8f}}}) {
        auto* f = volume(scene, name, from, to)->addComponent<fadeBGsounds>();
        f->Sound1 = a.inside;
        f->Sound2 = a.outside;
    }

    // The balcony: out on it the outside air, back through the door the inside air.
    if (GameObject* v = w.need("triggerBalkongIn", "v")) {
        auto* t = v->addComponent<triggerBalkongIn>();
        t->SoundIn = a.inside;
        t->SoundOut = a.outside;
    }
    if (GameObject* v = w.need("triggerBalkongOut", "v")) {
        auto* t = v->addComponent<triggerBalkongOut>();
        t->SoundIn = a.inside;
        t->SoundOut = a.outside;
    }
}

void wireBank(Scene& scene) {
    Wiring w(scene);
    GameObject* holder = w.need("soundHolder", "holder");
    if (!holder) return;
    auto* s = holder->addComponent<soundEffects>();
    s->PCaught = clip("sting_capture");
    s->PCaughtNightmare = clip("sting_jumpscare");
    s->exitDoorOpen = clip("door_open");
    s->playerHit = clip("thud_heavy");
    s->hukaSig = clip("thud_soft");
    s->stand = clip("footstep_concrete_2");
    s->bedNer = clip("thud_soft");
    s->bedUpp = clip("footstep_concrete_3");
    s->taserGunShoot = clip("trap_snap");
    s->taserGunLoad = clip("lock_click");
    s->inCoffin = clip("door_creak");
    s->OutCoffin = clip("door_creak");
    s->landSound = clip("thud_soft");
    s->landBRSound = clip("thud_heavy");
    s->landJumpSound = clip("thud_heavy");
    s->fallFloor = clip("thud_heavy");
    s->gunShot = clip("shot");
    s->gunShotOpen = clip("unlock");
    s->shotgunLoad = clip("lock_click");
    s->shotgunEmpty = clip("door_locked");
    s->shotslingshot = clip("trap_snap");
    s->pickUpLoaded = clip("pickup");
    s->ClickStartButton = clip("menu_click");
    s->plaskljud = clip("splash_big");
    s->seeplayerNear = clip("sting_jumpscare");
    s->seeplayerFar = clip("sting_capture");
    s->loadslingshot = clip("drawer_close");

    if (GameObject* ice = w.need("iceBreakSoundHolder", "ice")) ice->addComponent<deactivateIceBreakSound>()->iceBreak = clip("crash_glass");
}

// A clock whose pendulum clip ticks on its events, once a second.
void tickingClock(GameObject* o, const AudioClipPtr& tik, const AudioClipPtr& tak, float maxDist) {
    if (!o) return;
    spatialSource(o, nullptr, false, 0.6f, 2, maxDist);
    auto* c = o->addComponent<clockSound>();
    c->clockLjud1 = tik;
    c->clockLjud2 = tak;
    Animation* anim = o->getComponent<Animation>();
    if (!anim) anim = o->addComponent<Animation>();
    anim->addClip(ClipBuilder("ClockPendulum", 2.0f).loop().event(0.0f, "tik").event(1.0f, "tak").build());
    anim->defaultClip = "ClockPendulum";
    anim->playAutomatically = true;
    anim->addEventHandler(c, "tik", [c] { c->tik(); });
    anim->addEventHandler(c, "tak", [c] { c->tak(); });
}

void wireProps(Scene& scene) {
    Wiring w(scene);
    // Clocks: the grandfather clock in the hall and the tower clock over the backyard.
    AudioClipPtr tik = clockClick("clockLjud1", 1900), tak = clockClick("clockLjud2", 1500);
    tickingClock(w.need("GrandfatherClock", "GrandfatherClock"), tik, tak, 18);
    GameObject* tower = w.need("BackyardClock", "tower");
    tickingClock(tower, tik, tak, 35);
    if (GameObject* d = w.need("disableClockSound", "d")) d->addComponent<disableClockSound>()->clock = tower;

    // The cell camera's lamp: the camera carries the blinker (the cell door and the old woman's
    // prison-door scene silence it by that name), its unlit bulb shows grey and red by turns.
    if (GameObject* cam = w.need("Kameralampa", "cam")) {
        GameObject* bulb = childNamed(cam, "red");
        if (GameObject* dome = childNamed(cam, "grey")) dome->setActive(false);
        spatialSource(cam, nullptr, false, 0.5f, 1.5f, 15);
        auto* b = cam->addComponent<camLampBlink>();
        if (bulb && bulb->getComponent<MeshRenderer>()) {
            bulb->setActive(true);
            bulb->getComponent<MeshRenderer>()->material().color = {1, 1, 1, 1};
            b->lamp = bulb->getComponent<MeshRenderer>();
        }
        b->grey = solidImage("grey", 90, 90, 92);
        b->red = solidImage("red", 255, 26, 13);
        b->pipljud = pip();
        b->startBlink = true;
    }

    // The flooded corner of the workshop: the splash is armed once the player has passed the edge.
    GameObject* splash = w.need("plaskLjudTrigger", "splash");
    if (splash) {
        spatialSource(splash, nullptr, false, 0.9f, 2, 25);
        splash->addComponent<plaskLjudTrigger>()->plaskljud = clip("splash_big");
        splash->setActive(false);
    }
    if (GameObject* arm = w.need("activatePlaskTrigger", "arm")) arm->addComponent<activatePlaskTrigger>()->plaskTrigger = splash;
    if (GameObject* thud = w.need("onlySound", "thud")) {
        spatialSource(thud, nullptr, false, 0.8f, 2, 25);
        thud->addComponent<onlySound>()->ObjectLjud = clip("thud_heavy");
    }

    // The gramophone's record; its clip event plays it.
    if (GameObject* record = w.need("Skiva", "record")) {
        spatialSource(record, nullptr, false, 0.7f, 2, 20)->setPitch(0.8f);
        record->addComponent<playSkiva>()->scarySound = clip("music_normal");
    }

    // The forest along the west wall: its air, flat, for 30 s after each walk past.
    if (GameObject* v = w.need("triggerForestSound", "v")) {
        GameObject* audio = w.need("Audio", "audio");
        GameObject* forest = scene.createObject("forestSound", audio ? &audio->transform() : nullptr);
        AudioSource* s = forest->addComponent<AudioSource>();
        s->setClip(clip("ambience_outside"));
        s->setLoop(true);
        s->setVolume(0.3f);
        s->setPitch(1.25f);
        s->setSpatialBlend(0);
        s->playOnAwake = true;
        forest->setActive(false);
        v->addComponent<triggerForestSound>()->soundHolder = forest;
    }

    // The crickets of the backyard.
    if (GameObject* c = w.need("crickets", "c")) {
        AudioSource* s = spatialSource(c, clip("ambience_night"), true, 0, 6, 45);
        s->setPitch(1.15f);
        s->playOnAwake = true;
        c->addComponent<fadecrickers>();
    }
}

}  // namespace

void wireSound(Engine& engine) {
    Scene& scene = engine.scene();
    Ambience a;
    wireFaders(scene, a);
    wireExits(scene, a);
    wireBank(scene);
    wireProps(scene);
}

}  // namespace moat::house
