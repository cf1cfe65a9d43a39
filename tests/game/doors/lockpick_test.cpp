// Picking a lock: the button and bar while a lock is aimed at, the hold that fills the bar, the
// lock that opens its door, the skill that grows, and the bar that drains or empties.
#include <gtest/gtest.h>

#include "engine/physics/colliders.h"
#include "engine/ui/graphic.h"
#include "game/core/names.h"
#include "game/world/lockpick_door.h"
#include "game/world/open_doors_system.h"
#include "tests/game/doors/doors_fixture.h"

namespace moat::test {
namespace {

// Checks lock picking on a small hand-built scene, where one ray faces one tagged lock and the
// button, bar, icon, hint and looping sound are bare objects wired into the picking component. A
// test grants the lockpick, steps a frame so the aimed lock is noticed, then presses or releases
// through the pointer handlers and lets time run. Results are read back from which objects are
// active, the bar's fill, the door's tag and the sounds played. The pointer must go down after the
// lock is seen, as a hold belongs to the lock under the ray.
class LockpickTest : public DoorTest {
protected:
    LockpickTest() {
        holder = make(names::kLockpickButtonHolder);
        holder->addComponent<AudioSource>();
        pick = holder->addComponent<LockpickDoor>();
        ray = make(names::kSeeRay);
        buttonObj = make("lockpickButton");
        // Button, icon, hint and loop all start inactive, so a later check that one is active
        // proves that picking turned it on.
        buttonObj->setActive(false);
        GameObject* barObj = make("lockpickBar");
        bar = barObj->addComponent<UIImage>();
        icon = make(names::kLockpickImage);
        icon->setActive(false);
        hint = make("HoldToPickLockText");
        hint->setActive(false);
        loop = make("lockpickSound");
        loop->setActive(false);
        pick->SeeRay = ray;
        pick->buttonHolder = buttonObj;
        pick->lockpickBar = bar;
        pick->LockpickImage = icon;
        pick->HoldToPickLockText = hint;
        pick->lockpickSound = loop;
        pick->unlockDoorSound = silent("unlockDoorSound");
        button = buttonObj->addComponent<lockpickButton>();
        button->lockpickBar = bar;
        button->rayHolder = holder;
        button->lockpickSound = loop;
        pick->pickButton = button;

        door = make(names::kLockedDoor);
        door->setTag("innerdoorlocked");
        lock = make(names::kLockedDoorLock);
        lock->setTag("lockpickcollider");
        lock->setLayer(3);
        // The looking-away test aims the ray back at this same point, so a lock moved here needs
        // that target moved too.
        lock->transform().setPosition({0, 0, 2});
        lock->addComponent<BoxCollider>()->setSize({0.3f, 0.3f, 0.5f});
        lock->addComponent<lockHealth>()->door = door;
        step();
    }
    void down() { button->onPointerDown({}); }
    void up() { button->onPointerUp({}); }

    GameObject *holder, *ray, *buttonObj, *icon, *hint, *loop, *door, *lock;
    LockpickDoor* pick;
    lockpickButton* button;
    UIImage* bar;
};

TEST_F(LockpickTest, NothingShowsBeforeTheLockpickIsFoundOrDuringACapture) {
    run(0.5);
    EXPECT_FALSE(buttonObj->activeSelf());
    pick->haveFoundLockpick = true;
    pick->playerTaken = true;
    run(0.5);
    EXPECT_FALSE(buttonObj->activeSelf());
    // Only the capture flag changes here, so the button that appears one frame later shows that
    // the flag alone held it back.
    pick->playerTaken = false;
    step();
    EXPECT_TRUE(buttonObj->activeSelf());
    EXPECT_FALSE(icon->activeSelf());
    EXPECT_TRUE(hint->activeSelf()) << "the hold hint, the first time";
    EXPECT_TRUE(button->seeLock);
}

TEST_F(LockpickTest, HoldingOpensTheLockAndEachLockIsQuicker) {
    pick->haveFoundLockpick = true;
    step();
    down();
    EXPECT_TRUE(loop->activeSelf());
    // The fill is time held over 10 s: 9.5 s gives 0.95 with the door still locked, and the next
    // 0.6 s passes the 10 s mark with a little room for frame steps.
    run(9.5);
    EXPECT_EQ(door->tag(), "innerdoorlocked") << "the first lock takes 10 s";
    EXPECT_NEAR(bar->fillAmount(), 0.95f, 0.02f);
    run(0.6);
    EXPECT_EQ(door->tag(), "innerdoorclosed");
    EXPECT_FALSE(lock->activeSelf());
    EXPECT_FALSE(buttonObj->activeSelf());
    EXPECT_TRUE(icon->activeSelf());
    EXPECT_FALSE(loop->activeSelf());
    EXPECT_FLOAT_EQ(pick->skillCheck, 0.15f);
    EXPECT_EQ(sounds(), std::vector<std::string>{"unlockDoorSound"});
}

TEST_F(LockpickTest, ReleasingDrainsTheBarAndLookingAwayEmptiesIt) {
    pick->haveFoundLockpick = true;
    step();
    down();
    run(3.0);
    // The drain is measured from this reading, not from an exact 0.3, so frame rounding during the
    // hold does not add to the error. After 0.1 s released, about 0.2 is left.
    float held = bar->fillAmount();
    EXPECT_NEAR(held, 0.3f, 0.02f);
    up();
    run(0.1);
    EXPECT_NEAR(bar->fillAmount(), held - 0.1f, 0.03f) << "drains at 1 per second";
    down();
    run(1.0);
    // The pointer is still down when the ray swings off, so it is the lost aim, not a release,
    // that empties the bar.
    ray->transform().lookAt({5, 0, 2});
    step();
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0);
    EXPECT_FALSE(buttonObj->activeSelf());
    EXPECT_FALSE(pick->lockpicking);
    // Aiming back without a new press must not resume the old hold: one second of filling would
    // give about 0.1, well over the limit checked below.
    ray->transform().lookAt({0, 0, 2});
    run(1.0);
    EXPECT_LT(bar->fillAmount(), 0.01f) << "the next attempt starts from nothing";
}

}  // namespace
}  // namespace moat::test
