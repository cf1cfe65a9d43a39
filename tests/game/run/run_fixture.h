/*
 * Builds a scene in which the run controller can go through its days without the real level. A
 * test creates a RunScene on its engine, calls build() once, then moves time with step(), run() or
 * runUntil() and asks by object name what is switched on. build() makes the objects first and the
 * controller after them, then fills the controller's fields by looking the objects up by name. The
 * objects' starting states are chosen so that what the controller changes can be seen. The two
 * name lists drive both the creation of objects and the queries on them, so their contents and
 * order matter.
 */
#pragma once
// A small game scene for the run controller: the controller on "GameController", the covers and
// title cards on a canvas, the touch controls, the enemies with a collider, a renderer and a bone
// holder, the item layouts and the gate and bridge with one-second clips.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/anim/clip.h"
#include "engine/core/engine.h"
#include "engine/core/services.h"
#include "engine/physics/colliders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui.h"
#include "game/core/ad_service.h"
#include "game/core/names.h"
#include "game/core/stored_settings.h"
#include "game/player/footsteps.h"
#include "game/run/background_sound.h"
#include "game/run/start_new_day.h"
#include "tests/support/scene_query.h"

namespace moat::test {

// The order must match the layout array at the end of build(), which pairs the two by index. A
// name added here without a field at the same position there would make that loop run past the
// array.
inline const std::vector<std::string> kLayoutObjects{
    "objectsPlace1", "objectsPlace2", "objectsPlace3", "objectsPlace4", "objectsPlace5", "objectsPlace6",
    "op1_1",         "op1_2",         "op2_1",         "op2_2",         "op3_1",         "op3_2",
    "op3_3",         "op5_1",         "op6_1",         "padlockKey_Vorthessa", "safeKey_Vorthessa",
    "weaponKey_Vorthessa", "safeKey_Coconut", "weaponKey_Coconut"};

inline const std::vector<std::string> kControls{"joystick",      "crouchButtonParent", "optionButton",
                                                "mittPrick",     "pickUpButton",       "openDoorButton",
                                                "swipeControl",  "lockpickButton"};

struct RunScene {
    // Held by reference, so the engine must outlive this object.
    Engine& engine;
    // Stays null when the scene is made without ads, so such a test must not use it.
    ScriptedAdService* ads = nullptr;
    // Null until build() has run.
    StartNewDay* controller = nullptr;

    explicit RunScene(Engine& e, bool withAds = true) : engine(e) {
        addStandardServices(engine);
        if (withAds) ads = &addAdService<ScriptedAdService>(engine);
    }

    GameObject* obj(const std::string& name) const { return engine.scene().find(name); }
    bool switchedOn(const std::string& name) const { return test::switchedOn(engine.scene(), name); }
    // Uses the found object without a check, so the name must belong to an object that build() has
    // made.
    Graphic* graphic(const std::string& name) const { return obj(name)->getComponent<Graphic>(); }
    double now() const { return engine.time().frameTime(); }
    void step() { engine.frame(1.0 / 60.0); }
    void run(double seconds) { engine.runFor(seconds); }
    // Steps until `done` holds (or `limit` seconds of real time pass, so a pause cannot hang a test);
    // returns the game time it first held, or -1.
    template <class F>
    double runUntil(F done, double limit) {
        // The limit counts unscaled time while the result is game time. With the game paused,
        // now() stands still but this clock still reaches the end.
        const double end = engine.time().unscaledTime() + limit;
        while (!done() && engine.time().unscaledTime() < end) step();
        // The condition is asked once more after the loop, so it counts if it came true on the
        // very last step. It must therefore be free of side effects. The result is exact to one
        // frame, 1/60 s.
        return done() ? now() : -1;
    }

