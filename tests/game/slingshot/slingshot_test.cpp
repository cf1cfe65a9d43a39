// The slingshot and its stones: the shot, the pause and the one reload after it, the icons by the
// stones carried; the stone's straight flight and what it does to what it strikes (heads, bodies,
// the sleeping old man, the crow's nest, a vase, the targets, the lever and the motion detector),
// thin plates and walls it must not pass through; the spawn areas and their cap; stones taken into
// the pocket with the hand button.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/scenes/house/wire_slingshot.h"
#include "engine/anim/animation.h"
#include "engine/anim/clip.h"
#include "engine/core/services.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/scene/gameobject.h"
#include "engine/ui/controls.h"
#include "game/enemies/crow.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "game/enemies/enemy_ai_grandpa.h"
#include "game/items/inventory_system.h"
#include "game/props/destroy_mot_dec.h"
#include "game/run/restart_real.h"
#include "game/weapons/slingshot.h"
#include "game/world/machinery.h"
#include "tests/game/items/items_fixture.h"
#include "tests/support/fixture.h"

namespace moat::test {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// The stone in flight as the house builds it, and the mark it leaves where it strikes.
Prefab firedStone() { return house::firedStoneTemplate(house::stoneHitTemplate()); }

// ---- The stone's flight and hits -----------------------------------------------------------------

class Flight : public EngineTest {
protected:
    Flight() {
        addStandardServices(engine);
        Scene::BuildScope scope(engine.scene());
        player = make("Player");
        player->transform().setPosition({0, 2, -1});
        gc = make("GameController");
        sleep = gc->addComponent<granpaKilledSleep>();
        her = make("BrimlaParent");
        herAi = her->addComponent<EnemyAIBrimla>();
        herAi->setEnabled(false);
        him = make("GranpaParent");
        himAi = him->addComponent<EnemyAIGrandpa>();
        himAi->setEnabled(false);
        crow = make("CrowParent");
        crowAi = crow->addComponent<CrowControl>();
        crowAi->setEnabled(false);
    }

    // A solid box (on its own kinematic body when `moving`, as the enemies' bones are).
    GameObject* solid(const std::string& name, const std::string& tag, Vec3 at, Vec3 size, bool kinematicBody = false,
                      GameObject* parent = nullptr) {
        Scene::BuildScope scope(engine.scene());
        GameObject* o = make(name, parent);
        o->setTag(tag);
        o->transform().setPosition(at);
        o->addComponent<BoxCollider>()->setSize(size);
        if (kinematicBody) o->addComponent<Rigidbody>()->setIsKinematic(true);
        return o;
    }
    GameObject* volume(const std::string& name, Vec3 at, Vec3 size) {
        Scene::BuildScope scope(engine.scene());
        GameObject* o = make(name);
        o->setLayer(kIgnoreRaycastLayer);
        o->transform().setPosition(at);
        auto* c = o->addComponent<BoxCollider>();
        c->setSize(size);
        c->setIsTrigger(true);
        return o;
    }
    // A stone volume bound to `call`, as the targets, the lever and the detector have.
    GameObject* stoneCall(const std::string& name, Vec3 at, Vec3 size, std::function<void()> call) {
        GameObject* o = volume(name, at, size);
        o->addComponent<stoneHitCall>()->call = std::move(call);
        return o;
    }
    // The old woman's build: her reach volume round the root, the head and the body on bones.
    void standHer(Vec3 at) {
        Scene::BuildScope scope(engine.scene());
        her->setTag("brimla");
        her->setLayer(kIgnoreRaycastLayer);
        her->transform().setPosition(at);
        her->addComponent<Rigidbody>()->setIsKinematic(true);
        auto* reach = her->addComponent<CapsuleCollider>();
        reach->setIsTrigger(true);
        reach->setRadius(2.5f);
        reach->setHeight(5.5f);
        reach->setCenter({0, 2.85f, 0});
        GameObject* body = solid("brimlaBone", "brimla", at + Vec3(0, 1.7f, 0), {0.8f, 3.4f, 0.76f}, true, her);
        GameObject* head = make("Bip01 Head", body);
        head->setTag("brimla");
        head->transform().setPosition(at + Vec3(0, 3.7f, 0));
        head->addComponent<SphereCollider>()->setRadius(0.3f);
        head->addComponent<Rigidbody>()->setIsKinematic(true);
    }
    GameObject* fire(Vec3 from, Vec3 dir = vec3::forward) {
        return engine.scene().instantiate(firedStone(), from, lookRotation(dir));
    }
    int traced(const std::string& part) {
        int n = 0;
        for (const std::string& l : engine.trace().lines()) n += l.find(part) != std::string::npos;
        return n;
    }

