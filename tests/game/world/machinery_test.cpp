// The machines: the generator and its timings, the pedestals and the disc, the pump and its lock box,
// the well winch, the guillotine, the attic's targets, the steel door's plate and the iron maiden's
// lever; and the two code locks.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/animation.h"
#include "engine/anim/clip.h"
#include "engine/core/services.h"
#include "engine/audio/audio.h"
#include "engine/audio/null_device.h"
#include "engine/physics/colliders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/graphic.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "game/props/disable_text.h"
#include "game/world/code_locks.h"
#include "game/world/machinery.h"
#include "tests/support/fixture.h"

namespace moat::test {
namespace {

// Shared base for the machine tests below. Each test builds only the objects its component refers
// to, calls the component's methods or sets its public flags the way a player's action would, lets
// time pass with step or run, and then reads the flags, tags, clips and active states that result.
class Machines : public EngineTest {
protected:
    // The base constructor finishes before a derived fixture's constructor begins, so Pedestals,
    // Pump, Well and the other fixtures can create components that rely on the services.
    Machines() { addStandardServices(engine); }

    // Makes an object that starts switched off. Sounds, hints and buttons are made this way so
    // that a later check that they are on can pass only if the code under test switched them on.
    GameObject* hidden(const std::string& name) {
        GameObject* o = make(name);
        o->setActive(false);
        return o;
    }
    // A box 0.6 wide centred on the given point. From the origin, one placed at z = 2 therefore
    // meets a forward ray at 1.7. Tag and layer are parameters because a ray's user may judge what
    // it strikes by either.
    GameObject* solidBox(const std::string& name, const std::string& tag, Vec3 at, int layer = 0) {
        Scene::BuildScope scope(engine.scene());
        GameObject* o = make(name);
        o->setTag(tag);
        o->setLayer(layer);
        o->transform().setPosition(at);
        o->addComponent<BoxCollider>()->setSize({0.6f, 0.6f, 0.6f});
        return o;
    }
    // Null-tolerant: a reference that is unset, or whose object is gone, reads as off instead of
    // crashing the test. A false result therefore does not prove that the object still exists.
    static bool on(const Ref<GameObject>& o) { return o && o->activeSelf(); }
};

// ---- The generator ---------------------------------------------------------------------------------

// Without the cable: the hint and the socket's glow, for 3 s, and nothing starts. With it: the start
// sound at once, running after 1 s, the monitor lit red with the locked gate 1.7 s later; a second
// press while it catches, or any press later, starts nothing again.
TEST_F(Machines, TheGeneratorStartsOnceWithItsCable) {
    GameObject* gc = make("GameController");
    auto* hints = gc->addComponent<disableText>();
    auto* g = gc->addComponent<generatorController>();
    g->gameController = gc;
    g->generatorStartSound = hidden("generatorStartSound");
    g->generatorSound = hidden("generatorSound");
    // Unlike the other hints this one starts visible, so the press without the cable has to put it
    // away for the check on it below to pass.
    g->somethingMissingHereText = make("somethingMissingHere");
    g->cantStartGenYetText = hidden("cantStartGenYet");
    g->gencableInPlaceGlow = hidden("gencableInPlaceGlow");
    // Both components hold the same hint and the same glow, so what one of them raises the other
    // can put away. Different objects here would break the link that the 3 s check depends on.
    hints->cantStartGenYet = g->cantStartGenYetText;
    hints->gencableInPlaceGlow = g->gencableInPlaceGlow;
    GameObject* lamp = make("MonitorPanelLamp");
    auto* lampLook = lamp->addComponent<MeshRenderer>();
    g->MonitorPanelLamp = lamp;
    g->MonitorScreen = make("MonitorScreen");
    auto locked = std::make_shared<Image>();
    g->gateLockedTexture = locked;
    auto* screen = g->MonitorScreen->addComponent<MeshRenderer>();
    step();

    g->startGenerator();
    EXPECT_TRUE(on(g->cantStartGenYetText));
    EXPECT_TRUE(on(g->gencableInPlaceGlow));
    EXPECT_FALSE(on(g->somethingMissingHereText)) << "one hint at a time";
    EXPECT_FALSE(on(g->generatorStartSound));
    run(3.2);
    EXPECT_FALSE(on(g->cantStartGenYetText)) << "the hint goes after 3 s";
    EXPECT_FALSE(on(g->gencableInPlaceGlow));

    g->cableOK = true;
    g->startGenerator();
    EXPECT_TRUE(on(g->generatorStartSound));
    // The times add up from the accepted press: the second press comes at 0.5 s, the generator is
    // still off at 0.95 s and on by 1.05 s. Had the second press restarted the wait, it would not
    // be running before 1.5 s.
    run(0.5);
    g->startGenerator();  // pressed again while it catches
    run(0.45);
    EXPECT_FALSE(g->generatorOn);
    run(0.1);
    EXPECT_TRUE(g->generatorOn) << "running 1 s after the press";
    EXPECT_TRUE(on(g->generatorSound));
    // The renderer was given no material, so the shared one may be null; that counts as showing no
    // picture. The check proves the monitor is still blank when the generator begins to run.
    EXPECT_EQ(screen->sharedMaterial() ? screen->sharedMaterial()->mainTexture : nullptr, nullptr);
    // This brings the time since the press to 2.8 s, just past the 1 s start plus the 1.7 s wait
    // for the monitor and lamp.
    run(1.75);
    EXPECT_FALSE(on(g->generatorStartSound));
    EXPECT_EQ(screen->material().mainTexture, locked) << "the monitor shows the locked gate";
    EXPECT_GT(lampLook->material().color.r, 0.8f) << "the lamp is red";
    EXPECT_LT(lampLook->material().color.g, 0.2f);
    run(1.0);
    int starts = 0;
    // Flags cannot show how often a start happened, since a second one would leave them the same.
    // The trace keeps a line for each start, so the lines are counted: of the three calls above,
    // only the first with the cable may have written one.
    for (const std::string& l : engine.trace().lines()) starts += l.find("\"state\":\"starting\"") != std::string::npos;
    EXPECT_EQ(starts, 1) << "started once";
}

// ---- The pedestals and the disc --------------------------------------------------------------------

class Pedestals : public Machines {
protected:
    // Both pedestals hang under one holder and are placed at their rest in local coordinates,
    // which is also how y1 and y2 read them. The disc is turned to 1 degree to agree with the
    // count of 1 that the first stage expects.
    Pedestals() {
        GameObject* holder = make("PedistalObjectHolder");
        p = make("GameController")->addComponent<PedistalsController>();
        p->pedistal1 = make("Pedistal1", holder);
        p->pedistal2 = make("Pedistal2", holder);
        p->pedistal1->transform().setLocalPosition(PedistalsController::kRest1);
        p->pedistal2->transform().setLocalPosition(PedistalsController::kRest2);
        disc = make("PedistalLockSnurrskiva");
        disc->transform().setLocalRotation(euler(0, 1, 0));
        p->snurrSkiva = disc;
        p->ped1_Sound = hidden("ped1_Sound");
        p->ped2_Sound = hidden("ped2_Sound");
        p->snurrskiva_Sound = hidden("snurrskiva_Sound");
    }
    float y1() const { return p->pedistal1->transform().localPosition().y; }
    float y2() const { return p->pedistal2->transform().localPosition().y; }
    PedistalsController* p = nullptr;
    GameObject* disc = nullptr;
};

// A dry vase leaves its pedestal up; a filled one sinks it 0.1 in about 3.3 s and turns the disc to
// 100 degrees; both turn it to 250 (the cable's window); one taken away turns it back to 100, the other
// back to rest; a pedestal whose vase is taken rises to exactly its rest.
TEST_F(Pedestals, FilledVasesSinkThePedestalsAndTurnTheDisc) {
    // One step of the sequence: the vase flags to set, how long to wait, and the heights, disc
    // count and OK flags expected at the end of that wait.
    struct Stage {
        const char* what;
        bool in1, water1, in2, water2;
        double seconds;
        float y1, y2, disc;
        bool ok1, ok2;
    };
    // The stages run in order on the same pedestals, each starting where the last one ended, so
    // they cannot be reordered or tried singly. At about 0.03 a second, 3.2 s sinks a pedestal
    // 0.096, from -1.4 to -1.496: almost down, so its OK flag is still false and the disc has not
    // moved. The last two stages leave the water flags true, which shows that a filled vase counts
    // only while it is in place.
    const Stage stages[] = {
        {"a dry vase", true, false, false, false, 5, -1.4f, -1.4f, 1, false, false},
        {"filled", true, true, false, false, 3.2, -1.496f, -1.4f, 1, false, false},
        {"sunk, the disc turning", true, true, false, false, 2.5, -1.5f, -1.4f, 100, true, false},
        {"both filled", true, true, true, true, 7, -1.5f, -1.5f, 250, true, true},
        {"vase 1 taken", false, true, true, true, 7, -1.4f, -1.5f, 100, false, true},
        {"vase 2 taken", false, true, false, true, 6, -1.4f, -1.4f, 2, false, false},
    };
    for (const Stage& s : stages) {
        p->vas1InPlace = s.in1;
        p->vas1Water = s.water1;
        p->vas2InPlace = s.in2;
        p->vas2Water = s.water2;
        run(s.seconds);
        // The tolerance of 0.006 is wide enough to take -1.5 for -1.496, so the heights alone
        // cannot tell nearly sunk from sunk. The OK flags and the disc count make that
        // distinction.
        EXPECT_NEAR(y1(), s.y1, 0.006f) << s.what;
        EXPECT_NEAR(y2(), s.y2, 0.006f) << s.what;
        EXPECT_NEAR(p->snurr, s.disc, 0.01f) << s.what;
        EXPECT_EQ(p->pedistal1OK, s.ok1) << s.what;
        EXPECT_EQ(p->pedistal2OK, s.ok2) << s.what;
    }
    // Far stricter than the 0.006 used in the stages: a pedestal that overshot its rest by part of
    // a frame's movement, or stopped just short of it, would pass above but fail here.
    EXPECT_NEAR(length(p->pedistal1->transform().localPosition() - PedistalsController::kRest1), 0, 1e-5f);
    EXPECT_FALSE(on(p->snurrskiva_Sound)) << "the disc stands still and silent";
    // The disc turned about the world's up axis by exactly what it counts.
    EXPECT_NEAR(std::remainder(disc->transform().eulerAngles().y - 2.0f, 360.0f), 0, 0.05f);
}

// A frame far longer than usual neither carries the disc past its goal nor wraps it below 0.
TEST_F(Pedestals, ALongFrameStopsTheDiscAtItsGoal) {
    // Sinking takes about 3.3 s, so 4 s at the usual frame length ends with the disc already
    // turning. The long frames then begin in the middle of the turn, where a step could jump over
    // 100.
    p->vas1InPlace = p->vas1Water = true;
    run(4, 1.0 / 60);
    run(1.0, 0.33);
    EXPECT_NEAR(p->snurr, 100, 0.01f);
    // Taking the vase sends the disc back down. Its resting count of 2 is close to 0, so an
    // unchecked step of 0.33 s could carry it below zero, where it might wrap round and go on
    // turning.
    p->vas1InPlace = false;
    run(8, 0.33);
    EXPECT_NEAR(p->snurr, 2, 0.01f);
}

// ---- The pump -----------------------------------------------------------------------------------

class Pump : public Machines {
protected:
    // The ray starts at the origin looking along z, straight at the pump's collider, while the
    // floor lies below it. The closing step lets the pump see its target once, so every test
    // starts with the button and ring already offered.
    Pump() {
        GameObject* ray = make("SeeRay");
        pump = make("Pump")->addComponent<PumpControl>();
        pump->Ray = ray;
        pump->pumpButton = hidden("pumpButton");
        pump->Mittenring = hidden("pumpRing");
        pump->pumpHandle = make("pumpHandle");
        pump->BoxLock = make("BoxLock");
        pump->pumpSoundHolder1 = hidden("pumpSoundHolder1");
        pump->pumpSoundHolder2 = hidden("pumpSoundHolder2");
        solidBox("ReadyPumpCollider", "pump", {0, 0, 2}, 3);
        solidBox("Ground", "floor", {0, -3, 0});
        step();
    }
    // How far the lid has turned about y. The sign is dropped so that the tests can compare it
    // with 0 and 90 directly.
    float lid() const { return std::fabs(pump->BoxLock->transform().localEulerAngles().y); }
    PumpControl* pump = nullptr;
};

// Aimed at: the button and the ring. Held: the handle swings between its stops and every stroke down
// prises the lid; let go, the sounds stop at once; the lid past 90 degrees opens the box for good.
// Looking at the ground puts the button away and lets go.
TEST_F(Pump, HoldingTheButtonWorksTheLidOpen) {
    EXPECT_TRUE(on(pump->pumpButton));
    EXPECT_TRUE(on(pump->Mittenring));
    run(1);
    EXPECT_EQ(lid(), 0) << "nothing moves unless the button is held";

    pump->playerHoldButton = true;
    bool upSound = false, downSound = false;
    // The two stroke sounds take turns, so either may be silent when the loop ends. Looking at
    // every frame and remembering what was heard catches both.
    for (int i = 0; i < 120; i++) {
        step();
        upSound = upSound || on(pump->pumpSoundHolder1);
        downSound = downSound || on(pump->pumpSoundHolder2);
    }
    EXPECT_TRUE(upSound);
    EXPECT_TRUE(downSound);
    const float afterTwoSeconds = lid();
    EXPECT_GT(afterTwoSeconds, 0) << "strokes down prise the lid";
    EXPECT_FALSE(pump->boxLockOpen);

    pump->playerHoldButton = false;
    step();
    EXPECT_FALSE(on(pump->pumpSoundHolder1));
    EXPECT_FALSE(on(pump->pumpSoundHolder2));
    // Read after the frame that noticed the release, so the exact comparison half a second later
    // fails on even the smallest further movement.
    const Vec3 handle = pump->pumpHandle->transform().localEulerAngles();
    run(0.5);
    EXPECT_EQ(pump->pumpHandle->transform().localEulerAngles(), handle) << "the handle stops at once";

    pump->playerHoldButton = true;
    // Far longer than the two seconds that left the box shut, so the test depends on the lid
    // getting past 90 degrees in the end and not on how much each stroke adds.
    run(40);
    EXPECT_TRUE(pump->boxLockOpen);
    EXPECT_GT(lid(), 90);
    EXPECT_TRUE(pump->noMoreFill) << "the open box needs no more pumping";
    EXPECT_FALSE(on(pump->pumpButton));
}

TEST_F(Pump, LookingAwayLetsGo) {
    // The button and ring are already on from the fixture's first frame, so finding them off shows
    // that they were put away. The hold is set by the test and must be cleared by the pump itself,
    // or pumping would resume on looking back.
    pump->playerHoldButton = true;
    pump->Ray->transform().setRotation(euler(90, 0, 0));  // down at the ground
    step();
    EXPECT_FALSE(pump->playerHoldButton);
    EXPECT_FALSE(on(pump->pumpButton));
    EXPECT_FALSE(on(pump->Mittenring));
}

// At a low frame rate the handle still turns back at its stops rather than spinning round.
TEST_F(Pump, ALowFrameRateStillSwingsTheHandle) {
    pump->playerHoldButton = true;
    for (int i = 0; i < 200; i++) {
        // A frame of 1/8 s is more than seven times the usual one, so the handle can pass a stop
        // by a wide margin within a single step. It must still turn back on the next one.
        step(1.0 / 8);
        // Brings the angle into -180 to 180, so that 350 reads as -10 and stays within the limits.
        // A handle that went round to 200 would read as -160 and fail the lower one.
        const float a = std::remainder(pump->pumpHandle->transform().localEulerAngles().y, 360.0f);
        ASSERT_LT(a, 75.0f) << "frame " << i;
        ASSERT_GT(a, -60.0f) << "frame " << i;
    }
}

// ---- The well winch ---------------------------------------------------------------------------------

class Well : public Machines {
protected:
    // The distances decide how long the bucket takes. Its top is at -2 + 0.25 = -1.75 and the
    // trigger's underside at 1 - 0.5 = 0.5, so it has to rise 2.25, which is 4.5 s at 0.5 a
    // second. Moving either one, or changing its size, means changing the running times in the
    // test.
    Well() {
        Scene::BuildScope scope(engine.scene());
        GameObject* ray = make("doorRay");
        GameObject* wellObj = make("Well");
        w = wellObj->addComponent<playerVevar>();
        w->doorRay = ray;
        w->brunnsVevButton = hidden("brunnsVevButton");
        w->winch = make("winch");
        w->winch->transform().setPosition({0, 0, 6});
        w->rope = make("rope");
        w->rope->transform().setPositionAndRotation({0, 4, 6}, euler(90, 0, 0));
        // The bucket is a child of the rope, so winding the rope carries it up. Its position is
        // set in world space after parenting, which keeps the rope's quarter turn from moving it
        // elsewhere.
        GameObject* bucket = make("bucket", w->rope.get());
        bucket->transform().setPosition({0, -2, 6});
        bucket->setTag("stoprope");
        bucket->addComponent<BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
        // Kinematic, so that gravity does not pull the bucket down and only the rope moves it,
        // while it still has the body needed to set off the trigger at the top.
        bucket->addComponent<Rigidbody>()->setIsKinematic(true);
        GameObject* crank = make("vev");
        crank->setTag("brunnsvev");
        crank->transform().setPosition({0, 0, 2});
        crank->addComponent<BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
        w->vev = crank;
        GameObject* ljud = make("vevarBrunnLjud");
        ljud->addComponent<AudioSource>();
        sound = ljud->addComponent<vevarBrunnLjud>();
        w->brunnsLjud = ljud;
        GameObject* top = make("stopRopeTrigger");
        top->transform().setPosition({0, 1, 6});
        auto* box = top->addComponent<BoxCollider>();
        box->setSize({2, 1, 2});
        box->setIsTrigger(true);
        auto* s = top->addComponent<stopRopeTrigger>();
        s->vevaHolder = wellObj;
        s->vev = crank;
        s->vevButton = w->brunnsVevButton;
        s->brunnsLjud = ljud;
    }
    float ropeY() const { return w->rope->transform().position().y; }
    playerVevar* w = nullptr;
    vevarBrunnLjud* sound = nullptr;
};

// Without its crank the winch is dead; with it, aiming at the crank offers the button, holding winds
// the rope up at 0.5 a second with its creak, and the bucket reaching the top ends it for good.
TEST_F(Well, TheCrankWindsTheBucketUpUntilTheTop) {
    // The hold is set before the crank is there and is not set again before the winding below, so
    // the dead winch must leave it alone for that part of the test to work.
    w->playerHoldButton = true;
    run(1);
    EXPECT_FLOAT_EQ(ropeY(), 4) << "no crank, no winding";
    EXPECT_FALSE(on(w->brunnsVevButton));

    w->vevInPlace = true;
    step();
    EXPECT_TRUE(on(w->brunnsVevButton));
    run(1);
    EXPECT_NEAR(ropeY(), 4.5f, 0.03f);
    EXPECT_TRUE(sound->PlayerVevar);
    EXPECT_TRUE(sound->soundPlaying);
    w->playerHoldButton = false;
    // Two frames, because the winding and its sound are separate components: the sound may have
    // had its turn before the winch noticed the release, and then learns of it only in the next
    // frame.
    step();
    step();
    EXPECT_FALSE(sound->soundPlaying) << "the creak stops with the winding";
    w->playerHoldButton = true;
    // With the second wound earlier this makes about 5 s, a little more than the 4.5 s the bucket
    // needs to touch the trigger.
    run(4);
    EXPECT_TRUE(w->noMoreVev) << "the bucket reached the top";
    EXPECT_FALSE(w->vev->compareTag("brunnsvev"));
    EXPECT_FALSE(on(w->brunnsVevButton));
    const float top = ropeY();
    // Held again because reaching the top may have let go of the button. Without this the rope
    // would stand still for lack of a hold, and the check would say nothing about the winch being
    // finished.
    w->playerHoldButton = true;
    run(1);
    EXPECT_FLOAT_EQ(ropeY(), top);
}

// ---- The guillotine ---------------------------------------------------------------------------------

class Guillotine : public Machines {
protected:
    Guillotine() {
        Scene::BuildScope scope(engine.scene());
        GameObject* bo = make("BrimlaParent");
        brimla = bo->addComponent<EnemyAIBrimla>();
        // Her own behaviour is switched off so that it does not act on the flags the guillotine
        // sets; the test then reads them just as they were written.
        brimla->setEnabled(false);
        GameObject* t = make("giljotinTrigger");
        auto* box = t->addComponent<BoxCollider>();
        box->setSize({1, 1, 1});
        box->setIsTrigger(true);
        t->addComponent<AudioSource>();
        g = t->addComponent<giljotinTrigger>();
        g->coconut = hidden("coconutInPlace");
        g->deladCoconut = hidden("deladCoconut");
        g->keyShow = hidden("keyShow");
        g->Brimla = bo;
        g->spak = make("spak");
        g->spak->setTag("giljotinspak");
        g->spawnPlace = make("spawnPlace");
        // The object is built under the name marker, but the tests look for TempNavObjects(Clone):
        // a spawned copy is named after its prefab, whatever its builder called it.
        g->spawnObject = Prefab{"TempNavObjects", [](Scene& s) {
                                    GameObject* o = s.createObject("marker");
                                    o->setTag("noiseobject");
                                    return o;
                                }};
        blade = make("Blade");
        blade->setTag("giljotinklinga");
        blade->transform().setPosition({0, 5, 0});
        blade->addComponent<BoxCollider>()->setSize({1, 0.2f, 0.2f});
        blade->addComponent<Rigidbody>()->setIsKinematic(true);
    }
    // One full fall and rise, taking 0.2 s. The blade must leave the trigger again, since only a
    // fresh entry counts as another drop. Each run gives the physics time to carry out the move;
    // without the first, the second move would replace it and the blade would never fall.
    void drop() {
        blade->getComponent<Rigidbody>()->movePosition({0, 0, 0});
        run(0.1);
        blade->getComponent<Rigidbody>()->movePosition({0, 5, 0});
        run(0.1);
    }
    EnemyAIBrimla* brimla = nullptr;
    giljotinTrigger* g = nullptr;
    GameObject* blade = nullptr;
};

// The blade splits a coconut lying there once and shows the key; every drop alarms her and leaves a
// marker; the lever is out of use until 1.6 s after the drop (and the marker's old copy has gone).
TEST_F(Guillotine, TheBladeSplitsTheCoconutOnceAndEveryDropIsHeard) {
    g->coconutInPlace = true;
    g->coconut->setActive(true);
    // She starts in the middle of a search with time on her timer, so that the checks below can
    // tell values that were reset from ones that were never set.
    brimla->BrimlaSearching = true;
    brimla->timerSearch = 5;
    drop();
    EXPECT_FALSE(on(g->coconut));
    EXPECT_TRUE(on(g->deladCoconut));
    EXPECT_TRUE(on(g->keyShow));
    EXPECT_FALSE(g->coconutInPlace);
    EXPECT_TRUE(brimla->brimlaHearObject);
    EXPECT_FALSE(brimla->BrimlaSearching);
    EXPECT_EQ(brimla->timerSearch, 0);
    EXPECT_EQ(engine.scene().findAll("TempNavObjects(Clone)").size(), 1u);
    EXPECT_TRUE(g->spak->compareTag("Untagged")) << "the lever is spent while the blade is up";
    // The lever was still untagged 0.2 s after the drop began; this wait takes it well past the
    // 1.6 s after which it can be used again.
    run(2.2);
    EXPECT_TRUE(g->spak->compareTag("giljotinspak"));

    // Both results of the first drop are undone by hand, so whatever the second drop does shows up
    // afresh: the alarm must come back and the split coconut must not.
    brimla->brimlaHearObject = false;
    g->deladCoconut->setActive(false);
    drop();
    EXPECT_FALSE(on(g->deladCoconut)) << "nothing more to split";
    EXPECT_TRUE(brimla->brimlaHearObject) << "a later drop is heard too";
    run(2.2);
    // Two drops spawned two markers, yet one is left: the newer keeps the plain name, and the
    // earlier one, renamed with Old at its end, has been removed by now.
    EXPECT_EQ(engine.scene().findAll("TempNavObjects(Clone)").size(), 1u);
    EXPECT_EQ(engine.scene().findAll("TempNavObjects(Clone)Old").size(), 0u);
}

// ---- The attic's targets -----------------------------------------------------------------------------

TEST_F(Machines, ThreeTargetsHitUnlockTheAtticDoorOnce) {
    GameObject* gc = make("GameController");
    auto* p = gc->addComponent<PricktavlorVind>();
    p->door = make("AtticDoor");
    p->door->setTag("innerdoorLocked");
    p->doorLock = make("doorLock");
    p->doorLock->addComponent<Animation>()->addClip(ClipBuilder("tavelLockOpen", 0.5f).once());
    p->doorUnlockSound = hidden("doorUnlockSound");
    p->skjutplattorSound = hidden("skjutplattorSound");
    p->spawnAmmoButton = make("spawnAmmoButton");
    p->spawnAmmoButton->setTag("dooropener");
    // Pointers to the component's own fields, so the loop can fill the three numbered targets and
    // hit sounds by index. Writing through them sets the component directly.
    Ref<GameObject>* targets[] = {&p->Pricktavla1, &p->Pricktavla2, &p->Pricktavla3};
    Ref<GameObject>* hits[] = {&p->hitSound1, &p->hitSound2, &p->hitSound3};
    for (int i = 0; i < 3; i++) {
        const std::string n = std::to_string(i + 1);
        GameObject* t = make("Pricktavla" + n);
        t->setTag("target");
        auto* a = t->addComponent<Animation>();
        a->addClip(ClipBuilder("Skjutplatta" + n, 2.0f).loop());
        a->addClip(ClipBuilder("Skjutplatta" + n + "Dead", 0.4f).once());
        *targets[i] = t;
        *hits[i] = hidden("hitSound" + n);
    }
    // Counts targets from 0 while the clips are numbered from 1, so sliding(1) asks about
    // Skjutplatta2 on the second target. No time passes anywhere in this test, so each answer
    // shows what the last call started or stopped.
    auto sliding = [&](int i) { return (*targets[i])->getComponent<Animation>()->isPlaying("Skjutplatta" + std::to_string(i + 1)); };
    p->plattorAnimStart();
    EXPECT_TRUE(sliding(0) && sliding(1) && sliding(2));
    EXPECT_TRUE(on(p->skjutplattorSound));

    p->tavla2();
    p->tavla2();  // the same target again counts once
    EXPECT_EQ(p->skjutCounter, 1);
    EXPECT_FALSE(sliding(1));
    EXPECT_TRUE(on(p->hitSound2));
    EXPECT_TRUE(p->Pricktavla2->compareTag("Untagged"));
    // Stopping and restarting the slide is when a target already hit could wrongly come back to
    // life, so the second one is checked again after it.
    p->plattorAnimStop();
    p->plattorAnimStart();
    EXPECT_FALSE(sliding(1)) << "a hit target stays down";
    EXPECT_TRUE(sliding(0));
    EXPECT_TRUE(p->door->compareTag("innerdoorLocked"));

    // The hits come in the order 2, 1, 3, so the door must open on the number of different targets
    // hit and not on their order.
    p->tavla1();
    p->tavla3();
    EXPECT_EQ(p->skjutCounter, 3);
    EXPECT_TRUE(p->door->compareTag("innerdoorClosed")) << "the door button can open it now";
    EXPECT_TRUE(p->doorLock->getComponent<Animation>()->isPlaying("tavelLockOpen"));
    EXPECT_TRUE(on(p->doorUnlockSound));
    EXPECT_TRUE(p->spawnAmmoButton->compareTag("Untagged"));
    EXPECT_FALSE(sliding(0) || sliding(1) || sliding(2));
    EXPECT_FALSE(on(p->skjutplattorSound));
}

// ---- The steel door's plate and the iron maiden's lever -------------------------------------------------

TEST_F(Machines, AStoneOnThePlateUnlocksTheSteelDoorOnceAndThePlateGoes) {
    GameObject* plate = make("SkjutplattaDoor");
    auto* box = plate->addComponent<BoxCollider>();
    box->setSize({1, 1, 1});
    box->setIsTrigger(true);
    auto* s = plate->addComponent<SkjutplattaDoor>();
    s->steelDoor = make("SteelDoor");
    s->steelDoor->setTag("innerdoorLocked");
    s->lockDel1 = make("lockDel1");
    s->lockDel1->addComponent<Animation>()->addClip(ClipBuilder("skjutPlatta", 0.5f).once());
    s->lockDel2 = make("lockDel2");
    s->lockDel2->addComponent<Animation>()->addClip(ClipBuilder("skjutPlattaDel1", 0.5f).once());
    // A tracked reference that turns false once its object is destroyed. The raw pointers to the
    // plate and its component are left dangling by then, so nothing may be read through them after
    // the last wait.
    Ref<GameObject> plateRef = plate;
    // The leaf has a collider and a kinematic body just as the stone does and enters the same way,
    // so the plate can refuse it only by its identity. It stays inside while the stone arrives,
    // and the stone's entry must still be noticed.
    GameObject* leaf = make("Leaf");  // not a stone
    leaf->transform().setPosition({0, 5, 0});
    leaf->addComponent<BoxCollider>()->setSize({0.2f, 0.2f, 0.2f});
    leaf->addComponent<Rigidbody>()->setIsKinematic(true);
    GameObject* stone = make("StoneShoot(Clone)");
    stone->setTag("arrow");
    stone->transform().setPosition({0, 5, 0});
    stone->addComponent<SphereCollider>()->setRadius(0.1f);
    stone->addComponent<Rigidbody>()->setIsKinematic(true);
    // Both bodies start at a height of 5, clear of the plate, and this frame passes before either
    // moves, so their arrival is a true entry and not an overlap from the beginning.
    step();
    leaf->getComponent<Rigidbody>()->movePosition({0, 0, 0});
    run(0.1);
    EXPECT_TRUE(s->steelDoor->compareTag("innerdoorLocked")) << "only a stone slides the plate";
    stone->getComponent<Rigidbody>()->movePosition({0, 0, 0});
    run(0.1);
    EXPECT_TRUE(s->steelDoor->compareTag("innerdoorClosed"));
    EXPECT_TRUE(s->lockDel1->getComponent<Animation>()->isPlaying("skjutPlatta"));
    EXPECT_TRUE(s->lockDel2->getComponent<Animation>()->isPlaying("skjutPlattaDel1"));
    run(1.1);
    EXPECT_FALSE(plateRef) << "the plate's work is done";
}

// The lever's collider goes away with the pull, which keeps it from being pulled again meanwhile.
// It is still gone at 2.9 s and back by 3.1 s, which holds the wait to within 0.1 s of three
// seconds. One object serves as both doors because it carries both closing clips.
TEST_F(Machines, TheIronMaidensLeverShutsItAndComesBackAfterThreeSeconds) {
    GameObject* maiden = make("IronMaiden");
    auto* a = maiden->addComponent<Animation>();
    a->addClip(ClipBuilder("HDclose", 0.5f).once());
    a->addClip(ClipBuilder("VDclose", 0.5f).once());
    auto* t = make("Spak")->addComponent<tortyrtub>();
    t->Hdoor = maiden;
    t->Vdoor = maiden;
    t->tortyrSpak = make("tortyrSpak");
    t->tortyrSpak->addComponent<Animation>()->addClip(ClipBuilder("Spak", 1.0f).once());
    t->tortyrSpakCollider = make("tortyrSpakCollider");
    t->shootSpak();
    EXPECT_TRUE(t->tortyrSpak->getComponent<Animation>()->isPlaying("Spak"));
    EXPECT_FALSE(on(t->tortyrSpakCollider));
    run(2.9);
    EXPECT_FALSE(on(t->tortyrSpakCollider));
    run(0.2);
    EXPECT_TRUE(on(t->tortyrSpakCollider));
}

// ---- The code locks ---------------------------------------------------------------------------------

class CodeSafe : public Machines {
protected:
    // Fills the note and the display by index through pointers to the safe's numbered fields.
    // Every display slot starts with the Zero picture, which stands for an empty place, while the
    // note's four images start with no picture at all.
    CodeSafe() {
        door = make("CodeSafeDoor");
        door->addComponent<Animation>()->addClip(ClipBuilder("safedoorOpen", 1.0f).once());
        safe = door->addComponent<SafeLockController>();
        safe->safeDoor = door;
        safe->safeDoorSound = hidden("safeDoorSound");
        safe->Zero = picture("zero");
        ImagePtr* paper[] = {&safe->Texture1Paper, &safe->Texture2Paper, &safe->Texture3Paper, &safe->Texture4Paper};
        ImagePtr* shown[] = {&safe->Texture1, &safe->Texture2, &safe->Texture3, &safe->Texture4};
        Ref<GameObject>* notes[] = {&safe->Num1Paper, &safe->Num2Paper, &safe->Num3Paper, &safe->Num4Paper};
        Ref<GameObject>* slots[] = {&safe->Num1, &safe->Num2, &safe->Num3, &safe->Num4};
        for (int i = 0; i < 4; i++) {
            *paper[i] = picture("paper" + std::to_string(i + 1));
            *shown[i] = picture("digit" + std::to_string(i + 1));
            GameObject* note = make("note");
            note->addComponent<UIImage>();
            *notes[i] = note;
            GameObject* slot = make("slot");
            slot->addComponent<UIImage>()->sprite = safe->Zero;
            *slots[i] = slot;
        }
    }
    // Names matter here: paper1 and digit1 both have five letters before the number, and note and
    // display cut off exactly five to get the digit back.
    static ImagePtr picture(const std::string& name) {
        auto i = std::make_shared<Image>();
        i->name = name;
        return i;
    }
    // Reads the note as text, with a dash for each image that has no picture yet, so a note
    // showing paper3, paper1 and two blanks reads 31--.
    std::string note() const {
        std::string s;
        for (const Ref<GameObject>* n : {&safe->Num1Paper, &safe->Num2Paper, &safe->Num3Paper, &safe->Num4Paper}) {
            const ImagePtr& p = (*n)->getComponent<UIImage>()->sprite;
            s += p ? p->name.substr(5) : "-";
        }
        return s;
    }
    std::string display() const {
        std::string s;
        for (const Ref<GameObject>* n : {&safe->Num1, &safe->Num2, &safe->Num3, &safe->Num4}) {
            const ImagePtr& p = (*n)->getComponent<UIImage>()->sprite;
            // The comparison with Zero must come first: its name has only four letters, so taking
            // the part from the fifth position on would throw.
            s += p == safe->Zero ? "-" : p->name.substr(5);
        }
        return s;
    }
    void enter(int d) {
        if (d == 1) safe->setNum1();
        if (d == 2) safe->setNum2();
        if (d == 3) safe->setNum3();
        if (d == 4) safe->setNum4();
    }
    std::string codeText() const {
        std::string s;
        for (int d : safe->code()) s += std::to_string(d);
        return s;
    }
    bool opened() const { return door->getComponent<Animation>()->isPlaying("safedoorOpen"); }
    GameObject* door = nullptr;
    SafeLockController* safe = nullptr;
};

// The code is drawn at load from the run's seed (digits 1 to 4); the note shows it 1.2 s later.
TEST_F(CodeSafe, TheNoteShowsTheCodeDrawnForTheSeed) {
    step();
    const std::string code = codeText();
    for (char c : code) EXPECT_TRUE(c >= '1' && c <= '4') << code;
    EXPECT_EQ(note(), "----");
    run(1.25);
    EXPECT_EQ(note(), code) << "the note shows the drawn code";

    // The same seed draws the same code; drawing it takes nothing from the run's other draws.
    Engine again(makeConfig());
    addStandardServices(again);
    // The number is drawn from a copy of the generator, so the engine's own stays where it was.
    // After the safe has drawn its code, the engine's generator must give this same number; had
    // the safe used it, the sequence would have moved on.
    const int before = Random(again.random()).range(1, 1000000);
    auto* other = again.scene().createObject("CodeSafeDoor")->addComponent<SafeLockController>();
    // One frame lets the new safe draw its code before it is read.
    again.frame(1.0 / 60);
    std::string second;
    for (int d : other->code()) second += std::to_string(d);
    EXPECT_EQ(second, code);
    EXPECT_EQ(again.random().range(1, 1000000), before);
}

// A wrong code shows, clears 1.2 s after its fourth digit and opens nothing; a fifth press while it
// clears changes nothing; the right code opens the safe on its fourth digit, and after that every
// press is ignored.
TEST_F(CodeSafe, AWrongCodeDoesNothingTheRightOneOpens) {
    step();
    const auto code = safe->code();
    // Always another valid digit: 1 becomes 2, 3 becomes 4 and 4 wraps to 1. With the first three
    // digits right, only the last one can keep the safe shut.
    const int wrong = code[3] % 4 + 1;
    for (int i = 0; i < 3; i++) enter(code[i]);
    enter(wrong);
    EXPECT_FALSE(opened());
    EXPECT_EQ(display().size(), 4u);
    EXPECT_EQ(display().find('-'), std::string::npos);
    enter(code[0]);  // during the clearing
    EXPECT_EQ(display()[0], char('0' + code[0]));
    run(1.25);
    EXPECT_EQ(display(), "----");
    EXPECT_FALSE(safe->safeDoorOpen);

    // No time passes between these presses, so the safe has to open on the fourth digit itself and
    // not when the display clears.
    for (int d : code) enter(d);
    EXPECT_TRUE(safe->safeDoorOpen);
    EXPECT_TRUE(opened());
    EXPECT_TRUE(on(safe->safeDoorSound));
    run(1.25);
    EXPECT_EQ(display(), "----") << "the display clears after the right code too";
    enter(1);
    EXPECT_EQ(display(), "----") << "an open safe takes no more digits";
}

class DotBoard : public Machines {
protected:
    // Wires nine buttons to one board. Rows count from 0 and columns from 1, as the code's digits
    // do: button 5 gets row 5 / 3 = 1 and column 5 % 3 + 1 = 3. The array takes both from 0, so
    // press subtracts one from the column.
    DotBoard() {
        GameObject* ctl = make("DotCodeController");
        d = ctl->addComponent<DotCodeController>();
        d->tavla = make("tavla");
        d->tavla->addComponent<Animation>()->addClip(ClipBuilder("TavlaMove", 1.0f).once());
        Ref<GameObject>* dots[] = {&d->dot1, &d->dot2, &d->dot3, &d->dot4, &d->dot5, &d->dot6, &d->dot7, &d->dot8, &d->dot9};
        for (Ref<GameObject>* dot : dots) *dot = make("dot");
        Ref<GameObject>* buttons[] = {&d->UppButt1, &d->UppButt2, &d->UppButt3, &d->MittButt1, &d->MittButt2,
                                      &d->MittButt3, &d->NerButt1, &d->NerButt2, &d->NerButt3};
        for (int i = 0; i < 9; i++) {
            GameObject* b = make("button");
            b->addComponent<MeshRenderer>();
            auto* db = b->addComponent<dotButton>();
            db->board = ctl;
            db->row = i / 3;
            db->column = i % 3 + 1;
            *buttons[i] = b;
            button[i / 3][i % 3] = db;
        }
        step();
    }
    void press(int row, int column) { button[row][column - 1]->press(); }
    bool moved() const { return d->tavla->getComponent<Animation>()->isPlaying("TavlaMove"); }
    DotCodeController* d = nullptr;
    dotButton* button[3][3] = {};
};

// The clue shows one dot per row, the row's number; the board moves once when every row's choice is
// right; a wrong row keeps it shut; a pressed button turns red, its row's others white.
TEST_F(DotBoard, TheClueShowsTheCodeAndOnlyTheRightPatternMovesTheBoard) {
    const auto code = d->code();
    // The dots lie row by row, three to a row, so row 2 with number 1 is at index 2 * 3 + 1 - 1 =
    // 6, which is dot7.
    const Ref<GameObject>* dots[] = {&d->dot1, &d->dot2, &d->dot3, &d->dot4, &d->dot5, &d->dot6, &d->dot7, &d->dot8, &d->dot9};
    for (int r = 0; r < 3; r++)
        for (int k = 1; k <= 3; k++) EXPECT_EQ((*dots[r * 3 + k - 1])->activeSelf(), k == code[r]) << r << k;

    press(0, code[0]);
    press(1, code[1]);
    // Gives a different number within 1 to 3: 1 becomes 2, 2 becomes 3 and 3 wraps to 1.
    press(2, code[2] % 3 + 1);  // the bottom row wrong
    EXPECT_FALSE(moved());
    EXPECT_FALSE(d->CodeOK);
    auto colour = [&](int r, int k) { return button[r][k - 1]->getComponent<MeshRenderer>()->material().getColor("_Color"); };
    EXPECT_GT(colour(0, code[0]).r, 0.8f);
    EXPECT_LT(colour(0, code[0]).g, 0.2f) << "the chosen button is red";
    // The other two buttons of the row must be exactly white, so a colour left over from an
    // earlier choice would show.
    for (int k = 1; k <= 3; k++) {
        if (k != code[0]) {
            EXPECT_EQ(colour(0, k), Vec4(1, 1, 1, 1));
        }
    }

    press(2, code[2]);  // a row changes to a higher or lower number with one press
    EXPECT_TRUE(d->CodeOK);
    EXPECT_TRUE(moved());
    // Longer than the 1 s clip, so the board has stopped by the time the right button is pressed
    // again. If that press started the clip once more, it would be seen playing.
    run(1.2);
    press(2, code[2]);
    EXPECT_FALSE(moved()) << "the board moves once";
}

// The lowest set flag of a row is its choice, whatever higher flags are set beside it.
TEST_F(DotBoard, ARowKeepsItsLowestFlag) {
    // The flags are set directly, without the buttons, to put two choices in one row. With the
    // first flag unset, 2 is the lowest, so checkCode must take 2 as the row's choice and clear
    // the third flag.
    d->Upp2 = d->Upp3 = true;
    d->checkCode();
    EXPECT_EQ(d->UppDotsPlayer, 2);
    EXPECT_FALSE(d->Upp3);
}

}  // namespace
}  // namespace moat::test
