#pragma once
// A bedroom in code: the player's body (tagged "Player", on a character mover), the old woman with her
// AI switched off (the tests write what her step would), the HUD controls the hiding places put away,
// a bed with its holder, camera and stand-up point, and a button on a canvas with its two pictures.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/services.h"
#include "engine/audio/audio_clip.h"
#include "engine/physics/colliders.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui.h"
#include "game/core/names.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "game/props/sound_effects.h"
#include "tests/support/fixture.h"
#include "tests/support/scene_query.h"

namespace moat::test {

inline const char* const kControls[] = {"joystick",        "crouchButton",      "dropButtonHolder", "shootButtonHolder",
                                        "shootGunButtonHolder", "throwButtonHolder", "sprayButtonHolder", "optionButton",
                                        "pickupButton",    "openDoorButton",    "mittenRing"};

class BedsTest : public EngineTest {
protected:
    BedsTest() {
        addStandardServices(engine);
        Scene& s = engine.scene();
        Scene::BuildScope scope(s);
        player = makePlayer(s, {.at = {1, 0, 1}, .mover = true});
        player->transform().setEulerAngles({0, 35, 0});
        brimla = make(names::kBrimlaParent);
        ai = brimla->addComponent<EnemyAIBrimla>();
        ai->setEnabled(false);
        for (const char* c : kControls) make(c);
        bank = make(names::kSoundBank)->addComponent<soundEffects>();
        for (AudioClipPtr* clip : {&bank->bedNer, &bank->bedUpp, &bank->inCoffin, &bank->OutCoffin}) *clip = tone();
        hide = std::make_shared<Image>();
        unhide = std::make_shared<Image>();
        canvas = createCanvas(s, "HUDCanvas");
        bed = make("Bed1");
        holder = make("underBed", bed);
        cam = make("BedCam1", holder);
        standUp = make("playerPosition", bed);
        standUp->transform().setPosition({4, 0, 3});
        buttonObj = createUIObject(s, "bedButton1", canvas);
        image = buttonObj->addComponent<UIImage>();
        btn = buttonObj->addComponent<Button>();
        holder->setActive(false);
    }

    GameObject* obj(const std::string& name) { return engine.scene().find(name); }
    bool switchedOn(const std::string& name) { return test::switchedOn(engine.scene(), name); }
    // Presses the on-screen button the way a touch does: through its click event.
    void press() {
        btn->onClick.invoke();
        step();
    }
    int plays(const std::string& clip) {
        int n = 0;
        for (const std::string& line : engine.trace().lines())
            if (line.find("\"clip\":\"" + clip + "\"") != std::string::npos) n++;
        return n;
    }
    static AudioClipPtr tone() {
        static int n = 0;
        return makeClip("clip" + std::to_string(++n), std::vector<float>(4410, 0.1f), 44100);
    }

    GameObject *player, *brimla, *canvas, *bed, *holder, *cam, *standUp, *buttonObj;
    EnemyAIBrimla* ai;
    soundEffects* bank;
    ImagePtr hide, unhide;
    UIImage* image;
    Button* btn;
};

}  // namespace moat::test
