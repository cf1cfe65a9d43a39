// The gadgets: the dynamite's countdown and beeps, the pepper spray's puffs and its empty text, the puff
// that stuns the old woman, the laser beam, the plasma gauge by difficulty, the grenade and the push of
// a blast.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/services.h"
#include "engine/audio/audio.h"
#include "engine/physics/colliders.h"
#include "engine/prefs/prefs.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/material.h"
#include "engine/render/primitives.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "game/core/names.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "game/weapons/gadgets.h"
#include "tests/support/fixture.h"

namespace moat::test {
namespace {

// Puts each gadget into a small scene made by hand, steps the engine through the seconds that
// matter and reads the outcome from what is switched on, shown, played or moved. Gadgets adds the
// services and the helpers; the fixtures built on it add parameters, or in Spray a ready scene.
// Components get their references inside a BuildScope that is closed before the next step. Blasts
// and puffs are made inactive first, so finding them active proves that something set them off.
constexpr double kFrame = 1.0 / 60.0;

class Gadgets : public EngineTest {
protected:
    // Done in the constructor, not in SetUp, so the services are there when the constructor of
    // Spray, which runs after this one, makes its components.
    Gadgets() { addStandardServices(engine); }
    // The small margin stops rounding from adding a frame: 0.5 s at 1/60 is 30 steps, but a sum
    // ending a hair under 0.5 would otherwise give a 31st.
    void frames(double seconds, double dt = kFrame) {
        for (double t = 0; t < seconds - 1e-9; t += dt) step(dt);
    }
    // Counts over the whole trace so far. The closing quote is part of the search, so pip does not
    // match a longer clip name that begins with it.
    int played(const std::string& clip) {
        int n = 0;
        for (const std::string& l : engine.trace().lines())
            if (l.find("\"playOneShot\"") != std::string::npos && l.find("\"clip\":\"" + clip + "\"") != std::string::npos) n++;
        return n;
    }
    GameObject* box(const std::string& name, const std::string& tag, Vec3 at, Vec3 size = Vec3(1)) {
        GameObject* o = make(name);
        o->setTag(tag);
        o->transform().setPosition(at);
        o->addComponent<BoxCollider>()->setSize(size);
        return o;
    }
};

// ---- The dynamite -----------------------------------------------------------------------------------

struct Countdown {
    const char* what;
    double frame;  // s per frame
};

class Dynamite : public Gadgets, public ::testing::WithParamInterface<Countdown> {};

TEST_P(Dynamite, FourBeepsOnTheWayDownOneAtTheBlastAndTheTextFollows) {
    // On the heap so that it can be closed before the first step while charge, stick and blast
    // stay in view for the checks.
    Scene::BuildScope* scope = new Scene::BuildScope(engine.scene());
    GameObject* charge = make("dynamite");
    charge->setTag("dynamite");
    charge->addComponent<AudioSource>();
    auto* d = charge->addComponent<dynamiteTimer>();
    d->pipLjud = makeClip("pip", std::vector<float>(100, 0.1f), 8000);
    GameObject* stick = make("dynamiteStick", charge);
    GameObject* blast = make("Explosion");
    blast->setActive(false);
    d->Dynamite = stick;
    d->Explosion = blast;
    d->countdownText = make("countdownText")->addComponent<Text>();
    delete scope;

    std::vector<std::string> texts;
    for (double t = 0; t < 6; t += GetParam().frame) {
        step(GetParam().frame);
        const std::string& s = d->countdownText->text();
        // Only changes are kept, so the list is the order of readings: a number skipped at slow
        // frames, or one that came back, would make it differ.
        if (texts.empty() || texts.back() != s) texts.push_back(s);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"4", "3", "2", "1", "0"})) << GetParam().what;
    // The count must not depend on the frame length: a number stays up for about 60 smooth frames
    // or 3 to 4 slow ones, and may beep only once in either case.
    EXPECT_EQ(played("pip"), 5) << GetParam().what;
    EXPECT_FALSE(stick->activeSelf());
    EXPECT_TRUE(blast->activeSelf());
    EXPECT_EQ(charge->tag(), "Untagged");
    EXPECT_FALSE(d->updateTime);
}

INSTANTIATE_TEST_SUITE_P(Frames, Dynamite,
                         ::testing::Values(Countdown{"smooth frames", 1.0 / 60.0}, Countdown{"slow frames", 0.3}));

// ---- The pepper spray -------------------------------------------------------------------------------

