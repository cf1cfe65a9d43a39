// The gate way out played through the program itself (headless, a script of inputs, the trace read
// back), for every item layout: from waking in the start bedroom and crawling out through the vent, the
// whole chain (the lockpick, the well's shed key, the generator's cable from the pedestals, the keys by
// the layout's own routes, the safe's fuse, the monitor, the hearth fire that drives the crow off the
// bridge crank, the bridge, the gate) to the film of the way out and the menu. Every action goes
// through the game's own controls; the script only carries the player from one place to the next.
//
// A layout's run is layout<N>.txt: its own lines (taking what the layout lays where it lays it) and
// "@ name" lines that take in the shared piece name.txt (what is done with it, the same in every
// layout). Each piece's and each stretch of own lines' times count from its own start, which is half a
// second after the one before has ended (a hold counts to its release), so a stretch can be moved or
// reused without renumbering. compose() lays them end to end into one script.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/house_run.h"

namespace moat::test {
namespace {

const std::string kRuns = std::string(MOAT_SOURCE_DIR) + "/tests/app/house_gate_escape/";

// The layout's script with its pieces taken in and every time made absolute.
std::string compose(const std::string& layoutFile) {
    std::ostringstream out;
    double start = 0, end = 0;
    auto stretch = [&](const std::vector<std::string>& lines) {
        bool any = false;
        for (const std::string& line : lines) {
            std::istringstream in(line);
            double t = 0;
            std::string action;
            if (line.empty() || line[0] == '#' || !(in >> t >> action)) {
                out << line << "\n";
                continue;
            }
            any = true;
            std::string rest;
            std::getline(in, rest);
            const double at = start + t;
            double until = at;
            if (action == "hold") {
                std::istringstream r(rest);
                std::string control;
                double seconds = 0;
                if (r >> control >> seconds) until += seconds;
            }
            end = std::max(end, until);
            out << at << " " << action << rest << "\n";
        }
        if (any) start = end + 0.5;
    };
    auto read = [](const std::string& path) {
        std::vector<std::string> lines;
        std::ifstream f(path);
        EXPECT_TRUE(f) << "no " << path;
        for (std::string line; std::getline(f, line);) lines.push_back(line);
        return lines;
    };
    std::vector<std::string> own;
    for (const std::string& line : read(layoutFile)) {
        if (line.rfind("@", 0) == 0) {
            stretch(own);
            own.clear();
            const size_t name = line.find_first_not_of(" @");
            stretch(read(kRuns + line.substr(name) + ".txt"));
        } else {
            own.push_back(line);
        }
    }
    stretch(own);
    return out.str();
}

struct Layout {
    int layout;
    const char* teddyKey;    // the item of the key the third enemy leaves, or "" (no teddy route)
    const char* coconutKey;  // the item of the key inside the coconut, or ""
};

class HouseGateEscape : public ::testing::TestWithParam<Layout> {};

TEST_P(HouseGateEscape, FromTheVentThroughTheGateToTheFilmAndTheMenu) {
    const Layout& l = GetParam();
    TempDir dir;
    const std::string script = dir.path() + "/run.txt";
    std::ofstream(script) << compose(kRuns + "layout" + std::to_string(l.layout) + ".txt");
    const RunTrace r = playHouse(script, 300,
                                 RunSetup{"DifficultyData=4\nintroOnOff=1\nrandomNR=" + std::to_string(l.layout - 1) + "\n",
                                          "3", "game,ui,scene"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.find({"\"event\":\"aim\"", "\"result\":\"timeout\""}), -1);
    EXPECT_EQ(r.find({"\"event\":\"aim\"", "\"result\":\"missing\""}), -1);
    EXPECT_EQ(r.find({"\"event\":\"press-missed\""}), -1) << "every press found its button";
    EXPECT_EQ(r.find({"\"event\":\"capture\""}), -1);

    // Each chain in its order; the chains themselves interleave as the layout has it.
    struct Step {
        const char* what;
        std::vector<std::string> parts;
    };
    std::vector<std::vector<Step>> chains = {
        {{"down on all fours", {"\"event\":\"crouch\""}},
         {"into the vent", {"\"event\":\"crawlHiding\"", "\"hiding\":true"}},
         {"out of it", {"\"event\":\"crawlHiding\"", "\"hiding\":false"}},
         {"up again in the upper hall", {"\"event\":\"stand\""}},
         {"down the stair", {"\"event\":\"storey\"", "\"storey\":\"first\""}},
         {"out of the front door", {"\"door\":\"door1\"", "\"step\":\"opened\""}}},
        {{"the lock box open", {"\"event\":\"lockBox\"", "\"state\":\"open\""}},
         {"the lockpick taken", {"\"event\":\"pickUp\"", "\"item\":\"lockpick\""}},
         {"the cellar door picked", {"\"event\":\"lockPicked\"", "\"lock\":\"lockpickCollider1\""}},
         {"the cellar door opened", {"\"door\":\"CellarDoor\"", "\"step\":\"opened\""}}},
        {{"the well crank taken", {"\"event\":\"pickUp\"", "\"item\":\"wellcrank\""}},
         {"the crank in its socket", {"\"row\":\"wellCrank\"", "\"used\":true"}},
         {"the bucket up", {"\"event\":\"well\"", "\"state\":\"bucketUp\""}},
         {"the shed key taken", {"\"event\":\"pickUp\"", "\"item\":\"shedkey\""}},
         {"the shed's padlock open", {"\"row\":\"shedLock\"", "\"used\":true"}},
         {"the shed door opened", {"\"door\":\"ShedDoorHolder\"", "\"step\":\"opened\""}},
         {"the generator running", {"\"event\":\"generator\"", "\"state\":\"running\""}}},
        {{"the padlock key taken", {"\"event\":\"pickUp\"", "\"item\":\"padlockkey\""}},
         {"the pedestal lock open", {"\"row\":\"pedestalLock\"", "\"used\":true"}},
         {"vase 2 stood", {"\"row\":\"pedestal2\"", "\"used\":true"}},
         {"vase 1 stood", {"\"row\":\"pedestal1\"", "\"used\":true"}},
         {"the disc at 250", {"\"event\":\"disc\"", "\"angle\":250.0"}},
         {"the cable taken", {"\"event\":\"pickUp\"", "\"item\":\"gencable\""}},
         {"the cable plugged in", {"\"row\":\"cable\"", "\"used\":true"}},
         {"the generator running", {"\"event\":\"generator\"", "\"state\":\"running\""}}},
        {{"the safe key taken", {"\"event\":\"pickUp\"", "\"item\":\"safekey\""}},
         {"the safe key turned", {"\"row\":\"safeKey\"", "\"used\":true"}},
         {"the fuse taken", {"\"event\":\"pickUp\"", "\"item\":\"gatefuse\""}},
         {"the fuse in its box", {"\"row\":\"fuse\"", "\"used\":true"}},
         {"the gate let go", {"\"row\":\"monitor\"", "\"used\":true"}},
         {"the gate swung wide", {"\"event\":\"doorButton\"", "\"action\":\"GrindOpenEscape\""}}},
        {{"the firewood laid", {"\"row\":\"firewood\"", "\"used\":true"}},
         {"the fire lit", {"\"row\":\"lightFire\"", "\"used\":true"}},
         {"up the attic ladder", {"\"event\":\"storey\"", "\"storey\":\"third\""}},
         {"the crank taken from the nest", {"\"event\":\"pickUp\"", "\"item\":\"bridgecrank\""}},
         {"the crank on the winch", {"\"row\":\"bridgeCrank\"", "\"used\":true"}},
         {"the bridge down", {"\"row\":\"bridgeDown\"", "\"used\":true"}},
         {"the run won", {"\"event\":\"playerWon\"", "\"way\":\"gate\""}},
         {"the film of the way out", {"\"event\":\"escapeFilm\"", "\"film\":\"gate\""}},
         {"back to the menu", {"\"event\":\"toMainMenu\""}},
         {"the menu loaded", {"\"cat\":\"scene\"", "\"event\":\"load\"", "\"name\":\"Menu\""}}},
    };
    if (*l.teddyKey)
        chains.push_back({{"the teddy taken", {"\"event\":\"pickUp\"", "\"item\":\"teddy\""}},
                          {"the nursery door opened", {"\"door\":\"door8\"", "\"step\":\"opened\""}},
                          {"the teddy in the niche", {"\"event\":\"hint\"", "\"what\":\"teddyInVagga\""}},
                          {"she left her key", {"\"event\":\"vorthessaBanished\""}},
                          {"her key taken", {"\"event\":\"pickUp\"", std::string("\"item\":\"") + l.teddyKey + "\"",
                                             "_Vorthessa\""}}});
    if (*l.coconutKey)
        chains.push_back({{"the coconut under the blade", {"\"row\":\"coconut\"", "\"used\":true"}},
                          {"the coconut split", {"\"event\":\"guillotine\"", "\"coconut\":\"split\""}},
                          {"its key taken", {"\"event\":\"pickUp\"", std::string("\"item\":\"") + l.coconutKey + "\"",
                                             "_Coconut\""}}});
    for (const std::vector<Step>& chain : chains) {
        int at = 0;
        for (const Step& s : chain) {
            int found = -1;
            for (int i = at; i < static_cast<int>(r.lines.size()) && found < 0; i++) {
                bool all = true;
                for (const std::string& p : s.parts) all = all && r.lines[i].find(p) != std::string::npos;
                if (all) found = i;
            }
            ASSERT_GE(found, 0) << "never (or out of order): " << s.what;
            at = found;
        }
    }
    EXPECT_EQ(r.count({"\"event\":\"playerWon\""}), 1);
    // The film's 20.4 s, then the menu.
    const double film = RunTrace::number(r.lines[r.find({"\"event\":\"escapeFilm\""})], "time");
    const double menu = RunTrace::number(r.lines[r.find({"\"event\":\"toMainMenu\""})], "time");
    EXPECT_NEAR(menu - film, 20.4, 0.2);
}

INSTANTIATE_TEST_SUITE_P(EveryLayout, HouseGateEscape,
                         ::testing::Values(Layout{1, "safekey", ""}, Layout{2, "padlockkey", ""},
                                           Layout{3, "padlockkey", "safekey"}, Layout{4, "padlockkey", ""},
                                           Layout{5, "padlockkey", ""}, Layout{6, "", "safekey"}),
                         [](const ::testing::TestParamInfo<Layout>& i) { return "Layout" + std::to_string(i.param.layout); });

}  // namespace
}  // namespace moat::test
