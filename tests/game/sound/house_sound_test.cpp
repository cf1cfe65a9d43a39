// The game scene's sound as built: every fader, the bank and the sound triggers on their objects, and
// what a player hears in the first seconds of day 1 and on walking out of the front door.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/content.h"
#include "engine/core/engine.h"
#include "engine/core/services.h"
#include "engine/audio/audio.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "game/core/ad_service.h"
#include "game/core/stored_settings.h"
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
#include "tests/support/house_fixture.h"
#include "tests/support/scene_query.h"

namespace moat {
namespace {

// Loads the whole house scene once into a single engine and reads it in two ways: by asking which
// components sit on which named objects, and by running game time and then reading source volumes
// and the play counts of the null audio device. The tests share that engine and nothing resets it
// between them, so elapsed time, the player's place, play counts and switched-on objects carry
// over from one test to the next. A new test should therefore run its own time before it reads a
// volume and not count on a fresh scene.
class HouseSound : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. The engine is prepared before the scene is
    // loaded into it, and the ASSERT stops the setup if the load fails.
    static void SetUpTestSuite() {
        s_engine = std::make_unique<Engine>();
        test::prepareHouseEngine(*s_engine);
        ASSERT_TRUE(s_engine->loadSceneNow("Scene"));
    }
    // Destroys the engine and its scene here, when the last test is over, instead of leaving them
    // to static destruction at exit.
    static void TearDownTestSuite() { s_engine.reset(); }
    static Engine& engine() { return *s_engine; }
    // Static, so that the captureless lambdas in the wiring table can call it.
    static GameObject* find(const std::string& n) { return test::find(engine().scene(), n); }
    static NullAudioDevice& null() { return *engine().service<Audio>().nullDevice(); }
    // The results are used unchecked: the name must belong to an object that carries an
    // AudioSource.
    static float vol(const char* n) { return find(n)->getComponent<AudioSource>()->volume(); }

