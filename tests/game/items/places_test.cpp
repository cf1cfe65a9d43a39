// The places where a held item is used: aimed at with the right item and the hand button, each does
// its work; with another item or none, it gives its hint and changes nothing.
#include <gtest/gtest.h>

#include <functional>

#include "engine/anim/animation.h"
#include "engine/anim/clip.h"
#include "game/items/places_of_use.h"
#include "game/props/disable_text.h"
#include "game/props/fireplace_timer.h"
#include "game/world/machinery.h"
#include "tests/game/items/items_fixture.h"

namespace moat::test {
namespace {

using Item = InventorySystem::Item;

// Adds the places of use to the hand room. Its members are public because the plain lambdas in
// kPlaces, which are not members of the fixture, read them through a PlacesRoom reference.
class PlacesRoom : public HandRoom {
public:
    // The base constructor has already built and wired the hand, so pick, controller and
    // handHolder can be used here.
    PlacesRoom() {
        Scene::BuildScope scope(engine.scene());
        hints = controller->addComponent<disableText>();
        // Pairs each hint field with its object name through a pointer to member, so that one loop
        // can fill them. Each object goes to three users: the field on pick, hintObjects for the
        // tests, and hints->moreHints.
        for (auto [field, name] : std::initializer_list<std::pair<Ref<GameObject> PickUpSystem::*, const char*>>{
                 {&PickUpSystem::NeedBridgeCrankText, "NeedBridgeCrankText"},
                 {&PickUpSystem::ItNotWorkText, "ItNotWorkText"},
                 {&PickUpSystem::NeedFuseText, "NeedFuseText"},
                 {&PickUpSystem::NeedFirewoodText, "NeedFirewoodText"},
                 {&PickUpSystem::NeedMatchesText, "NeedMatchesText"},
                 {&PickUpSystem::NeedSafekeyText, "NeedSafekeyText"},
                 {&PickUpSystem::NeedShedKeyText, "NeedShedKeyText"},
                 {&PickUpSystem::NeedPadlockKeyText, "NeedPadlockKeyText"},
                 {&PickUpSystem::someKindOfPedestal, "someKindOfPedestal"},
                 {&PickUpSystem::needsToBeHeavier, "needsToBeHeavier"},
                 {&PickUpSystem::somethingMissingHere, "somethingMissingHere"},
                 {&PickUpSystem::YouCanCutThingsText, "YouCanCutThingsText"},
                 {&PickUpSystem::barrelFullWaterText, "barrelFullWaterText"},
                 {&PickUpSystem::VaseFullWaterText, "VaseFullWaterText"},
                 {&PickUpSystem::DisgustingWaterText, "DisgustingWaterText"},
                 {&PickUpSystem::OldCribText, "OldCribText"},
                 {&PickUpSystem::NeedWeaponKeyText, "NeedWeaponKeyText"},
                 {&PickUpSystem::NoElectricityText, "NoElectricityText"},
                 {&PickUpSystem::cantStartGenYet, "cantStartGenYet"},
             }) {
            GameObject* t = make(name);
            t->setActive(false);
            pick->*field = t;
            hintObjects[name] = t;
            hints->moreHints.push_back(t);
        }
        // Made apart from the table because it is held by PlacesOfUse and in pick->moreHints, not
        // in a named field of PickUpSystem. It still joins hintObjects, so hintsShown() counts it.
        GameObject* crankHint = make("NeedWellCrankText");
        crankHint->setActive(false);
        hintObjects["NeedWellCrankText"] = crankHint;
        pick->moreHints.push_back(crankHint);
        hints->moreHints.push_back(crankHint);

        // Both sit on the controller object. PlacesOfUse is handed that object alone, not these
        // components, so moving them elsewhere would part them from it.
        pedestals = controller->addComponent<PedistalsController>();
        generator = controller->addComponent<generatorController>();
        places = handHolder->addComponent<PlacesOfUse>();
        places->gameController = controller;
        places->NeedWellCrankText = crankHint;
        places->PlaceObjects = clip("place");
        places->safeLockedLjud = clip("safeLocked");
        places->waterFill = clip("waterFill");
        places->buttonLjud = clip("button");
        places->LightFireSound = clip("lightFire");
        // The results of using an item start hidden, so that a row's check cannot pass before the
        // place has done its work. They share the name "placed" because the tests reach them
        // through the fields.
        for (Ref<GameObject> PlacesOfUse::*f :
             {&PlacesOfUse::bridgecrankInPlace, &PlacesOfUse::gatefuseInPlace, &PlacesOfUse::firewoodInPlace,
              &PlacesOfUse::firewoodInPlaceGlow, &PlacesOfUse::safekeyInPlace, &PlacesOfUse::vas1InPlace,
              &PlacesOfUse::vas2InPlace, &PlacesOfUse::gencableInPlace, &PlacesOfUse::gencableInPlaceGlow,
              &PlacesOfUse::coconutInPlace, &PlacesOfUse::weaponKeyInPlace, &PlacesOfUse::vev, &PlacesOfUse::Fire,
              &PlacesOfUse::vaggaSound, &PlacesOfUse::escapeTrigger}) {
            GameObject* o = make("placed");
            o->setActive(false);
            places->*f = o;
        }
        // The vases need their own names: the pedestal test takes vase 1 back by aiming at it, and
        // no tag is set on it here.
        places->vas1InPlace->setName("Vas1_InPlace");
        places->vas2InPlace->setName("Vas2_InPlace");
        // Left visible, unlike the placed objects, because lighting the fire is expected to hide
        // it.
        places->Crow = make("Crow");
        places->escapeStop = make("escapeStop");
        places->shedDoor = make("ShedDoorHolder");
        // The locked tag is the starting state; the shed lock row passes when it has become
        // "innerdoorclosed".
        places->shedDoor->setTag("innerdoorlocked");
        places->pedistalLucka = make("PedistalLucka");
        places->weaponDoor = make("WeaponDoor");
        // The same object that HandRoom gave to inv, so the place and the inventory's delayed
        // unlocking act on one door.
        places->safeDoor = safeDoor;
        places->FireplaceHolder = make("FireplaceHolder");
        fire = places->FireplaceHolder->addComponent<FireplaceTimer>();
        GameObject* trig = make("giljotinTrigger");
        guillotine = trig->addComponent<giljotinTrigger>();
        places->giljotinTrigger = trig;
        GameObject* well = make("Well");
        winch = well->addComponent<playerVevar>();
        // Switched off so that its updates do not run; the well crank row reads its vevInPlace
        // flag and nothing more.
        winch->setEnabled(false);
        places->brunnsVevScriptHolder = well;
        places->gate = make("Grind");
        places->gate->setTag("gatelocked");
        // The monitor test asks for this clip by name right after the press, and its length of one
        // second keeps it playing at that moment.
        places->gate->addComponent<Animation>()->addClip(ClipBuilder("GrindOpenLittle", 1.0f).once());
        places->gateLock = make("GrindLock");
        places->Lamp = make("MonitorPanelLamp");
        places->MonitorScreen = make("MonitorScreen");
    }

