// The house's door triggers, blockers and traps, and its falling and noisy props, as wired: what each
// answers to, what it plays or writes, the sound and the noise marker of each falling thing, and that
// the old woman is the one who hears it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/audio/audio.h"
#include "engine/audio/null_device.h"
#include "engine/physics/colliders.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "game/core/noise.h"
#include "game/core/stored_settings.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "game/enemies/enemy_ai_grandpa.h"
#include "game/enemies/follower.h"
#include "game/player/fps_controller.h"
#include "game/props/falling_props.h"
#include "game/run/end_day.h"
#include "game/world/door_triggers.h"
#include "game/world/doors.h"
#include "tests/support/house_fixture.h"

namespace moat::test {
namespace {

class HouseProps : public HouseSuite<HouseProps> {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(loadHouse(stored::Normal));
        // The old people's own decisions off: only what the props write into her is looked at. Nor
        // does the third enemy come to stare him down while he stands about for minutes.
        quietEnemies(engine().scene());
        s_engine->runFor(3.0);
        // A stand-in for a passer-by of each tag, moved about by the tests.
        Scene::BuildScope scope(s_engine->scene());
        s_passer = s_engine->scene().createObject("passer");
        auto* c = s_passer->addComponent<SphereCollider>();
        c->setRadius(0.2f);
        c->setIsTrigger(true);
        s_passer->transform().setPosition({-200, -50, -200});
    }
    static EnemyAIBrimla* her() { return find("BrimlaParent")->getComponent<EnemyAIBrimla>(); }
    static Collider& passer(const char* tag) {
        s_passer->setTag(tag);
        return *s_passer->getComponent<Collider>();
    }
    static bool playing(GameObject* o, const char* clip) {
        Animation* a = o ? doorAnimation(*o) : nullptr;
        return a && a->isPlaying(clip);
    }
    static NullAudioDevice& null() { return *engine().service<Audio>().nullDevice(); }
    static void putPlayer(Vec3 feet, float yaw = 0) {
        stand(feet, yaw);
        engine().runFor(0.2);
    }
    static void clearHearing() {
        EnemyAIBrimla* ai = her();
        ai->brimlaHearObject = false;
        ai->resetSafeTimer = true;
        ai->BrimlaSearching = true;
        for (GameObject* m : engine().scene().findAllWithTag(std::string(noise::kMarkerTag))) engine().scene().destroy(m);
        engine().runFor(0.05);
    }

