// Found under a bed: the view held on her face, black, everyone back at their starts, and the next
// day (or, on the fifth, the game-over film). One end per day, whoever asks.
#include <gtest/gtest.h>

#include "engine/ui/controls.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "game/player/camera_follow_example.h"
#include "game/run/bed_button.h"
#include "game/run/bed_eyes.h"
#include "game/run/player_caught_under_bed.h"
#include "tests/game/capture/capture_fixture.h"

namespace moat::test {
namespace {

class EndDayUnderBed : public EngineTest {
protected:
    CaptureScene s{engine};
    playerCaughtUnderBed* under = nullptr;
    bedButton* button = nullptr;
    bedEyes* eyes = nullptr;
    CameraFollowExample* look = nullptr;
    EnemyAIBrimla* ai = nullptr;
    GameObject *holder = nullptr, *cam = nullptr, *buttonObj = nullptr;

    void SetUp() override {
        s.build();
        Scene& sc = engine.scene();
        Scene::BuildScope scope(sc);
        GameObject* gc = s.obj("GameController");
        GameObject* player = s.obj("Player");
        // The old woman's mind rides on its own object here, switched off: the tests write what her
        // bed check would.
        GameObject* her = sc.createObject("brimlaMind");
        ai = her->addComponent<EnemyAIBrimla>();
        ai->setEnabled(false);
        holder = sc.createObject("underBed");
        cam = sc.createObject("BedCam1", &holder->transform());
        look = cam->addComponent<CameraFollowExample>();
        eyes = cam->addComponent<bedEyes>();
        eyes->brimla = her;
        holder->setActive(false);
        buttonObj = createUIObject(sc, "bedButton1", s.obj("allBedButtons"));
        buttonObj->addComponent<UIImage>();
        auto* btn = buttonObj->addComponent<Button>();
        button = buttonObj->addComponent<bedButton>();
        button->player = player;
        button->brimla = her;
        button->underBed = holder;
        button->underBedCam = cam;
        button->playerPosition = s.obj("PlayerSpawnPosition_1");
        button->button = buttonObj->getComponent<UIImage>();
        button->btn1 = btn;
        buttonObj->setActive(false);

        under = gc->addComponent<playerCaughtUnderBed>();
        under->blackScreenTexture = s.graphic("blackScreenTexture");
        under->daysCountHolder = gc;
        under->brimla = her;
        under->BrimlaStartPos = s.obj("brimlaStartPos1");
        under->Player = player;
        under->PlayerStartPos = s.obj("PlayerSpawnPosition_1");
        under->PlayerSpawnPosition_1 = s.obj("PlayerSpawnPosition_1");
        under->playerCam = s.obj("Main Camera");
        under->soundHolder2 = s.obj("soundHolder2");
        under->backgroundSound = s.obj("backgroundSoundInside");
        under->backgroundSoundOutside = s.obj("backgroundSoundOutside");
        under->joystick = s.obj("joystick");
        under->allBedButtons = s.obj("allBedButtons");
        under->bedCam1Holder = holder;
        under->bedCam1 = cam;
        under->bedButton1 = buttonObj;
    }

