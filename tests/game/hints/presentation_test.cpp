// The small presentation behaviours: flowing water, the diary page, followers, clip speeds, the
// motion detector swap, draw order, the slow motion, the blood overlay and the teddy's fade.
#include <gtest/gtest.h>

#include <set>

#include "engine/anim/animation.h"
#include "engine/anim/clip.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui.h"
#include "game/props/animation_speed.h"
#include "game/props/destroy_mot_dec.h"
#include "game/props/fade_ui_image.h"
#include "game/props/follow_transform.h"
#include "game/props/invinsible_obj.h"
#include "game/props/note_changing.h"
#include "game/props/slow_motion.h"
#include "game/props/teddy_fades.h"
#include "game/props/water_moving.h"
#include "tests/game/hints/hints_fixture.h"

namespace moat {
namespace {

using Presentation = test::HintsTest;

// The tests in this file build a few bare objects, fill in the fields of one behaviour by hand and
// step once so that it starts. After that they run the clock and compare what it wrote to a
// material, transform, animation or image with values worked out from its rate. This helper serves
// the diary page: it makes a one-pixel image with a name, enough because the test only compares
// image pointers.
ImagePtr picture(const char* name) {
    auto img = std::make_shared<Image>();
    img->name = name;
    img->width = img->height = 1;
    img->rgba = {1, 2, 3, 255};
    return img;
}

TEST_F(Presentation, TheMoatScrollsSteadilyWithinOneRepeat) {
    GameObject* o = make("moatWater");
    auto* r = o->addComponent<MeshRenderer>();
    auto* w = o->addComponent<waterMoving>();
    w->Scrollx = 0.5f;
    w->Scrolly = 0.25f;
    step();
    run(1.5);
    Vec2 off = r->material().mainTextureOffset;
    // Offset is speed times time: 0.5 x 1.5 = 0.75 and 0.25 x 1.5 = 0.375. Two seconds later x has
    // reached 1.75 and wraps to 0.75, while y at 0.875 has not wrapped yet.
    EXPECT_NEAR(off.x, 0.75f, 0.01f);
    EXPECT_NEAR(off.y, 0.375f, 0.01f);
    run(2.0);  // 3.5 s in: 1.75 and 0.875 of a repeat
    off = r->material().mainTextureOffset;
    EXPECT_NEAR(off.x, 0.75f, 0.01f);
    EXPECT_NEAR(off.y, 0.875f, 0.01f);
    engine.time().setTimeScale(0);
    // With the time scale at 0 a further second must leave the offset where it was.
    run(1);
    EXPECT_NEAR(r->material().mainTextureOffset.y, 0.875f, 0.01f) << "scaled time";
}

TEST_F(Presentation, TheWellRocksToAndFroEveryTenSeconds) {
    GameObject* surface = make("wellWater");
    auto* r = surface->addComponent<MeshRenderer>();
    auto* w = make("well")->addComponent<WaterMovement>();
    w->waterSurface = r;
    step();
    const struct {
        double at;
        float v;
    } samples[] = {{2.5, 0.025f}, {5, 0.05f}, {7.5, 0.025f}, {10, 0.0f}, {12.5, 0.025f}};
    double t = 0;
    for (const auto& s : samples) {
        // The sample times count from the start, so only the difference from the last one is run.
        run(s.at - t);
        t = s.at;
        const Vec2 off = r->material().mainTextureOffset;
        EXPECT_NEAR(off.x, s.v, 0.001f) << "at " << s.at;
        EXPECT_FLOAT_EQ(off.x, off.y);
    }
}

TEST_F(Presentation, TheDiaryPageShowsTheNoteItDrew) {
    const ImagePtr notes[] = {picture("Note1"), picture("Note2"), picture("Note3"), picture("Note4")};
    std::set<int> drawn;
    // With even odds, the chance that one of the four notes is missing after 40 draws is about 4
    // in 100,000.
    for (int i = 0; i < 40; i++) {
        GameObject* o = make("DiaryPage");
        auto* r = o->addComponent<MeshRenderer>();
        auto* n = o->addComponent<NoteChanging>();
        n->Note1 = notes[0];
        n->Note2 = notes[1];
        n->Note3 = notes[2];
        n->Note4 = notes[3];
        n->rend = r;
        step();
        const int k = static_cast<int>(n->RandomNR);
        ASSERT_GE(k, 1);
        ASSERT_LE(k, 4);
        // Notes are numbered from 1 and the array from 0, hence k - 1.
        EXPECT_EQ(r->material().mainTexture, notes[k - 1]);
        drawn.insert(k);
    }
    EXPECT_EQ(drawn.size(), 4u) << "every note can come up";
}

TEST_F(Presentation, AFollowerKeepsToItsTargetAndFacesItsWayOnlyWhenAsked) {
    GameObject* target = make("target");
    target->transform().setPositionAndRotation({3, 1, -2}, euler(0, 90, 0));
    for (bool face : {false, true}) {
        GameObject* o = make("follower");
        auto* f = o->addComponent<FollowTransform>();
        f->targetTransform = target;
        f->faceForward = face;
        step();
        // The follower fills in its own object when it starts; the test never sets this field.
        EXPECT_EQ(f->thisTransform.get(), o);
        target->transform().setPosition({4, 1, -2});
        step();
        EXPECT_NEAR(glm::distance(o->transform().position(), Vec3(4, 1, -2)), 0, 1e-4);
        // The target is turned by 90 degrees and a new follower is not, so the dot product is 0 if
        // it keeps its own direction and 1 if it takes over the target's.
        const float dot = glm::dot(o->transform().forward(), target->transform().forward());
        EXPECT_NEAR(dot, face ? 1.0f : 0.0f, 1e-4) << (face ? "faces the target's way" : "keeps its own");
    }
}

TEST_F(Presentation, ClipSpeedsAreSetAtStart) {
    auto clip = [](const char* name) { return ClipBuilder(name, 2).loop(); };
    GameObject* fig = make("figure");
    auto* a = fig->addComponent<Animation>();
    a->addClip(clip("Idle"));
    a->addClip(clip("Walk"));
    // Only the default clip takes the speed set on AnimationSpeed: Walk goes to 1.7 and Idle stays
    // at 1.
    a->defaultClip = "Walk";
    auto* s = make("speed")->addComponent<AnimationSpeed>();
    s->animationTarget = a;
    s->speed = 1.7f;

    GameObject* vorthessa = make("vorthessa");
    auto* va = vorthessa->addComponent<Animation>();
    va->addClip(clip("Attack"));
    make("attackSpeed")->addComponent<animationSpeed>()->vorthessa = vorthessa;

    GameObject* cam = make("CameraAnim");
    auto* ca = cam->addComponent<Animation>();
    ca->addClip(clip("Idle"));
    ca->addClip(clip("EndBookCamera"));
    make("bookSpeed")->addComponent<animationSpeed1>()->CameraAnim = cam;
    // Clips and targets must all be in place before this step, because the speeds are set when the
    // behaviours start.
    step();

    EXPECT_FLOAT_EQ(a->state("Walk")->speed(), 1.7f);
    EXPECT_FLOAT_EQ(a->state("Idle")->speed(), 1.0f);
    EXPECT_FLOAT_EQ(va->state("Attack")->speed(), 0.1f);
    EXPECT_FLOAT_EQ(ca->state("EndBookCamera")->speed(), 0.5f);
    // The book behaviour also starts its clip, while the attack one only sets the speed and leaves
    // the clip stopped.
    EXPECT_TRUE(ca->isPlaying("EndBookCamera"));
    EXPECT_FALSE(va->isPlaying("Attack"));
}

TEST_F(Presentation, TheMotionDetectorBreaks) {
    GameObject* dec = make("Dec");
    GameObject* broken = hidden("BrokenDec");
    auto* d = make("MotionDetector")->addComponent<DestroyMotDec>();
    d->Dec = dec;
    d->BrokenDec = broken;
    step();
    d->destroyDec();
    EXPECT_FALSE(dec->activeSelf());
    EXPECT_TRUE(broken->activeSelf());
}

TEST_F(Presentation, DrawOrderReachesEveryRendererBelowHiddenOnesToo) {
    GameObject* root = make("figure");
    auto* own = root->addComponent<MeshRenderer>();
    GameObject* arm = make("arm", root);
    auto* armR = arm->addComponent<MeshRenderer>();
    GameObject* hand = make("hand", arm);
    // Hidden before the start, so the behaviour has to search inactive children as well. The
    // separate object serves as a control and keeps queue 2000.
    hand->setActive(false);
    auto* handR = hand->addComponent<MeshRenderer>();
    GameObject* other = make("other");
    auto* otherR = other->addComponent<MeshRenderer>();
    root->addComponent<InvinsibleObj>();
    step();
    for (MeshRenderer* r : {own, armR, handR}) EXPECT_EQ(r->material().renderQueue(), 2002);
    EXPECT_EQ(otherR->material().renderQueue(), 2000);
}

TEST_F(Presentation, SlowMotionSlowsTheGame) {
    make("slow")->addComponent<SlowMotion>();
    step();
    EXPECT_FLOAT_EQ(engine.time().timeScale(), 0.4f);
}

TEST_F(Presentation, TheBloodOverlayFadesOutOnEveryShowingAndTheViewJolts) {
    GameObject* canvas = createCanvas(engine.scene(), "canvas");
    GameObject* overlay = make("bloodScreen", canvas);
    overlay->addComponent<RectTransform>();
    auto* img = overlay->addComponent<UIImage>();
    GameObject* head = make("headBob");
    auto* anim = head->addComponent<Animation>();
    anim->addClip(ClipBuilder("playerHurt", 0.5f));
    GameObject* holder = hidden("bloodFade");
    auto* f = holder->addComponent<FadeUIimage>();
    f->bloodScreen = img;
    f->player = head;
    step();
    for (int showing = 0; showing < 2; showing++) {
        // The test makes the overlay opaque again before each showing. The second round then shows
        // that the fade and the jolt start anew.
        img->setFadeAlpha(1);
        holder->setActive(true);
        // There is no step between showing the holder and this check, so the jolt must start with
        // the activation itself.
        EXPECT_TRUE(anim->isPlaying("playerHurt"));
        run(0.75);
        // Half the alpha is gone after 0.75 seconds, so the whole fade takes 1.5. The second check
        // comes at 1.55, when it has to rest at 0.
        EXPECT_NEAR(img->fadeAlpha(), 0.5f, 0.03f);
        run(0.8);
        EXPECT_NEAR(img->fadeAlpha(), 0.0f, 1e-4);
        holder->setActive(false);
        step();
    }
}

TEST_F(Presentation, TheTeddyFadesOutInAboutOnePointFourSeconds) {
    GameObject* teddy = make("teddy(Clone)");
    auto* r = teddy->addComponent<MeshRenderer>();
    auto* f = teddy->addComponent<teddyFades>();
    f->rend = r;
    f->teddyTexture = teddy;
    step();
    run(2);
    EXPECT_EQ(r->material().shader(), ShaderKind::Lit) << "nothing happens until the niche has it";
    EXPECT_FLOAT_EQ(r->material().color.a, 1);
    f->startFade = true;
    step();
    // The shader stays Lit until the fade begins and then becomes Transparent, so that the falling
    // alpha can be seen.
    EXPECT_EQ(r->material().shader(), ShaderKind::Transparent);
    const double gone = secondsUntil([&] { return engine.scene().find("teddy(Clone)") == nullptr; });
    // The fade takes 0.7 of alpha a second, so 1 / 0.7 or about 1.43 seconds in all. One frame had
    // already passed before the measuring began and is added back.
    EXPECT_NEAR(gone + 1.0 / 60, 1.0 / 0.7, 0.04);
}

}  // namespace
}  // namespace moat
