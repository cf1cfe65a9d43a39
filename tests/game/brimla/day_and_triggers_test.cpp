// Her side of the day start, and the volumes she walks into.
#include <gtest/gtest.h>

#include "engine/physics/colliders.h"
#include "engine/scene/gameobject.h"
#include "engine/time/time.h"
#include "game/core/names.h"
#include "game/enemies/brimla_close_prisondoor.h"
#include "game/enemies/stop_brimla.h"
#include "game/props/cam_lamp_blink.h"
#include "game/run/first_day_trigger.h"
#include "game/run/start_new_day.h"
#include "tests/game/brimla/brimla_fixture.h"

namespace moat::test {
namespace {

// The day start leaves nothing of the last day on her: she is on, nobody hides, she sees nobody, she
// searches nothing, and she sets off from her start point at once.
TEST_F(BrimlaTest, TheNewDaySendsHerOutWithAClearSlate) {
    build();
    GameObject* controller = engine.scene().createObject(names::kGameController);
    auto* day = controller->addComponent<StartNewDay>();
    day->brimla = her;
    GameObject* startPoint = engine.scene().createObject("brimlaStartPos");
    startPoint->transform().setPosition({5, 0, 5});
    day->brimlaStartPos1 = day->brimlaStartPos2 = day->brimlaStartPos3 = startPoint;
    run(0.1);
    ASSERT_FALSE(her->activeSelf()) << "the opening puts her away";

    ai->setEnabled(false);
    ai->playerGetCaught = true;
    ai->attackingPlayer = true;
    ai->seePlayer = true;
    ai->playerHiding = true;
    ai->playerHidingNotTouch = true;
    ai->playerNearBrimla = true;
    ai->startTimerSearch = true;
    ai->BrimlaSearching = true;
    ai->timerSearch = 5;
    ai->droppingBeartrap = true;
    ai->seeClosedDoorTimer = 3;
    ai->timerBed = 2.5f;
    ai->waypointStop = true;
    ai->number = 0;
    day->newDay();
    ASSERT_TRUE(runUntil(20, [&] { return her->activeSelf(); }));
    EXPECT_LT(glm::length(her->transform().position() - Vec3(5, 0, 5)), 0.3f);
    EXPECT_TRUE(ai->enabled());
    for (bool flag : {ai->playerGetCaught, ai->seePlayer, ai->playerHiding, ai->playerHidingNotTouch,
                      ai->playerNearBrimla, ai->startTimerSearch, ai->BrimlaSearching, ai->droppingBeartrap})
        EXPECT_FALSE(flag);
    EXPECT_FLOAT_EQ(ai->timerBed, 0);
    EXPECT_FLOAT_EQ(ai->seeClosedDoorTimer, 0);
    step(engine.time().fixedDeltaTime());
    EXPECT_GE(ai->number, 1) << "the wait timer of 20 sends her to a new point on the first step";
    EXPECT_EQ(ai->target.get(), ai->patrolPoint(ai->number));
    EXPECT_FLOAT_EQ(agentSpeed(), ai->walkSpeed);
}

// The first step into the upper hall switches her on and sends her off; the volume goes.
TEST_F(BrimlaTest, TheFirstDayTriggerSwitchesHerOnOnce) {
    build();
    GameObject* volume = engine.scene().createObject("firstDayTrigger");
    auto* trigger = volume->addComponent<firstDayTrigger>();
    trigger->brimla = her;
    auto* playerCol = playerBody->addComponent<CapsuleCollider>();
    GameObject* other = engine.scene().createObject("notThePlayer");
    auto* otherCol = other->addComponent<BoxCollider>();
    step();
    ai->setEnabled(false);
    trigger->onTriggerStay(*otherCol);
    EXPECT_FALSE(ai->enabled());
    EXPECT_TRUE(volume->activeSelf());
    trigger->onTriggerStay(*playerCol);
    EXPECT_TRUE(ai->enabled());
    EXPECT_FLOAT_EQ(ai->timer, 20);
    EXPECT_FALSE(volume->activeSelf());
}

// The cell: her first visit without sight of the player ends in a short search and quiets the radio and
// the camera; after the player has been inside it never fires.
TEST_F(BrimlaTest, TheCellStopsHerOnceForAShortSearch) {
    build();
    GameObject* cell = engine.scene().createObject(names::kPrisonDoorVolume);
    auto* prison = cell->addComponent<brimlaClosePrisondoor>();
    GameObject* radio = engine.scene().createObject("CellRadio");
    GameObject* lamp = engine.scene().createObject("Kameralampa");
    auto* blink = lamp->addComponent<camLampBlink>();
    prison->noiceObjects = radio;
    prison->camSound = lamp;
    auto* herCol = her->addComponent<CapsuleCollider>();
    auto* playerCol = playerBody->addComponent<CapsuleCollider>();
    step();

    ai->brimlaHearObject = true;
    prison->onTriggerEnter(*herCol);
    EXPECT_TRUE(ai->startTimerSearch);
    EXPECT_FLOAT_EQ(ai->timerSearch, brimlaClosePrisondoor::kSearchLeft);
    EXPECT_FALSE(ai->brimlaHearObject);
    EXPECT_FALSE(radio->activeSelf());
    EXPECT_TRUE(blink->soundOff);
    // The search ends 4 s later, as any other does.
    ASSERT_TRUE(runUntil(5, [&] { return !ai->startTimerSearch; }));

    // Once only.
    radio->setActive(true);
    prison->onTriggerEnter(*herCol);
    EXPECT_TRUE(radio->activeSelf());

    // A fresh cell the player has been in: she walks in and nothing happens.
    GameObject* cell2 = engine.scene().createObject(names::kPrisonDoorVolume);
    auto* prison2 = cell2->addComponent<brimlaClosePrisondoor>();
    prison2->noiceObjects = radio;
    step();
    ai->playerHiding = true;
    prison2->onTriggerEnter(*playerCol);
    EXPECT_FALSE(ai->playerHiding);
    prison2->onTriggerEnter(*herCol);
    EXPECT_TRUE(radio->activeSelf());
}

// She knocks down the planks that are up; the volume goes with the first visit.
TEST_F(BrimlaTest, SheKnocksDownThePlanksThatAreUp) {
    build();
    GameObject* volume = engine.scene().createObject("stopBrimla");
    auto* stop = volume->addComponent<stopBrimla>();
    GameObject* planks[3];
    for (int i = 0; i < 3; i++) {
        planks[i] = engine.scene().createObject("planka" + std::to_string(i + 1));
        planks[i]->setTag("planka");
        planks[i]->addComponent<BoxCollider>();
        planks[i]->addComponent<Rigidbody>()->setIsKinematic(true);
    }
    stop->planka1 = planks[0];
    stop->planka2 = planks[1];
    stop->planka3 = planks[2];
    engine.scene().createObject("PlankaVind");   // plank 1 is up
    engine.scene().createObject("PlankaVind3");  // plank 3 is up
    auto* herCol = her->addComponent<CapsuleCollider>();
    step();
    stop->onTriggerEnter(*herCol);
    run(0.05);
    EXPECT_FALSE(planks[0]->getComponent<Rigidbody>()->isKinematic());
    EXPECT_TRUE(planks[1]->getComponent<Rigidbody>()->isKinematic());
    EXPECT_FALSE(planks[2]->getComponent<Rigidbody>()->isKinematic());
    EXPECT_EQ(planks[0]->tag(), "plankawalk");
    EXPECT_EQ(planks[1]->tag(), "planka");
    EXPECT_EQ(engine.scene().find("stopBrimla"), nullptr);
}

}  // namespace
}  // namespace moat::test