    GameObject *player, *gc, *her, *him, *crow;
    granpaKilledSleep* sleep;
    EnemyAIBrimla* herAi;
    EnemyAIGrandpa* himAi;
    CrowControl* crowAi;
};

// One thing in the stone's way, ten units ahead, and what the stone must have done to it.
struct HitCase {
    const char* name;
    float height;  // of the shot
    std::function<void(Flight&)> stand;
    std::function<void(Flight&)> expect;
};
void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

class Hits : public Flight, public ::testing::WithParamInterface<HitCase> {
public:
    // Test access for the table's lambdas.
    using Flight::fire;
    using Flight::solid;
    using Flight::standHer;
    using Flight::stoneCall;
    using Flight::traced;
    GameObject* herObj() { return her; }
    GameObject* himObj() { return him; }
    GameObject* crowObj() { return crow; }
    EnemyAIBrimla& woman() { return *herAi; }
    EnemyAIGrandpa& man() { return *himAi; }
    CrowControl& bird() { return *crowAi; }
    granpaKilledSleep& sofaGuard() { return *sleep; }
    GameObject* makeIt(const std::string& n, GameObject* p = nullptr) { return make(n, p); }
    Scene& sc() { return engine.scene(); }
    int calls = 0;
};

TEST_P(Hits, TheStoneDoesWhatItsTargetAsks) {
    const HitCase& c = GetParam();
    c.stand(*this);
    step();
    fire({0, c.height, 0});
    run(1.0);
    c.expect(*this);
}

// The thin volumes of the targets, the lever and the detector: 0.3 thick against 0.6 a step.
constexpr Vec3 kPlate{1.1f, 1.1f, 0.3f};
// Between two of the stone's places (every 0.6 from the start): only the way between them meets it.
constexpr float kPlateZ = 9.9f;

const HitCase kHits[] = {
    {"herHead", 3.7f, [](Flight& f) { static_cast<Hits&>(f).standHer({0, 0, 10}); },
     [](Flight& f) {
         auto& h = static_cast<Hits&>(f);
         EXPECT_TRUE(h.woman().hitByGun);
         EXPECT_FALSE(h.woman().getStunned) << "a head hit knocks down, it does not stun";
     }},
    {"herBody", 2.0f, [](Flight& f) { static_cast<Hits&>(f).standHer({0, 0, 10}); },
     [](Flight& f) {
         auto& h = static_cast<Hits&>(f);
         EXPECT_TRUE(h.woman().getStunned);
         EXPECT_FALSE(h.woman().hitByGun);
     }},
    // Past her, through the volume she hears and reaches with: nothing.
    {"pastHer", 2.0f, [](Flight& f) { static_cast<Hits&>(f).standHer({1.6f, 0, 10}); },
     [](Flight& f) {
         auto& h = static_cast<Hits&>(f);
         EXPECT_FALSE(h.woman().getStunned);
         EXPECT_FALSE(h.woman().hitByGun);
     }},
    {"hisHead", 1.0f,
     [](Flight& f) {
         auto& h = static_cast<Hits&>(f);
         h.solid("granpaBone", "granpa", {0, 0, 10.5f}, {0.8f, 0.8f, 0.76f}, true, h.himObj());
         h.solid("granpaHead", "granpa", {0, 1, 10}, {0.5f, 0.5f, 0.5f}, true, h.himObj());
     },
     [](Flight& f) {
         auto& h = static_cast<Hits&>(f);
         EXPECT_TRUE(h.man().hitByGun);
         EXPECT_FALSE(h.man().getStunned);
     }},
    {"hisBody", 1.0f,
     [](Flight& f) {
         auto& h = static_cast<Hits&>(f);
         h.solid("granpaBone", "granpa", {0, 1, 10}, {0.8f, 2.0f, 0.76f}, true, h.himObj());
     },
     [](Flight& f) {
         auto& h = static_cast<Hits&>(f);
         EXPECT_TRUE(h.man().getStunned);
         EXPECT_FALSE(h.man().hitByGun);
     }},
    // Asleep on the sofa: his head knocks him down and counts as killing him in his sleep.
    {"hisHeadAsleep", 1.0f,
     [](Flight& f) {
         auto& h = static_cast<Hits&>(f);
         GameObject* sofa = h.makeIt("SleepingGranpa");
         h.sofaGuard().GranpaSoffa = sofa;
         h.solid("granpaHeadSleep", "Untagged", {0, 1, 10}, {0.6f, 0.6f, 0.6f}, false, sofa);
     },
     [](Flight& f) {
         auto& h = static_cast<Hits&>(f);
         EXPECT_TRUE(h.man().hitByGun);
         EXPECT_EQ(h.traced("granpaKilledSleep"), 1);
         EXPECT_FALSE(h.sofaGuard().GranpaSoffa->activeSelf()) << "the sleeping figure gives way to his fall";
     }},
    // The sofa under him wakes him.
    {"hisSofa", 1.0f,
     [](Flight& f) {
         auto& h = static_cast<Hits&>(f);
         h.man().Sleepingtimer = 50;
         h.solid("GranpaSoffaBody", "granpasoffa", {0, 1, 10}, {3.6f, 0.6f, 1.0f});
     },
     [](Flight& f) {
         auto& h = static_cast<Hits&>(f);
         EXPECT_EQ(h.man().Sleepingtimer, 0);
         EXPECT_FALSE(h.man().hitByGun);
     }},
    {"crowNest", 1.0f,
     [](Flight& f) {
         auto& h = static_cast<Hits&>(f);
         h.solid("nest", "crownest", {0, 1, 10}, {1.2f, 1.5f, 0.4f}, false, h.crowObj());
     },
     [](Flight& f) { EXPECT_EQ(static_cast<Hits&>(f).traced("\"step\":\"dodge\""), 1) << "the crow dodges, once"; }},
    // The three bound volumes: each called once by one stone, however thin.
    {"target", 1.0f,
     [](Flight& f) {
         auto& h = static_cast<Hits&>(f);
         GameObject* gc = h.makeIt("Targets");
         auto* p = gc->addComponent<PricktavlorVind>();
         p->Pricktavla1 = h.makeIt("Pricktavla1");
         Ref<PricktavlorVind> pv = p;
         h.stoneCall("stoneHitCall", {0, 1, kPlateZ}, kPlate, [pv, &h] {
             h.calls++;
             if (pv) pv->tavla1();
         });
     },
     [](Flight& f) {
         auto& h = static_cast<Hits&>(f);
         EXPECT_EQ(h.calls, 1);
         EXPECT_EQ(h.traced("\"event\":\"target\""), 1);
     }},
    {"lever", 1.0f,
     [](Flight& f) {
         auto& h = static_cast<Hits&>(f);
         auto* t = h.makeIt("Spak")->addComponent<tortyrtub>();
         t->tortyrSpakCollider = h.makeIt("tortyrSpakCollider");
         Ref<tortyrtub> tr = t;
         h.stoneCall("stoneHitCall", {0, 1, kPlateZ}, kPlate, [tr, &h] {
             h.calls++;
             if (tr) tr->shootSpak();
         });
     },
     [](Flight& f) {
         auto& h = static_cast<Hits&>(f);
         EXPECT_EQ(h.calls, 1);
         EXPECT_EQ(h.traced("\"event\":\"ironMaiden\""), 1);
     }},
    {"detector", 1.0f,
     [](Flight& f) {
         auto& h = static_cast<Hits&>(f);
         auto* d = h.makeIt("MD1")->addComponent<DestroyMotDec>();
         d->Dec = h.makeIt("Dec");
         d->BrokenDec = h.makeIt("BrokenDec");
         d->BrokenDec->setActive(false);
         Ref<DestroyMotDec> md = d;
         h.stoneCall("stoneHitCall", {0, 1, kPlateZ}, kPlate, [md, &h] {
             h.calls++;
             if (md) md->destroyDec();
         });
     },
     [](Flight& f) {
         auto& h = static_cast<Hits&>(f);
         EXPECT_EQ(h.calls, 1);
         EXPECT_FALSE(h.sc().find("Dec")->activeSelf());
         EXPECT_TRUE(h.sc().find("BrokenDec")->activeSelf());
     }},
    // A thin wall stops it: nothing behind the wall hears of it.
    {"thinWall", 1.0f,
     [](Flight& f) {
         auto& h = static_cast<Hits&>(f);
         h.solid("Board", "Untagged", {0, 1, 10}, {2, 2, 0.05f});
         h.stoneCall("behind", {0, 1, 10.4f}, kPlate, [&h] { h.calls++; });
     },
     [](Flight& f) {
         auto& h = static_cast<Hits&>(f);
         EXPECT_EQ(h.calls, 0) << "the stone went through the board";
         EXPECT_EQ(h.traced("\"object\":\"Board\""), 1);
     }},
};

INSTANTIATE_TEST_SUITE_P(Stones, Hits, ::testing::ValuesIn(kHits),
                         [](const ::testing::TestParamInfo<HitCase>& i) { return std::string(i.param.name); });

TEST_F(Flight, AStoneFliesStraightAtItsSpeedAndIsGoneAfterThreeSecondsIfItStrikesNothing) {
    step();
    Ref<GameObject> stone = fire({0, 1, 0}, {1, 0, 0});
    run(1.0);
    ASSERT_TRUE(stone);
    EXPECT_NEAR(stone->transform().position().x, 30, 0.7);
    EXPECT_NEAR(stone->transform().position().y, 1, 1e-4) << "no drop: it flies straight";
    run(1.85);
    EXPECT_TRUE(stone);
    run(0.3);
    EXPECT_FALSE(stone);
}

TEST_F(Flight, WhereItStrikesThePuffStandsOnTheFaceAndTheStoneIsGone) {
    solid("Wall", "Untagged", {0, 1, 8}, {4, 4, 0.2f});
    step();
    Ref<GameObject> stone = fire({0, 1, 0});
    run(0.5);
    EXPECT_FALSE(stone);
    GameObject* fx = engine.scene().find("stoneHit(Clone)");
    ASSERT_NE(fx, nullptr);
    EXPECT_NEAR(fx->transform().position().z, 7.9f, 0.02f) << "on the wall's near face";
    const Vec3 up = fx->transform().rotation() * vec3::up;
    EXPECT_NEAR(up.z, -1, 1e-3) << "turned to face back along the shot";
}

TEST_F(Flight, AVaseIsPushedAwayFromThePlayer) {
    {
        Scene::BuildScope scope(engine.scene());
        GameObject* vase = make("Vase");
        vase->setTag("vas");
        vase->transform().setPosition({0, 1, 10});
        vase->addComponent<BoxCollider>()->setSize({0.5f, 0.9f, 0.5f});
        vase->addComponent<Rigidbody>()->setUseGravity(false);
    }
    step();
    fire({0, 1, 0});
    run(0.5);
    auto* body = engine.scene().find("Vase")->getComponent<Rigidbody>();
    EXPECT_GT(body->velocity().z, 1.0f) << "away from the player, who stands behind the shot";
    EXPECT_EQ(traced("\"hit\":\"vase\""), 1);
}

// ---- The slingshot -------------------------------------------------------------------------------

class Sling : public EngineTest {
protected:
    Sling() {
        addStandardServices(engine);
        Scene& s = engine.scene();
        Scene::BuildScope scope(s);
        gc = make("GameController");
        inv = gc->addComponent<InventorySystem>();
        sling = gc->addComponent<CheckSlingshot>();
        sling->GameController = gc;
        for (auto [field, name] : {std::pair{&CheckSlingshot::stone1Pic, "stone1Pic"}, {&CheckSlingshot::stone2Pic, "stone2Pic"},
                                   {&CheckSlingshot::stone3Pic, "stone3Pic"}, {&CheckSlingshot::SlingshotReady, "SlingshotReady"},
                                   {&CheckSlingshot::SlingshotNotReady, "SlingshotNotReady"}}) {
            GameObject* o = make(name);
            o->setActive(false);
            sling->*field = o;
        }
        button = make("shootButton");
        button->addComponent<Button>();
        auto* b = button->addComponent<shootSlingshotButton>();
        b->shootHolder = gc;
        button->setActive(false);
        sling->shootButton = button;
        held = make("slingshotHand");
        auto* a = held->addComponent<Animation>();
        a->addClip(ClipBuilder("slingshotShoot", 0.2f).once());
        a->addClip(ClipBuilder("slingshotReload", 0.2f).once());
        sling->slingshotAnim = held;
        GameObject* point = make("shootPoint");
        point->transform().setPosition({0, 1, 0});
        sling->shootPoint = point;
        sling->stone = firedStone();
    }
    void press() { button->getComponent<Button>()->onClick.invoke(); }
    bool on(const char* name) { return engine.scene().find(name)->activeSelf(); }
    int flying() { return static_cast<int>(engine.scene().findAll("StoneShoot(Clone)").size()); }