    // Lets the lambdas in kPlaces pass time, since they cannot reach the fixture's protected
    // helpers.
    void wait(double seconds) { run(seconds); }

    // A place 2.5 ahead, aimed at.
    GameObject* placeAhead(const char* name, const char* tag) {
        // Turns the eye but does not step, so the caller steps once before the place can offer the
        // hand.
        Scene::BuildScope scope(engine.scene());
        // A null tag must be replaced here, because standItem() builds a std::string from it and
        // that is undefined for a null pointer.
        GameObject* o = standItem(name, tag ? tag : "Untagged", 0);
        // Kinematic keeps the place hanging at eye height. The shed lock row also relies on it,
        // since it checks that the opened lock has been released.
        o->addComponent<Rigidbody>()->setIsKinematic(true);
        aim(0);
        return o;
    }

    // The item put in the hand as a pick-up leaves it.
    void hold(Item it) {
        // Sets the flag, the hand model and the drop button directly, without aiming. It does not
        // clear an item held before, so a test that swaps items resets the old flag first.
        inv->flag(it) = true;
        // The enum value is used as an index, so the order of slots() has to follow the order of
        // Item.
        const InventorySystem::Slot& s = InventorySystem::slots()[static_cast<size_t>(it)];
        // The model can be null: wire() fills only the slots named in kItems, and the well crank
        // is not among them.
        if (GameObject* h = (inv->*s.hand).get()) h->setActive(true);
        dropButton->setActive(true);
    }
    bool handShows(Item it) {
        const InventorySystem::Slot& s = InventorySystem::slots()[static_cast<size_t>(it)];
        GameObject* h = (inv->*s.hand).get();
        // A slot without a model counts as not shown, which is also what the well crank row
        // expects once its item is used up.
        return h && h->activeSelf();
    }
    // The click is acted on during the frame after it, so checking a result straight after press()
    // would be too early.
    void pressAndStep() {
        press();
        step();
    }
    // Counts over the whole map, so a test can require that one hint replaced another instead of
    // joining it.
    int hintsShown() {
        int n = 0;
        for (auto& [name, o] : hintObjects) n += o->activeSelf() ? 1 : 0;
        return n;
    }