    static inline GameObject* s_passer = nullptr;
};

// Doors close behind the old people, open for them, and are left alone when they should be.
TEST_F(HouseProps, DoorTriggersCloseBehindAndOpenForTheEnemies) {
    struct Case {
        const char* volume;
        const char* door;
        const char* doorTag;  // the door's tag before
        const char* passerTag;
        bool leaving;
        const char* clip;  // the clip that must be playing after, or null: none of its clips
        bool teddy = false;
    };
    const Case cases[] = {
        {"openDoorTrigger3", "door3", "innerdooropen", "brimla", true, "HouseDoorClose"},
        {"openDoorTrigger5", "door5", "innerdooropen", "granpa", true, "HouseDoorClose"},
        {"openDoorTrigger9", "door9", "innerdooropen", "brimla", true, "HouseDoorClose"},
        {"openDoorTrigger3", "door3", "innerdoorclosed", "brimla", true, nullptr},
        {"openDoorTrigger5", "door5", "innerdoorlocked", "brimla", true, nullptr},
        {"openDoorTrigger9", "door9", "Untagged", "brimla", true, nullptr},  // still swinging
        {"openDoorTrigger3", "door3", "innerdooropen", "Player", true, nullptr},
        {"closeSecDoor", "SteelDoor", "innerdoorOpen", "granpa", true, "HouseDoorClose"},
        {"closeSecDoor", "SteelDoor", "innerdoorClosed", "granpa", true, nullptr},
        {"openSopdoorTrigger", "SoprumDoor", "soprumclosed", "bob", false, "soprumsDoorOpen"},
        {"openSopdoorTrigger", "SoprumDoor", "soprumclosed", "Player", false, nullptr},
        {"playerTeddyDoorOpen", "door4", "innerdoorclosed", "brimla", false, "HouseDoorOpen"},
        {"playerTeddyDoorOpen", "door4", "innerdoorlocked", "brimla", false, "HouseDoorOpen"},
        {"playerTeddyDoorOpen", "door4", "innerdoorclosed", "granpa", false, nullptr},
        {"playerTeddyDoorOpen", "door4", "innerdoorclosed", "granpa", false, "HouseDoorOpen", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.volume << " " << c.doorTag << " " << c.passerTag);
        GameObject* volume = find(c.volume);
        GameObject* door = find(c.door);
        ASSERT_NE(volume, nullptr);
        ASSERT_NE(door, nullptr);
        Animation* anim = doorAnimation(*door);
        ASSERT_NE(anim, nullptr);
        anim->stop();
        door->setTag(c.doorTag);
        her()->playerHaveTeddy = c.teddy;
        Collider& who = passer(c.passerTag);
        for (auto* b : volume->getComponents<Behaviour>()) {
            if (c.leaving) b->onTriggerExit(who);
            else b->onTriggerEnter(who);
        }
        if (c.clip) {
            EXPECT_TRUE(anim->isPlaying(c.clip));
        } else {
            for (const char* clip : {"HouseDoorClose", "HouseDoorOpen", "soprumsDoorOpen"})
                EXPECT_FALSE(anim->isPlaying(clip)) << clip;
        }
        if (c.clip && std::string(c.clip) == "HouseDoorOpen") {
            EXPECT_EQ(door->tag(), "innerdooropen");
        }
        anim->stop();
        engine().runFor(1.2);  // the door's own wait runs out
    }
    her()->playerHaveTeddy = false;
}

// The player inside any wardrobe or cupboard of the house is hidden from both old people; in the
// cell, from her only; out again, he is not.
TEST_F(HouseProps, HidingPlacesTellTheOldPeopleThePlayerHides) {
    std::vector<GameObject*> volumes = engine().scene().findAll("gardeTrigger");
    EXPECT_EQ(volumes.size(), 5u);
    volumes.push_back(find("closePrisonDoorSimple"));
    Collider& player = *find("Player")->getComponent<CharacterController>();
    auto* him = find("GranpaParent")->getComponent<EnemyAIGrandpa>();
    ASSERT_NE(him, nullptr);
    for (GameObject* v : volumes) {
        SCOPED_TRACE(v->name() + " at " + std::to_string(v->transform().position().x));
        const bool toldToHim = v->name() == "gardeTrigger";
        her()->playerHiding = him->playerHiding = false;
        for (auto* b : v->getComponents<Behaviour>()) {
            b->onTriggerEnter(player);
            b->onTriggerStay(player);
        }
        EXPECT_TRUE(her()->playerHiding);
        EXPECT_EQ(him->playerHiding, toldToHim);
        for (auto* b : v->getComponents<Behaviour>()) b->onTriggerExit(player);
        EXPECT_FALSE(her()->playerHiding);
        EXPECT_FALSE(him->playerHiding);
    }
}

// The trap door drops under the player, cannot fire again while it is down, and is back up and armed
// 8 s later.
TEST_F(HouseProps, TheTrapDoorDropsOnceAndComesBackUpArmed) {
    GameObject* lucka = find("fallLucka");
    auto* trap = find("FallluckaTrigger")->getComponent<FallluckaTrigger>();
    ASSERT_NE(trap, nullptr);
    Collider& player = *find("Player")->getComponent<CharacterController>();
    trap->onTriggerStay(passer("brimla"));
    EXPECT_FALSE(trap->falluckaInActive) << "only the player springs it";
    trap->onTriggerStay(player);
    EXPECT_TRUE(playing(lucka, "FalluckaNer"));
    engine().runFor(1.0);
    doorAnimation(*lucka)->stop("FalluckaNer");
    trap->onTriggerStay(player);
    EXPECT_FALSE(playing(lucka, "FalluckaNer")) << "fired again while down";
    engine().runFor(7.1);
    EXPECT_TRUE(playing(lucka, "FalluckaUpp"));
    EXPECT_FALSE(trap->falluckaInActive);
    engine().runFor(1.5);
    trap->onTriggerStay(player);
    EXPECT_TRUE(playing(lucka, "FalluckaNer"));
    engine().runFor(8.5);
}

// The secret panel opens once for the player, with its sound, and its trigger goes.
TEST_F(HouseProps, TheSecretDoorOpensOnceForThePlayer) {
    GameObject* volume = find("openSecretDoorTrigger");
    ASSERT_NE(volume, nullptr);
    volume->getComponent<openSecretDoorTrigger>()->onTriggerEnter(passer("brimla"));
    EXPECT_FALSE(playing(find("SecretDoor"), "SecretDoorOpen"));
    volume->getComponent<openSecretDoorTrigger>()->onTriggerEnter(*find("Player")->getComponent<CharacterController>());
    EXPECT_TRUE(playing(find("SecretDoor"), "SecretDoorOpen"));
    EXPECT_TRUE(find("doorljud")->activeInHierarchy());
    engine().runFor(0.1);
    EXPECT_EQ(find("openSecretDoorTrigger"), nullptr);
}

// The shelf blocks the nursery door until it is pushed out of the volume; then the door is an
// ordinary closed door and the shelf stays put.
TEST_F(HouseProps, TheShelfLocksTheNurseryDoorUntilItIsPushedAway) {
    GameObject* door8 = find("door8");
    GameObject* shelf = find("Hylla");
    engine().runFor(0.5);
    EXPECT_EQ(door8->tag(), "innerdoorlocked");
    // Pushed north along the wall, as far as the end wall lets it go.
    shelf->transform().setPosition(shelf->transform().position() + Vec3(0, 0, 2.9f));
    engine().runFor(0.3);
    EXPECT_EQ(door8->tag(), "innerdoorclosed");
    EXPECT_TRUE(shelf->getComponent<Rigidbody>()->isKinematic());
    EXPECT_TRUE(shelf->getComponent<moveHylla>()->noMoreFlytta);
}

// Every falling prop the house places: what starts it, that it lands with its sound, leaves her marker
// where it lies and sets her hearing, and (the cartons in the attic) what it does not.
TEST_F(HouseProps, FallingPropsRingAndCallTheOldWoman) {
    struct Case {
        const char* thing;
        const char* start;  // "push": shoved as the player shoves; "pass": the player walks into the volume
        Vec3 at;            // the shove's velocity, or where the player walks in
        const char* clip;   // its landing sound
        bool alarms;
    };
    const Case cases[] = {
        {"HallVase", "push", {2.5f, 1.5f, 2.5f}, "crash_pottery", true},
        {"UpperHallVase", "push", {2.5f, 1.5f, 2.5f}, "crash_pottery", true},
        {"Books", "push", {2.5f, 1.5f, 2.5f}, "thud_soft", true},
        {"Ljusstake", "push", {2.5f, 1.5f, 2.5f}, "crash_metal", true},
        {"Tavla", "pass", {17, 6.5f, 2}, nullptr, true},  // one of two sounds
        {"Planks", "pass", {51, 0, -4.9f}, "thud_heavy", true},  // they topple when he comes up to them
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.thing);
        GameObject* thing = find(c.thing);
        ASSERT_NE(thing, nullptr);
        FallingProp* prop = nullptr;
        for (Transform* t : thing->transform().children())
            if (auto* p = t->gameObject().getComponent<FallingProp>()) prop = p;
        ASSERT_NE(prop, nullptr) << "no landing trigger";
        clearHearing();
        null().clearPlays();
        const int before = prop->alarms();
        if (std::string(c.start) == "push") {
            auto* rb = thing->getComponent<Rigidbody>();
            ASSERT_NE(rb, nullptr);
            // Off its stand, as the player's shove sends it.
            rb->setVelocity(c.at);
        } else {
            putPlayer(c.at);
        }
        // Where it lies when it alarms.
        Vec3 lies{0};
        for (int i = 0; i < 150 && prop->alarms() == before; i++) {
            engine().runFor(0.02);
            lies = thing->transform().position();
        }
        EXPECT_EQ(prop->alarms() > before, c.alarms) << "lies at " << lies.x << "," << lies.y << "," << lies.z << " turned "
                                                     << thing->transform().eulerAngles().x;
        // What she is told, and the marker, at the moment it lands (a later sweep of the house may
        // clear both).
        const bool heard = her()->brimlaHearObject;
        GameObject* marker = find(noise::kBrimlaMarkers.current);
        const Vec3 markedAt = marker ? marker->transform().position() : Vec3(1e9f);
        engine().runFor(0.1);
        if (!c.alarms) continue;
        if (c.clip) {
            EXPECT_GE(null().playCount(c.clip), 1);
        }
        EXPECT_TRUE(heard);
        ASSERT_NE(marker, nullptr);
        EXPECT_LT(std::hypot(markedAt.x - lies.x, markedAt.z - lies.z), 0.6f);
    }
}

