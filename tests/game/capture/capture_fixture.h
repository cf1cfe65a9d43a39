/*
 * Builds a playable capture scene on top of the run scene and gives tests the means to wait on it
 * and read it. build() first makes the objects by name, then adds the controllers and wires their
 * fields to those objects through obj() and graphic(). Tests then call untilDayOne(), raise a
 * request flag on `caught`, and step the engine until the day ends or the next one hands the
 * controls back. The day-end state is read from the controllers' counters, the served requests
 * from the engine's trace.
 */
#pragma once
// The run controller's small scene (tests/game/run) with the capture controller on the player and the
// end of day, the house reset and the game-over films on "GameController": a camera with an idle clip
// on the eye, a few doors and drawers with their closing clips, the two cellar doors, the films'
// sceneries, the covers and the closing text. The intro is skipped, so day 1 gives the controls back
// about 15 s after the start.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animation.h"
#include "engine/anim/clip.h"
#include "engine/audio/audio.h"
#include "engine/physics/colliders.h"
#include "engine/render/camera.h"
#include "game/run/end_day.h"
#include "game/run/fetch_ads.h"
#include "game/run/player_caught.h"
#include "game/run/player_dead.h"
#include "game/run/reset_day.h"
#include "tests/game/run/run_fixture.h"
#include "tests/support/fixture.h"

namespace moat::test {

// The controller pointers are null until build() has run. They point at components added to scene
// objects, so this struct never deletes them.
struct CaptureScene : RunScene {
    playerCaught* caught = nullptr;
    EndDay* end = nullptr;
    resetDay* reset = nullptr;
    playerDead* dead = nullptr;
    int menuLoads = 0;

    // The scene callback captures `this`, so the fixture has to stay at one address for as long as
    // the engine may load "Menu". Registering it here lets a load of the menu only raise
    // menuLoads.
    explicit CaptureScene(Engine& e) : RunScene(e) {
        engine.app().registerScene("Menu", [this](Engine&) { menuLoads++; });
    }

