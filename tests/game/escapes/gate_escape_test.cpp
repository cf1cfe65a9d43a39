// The gate way out in the house: what the scene start lays out, the exit doors' hints, the volume
// beyond the gate, the film and its return to the menu, and the other end films.
#include <gtest/gtest.h>

#include "engine/anim/animation.h"
#include "engine/core/app.h"
#include "engine/input/input.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/graphic.h"
#include "game/run/escapes.h"
#include "game/run/fade_up_down_brimla_hunt.h"
#include "tests/game/escapes/escapes_fixture.h"

namespace moat::test {
namespace {

float alphaOf(GameObject* part) {
    auto* r = part->getComponentInChildren<MeshRenderer>(true);
    return r ? r->material().color.a : -1;
}

TEST(CheckExitDoorsLayout, CreakingBoardsAndCartridgesByDifficultyAndEnemies) {
    struct Case {
        int difficulty, choice;
        bool creaking;
        int cartridges;
    } cases[] = {
        {stored::Easy, stored::BothEnemies, false, 4},     {stored::Normal, stored::BothEnemies, true, 3},
        {stored::Hard, stored::OnlyOldMan, true, 2},       {stored::Extreme, stored::BothEnemies, true, 1},
        {stored::Practice, stored::BothEnemies, true, 0},  {stored::Easy, stored::OnlyOldWoman, false, 0},
        {stored::Normal, stored::OnlyOldWoman, true, 0},   {stored::Practice, stored::OnlyOldMan, true, 0},
        {7, stored::BothEnemies, false, 0},                {-1, stored::OnlyOldMan, false, 0},
    };
    for (const Case& c : cases) {
        const CheckExitDoors::Layout l = CheckExitDoors::layoutFor(c.difficulty, c.choice);
        EXPECT_EQ(l.creakingFloor, c.creaking) << c.difficulty << "/" << c.choice;
        EXPECT_EQ(l.cartridges, c.cartridges) << c.difficulty << "/" << c.choice;
    }
}

class GateEscape : public HouseEscapes {
protected:
    CheckExitDoors* exits() { return on<CheckExitDoors>("GameController"); }
};

TEST_F(GateEscape, TheSceneStartShowsTheCartridgesOfTheDifficulty) {
    load(stored::Hard, stored::BothEnemies);
    EXPECT_TRUE(shown("ammo_1"));
    EXPECT_TRUE(shown("ammo_2"));
    EXPECT_FALSE(find("ammo_3")->activeSelf());
    EXPECT_FALSE(find("ammo_4")->activeSelf());
    EXPECT_TRUE(find("KnarrGolv")->activeSelf());
}

TEST_F(GateEscape, TheExitDoorHintsGoThreeSecondsAfterTheyWereShown) {
    load();
    CheckExitDoors* e = exits();
    ASSERT_NE(e, nullptr);
    find("doorIsLockedText")->setActive(true);
    find("YouCantLeaveYetText")->setActive(true);
    e->textOn = true;
    run(2.9);
    EXPECT_TRUE(find("doorIsLockedText")->activeSelf());
    run(0.2);
    EXPECT_FALSE(find("doorIsLockedText")->activeSelf());
    EXPECT_FALSE(find("YouCantLeaveYetText")->activeSelf());
    EXPECT_FALSE(e->textOn);
    EXPECT_EQ(e->texttimer, 0);
}

TEST_F(GateEscape, OnlyThePlayerByNameStartsTheFilmAndOnlyOnce) {
    load();
    GameObject* volume = find("escapeTrigger");
    ASSERT_NE(volume, nullptr);
    auto* t = volume->getComponent<escapeGateTrigger>();
    ASSERT_NE(t, nullptr);
    t->onTriggerEnter(visitor("BrimlaParent", "Player"));
    EXPECT_FALSE(exits()->playerWon);
    t->onTriggerEnter(visitor("Player", "Untagged"));
    EXPECT_TRUE(exits()->playerWon);
    // A second collider of the player (or a second entry) does not start a second film.
    t->onTriggerEnter(visitor("Player", "Player"));
    exits()->CheckGateEscape();
    run(0.1);
    EXPECT_EQ(traced({"\"event\":\"escapeFilm\"", "\"film\":\"gate\""}), 1);
    EXPECT_EQ(traced({"\"event\":\"playerWon\""}), 1);
}

// Walked with the stick by the body itself, straight down the middle of the gateway: the gate's lock
// goes with its leaf as the gate swings wide, so nothing hangs in the way between the open leaves.
TEST_F(GateEscape, ThePlayerWalksOutThroughTheMiddleOfTheOpenGateOverTheBridgeIntoTheFilm) {
    load();
    run(16);  // the day has begun: the controls are up
    // As the monitor and the door button leave it: the blocker gone, the volume beyond shown, the
    // lock dropped, the gate swung wide; and the bridge down.
    find("escapeStop")->setActive(false);
    find("escapeTrigger")->setActive(true);
    find("GrindLock")->getComponent<Animation>()->play("GrindUnLocked");
    find("Grind")->getComponent<Animation>()->play("GrindOpenEscape");
    find("Brygga")->transform().setLocalEulerAngles({0, 0, 0});
    run(4.5);
    GameObject* player = find("Player");
    player->transform().setPosition({20, 1.49f, -37});
    player->transform().setRotation(euler(0, 180, 0));
    run(0.3);
    Input& in = engine.service<Input>();
    in.scriptStick(0, 1);
    for (int frame = 0; frame < 300 && !exits()->playerWon; frame++) engine.frame(1.0 / 60);
    in.scriptStick(0, 0);
    EXPECT_TRUE(exits()->playerWon) << "stopped at z " << player->transform().position().z;
}

TEST_F(GateEscape, TheFilmHidesThePlayShowsTheThirdEnemyFadingInAndEndsInTheMenu) {
    load();  // Practice: only the third enemy stands behind the gate
    run(1);
    auto* hunt = on<fadeUpDownBrimlaHunt>("BrimlaHuntMusicHolder");
    ASSERT_NE(hunt, nullptr);
    hunt->brimlaHunting = true;
    exits()->CheckGateEscape();
    const double start = now();
    run(0.1);
    EXPECT_TRUE(exits()->playerWon);
    EXPECT_FALSE(hunt->brimlaHunting);
    for (const char* gone : {"Player", "JoystickParent", "ScreenSwipe", "optionButton", "musicHolder", "BrimlaParent"})
        EXPECT_FALSE(shown(gone)) << gone;
    EXPECT_TRUE(shown("GateEscapeScene"));
    EXPECT_TRUE(shown("EscapeMusic"));
    EXPECT_TRUE(shown("blackScreen"));

    run(0.3);
    GameObject* her = find("Vorthessa");
    EXPECT_TRUE(her->activeSelf());
    EXPECT_NEAR(her->transform().position().z, -34, 0.01f);
    EXPECT_FALSE(find("BrimlaParent")->activeSelf()) << "Practice: the old people are not in the film";
    EXPECT_FALSE(find("GranpaParent")->activeSelf());
    GameObject* body = find("vorthessaTexture");
    GameObject* hair = find("hairTexture");
    EXPECT_NEAR(alphaOf(body), 0, 1e-4f);

    // She begins to show 8.4 s in and stops at 0.4 (her hair at 0.5).
    run(8.0 - (now() - start));
    EXPECT_NEAR(alphaOf(body), 0, 1e-4f);
    run(2.5);
    EXPECT_NEAR(alphaOf(body), 0.4f, 1e-3f);
    EXPECT_GT(alphaOf(hair), 0.4f);
    run(1);
    EXPECT_NEAR(alphaOf(hair), 0.5f, 1e-3f);
    EXPECT_NEAR(alphaOf(body), 0.4f, 1e-3f);

    // The closing text at 12.4 s, the menu at 20.4 s.
    run(12.3 - (now() - start));
    EXPECT_FALSE(shown("CongratulationsText"));
    run(0.2);
    EXPECT_TRUE(shown("CongratulationsText"));
    run(20.3 - (now() - start));
    EXPECT_EQ(traced({"\"event\":\"toMainMenu\""}), 0);
    run(0.2);
    EXPECT_EQ(traced({"\"event\":\"toMainMenu\""}), 1);
}

TEST_F(GateEscape, OutsidePracticeTheOldPeopleWatchFromTheRoadAndTheUnchosenOneIsNotThere) {
    struct Case {
        int choice;
        bool woman, man;
    } cases[] = {{stored::BothEnemies, true, true}, {stored::OnlyOldWoman, true, false}, {stored::OnlyOldMan, false, true}};
    for (const Case& c : cases) {
        Engine fresh;
        prepareHouseEngine(fresh);
        stored::write(fresh.prefs(), stored::DifficultyData, stored::Normal);
        stored::write(fresh.prefs(), stored::brimlagrampsboth, c.choice);
        ASSERT_TRUE(fresh.loadSceneNow("Scene"));
        fresh.runFor(0.1);
        fresh.scene().find("GameController")->getComponent<CheckExitDoors>()->CheckGateEscape();
        fresh.runFor(0.5);
        GameObject* woman = fresh.scene().find("BrimlaParent");
        GameObject* man = fresh.scene().find("GranpaParent");
        EXPECT_EQ(woman->activeSelf(), c.woman) << c.choice;
        EXPECT_EQ(man->activeSelf(), c.man) << c.choice;
        if (c.woman) {
            EXPECT_NEAR(woman->transform().position().x, 18, 0.01f);
        }
        if (c.man) {
            EXPECT_NEAR(man->transform().position().x, 22, 0.01f);
        }
    }
}

TEST_F(GateEscape, TheCarFilmShowsItsTextAndGoesToTheMenuStoringTheTeddyKey) {
    load();
    stored::write(engine.prefs(), stored::teddyInPlace, 1);
    GameObject* cam = find("escapeCam");
    ASSERT_NE(cam, nullptr);
    ASSERT_NE(cam->getComponent<theEndCarEscape>(), nullptr);
    cam->setActive(true);
    run(5.9);
    EXPECT_FALSE(shown("theEndText"));
    run(0.2);
    EXPECT_TRUE(shown("theEndText"));
    run(4.8);
    EXPECT_EQ(traced({"\"event\":\"toMainMenu\""}), 0);
    run(0.2);
    EXPECT_EQ(traced({"\"event\":\"toMainMenu\""}), 1);
    EXPECT_EQ(stored::read(engine.prefs(), stored::teddyInPlace), 0);
}

// The third end film has no way to it in this house; each of its four forms still ends in the menu.
TEST_F(GateEscape, EveryFormOfTheThirdEndFilmEndsInTheMenu) {
    struct Case {
        int difficulty, teddy;
        double menuAt;
    } cases[] = {{stored::Normal, 0, 17}, {stored::Practice, 0, 23}, {stored::Normal, 1, 17}, {stored::Practice, 1, 23}};
    for (const Case& c : cases) {
        Engine e;
        prepareHouseEngine(e);
        e.trace().captureInMemory(true);
        stored::write(e.prefs(), stored::DifficultyData, c.difficulty);
        stored::write(e.prefs(), stored::teddyInPlace, c.teddy);
        ASSERT_TRUE(e.loadSceneNow("Scene"));
        GameObject* film = e.scene().createObject("EndScene");
        auto* end = film->addComponent<startEndScene>();
        end->fogEndDistance = 45;
        const double start = e.time().frameTime();
        auto menus = [&] {
            int n = 0;
            for (const std::string& l : e.trace().lines()) n += l.find("\"event\":\"toMainMenu\"") != std::string::npos;
            return n;
        };
        while (menus() == 0 && e.time().frameTime() - start < 40) e.frame(1.0 / 60.0);
        EXPECT_NEAR(e.time().frameTime() - start, c.menuAt, 0.2) << c.difficulty << "/" << c.teddy;
        if (c.teddy == 1) {
            EXPECT_EQ(stored::read(e.prefs(), stored::teddyInPlace), 0);
        }
    }
}

}  // namespace
}  // namespace moat::test
