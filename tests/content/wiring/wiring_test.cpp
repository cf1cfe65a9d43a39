// The scenes' wiring: every look-up by name a wire file makes finds its object, in every scene the
// game loads, except the few that wait for the objects they name to be built.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "content/scenes/wiring.h"
#include "engine/core/engine.h"
#include "engine/scene/scene.h"
#include "tests/support/fixture.h"
#include "tests/support/house_fixture.h"

namespace moat {
namespace {

// Look-ups of objects the house does not build yet, each waiting for the part of the game that
// brings its object (docs/pending.md keeps the same list). Take an entry off once its object is built:
// the test below fails on an entry that no longer misses.
struct Waiting {
    const char* name;
    const char* until;
};
// Every look-up finds its object today; an entry goes here only with a row of docs/pending.md.
constexpr std::array<Waiting, 0> kWaiting{};

const Waiting* waiting(const WireMiss& m) {
    for (const Waiting& w : kWaiting)
        if (m.name == w.name) return &w;
    return nullptr;
}

TEST(Wiring, EverySceneFindsWhatItsWireFilesLookUp) {
    std::vector<const Waiting*> missed;
    for (const char* name : {"Scene", "Menu", "Splash", "GameOverCar", "GameOverRoof", "GameOverPractice", "Trailer"}) {
        SCOPED_TRACE(name);
        Engine engine;
        test::prepareHouseEngine(engine);
        clearWireMisses();
        ASSERT_TRUE(engine.loadSceneNow(name));
        for (const WireMiss& m : wireMisses()) {
            if (const Waiting* w = waiting(m))
                missed.push_back(w);
            else
                ADD_FAILURE() << name << ": no object " << describe(m);
        }
    }
    for (const Waiting& w : kWaiting) {
        bool stillMissing = false;
        for (const Waiting* m : missed) stillMissing |= m == &w;
        EXPECT_TRUE(stillMissing) << "\"" << w.name << "\" is built now: take it off the list of absences that wait";
    }
}

// The record itself: a required miss is kept with its name, field, file and line; an optional miss and
// a hit are not; the next scene starts a fresh list.
TEST(Wiring, KeepsEachRequiredMissWithWhereItWasMade) {
    Engine engine;
    Scene& s = engine.scene();
    s.createObject("Lamp");
    Wiring w(s);
    struct Case {
        const char* name;
        bool required;
        bool missed;
    } cases[] = {
        {"Lamp", true, false},
        {"Lantern", true, true},
        {"Lantern", false, false},
    };
    size_t expected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* o = c.required ? w.need(c.name, "light") : w.maybe(c.name, "light");
        EXPECT_EQ(o == nullptr, c.name == std::string("Lantern"));
        if (c.missed) expected++;
        ASSERT_EQ(wireMisses().size(), expected);
    }
    const WireMiss& m = wireMisses().back();
    EXPECT_EQ(m.name, "Lantern");
    EXPECT_EQ(m.field, "light");
    EXPECT_EQ(m.file, "wiring_test.cpp");
    EXPECT_GT(m.line, 0);
    EXPECT_TRUE(w.needAll("Lantern", "lights").empty());
    EXPECT_EQ(wireMisses().size(), expected + 1);

    engine.app().registerScene("Empty", [](Engine&) {});
    ASSERT_TRUE(engine.loadSceneNow("Empty"));
    Wiring next(engine.scene());
    EXPECT_EQ(next.need("Lamp", "light"), nullptr) << "the lamp went with its scene";
    ASSERT_EQ(wireMisses().size(), 1u) << "the last scene's misses are dropped";
    EXPECT_EQ(wireMisses().front().name, "Lamp");
}

}  // namespace
}  // namespace moat
