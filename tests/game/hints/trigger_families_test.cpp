// The scripted volumes as one table: for each family, what a run of enter, stay and exit events from
// bodies of a given tag (or name) leaves behind. Only the player's body (and for the niche, the teddy)
// sets anything; every other tag leaves the volume as it was.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/physics/physics.h"
#include "game/core/names.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "game/enemies/enemy_eye.h"
#include "game/props/bastu_trigger.h"
#include "game/props/collision_filters.h"
#include "game/props/hide_darkness.h"
#include "game/props/hide_not_touch_trigger.h"
#include "game/props/teddy_fades.h"
#include "game/props/teddy_in_vagga.h"
#include "game/run/player_caught.h"
#include "game/props/skull_trigger.h"
#include "game/props/trigger_bastu.h"
#include "tests/game/hints/hints_fixture.h"
#include "tests/support/scene_query.h"

namespace moat {
namespace {

// Each value stands for one of the three trigger callbacks; deliver makes the match.
enum class Ev { Enter, Stay, Exit };

// With an empty name the body is called after its tag, so "brimla" gives "brimlaBody". A name is
// written out only where a filter goes by it, as with "Water".
struct Event {
    Ev ev;
    const char* tag;
    const char* name = "";  // the body's name, when it matters
};

// The expected state is plain text, compared whole with what the family's state function returns,
// so a side effect on any part of it fails the row.
struct FamilyCase {
    const char* family;
    std::vector<Event> events;
    const char* after;  // the family's state once the events are delivered
    const char* label;
};

// Every test gets a fresh copy of all the families, though it drives only one or two of them, so
// no row depends on another. Tests written with TEST_F share this setup but have no parameter and
// must not call GetParam.
class TriggerFamilies : public test::HintsTest, public ::testing::WithParamInterface<FamilyCase> {
protected:
    // The volume receives the events; the function reads the result from the objects it acts on,
    // at the moment it is called.
    struct Family {
        Behaviour* volume;
        std::function<std::string()> state;
    };

