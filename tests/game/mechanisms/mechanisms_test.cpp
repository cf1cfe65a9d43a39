// The small moving parts on their own: the revolving bookcase, the cog, the tunnel's slab, the board and
// the chain that come down, the beam lock, the platforms, the ball catcher, the screwed plates, the
// sliding tiles, and the pressure plate with its sliding door.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/anim/clip.h"
#include "engine/audio/audio.h"
#include "engine/core/services.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene.h"
#include "game/world/mechanisms.h"
#include "tests/support/fixture.h"

namespace moat::test {
namespace {

class Mechanisms : public EngineTest {
protected:
    Mechanisms() { addStandardServices(engine); }

    // A collider of that tag (and name) for a volume's events.
    Collider& passer(const std::string& tag, const std::string& name = "passer") {
        Scene::BuildScope scope(engine.scene());
        GameObject* o = make(name);
        o->setTag(tag);
        o->transform().setPosition({-100, -100, -100});
        return *o->addComponent<BoxCollider>();
    }
    GameObject* hidden(const std::string& name) {
        GameObject* o = make(name);
        o->setActive(false);
        return o;
    }
    static AudioClipPtr clip() { return makeClip("click", std::vector<float>(480, 0.1f), 48000); }
    int traced(const std::string& part) {
        int n = 0;
        for (const std::string& l : engine.trace().lines()) n += l.find(part) != std::string::npos;
        return n;
    }
    static bool shown(const Ref<GameObject>& o) { return o && o->activeSelf(); }
};

// ---- The revolving bookcase ---------------------------------------------------------------------

// A press turns it and sounds from 1 s to 12 s; presses meanwhile are ignored; at 12 s it can turn
// again.
TEST_F(Mechanisms, TheBookcaseTurnsOnceAPressAndRefusesPressesForTwelveSeconds) {
    GameObject* door = make("snurrDoor");
    door->addComponent<Animation>()->addClip(
        ClipBuilder(snurrDoorControll::kClip, 12.0f).once().rotation("", {{0, {0, 0, 0}}, {12, {0, 180, 0}}}));
    auto* c = make("snurrDoorControll")->addComponent<snurrDoorControll>();
    c->snurrDoor = door;
    c->snurrDoorLjud = hidden("snurrDoorLjud");
    step();

    c->playerClickButton();
    EXPECT_TRUE(door->getComponent<Animation>()->isPlaying(snurrDoorControll::kClip));
    EXPECT_FALSE(shown(c->snurrDoorLjud)) << "the catch lets go in silence";
    run(1.05);
    EXPECT_TRUE(shown(c->snurrDoorLjud));
    struct Press {
        double after;  // seconds since the first press
        bool turns;
    };
    const Press presses[] = {{2.0, false}, {11.9, false}, {12.1, true}};
    double now = 1.05;
    for (const Press& p : presses) {
        run(p.after - now);
        now = p.after;
        const int before = traced("\"bookcase\",\"state\":\"turning\"");
        c->playerClickButton();
        EXPECT_EQ(traced("\"bookcase\",\"state\":\"turning\"") - before, p.turns ? 1 : 0)
            << "a press " << p.after << " s after";
        if (p.after == 11.9) {
            run(0.15);
            now += 0.15;
            EXPECT_FALSE(c->doorSnurrar);
            EXPECT_FALSE(shown(c->snurrDoorLjud)) << "silent once it stands still";
        }
    }
}

// ---- The cog ------------------------------------------------------------------------------------

// Each call turns it for 1.16 s at its speed, and it always stands at (0, -90, z). A call while it
// turns gives it 1.16 s from then: the first call's end does not stop the second turn early.
TEST_F(Mechanisms, TheCogTurnsForItsTimeAfterEachCall) {
    auto* k = make("Kugg")->addComponent<kuggSpin>();
    k->speed = 100;
    step();
    EXPECT_NEAR(k->transform().eulerAngles().y, 270, 0.01f) << "turned (0, -90, z) from the first frame";
    struct Case {
        double secondCallAfter;  // < 0: none
        float turned;            // degrees in all
    };
    const Case cases[] = {{-1, 116}, {0.5, 166}, {2.0, 232}};
    for (const Case& c : cases) {
        k->z = 0;
        k->spinnTimer();
        if (c.secondCallAfter >= 0) {
            run(c.secondCallAfter);
            k->spinnTimer();
        }
        run(3.0);
        SCOPED_TRACE(c.secondCallAfter);
        EXPECT_NEAR(k->z, c.turned, 2.0f);
        EXPECT_FALSE(k->startSpinn);
        const Quat want = euler(0, -90, k->z);
        EXPECT_NEAR(std::fabs(glm::dot(k->transform().rotation(), want)), 1.0f, 1e-4f);
    }
}

// ---- The tunnel's slab --------------------------------------------------------------------------

// Only the player moves it, once: its clip plays, its sound sounds, its body lets the player through,
// and 20 s later it is gone.
TEST_F(Mechanisms, TheTunnelSlabMovesOnceForThePlayerAndIsGoneTwentySecondsLater) {
    GameObject* slab = make("TunnelLock");
    auto* solid = slab->addComponent<BoxCollider>();
    slab->addComponent<Animation>()->addClip(
        ClipBuilder(moveTunnellock::kClip, 3).once().position("", {{0, {0, 0, 0}}, {3, {2.7f, 0, 0}}}));
    slab->addComponent<AudioSource>();
    auto* m = slab->addComponent<moveTunnellock>();
    m->ObjectLjud = clip();
    Ref<GameObject> ref(slab);
    Collider& rat = passer("Untagged");
    Collider& player = passer("Player");
    step();

    m->onTriggerEnter(rat);
    EXPECT_FALSE(m->LockMoved);
    m->onTriggerEnter(player);
    EXPECT_TRUE(m->LockMoved);
    EXPECT_TRUE(slab->getComponent<Animation>()->isPlaying(moveTunnellock::kClip));
    EXPECT_TRUE(engine.service<Physics>().getIgnoreCollision(*solid, player)) << "he passes through it";
    m->onTriggerEnter(player);
    EXPECT_EQ(traced("\"tunnelLock\""), 1) << "it moves once";
    run(19.8);
    EXPECT_TRUE(ref);
    run(0.4);
    EXPECT_FALSE(ref) << "gone at 20 s";
}

// ---- The board and the chain --------------------------------------------------------------------

// The board is torn down by the player's first coming only: let go, pushed down, sounding, and gone
// 5 s later. The chain only drops.
TEST_F(Mechanisms, TheBoardComesDownOnceAndTheChainDrops) {
    GameObject* board = make("rivNerTavla");
    board->transform().setPosition({0, 10, 0});
    board->addComponent<BoxCollider>()->setSize({0.1f, 2, 2});
    auto* rb = board->addComponent<Rigidbody>();
    rb->setIsKinematic(true);
    rb->setUseGravity(false);
    board->addComponent<AudioSource>();
    auto* t = board->addComponent<rivNerTavla>();
    t->pushPower = 4;
    t->pushSound = clip();
    GameObject* chain = make("rivNerObject");
    auto* chainBody = chain->addComponent<Rigidbody>();
    chainBody->setIsKinematic(true);
    auto* o = chain->addComponent<rivNerObject>();
    o->rb = chainBody;
    Ref<GameObject> ref(board);
    Collider& rat = passer("Untagged");
    Collider& player = passer("Player");
    step();

    t->onTriggerEnter(rat);
    o->onTriggerEnter(rat);
    EXPECT_TRUE(rb->isKinematic());
    EXPECT_TRUE(chainBody->isKinematic());
    t->onTriggerEnter(player);
    o->onTriggerEnter(player);
    EXPECT_FALSE(rb->isKinematic());
    EXPECT_FALSE(chainBody->isKinematic());
    step();
    EXPECT_LT(rb->velocity().y, -0.5f) << "pushed along its own down axis";
    t->onTriggerEnter(player);
    EXPECT_EQ(traced("\"board\""), 1);
    run(4.8);
    EXPECT_TRUE(ref);
    run(0.4);
    EXPECT_FALSE(ref) << "gone 5 s after";
}

// ---- The beam lock ------------------------------------------------------------------------------

// The weight on its place swings the beam up and takes its collider away; taken off, the beam falls
// back and blocks again. Only the weight counts.
TEST_F(Mechanisms, TheBeamFollowsItsWeight) {
    GameObject* beam = make("BalkLock");
    auto* b = beam->addComponent<balkLockWeight>();
    b->speedUp = 3;
    b->speedDown = 5;
    b->wipZ = 75;
    b->balkCollider = make("balkCollider");
    GameObject* weight = make("balkWeight");
    auto* weightBox = weight->addComponent<BoxCollider>();
    auto* place = make("balkWeightPlace")->addComponent<balkWeightPlace>();
    place->balkLock = beam;
    place->weight = weight;
    Collider& crate = passer("Untagged", "crate");
    step();

    struct Case {
        Collider* what;
        bool enters;
        bool up;
    };
    const Case cases[] = {
        {&crate, true, false}, {weightBox, true, true}, {&crate, false, true}, {weightBox, false, false}};
    for (const Case& c : cases) {
        if (c.enters) place->onTriggerEnter(*c.what);
        else place->onTriggerExit(*c.what);
        run(3.0);
        SCOPED_TRACE(testing::Message() << c.what->gameObject().name() << (c.enters ? " on" : " off"));
        EXPECT_EQ(b->WeightInPlace, c.up);
        EXPECT_NEAR(beam->transform().eulerAngles().z, c.up ? 75 : 0, 0.5f);
        EXPECT_EQ(shown(b->balkCollider), !c.up);
    }
}

// ---- Platforms ----------------------------------------------------------------------------------

// The platform goes to its first point, waits there, goes on to the next and back to the first; its
// sound shows while it moves. Not automatic, it stays at the first point. A platform without points
// stays where it is.
TEST_F(Mechanisms, TheMovingPlatformGoesPointToPointAndWaitsAtEach) {
    GameObject* p = make("MovingPlatform");
    auto* m = p->addComponent<MovingPlatform>();
    m->points = {{0, 0, 0}, {4, 0, 0}};
    m->speed = 2;
    m->delay_time = 1;
    m->soundHolder = hidden("sound");
    GameObject* still = make("still");
    still->transform().setPosition({1, 2, 3});
    auto* s = still->addComponent<MovingPlatform>();
    s->automatic = false;
    GameObject* lazy = make("lazy");
    auto* l = lazy->addComponent<MovingPlatform>();
    l->points = {{0, 0, 1}, {4, 0, 1}};
    l->automatic = false;
    // A short first frame: the tolerance comes from the physics step, not from this frame.
    step(0.001);
    run(0.5);
    EXPECT_EQ(p->transform().position(), Vec3(0, 0, 0));
    EXPECT_FALSE(shown(m->soundHolder));
    run(0.6);  // past the wait
    EXPECT_TRUE(shown(m->soundHolder)) << "sounds while it moves";
    EXPECT_EQ(m->point_number, 1);
    run(2.2);  // 4 units at 2 a second
    EXPECT_EQ(p->transform().position(), Vec3(4, 0, 0)) << "snaps onto its point";
    EXPECT_FALSE(shown(m->soundHolder));
    run(3.3);
    EXPECT_EQ(m->point_number, 0) << "after the last point, the first";
    EXPECT_EQ(p->transform().position(), Vec3(0, 0, 0));
    EXPECT_EQ(lazy->transform().position(), Vec3(0, 0, 1)) << "not automatic: it stays";
    EXPECT_EQ(still->transform().position(), Vec3(1, 2, 3)) << "no points: nowhere to go";
}

// The player standing on it rides along; stepping off puts him back at the root with his scale. Only
// the object named "Player" rides.
TEST_F(Mechanisms, PlatformsCarryThePlayerAndLetHimGoWithHisScale) {
    for (bool spinning : {false, true}) {
        SCOPED_TRACE(spinning ? "spinning" : "moving");
        GameObject* p = make("platform");
        p->transform().setLocalScale({2, 1, 2});
        Collider& player = passer("Player", "Player");
        Collider& crate = passer("Untagged", "crate");
        player.transform().setLocalScale(Vec3(1.547847f));
        Behaviour* rider = spinning ? static_cast<Behaviour*>(p->addComponent<SpinningPlatform>())
                                    : static_cast<Behaviour*>(p->addComponent<MovingPlatform>());
        rider->onTriggerStay(crate);
        EXPECT_EQ(crate.transform().parent(), nullptr);
        rider->onTriggerStay(player);
        rider->onTriggerStay(player);
        EXPECT_EQ(player.transform().parent(), &p->transform());
        p->transform().setPosition({3, 0, 0});
        EXPECT_NEAR(player.transform().position().x, -97, 1e-3f) << "carried along";
        rider->onTriggerExit(player);
        EXPECT_EQ(player.transform().parent(), nullptr);
        EXPECT_EQ(player.transform().localScale(), Vec3(1.547847f)) << "his own scale, never a flat one";
        engine.scene().destroy(&player.gameObject());
        engine.scene().destroy(&crate.gameObject());
        step();
    }
}

// ---- The ball catcher ---------------------------------------------------------------------------

// A ball that falls in is put back at its spawn point, at rest; anything else is left alone.
TEST_F(Mechanisms, TheCatcherPutsTheBallBackAtRest) {
    GameObject* spawn = make("kuggSpawnPoint");
    spawn->transform().setPosition({5, 1, 5});
    auto* c = make("SafeSpawnKugg")->addComponent<SafeSpawnKugg>();
    c->SpawnPoint = spawn;
    Collider& ball = passer("kugg", "Kugg");
    auto* rb = ball.gameObject().addComponent<Rigidbody>();
    rb->setUseGravity(false);
    Collider& crate = passer("Untagged", "crate");
    step();
    rb->setVelocity({3, -4, 0});
    c->onTriggerEnter(crate);
    EXPECT_EQ(crate.transform().position(), Vec3(-100, -100, -100));
    c->onTriggerEnter(ball);
    EXPECT_EQ(ball.transform().position(), Vec3(5, 1, 5));
    EXPECT_EQ(rb->velocity(), Vec3(0, 0, 0)) << "it must not roll off its rack at once";
}

// ---- Screwed plates -----------------------------------------------------------------------------

// Each press of the screwdriver's button takes out the next screw (gone 0.8 s later); the plate falls
// 1 s after its last screw, and not before.
TEST_F(Mechanisms, ScrewedPlatesFallOneSecondAfterTheirLastScrew) {
    for (int screws : {2, 4}) {
        SCOPED_TRACE(screws);
        GameObject* plate = make("plate");
        auto* rb = plate->addComponent<Rigidbody>();
        rb->setIsKinematic(true);
        Ref<GameObject> s[4];
        if (screws == 2) {
            auto* p = plate->addComponent<skruvplatta>();
            p->Screw1 = s[0] = make("s1");
            p->Screw2 = s[1] = make("s2");
        } else {
            auto* p = plate->addComponent<skruvplattaOutside>();
            p->Screw1 = s[0] = make("s1");
            p->Screw2 = s[1] = make("s2");
            p->Screw3 = s[2] = make("s3");
            p->Screw4 = s[3] = make("s4");
        }
        auto* button = make("button")->addComponent<skruvButton>();
        button->plate = plate;
        step();
        const int before = traced("\"screwOut\"");
        for (int i = 0; i < screws; i++) {
            button->unscrewNext();
            run(0.7);
            EXPECT_TRUE(s[i]) << "screw " << i + 1 << " still there at 0.7 s";
            run(0.2);
            EXPECT_FALSE(s[i]) << "screw " << i + 1 << " out";
            EXPECT_TRUE(rb->isKinematic()) << "held while a screw is in, or for a second after the last";
        }
        run(0.2);  // 1.1 s after the last press
        EXPECT_FALSE(rb->isKinematic()) << "fallen";
        button->unscrewNext();  // nothing left to take out
        EXPECT_EQ(traced("\"screwOut\"") - before, screws) << "one screw a press";
    }
}

// ---- The sliding tiles --------------------------------------------------------------------------

// The tile slides into the first free neighbour in the order above, right, below, left; with none
// free it stays. Each side is free only once every piece that touched it has left.
TEST_F(Mechanisms, ATileSlidesIntoTheFirstFreeNeighbour) {
    struct Case {
        bool up, right, down, left;  // occupied
        Vec3 moved;
    };
    const Case cases[] = {
        {false, false, false, false, {0, 0, -0.5f}}, {true, false, false, false, {-0.5f, 0, 0}},
        {true, true, false, false, {0, 0, 0.5f}},    {true, true, true, false, {0.5f, 0, 0}},
        {true, true, true, true, {0, 0, 0}},         {false, true, true, true, {0, 0, -0.5f}},
        {true, false, true, true, {-0.5f, 0, 0}},
    };
    GameObject* tile = make("Platta");
    auto* t = tile->addComponent<plattaflyttas>();
    GameObject* v[4] = {make("TriggerU"), make("TriggerH"), make("TriggerN"), make("TriggerV")};
    v[0]->addComponent<TriggerU>()->plattaU = tile;
    v[1]->addComponent<TriggerH>()->plattaH = tile;
    v[2]->addComponent<TriggerN>()->plattaN = tile;
    v[3]->addComponent<TriggerV>()->plattaV = tile;
    Collider& piece = passer("platta", "piece");
    Collider& other = passer("platta", "other");
    Collider& hand = passer("Player");
    step();
    auto enter = [&](int side, Collider& c) { v[side]->getComponents<Behaviour>()[0]->onTriggerEnter(c); };
    auto leave = [&](int side, Collider& c) { v[side]->getComponents<Behaviour>()[0]->onTriggerExit(c); };
    for (const Case& c : cases) {
        const bool occupied[] = {c.up, c.right, c.down, c.left};
        for (int side = 0; side < 4; side++)
            if (occupied[side]) enter(side, piece);
        tile->transform().setLocalPosition({0, 0, 0});
        t->MovePlatta();
        SCOPED_TRACE(testing::Message() << c.up << c.right << c.down << c.left);
        EXPECT_EQ(tile->transform().localPosition(), c.moved);
        for (int side = 0; side < 4; side++)
            if (occupied[side]) leave(side, piece);
    }
    // Two pieces on one side: it is free when both have gone; a hand is no piece.
    enter(0, piece);
    enter(0, other);
    enter(1, hand);
    leave(0, piece);
    EXPECT_FALSE(t->Upp);
    leave(0, other);
    EXPECT_TRUE(t->Upp);
    EXPECT_TRUE(t->H);
}

// ---- The pressure plate and the sliding door ----------------------------------------------------

class PlateDoor : public Mechanisms {
protected:
    PlateDoor() {
        leaf = make("doorSlide");
        leaf->transform().setPosition({18, -4, 6});
        leaf->addComponent<AudioSource>()->setClip(clip());
        door = leaf->addComponent<doorSlide>();
        plate = make("tryckplatta")->addComponent<tryckplatta>();
        plate->slideDoor = leaf;
        plate->soundHolder = leaf;
        step();
    }
    float x() const { return leaf->transform().position().x; }
    GameObject* leaf;
    doorSlide* door;
    tryckplatta* plate;
};

// It starts closed; pressed it opens at 3 a second and stops exactly open; released half way it
// slides back and stops exactly closed. Its grinding starts at each change and stops once at each end.
TEST_F(PlateDoor, OpensWhilePressedAndClosesWhenReleasedHalfWay) {
    EXPECT_FLOAT_EQ(x(), doorSlide::kClosedX);
    Collider& player = passer("Player");
    Collider& rat = passer("Untagged");
    plate->onTriggerEnter(rat);
    run(0.5);
    EXPECT_FLOAT_EQ(x(), doorSlide::kClosedX) << "only the player presses it";
    plate->onTriggerEnter(player);
    EXPECT_TRUE(door->startsound);
    run(0.7);
    EXPECT_NEAR(x(), doorSlide::kClosedX - 2.1f, 0.06f);
    plate->onTriggerExit(player);  // half way
    run(0.4);
    EXPECT_GT(x(), doorSlide::kClosedX - 2.1f) << "sliding back";
    run(1.0);
    EXPECT_FLOAT_EQ(x(), doorSlide::kClosedX) << "stops exactly closed";
    EXPECT_TRUE(door->maxV);
    EXPECT_TRUE(door->stopsound);
    plate->onTriggerEnter(player);
    run(2.0);
    EXPECT_FLOAT_EQ(x(), doorSlide::kOpenX) << "stops exactly open, however long the frames";
    EXPECT_TRUE(door->maxH);
}

// The iron weight on the plate keeps the door open: the player's coming and going changes nothing.
TEST_F(PlateDoor, TheIronWeightKeepsItOpen) {
    plate->ironKlumpOnPlace = true;
    Collider& player = passer("Player");
    run(2.0, 0.1);
    EXPECT_FLOAT_EQ(x(), doorSlide::kOpenX);
    plate->onTriggerEnter(player);
    plate->onTriggerExit(player);
    run(1.0);
    EXPECT_FLOAT_EQ(x(), doorSlide::kOpenX);
    EXPECT_EQ(traced("\"pressurePlate\""), 0);
}

}  // namespace
}  // namespace moat::test