    GameObject *gc, *button, *held;
    InventorySystem* inv;
    CheckSlingshot* sling;
};

// Presses on a timeline with the slingshot in the hand: the stones left, the shots and the reloads.
struct Timeline {
    const char* name;
    float stones;
    std::vector<double> presses;
    float left;
    int shots;
    int reloads;
};
void PrintTo(const Timeline& t, std::ostream* os) { *os << t.name; }

class Presses : public Sling, public ::testing::WithParamInterface<Timeline> {};

TEST_P(Presses, OneShotPerPauseAndOneReloadWhenAStoneIsLeft) {
    const Timeline& c = GetParam();
    inv->handslingshot = true;
    sling->HowMuchStones = c.stones;
    sling->animPlayed = true;  // the stone in it was fitted when the slingshot was taken
    button->setActive(true);
    step();
    auto* a = held->getComponent<Animation>();
    int shots = 0, reloads = 0;
    bool wasReload = false;
    float before = sling->HowMuchStones;
    size_t next = 0;
    for (double t = 0; t < 4; t += kFrame) {
        if (next < c.presses.size() && t >= c.presses[next] - 1e-9) {
            if (button->activeInHierarchy()) press();
            next++;
        }
        step(kFrame);
        shots += sling->HowMuchStones < before;
        before = sling->HowMuchStones;
        const bool r = a->isPlaying("slingshotReload");
        reloads += r && !wasReload;
        wasReload = r;
    }
    EXPECT_FLOAT_EQ(sling->HowMuchStones, c.left);
    EXPECT_EQ(shots, c.shots);
    EXPECT_EQ(reloads, c.reloads);
}

INSTANTIATE_TEST_SUITE_P(
    Slingshot, Presses,
    ::testing::Values(
        // A press inside the pause is gone, not kept to fire by itself when the pause ends.
        Timeline{"pressInThePauseIsDropped", 3, {0, 0.5, 1.1}, 1, 2, 2},
        // Two left one: the next stone is fitted once, at 0.7 s, not again as the pause ends.
        Timeline{"oneReloadWithOneLeft", 2, {0}, 1, 1, 1},
        Timeline{"lastStoneNoReload", 1, {0, 1.5}, 0, 1, 0},
        Timeline{"threeInARow", 3, {0, 1.1, 2.2, 3.3}, 0, 3, 2}),
    [](const ::testing::TestParamInfo<Timeline>& i) { return std::string(i.param.name); });

TEST_F(Sling, ThePressGoesWhenTheSlingshotLeavesTheHand) {
    inv->handslingshot = true;
    sling->HowMuchStones = 2;
    sling->animPlayed = true;
    step();
    sling->shooting = true;
    step();
    ASSERT_EQ(flying(), 1);
    sling->shooting = true;  // during the pause
    step();
    inv->handslingshot = false;  // dropped
    run(1.5);
    sling->shooting = true;  // a press that reaches it anyway
    step();
    EXPECT_EQ(flying(), 1) << "only the first stone is in the air";
    EXPECT_FLOAT_EQ(sling->HowMuchStones, 1) << "no stone flies without the slingshot";
}

// The icons by the stones carried, with the slingshot in the hand and without.
TEST_F(Sling, TheIconsShowTheStonesAndTheLampShowsOnlyWithTheSlingshot) {
    struct Row {
        float stones;
        bool inHand;
        bool s1, s2, s3, ready, notReady;
    };
    const Row rows[] = {
        {0, true, false, false, false, false, true},  {1, true, true, false, false, true, false},
        {2, true, true, true, false, true, false},    {3, true, true, true, true, true, false},
        {2, false, true, true, false, false, false},  {0, false, false, false, false, false, false},
    };
    for (const Row& r : rows) {
        sling->HowMuchStones = r.stones;
        inv->handslingshot = r.inHand;
        step();
        SCOPED_TRACE(testing::Message() << r.stones << " stones, in hand " << r.inHand);
        EXPECT_EQ(on("stone1Pic"), r.s1);
        EXPECT_EQ(on("stone2Pic"), r.s2);
        EXPECT_EQ(on("stone3Pic"), r.s3);
        EXPECT_EQ(on("SlingshotReady"), r.ready);
        EXPECT_EQ(on("SlingshotNotReady"), r.notReady);
        if (r.stones == 0) {
            EXPECT_FALSE(button->activeSelf()) << "no fire button without a stone";
        }
    }
}

TEST_F(Sling, TakingTheSlingshotFitsAStoneOnceAndTheFirstStoneTakenLaterDoesToo) {
    auto* a = held->getComponent<Animation>();
    // Taken with one stone in the pocket: fitted at once, the button shown, and not fitted again.
    sling->HowMuchStones = 1;
    step();  // the stone was taken without the slingshot: nothing is fitted
    EXPECT_FALSE(a->isPlaying("slingshotReload"));
    inv->handslingshot = true;
    sling->reloadPickup();
    EXPECT_TRUE(a->isPlaying("slingshotReload"));
    EXPECT_TRUE(button->activeSelf());
    run(0.3);
    EXPECT_FALSE(a->isPlaying("slingshotReload")) << "fitted twice";
    // Fired empty: the slingshot waits; the next stone taken is fitted and brings the button back.
    press();
    run(1.2);
    EXPECT_FALSE(button->activeSelf());
    EXPECT_FLOAT_EQ(sling->HowMuchStones, 0);
    sling->reloadPickup();
    EXPECT_FALSE(a->isPlaying("slingshotReload")) << "nothing to fit";
    sling->HowMuchStones = 1;
    step();
    EXPECT_TRUE(a->isPlaying("slingshotReload"));
    EXPECT_TRUE(button->activeSelf());
}

// ---- Stones into the pocket -----------------------------------------------------------------------

class StonePocket : public HandRoom {
protected:
    StonePocket() {
        Scene::BuildScope scope(engine.scene());
        sling = controller->addComponent<CheckSlingshot>();
        sling->GameController = controller;
        full = make("CantCarryMoreText");
        full->setActive(false);
        pick->CantCarryMoreText = full;
    }
    CheckSlingshot* sling;
    GameObject* full;
};

TEST_F(StonePocket, ThreeStonesGoIntoThePocketWithoutTheHandAndTheFourthStays) {
    inv->handteddy = true;  // the hand holds something else
    for (int i = 1; i <= 4; i++) {
        Ref<GameObject> stone = standItem("Stone", "stone", 0);
        aim(0);
        step();
        EXPECT_TRUE(switchedOn("stoneText"));
        EXPECT_TRUE(switchedOn(pickUpButton));
        press();
        step();
        step();
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(sling->HowMuchStones, std::min(i, 3));
        EXPECT_EQ(static_cast<bool>(stone), i == 4) << "only the fourth stays where it lies";
        EXPECT_EQ(switchedOn(full), i == 4);
        EXPECT_EQ(switchedOn("stoneText"), i == 4) << "the name goes with the stone";
        if (stone) engine.scene().destroy(stone.get());
    }
    EXPECT_TRUE(inv->handteddy) << "the hand is not touched";
    // One fired: there is room for a stone again.
    sling->HowMuchStones -= 1;
    standItem("Stone", "stone", 0);
    step();
    press();
    step();
    EXPECT_FLOAT_EQ(sling->HowMuchStones, 3);
}

// ---- The spawn areas -----------------------------------------------------------------------------

class Spawner : public EngineTest {};

TEST_F(Spawner, AnAreaLaysAStoneAfterItsFirstWaitThenEachTimerAndNoMoreThanThree) {
    addStandardServices(engine);
    Scene& s = engine.scene();
    GameObject* area;
    StoneSpawner* sp;
    {
        Scene::BuildScope scope(s);
        area = make("SS1");
        sp = area->addComponent<StoneSpawner>();
        sp->stone = Prefab{"SS1Stone", [](Scene& sc) {
                               GameObject* o = sc.createObject("SS1Stone");
                               o->setTag("stone");
                               return o;
                           }};
        sp->center = {10, 0.3f, -25};
        sp->size = {3, 0, 3};
        sp->timerStart = 5;
        sp->timer = 60;
    }
    auto count = [&] { return static_cast<int>(s.findAll("SS1Stone(Clone)").size()); };
    run(4.9, 0.1);
    EXPECT_EQ(count(), 0);
    run(0.2, 0.1);
    EXPECT_EQ(count(), 1);
    run(59.8, 0.1);
    EXPECT_EQ(count(), 1);
    run(0.2, 0.1);
    EXPECT_EQ(count(), 2);
    run(120, 0.1);
    EXPECT_EQ(count(), 3) << "a fourth lying stone is one too many";
    for (GameObject* st : s.findAll("SS1Stone(Clone)")) {
        const Vec3 p = st->transform().position();
        EXPECT_LE(std::fabs(p.x - 10), 3.0f);
        EXPECT_FLOAT_EQ(p.y, 0.3f);
        EXPECT_LE(std::fabs(p.z + 25), 3.0f);
    }
    // One taken: the area lays another at its next time.
    s.destroy(s.find("SS1Stone(Clone)"));
    run(60, 0.1);
    EXPECT_EQ(count(), 3);
    // Hidden, it lays nothing.
    s.destroy(s.find("SS1Stone(Clone)"));
    area->setActive(false);
    run(130, 0.1);
    EXPECT_EQ(count(), 2);
}

}  // namespace
}  // namespace moat::test