// The bell rings and calls her every time the player passes under it, the marker where he passed.
TEST_F(HouseProps, TheBellRingsAndCallsHerOnEveryPass) {
    GameObject* bell = find("ljudHolder");
    for (int pass = 0; pass < 2; pass++) {
        SCOPED_TRACE(pass);
        putPlayer({22, 0, 24});
        clearHearing();
        null().clearPlays();
        putPlayer({22, 0, 28.9f});
        EXPECT_TRUE(her()->brimlaHearObject);
        EXPECT_GE(null().playCount("bell"), 1);
        EXPECT_TRUE(doorAnimation(*bell)->isPlaying("Klocka"));
        GameObject* marker = find(noise::kBrimlaMarkers.current);
        ASSERT_NE(marker, nullptr);
        EXPECT_NEAR(marker->transform().position().z, 28.9f, 1.0f);
    }
    putPlayer({22, 0, 24});
}

// The cartons: the top one knocked off the cellar stack alarms; in the attic they only thud.
TEST_F(HouseProps, CartonsAlarmInTheCellarAndOnlyThudInTheAttic) {
    for (GameObject* stack : engine().scene().findAll("kartongTrigger")) {
        GameObject* carton = stack->transform().parent() ? &stack->transform().parent()->gameObject() : nullptr;
        ASSERT_NE(carton, nullptr);
        const bool attic = carton->transform().position().y > 10;
        SCOPED_TRACE(attic ? "attic" : "cellar");
        clearHearing();
        null().clearPlays();
        auto* prop = stack->getComponent<FallingProp>();
        carton->getComponent<Rigidbody>()->setVelocity({0, 1, 3});
        engine().runFor(3.0);
        EXPECT_GE(null().playCount("thud_soft"), 1);
        EXPECT_EQ(prop->alarms() > 0, !attic);
        GameObject* marker = find(noise::kBrimlaMarkers.current);
        const bool markedHere =
            marker && glm::length(marker->transform().position() - carton->transform().position()) < 3;
        EXPECT_EQ(markedHere, !attic);
    }
}