    // Day 1 under way, the player under bed 1, and she has looked under it.
    void foundUnderBed() {
        s.untilDayOne();
        buttonObj->setActive(true);
        button->click();
        s.step();
        ASSERT_TRUE(holder->activeInHierarchy());
        ASSERT_TRUE(ai->hidingUnderBed1 && ai->playerHidingUnderBed);
        ai->brimlaLookUnderBed = true;
        ai->playerGetCaught = true;
        ai->waypointStop = true;
        eyes->lookAtBrimla = true;
        s.step();
        ASSERT_FALSE(look->enabled());
        under->EndDayUnderBed();
    }
};

TEST_F(EndDayUnderBed, TheViewHoldsHerFaceThenTheDayEndsAndDayTwoStarts) {
    engine.scene().createObject("BearTrapNightmare(Clone)")->setTag("BearTrapActivated");
    engine.scene().createObject("Shotgun(Clone)");
    engine.scene().createObject("Shotgun(Clone)");
    s.camera()->fieldOfView = 35;
    foundUnderBed();
    const double t0 = s.now();
    EXPECT_EQ(under->endDaysStarted(), 1);
    EXPECT_TRUE(s.end->dayEnding());

    s.run(1.6);
    EXPECT_LT(s.graphic("blackScreenTexture")->fadeAlpha(), 0.01f);  // still her face
    s.run(0.4);                                                       // 2.0 s
    EXPECT_GT(s.graphic("blackScreenTexture")->fadeAlpha(), 0.99f);
    s.run(1.8);  // 3.8 s
    EXPECT_TRUE(s.fader("soundHolder2")->fadeDown);
    EXPECT_TRUE(engine.scene().findAll("Shotgun(Clone)").empty());
    EXPECT_TRUE(holder->activeInHierarchy());  // nobody has taken him out yet

    ASSERT_GT(s.runUntil([&] { return s.controller->DayCounter == 2; }, 5), 0);
    EXPECT_NEAR(s.now() - t0, 6.8, 0.05);
    // Out of the bed: the view and its look controller as they were, the button down and unpressed.
    EXPECT_FALSE(holder->activeSelf());
    EXPECT_FALSE(eyes->lookAtBrimla);
    EXPECT_TRUE(look->enabled());
    EXPECT_NEAR(cam->transform().localEulerAngles().y, 270, 0.01f);
    EXPECT_FALSE(button->PlayerHiding);
    EXPECT_FALSE(buttonObj->activeSelf());
    // The player awake at the wake point at his own size, the camera wide again.
    GameObject* player = s.obj("Player");
    EXPECT_TRUE(player->activeSelf());
    EXPECT_EQ(player->transform().position(), s.obj("PlayerSpawnPosition_1")->transform().position());
    EXPECT_FLOAT_EQ(player->transform().localScale().z, player->transform().localScale().x);
    EXPECT_FLOAT_EQ(s.camera()->fieldOfView, 60);
    // Her state for a new day.
    EXPECT_FALSE(ai->enabled());
    EXPECT_FALSE(ai->brimlaLookUnderBed || ai->playerHidingUnderBed || ai->hidingUnderBed1 || ai->playerGetCaught);
    EXPECT_FALSE(ai->waypointStop);
    EXPECT_FLOAT_EQ(ai->timer, 20);
    EXPECT_EQ(ai->gameObject().transform().position(), s.obj("brimlaStartPos1")->transform().position());
    EXPECT_TRUE(engine.scene().findAllWithTag("BearTrapActivated").empty());

    ASSERT_GT(s.runUntil([&] { return s.controller->controlsReturned() >= 2; }, 20), 0);
    EXPECT_FALSE(s.end->dayEnding());
    EXPECT_FALSE(under->running());
    EXPECT_EQ(s.controller->newDaysStarted(), 2);
}

// A second finder, or an ordinary capture asked for while the bed capture runs, ends no second day.
TEST_F(EndDayUnderBed, OneEndOfDayWhoeverAsks) {
    foundUnderBed();
    s.run(0.5);
    under->EndDayUnderBed();
    s.caught->brimlaTakePlayer = true;
    s.run(3);
    ASSERT_GT(s.runUntil([&] { return s.controller->controlsReturned() >= 2; }, 30), 0);
    s.run(5);
    EXPECT_EQ(under->endDaysStarted(), 1);
    EXPECT_EQ(s.end->endDaysStarted(), 0);
    EXPECT_EQ(s.controller->DayCounter, 2);
    EXPECT_EQ(s.controller->newDaysStarted(), 2);

    // And the other way round: found under a bed while an ordinary capture ends the day.
    s.caught->brimlaTakePlayer = true;
    ASSERT_GT(s.untilEndDay(1), 0);
    under->EndDayUnderBed();
    ASSERT_GT(s.runUntil([&] { return s.controller->controlsReturned() >= 3; }, 30), 0);
    EXPECT_EQ(under->endDaysStarted(), 1);
    EXPECT_EQ(s.controller->DayCounter, 3);
}

// The fifth day: no new day; the game-over film 1.1 s after the reset, about 7.9 s after she found him.
TEST_F(EndDayUnderBed, OnTheFifthDayTheGameOverFilmFollows) {
    s.untilDayOne();
    s.controller->DayCounter = 5;
    engine.scene().createObject("BearTrap")->setTag("BearTrapActivated");
    under->EndDayUnderBed();
    const double t0 = s.now();
    const double film = s.runUntil([&] { return s.dead->filmsStarted() == 1; }, 12);
    ASSERT_GT(film, 0);
    EXPECT_NEAR(film - t0, 7.9, 0.05);
    EXPECT_EQ(s.controller->newDaysStarted(), 1);
    EXPECT_TRUE(engine.scene().findAllWithTag("BearTrapActivated").empty());
    EXPECT_TRUE(s.end->dayEnding());
}

}  // namespace
}  // namespace moat::test
