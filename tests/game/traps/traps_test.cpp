// The traps: what springs a bear trap and what it does then, its life, the release by holding the
// button while looking at it; the freeze trap's arming, the ten seconds of ice and the thaw by
// posture; the motion detector's alarm and the stone that breaks it.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animation.h"
#include "engine/anim/clip.h"
#include "engine/core/services.h"
#include "engine/audio/audio.h"
#include "engine/physics/colliders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/material.h"
#include "engine/ui/graphic.h"
#include "game/core/names.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "game/enemies/enemy_eye.h"
#include "game/player/fps_controller.h"
#include "game/player/player_crawl.h"
#include "game/props/destroy_mot_dec.h"
#include "game/world/traps_bear.h"
#include "game/world/traps_freeze.h"
#include "game/world/traps_motion.h"
#include "tests/support/fixture.h"

namespace moat::test {
namespace {

// Drives bear traps, freeze traps and a motion detector by hand: the tests pass colliders to
// onTriggerEnter, call the button's pointer handlers or hitByStone, then step frames and read the
// resulting state. The Traps fixture builds the player, the old woman and the screen objects that
// the traps change, and the derived fixtures add a freeze plate or a detector to that scene. A
// test lays its trap and steps a frame before the first contact. Durations are checked by looking
// just before and just after the moment of change, and sounds are counted in the engine's trace.
constexpr double kFrame = 1.0 / 60.0;

// 400 samples at 8000 a second make 0.05 s of sound. The name is what played() later searches for.
AudioClipPtr tone(const char* name) { return makeClip(name, std::vector<float>(400, 0.1f), 8000); }

// A small house for the traps: the player (body, eye ray, joystick, crouch button), the old woman,
// the game controller with the blood, the release ray and the ice, the release button with its bar.
class Traps : public EngineTest {
protected:
    // The controllers of the player and the old woman are added but switched off. The tests use
    // them as plain state that the traps read and write, such as speeds, playerHiding and
    // brimlaHearObject.
    Traps() {
        addStandardServices(engine);
        Scene& s = engine.scene();
        Scene::BuildScope scope(s);
        player = make(names::kPlayer);
        player->setTag("Player");
        player->setLayer(8);
        player->transform().setPosition({0, 1.5f, -3});
        fps = player->addComponent<FPSControllerNEW>();
        fps->setEnabled(false);
        // Differs from the speeds the traps hand back, so a test can tell the cases apart: 6 is
        // untouched, 0 held, 5.5 freed from a bear trap and 5 thawed while standing.
        fps->forwardSpeed = 6;
        eye = make(names::kSeeRay);
        eye->transform().setPosition({0, 2.9f, -3});
        joystick = make(names::kJoystick);
        crouch = make("PlayerHukarSigButton");
        crawl = crouch->addComponent<playerCrawl>();
        crawl->setEnabled(false);
        her = make(names::kBrimlaParent);
        her->setTag("brimla");
        ai = her->addComponent<EnemyAIBrimla>();
        ai->setEnabled(false);
        herEye = make(names::kBrimlaEyes);
        sight = herEye->addComponent<EnemyEye>();
        sight->setEnabled(false);
        gc = make(names::kGameController);
        lockpick = make(names::kLockpickButtonHolder);
        blood = gc->addComponent<playerInBeartrap>();
        GameObject* bloodTex = make("bloodScreenTexture");
        blood->bloodScreenTexture = bloodTex;
        blood->bloodScreen = make("bloodScreen", bloodTex)->addComponent<UIImage>();
        blood->lockpickButtonHolder = lockpick;

        button = make("beartrapButton");
        buttonImage = button->addComponent<UIImage>();
        parts = make("removeBarBackground", button);
        bar = make("removeBar", parts)->addComponent<UIImage>();
        bar->type = ImageType::Filled;
        see = gc->addComponent<seeBearTrap>();
        see->button = buttonImage;
        see->buttonParts = parts;
        see->removeBar = bar;
        see->SeeRay = eye;
        see->player = player;
        see->joystick = joystick;
        see->crouchButton = crouch;
        see->gameController = gc;
        hold = button->addComponent<removeBeartrap>();
        hold->removeBar = bar;
        hold->rayHolder = gc;
        // The ray component and the button refer to each other: the button reaches the ray through
        // rayHolder, the ray reaches the button here. Both links have to be set for the release to
        // be tested.
        see->releaseButton = hold;

        ice = gc->addComponent<PlayerFreeze>();
        GameObject* iceTex = make("FreezeScreenTexture");
        ice->FreezeScreenTexture = iceTex;
        ice->FreezeScreen = make("FreezeScreen", iceTex)->addComponent<UIImage>();
        ice->Brimla = her;
        ice->player = player;
        ice->BrimlaEye = herEye;
        ice->joystick = joystick;
        ice->crouchButton = crouch;
        ice->crawlButtonParent = make("playerHukaKnappParent");
        ice->doorRay = make("DoorHolder");
        ice->pickUpRay = make("PickUpHolder");
    }