    disableText* hints = nullptr;
    PlacesOfUse* places = nullptr;
    PedistalsController* pedestals = nullptr;
    generatorController* generator = nullptr;
    FireplaceTimer* fire = nullptr;
    giljotinTrigger* guillotine = nullptr;
    playerVevar* winch = nullptr;
    // Keys are the object names used in the constructor; a hint named in kPlaces has to be spelt
    // the same way.
    std::map<std::string, GameObject*> hintObjects;
};

// One row per place: where it is, what it needs, what it did, whether the item went, the hint without.
struct PlaceCase {
    // Becomes part of the GoogleTest name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* what;
    // Name given to the aimed-at object. "WeaponDoor" and "Safedoor" are treated apart by the
    // test, since those objects already exist.
    const char* name;
    // Null stands for "Untagged".
    const char* tag;
    // When empty, the test skips the wrong-item passes and the hand checks and presses just once.
    std::optional<Item> needs;
    // True when the item leaves the hand: its flag, model and the drop button must then be off.
    // False means that all three stay on, as with the matches.
    bool consumed;
    const char* hint;  // null: the place needs nothing
    // Must answer false before the right press as well as true after it, because the test also
    // calls it after each wrong one. It gets the aimed-at object as its second argument.
    std::function<bool(PlacesRoom&, GameObject&)> done;
};
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.what; }

// An empty reference counts as not shown, so a field that was never filled fails a check instead
// of crashing it.
bool shownObj(const Ref<GameObject>& o) { return o && o->activeSelf(); }

// Rows are independent: each runs in a fresh room, so one that follows another in the game, such
// as lighting the laid firewood, starts without the earlier step done.
const PlaceCase kPlaces[] = {
    {"bridgeCrank", "BridgeCrankColl", nullptr, Item::bridgecrank, true, "NeedBridgeCrankText",
     [](PlacesRoom& r, GameObject&) { return shownObj(r.places->bridgecrankInPlace); }},
    {"bridgeDown", "BridgeCrankInPlace", nullptr, std::nullopt, false, nullptr,
     [](PlacesRoom& r, GameObject&) { return r.places->bridgeIsDown; }},
    {"fuse", "FusePlaceColl", nullptr, Item::gatefuse, true, "NeedFuseText",
     [](PlacesRoom& r, GameObject&) { return r.places->fuseInPlace && shownObj(r.places->gatefuseInPlace); }},
    {"firewood", "FirewoodPlaceColl", nullptr, Item::firewood, true, "NeedFirewoodText",
     [](PlacesRoom& r, GameObject&) {
         // The glow is checked as well, because laying the wood must not look like a fire already
         // burning.
         return shownObj(r.places->firewoodInPlace) && !shownObj(r.places->firewoodInPlaceGlow);
     }},
    {"lightFire", "FirewoodInPlace", nullptr, Item::matches, false, "NeedMatchesText",
     [](PlacesRoom& r, GameObject&) {
         // Fire and crow start in opposite states, hidden and visible, so both have to change for
         // this to hold.
         return r.fire->fireIsStarted && shownObj(r.places->Fire) && !shownObj(r.places->Crow);
     }},
    {"safeKey", "Safedoor", nullptr, Item::safekey, true, "NeedSafekeyText",
     [](PlacesRoom& r, GameObject& hit) {
         // Right after the press the key is in place but the door keeps its old name. After a
         // wrong press the key is still hidden, so this returns before any time is spent waiting.
         if (!shownObj(r.places->safekeyInPlace) || hit.name() != "Safedoor") return false;
         r.wait(0.6);
         return hit.name() == "SafedoorUnlocked";  // the door button can open it half a second later
     }},
    {"shedLock", "ShedLock", nullptr, Item::shedkey, false, "NeedShedKeyText",
     [](PlacesRoom& r, GameObject& hit) {
         // Three effects together: the lock is renamed, the door behind it goes from locked to
         // closed, and the lock's body is no longer kinematic.
         return hit.name() == "ShedLockOpen" && r.places->shedDoor->compareTag("innerdoorclosed") &&
                !hit.getComponent<Rigidbody>()->isKinematic();
     }},
    {"pedestalLock", "PedistalLock", nullptr, Item::padlockkey, false, "NeedPadlockKeyText",
     [](PlacesRoom& r, GameObject& hit) {
         return hit.name() == "PedistalLockOpen" && r.places->pedistalLucka->name() == "PedistalLuckaUnlocked";
     }},
    {"cable", "GeneratorCable_InPlaceCollider", nullptr, Item::gencable, true, "somethingMissingHere",
     [](PlacesRoom& r, GameObject& hit) {
         // The place is switched off, not destroyed, so hit can still be read here.
         return r.generator->cableOK && shownObj(r.places->gencableInPlace) && !hit.activeSelf();
     }},
    {"coconut", "Block", "giljocutarea", Item::coconut, true, "YouCanCutThingsText",
     [](PlacesRoom& r, GameObject& hit) {
         return r.guillotine->coconutInPlace && shownObj(r.places->coconutInPlace) && !hit.activeSelf();
     }},
    {"moatWater", "VallgravWater", nullptr, Item::vas, false, "DisgustingWaterText",
     [](PlacesRoom& r, GameObject&) { return r.places->haveCheckedWater && r.hints->toDangerousTextOK; }},
    {"crib", "Vagga", nullptr, std::nullopt, false, nullptr,
     [](PlacesRoom& r, GameObject&) {
         // Here the hint is part of the result, which is why the row carries no hint of its own.
         return r.places->haveCheckedVagga && shownObj(r.places->vaggaSound) && r.hintObjects["OldCribText"]->activeSelf();
     }},
    {"weaponKey", "WeaponDoor", nullptr, Item::weaponkey, true, "NeedWeaponKeyText",
     [](PlacesRoom& r, GameObject&) {
         // Reads the door through places, which is the same object as the aimed-at one, since the
         // test reuses it for this row.
         return shownObj(r.places->weaponKeyInPlace) && r.places->weaponDoor->name() == "WeapondoorUnlocked";
     }},
    {"wellCrank", "WellCrankColl", nullptr, Item::wellcrank, true, "NeedWellCrankText",
     [](PlacesRoom& r, GameObject&) { return r.winch->vevInPlace && shownObj(r.places->vev); }},
};

class PlaceTable : public PlacesRoom, public ::testing::WithParamInterface<PlaceCase> {};

// One body for every row: first the presses that must fail, then the one that must work. Failing
// first matters, because a place that has done its work would no longer prove that it refused.
TEST_P(PlaceTable, TheRightItemDoesItsWorkAnythingElseGivesTheHint) {
    const PlaceCase& c = GetParam();
    // The weapon door here is the place itself.
    GameObject* place = c.name == std::string("WeaponDoor") ? places->weaponDoor.get()
                        : c.name == std::string("Safedoor") ? safeDoor
                                                             : nullptr;
    // The two doors already exist and the components point at them. A second object of the same
    // name would be aimed at while the checks read the first, so the existing one is moved into
    // the aim and given a collider and a body.
    if (place) {
        Scene::BuildScope scope(engine.scene());
        place->transform().setPosition(at(0, 2.5f));
        place->addComponent<BoxCollider>()->setSize({0.4f, 0.4f, 0.4f});
        place->addComponent<Rigidbody>()->setIsKinematic(true);
        aim(0);
    } else {
        place = placeAhead(c.name, c.tag);
    }
    // Lets the loop notice that a wrong press destroyed the place before place is used again.
    Ref<GameObject> placeRef = place;
    step();
    EXPECT_TRUE(shown(pickUpButton)) << "a place offers the hand";
    EXPECT_TRUE(shown(ring));

    if (c.needs) {
        // With the wrong item (the teddy), then with an empty hand: the hint, and nothing else.
        for (bool withTeddy : {true, false}) {
            // The second pass holds nothing, because the first one clears the teddy's flag at its
            // end.
            if (withTeddy) hold(Item::teddy);
            pressAndStep();
            EXPECT_TRUE(hintObjects[c.hint]->activeSelf()) << c.what;
            // Exactly one, so neither a second hint nor one left from the pass before goes
            // unnoticed.
            EXPECT_EQ(hintsShown(), 1) << c.what;
            ASSERT_TRUE(placeRef) << c.what;
            EXPECT_FALSE(c.done(*this, *place)) << c.what << ": acted without its item";
            if (withTeddy) {
                EXPECT_TRUE(inv->handteddy) << "the wrong item stays in the hand";
                inv->handteddy = false;
            }
            // Waits past the three seconds, so the next pass starts with no hint and any hint seen
            // then comes from its own press.
            run(3.2);
            EXPECT_EQ(hintsShown(), 0) << "a hint goes after 3 s";
        }
        // Switches the drop button on as well, so finding it off at the end means that the place
        // hid it.
        hold(*c.needs);
    }
    pressAndStep();
    // Comes before the hand checks and may let time pass: the safe row runs 0.6 s inside it.
    EXPECT_TRUE(c.done(*this, *place)) << c.what;
    if (c.needs) {
        // The expected value is the reverse of consumed: the firewood (true) must leave flag,
        // model and button off, the matches (false) must leave them on.
        EXPECT_EQ(inv->flag(*c.needs), !c.consumed) << c.what;
        EXPECT_EQ(handShows(*c.needs), !c.consumed) << c.what;
        EXPECT_EQ(shown(dropButton), !c.consumed) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(House, PlaceTable, ::testing::ValuesIn(kPlaces),
                         [](const auto& info) { return std::string(info.param.what); });

// Gives the single tests below their own suite name while sharing the room.
class Places : public PlacesRoom {};

// The monitor's button: without the fuse it does not work; with the fuse but no power there is no
// electricity; with both it lets the gate go ajar, lifts the blocker, turns the lamp green, and is spent.
TEST_F(Places, TheMonitorNeedsTheFuseThenThePowerAndActsOnce) {
    GameObject* button = placeAhead("CamMonitorButton", nullptr);
    step();
    pressAndStep();
    EXPECT_TRUE(hintObjects["ItNotWorkText"]->activeSelf());
    EXPECT_FALSE(places->gate->compareTag("gateclosed"));
    // Set directly instead of through the fuse's own place, so this test covers the monitor alone.
    places->fuseInPlace = true;
    pressAndStep();
    EXPECT_TRUE(hintObjects["NoElectricityText"]->activeSelf());
    // No time has passed beyond the frames of the presses, so the first hint would still be up if
    // the new one had not closed it.
    EXPECT_FALSE(hintObjects["ItNotWorkText"]->activeSelf()) << "one hint at a time";
    EXPECT_TRUE(shown(places->escapeStop.get()));
    generator->generatorOn = true;
    pressAndStep();
    EXPECT_TRUE(places->gate->compareTag("gateclosed")) << "the door button can now open the gate";
    EXPECT_TRUE(places->gate->getComponent<Animation>()->isPlaying("GrindOpenLittle"));
    EXPECT_FALSE(shown(places->escapeStop.get()));
    EXPECT_TRUE(shown(places->escapeTrigger.get()));
    // The two refused presses sounded as well, hence 3 and not 1.
    EXPECT_EQ(played("button"), 3);
    // The player opens the gate fully; the spent button neither offers the hand nor swings it back.
    places->gate->setTag("Untagged");
    // Gives a spent button time to react; if it acted again, the gate's tag would change back to
    // "gateclosed" and the count would reach 4.
    run(0.5);
    step();
    EXPECT_FALSE(shown(pickUpButton));
    pressAndStep();
    EXPECT_TRUE(places->gate->compareTag("Untagged"));
    EXPECT_EQ(played("button"), 3);
    (void)button;
}

// The pedestals: an empty one is some kind of pedestal; the wrong vase changes nothing; the right one
// stands on it and, without water, needs to be heavier; filled first, it says nothing.
TEST_F(Places, APedestalTakesItsOwnVaseAndWantsItHeavy) {
    placeAhead("PedColl1", nullptr);
    step();
    pressAndStep();
    EXPECT_TRUE(hintObjects["someKindOfPedestal"]->activeSelf());
    hold(Item::vas2);
    pressAndStep();
    EXPECT_TRUE(inv->handvas2) << "vase 2 is not this pedestal's";
    EXPECT_FALSE(pedestals->vas1InPlace);
    // Cleared by hand because hold() adds to what is held, and the next press should meet vase 1
    // alone.
    inv->handvas2 = false;
    hold(Item::vas);
    pressAndStep();
    EXPECT_TRUE(pedestals->vas1InPlace);
    EXPECT_FALSE(inv->handvas);
    EXPECT_TRUE(shown(places->vas1InPlace.get()));
    EXPECT_TRUE(hintObjects["needsToBeHeavier"]->activeSelf());
    // Taken back (the standing vase is an item of its own), filled, and stood again: no remark.
    places->vas1InPlace->transform().setPosition(at(20, 2.0f));
    // The standing vase was made without a collider and could not be aimed at. At 20 degrees it is
    // clear of the pedestal, which stays at 0.
    places->vas1InPlace->addComponent<BoxCollider>()->setSize({0.4f, 0.4f, 0.4f});
    places->vas1InPlace->addComponent<Rigidbody>()->setIsKinematic(true);
    // Lets the remark about weight run out, so the count of zero at the end speaks for the last
    // press.
    run(3.2);
    aim(20);
    step();
    pressAndStep();
    EXPECT_TRUE(inv->handvas) << "taken back from the pedestal";
    EXPECT_FALSE(pedestals->vas1InPlace);
    EXPECT_FALSE(shown(places->vas1InPlace.get()));
    EXPECT_FALSE(switchedOn(texts["vasText"])) << "the standing vase shows no name";
    // Set here instead of visiting the barrel, and after the vase was taken back, so the last
    // press meets a filled one.
    pedestals->vas1Water = true;
    aim(0);
    step();
    pressAndStep();
    EXPECT_TRUE(pedestals->vas1InPlace);
    EXPECT_EQ(hintsShown(), 0);
}

// The rain barrel fills the vase in the hand once (vase 1 before vase 2); a full vase says nothing;
// without a vase the barrel is just full of water; a dropped vase spills it.
TEST_F(Places, TheBarrelFillsAVaseOnceAndADropSpillsIt) {
    placeAhead("TunnaWater", "water");
    step();
    pressAndStep();
    EXPECT_TRUE(hintObjects["barrelFullWaterText"]->activeSelf());
    // Only vase 2 is held, so the check that vase 1 stays dry shows that the fill follows the
    // hand.
    hold(Item::vas2);
    pressAndStep();
    EXPECT_TRUE(pedestals->vas2Water);
    EXPECT_FALSE(pedestals->vas1Water);
    EXPECT_TRUE(hintObjects["VaseFullWaterText"]->activeSelf());
    EXPECT_EQ(played("waterFill"), 1);
    // Waits until the hint about the filled vase is gone; otherwise the check for no hints would
    // see the old one.
    run(3.2);
    pressAndStep();
    EXPECT_EQ(played("waterFill"), 1) << "a full vase gets no second fill";
    EXPECT_EQ(hintsShown(), 0);
    EXPECT_TRUE(inv->handvas2) << "the vase stays in the hand";
    inv->DropObject();
    EXPECT_FALSE(pedestals->vas2Water);
}

// Rows that stand only once: the moat water after it was tried, the crib after it rocked or with the
// teddy in it.
TEST_F(Places, OneTimePlacesStopBeingPlaces) {
    placeAhead("VallgravWater", nullptr);
    hold(Item::vas);
    step();
    pressAndStep();
    ASSERT_TRUE(places->haveCheckedWater);
    run(0.1);
    EXPECT_FALSE(shown(pickUpButton)) << "the moat is no longer a place";

    bool teddyIn = true;
    // The callback reads teddyIn by reference, so changing the local changes the answer at the
    // next step. The local has to outlive the steps that call it.
    places->teddyInVagga = [&] { return teddyIn; };
    // Moved to 40 degrees because the moat water still stands at 0; placeAhead() aims at 0, so the
    // eye must be turned again.
    placeAhead("Vagga", nullptr)->transform().setPosition(at(40, 2.5f));
    aim(40);
    step();
    EXPECT_FALSE(shown(pickUpButton)) << "the teddy lies in the crib";
    teddyIn = false;
    step();
    EXPECT_TRUE(shown(pickUpButton));
}

// A press acts on one place only and is gone after its frame, whichever row took it.
TEST_F(Places, APressIsUsedOnce) {
    // The hand is empty, so a press that reached this place would show NeedFuseText, and that is
    // what the final count would catch.
    placeAhead("FusePlaceColl", nullptr);
    step();
    press();
    aim(90);  // looked away before the frame: nothing there
    step();
    aim(0);
    step();
    // A second frame on the place, so a press kept for later would have time to act and show its
    // hint.
    step();
    EXPECT_EQ(hintsShown(), 0) << "the press did not wait for the next thing aimed at";
}

}  // namespace
}  // namespace moat::test
