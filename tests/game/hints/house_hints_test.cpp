// The hint texts and the scripted volumes in the game scene as built: what sits where, a hint shown
// and gone after 3 s, and the player put into each volume of the house and out again.
#include <gtest/gtest.h>

#include <iterator>

#include <memory>
#include <string>

#include "content/content.h"
#include "content/prefabs/player_rig.h"
#include "engine/core/engine.h"
#include "engine/core/services.h"
#include "engine/physics/colliders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "game/core/ad_service.h"
#include "game/core/stored_settings.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "game/enemies/enemy_eye.h"
#include "game/items/inventory_system.h"
#include "game/props/bastu_trigger.h"
#include "game/props/collision_filters.h"
#include "game/props/destroy_mot_dec.h"
#include "game/props/disable_text.h"
#include "game/props/fireplace_timer.h"
#include "game/props/hide_darkness.h"
#include "game/props/hide_not_touch_trigger.h"
#include "game/props/note_changing.h"
#include "game/props/self_disable.h"
#include "game/props/skull_trigger.h"
#include "game/props/teddy_fades.h"
#include "game/props/teddy_in_vagga.h"
#include "game/props/text_inactivate.h"
#include "game/props/trigger_bastu.h"
#include "game/props/water_moving.h"
#include "game/run/player_caught.h"
#include "tests/support/house_fixture.h"
#include "tests/support/scene_query.h"

namespace moat {
namespace {

// The engine and its loaded scene are shared by the whole suite, so whatever one test moves, shows
// or destroys is still that way in the next. That is why tests end with the player back in the
// yard, and why a test that needs untouched state first asserts it or sets it back.
class HouseHints : public ::testing::Test {
protected:
    // Runs once before the first test. The difficulty is stored before the scene loads, so
    // anything that reads it while starting up finds Normal, which the sight range checks below
    // count on.
    static void SetUpTestSuite() {
        s_engine = std::make_unique<Engine>();
        test::prepareHouseEngine(*s_engine);
        stored::write(s_engine->prefs(), stored::DifficultyData, stored::Normal);
        ASSERT_TRUE(s_engine->loadSceneNow("Scene"));
        // Her own decisions off: only the volumes write into her here. (In a build without her wiring
        // the volumes need only her fields.)
        GameObject* brimla = find("BrimlaParent");
        EnemyAIBrimla* ai = brimla->getComponent<EnemyAIBrimla>();
        if (!ai) ai = brimla->addComponent<EnemyAIBrimla>();
        // Switched off before the first frames run, so none of her own updates can change the
        // hiding flags that the tests read.
        ai->setEnabled(false);
        s_engine->runFor(3.0);
    }
    // Destroys the engine while the test program is still running normally, instead of leaving it
    // to the destruction of static objects at exit.
    static void TearDownTestSuite() { s_engine.reset(); }
    static Engine& engine() { return *s_engine; }
    static GameObject* find(std::string_view n) { return test::find(engine().scene(), n); }
    static EnemyAIBrimla* her() { return find("BrimlaParent")->getComponent<EnemyAIBrimla>(); }
    // Sight lives on her eyes object and the hiding flags on her parent object, so a volume's
    // effect has to be looked for in the right one of the two.
    static EnemyEye* eye() { return find("BrimlaEyes")->getComponent<EnemyEye>(); }
    static disableText* texts() { return find("GameController")->getComponent<disableText>(); }
    // The player standing on the floor at `feet`, a few steps later.
    static void putPlayer(Vec3 feet) {
        // The player's origin is not at the feet, so the resting height is added to the floor
        // point. Without it the body would start sunk into the floor and could be pushed out of
        // the volume under test.
        find("Player")->transform().setPosition(feet + Vec3(0, rig::restingOriginAboveFloor(), 0));
        // The move is a jump, not a walk. The physics steps in this fifth of a second are what
        // deliver the exit from the old volume and the enter and stay of the new one, so results
        // may be read only after it.
        engine().runFor(0.2);
    }
    // Somewhere open in the yard, inside no volume.
    static void putPlayerOutside() { putPlayer({30, 0, -20}); }