    // An open trap on the floor at (0, 0, 0): a flat solid plate, its clip and the snap sound.
    BearTrap* lay(Vec3 at = {0, 0, 0}) {
        Scene::BuildScope scope(engine.scene());
        GameObject* o = make("BearTrap(Clone)");
        o->transform().setPosition(at);
        o->addComponent<Rigidbody>()->setUseGravity(false);  // lying on a floor the test leaves out
        auto* plate = o->addComponent<BoxCollider>();
        plate->setSize({0.8f, 0.08f, 0.8f});
        // Half the plate's height of 0.08, so its underside lies at the object's origin and its
        // top at 0.08.
        plate->setCenter({0, 0.04f, 0});
        // Both keys hold the same rotation, so the clip lasts 0.12 s without turning the plate.
        o->addComponent<Animation>()->addClip(ClipBuilder("Beartrap", 0.12f).rotation("", {{0, {0, 0, 0}}, {0.12f, {0, 0, 0}}}));
        o->addComponent<AudioSource>();
        auto* t = o->addComponent<BearTrap>();
        t->ObjectLjud = tone("snap");
        t->BeartrapOnFloor = tone("landing");
        return t;
    }
    // Something of that tag and name, with a collider to enter with.
    Collider& thing(const std::string& name, const std::string& tag) {
        // Makes a new object on each call, even for a name already in the scene. Keep the returned
        // reference when the same object must touch twice, as the floor does in the bounce test.
        GameObject* o = make(name);
        o->setTag(tag);
        return *o->addComponent<BoxCollider>();
    }
    Collider& playerCollider() {
        // Repeated calls return the same box, so a player who enters twice does so with one
        // collider.
        if (auto* c = player->getComponent<BoxCollider>()) return *c;
        return *player->addComponent<BoxCollider>();
    }
    void frames(double seconds) {
        // The small slack absorbs rounding in the summed time. One second should be 60 frames, but
        // a sum that ends a hair below 1.0 would otherwise run a 61st.
        for (double t = 0; t < seconds - 1e-9; t += kFrame) step(kFrame);
    }
    // Counts over the whole trace, not since the last call. The quotes around the name make the
    // match exact, so a longer name that starts with "snap" is not counted as "snap".
    int played(const std::string& clip) {
        int n = 0;
        for (const std::string& l : engine.trace().lines())
            if (l.find("\"playOneShot\"") != std::string::npos && l.find("\"clip\":\"" + clip + "\"") != std::string::npos) n++;
        return n;
    }
    void lookDown() { eye->transform().lookAt({0, 0, 0}); }
    // The target has the eye's own height of 2.9, so the ray runs level, well above a trap on the
    // floor.
    void lookAway() { eye->transform().lookAt({0, 2.9f, 10}); }