    TriggerFamilies() {
        // The cellar skull on its shelf, held until the player passes beneath.
        GameObject* skull = make("Skull");
        skull->addComponent<SphereCollider>();
        // Kinematic keeps gravity off the skull, which is what the state reports as "held"; the
        // trigger has to release it for "loose".
        skull->addComponent<Rigidbody>()->setIsKinematic(true);
        auto* st = make("skullTrigger")->addComponent<skullTrigger>();
        st->skull = skull;
        // The pointers are captured by value because the local variables are gone once the
        // constructor returns, while the function is called later from the test.
        add("skullTrigger", st, [st, skull] {
            const bool held = skull->getComponent<Rigidbody>()->isKinematic();
            return std::string(st->skullFallen ? "fallen" : "waiting") + (held ? "/held" : "/loose");
        });

        // The sauna's steam: off until the doorway volume, on until the one outside it.
        GameObject* steamOff = hidden("bastuSteamOff");
        auto* on = make("TriggerBastuOn")->addComponent<TriggerBastuOn>();
        on->bastuSteam = steamOff;
        add("TriggerBastuOn", on, [steamOff] { return std::string(steamOff->activeSelf() ? "steam" : "none"); });
        // Each steam volume has its own steam object in the opposite starting state, hidden for
        // the one that turns it on and shown for the one that turns it off. A volume that does
        // nothing therefore cannot pass.
        GameObject* steamOn = make("bastuSteamOn");
        auto* off = make("TriggerBastuOff")->addComponent<TriggerBastuOff>();
        off->bastuSteam = steamOn;
        add("TriggerBastuOff", off, [steamOn] { return std::string(steamOn->activeSelf() ? "steam" : "none"); });

        // A trap's frame and the volume in front of it.
        GameObject* trap = make("trap");
        // The frame is kept apart from the volume in front of it. Events go to the volume, but the
        // state asks whether the frame still blocks the body.
        trapCollider = trap->addComponent<BoxCollider>();
        auto* ic = make("ignoreCollider")->addComponent<ignoreCollider>();
        ic->trap = trap;
        add("ignoreCollider", ic, [this] { return touching(*trapCollider); });

        // A solid object with a volume of its own that lets some things through.
        GameObject* gate = make("passable");
        // Two boxes sit on one object: this one blocks and the next is the trigger. The state
        // watches the blocking one, since a trigger holds nobody back in any case.
        gateSolid = gate->addComponent<BoxCollider>();
        auto* volume = gate->addComponent<BoxCollider>();
        volume->setIsTrigger(true);
        auto* ico = gate->addComponent<ignoreCollisionObject>();
        add("ignoreCollisionObject", ico, [this] { return touching(*gateSolid); });

        // The old woman and her eyes, held still: only the volumes write into them here.
        GameObject* brimla = make(names::kBrimlaParent);
        ai = brimla->addComponent<EnemyAIBrimla>();
        // Disabled before the first step, so the values read later can come only from the volumes.
        ai->setEnabled(false);
        GameObject* eyes = make(names::kBrimlaEyes);
        eye = eyes->addComponent<EnemyEye>();
        eye->setEnabled(false);
        auto* dark = make("HideDarkness")->addComponent<HideDarkness>();
        dark->brimlaEye = eyes;
        add("HideDarkness", dark, [this] {
            // Cut to whole numbers so that the text is short and exact: a range of 65 and an angle
            // of 45 read "65/45".
            return std::to_string(static_cast<int>(eye->seeRange)) + "/" + std::to_string(static_cast<int>(eye->SeeAngle));
        });
        auto* hole = make("hideNotTouchTrigger")->addComponent<hideNotTouchTrigger>();
        hole->brimla = brimla;
        add("hideNotTouchTrigger", hole, [this] { return hidingFlags(); });
        // Writes into the same enemy as the volume above it. The two do not disturb each other
        // because a row sends events to one family only.
        auto* sauna = make("BastuTrigger")->addComponent<BastuTrigger>();
        sauna->brimla = brimla;
        add("BastuTrigger", sauna, [this] { return hidingFlags(); });

        // The crib niche: the third enemy, her smoke, the player, and a dropped teddy that can fade.
        GameObject* vorthessa = make(names::kVorthessa);
        vorthessa->addComponent<BoxCollider>();
        herBody = vorthessa->addComponent<Rigidbody>();
        GameObject* smoke = hidden("vorthessaSmoke");
        GameObject* player = make("PlayerBody");
        caught = player->addComponent<playerCaught>();
        caught->setEnabled(false);
        GameObject* teddy = make("Teddy(Clone)");
        teddy->setTag("teddy");
        // Far from the niche, so physics cannot bring the two together and the only contact is the
        // one a test delivers.
        teddy->transform().setPosition({-1000, 0, 0});
        // Registered in advance under the key that bodyFor builds for the tag "teddy" with no
        // name. Without this entry an event would get a plain box that has no fade component.
        bodies["teddy|"] = teddy->addComponent<BoxCollider>();
        fade = teddy->addComponent<teddyFades>();
        // While it is disabled, startFade stays as the niche set it and the teddy is not taken
        // away before the state is read.
        fade->setEnabled(false);  // the fade itself is the presentation test's
        auto* niche = make("teddyInVagga")->addComponent<teddyInVagga>();
        niche->vorthessa = vorthessa;
        niche->vorthessaSmoke = smoke;
        niche->player = player;
        // Five parts in a fixed order: the teddy's tag, its fade, her body, the smoke and the
        // player's safety. Untouched they read "teddy/-/free/-/-".
        add("teddyInVagga", niche, [this, teddy, smoke] {
            return teddy->tag() + (fade->startFade ? "/fading" : "/-") + (herBody->isKinematic() ? "/held" : "/free") +
                   (smoke->activeSelf() ? "/smoke" : "/-") + (caught->teddyInVagga ? "/safe" : "/-");
        });
        // Gives the new components their start-up before the first event arrives.
        step();
    }
    // playerHiding and playerHidingNotTouch as two digits.
    std::string hidingFlags() const {
        // "10" is hidden but not protected, "11" is both, and "00" is neither.
        return std::string(ai->playerHiding ? "1" : "0") + (ai->playerHidingNotTouch ? "1" : "0");
    }