    static std::unique_ptr<Engine> s_engine;
};
// Empty until the suite's setup fills it, so the helpers above must not be used earlier, such as
// in another static's initializer.
std::unique_ptr<Engine> HouseSound::s_engine;

// A null object gives false, so a name missing from the scene fails its own row instead of
// crashing the test.
template <class T>
bool has(GameObject* o) {
    return o && o->getComponent<T>();
}

TEST_F(HouseSound, EveryFaderBankAndTriggerSitsOnItsObject) {
    // Each row pairs an object name with a predicate. A plain has<T> is enough for one component;
    // a lambda serves where two are needed or where state counts too, as with plaskLjudTrigger,
    // which must start switched off.
    const struct {
        const char* object;
        std::function<bool(GameObject*)> wired;
    } table[] = {
        {"backgroundSoundInside", has<backgroundSound>},
        {"backgroundSoundOutside", has<backgroundSound>},
        {"soundHolder2", has<backgroundSound>},
        {"BrimlaHuntMusicHolder",
         [](GameObject* o) {
             // The component alone is not enough: its two references must point at the very
             // objects found by name.
             auto* f = o->getComponent<fadeUpDownBrimlaHunt>();
             return f && f->InGameMusic == find("InGameMusic") && f->JumpscareSound == find("JumpscareSound");
         }},
        {"teddyMusicHolder", has<fadeUpDownTeddyMusic>},
        {"nightSoundHolder", has<FadeNightSound>},
        {"FrontDoorInside", [](GameObject* o) { return has<fadeBGsounds>(o) && has<TriggerNightSoundLow>(o); }},
        {"BackyardDoorInside", [](GameObject* o) { return has<fadeBGsounds>(o) && has<TriggerNightSoundLow>(o); }},
        {"BackDoorInside", [](GameObject* o) { return has<fadeBGsounds>(o) && has<TriggerNightSoundLow>(o); }},
        {"BackyardDoorOutside", [](GameObject* o) { return has<fadeBGsounds>(o) && has<TriggerNightSoundHigh>(o); }},
        {"BackDoorOutside", [](GameObject* o) { return has<fadeBGsounds>(o) && has<TriggerNightSoundHigh>(o); }},
        {"ShedDoorOutside", has<fadeBGsounds>},
        {"GarageDoorOutside", has<fadeBGsounds>},
        {"fadeBGsoundsIn", has<fadeBGsounds>},
        {"TriggerNightSoundLow", has<TriggerNightSoundLow>},
        {"triggerBalkongIn", has<triggerBalkongIn>},
        {"triggerBalkongOut", has<triggerBalkongOut>},
        {"triggerForestSound", has<triggerForestSound>},
        {"crickets", has<fadecrickers>},
        {"Kameralampa", has<camLampBlink>},
        {"plaskLjudTrigger", [](GameObject* o) { return has<plaskLjudTrigger>(o) && !o->activeSelf(); }},
        {"activatePlaskTrigger", has<activatePlaskTrigger>},
        {"onlySound", has<onlySound>},
        {"GrandfatherClock", has<clockSound>},
        {"BackyardClock", has<clockSound>},
        {"disableClockSound", has<disableClockSound>},
        {"Skiva", has<playSkiva>},
        {"iceBreakSoundHolder", has<deactivateIceBreakSound>},
    };
    // EXPECT lets the loop go on after a bad row, so one run reports all the wrong objects by
    // name.
    for (auto& row : table) EXPECT_TRUE(row.wired(find(row.object))) << row.object;

    // The outdoor storey volumes carry the way out; the shed and the garage their own air.
    for (GameObject* o : engine().scene().findAll("PlayerIsOnFourthFloor"))
        EXPECT_TRUE(has<TriggerNightSoundHigh>(o)) << "at z " << o->transform().position().z;
    EXPECT_EQ(engine().scene().findComponents<ChangeBackgroundSound>(true).size(), 2u);

    // The bank: every clip set, and on the holder under the camera.
    auto* bank = find("soundHolder")->getComponent<soundEffects>();
    // ASSERT, because the list below dereferences the bank.
    ASSERT_NE(bank, nullptr);
    // The list is kept by hand: a clip field added to the bank is checked only once it is named
    // here too.
    for (AudioClipPtr c : {bank->PCaught, bank->PCaughtNightmare, bank->exitDoorOpen, bank->playerHit, bank->hukaSig,
                           bank->stand, bank->bedNer, bank->bedUpp, bank->taserGunShoot, bank->taserGunLoad,
                           bank->inCoffin, bank->OutCoffin, bank->landSound, bank->landBRSound, bank->landJumpSound,
                           bank->fallFloor, bank->gunShot, bank->gunShotOpen, bank->shotgunLoad, bank->shotgunEmpty,
                           bank->shotslingshot, bank->pickUpLoaded, bank->ClickStartButton, bank->plaskljud,
                           bank->seeplayerNear, bank->seeplayerFar, bank->loadslingshot})
        EXPECT_NE(c, nullptr);
}

TEST_F(HouseSound, TheFirstSecondsSoundAsTheyShould) {
    // Nine seconds lie past both the 8 s swell and the crickets' start at 7 s.
    engine().runFor(9);
    EXPECT_FLOAT_EQ(vol("nightSoundHolder"), FadeNightSound::kHigh) << "the night swells in over 8 s";
    EXPECT_GT(vol("crickets"), 0) << "the crickets come in after 7 s";
    // Lower bounds, since the counts grow with all the time the shared engine has run.
    EXPECT_GE(null().playCount("clockLjud1", "GrandfatherClock"), 4);
    EXPECT_GE(null().playCount("pipljud", "Kameralampa"), 8);
    EXPECT_EQ(find("BackyardClock")->tag(), "backyardclock");
    // Music on: the day start shows the music's holder, and the normal music plays at its calm level.
    find("musicHolder")->setActive(true);
    // Gives the holder's components some frames to start and set their volumes before these are
    // read.
    engine().runFor(0.5);
    EXPECT_TRUE(find("InGameMusic")->getComponent<AudioSource>()->isPlaying());
    EXPECT_FLOAT_EQ(vol("InGameMusic"), fadeUpDownBrimlaHunt::kNormalFull);
    EXPECT_FLOAT_EQ(vol("BrimlaHuntMusicHolder"), 0);
}

TEST_F(HouseSound, StepsInsideAndOutsideTheFrontDoorSwitchTheAirAndTheNight) {
    engine().runFor(9);  // past the night's start swell, whatever ran before
    GameObject* player = find("Player");
    // The door itself is shut; the player is put on each side of it in turn, as a walk through
    // would bring it into the inner and then the outer volume.
    player->transform().setPosition({20, 1.45f, 1.5f});
    // Time for the fades to finish: the exact comparisons below would fail on a volume still on
    // its way, such as one at 0.9 of its goal.
    engine().runFor(1.5);
    EXPECT_FLOAT_EQ(vol("backgroundSoundInside"), backgroundSound::kFullVolume);
    EXPECT_FLOAT_EQ(vol("backgroundSoundOutside"), 0);
    EXPECT_FLOAT_EQ(vol("nightSoundHolder"), FadeNightSound::kLow);

    // Only z changes, from 1.5 to -1.5, which jumps the player over the door. Coming from the
    // inside state, each of the three volumes has to swing to its opposite end.
    player->transform().setPosition({20, 1.45f, -1.5f});
    engine().runFor(1.5);
    EXPECT_FLOAT_EQ(vol("backgroundSoundOutside"), backgroundSound::kFullVolume);
    EXPECT_FLOAT_EQ(vol("backgroundSoundInside"), 0);
    EXPECT_FLOAT_EQ(vol("nightSoundHolder"), FadeNightSound::kHigh);
}

}  // namespace
}  // namespace moat