    // Order matters: the intro setting is stored before the run scene is built, and the run scene
    // is built before the lookups here, because names such as brimla, joystick and swipeControl
    // are not created in this method. Call it once per scene, before untilDayOne().
    void build() {
        stored::write(engine.prefs(), stored::introOnOff, stored::kIntroSkipped);
        RunScene::build();
        Scene& s = engine.scene();
        Scene::BuildScope scope(s);
        auto make = [&](const std::string& name, GameObject* parent = nullptr, bool active = true) {
            GameObject* o = s.createObject(name, parent ? &parent->transform() : nullptr);
            o->setActive(active);
            return o;
        };
        GameObject* gc = obj("GameController");
        GameObject* player = obj("Player");
        player->transform().setLocalScale(Vec3(1.547847f));
        GameObject* cam = obj("Main Camera");
        cam->transform().setParent(&player->transform(), false);
        cam->addComponent<Camera>()->fieldOfView = 60;
        // Both keys hold the eye at zero, so the loop moves nothing. What tests watch is whether
        // the Animation component is enabled, through eyeAnimationOn().
        cam->addComponent<Animation>()->addClip(
            ClipBuilder("playerIdle", 1).loop().position("", {{0, {0, 0, 0}}, {1, {0, 0, 0}}}));
        player->addComponent<AudioSource>();

        // The takers' eyes: the old woman ahead and to the right, the monster behind.
        make("brimlaEye")->transform().setPosition({10, 2, 10});
        // The mirror image of brimlaEye across x = 0. The eyes lie in clearly different directions
        // because the request test expects the view to swing more than 0.3 radians within half a
        // second.
        make("granpaEye")->transform().setPosition({-10, 2, 10});
        make("monsterEye")->transform().setPosition({0, 2, -20});
        make("vorthessaEye")->transform().setPosition({0, 2, 20});
        make("PlayerNeck", player);
        GameObject* stareAnim = make("playerSeeVorthessaAnim", player);
        stareAnim->addComponent<Animation>()->addClip(ClipBuilder("LookAtVorthessa", 3).once());
        GameObject* canvas = obj("HUDCanvas");
        GameObject* tint = createUIObject(s, "bloodScreen", canvas);
        // Starts fully clear. The stare test compares this alpha before and after to show that
        // nothing was tinted.
        tint->addComponent<UIImage>()->setFadeAlpha(0);

        // The house: two doors, a drawer, the cellar doors and their lock-pick colliders.
        auto withClip = [&](const std::string& name, const char* clip) {
            GameObject* o = make(name);
            // One second, played once, from 90 degrees about y to 0. Drawers and the closet get
            // the same turn as the doors; only the clip name differs.
            o->addComponent<Animation>()->addClip(ClipBuilder(clip, 1).once().rotation("", {{0, {0, 90, 0}}, {1, {0, 0, 0}}}));
            return o;
        };
        withClip("door1", "HouseDoorClose");
        withClip("door12", "HouseDoorClose");
        withClip("loda6", "lodaIn");
        withClip("closetDoor11", "luckaRclose");
        withClip("cellardoor1", "HouseDoorClose")->setTag("Untagged");
        withClip("cellardoor2", "HouseDoorClose")->setTag("Untagged");
        make("lockpickCollider1", nullptr, false);
        make("lockpickCollider3", nullptr, false);

        // The films.
        GameObject* black = make("blackScreen", canvas, false);
        // The image is opaque from the start, but its inactive parent hides it, so switching
        // blackScreen on covers the view at once. The closing text is the opposite: its image
        // starts at alpha 0 and still needs a fade after its parent is on.
        createUIObject(s, "blackScreenFade", black)->addComponent<UIImage>()->setFadeAlpha(1);
        GameObject* text = make("GameOverText", canvas, false);
        createUIObject(s, "GameOverTextFade", text)->addComponent<UIImage>()->setFadeAlpha(0);
        GameObject* car = make("GameOverSceneCarScene", nullptr, false);
        make("playerEyeCam", car);
        // Off by its own flag as well as through the car scene, so activating the car scene alone
        // does not bring it on. Explosion and dynamite are set up the same way.
        make("CamOutsideCar", car, false);
        // The two stand points lie 3.5 either side of the dynamite along x: 57.5 and 64.5 around
        // 61.
        make("brimlaStandPoint", car)->transform().setPosition({57.5f, 0, 48});
        make("granpaStandPoint", car)->transform().setPosition({64.5f, 0, 48});
        make("Explosion", car, false);
        GameObject* stick = make("dynamite", car, false);
        stick->transform().setPosition({61, 4.5f, 49});
        // Kinematic, so gravity leaves the stick at height 4.5 until something clears the flag.
        stick->addComponent<Rigidbody>()->setIsKinematic(true);
        make("GameOverSceneRoofScene", nullptr, false);
        make("GameOverMusic", nullptr, false);
        for (const char* n : {"brimlaAnim", "granpaAnim"}) make(n)->addComponent<Animation>();

        // The controllers.
        reset = gc->addComponent<resetDay>();
        reset->door1 = obj("door1");
        reset->door12 = obj("door12");
        reset->loda6 = obj("loda6");
        reset->closetDoor11 = obj("closetDoor11");
        reset->cellardoor1 = obj("cellardoor1");
        reset->cellardoor2 = obj("cellardoor2");
        reset->lockpickCollider1 = obj("lockpickCollider1");
        reset->lockpickCollider3 = obj("lockpickCollider3");

        end = gc->addComponent<EndDay>();
        // The same image that playerCaught gets as bloodScreenVorthessa, so a tint left by one is
        // seen by the other.
        end->bloodScreenTexture = graphic("bloodScreen");
        end->gameController = gc;
        end->daysCountHolder = gc;
        end->brimla = obj("brimla");
        end->granpa = obj("granpa");
        end->brimlaStartPos1 = obj("brimlaStartPos1");
        end->granpaStartPos1 = obj("granpaStartPos1");
        end->blackScreenTexture = graphic("blackScreenTexture");
        end->Player = player;
        end->playerCam = cam;
        end->swipe = obj("swipeControl");
        end->PlayerSpawnPosition_1 = obj("PlayerSpawnPosition_1");
        end->backgroundSound = obj("backgroundSoundInside");
        end->backgroundSoundOutside = obj("backgroundSoundOutside");
        gc->addComponent<AudioSource>()->setVolume(0);

        dead = gc->addComponent<playerDead>();
        dead->gameController = gc;
        dead->blackScreen = black;
        dead->blackScreenFade = graphic("blackScreenFade");
        dead->GameOverText = text;
        dead->GameOverTextFade = graphic("GameOverTextFade");
        dead->player = player;
        dead->brimla = obj("brimla");
        dead->granpa = obj("granpa");
        dead->brimlaAnim = obj("brimlaAnim");
        dead->granpaAnim = obj("granpaAnim");
        dead->vorthessa = obj("Vorthessa");
        dead->joystick = obj("joystick");
        dead->swipe = obj("swipeControl");
        dead->GameOverSceneCarScene = car;
        dead->GameOverSceneRoofScene = obj("GameOverSceneRoofScene");
        dead->playerEyeCam = obj("playerEyeCam");
        dead->CamOutsideCar = obj("CamOutsideCar");
        dead->brimlaStandPoint = obj("brimlaStandPoint");
        dead->granpaStandPoint = obj("granpaStandPoint");
        dead->Explosion = obj("Explosion");
        dead->dynamite = stick;
        dead->GameOverMusic = obj("GameOverMusic");
        // The factory keeps only the `name` pointer, not a copy of the text. Pass string literals,
        // since a temporary string would be gone by the time the prefab is instantiated. Each
        // instance is a bare object of that name.
        auto ragdoll = [](const char* name) {
            return Prefab{name, [name](Scene& sc) { return sc.createObject(name); }};
        };
        dead->brimlaRagdoll = ragdoll("BrimlaRagdoll");
        dead->granpaRagdoll = ragdoll("GranpaRagdoll");
        auto* ads = gc->addComponent<FetchAds>();
        // Present on the game controller but disabled, so its per-frame work stays out of these
        // tests.
        ads->setEnabled(false);

        caught = player->addComponent<playerCaught>();
        caught->brimlaEye = obj("brimlaEye");
        caught->granpaEye = obj("granpaEye");
        caught->monsterEye = obj("monsterEye");
        caught->vorthessaEye = obj("vorthessaEye");
        // The camera object serves as both the eye that turns and the holder of the footstep
        // script.
        caught->playerEye = cam;
        caught->PlayerNeck = obj("PlayerNeck");
        caught->speed = 4;
        caught->speedTurnVorthessa = 2;
        caught->joystick = obj("joystick");
        caught->swipe = obj("swipeControl");
        caught->duckaKnapp = obj("crouchButtonParent");
        caught->optionButton = obj("optionButton");
        caught->pickUpButton = obj("pickUpButton");
        caught->OpenDoorButton = obj("openDoorButton");
        caught->mittenring = obj("mittPrick");
        caught->allBedButtons = obj("allBedButtons");
        caught->lockpickButton = obj("lockpickButton");
        caught->beartrapButton = obj("beartrapButton");
        caught->footstepScriptHolder = cam;
        caught->player = player;
        caught->gameController = gc;
        caught->playerSeeVorthessaAnim = stareAnim;
        caught->bloodScreenVorthessa = graphic("bloodScreen");
    }