class Spray : public Gadgets {
protected:
    Spray() {
        Scene::BuildScope scope(engine.scene());
        GameObject* holder = make("sprayButton");
        holder->addComponent<Button>();
        spray = holder->addComponent<sprayPepper>();
        puff = make("sprayParticle");
        puff->setActive(false);
        hiss = make("spraySoundholder");
        hiss->setActive(false);
        spray->spray = puff;
        spray->soundHolder = hiss;
        GameObject* gc = make(names::kGameController);
        counter = gc->addComponent<checkSprayCounter>();
        empty = make("sprayEmptyText");
        empty->setActive(false);
        counter->sprayEmptyText = empty;
        spray->checkSpray = gc;
    }
    sprayPepper* spray;
    checkSprayCounter* counter;
    GameObject *puff, *hiss, *empty;
};

// Starts with two puffs. The first press leaves 1, the press at 0.5 s is ignored, the next one
// after the puff leaves 0, and the one after that finds none and shows the text.
TEST_F(Spray, EachPuffLastsASecondAPressDuringOneSpendsNothingAndNoneLeftShowsTheEmptyText) {
    counter->sprayCounter = 2;
    step();
    spray->TaskOnClick();
    EXPECT_TRUE(puff->activeSelf());
    EXPECT_TRUE(hiss->activeSelf());
    frames(0.5);
    spray->TaskOnClick();
    EXPECT_FLOAT_EQ(counter->sprayCounter, 1) << "a press during a puff spends nothing";
    // Now 1.1 s after the first press: had the ignored press started the second over, the puff
    // would still be out.
    frames(0.6);
    EXPECT_FALSE(puff->activeSelf());
    EXPECT_FALSE(spray->sprayTime);
    spray->TaskOnClick();
    frames(1.1);
    EXPECT_FLOAT_EQ(counter->sprayCounter, 0);
    spray->TaskOnClick();
    EXPECT_FALSE(puff->activeSelf()) << "none left";
    EXPECT_TRUE(empty->activeSelf());
    frames(2.0);
    spray->TaskOnClick();  // a new press starts the three seconds again
    // This is 4.9 s after the first press on the empty spray and 2.9 s after the second, so the
    // text still shows only because its time began again. The last 0.2 s take it to 3.1 s.
    frames(2.9);
    EXPECT_TRUE(empty->activeSelf());
    frames(0.2);
    EXPECT_FALSE(empty->activeSelf());
}

// Stopping must also cancel the end that was waiting. Otherwise the first puff's second would run
// out 0.4 s into the new puff and switch it off.
TEST_F(Spray, LeavingTheHidingPlaceStopsAPuffAndANewOneIsNotCutShort) {
    counter->sprayCounter = 3;
    step();
    spray->TaskOnClick();
    frames(0.6);
    spray->stopPuff();
    EXPECT_FALSE(puff->activeSelf());
    EXPECT_FALSE(spray->sprayTime);
    spray->TaskOnClick();
    frames(0.6);  // the first puff's second would have ended here
    EXPECT_TRUE(puff->activeSelf());
    EXPECT_TRUE(spray->sprayTime);
    frames(0.5);
    EXPECT_FALSE(puff->activeSelf());
}

TEST_F(Spray, ThePuffStunsHerWhenSheIsNearAndOnlyThen) {
    GameObject* her;
    EnemyAIBrimla* ai;
    GameObject* cloud;
    {
        Scene::BuildScope scope(engine.scene());
        her = make(names::kBrimlaParent);
        ai = her->addComponent<EnemyAIBrimla>();
        // Her own behaviour is off, so she stays where the test puts her; the stun has to come
        // from the cloud.
        ai->setEnabled(false);
        her->transform().setPosition({6, 0, 0});
        cloud = make("sprayParticle");
        cloud->addComponent<pepperCloud>();
        cloud->setActive(false);
    }
    step();
    cloud->setActive(true);
    frames(0.5);
    EXPECT_FALSE(ai->getStunned) << "out of reach";
    // About 2.4 from the cloud at the origin, against 6 before. The cloud has been out for half a
    // second by now, so it has to keep looking for her, not only as it appears.
    her->transform().setPosition({2, 1, 1});
    step();
    EXPECT_TRUE(ai->getStunned);
}

// ---- The laser --------------------------------------------------------------------------------------

struct Beam {
    const char* what;
    const char* name;
    const char* tag;
    bool blows;
};

class Laser : public Gadgets, public ::testing::WithParamInterface<Beam> {};