    void add(const std::string& family, Behaviour* volume, std::function<std::string()> state) {
        families[family] = {volume, std::move(state)};
    }
    // Whether the last body handed over still touches `c`.
    std::string touching(const Collider& c) {
        // Before the first event there is no body to ask about, and the answer is the same as for
        // one that is still blocked.
        if (!lastBody) return "solid";
        return engine.service<Physics>().getIgnoreCollision(c, *lastBody) ? "ignored" : "solid";
    }
    // The player's body is a character mover, as in the house; everything else a box.
    Collider& bodyFor(const Event& e) {
        // The tag and name together identify a body, so an enter followed by an exit comes from
        // the same one, while "Untagged" named "Water" stays distinct from other untagged bodies.
        // The key keeps the tag first asked for, even if a volume changes it afterwards.
        const std::string key = std::string(e.tag) + "|" + e.name;
        if (auto it = bodies.find(key); it != bodies.end()) return *it->second;
        GameObject* o = make(*e.name ? e.name : std::string(e.tag) + "Body");
        o->setTag(e.tag);
        // Far from every volume: only the events handed over here reach them.
        o->transform().setPosition({1000.0f + 10.0f * static_cast<float>(bodies.size()), 0, 0});
        Collider* c = nullptr;
        if (std::string(e.tag) == "Player") c = o->addComponent<CharacterController>();
        else c = o->addComponent<BoxCollider>();
        // The new collider goes through a step before it is handed to a volume or asked about in
        // physics.
        step();
        bodies[key] = c;
        return *c;
    }
    // Calls the handler directly instead of moving bodies into each other, so a test can send a
    // stay without an enter, which real contact would not give. The body is remembered first
    // because the collision families answer for the last one delivered.
    void deliver(Behaviour& v, const Event& e) {
        Collider& c = bodyFor(e);
        lastBody = &c;
        switch (e.ev) {
            case Ev::Enter: v.onTriggerEnter(c); break;
            case Ev::Stay: v.onTriggerStay(c); break;
            case Ev::Exit: v.onTriggerExit(c); break;
        }
    }