// The attic's two-door wardrobe: stepping in shuts both leaves on the player, who shuffles about
// inside hidden from the attic's follower, with the door button to get out; opening either leaf opens
// both and gives him his speed back. A leaf swung open while nobody is inside touches nothing of his,
// and a day that ends with him shut in leaves the wardrobe open and empty. Last in the suite: it ends
// a day.
TEST_F(HouseProps, TheAtticWardrobeShutsOnThePlayerAndOpensForHimAgain) {
    GameObject* inside = find("triggerCloseGarderobdoor");
    GameObject* left = find("doorV");
    GameObject* right = find("doorH");
    ASSERT_NE(inside, nullptr);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    auto* volume = inside->getComponent<triggerCloseGarderobdoor>();
    auto* follower = find("NOS")->getComponent<AIfollow>();
    auto* fps = find("Player")->getComponent<FPSControllerNEW>();
    GameObject* button = find("openDoorButton");
    ASSERT_NE(volume, nullptr);
    ASSERT_NE(follower, nullptr);
    ASSERT_NE(fps, nullptr);
    Collider& player = *find("Player")->getComponent<CharacterController>();
    auto shutIn = [&] {
        volume->onTriggerEnter(player);
        engine().runFor(0.1);
    };

    // A leaf swung open before he ever went in: his speeds stay his own.
    fps->forwardSpeed = fps->sidestepSpeed = 3;
    doorAnimation(*left)->play(wardrobe::kVOpen);
    engine().runFor(0.5);
    EXPECT_EQ(fps->forwardSpeed, 3);
    EXPECT_EQ(fps->sidestepSpeed, 3);

    volume->onTriggerEnter(passer("brimla"));
    EXPECT_FALSE(playing(left, wardrobe::kVClose)) << "shut on somebody else";
    shutIn();
    EXPECT_TRUE(playing(left, wardrobe::kVClose));
    EXPECT_TRUE(playing(right, wardrobe::kHClose));
    EXPECT_EQ(left->tag(), "garderobDoorV");
    EXPECT_EQ(right->tag(), "garderobDoorH");
    EXPECT_TRUE(button->activeSelf());
    EXPECT_TRUE(follower->playerHiding);
    EXPECT_EQ(fps->forwardSpeed, triggerCloseGarderobdoor::kInsideSpeed);
    engine().runFor(1.5);

    // Out again by the right leaf: both swing open.
    doorAnimation(*right)->play(wardrobe::kHOpen);
    engine().runFor(0.1);
    EXPECT_TRUE(playing(left, wardrobe::kVOpen));
    EXPECT_EQ(left->tag(), "Untagged");
    EXPECT_EQ(right->tag(), "Untagged");
    EXPECT_FALSE(button->activeSelf());
    EXPECT_FALSE(follower->playerHiding);
    EXPECT_EQ(fps->forwardSpeed, 8);
    EXPECT_EQ(fps->sidestepSpeed, 6);
    engine().runFor(1.5);

    // Shut in once more, and the day ends there (once a day that an earlier case ended has given the
    // controls back).
    auto* day = find("GameController")->getComponent<EndDay>();
    ASSERT_NE(day, nullptr);
    for (int i = 0; i < 400 && day->dayEnding(); i++) engine().runFor(0.1);
    ASSERT_FALSE(day->dayEnding());
    shutIn();
    engine().runFor(1.5);
    ASSERT_TRUE(follower->playerHiding);
    day->endDay();
    for (int i = 0; i < 100 && follower->playerHiding; i++) engine().runFor(0.1);
    EXPECT_FALSE(follower->playerHiding) << "the follower still takes him for hidden in the attic";
    EXPECT_EQ(left->tag(), "Untagged");
    EXPECT_EQ(right->tag(), "Untagged");
    EXPECT_TRUE(playing(left, wardrobe::kVOpen));
    EXPECT_TRUE(playing(right, wardrobe::kHOpen));
}

}  // namespace
}  // namespace moat::test