    Camera* camera() const { return obj("Main Camera")->getComponent<Camera>(); }
    // False while a capture turns the eye toward its taker, true again once the end of the day has
    // started.
    bool eyeAnimationOn() const { return obj("Main Camera")->getComponent<Animation>()->enabled(); }
    // Runs until the first day has given the controls back.
    void untilDayOne() { ASSERT_GT(runUntil([&] { return controller->controlsReturned() >= 1; }, 30), 0); }
    // Runs until the n-th end of day has started; the game time it did, or -1.
    double untilEndDay(int n, double limit = 10) {
        // The count runs from the start of the scene, not from this call, so the second day's end
        // needs n = 2. With n already reached, the condition holds from the outset.
        return runUntil([&] { return end->endDaysStarted() >= n; }, limit);
    }
    // The requests of the trace's "capture" events, in order.
    std::vector<std::string> captureRequests() const {
        // Covers the whole trace so far, so a test that spans several days notes the size first
        // and compares with it afterwards.
        std::vector<std::string> out;
        for (const std::string& line : engine.trace().lines()) {
            // A plain text match, not a JSON parse: it relies on the trace writing no space after
            // the colon. Lines of other events, or without a request, are skipped.
            if (line.find("\"event\":\"capture\"") == std::string::npos) continue;
            const size_t at = line.find("\"request\":\"");
            if (at == std::string::npos) continue;
            // 11 is the length of the search text "request":" with its quotes and colon. If it is
            // found at 0 before playerIsShot, the name starts at 11, the closing quote is at 23,
            // and substr takes 23 - 11 = 12 characters.
            const size_t from = at + 11;
            out.push_back(line.substr(from, line.find('"', from) - from));
        }
        return out;
    }
};

}  // namespace moat::test
