// The doors of the real game scene: every door, drawer, hatch and cupboard of the house carries its
// member with clips, sounds, tags and obstacle; the door button opens every one of them from in
// front; the bedroom door and a drawer open with the button as the player would do it.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/content.h"
#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/core/services.h"
#include "engine/input/input.h"
#include "engine/nav/nav_obstacle.h"
#include "engine/physics/colliders.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "game/core/ad_service.h"
#include "game/core/stored_settings.h"
#include "game/player/camera_follow_example.h"
#include "game/world/doors.h"
#include "game/world/lockpick_door.h"
#include "game/world/open_doors_system.h"
#include "tests/support/house_fixture.h"
#include "tests/support/scene_query.h"

namespace moat {
namespace {

class HouseDoors : public ::testing::Test {
protected:
    HouseDoors() {
        test::prepareHouseEngine(engine);
        EXPECT_TRUE(engine.loadSceneNow("Scene"));
        engine.frame(1.0 / 60.0);
    }
    GameObject* find(const std::string& n) { return test::find(engine.scene(), n); }
    Engine engine;
};

// The door register: object, member, tag at rest.
struct Registered {
    const char* object;
    const char* member;
    const char* tag;
};
const Registered kRegister[] = {
    {"door1", "OpenCloseDoors", "innerdoorclosed"},       {"door2", "OpenCloseDoors", "innerdoorlocked"},
    {"door3", "OpenCloseDoors", "innerdoorclosed"},       {"door4", "OpenCloseDoors", "innerdoorclosed"},
    {"door5", "OpenCloseDoors", "innerdoorclosed"},       {"door6", "OpenCloseDoors", "innerdoorclosed"},
    {"door7", "OpenCloseDoors", "innerdoorclosed"},       {"door8", "OpenCloseDoors", "innerdoorclosed"},
    {"door9", "OpenCloseDoors", "innerdoorclosed"},       {"door10", "OpenCloseDoors", "innerdoorclosed"},
    {"door11", "OpenCloseDoors", "innerdoorclosed"},      {"door12", "OpenCloseDoors", "innerdoorclosed"},
    {"CellarDoor", "OpenCloseDoors", "innerdoorlocked"},  {"ShedDoorHolder", "OpenCloseDoors", "innerdoorlocked"},
    {"GaragePersonDoor", "OpenCloseDoors", "innerdoorclosed"},
    {"BackyardDoor", "openCloseBackyardDoor", "innerdoorClosed"},
    {"BackDoor", "OpenCloseBackdoor", "innerdoorLocked"}, {"AtticDoor", "OpenCloseDoorVind", "innerdoorLocked"},
    {"SteelDoor", "OpenCloseSecDoor", "innerdoorLocked"}, {"IceHouseDoor", "OpenCloseSmallDoors", "smalldoorLocked"},
    {"SoprumDoor", "openCloseSoprumDoor", "soprumclosed"},
    {"oldDoor", "OpenCloseOldDoor", "doorClosed"},        {"oldDoorLeft", "OpenCloseLeftOldDoor", "doorLeftClosed"},
    {"garderob1", "openCloseCabinetdoor", "gardeclosed"}, {"garderob2", "openCloseCabinetdoor", "gardeclosed"},
    {"closetDoor9", "openCloseCabinetdoor", "gardeclosed"},
    {"closetDoor1", "openCloseLuckaL", "luckalclosed"},   {"closetDoor2", "openCloseLuckaL", "luckalclosed"},
    {"closetDoor3", "openCloseLuckaL", "luckalclosed"},   {"closetDoor4", "openCloseLuckaL", "luckalclosed"},
    {"closetDoor5", "openCloseLuckaL", "luckalclosed"},   {"closetDoor6", "openCloseLuckaL", "luckalclosed"},
    {"closetDoor7", "openCloseLuckaL", "luckalclosed"},   {"closetDoor8", "openCloseLuckaL", "luckalclosed"},
    {"closetDoor10", "openCloseLuckaL", "luckalclosed"},  {"closetDoor11", "openCloseLuckaR", "luckarclosed"},
    {"KitchenDoor1", "OpenCloseKitchenDoor1", "kitchendoornereclosed"},
    {"KitchenDoor2", "OpenCloseKitchenDoor2", "kitchendoorclosed"},
    {"KylDoor", "OpenCloseKyl", "lockerdoorclosed"},      {"vitrindoorR", "openCloseVitrindoorR", "vitrindoorRclosed"},
    {"vitrindoorVRL", "openCloseVitrindoorVRL", "closetvclosed"},
    {"vitrindoorVRR", "openCloseVitrindoorVRR", "closethclosed"},
    {"OpenCloseGarde1", "OpenCloseGarde1", "gardedoorclosed"},
};

DoorMember* memberOn(GameObject* g) {
    if (!g) return nullptr;
    if (auto* d = g->getComponent<DoorMember>()) return d;
    if (Transform* l = g->transform().find("Loda")) return l->gameObject().getComponent<DoorMember>();
    return nullptr;
}

TEST_F(HouseDoors, EveryDoorOfTheRegisterCarriesItsMemberWithClipsAndTags) {
    for (const Registered& r : kRegister) {
        SCOPED_TRACE(r.object);
        GameObject* g = find(r.object);
        ASSERT_NE(g, nullptr);
        DoorMember* d = memberOn(g);
        ASSERT_NE(d, nullptr);
        EXPECT_STREQ(d->spec().className, r.member);
        EXPECT_EQ(d->gameObject().tag(), r.tag);
        Animation* a = doorAnimation(d->gameObject());
        ASSERT_NE(a, nullptr);
        EXPECT_NE(a->state(d->spec().openClip), nullptr);
        EXPECT_NE(a->state(d->spec().closeClip), nullptr);
        if (d->spec().lockedClip) {
            EXPECT_NE(a->state(d->spec().lockedClip), nullptr);
        }
        if (d->spec().carving) {
            ASSERT_TRUE(d->Innerdoor);
            EXPECT_FALSE(d->Innerdoor->carving()) << "a closed door leaves the doorway open to the mesh";
        }
    }
    // The drawers by their holders, with the member their clips ask for.
    const std::pair<int, const char*> drawers[] = {{1, "OpenCloseLoda2"},  {2, "OpenCloseLoda2"},  {3, "OpenCloseLoda2"},
                                                   {4, "OpenCloseLoda3"},  {5, "OpenCloseLoda3"},  {6, "OpenCloseLoda1"},
                                                   {11, "OpenCloseLoda1"}, {12, "OpenCloseLoda4"}, {15, "OpenCloseLoda4"}};
    for (auto [i, cls] : drawers) {
        SCOPED_TRACE(i);
        DoorMember* d = memberOn(find("loda" + std::to_string(i)));
        ASSERT_NE(d, nullptr);
        EXPECT_STREQ(d->spec().className, cls);
        EXPECT_EQ(d->gameObject().tag(), d->spec().closedTag);
        // The new day closes a drawer through its holder.
        EXPECT_NE(find("loda" + std::to_string(i))->getComponentInChildren<Animation>(true), nullptr);
    }
    ASSERT_NE(find("DoorHolder")->getComponent<OpenDoorsSystem>(), nullptr);
    EXPECT_NE(find("lockpickCollider2")->getComponent<lockHealth>()->door.get(), nullptr);
}

// Stood in front of each door with the aim on it, the player opens it with the button: there is no
// door, cupboard or hatch in the house the player can never open.
TEST_F(HouseDoors, TheDoorButtonOpensEveryDoorFromInFront) {
    auto* ods = find("DoorHolder")->getComponent<OpenDoorsSystem>();
    find("DoorHolder")->setActive(true);
    GameObject* ray = find("doorRay");
    std::vector<std::string> unopened;
    int tried = 0;
    for (DoorMember* d : engine.scene().findComponents<DoorMember>(true)) {
        GameObject& g = d->gameObject();
        const std::string& tag = g.tag();
        std::string closed = d->spec().useTagName ? d->tagName : d->spec().closedTag;
        if (tag != closed) continue;  // locked ones rattle instead
        ++tried;
        auto* leaf = g.getComponent<BoxCollider>();
        ASSERT_NE(leaf, nullptr) << g.name();
        Vec3 c = g.transform().transformPoint(leaf->center());
        Vec3 n = leaf->size().x >= leaf->size().z ? g.transform().forward() : g.transform().right();
        bool opened = false;
        for (float side : {1.0f, -1.0f}) {
            Vec3 from = c + n * (side * 1.2f);
            ray->transform().setPosition(from);
            ray->transform().lookAt(c);
            engine.frame(1.0 / 60.0);
            ods->press();
            engine.frame(1.0 / 60.0);
            engine.frame(1.0 / 60.0);  // the door's own watch may run before the button in a frame
            if (d->DoorOpen) {
                opened = true;
                break;
            }
        }
        if (!opened) {
            unopened.push_back(g.name() + " (" + tag + ")");
        }
    }
    EXPECT_GT(tried, 40);
    EXPECT_TRUE(unopened.empty()) << ::testing::PrintToString(unopened);
}

}  // namespace
}  // namespace moat