    GameObject *player, *eye, *joystick, *crouch, *her, *herEye, *gc, *lockpick, *button, *parts;
    FPSControllerNEW* fps;
    playerCrawl* crawl;
    EnemyAIBrimla* ai;
    EnemyEye* sight;
    playerInBeartrap* blood;
    UIImage *buttonImage, *bar;
    seeBearTrap* see;
    removeBeartrap* hold;
    PlayerFreeze* ice;
};

// ---- Bear traps --------------------------------------------------------------------------------------

struct Entry {
    const char* what;
    const char* name;
    const char* tag;
    bool hiding;      // the player hides (a crawl hole) as he comes
    bool snaps;       // the jaws shut
    bool holds;       // the player is held
    float life;       // its life afterwards (s); 120 when untouched
    bool heard;       // the old woman hears it
};

class BearTrapEntries : public Traps, public ::testing::WithParamInterface<Entry> {};

TEST_P(BearTrapEntries, WhatSpringsItAndWhatFollows) {
    const Entry& e = GetParam();
    BearTrap* trap = lay();
    step();
    // Set before the contact, because the trap's answer to the same player depends on it: a hiding
    // player springs the jaws but is not held.
    ai->playerHiding = e.hiding;
    // The player's rows need the fixture's own player, whose speed and joystick are checked below.
    // The other rows get a fresh object that carries just the name and tag.
    Collider& c = std::string(e.tag) == "Player" ? playerCollider() : thing(e.name, e.tag);
    trap->onTriggerEnter(c);
    step();  // the hiding case counts as sprung a frame later
    EXPECT_EQ(played("snap"), e.snaps ? 1 : 0) << e.what;
    EXPECT_EQ(trap->playerStuck, e.holds) << e.what;
    // The tag marks a trap that holds the player, not one that has merely snapped: a teddy shuts
    // the jaws and the tag stays Untagged.
    EXPECT_EQ(trap->gameObject().tag(), e.holds ? "BearTrapActivated" : "Untagged") << e.what;
    EXPECT_EQ(fps->forwardSpeed, e.holds ? 0.0f : 6.0f) << e.what;
    EXPECT_EQ(joystick->activeSelf(), !e.holds) << e.what;
    EXPECT_EQ(crawl->playerIsStuck, e.holds) << e.what;
    EXPECT_EQ(ai->brimlaHearObject, e.heard) << e.what;
    // A trap that holds the player is not compared, so the life of 0 in his row means nothing. For
    // the others the tolerance covers the time taken by the steps since the trap was laid or
    // sprung.
    if (!e.holds) {
        EXPECT_NEAR(trap->timer, e.life, 0.05f) << e.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Entries, BearTrapEntries,
    ::testing::Values(Entry{"the player", "Player", "Player", false, true, true, 0, true},
                      Entry{"the player crawling past", "Player", "Player", true, true, false, 10, true},
                      Entry{"a dropped teddy", "teddy(Clone)", "teddy", false, true, false, 20, true},
                      Entry{"a fuel can", "fuelcan(Clone)", "fuelcan", false, true, false, 20, true},
                      Entry{"a slingshot stone", "StoneShoot(Clone)", "arrow", false, true, false, 20, true},
                      Entry{"the old woman", "BrimlaParent", "brimla", false, false, false, 120, false},
                      Entry{"a stone lying in the yard", "stone", "stone", false, false, false, 120, false}),
    [](const auto& info) {
        std::string n = info.param.what;
        // GoogleTest accepts only letters, digits and underscores here, so "a fuel can" becomes
        // a_fuel_can. Two descriptions that differ only in punctuation would clash. The cast
        // matters because isalnum is undefined for negative char values.
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(Traps, ATrapOnTheFloorSoundsOnceSettlesAndGoesWhenNothingComes) {
    BearTrap* trap = lay();
    step();
    Collider& floor = thing("G1Floor", "floor");
    trap->onTriggerEnter(floor);
    trap->onTriggerEnter(floor);  // a bounce
    EXPECT_EQ(played("landing"), 1);
    auto* body = trap->getComponent<Rigidbody>();
    // 2.9 s and then 0.2 s more enclose the three seconds after landing at which the body is fixed
    // in place.
    frames(2.9);
    EXPECT_FALSE(body->isKinematic());
    frames(0.2);
    EXPECT_TRUE(body->isKinematic());
    // The reference turns false once the object is destroyed, where a raw pointer would dangle.
    Ref<GameObject> gone = &trap->gameObject();
    // Landing does not shorten the life: 2.9 + 0.2 + 116.7 gives 119.8 s, and the next 0.4 s
    // crosses 120.
    frames(116.7);  // 119.8 s since it was laid
    EXPECT_TRUE(gone);
    frames(0.4);
    EXPECT_FALSE(gone) << "an untouched trap goes after 120 s";
}

TEST_F(Traps, ASprungTrapNeverOpensAgainAndAHeldPlayerIsNotTimedOut) {
    BearTrap* trap = lay();
    step();
    trap->onTriggerEnter(thing("teddy(Clone)", "teddy"));
    // The teddy has already shut the jaws, so this contact must neither hold the player nor snap a
    // second time.
    trap->onTriggerEnter(playerCollider());
    EXPECT_FALSE(trap->playerStuck) << "a sprung trap holds no one";
    EXPECT_EQ(played("snap"), 1);

    BearTrap* second = lay({3, 0, 0});
    step();
    second->onTriggerEnter(playerCollider());
    Ref<GameObject> held = &second->gameObject();
    // Longer than the 120 s an untouched trap lasts, so the trap survives only if holding the
    // player suspends its countdown.
    frames(130);
    EXPECT_TRUE(held) << "a trap holding the player stays";
    EXPECT_TRUE(second->playerStuck);
}

TEST_F(Traps, AnEnemyCaughtTheSamePlayerTheTrapLeavesHimAlone) {
    BearTrap* trap = lay();
    step();
    // Has to be up before the contact; without it the same collider would be caught, as in the
    // entry tests.
    fps->playerCaught = true;
    trap->onTriggerEnter(playerCollider());
    EXPECT_FALSE(trap->beartrapOn);
    EXPECT_FALSE(trap->playerStuck);
}

// Holding the button while looking at the trap: 2 s frees him; letting go drains 1 a second; looking
// away empties the bar at once; a press while looking elsewhere only empties it.
TEST_F(Traps, HoldingTheButtonWhileLookingAtTheTrapFreesThePlayer) {
    // Switched on first so that both changes can be seen: hidden by the catch, shown again by the
    // release.
    lockpick->setActive(true);
    BearTrap* trap = lay();
    step();
    trap->onTriggerEnter(playerCollider());
    EXPECT_FALSE(lockpick->activeSelf()) << "the lockpick's button steps aside";
    Ref<GameObject> held = &trap->gameObject();
    // Read after the contact, since catching the player moves the trap from the origin to a spot
    // just ahead of him. The eye has to aim at this new place.
    const Vec3 caughtAt = trap->transform().position();
    // The jaws shut on his leading leg, a step ahead of him.
    EXPECT_NEAR(caughtAt.z, -3 + BearTrap::kLegAhead, 1e-3f);
    eye->transform().lookAt(caughtAt);
    step();
    step();
    EXPECT_TRUE(see->seeTrap);
    EXPECT_TRUE(buttonImage->enabled());
    EXPECT_TRUE(parts->activeSelf());

    PointerEventData e;
    hold->onPointerDown(e);
    frames(1.0);
    // The bar fills in 2 s, so one second gives 0.5. A frame adds about 0.008, which makes the
    // tolerance three to four frames.
    EXPECT_NEAR(bar->fillAmount(), 0.5f, 0.03f);
    hold->onPointerUp(e);
    frames(0.25);
    // Draining is twice as fast as filling: 0.25 s takes 0.5 down to 0.25.
    EXPECT_NEAR(bar->fillAmount(), 0.25f, 0.04f) << "the bar drains at 1 a second";
    lookAway();
    step();
    step();
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0) << "looking away empties it";
    EXPECT_FALSE(buttonImage->enabled());
    hold->onPointerDown(e);  // looking elsewhere: only empties
    EXPECT_FALSE(see->destroyTrap);
    // Ends this press before the eye turns back, so that the next hold starts afresh from an empty
    // bar.
    hold->onPointerUp(e);

    eye->transform().lookAt(caughtAt);
    step();
    hold->onPointerDown(e);
    // 1.9 s must not be enough and 2.1 s must be. This relies on the bar having been emptied,
    // since a leftover of 0.25 would save half a second.
    frames(1.9);
    EXPECT_TRUE(held);
    frames(0.2);
    EXPECT_FALSE(held) << "two seconds of holding free him";
    // The release sets fixed speeds and does not restore the earlier ones: the fixture started him
    // at 6 and he leaves with 5.5.
    EXPECT_FLOAT_EQ(fps->forwardSpeed, 5.5f);
    EXPECT_FLOAT_EQ(fps->backwardSpeed, 4);
    EXPECT_FLOAT_EQ(fps->sidestepSpeed, 5.5f);
    EXPECT_TRUE(joystick->activeSelf());
    EXPECT_FALSE(crawl->playerIsStuck);
    EXPECT_TRUE(lockpick->activeSelf()) << "the lockpick's button is back";
    EXPECT_FALSE(buttonImage->enabled());
}

TEST_F(Traps, TheBloodFlashesAndFades) {
    BearTrap* trap = lay();
    step();
    trap->onTriggerEnter(playerCollider());
    frames(0.3);
    EXPECT_TRUE(blood->bloodScreenTexture->activeSelf());
    EXPECT_GT(blood->bloodScreen->fadeAlpha(), 0.9f);
    // Brings the time since the catch to 3.3 s, with the blood still on; one more second, 4.3 s in
    // all, must see it gone.
    frames(3.0);
    EXPECT_TRUE(blood->bloodON);
    frames(1.0);
    EXPECT_FALSE(blood->bloodON);
    EXPECT_FALSE(blood->bloodScreenTexture->activeSelf());
}

TEST_F(Traps, DuringACaptureTheReleaseDoesNothing) {
    BearTrap* trap = lay();
    step();
    trap->onTriggerEnter(playerCollider());
    eye->transform().lookAt(trap->transform().position());
    step();
    // Raised after the eye has had a frame on the trap, so the next step must also clear a
    // sighting already made.
    fps->playerCaught = true;
    step();
    PointerEventData e;
    hold->onPointerDown(e);
    // Longer than the 2 s that would normally free him.
    frames(3);
    EXPECT_FALSE(see->seeTrap);
    EXPECT_FALSE(see->destroyTrap);
    EXPECT_TRUE(crawl->playerIsStuck) << "the capture, not the trap, decides what happens to him";
}

// ---- Freeze traps -----------------------------------------------------------------------------------

class FreezeTraps : public Traps {
protected:
    // A new plate starts unarmed, and a test must let it touch a "golv" object before it can
    // freeze anyone. It finds the ice through the game controller. Gravity is off because no floor
    // is there to carry it.
    freezeTrap* plate() {
        Scene::BuildScope scope(engine.scene());
        GameObject* o = make("freezeTrap1");
        o->setTag(freezeTrap::kTag);
        o->addComponent<Rigidbody>()->setUseGravity(false);
        o->addComponent<BoxCollider>()->setSize({1.2f, 0.08f, 1.2f});
        o->addComponent<AudioSource>();
        auto* t = o->addComponent<freezeTrap>();
        t->gameController = gc;
        t->freezeSound = tone("freeze");
        return t;
    }
};

TEST_F(FreezeTraps, OnlyAnArmedTrapFreezesAndWhoSetsItOffDecidesTheRest) {
    freezeTrap* t = plate();
    step();
    t->onTriggerEnter(playerCollider());
    EXPECT_FALSE(ice->playerStuckTimer) << "not armed before it lies on the floor";
    t->onTriggerEnter(thing("G1Floor", "floor"));
    EXPECT_FALSE(t->trapActivated) << "the solid floor does not arm it; its slab does";
    t->onTriggerEnter(thing("golv", "golv"));
    EXPECT_TRUE(t->trapActivated);

    // Her contact uses up the arming and sounds the trap, but leaves the player free and the body
    // loose.
    t->onTriggerEnter(thing("BrimlaParent", "brimla"));
    EXPECT_FALSE(t->trapActivated);
    EXPECT_FALSE(t->getComponent<Rigidbody>()->isKinematic()) << "she kicks it about";
    EXPECT_FALSE(ice->playerStuckTimer);
    EXPECT_EQ(t->gameObject().tag(), "Untagged");
    // The tag is taken away when the trap goes off and is back within 3.6 s. Its return does not
    // arm the trap, as the next contact shows.
    frames(3.6);
    EXPECT_EQ(t->gameObject().tag(), "freezetrap");
    EXPECT_EQ(played("freeze"), 1);

    t->onTriggerEnter(playerCollider());
    EXPECT_FALSE(ice->playerStuckTimer) << "it arms again only on the floor";
    t->onTriggerEnter(thing("golv", "golv"));
    ai->playerGetCaught = true;
    // This contact must not use up the arming: the trap freezes him below without touching the
    // floor again.
    t->onTriggerEnter(playerCollider());
    EXPECT_FALSE(ice->playerStuckTimer) << "nothing while she is taking him";
    ai->playerGetCaught = false;
    t->onTriggerEnter(playerCollider());
    EXPECT_TRUE(ice->playerStuckTimer);
    // Fixed in place when the player sets it off, unlike after her contact.
    EXPECT_TRUE(t->getComponent<Rigidbody>()->isKinematic());
    EXPECT_TRUE(ai->brimlaHearObject);
}

struct Thaw {
    // Appears just in failure messages; with no name generator given, GoogleTest numbers these
    // cases.
    const char* what;
    bool crouched;
    bool inBearTrap;
    float forward, backward, sideways;
    bool joystick;
};

class Thaws : public FreezeTraps, public ::testing::WithParamInterface<Thaw> {};

TEST_P(Thaws, TenSecondsOfIceThenSpeedsByPosture) {
    const Thaw& c = GetParam();
    fps->playerCrouch = c.crouched;
    // Set directly, without laying a trap, so the thaw is tested on this flag alone.
    crawl->playerIsStuck = c.inBearTrap;
    herEye->setActive(true);
    // Gives a known value to compare with afterwards: the ice raises her range beyond
    // kSeeRangeExtreme and the thaw must bring it back.
    sight->seeRange = EnemyEye::kSeeRangeNormal;
    step();
    ice->playerFreezeStuck();
    EXPECT_FLOAT_EQ(fps->forwardSpeed, 0);
    EXPECT_FALSE(joystick->activeSelf());
    EXPECT_FALSE(ice->doorRay->activeSelf());
    EXPECT_GT(sight->seeRange, EnemyEye::kSeeRangeExtreme) << "she sees the frozen player from far";
    // 9.9 s and then 0.2 s enclose the ten seconds of ice.
    frames(9.9);
    EXPECT_TRUE(ice->playerStuckTimer);
    EXPECT_FLOAT_EQ(fps->forwardSpeed, 0);
    frames(0.2);
    EXPECT_FALSE(ice->playerStuckTimer) << c.what;
    EXPECT_FLOAT_EQ(fps->forwardSpeed, c.forward) << c.what;
    EXPECT_FLOAT_EQ(fps->backwardSpeed, c.backward) << c.what;
    EXPECT_FLOAT_EQ(fps->sidestepSpeed, c.sideways) << c.what;
    // Stays hidden for a player whom a bear trap still holds, whose speeds also remain 0. Thawing
    // must not free him from the jaws.
    EXPECT_EQ(joystick->activeSelf(), c.joystick) << c.what;
    EXPECT_TRUE(ice->doorRay->activeSelf());
    EXPECT_FLOAT_EQ(sight->seeRange, EnemyEye::kSeeRangeNormal) << "her sight as before";
    frames(3);
    EXPECT_FALSE(ice->FreezeScreenTexture->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Postures, Thaws,
                         ::testing::Values(Thaw{"standing", false, false, 5, 4, 5, true},
                                           Thaw{"crouched", true, false, 1, 1, 1, true},
                                           Thaw{"held by a bear trap too", false, true, 0, 0, 0, false}));

TEST_F(FreezeTraps, ABearTrapLetGoWhileFrozenLeavesTheIceToHoldHim) {
    BearTrap* trap = lay();
    step();
    trap->onTriggerEnter(playerCollider());
    // The ice comes second, so two holds overlap and each must end without lifting the other.
    ice->playerFreezeStuck();
    eye->transform().lookAt(trap->transform().position());
    step();
    PointerEventData e;
    hold->onPointerDown(e);
    // Enough for the 2 s release, with nearly 8 s of ice still to run.
    frames(2.2);
    EXPECT_FALSE(crawl->playerIsStuck);
    EXPECT_FLOAT_EQ(fps->forwardSpeed, 0) << "still frozen";
    EXPECT_FALSE(joystick->activeSelf());
    frames(8);
    // The thaw's standing speed of 5, not the 5.5 of a bear trap's release, shows which of the two
    // let him go last.
    EXPECT_FLOAT_EQ(fps->forwardSpeed, 5);
}

TEST_F(FreezeTraps, ACaptureEndsTheIceWithoutAThaw) {
    step();
    ice->playerFreezeStuck();
    frames(2);
    ai->playerGetCaught = true;  // she took him
    fps->playerCaught = true;
    step();
    EXPECT_FALSE(ice->playerStuckTimer);
    EXPECT_FALSE(ice->FreezeScreenTexture->activeSelf());
    // Twelve seconds in all, past the normal end of the ice. His speed staying 0 shows that the
    // capture dropped the thaw and did not merely delay it.
    frames(10);
    EXPECT_FLOAT_EQ(fps->forwardSpeed, 0) << "the day, not the ice, gives him his legs back";
    EXPECT_FALSE(joystick->activeSelf());
    EXPECT_TRUE(ice->doorRay->activeSelf()) << "doors and pick-ups work again the next day";
    EXPECT_TRUE(ice->pickUpRay->activeSelf());
}

// ---- The motion detector ----------------------------------------------------------------------------

class Detector : public Traps {
protected:
    Detector() {
        Scene::BuildScope scope(engine.scene());
        GameObject* md = make("MD1");
        md->addComponent<AudioSource>();
        d = md->addComponent<MotionDetector>();
        lamp = make("Lamp", md);
        lamp->addComponent<MeshRenderer>(meshes::get("sphere"), Material::make("lit"));
        d->Lamp = lamp;
        d->alarmLjud = tone("alarm");
        // The factory gives the object its plain name, while noises() looks for the copies under
        // the name with "(Clone)" added.
        d->NoiceObject = Prefab{"MotionDetectorNoise", [](Scene& s) { return s.createObject("MotionDetectorNoise"); }};
        dec = md->addComponent<DestroyMotDec>();
        dec->Dec = make("Dec", md);
        dec->BrokenDec = make("BrokenDec", md);
        dec->BrokenDec->setActive(false);
    }
    // Judges by the green channel, which is low while the lamp shows red.
    bool red() { return lamp->getComponent<MeshRenderer>()->material().getColor("_Color").g < 0.5f; }
    int noises() { return static_cast<int>(engine.scene().findAll("MotionDetectorNoise(Clone)").size()); }

    MotionDetector* d;
    GameObject* lamp;
    DestroyMotDec* dec;
};

TEST_F(Detector, TheAlarmFlashesEightTimesSoundsFiveAndRunsSevenAndAHalfSeconds) {
    step();
    d->onTriggerEnter(playerCollider());
    int flashes = 0;
    bool wasRed = false;
    for (double t = 0; t < 7.4; t += kFrame) {
        // Entering again on each frame after 3 s must not restart the alarm; otherwise it would
        // outlast 7.6 s and could leave more than one noise object.
        if (t > 3) d->onTriggerEnter(playerCollider());  // comes back during the alarm: nothing
        step();
        // Counts the change to red, not the red frames, so a flash lasting several frames counts
        // once.
        if (red() && !wasRed) flashes++;
        wasRed = red();
    }
    EXPECT_EQ(flashes, MotionDetector::kFlashes);
    EXPECT_TRUE(d->detectingPlayer);
    // From about 7.4 s to 7.6 s, which encloses the alarm's end at 7.5 s.
    frames(0.2);
    EXPECT_FALSE(d->detectingPlayer);
    EXPECT_FALSE(red());
    EXPECT_EQ(played("alarm"), MotionDetector::kAlarms);
    EXPECT_EQ(noises(), 1);
    d->onTriggerEnter(thing("BrimlaParent", "brimla"));
    EXPECT_FALSE(d->detectingPlayer) << "only the player sets it off";
    d->onTriggerEnter(playerCollider());
    EXPECT_TRUE(d->detectingPlayer) << "after the alarm it goes off again";
}

TEST_F(Detector, AStoneBreaksItForGood) {
    step();
    d->onTriggerEnter(playerCollider());
    // Partway through the alarm, so the stone has a running one to cut short.
    frames(1.2);
    d->hitByStone();
    EXPECT_FALSE(d->detectingPlayer);
    EXPECT_FALSE(lamp->activeSelf());
    EXPECT_FALSE(dec->Dec->activeSelf());
    EXPECT_TRUE(dec->BrokenDec->activeSelf());
    // Taken after the hit and compared with itself later, so the test does not depend on how many
    // alarms had sounded by 1.2 s.
    const int alarms = played("alarm");
    // Longer than a whole alarm of 7.5 s, so a sound still pending from it would be counted.
    frames(8);
    EXPECT_EQ(played("alarm"), alarms) << "the alarm stops with it";
    d->onTriggerEnter(playerCollider());
    EXPECT_FALSE(d->detectingPlayer);
    d->hitByStone();  // a second stone: nothing more
    EXPECT_TRUE(dec->BrokenDec->activeSelf());
}

}  // namespace
}  // namespace moat::test
