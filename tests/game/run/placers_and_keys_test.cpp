// The single-item placers, and the stored-setting helpers the day start and the player share.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/engine.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "game/core/stored_settings.h"
#include "game/run/random_places.h"

namespace moat {
namespace {

// Over many seeds each placer shows exactly one place, keeps its number, and every place comes up.
TEST(RandomPlacers, EachShowsExactlyOneOfItsPlacesAndEveryPlaceIsDrawn) {
    // The count also picks the placer type below: 4 means the dunk placer, and the two cases of 3
    // are told apart by stem.
    struct Case {
        const char* stem;
        int count;
    } cases[] = {{"keyPlace", 3}, {"dunkPlace", 4}, {"kofotPlace", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stem);
        std::set<int> drawn;
        // A new engine for each seed keeps the draws independent, and the fixed seeds make a
        // failure repeatable. If the four places are equally likely, the chance that 60 draws miss
        // a given one is 0.75^60, about 3 in 100 million.
        for (uint64_t seed = 1; seed <= 60; seed++) {
            EngineConfig config;
            config.seed = seed;
            Engine e(config);
            Scene& s = e.scene();
            GameObject* holder = nullptr;
            {
                Scene::BuildScope scope(s);
                holder = s.createObject("placer");
                // All places start off, so one found active after the frame was switched on by the
                // placer.
                for (int i = 1; i <= c.count; i++)
                    s.createObject(c.stem + std::to_string(i), &holder->transform())->setActive(false);
                auto place = [&](int i) { return s.find(c.stem + std::to_string(i)); };
                if (c.count == 4) {
                    auto* p = holder->addComponent<RandomDunkPlace>();
                    p->dunkPlace1 = place(1), p->dunkPlace2 = place(2), p->dunkPlace3 = place(3), p->dunkPlace4 = place(4);
                } else if (std::string(c.stem) == "keyPlace") {
                    auto* p = holder->addComponent<RandomKeyPlace>();
                    p->keyPlace1 = place(1), p->keyPlace2 = place(2), p->keyPlace3 = place(3);
                } else {
                    auto* p = holder->addComponent<RandomKofotPlace>();
                    p->kofotPlace1 = place(1), p->kofotPlace2 = place(2), p->kofotPlace3 = place(3);
                }
            }
            // The scope has closed with the fields set; this frame lets the placer make its draw.
            e.frame(1.0 / 60.0);
            int shown = 0, which = 0;
            // The variable which keeps the last active index, and the check for exactly one makes
            // that the drawn place.
            for (int i = 1; i <= c.count; i++)
                if (s.find(c.stem + std::to_string(i))->activeSelf()) shown++, which = i;
            ASSERT_EQ(shown, 1);
            int number = 0;
            // The holder carries one placer type, so only one of these lookups sets the number.
            // Had none matched, 0 would fail against which, which is at least 1 here.
            if (auto* p = holder->getComponent<RandomDunkPlace>()) number = p->number;
            if (auto* p = holder->getComponent<RandomKeyPlace>()) number = p->number;
            if (auto* p = holder->getComponent<RandomKofotPlace>()) number = p->number;
            EXPECT_EQ(number, which);
            drawn.insert(which);
        }
        EXPECT_EQ(static_cast<int>(drawn.size()), c.count);
    }
}

// A missing place is not shown and breaks nothing.
TEST(RandomPlacers, AnUnsetPlaceIsSkipped) {
    // None of the three place fields is set, so whichever number is drawn points at nothing.
    Engine e;
    GameObject* o = e.scene().createObject("RandomKofotPlace");
    auto* p = o->addComponent<RandomKofotPlace>();
    e.frame(1.0 / 60.0);
    EXPECT_GE(p->number, 1);
    EXPECT_LE(p->number, 3);
}

TEST(StoredSettings, SensitivityIs150UntilStoredAndIsKeptAsAWholeNumber) {
    Prefs prefs;
    EXPECT_EQ(stored::sensitivity(prefs), 150);
    // The fraction is cut, not rounded: 150.7 is stored as 150, where rounding would give 151. As
    // 150 is also the default, the later 212 shows that the stored value is really read.
    stored::write(prefs, stored::SensSlideData, stored::sensitivityToStore(150.7f));
    EXPECT_EQ(prefs.getInt("SensSlideData"), 150);
    stored::write(prefs, stored::SensSlideData, stored::sensitivityToStore(212.2f));
    EXPECT_EQ(stored::sensitivity(prefs), 212);
    // Keys are case-sensitive: a differently spelled key is another setting.
    prefs.setInt("sensslidedata", 90);
    EXPECT_EQ(stored::sensitivity(prefs), 212);
}

}  // namespace
}  // namespace moat