namespace moat::test {
namespace {

// Her body volume: a player inside who is not hiding makes her turn to him; hiding, he is left alone.
TEST_F(BrimlaTest, APlayerInsideHerVolumeIsFacedUnlessHeHides) {
    build();
    placeHer({0, 0, 0});
    her->transform().setRotation(kIdentity);
    placePlayer({0, 0, -2.5f});  // behind her
    agent->setIsStopped(true);
    auto* playerCol = playerBody->addComponent<CapsuleCollider>();
    step();
    ai->playerHiding = true;
    for (int i = 0; i < 50; i++) {
        ai->onTriggerStay(*playerCol);
        step(engine.time().fixedDeltaTime());
    }
    EXPECT_FALSE(ai->playerNearBrimla);
    EXPECT_GT(her->transform().forward().z, 0.99f) << "she did not turn";
    ai->playerHiding = false;
    for (int i = 0; i < 50; i++) {
        ai->onTriggerStay(*playerCol);
        step(engine.time().fixedDeltaTime());
    }
    EXPECT_TRUE(ai->playerNearBrimla);
    EXPECT_TRUE(ai->BrimlaGonnaSmack);
    EXPECT_LT(her->transform().forward().z, -0.95f) << "she faces him";
    EXPECT_NEAR(her->transform().forward().y, 0, 1e-4f) << "upright";
    ai->onTriggerExit(*playerCol);
    EXPECT_FALSE(ai->BrimlaGonnaSmack);
}

// Under a bed while she chases: she goes to the bed's point and, 3 s near it, looks under; a check
// broken off starts again from nothing.
TEST_F(BrimlaTest, ThePlayerUnderABedIsFoundAfterThreeSecondsNearIt) {
    build();
    GameObject* bedPoint = engine.scene().createObject("bedtargetTemp2");
    bedPoint->transform().setPosition({0, 0, 3});
    ai->bedtargetTemp2 = bedPoint;
    GameObject* buttons = engine.scene().createObject("allBedButtons");
    ai->allBedButtons = buttons;
    placeHer({0, 0, 0});
    ai->seePlayer = true;
    run(0.1);
    ASSERT_TRUE(ai->brimlaIsFollow);
    ai->playerHidingUnderBed = true;
    ai->hidingUnderBed2 = true;
    ai->seePlayer = true;
    step(engine.time().fixedDeltaTime());
    EXPECT_EQ(ai->target.get(), bedPoint);
    EXPECT_FALSE(ai->seePlayer);
    run(2.0);
    EXPECT_FALSE(ai->brimlaLookUnderBed);
    // He comes out for a moment: the check breaks off.
    ai->playerHidingUnderBed = false;
    step(engine.time().fixedDeltaTime());
    ai->target = bedPoint;
    ai->playerHidingUnderBed = true;
    run(2.5);
    EXPECT_FALSE(ai->brimlaLookUnderBed) << "the earlier 2 s do not count";
    run(0.7);
    EXPECT_TRUE(ai->brimlaLookUnderBed);
    EXPECT_TRUE(ai->playerGetCaught);
    EXPECT_FALSE(buttons->activeSelf());
    EXPECT_TRUE(clips->isPlaying("lookBed"));
}

}  // namespace
}  // namespace moat::test
