// Aiming at items, taking them into the hand one at a time and dropping them again.
#include <gtest/gtest.h>

#include "game/core/names.h"
#include "game/player/fps_controller.h"
#include "game/props/disable_text.h"
#include "game/world/lockpick_door.h"
#include "tests/game/items/items_fixture.h"
#include "tests/support/scene_query.h"

namespace moat::test {
namespace {

class ItemTable : public HandRoom, public ::testing::WithParamInterface<ItemCase> {};

// Every hand item: aimed at, it shows the button, the ring and its name; taken, it sets its own
// flag alone, leaves the world and shows in the hand; dropped, it comes back as a fresh copy with
// its tag at the drop point, pushed along the drop point's facing.
TEST_P(ItemTable, AimTakeAndDrop) {
    const ItemCase& c = GetParam();
    GameObject* world = standItem("Thing", c.tag, 0);
    Ref<GameObject> worldRef = world;
    aim(0);
    step();
    EXPECT_TRUE(switchedOn(pickUpButton));
    EXPECT_TRUE(switchedOn(ring));
    EXPECT_TRUE(switchedOn(c.text));
    EXPECT_EQ(namesShown(), 1);
    EXPECT_EQ(flagsSet(), 0);

    press();
    step();
    EXPECT_TRUE(inv->*c.flag);
    EXPECT_EQ(flagsSet(), 1);
    EXPECT_FALSE(worldRef) << "the world object is destroyed";
    EXPECT_TRUE(switchedOn(hands[c.item]));
    EXPECT_TRUE(switchedOn(dropButton));
    EXPECT_FALSE(switchedOn(c.text));
    EXPECT_FALSE(switchedOn(ring));
    const bool teddy = std::string(c.item) == "teddy";
    EXPECT_EQ(played("pickUpTeddy"), teddy ? 1 : 0);
    EXPECT_EQ(played("plockaUpp"), teddy ? 0 : 1);

    const Vec3 dropAt = dropPoint->transform().position();
    inv->DropObject();
    EXPECT_FALSE(inv->*c.flag);
    EXPECT_FALSE(switchedOn(hands[c.item]));
    EXPECT_FALSE(switchedOn(dropButton));
    auto made = copies(c.item);
    ASSERT_EQ(made.size(), 1u);
    GameObject* copy = made[0];
    EXPECT_TRUE(copy->compareTag(c.tag)) << "a dropped copy can be taken again";
    EXPECT_EQ(inv->dropObject.get(), copy);
    EXPECT_NEAR(length(copy->transform().position() - dropAt), 0, 1e-4f);
    ASSERT_TRUE(inv->objectRB);
    step();
    const Vec3 v = inv->objectRB->velocity();
    EXPECT_GT(v.z, 2.0f) << "pushed forward";
    EXPECT_NEAR(v.x, 0, 0.1f);

    // It lands on the floor ahead and the old woman hears it: a marker where it lies.
    EXPECT_FALSE(brimla->brimlaHearObject);
    run(1.5);
    EXPECT_TRUE(brimla->brimlaHearObject);
    GameObject* marker = engine.scene().find("TempNavObjects(Clone)");
    ASSERT_NE(marker, nullptr);
    const Vec3 rest = copy->transform().position();
    EXPECT_GT(rest.z, dropAt.z + 0.3f) << "it flew forward before it landed";
    EXPECT_LT(rest.y, 0.4f) << "on the floor";
    // Where it first touched the floor: ahead of the drop point, no further than it slid.
    const Vec3 mark = marker->transform().position();
    EXPECT_LT(mark.y, 0.5f);
    EXPECT_GT(mark.z, dropAt.z);
    EXPECT_LT(mark.z, rest.z + 0.3f);
    EXPECT_NEAR(mark.x, 0, 0.3f);
}

INSTANTIATE_TEST_SUITE_P(Hand, ItemTable, ::testing::ValuesIn(kItems),
                         [](const auto& info) { return std::string(info.param.item); });

class PickUp : public HandRoom {};

// The old man's gun is put away (hidden), not destroyed, by its tag or by its name on the bed.
TEST_F(PickUp, TheOldMansGunIsHiddenNotDestroyed) {
    for (auto [name, tag] : {std::pair{"Gun", "shotgungranpa"}, std::pair{"ShotgunBed", "Untagged"}}) {
        GameObject* gun = standItem(name, tag, 0);
        Ref<GameObject> ref = gun;
        aim(0);
        step();
        EXPECT_TRUE(switchedOn("shotgunText")) << name;
        press();
        step();
        ASSERT_TRUE(ref) << name;
        EXPECT_FALSE(gun->activeSelf()) << name;
        EXPECT_TRUE(inv->handshotgun) << name;
        EXPECT_TRUE(switchedOn(shotgunButton));
        inv->DropObject();
        EXPECT_FALSE(switchedOn(shotgunButton));
        engine.scene().destroy(gun);
        step();
    }
}

// Taking an item while holding another: the old one goes back to the world at the drop point,
// the new one is the only thing in the hand.
TEST_F(PickUp, OneItemAtATime) {
    standItem("Teddy", "teddy", 0);
    standItem("Matches", "matches", 90);
    aim(0);
    step();
    press();
    step();
    ASSERT_TRUE(inv->handteddy);

    aim(90);
    step();
    EXPECT_TRUE(switchedOn("matchesText"));
    const Vec3 dropAt = dropPoint->transform().position();
    press();
    step();
    EXPECT_TRUE(inv->handmatches);
    EXPECT_FALSE(inv->handteddy);
    EXPECT_EQ(flagsSet(), 1);
    EXPECT_FALSE(switchedOn(hands["teddy"]));
    EXPECT_TRUE(switchedOn(hands["matches"]));
    EXPECT_TRUE(switchedOn(dropButton));
    auto made = copies("teddy");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_LT(length(made[0]->transform().position() - dropAt), 0.2f) << "left in front of the player";
    EXPECT_TRUE(copies("matches").empty());
}

// A press belongs to the frame it came in: it acts on what is aimed at then, or it is gone. It never
// takes the next thing aimed at.
struct Expiry {
    const char* name;
    void (*before)(HandRoom&, PickUpSystem&);  // what the press meets
    void (*after)(HandRoom&, PickUpSystem&);   // back to normal before the item is aimed at
};

void PrintTo(const Expiry& c, std::ostream* os) { *os << c.name; }

class PressExpiry : public PickUp, public ::testing::WithParamInterface<Expiry> {
public:
    void aimAt(float bearing) { aim(bearing); }
};

TEST_P(PressExpiry, APressDoesNotWaitForTheNextItem) {
    const Expiry& c = GetParam();
    GameObject* teddy = standItem("Teddy", "teddy", 0);
    Ref<GameObject> ref = teddy;
    standItem("Door", "Untagged", 180);
    aim(0);
    step();
    ASSERT_TRUE(switchedOn(pickUpButton));
    // The tap comes just as the aim slides off (or the capture starts).
    c.before(*this, *pick);
    press();
    step();
    step();
    c.after(*this, *pick);
    aim(0);
    for (int i = 0; i < 5; i++) step();
    EXPECT_TRUE(ref) << c.name;
    EXPECT_FALSE(inv->handteddy) << c.name;
    EXPECT_TRUE(switchedOn(pickUpButton)) << c.name << ": the item can still be taken with a new press";
    press();
    step();
    EXPECT_TRUE(inv->handteddy) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PressExpiry,
    ::testing::Values(
        Expiry{"nothing aimed at", [](HandRoom& r, PickUpSystem&) { static_cast<PressExpiry&>(r).aimAt(45); },
               [](HandRoom&, PickUpSystem&) {}},
        Expiry{"a door aimed at", [](HandRoom& r, PickUpSystem&) { static_cast<PressExpiry&>(r).aimAt(180); },
               [](HandRoom&, PickUpSystem&) {}},
        Expiry{"during a capture", [](HandRoom&, PickUpSystem& p) { p.playerTaken = true; },
               [](HandRoom&, PickUpSystem& p) { p.playerTaken = false; }},
        Expiry{"the controller put away", [](HandRoom&, PickUpSystem& p) { p.gameObject().setActive(false); },
               [](HandRoom&, PickUpSystem& p) { p.gameObject().setActive(true); }}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

// While the player is caught the controller rests: no button, and a press takes nothing.
// The lockpick is taken beside what the hand holds: nothing is dropped, the lock picking is armed
// and its icon shows.
TEST_F(PickUp, TheLockpickIsTakenBesideTheHeldItem) {
    auto* picker = make(names::kLockpickButtonHolder)->addComponent<LockpickDoor>();
    GameObject* icon = make(names::kLockpickImage);
    icon->setActive(false);
    pick->lockpickDoor = picker;
    pick->lockpickImage = icon;
    standItem("Teddy", "teddy", 0);
    GameObject* lockpick = standItem("Lockpick", "Untagged", 90);
    aim(0);
    step();
    press();
    step();
    ASSERT_TRUE(inv->handteddy);

    aim(90);
    step();
    EXPECT_TRUE(switchedOn("lockpickText"));
    EXPECT_TRUE(switchedOn(pickUpButton));
    press();
    step();
    EXPECT_TRUE(picker->haveFoundLockpick);
    EXPECT_TRUE(switchedOn(icon));
    EXPECT_FALSE(switchedOn("lockpickText"));
    EXPECT_TRUE(inv->handteddy) << "the hand keeps the teddy";
    EXPECT_TRUE(copies("teddy").empty());
    EXPECT_EQ(engine.scene().find("Lockpick"), nullptr);
    (void)lockpick;
}

TEST_F(PickUp, NothingWhileCaught) {
    GameObject* body = makePlayer(engine.scene(), {.tagged = false});
    auto* fps = body->addComponent<FPSControllerNEW>();
    fps->setEnabled(false);  // only its flag is read here
    fps->playerCaught = true;
    pick->player = body;
    Ref<GameObject> teddy = standItem("Teddy", "teddy", 0);
    aim(0);
    step();
    EXPECT_FALSE(switchedOn(pickUpButton));
    press();
    step();
    EXPECT_TRUE(teddy);
    EXPECT_FALSE(inv->handteddy);
}

// Turning straight from one item to the next leaves only the second one's name.
TEST_F(PickUp, OneNameTextAtATime) {
    standItem("Teddy", "teddy", 0);
    standItem("Vase", "vas2", 20);
    standItem("Key", "safekey", 40);
    aim(0);
    step();
    EXPECT_TRUE(switchedOn("teddyText"));
    aim(20);
    step();
    EXPECT_TRUE(switchedOn("vasText"));
    EXPECT_EQ(namesShown(), 1);
    aim(40);
    step();
    EXPECT_TRUE(switchedOn("safekeyText"));
    EXPECT_EQ(namesShown(), 1);
}

// Floors and the house walls close the texts once and keep them closed; anything else that is
// not an item (a door) hides them again every frame; an empty aim closes them.
TEST_F(PickUp, ClosingTheTexts) {
    standItem("Teddy", "teddy", 0);
    standItem("HouseWallsPL2", "Untagged", 90);
    standItem("Door", "Untagged", 180);
    struct Case {
        float bearing;
        float pitch;
        bool textBort;
    };
    for (const Case& c : {Case{90, 0, true}, Case{0, 70, true}, Case{180, 0, false}, Case{270, 0, true}}) {
        aim(0);
        step();
        ASSERT_TRUE(switchedOn(pickUpButton));
        aim(c.bearing, c.pitch);
        step();
        EXPECT_FALSE(switchedOn(pickUpButton)) << c.bearing << "/" << c.pitch;
        EXPECT_FALSE(switchedOn(ring));
        EXPECT_EQ(namesShown(), 0);
        EXPECT_EQ(pick->textBort, c.textBort) << c.bearing << "/" << c.pitch;
    }
}

// A drop with an empty hand makes nothing; a pick-up's drop of the held item leaves the drop button
// to the pick-up, the drop button's own drop hides it.
TEST_F(PickUp, DropButtonAndEmptyHand) {
    dropButton->setActive(true);
    inv->DropObject();
    EXPECT_FALSE(switchedOn(dropButton));
    EXPECT_EQ(engine.scene().findAll("newteddy(Clone)").size(), 0u);
    EXPECT_FALSE(inv->dropObject);

    inv->handteddy = true;
    dropButton->setActive(true);
    inv->CheckInventory();
    EXPECT_TRUE(switchedOn(dropButton));
    EXPECT_EQ(copies("teddy").size(), 1u);
    EXPECT_FALSE(inv->handteddy);
}

// The weapons' fire buttons come with the weapon in the hand and go with it.
TEST_F(PickUp, FireButtonsFollowTheWeapon) {
    standItem("Slingshot", "slingshot", 0);
    aim(0);
    step();
    press();
    step();
    EXPECT_TRUE(switchedOn(slingshotButton));
    EXPECT_FALSE(switchedOn(shotgunButton));
    inv->DropObject();
    EXPECT_FALSE(switchedOn(slingshotButton));
}

// The first coconut taken brings the remark about it; later ones do not.
TEST_F(PickUp, TheCoconutRemarkComesOnce) {
    auto* hints = controller->addComponent<disableText>();
    GameObject* remark = make("somethingInsideCoconut");
    remark->setActive(false);
    hints->somethingInsideCoconut = remark;
    standItem("Coconut", "coconut", 0);
    aim(0);
    step();
    press();
    step();
    ASSERT_TRUE(inv->handcoconut);
    EXPECT_TRUE(pick->somethingTextOK);
    run(1.2);
    EXPECT_TRUE(remark->activeSelf());
    run(3.0);
    EXPECT_FALSE(remark->activeSelf());

    inv->DropObject();
    standItem("Coconut", "coconut", 0);  // the copy fell out of the aim; a second one stands there
    run(0.1);
    press();
    step();
    ASSERT_TRUE(inv->handcoconut);
    run(1.2);
    EXPECT_FALSE(remark->activeSelf());
}

// She knows the player holds her teddy from the moment he takes it until it leaves the hand, by the
// drop button or by taking something else.
TEST_F(PickUp, TheTeddyInTheHandIsKnownToHer) {
    standItem("Teddy", "teddy", 0);
    standItem("Matches", "matches", 90);
    aim(0);
    step();
    press();
    step();
    EXPECT_TRUE(brimla->playerHaveTeddy);
    inv->DropObject();
    EXPECT_FALSE(brimla->playerHaveTeddy);

    standItem("Teddy", "teddy", 0);
    step();
    press();
    step();
    ASSERT_TRUE(brimla->playerHaveTeddy);
    aim(90);
    step();
    press();
    step();
    EXPECT_TRUE(inv->handmatches);
    EXPECT_FALSE(brimla->playerHaveTeddy);
}

TEST_F(PickUp, TheSafeOpensToTheDoorButtonHalfASecondLater) {
    pick->setEnabled(false);  // the aim would close the button at once
    pickUpButton->setActive(true);
    ring->setActive(true);
    inv->safeUnlocked();
    run(0.4);
    EXPECT_EQ(safeDoor->name(), "Safedoor");
    EXPECT_TRUE(switchedOn(pickUpButton));
    run(0.2);
    EXPECT_EQ(safeDoor->name(), "SafedoorUnlocked");
    EXPECT_FALSE(switchedOn(pickUpButton));
    EXPECT_FALSE(switchedOn(ring));
}

TEST_F(PickUp, ThePlankOverTheGapIsHiddenAtStart) {
    EXPECT_TRUE(plankaInPlace->activeSelf());
    step();
    EXPECT_FALSE(plankaInPlace->activeSelf());
}

}  // namespace
}  // namespace moat::test