    std::map<std::string, Family> families;
    // Its size also spaces out new bodies. The teddy is already in it, so the first one made
    // stands at x 1010 and the next at 1020.
    std::map<std::string, Collider*> bodies;
    Collider* lastBody = nullptr;
    Collider* trapCollider = nullptr;
    Collider* gateSolid = nullptr;
    EnemyAIBrimla* ai = nullptr;
    EnemyEye* eye = nullptr;
    Rigidbody* herBody = nullptr;
    playerCaught* caught = nullptr;
    teddyFades* fade = nullptr;
};

TEST_P(TriggerFamilies, LeaveWhatTheyShould) {
    const FamilyCase& c = GetParam();
    // Ends the test on a misspelt family name. The lookup below would otherwise add an empty
    // entry, and its null volume would then be used.
    ASSERT_TRUE(families.count(c.family)) << c.family;
    Family& f = families[c.family];
    for (const Event& e : c.events) {
        deliver(*f.volume, e);
        // A step after each event lets any work that a volume leaves for the next update show up
        // in the state.
        step();
    }
    EXPECT_EQ(f.state(), c.after);
}

// For most families the rows cover the event that works, one that must not, and a body that must
// not count. For the dark corner, a stay by the player gives "65/45" and the player's exit gives
// "550/90", but an exit by "granpa" leaves "65/45", since the player is still inside.
const FamilyCase kCases[] = {
    {"skullTrigger", {{Ev::Enter, "Player"}}, "fallen/loose", "skullFalls"},
    {"skullTrigger", {{Ev::Stay, "Player"}, {Ev::Exit, "Player"}}, "waiting/held", "skullOnlyOnEntry"},
    {"skullTrigger", {{Ev::Enter, "brimla"}}, "waiting/held", "skullNotForHer"},
    {"skullTrigger", {{Ev::Enter, "Player"}, {Ev::Exit, "Player"}, {Ev::Enter, "Player"}}, "fallen/loose", "skullOnce"},
    {"TriggerBastuOn", {{Ev::Enter, "Player"}}, "steam", "steamOn"},
    {"TriggerBastuOn", {{Ev::Enter, "Player"}, {Ev::Exit, "Player"}}, "steam", "steamOnStaysOn"},
    {"TriggerBastuOn", {{Ev::Enter, "granpa"}}, "none", "steamOnNotForHim"},
    {"TriggerBastuOff", {{Ev::Enter, "Player"}}, "none", "steamOff"},
    {"TriggerBastuOff", {{Ev::Stay, "Player"}}, "steam", "steamOffOnlyOnEntry"},
    {"TriggerBastuOff", {{Ev::Enter, "brimla"}}, "steam", "steamOffNotForHer"},
    {"ignoreCollider", {{Ev::Enter, "Player"}}, "ignored", "trapLetsPlayerThrough"},
    {"ignoreCollider", {{Ev::Stay, "Player"}}, "solid", "trapOnlyOnEntry"},
    {"ignoreCollider", {{Ev::Enter, "brimla"}}, "solid", "trapStillHoldsHer"},
    {"ignoreCollisionObject", {{Ev::Stay, "Player"}}, "ignored", "passPlayer"},
    {"ignoreCollisionObject", {{Ev::Stay, "water"}}, "ignored", "passWaterTag"},
    {"ignoreCollisionObject", {{Ev::Stay, "brimla"}}, "ignored", "passBrimla"},
    {"ignoreCollisionObject", {{Ev::Stay, "granpa"}}, "ignored", "passGranpa"},
    {"ignoreCollisionObject", {{Ev::Stay, "Untagged", "Water"}}, "ignored", "passNamedWater"},
    {"ignoreCollisionObject", {{Ev::Stay, "floor", "water"}}, "solid", "lowerCaseNameIsNotEnough"},
    {"ignoreCollisionObject", {{Ev::Stay, "floor"}}, "solid", "floorStaysSolid"},
    {"ignoreCollisionObject", {{Ev::Enter, "Player"}}, "solid", "passOnlyWhileStaying"},
    {"HideDarkness", {{Ev::Stay, "Player"}}, "65/45", "darkNarrowsHerSight"},
    {"HideDarkness", {{Ev::Stay, "Player"}, {Ev::Exit, "Player"}}, "550/90", "leavingTheDarkRestoresIt"},
    {"HideDarkness", {{Ev::Enter, "Player"}}, "550/90", "darkOnlyWhileStaying"},
    {"HideDarkness", {{Ev::Stay, "brimla"}}, "550/90", "darkNotForHer"},
    {"HideDarkness", {{Ev::Stay, "Player"}, {Ev::Exit, "granpa"}}, "65/45", "darkOthersLeavingChangeNothing"},
    {"hideNotTouchTrigger", {{Ev::Stay, "Player"}}, "11", "priestHoleHidesAndProtects"},
    {"hideNotTouchTrigger", {{Ev::Stay, "Player"}, {Ev::Exit, "Player"}}, "00", "priestHoleLeftClearsBoth"},
    {"hideNotTouchTrigger", {{Ev::Enter, "Player"}}, "00", "priestHoleOnlyWhileStaying"},
    {"hideNotTouchTrigger", {{Ev::Stay, "brimla"}}, "00", "priestHoleNotForHer"},
    {"hideNotTouchTrigger", {{Ev::Stay, "Player"}, {Ev::Exit, "brimla"}}, "11", "priestHoleOthersLeaving"},
    {"BastuTrigger", {{Ev::Enter, "Player"}}, "10", "saunaHidesWithoutProtecting"},
    {"BastuTrigger", {{Ev::Enter, "Player"}, {Ev::Exit, "Player"}}, "00", "saunaLeftClears"},
    {"BastuTrigger", {{Ev::Stay, "Player"}}, "00", "saunaOnlyOnEntry"},
    {"BastuTrigger", {{Ev::Enter, "granpa"}}, "00", "saunaNotForHim"},
    {"BastuTrigger", {{Ev::Enter, "Player"}, {Ev::Exit, "granpa"}}, "10", "saunaOthersLeaving"},
    {"teddyInVagga", {{Ev::Enter, "teddy"}}, "Untagged/fading/held/smoke/safe", "nicheTakesTheTeddy"},
    {"teddyInVagga", {{Ev::Stay, "teddy"}, {Ev::Exit, "teddy"}}, "teddy/-/free/-/-", "nicheOnlyOnEntry"},
    {"teddyInVagga", {{Ev::Enter, "Player"}}, "teddy/-/free/-/-", "nicheNotForThePlayer"},
    {"teddyInVagga", {{Ev::Enter, "vas"}}, "teddy/-/free/-/-", "nicheNotForAVase"},
};

// The label becomes the last part of the test's name, so labels must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, TriggerFamilies, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.label); });

// All five rows run on one fixture, with the setting changed between them. The volume must
// therefore look up the stored difficulty when the event comes and not keep the value it had at
// start.
TEST_F(TriggerFamilies, LeavingTheDarkGivesBackTheSightOfTheStoredDifficulty) {
    Behaviour& dark = *families["HideDarkness"].volume;
    const struct {
        int difficulty;
        const char* after;
    } rows[] = {{0, "550/90"}, {1, "550/90"}, {2, "550/90"}, {3, "700/90"}, {4, "550/90"}};
    // Only difficulty 3 gives 700. The row after it returns to 550, which shows that the longer
    // range does not stick.
    for (const auto& r : rows) {
        engine.prefs().setInt("DifficultyData", r.difficulty);
        // The narrowing is the same at every difficulty, so it is checked again before each exit.
        deliver(dark, {Ev::Stay, "Player"});
        EXPECT_EQ(families["HideDarkness"].state(), "65/45");
        deliver(dark, {Ev::Exit, "Player"});
        EXPECT_EQ(families["HideDarkness"].state(), r.after) << "difficulty " << r.difficulty;
    }
}

TEST_F(TriggerFamilies, TheNicheTakesTheTeddyOnlyOnce) {
    Behaviour& niche = *families["teddyInVagga"].volume;
    deliver(niche, {Ev::Enter, "teddy"});
    ASSERT_EQ(families["teddyInVagga"].state(), "Untagged/fading/held/smoke/safe");
    // Thrown out and in again: no longer tagged "teddy", so nothing is done a second time.
    fade->startFade = false;
    // Everything the first entry changed is put back except the tag, so the tag alone can stop a
    // second reaction.
    herBody->setIsKinematic(false);
    engine.scene().find("vorthessaSmoke")->setActive(false);
    caught->teddyInVagga = false;
    // Although the tag is now "Untagged", the key "teddy|" still finds the same body, so this
    // really is the first teddy coming back.
    deliver(niche, {Ev::Enter, "teddy"});
    EXPECT_EQ(families["teddyInVagga"].state(), "Untagged/-/free/-/-");
}

// The water filters set up at start.
TEST_F(TriggerFamilies, TheWaterIsPassableForThePlayerAndTheDefaultLayer) {
    // Made without the player tag, so the filter has to work through the reference assigned below
    // and not by searching for a tag.
    GameObject* player = test::makePlayer(engine.scene(), {.tagged = false, .mover = true});
    auto* mover = player->getComponent<CharacterController>();
    GameObject* water = make("VallgravWater");
    GameObject* part = make("VallgravWaterPart", water);
    // Hidden before the filter starts, so a search that covered active parts only would miss it.
    part->setActive(false);
    auto* waterBox = part->addComponent<BoxCollider>();
    auto* w = make("WaterTrigger")->addComponent<WaterTrigger>();
    w->water = water;
    w->player = player;
    Physics& physics = engine.service<Physics>();
    // The layer rule must not be in force yet, or the check after the step would prove nothing.
    ASSERT_FALSE(physics.getIgnoreLayerCollision(WaterTrigger::kDefaultLayer, WaterTrigger::kWaterLayer));
    step();
    EXPECT_TRUE(physics.getIgnoreLayerCollision(WaterTrigger::kDefaultLayer, WaterTrigger::kWaterLayer));
    EXPECT_TRUE(physics.getIgnoreCollision(*mover, *waterBox)) << "hidden parts of the water too";
    // The rule has to stay limited to the one pair of layers; if the default layer ignored itself,
    // ordinary objects would pass through each other.
    EXPECT_FALSE(physics.getIgnoreLayerCollision(WaterTrigger::kDefaultLayer, WaterTrigger::kDefaultLayer));
}

TEST_F(TriggerFamilies, AnObjectCanIgnoreThePlayerByName) {
    GameObject* player = test::makePlayer(engine.scene(), {.tagged = false, .mover = true});
    auto* mover = player->getComponent<CharacterController>();
    GameObject* o = make("ghostlyCurtain");
    auto* solid = o->addComponent<BoxCollider>();
    // Its player field is deliberately left unset here: the component has to find the player
    // itself, and because the object carries no tag it can do so only by name.
    auto* f = o->addComponent<ignoreCollision>();
    step();
    EXPECT_EQ(f->player.get(), player);
    // Finding the player is not enough; the pair must also be registered with physics, between
    // this object's own box and the player's mover.
    EXPECT_TRUE(engine.service<Physics>().getIgnoreCollision(*solid, *mover));
}

}  // namespace
}  // namespace moat
