// Her footsteps by the ground under her, and her voice at the end of a search.
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/audio/null_device.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/gameobject.h"
#include "engine/time/time.h"
#include "game/core/stored_settings.h"
#include "game/enemies/brimla_footstep.h"
#include "game/enemies/brimla_sounds.h"
#include "tests/game/brimla/brimla_fixture.h"

namespace moat::test {
namespace {

AudioClipPtr named(const std::string& n) { return makeClip(n, std::vector<float>(2000, 0.0f), 22050); }

class Sounds : public BrimlaTest {
protected:
    void dress() {
        steps = ai->animationHolder->getComponent<BrimlaFootstep>();
        steps->footstepBrimla = {named("floor1"), named("floor2")};
        steps->footstepGrusBrimla = {named("gravel1")};
        steps->footstepWaterBrimla = {named("water1")};
        voice = ai->brimlaSounds->getComponent<BrimlaSounds>();
        voice->Talk = {named("talk1"), named("talk2")};
        voice->See = {named("see1")};
    }
    // The clips played since the last call whose names start with `prefix`.
    std::vector<std::string> played(const std::string& prefix) {
        std::vector<std::string> out;
        const auto& p = engine.service<Audio>().nullDevice()->plays();
        for (size_t i = m_seen; i < p.size(); ++i)
            if (p[i].clip.rfind(prefix, 0) == 0) out.push_back(p[i].clip);
        m_seen = p.size();
        return out;
    }
    BrimlaFootstep* steps = nullptr;
    BrimlaSounds* voice = nullptr;

private:
    size_t m_seen = 0;
};

// The ground ray picks the list: gravel, the floor; water whatever the ground while she wades.
TEST_F(Sounds, EachStepSoundsOfTheGroundUnderHer) {
    build();
    dress();
    agent->setIsStopped(true);  // standing: only the steps asked for here sound
    GameObject* floor = engine.scene().find("Floor");
    struct Case {
        const char* tag;
        bool wading;
        const char* list;
    };
    for (const Case c : {Case{"floor", false, "floor"}, Case{"grus", false, "gravel"}, Case{"grus", true, "water"},
                         Case{"floor", false, "floor"}}) {
        floor->setTag(c.tag);
        ai->walkingWater = c.wading;
        step(engine.time().fixedDeltaTime());
        played("");
        steps->step();
        step();
        const std::vector<std::string> p = played("");
        ASSERT_EQ(p.size(), 1u) << c.tag;
        EXPECT_EQ(p[0].rfind(c.list, 0), 0u) << c.tag << " " << c.wading << " played " << p[0];
        EXPECT_EQ(steps->walkGrus + steps->walkFloor + steps->walkWater, 1);
    }
}

// Walking, the clip's own events sound the steps: two a stride.
TEST_F(Sounds, TheWalkClipSoundsTwoStepsAStride) {
    build();
    dress();
    ai->number = 31;
    ai->waypointStop = false;
    ai->newNav();
    played("");
    run(2.0);
    const size_t n = played("floor").size();
    // At the patrol pace (2) the clip plays at speed 1: a stride, two footfalls, each second.
    EXPECT_GE(n, 2u);
    EXPECT_LE(n, 5u);
}

TEST_F(Sounds, InPracticeHerStepsAreSilent) {
    stored::write(engine.prefs(), stored::DifficultyData, stored::Practice);
    build();
    dress();
    step();
    played("");
    for (int i = 0; i < 4; i++) steps->step();
    step();
    EXPECT_TRUE(played("").empty());
}

// At the end of a search she mutters one of her lines.
TEST_F(Sounds, ASearchEndsWithAMutter) {
    build();
    dress();
    ai->startTimerSearch = true;
    ai->BrimlaSearching = true;
    ai->timerSearch = 7.9f;
    played("");
    run(0.2);
    const std::vector<std::string> p = played("talk");
    ASSERT_EQ(p.size(), 1u);
    voice->brimlaSkrattar();
    step();
    EXPECT_EQ(played("see").size(), 1u);
}

}  // namespace
}  // namespace moat::test