TEST_P(Laser, ThePersonCrossingItSetsItOffAnythingElseEndsTheBeam) {
    const Beam& c = GetParam();
    GameObject *beam, *blast;
    laser* l;
    {
        Scene::BuildScope scope(engine.scene());
        GameObject* o = make("laser");
        o->transform().setPosition({0, 1, 0});
        l = o->addComponent<laser>();
        beam = make("Laser", o);
        l->lr = beam->addComponent<LineRenderer>();
        l->Laser = beam;
        blast = make("Explosion");
        blast->setActive(false);
        l->Explosion = blast;
    }
    step();
    EXPECT_NEAR(distance(l->lr->worldPosition(1), Vec3(0, 1, 50)), 0, 1e-3f) << "into the open: 50 units";
    if (c.name) {
        box(c.name, c.tag, {0, 1, 8});
        step();
        step();
    }
    EXPECT_EQ(blast->activeSelf(), c.blows) << c.what;
    EXPECT_EQ(beam->activeSelf(), !c.blows) << c.what;
    if (c.name && !c.blows) {
        // The near face of the box: its centre at 8 less half of its size of 1.
        EXPECT_NEAR(l->lr->worldPosition(1).z, 7.5f, 1e-3f) << "ends where it meets the " << c.what;
    }
}

// The bone and the wall are both Untagged, so the tag alone cannot decide: only their names
// differ. The spider has a tag of its own and still just ends the beam.
INSTANTIATE_TEST_SUITE_P(
    Crossings, Laser,
    ::testing::Values(Beam{"open", nullptr, nullptr, false}, Beam{"player", "Player", "Player", true},
                      Beam{"old_woman", "BrimlaParent", "brimla", true}, Beam{"old_man", "GranpaParent", "granpa", true},
                      Beam{"a_bone", "shin.L", "Untagged", true}, Beam{"wall", "wall", "Untagged", false},
                      Beam{"spider", "spiderParent", "Spider", false}),
    [](const auto& info) { return std::string(info.param.what); });

// ---- The plasma gauge -------------------------------------------------------------------------------

struct Gauge {
    // A fill from 0 to 1 is read as 0 to 100 of gas; shots may be a fraction, while text is the
    // rounded number on the display.
    float fill;
    int difficulty;
    float shots;
    const char* text;
};

class Plasma : public Gadgets, public ::testing::WithParamInterface<Gauge> {};

TEST_P(Plasma, TheGasInTheBarIsTheShotsByDifficulty) {
    const Gauge& c = GetParam();
    plasmaGunChecker* g;
    {
        Scene::BuildScope scope(engine.scene());
        GameObject* o = make(names::kGameController);
        g = o->addComponent<plasmaGunChecker>();
        g->fillGasBar = make("fillGasBar")->addComponent<UIImage>();
        g->ammoNumber = make("ammoNumber")->addComponent<Text>();
    }
    g->howManyShot = 7;  // what a difficulty without a row keeps
    g->fillGasBar->setFillAmount(c.fill);
    engine.prefs().setInt("DifficultyData", c.difficulty);
    step();
    EXPECT_NEAR(g->howManyShot, c.shots, 1e-3f) << c.fill << " at " << c.difficulty;
    EXPECT_EQ(g->ammoNumber->text(), c.text);
}

// A full bar over the expected shots gives the gas for one: 20 at difficulty 0, 30 at 1 and 4, 50
// at 2 and 3. So 0.125 gives 12 / 20 = 0.6 shots, and 100 / 30 = 3.33 is shown as 3. Difficulty 9
// has no row and leaves the 7 set beforehand.
INSTANTIATE_TEST_SUITE_P(Rows, Plasma,
                         ::testing::Values(Gauge{1, 0, 5, "5"}, Gauge{1, 1, 100.0f / 30, "3"}, Gauge{1, 2, 2, "2"},
                                           Gauge{1, 3, 2, "2"}, Gauge{1, 4, 100.0f / 30, "3"},
                                           Gauge{0.125f, 0, 0.6f, "1"},  // 12.5 rounds to 12
                                           Gauge{0.5f, 9, 7, "7"}));

