// The game-over films through a real window: in the garage and on the roof the figures must stand out
// from the night around them. Each view is shot twice, with the figures and without them; the pixels
// that change are the figures, and there must be enough of them and they must differ clearly from
// what they hide. With MOAT_SCREENSHOT_DIR set, the pictures are kept there.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "content/content.h"
#include "engine/core/app.h"
#include "engine/core/engine.h"
#include "engine/core/services.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "tests/support/window_fixture.h"

namespace moat {
namespace {

struct FilmView {
    const char* scene;
    double at;  // seconds into the film
    const char* file;
};

const FilmView kViews[] = {
    {"GameOverCar", 8.0, "gameover-car-inside.png"},
    {"GameOverCar", 16.8, "gameover-car-outside.png"},
    {"GameOverRoof", 7.0, "gameover-roof.png"},
};

double luminance(const test::Shot& s, int i) {
    return 0.299 * s.rgb[i * 3] + 0.587 * s.rgb[i * 3 + 1] + 0.114 * s.rgb[i * 3 + 2];
}

TEST(GameOverFilmViews, TheFiguresReadInTheDark) {
    if (!test::hasDisplay()) GTEST_SKIP() << test::kNoDisplay;
    Window window;
    ASSERT_TRUE(test::openTestWindow(window, "moathouse films", 960, 540));
    test::TempDir tmp;
    const std::string dir = test::screenshotDir(tmp);
    for (const FilmView& v : kViews) {
        SCOPED_TRACE(v.file);
        Engine engine(test::windowedConfig());
        engine.app().setScreenSize(960, 540);
        ServiceOptions so;
        so.window = &window;
        addStandardServices(engine, so);
        Renderer& renderer = engine.service<Renderer>();
        registerContent(engine);
        ASSERT_TRUE(engine.loadSceneNow(v.scene));
        while (engine.time().frameTime() < v.at) {
            engine.frame(0.1);
            window.swap();
        }
        const test::Shot with = test::shootFrame(engine, renderer, window, dir + "/" + v.file);
        for (const char* who : {"BrimlaParent", "GranpaParent", "MoatMonster"})
            if (GameObject* o = engine.scene().find(who)) o->setActive(false);
        const test::Shot without = test::shootFrame(engine, renderer, window, tmp.path() + "/without.png");
        ASSERT_FALSE(with.empty());
        ASSERT_EQ(with.rgb.size(), without.rgb.size());

        const int count = with.width * with.height;
        int changed = 0;
        double contrast = 0, figure = 0;
        for (int i = 0; i < count; i++) {
            const double a = luminance(with, i), b = luminance(without, i);
            if (std::abs(a - b) < 6) continue;
            changed++;
            contrast += std::abs(a - b);
            figure += a;
        }
        // The figures cover a fair part of the view and stand clearly apart from the dark behind them.
        EXPECT_GT(changed, count / 100) << changed << " of " << count;
        ASSERT_GT(changed, 0);
        EXPECT_GT(contrast / changed, 18.0);
        EXPECT_GT(figure / changed, 20.0);
    }
}

}  // namespace
}  // namespace moat