    // Static because the test framework builds a new fixture object for each test, while the
    // loaded scene has to outlive them.
    static std::unique_ptr<Engine> s_engine;
};
std::unique_ptr<Engine> HouseHints::s_engine;

TEST_F(HouseHints, TheHintServiceHasEveryHintAndName) {
    disableText* t = texts();
    ASSERT_NE(t, nullptr);
    int i = 0;
    // The list holds pointers to the service's reference fields, so this asks whether each field
    // refers to an object and not whether the pointer itself is set.
    for (Ref<GameObject>* r : t->hintObjects()) EXPECT_TRUE(*r) << "hint " << i++;
    i = 0;
    for (Ref<GameObject>* r : t->nameObjects()) EXPECT_TRUE(*r) << "name " << i++;
    EXPECT_EQ(t->needShedKeyText.get(), find("NeedShedKeyText"));
    EXPECT_EQ(t->FuseText.get(), find("gatefuseText"));
    EXPECT_EQ(t->gencableInPlaceGlow.get(), find("gencableInPlaceGlow"));
    // The house's own names come after the list: the lockpick's, the well crank's, the car parts',
    // the crowbar's and the car key's.
    const auto names = t->nameObjects();
    const char* own[] = {"lockpickText", "wellcrankText", "carbatteryText", "topplockText",
                         "sparkplugText", "fuelcanText",  "crowbarText",    "CarKeyText"};
    const size_t n = std::size(own);
    // Stops the test here when the list is too short; otherwise the unsigned subtraction below
    // would wrap round and index far outside it.
    ASSERT_GE(names.size(), n);
    // Compares the tail of the list in order. With 20 names and the 8 here, k = 0 looks at index
    // 12 and k = 7 at index 19, so a name added after these, or two swapped, fails the test.
    for (size_t k = 0; k < n; k++) EXPECT_EQ(names[names.size() - n + k]->get(), find(own[k])) << own[k];
    for (GameObject* o : {t->somethingInsideCoconut.get(), t->VorthessaGoneText.get()}) ASSERT_NE(o, nullptr);
    // These two time themselves out through a component of their own, with 4 seconds, instead of
    // the 3 seconds of the shared hint timer.
    for (GameObject* o : {t->monsterSound.get(), t->itsTooDangerous.get()}) {
        ASSERT_NE(o, nullptr);
        auto* d = o->getComponent<disableScript>();
        ASSERT_NE(d, nullptr) << o->name() << " puts itself away";
        EXPECT_FLOAT_EQ(d->time, 4);
    }
}

TEST_F(HouseHints, EveryVolumeAndPropCarriesItsBehaviour) {
    Scene& s = engine().scene();
    const auto darks = s.findAll("HideDarkness");
    EXPECT_EQ(darks.size(), 5u) << "the corners of the library, the attic and the cellar, and the eaves";
    for (GameObject* d : darks) {
        auto* h = d->getComponent<HideDarkness>();
        ASSERT_NE(h, nullptr);
        // Compared with the object found in the scene, so a reference that is set but points at
        // some other object fails as well.
        EXPECT_EQ(h->brimlaEye.get(), find("BrimlaEyes"));
    }
    EXPECT_EQ(find("hideNotTouchTrigger")->getComponent<hideNotTouchTrigger>()->brimla.get(), find("BrimlaParent"));
    EXPECT_EQ(find("BastuTrigger")->getComponent<BastuTrigger>()->brimla.get(), find("BrimlaParent"));
    EXPECT_EQ(find("TriggerBastuOn")->getComponent<TriggerBastuOn>()->bastuSteam.get(), find("bastuSteam"));
    EXPECT_EQ(find("TriggerBastuOff")->getComponent<TriggerBastuOff>()->bastuSteam.get(), find("bastuSteam"));
    EXPECT_NE(find("bastuSteam")->getComponent<SteamTimer>(), nullptr);
    auto* fire = find("FireplaceHolder")->getComponent<FireplaceTimer>();
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->Fire.get(), find("Fire"));
    EXPECT_NE(find("needToGetOutText")->getComponent<TextInactivate>(), nullptr);
    EXPECT_NE(find("WaterTrigger")->getComponent<WaterTrigger>(), nullptr);
    EXPECT_FALSE(find("MoatWaterSurface")->getComponentsInChildren<waterMoving>(true).empty());
    EXPECT_NE(find("Well")->getComponent<WaterMovement>()->waterSurface.get(), nullptr);
    auto* note = find("DiaryPage")->getComponent<NoteChanging>();
    ASSERT_NE(note, nullptr);
    EXPECT_GE(note->RandomNR, 1);
    // Ties the chosen number to the picture on the page: with RandomNR 3 the texture must be the
    // one named Note3.
    EXPECT_EQ(find("DiaryPage")->getComponent<MeshRenderer>()->material().mainTexture->name,
              "Note" + std::to_string(static_cast<int>(note->RandomNR)));
    auto* md = find("MD1")->getComponent<DestroyMotDec>();
    ASSERT_NE(md, nullptr);
    EXPECT_EQ(md->Dec.get(), find("Dec"));
    EXPECT_EQ(md->BrokenDec.get(), find("BrokenDec"));
}

TEST_F(HouseHints, TheWaterIsPassableAndTheMoatFlows) {
    Physics& physics = engine().service<Physics>();
    // Two separate filters are checked: this one works between whole layers, while the loop below
    // asks about the player's mover against each water collider.
    EXPECT_TRUE(physics.getIgnoreLayerCollision(WaterTrigger::kDefaultLayer, WaterTrigger::kWaterLayer));
    auto* mover = find("Player")->getComponent<CharacterController>();
    for (Collider* w : find("VallgravWater")->getComponentsInChildren<Collider>(true))
        EXPECT_TRUE(physics.getIgnoreCollision(*mover, *w));
    MeshRenderer* part = find("MoatWaterSurface")->getComponentsInChildren<MeshRenderer>(true).front();
    // A copy taken before the run, so the check at the end compares two moments and not the offset
    // with itself.
    const Vec2 before = part->material().mainTextureOffset;
    engine().runFor(0.5);
    EXPECT_NE(part->material().mainTextureOffset, before);
}

TEST_F(HouseHints, AHintShownInTheHouseGoesThreeSecondsLater) {
    GameObject* hint = find("NeedFuseText");
    hint->setActive(true);
    // The hint is made active first and the service told afterwards; this call starts the
    // countdown that will hide it.
    texts()->newText();
    // The two runs close in on the limit from both sides: still shown at 2.9 s, gone by 3.1 s.
    engine().runFor(2.9);
    EXPECT_TRUE(hint->activeSelf());
    engine().runFor(0.2);
    EXPECT_FALSE(hint->activeSelf());
}

TEST_F(HouseHints, TheTeddysDroppedCopyFades) {
    auto* inv = find("GameController")->getComponent<InventorySystem>();
    ASSERT_NE(inv, nullptr);
    GameObject* copy = engine().scene().instantiate(inv->newteddy, {-50, 1, -50});
    // The component fills in its renderer once the scene runs, so the new copy gets a few steps
    // before it is looked at.
    engine().runFor(0.05);
    auto* f = copy->getComponent<teddyFades>();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(copy->compareTag("teddy"));
    EXPECT_NE(f->rend.get(), nullptr);
    engine().scene().destroy(copy);
    // Lets the destruction finish, because the next test expects no dropped teddy left in the
    // scene by the time it ends.
    engine().runFor(0.05);
}

TEST_F(HouseHints, ATeddyDroppedIntoTheCribNicheBanishesTheThirdEnemy) {
    auto* niche = find("teddyInVagga")->getComponent<teddyInVagga>();
    ASSERT_NE(niche, nullptr);
    EXPECT_EQ(niche->vorthessa.get(), find("Vorthessa"));
    EXPECT_EQ(niche->player.get(), find("Player"));
    EXPECT_EQ(niche->vorthessaSmoke.get(), find("vorthessaSmoke"));
    auto* caught = find("Player")->getComponent<playerCaught>();
    auto* inv = find("GameController")->getComponent<InventorySystem>();
    ASSERT_NE(caught, nullptr);
    ASSERT_NE(inv, nullptr);
    // The niche's effects last, so the test means something only if no teddy has been taken yet.
    ASSERT_FALSE(caught->teddyInVagga);
    // Let go above the crib, as a drop in front of it throws it in.
    GameObject* teddy = engine().scene().instantiate(inv->newteddy, {1.3f, 9.6f, 21.5f});
    engine().runFor(0.5);
    // The niche takes the tag away, which keeps the same teddy from setting it off again.
    EXPECT_TRUE(teddy->compareTag("Untagged"));
    EXPECT_TRUE(caught->teddyInVagga);
    EXPECT_TRUE(find("Vorthessa")->getComponent<Rigidbody>()->isKinematic());
    EXPECT_TRUE(find("vorthessaSmoke")->activeSelf());
    engine().runFor(1.5);
    // Searched for by name because the teddy pointer must not be used once its object has been
    // destroyed.
    EXPECT_EQ(engine().scene().find("Teddy(Clone)"), nullptr) << "faded out and gone";
}

TEST_F(HouseHints, ATeddyDroppedInFrontOfTheCribFallsIntoTheNiche) {
    auto* caught = find("Player")->getComponent<playerCaught>();
    auto* inv = find("GameController")->getComponent<InventorySystem>();
    ASSERT_NE(inv, nullptr);
    // These three lines undo what an earlier teddy left behind in the shared scene; otherwise the
    // checks below could pass without this one reaching the niche.
    caught->teddyInVagga = false;
    find("Vorthessa")->getComponent<Rigidbody>()->setIsKinematic(false);
    find("vorthessaSmoke")->setActive(false);
    // Standing in the nursery a step from the crib, facing it (west), the teddy in the hand.
    putPlayer({3.6f, 6.5f, 21.5f});
    // Minus 90 degrees about the vertical axis turns the player toward lower x: from 3.6, where
    // the player stands, to the crib near 1.3.
    find("Player")->transform().setRotation(euler(0, -90, 0));
    // Levels the view, so a tilt left over from earlier cannot alter where the drop goes.
    find("Main Camera")->transform().setLocalRotation(kIdentity);
    // Marks the teddy as the item in hand, so that DropObject has something to let go of and the
    // real drop path is tested instead of a copy placed by hand.
    inv->flag(InventorySystem::Item::teddy) = true;
    inv->DropObject();
    GameObject* teddy = inv->dropObject.get();
    ASSERT_NE(teddy, nullptr);
    engine().runFor(0.6);
    EXPECT_TRUE(caught->teddyInVagga) << "the copy is at " << teddy->transform().position().x << ", "
                                      << teddy->transform().position().y;
    EXPECT_TRUE(find("vorthessaSmoke")->activeSelf());
    engine().runFor(1.5);
    // Read through the inventory's reference, which turns null when its object is gone; the plain
    // pointer above would not.
    EXPECT_EQ(inv->dropObject.get(), nullptr) << "faded out and gone";
    putPlayerOutside();
}

// The state is a function and not a stored value, so one row can be asked before, during and after
// the visit.
struct VolumeCase {
    const char* label;
    Vec3 feet;  // a point inside the volume
    std::function<bool()> inside;  // what the volume set
};

TEST_F(HouseHints, ThePlayerInEachHidingPlaceAndOutAgain) {
    // The priest hole sets both hiding flags and the sauna only the first, so its row also demands
    // that the second stays clear. The two corners leave the flags alone and shorten her sight
    // instead.
    const VolumeCase cases[] = {
        {"priest hole", {13.5f, 0, 28}, [] { return her()->playerHiding && her()->playerHidingNotTouch; }},
        {"library corner", {7.6f, 0, 28.4f}, [] { return eye()->seeRange == EnemyEye::kSeeRangeShadow; }},
        {"sauna", {3.2f, -6.5f, 27.5f}, [] { return her()->playerHiding && !her()->playerHidingNotTouch; }},
        {"boiler corner", {26.6f, -6.5f, 28}, [] { return eye()->seeRange == EnemyEye::kSeeRangeShadow; }},
    };
    for (const VolumeCase& c : cases) {
        SCOPED_TRACE(c.label);
        putPlayerOutside();
        // Must be false before entering, or a state stuck on from the row before would pass for
        // the work of this volume.
        ASSERT_FALSE(c.inside());
        putPlayer(c.feet);
        EXPECT_TRUE(c.inside());
        putPlayerOutside();
        EXPECT_FALSE(c.inside());
        // Checks all the fields that the four volumes write, not just this row's own, so leaving
        // one place cannot leave another's effect behind.
        EXPECT_FALSE(her()->playerHiding);
        EXPECT_FALSE(her()->playerHidingNotTouch);
        EXPECT_EQ(eye()->seeRange, EnemyEye::kSeeRangeNormal);
    }
}

TEST_F(HouseHints, TheSaunaSteamRisesInsideTheDoorAndGoesOutside) {
    GameObject* steam = find("bastuSteam");
    putPlayerOutside();
    EXPECT_FALSE(steam->activeSelf());
    // Two volumes work the steam, one inside the door at x 4.5 and one outside it at x 6.1.
    // Leaving the first does not stop the steam; reaching the second does.
    putPlayer({4.5f, -6.5f, 27.2f});
    EXPECT_TRUE(steam->activeSelf());
    putPlayer({6.1f, -6.5f, 27.2f});
    EXPECT_FALSE(steam->activeSelf());
    putPlayerOutside();
}

TEST_F(HouseHints, TheSkullDropsWhenThePlayerPassesUnderIt) {
    GameObject* skull = find("Skull");
    const float y0 = skull->transform().position().y;
    engine().runFor(1);
    // A second without any movement shows that the later fall comes from the player passing and
    // not from the skull slipping by itself.
    EXPECT_FLOAT_EQ(skull->transform().position().y, y0) << "held on its shelf";
    putPlayer({12.8f, -6.5f, 2.0f});
    engine().runFor(1.5);
    EXPECT_TRUE(find("skullTrigger")->getComponent<skullTrigger>()->skullFallen);
    EXPECT_LT(skull->transform().position().y, y0 - 1.0f) << "it rolled off the shelf and fell";
    putPlayerOutside();
}

TEST_F(HouseHints, TheGarageTextShowsOnceSinksAndGoes) {
    GameObject* text = find("needToGetOutText");
    EXPECT_FALSE(text->activeSelf());
    putPlayer({54.2f, 0, 41.2f});
    EXPECT_TRUE(text->activeSelf());
    // Because the volume is removed, this visit can be made only once per loaded scene.
    EXPECT_EQ(find("NeedToGetOuttrigger"), nullptr) << "the volume acts once";
    auto* drift = text->getComponent<TextInactivate>();
    EXPECT_TRUE(drift->travelDown);
    // Already below its rest height after the fifth of a second spent in putPlayer, so the sinking
    // starts as soon as the text appears.
    EXPECT_LT(drift->height(), TextInactivate::kRestHeight);
    engine().runFor(3.0);
    EXPECT_FALSE(text->activeSelf());
    // Hiding the text also puts its height back, so it does not stay at the lowered position.
    EXPECT_FLOAT_EQ(drift->height(), TextInactivate::kRestHeight);
    putPlayerOutside();
}

}  // namespace
}  // namespace moat