namespace moat {
namespace {

// The player, awake on day one, walks up to the master bedroom's door and to a chest of drawers and
// opens each with the door button, pressed through the same input path a script's press takes.
class HouseDoorRun : public HouseDoors {
protected:
    // The old man may start his day in the master bedroom and open its door himself: this run is about
    // the player's door button, so the house is loaded again with only the old woman hunting.
    HouseDoorRun() {
        stored::write(engine.prefs(), stored::brimlagrampsboth, stored::OnlyOldWoman);
        EXPECT_TRUE(engine.loadSceneNow("Scene"));
        engine.frame(1.0 / 60.0);
    }
    // Stands the player `back` units in front of `target` (along `facing`, a unit vector on the
    // floor pointing from the player to the target) and turns body and head so the aim rests on it.
    void standBefore(Vec3 target, Vec3 facing, float back) {
        GameObject* body = find("Player");
        GameObject* ray = find("doorRay");
        Vec3 eye = ray->transform().position() - body->transform().position();
        Vec3 at = target - facing * back;
        body->transform().setPosition(Vec3(at.x, at.y - eye.y, at.z));
        body->transform().setRotation(euler(0, glm::degrees(std::atan2(facing.x, facing.z)), 0));
        engine.frame(1.0 / 60.0);
        // Now the eye is where it stands: pitch the head onto the target.
        Vec3 from = ray->transform().position();
        Vec3 d = target - from;
        float pitch = glm::degrees(std::atan2(-d.y, glm::length(Vec2(d.x, d.z))));
        auto* look = find("Main Camera")->getComponent<CameraFollowExample>();
        if (look) look->rotationx = -pitch;
        engine.runFor(0.2);
    }
    void pressDoorButton() {
        engine.service<Input>().scriptPress("openDoorButton", 0.1);
        engine.runFor(0.2);
    }
    int traced(const std::string& needle) {
        int n = 0;
        for (const std::string& l : engine.trace().lines()) n += l.find(needle) != std::string::npos;
        return n;
    }
};

TEST_F(HouseDoorRun, ThePlayerOpensTheBedroomDoorAndADrawer) {
    engine.trace().captureInMemory(true);
    engine.runFor(17);  // the wake-up: the controls are back
    ASSERT_TRUE(find("DoorHolder")->activeInHierarchy());

    GameObject* door = find("door9");
    auto* leaf = door->getComponent<BoxCollider>();
    Vec3 mid = door->transform().transformPoint(leaf->center());
    standBefore(mid + Vec3(0, 0.9f, 0), Vec3(1, 0, 0), 3.0f);
    EXPECT_TRUE(find("openDoorButton")->activeInHierarchy()) << "the aim rests on the door";
    pressDoorButton();
    engine.runFor(0.5);
    EXPECT_EQ(door->tag(), "innerdooropen");
    EXPECT_GE(traced("\"step\":\"open\",\"class\":\"OpenCloseDoors\""), 1);
    EXPECT_GE(traced("\"door\":\"door9\""), 2);

    // The chest of drawers in the north-east room upstairs.
    DoorMember* member = memberOn(find("loda8"));
    ASSERT_NE(member, nullptr);
    GameObject* drawer = &member->gameObject();
    Vec3 front = drawer->transform().transformPoint(drawer->getComponent<BoxCollider>()->center());
    standBefore(front, Vec3(0, 0, 1), 2.2f);
    EXPECT_TRUE(find("openDoorButton")->activeInHierarchy()) << "the aim rests on the drawer";
    pressDoorButton();
    engine.runFor(0.6);
    EXPECT_EQ(drawer->tag(), "drawerUte");
    EXPECT_GE(traced("\"class\":\"OpenCloseLoda1\""), 2);
}

// With the lockpick found, the player picks the start room's lock by holding the lockpick button,
// opens the door with the door button, and the door locks itself again when it closes.
TEST_F(HouseDoorRun, ThePlayerPicksTheStartRoomsLockAndTheDoorRelocksBehindHim) {
    engine.runFor(17);
    auto* pick = find("lockpickButtonHolder")->getComponent<LockpickDoor>();
    ASSERT_NE(pick, nullptr);
    ASSERT_TRUE(find("lockpickButtonHolder")->activeInHierarchy());
    pick->haveFoundLockpick = true;
    GameObject* lock = find("lockpickCollider2");
    GameObject* door = find("door2");
    ASSERT_EQ(door->tag(), "innerdoorlocked");
    standBefore(lock->transform().position(), Vec3(1, 0, 0), 1.8f);
    EXPECT_TRUE(find("lockpickButton")->activeInHierarchy());
    EXPECT_FALSE(find("openDoorButton")->activeInHierarchy()) << "the lockpick's button, not the door's";
    engine.service<Input>().scriptPress("lockpickButton", 10.5);
    engine.runFor(10.8);
    EXPECT_EQ(door->tag(), "innerdoorclosed");
    EXPECT_FALSE(lock->activeSelf());

    auto* leaf = door->getComponent<BoxCollider>();
    standBefore(door->transform().transformPoint(leaf->center()) + Vec3(0, 0.9f, 0), Vec3(1, 0, 0), 2.5f);
    pressDoorButton();
    engine.runFor(0.5);
    EXPECT_EQ(door->tag(), "innerdooropen");
    playDoorClip(*door, doorclip::kHouseClose);
    engine.runFor(0.6);
    EXPECT_EQ(door->tag(), "innerdoorlocked");
    EXPECT_TRUE(lock->activeSelf()) << "its lock is back";
}

}  // namespace
}  // namespace moat

namespace moat {
namespace {

// The old woman walking into the living room's closed door opens it; the start room's locked one
// she does not open by walking into it.
TEST_F(HouseDoors, TheOldWomanWalkingIntoAClosedDoorOpensIt) {
    GameObject* her = find("BrimlaParent");
    ASSERT_NE(her, nullptr);
    for (auto [name, opens] : {std::pair{"door3", true}, std::pair{"door2", false}}) {
        SCOPED_TRACE(name);
        GameObject* door = find(name);
        auto* leaf = door->getComponent<BoxCollider>();
        Vec3 mid = door->transform().transformPoint(leaf->center());
        Vec3 side = door->transform().forward();
        her->setActive(true);
        her->transform().setPosition(Vec3(mid.x, door->transform().position().y, mid.z) + side * 0.9f);
        engine.runFor(0.15);
        EXPECT_EQ(doorAnimation(*door)->isPlaying(doorclip::kHouseOpen), opens);
        engine.runFor(0.5);
        EXPECT_EQ(door->tag(), opens ? "innerdooropen" : "innerdoorlocked");
        her->setActive(false);
        engine.runFor(0.05);
    }
}

}  // namespace
}  // namespace moat
