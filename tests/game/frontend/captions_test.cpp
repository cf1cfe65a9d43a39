// Captions of the sounds that matter: heard through the sound service, only when switched on and loud
// enough at the ear, with an arrow toward the sound, a line per sound (a repeat refreshes it), a few
// lines at most, fading away.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/assets/sounds/sound_bank.h"
#include "content/prefabs/captions_hud.h"
#include "engine/core/services.h"
#include "engine/audio/audio.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui.h"
#include "game/core/stored_settings.h"
#include "tests/support/fixture.h"

namespace moat::test {
namespace {

class CaptionsTest : public EngineTest {
protected:
    Captions* captions = nullptr;
    GameObject* ears = nullptr;
    void SetUp() override {
        addStandardServices(engine);
        Scene& s = engine.scene();
        {
            Scene::BuildScope scope(s);
            ears = s.createObject("Main Camera");
            ears->addComponent<AudioListener>();
            captions = buildCaptions(s, createCanvas(s, "Canvas"))->getComponent<Captions>();
        }
        stored::write(engine.prefs(), stored::captionsOnOff, 1);
        step();
    }
    // A clip played from a point, as the house plays it: fully 3D.
    void sound(const char* clip, Vec3 at, float volume = 1) {
        GameObject* o = engine.scene().createObject(std::string("src_") + clip);
        o->transform().setPosition(at);
        auto* src = o->addComponent<AudioSource>();
        src->setSpatialBlend(1);
        src->setMaxDistance(40);
        src->setVolume(volume);
        src->playOneShot(sounds::get(clip));
    }
    std::vector<std::string> lines() const { return captions->shown(); }
    std::string arrowOf(int line) {
        auto* t = engine.scene().find("CaptionArrow" + std::to_string(line))->getComponent<Text>();
        return t->text();
    }
};

TEST_F(CaptionsTest, AnswersOnlyTheSoundsThatMatterAndAreLoudEnough) {
    struct Case {
        const char* clip;
        Vec3 at;
        const char* words;  // null: no caption
    };
    const Case cases[] = {
        {"enemy_footstep_1", {2, 0, 0}, "Footsteps"},
        {"enemy_footstep_2", {0, 0, 38}, nullptr},  // two rooms away: too faint
        {"door_open", {0, 0, 4}, "A door opens"},
        {"pickup", {0, 0, 1}, nullptr},             // not a sound that matters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        for (int i = 0; i < 6 * 60; i++) step();  // the last caption has gone
        ASSERT_TRUE(lines().empty());
        sound(c.clip, c.at);
        step();
        if (c.words) {
            ASSERT_EQ(lines().size(), 1u);
            EXPECT_EQ(lines()[0], c.words);
        } else {
            EXPECT_TRUE(lines().empty());
        }
    }
}

TEST_F(CaptionsTest, ArrowsPointWhereTheSoundCameFrom) {
    struct Case {
        Vec3 at;
        const char* arrow;
    };
    for (Case c : {Case{{3, 0, 0}, "\u2192"}, Case{{-3, 0, 0}, "\u2190"}, Case{{0, 0, 3}, "\u2191"},
                   Case{{0, 0, -3}, "\u2193"}}) {
        for (int i = 0; i < 6 * 60; i++) step();
        sound("enemy_footstep_1", c.at);
        step();
        ASSERT_EQ(lines().size(), 1u);
        EXPECT_EQ(arrowOf(1), c.arrow) << c.at.x << ", " << c.at.z;
    }
    // Turned to face the sound on his right, it is ahead of him.
    for (int i = 0; i < 6 * 60; i++) step();
    ears->transform().setRotation(euler(0, 90, 0));
    sound("enemy_footstep_1", {3, 0, 0});
    step();
    EXPECT_EQ(arrowOf(1), "\u2191");
}

TEST_F(CaptionsTest, ARepeatRefreshesItsLineAndAFewLinesAtMostFadeAway) {
    for (int i = 0; i < 5; i++) {
        sound("enemy_footstep_1", {1, 0, 1});
        step();
    }
    EXPECT_EQ(lines().size(), 1u) << "steps do not fill the screen";
    sound("door_open", {0, 0, 2});
    sound("thud_heavy", {0, 0, 2});
    sound("shot", {0, 0, 5});
    step();
    const std::vector<std::string> three = lines();
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(std::count(three.begin(), three.end(), "Footsteps"), 0) << "the oldest line gave way";
    engine.runFor(Captions::kShowSeconds + 0.5);
    EXPECT_EQ(lines().size(), 3u) << "fading, still there";
    engine.runFor(Captions::kFadeSeconds);
    EXPECT_TRUE(lines().empty());
    for (int i = 1; i <= 3; i++) EXPECT_FALSE(engine.scene().find("CaptionLine" + std::to_string(i))->activeSelf());
}

TEST_F(CaptionsTest, NothingIsCaptionedWhileTheyAreOff) {
    stored::write(engine.prefs(), stored::captionsOnOff, 0);
    sound("enemy_footstep_1", {1, 0, 1});
    step();
    EXPECT_TRUE(lines().empty());
    EXPECT_FALSE(engine.scene().find("CaptionLine1")->activeSelf());
}

}  // namespace
}  // namespace moat::test