TEST_F(Gadgets, FillingTheGaugeAddsATenthASecondUpToFull) {
    plasmaGunChecker* g;
    checkIfLoaded* display;
    GameObject *cylinder, *glow;
    {
        Scene::BuildScope scope(engine.scene());
        GameObject* o = make(names::kGameController);
        g = o->addComponent<plasmaGunChecker>();
        g->fillGasBar = make("fillGasBar")->addComponent<UIImage>();
        display = make("gasDisplay")->addComponent<checkIfLoaded>();
        cylinder = make("gasCylinder");
        glow = make("gasGlow");
        display->gasCylinder = cylinder;
        display->gasGlow = glow;
    }
    g->fillGasBar->setFillAmount(0);
    step();
    EXPECT_FALSE(cylinder->activeSelf()) << "unloaded: nothing shows";
    g->plasmaGunLoaded = true;
    for (int i = 0; i < 60; i++) {
        g->FillGas();
        step();
    }
    EXPECT_NEAR(g->fillGasBar->fillAmount(), 0.1f, 0.005f);
    step();
    EXPECT_TRUE(cylinder->activeSelf());
    EXPECT_FALSE(glow->activeSelf()) << "10 of gas is less than a shot";
    // Twelve more seconds would add 1.2 to the 0.1 there, so an exact 1 shows that filling stops
    // at the top.
    for (int i = 0; i < 60 * 12; i++) {
        g->FillGas();
        step();
    }
    EXPECT_FLOAT_EQ(g->fillGasBar->fillAmount(), 1);
    EXPECT_TRUE(glow->activeSelf());
}

// ---- The grenade and the push of a blast ------------------------------------------------------------

TEST_F(Gadgets, TheGrenadeBlowsOnceAfterItsTimeWithOneNoise) {
    explodeHandgranat* g;
    GameObject *body, *blast;
    {
        Scene::BuildScope scope(engine.scene());
        GameObject* o = make("grenade");
        g = o->addComponent<explodeHandgranat>();
        g->time = 2;
        body = make("grenadeBody", o);
        body->addComponent<MeshRenderer>(meshes::get("sphere"), Material::make("lit"));
        // The body is away from the grenade object, which was never moved, so a noise found at
        // this point must have taken its place from the body.
        body->transform().setPosition({3, 0, 4});
        blast = make("explosion", o);
        blast->setActive(false);
        g->parent = body;
        g->explosion = blast;
        g->brimlaHearSound = Prefab{"grenadeNoise", [](Scene& s) { return s.createObject("grenadeNoise"); }};
    }
    frames(1.9);
    EXPECT_FALSE(blast->activeSelf());
    frames(0.2);
    EXPECT_TRUE(blast->activeSelf());
    EXPECT_FALSE(body->getComponent<MeshRenderer>()->enabled());
    // The grenade has blown already; this further call must not make a second noise.
    g->explodeNow();
    const auto noises = engine.scene().findAll("grenadeNoise(Clone)");
    ASSERT_EQ(noises.size(), 1u);
    EXPECT_NEAR(distance(noises[0]->transform().position(), Vec3(3, 0, 4)), 0, 1e-4f);
}

TEST_F(Gadgets, ABlastThrowsEachBodyNearItOnceAndLeavesTheFarOnesAlone) {
    Rigidbody *near, *far;
    {
        Scene::BuildScope scope(engine.scene());
        GameObject* a = box("crate", "Untagged", {2, 0, 0}, Vec3(0.5f));
        near = a->addComponent<Rigidbody>();
        // Without gravity the velocity read at the end comes from the push alone, and its upward
        // part can be tested.
        near->setUseGravity(false);
        // A second collider on the same body.
        GameObject* lid = make("lid", a);
        lid->transform().setLocalPosition({0, 0.4f, 0});
        lid->addComponent<BoxCollider>()->setSize(Vec3(0.5f, 0.1f, 0.5f));
        GameObject* b = box("barrel", "Untagged", {8, 0, 0}, Vec3(0.5f));
        far = b->addComponent<Rigidbody>();
        far->setUseGravity(false);
    }
    step();
    {
        Scene::BuildScope scope(engine.scene());
        auto* f = make("blast")->addComponent<explosionForce>();
        f->radius = 5;
        f->power = 10;
    }
    step();
    step();
    const Vec3 v = near->velocity();
    EXPECT_GT(v.x, 0.1f) << "thrown away from the blast";
    EXPECT_GT(v.y, 0.1f) << "and up";
    EXPECT_NEAR(magnitude(far->velocity()), 0, 1e-4f);
    // Once per body: the lid does not double the push.
    const float once = 10 * (1 - 2.0f / 5) / near->mass();
    // At distance 2 with radius 5 the push is 10 * 0.6 = 6 over the mass. Counting the lid as well
    // would give about 12, far outside the tenth allowed.
    EXPECT_NEAR(magnitude(v), once, once * 0.1f);
}

}  // namespace
}  // namespace moat::test