    // Builds the scene and the controller (its start() runs at the first frame).
    void build(float fadeTextSpeed = 1) {
        Scene& s = engine.scene();
        // Open until build() returns, so the controller's fields are filled inside the same build
        // as its objects.
        Scene::BuildScope scope(s);
        auto make = [&](const std::string& name, GameObject* parent = nullptr, bool active = true) {
            GameObject* o = s.createObject(name, parent ? &parent->transform() : nullptr);
            o->setActive(active);
            return o;
        };
        GameObject* canvas = createCanvas(s, "HUDCanvas");
        auto overlay = [&](const std::string& name, GameObject* parent, float alpha) {
            GameObject* o = createUIObject(s, name, parent);
            // An alpha of 1 covers the screen and 0 is clear: both black covers start at 1, the
            // day cards at 0.
            o->addComponent<UIImage>()->setFadeAlpha(alpha);
            return o;
        };
        overlay("blackScreenTexture", canvas, 1);
        for (int i = 1; i <= 5; i++) {
            // The holder "day1Text" and the card "day1" under it are separate objects, so one can
            // be switched while the other fades.
            GameObject* holder = createUIObject(s, "day" + std::to_string(i) + "Text", canvas);
            overlay("day" + std::to_string(i), holder, 0);
        }
        overlay("blackScreenStartTexture", canvas, 1);
        // Only joystick and mittPrick start on and the other six are off, so controlsOn() is false
        // until something switches the rest on.
        for (const std::string& c : kControls) make(c, nullptr, c == "joystick" || c == "mittPrick");
        for (const char* c : {"crouchButton", "beartrapButton", "allBedButtons", "joystickScript"}) make(c);
        make("SkipIntroButton", nullptr, false);
        GameObject* cam = make(names::kMainCamera);
        auto* steps = cam->addComponent<Footsteps>();
        // All three surface flags start set, so clearing them leaves a visible change.
        steps->walkConcrete = steps->walkGrus = steps->walkWater = true;

        GameObject* player = test::makePlayer(engine.scene(), {.at = {20, 0, -60}, .tagged = false});
        // About 66 units from where the player is made, and turned 90 degrees, so a move to the
        // spawn point cannot be mistaken for staying put.
        make("PlayerSpawnPosition_1")->transform().setPositionAndRotation({5.5f, 7.85f, 4}, euler(0, 90, 0));
        GameObject* intro = make("IntroScene");
        // A child of the intro object, so switching the intro off takes the film with it.
        GameObject* film = make("startIntroScene", intro);
        film->addComponent<Animation>()->addClip(ClipBuilder("IntroAnimation", 70).once());

        // Each clip turns its object from zero to the given angles in one second. The gate and the
        // lock get zero as their target, so for them only the playing clip can be checked, while
        // the bridge ends at 80 degrees about x.
        auto swing = [&](const char* name, const char* clip, Vec3 to) {
            GameObject* o = make(name);
            o->addComponent<Animation>()->addClip(ClipBuilder(clip, 1).once().rotation("", {{0, {0, 0, 0}}, {1, to}}));
        };
        swing("Grind", "IntroGrindClose", {0, 0, 0});
        swing("GrindLock", "GrindLocked", {0, 0, 0});
        swing("Brygga", "BryggaUpp", {80, 0, 0});

        for (const char* n : {"bloodOnGround", "bloodDay4"}) make(n, nullptr, false);
        make(names::kMusicHolder, nullptr, false);
        make("NightmareMusicHolder", nullptr, false);
        // Only these three get the component that fader() looks for.
        for (const char* n : {"backgroundSoundOutside", "backgroundSoundInside", "soundHolder2"})
            make(n)->addComponent<backgroundSound>();
        make(names::kSoundBank, nullptr, false);
        make("AllStoneSpawnAreas", nullptr, false);
        make("pianoLucka");
        // Every layout object starts off, so shownLayoutObjects() is empty until the run lays out
        // a day.
        for (const std::string& n : kLayoutObjects) make(n, nullptr, false);

        // The collider sits on the root, and the renderer and bone on separate children, so a test
        // can tell an enemy that is hidden from one that is not solid.
        auto enemy = [&](const std::string& who) {
            GameObject* e = make(who, nullptr, true);
            e->addComponent<BoxCollider>();
            make(who + "Skin", e)->addComponent<MeshRenderer>();
            make(who + "Bone", e);
        };
        enemy("brimla");
        enemy("granpa");
        // The x value is the number of the point and z tells the enemy: 10 for brimla, 20 for
        // granpa. An enemy standing at {2, 0, 20} is on granpaStartPos2.
        for (int i = 1; i <= 3; i++) make("brimlaStartPos" + std::to_string(i))->transform().setPosition({float(i), 0, 10});
        for (int i = 1; i <= 4; i++) make("granpaStartPos" + std::to_string(i))->transform().setPosition({float(i), 0, 20});
        make(names::kVorthessa, nullptr, false);
        make("Crow", nullptr, false);

        // Made after everything it refers to, since the lookups below need those objects to exist.
        GameObject* gc = make(names::kGameController);
        auto* c = gc->addComponent<StartNewDay>();
        controller = c;
        c->fadeTextSpeed = fadeTextSpeed;
        c->blackScreenTexture = graphic("blackScreenTexture");
        c->blackScreenStartTexture = graphic("blackScreenStartTexture");
        // Pointers to the controller's own fields, so the loop writes straight into them. Index 0
        // fills day1 and day1Text, index 4 fills day5 and day5Text.
        Ref<Graphic>* cards[] = {&c->day1, &c->day2, &c->day3, &c->day4, &c->day5};
        Ref<GameObject>* holders[] = {&c->day1Text, &c->day2Text, &c->day3Text, &c->day4Text, &c->day5Text};
        for (int i = 0; i < 5; i++) {
            *cards[i] = graphic("day" + std::to_string(i + 1));
            *holders[i] = obj("day" + std::to_string(i + 1) + "Text");
        }
        c->joystick = obj("joystick");
        c->crouchButtonParent = obj("crouchButtonParent");
        c->optionButton = obj("optionButton");
        c->mittPrick = obj("mittPrick");
        c->pickUpButton = obj("pickUpButton");
        c->openDoorButton = obj("openDoorButton");
        c->swipeControl = obj("swipeControl");
        c->lockpickButton = obj("lockpickButton");
        c->crouchButton = obj("crouchButton");
        c->beartrapButton = obj("beartrapButton");
        c->allBedButtons = obj("allBedButtons");
        c->joystickScript = obj("joystickScript");
        c->SkipIntroButton = obj("SkipIntroButton");
        c->Player = player;
        // Made above from a constant in names.h but looked up here by its spelled-out name, like
        // musicHolder, soundHolder and Vorthessa below. The constant and the text must agree.
        c->PlayerCam = obj("Main Camera");
        c->PlayerSpawnPosition_1 = obj("PlayerSpawnPosition_1");
        c->IntroScene = intro;
        c->startIntroScene = film;
        c->Grind = obj("Grind");
        c->GrindLock = obj("GrindLock");
        c->Brygga = obj("Brygga");
        c->bloodOnGround = obj("bloodOnGround");
        c->bloodDay4 = obj("bloodDay4");
        c->musicHolder = obj("musicHolder");
        c->NightmareMusicHolder = obj("NightmareMusicHolder");
        c->backgroundSoundOutside = obj("backgroundSoundOutside");
        c->backgroundSoundInside = obj("backgroundSoundInside");
        c->soundHolder2 = obj("soundHolder2");
        c->soundHolder = obj("soundHolder");
        c->AllStoneSpawnAreas = obj("AllStoneSpawnAreas");
        c->pianoLucka = obj("pianoLucka");
        c->brimla = obj("brimla");
        c->granpa = obj("granpa");
        c->brimlaSkin = obj("brimlaSkin");
        c->granpaSkin = obj("granpaSkin");
        c->brimlaBone = obj("brimlaBone");
        c->granpaBone = obj("granpaBone");
        c->brimlaStartPos1 = obj("brimlaStartPos1");
        c->brimlaStartPos2 = obj("brimlaStartPos2");
        c->brimlaStartPos3 = obj("brimlaStartPos3");
        c->granpaStartPos1 = obj("granpaStartPos1");
        c->granpaStartPos2 = obj("granpaStartPos2");
        c->granpaStartPos3 = obj("granpaStartPos3");
        c->granpaStartPos4 = obj("granpaStartPos4");
        c->Vorthessa = obj("Vorthessa");
        c->Crow = obj("Crow");
        Ref<GameObject>* layout[] = {&c->objectsPlace1, &c->objectsPlace2, &c->objectsPlace3, &c->objectsPlace4,
                                     &c->objectsPlace5, &c->objectsPlace6, &c->op1_1, &c->op1_2, &c->op2_1,
                                     &c->op2_2, &c->op3_1, &c->op3_2, &c->op3_3, &c->op5_1, &c->op6_1,
                                     &c->padlockKey_Vorthessa, &c->safeKey_Vorthessa, &c->weaponKey_Vorthessa,
                                     &c->safeKey_Coconut, &c->weaponKey_Coconut};
        // Bounded by the name list, not by the array, so the two must have the same length, 20
        // entries now.
        for (size_t i = 0; i < kLayoutObjects.size(); i++) *layout[i] = obj(kLayoutObjects[i]);
    }

    // The names come back in the order of kLayoutObjects, not in the order they were switched on,
    // so an expected list must be written in that order.
    std::vector<std::string> shownLayoutObjects() const {
        std::vector<std::string> out;
        for (const std::string& n : kLayoutObjects)
            if (switchedOn(n)) out.push_back(n);
        return out;
    }
    backgroundSound* fader(const std::string& name) const { return obj(name)->getComponent<backgroundSound>(); }
    // Takes three of the eight controls as a sign for the whole set. The joystick alone would not
    // do, as it is on from the start.
    bool controlsOn() const { return switchedOn("joystick") && switchedOn("swipeControl") && switchedOn("lockpickButton"); }
};

}  // namespace moat::test
