// The menu's figures act out their loop every 20 s: she idles while he searches, he shoulders the gun
// and fires (flash and shot), then she leans out to look and the third one moves to another place.
#include <fstream>

#include "engine/anim/animation.h"
#include "engine/audio/null_device.h"
#include "game/frontend/menu_control.h"
#include "tests/game/frontend/frontend_fixture.h"

namespace moat::test {
namespace {

class MenuFiguresTest : public ::testing::Test {
protected:
    TempDir dir;
    Animation* holder(Launch& l, const char* root) {
        GameObject* r = l.find(root);
        for (GameObject* o : l.scene().findAll("animationHolder"))
            if (o->transform().isChildOf(r->transform())) return o->getComponent<Animation>();
        return nullptr;
    }
    int shots(Launch& l) {
        int n = 0;
        for (const PlayRecord& p : l.engine->service<Audio>().nullDevice()->plays()) n += p.clip == "shot";
        return n;
    }
};

TEST_F(MenuFiguresTest, TheLoopPlaysEveryClipInTurnAndFiresOneShotEachTime) {
    Launch l(dir.path(), "Menu");
    Animation* her = holder(l, "BrimlaParent");
    Animation* him = holder(l, "GranpaParent");
    ASSERT_NE(her, nullptr);
    ASSERT_NE(him, nullptr);
    for (const char* clip : {"idle", "Look"}) EXPECT_NE(her->state(clip), nullptr) << clip;
    for (const char* clip : {"idle", "search", "shootGun"}) EXPECT_NE(him->state(clip), nullptr) << clip;

    l.run(3);
    EXPECT_TRUE(him->isPlaying("search"));
    EXPECT_TRUE(her->isPlaying("idle"));
    EXPECT_EQ(shots(l), 0);
    l.run(4);  // 7 s: the gun comes up
    EXPECT_TRUE(him->isPlaying("shootGun"));
    EXPECT_FLOAT_EQ(him->state("shootGun")->speed(), 0.8f);
    l.run(1.5);  // 8.5 s: the shot has gone off, once, and the flash has gone again
    EXPECT_EQ(shots(l), 1);
    EXPECT_FALSE(l.find("muzzleFlash")->activeSelf());
    l.run(1);  // 9.5 s: she looks, he searches again
    EXPECT_TRUE(her->isPlaying("Look"));
    EXPECT_TRUE(him->isPlaying("search"));
    const float place = l.get<menuControl>("menuController")->RandomVorthessa;
    EXPECT_GE(place, 1);
    EXPECT_LE(place, 4);
    l.run(20);  // the next round
    EXPECT_EQ(shots(l), 2);
    EXPECT_EQ(l.get<menuControl>("menuController")->loops, 2);
}

TEST_F(MenuFiguresTest, NoShotIsHeardWhileOnlyTheOldWomanHunts) {
    std::ofstream(dir.path() + "/settings.ini") << "GDPRoption=1\nGDPRconsent=1\nbrimlagrampsboth=1\n";
    Launch l(dir.path(), "Menu");
    l.tap("PlayButton");
    l.run(10);
    EXPECT_FALSE(l.shown("GranpaParent"));
    EXPECT_EQ(shots(l), 0);
}

}  // namespace
}  // namespace moat::test
