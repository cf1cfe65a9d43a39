#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdlib>

#include "content/assets/sprites/sprites.h"

namespace moat::test {

// Every control sprite is white where it is solid, clear in its corners, and made once. Set
// MOAT_SPRITE_DUMP to a folder to write them out as PNGs for a look.
TEST(ControlSprites, WhiteOnClearAndShared) {
    const char* dump = std::getenv("MOAT_SPRITE_DUMP");
    ASSERT_EQ(controlSpriteNames().size(), 12u);
    for (const std::string& name : controlSpriteNames()) {
        ImagePtr img = controlSprite(name);
        ASSERT_TRUE(img) << name;
        EXPECT_EQ(img, controlSprite(name)) << "cached";
        int solid = 0;
        for (int y = 0; y < img->height; y++)
            for (int x = 0; x < img->width; x++) {
                const uint8_t* p = img->pixel(x, y);
                if (p[3] == 255) {
                    solid++;
                    EXPECT_EQ(p[0], 255) << name << " at " << x << "," << y;
                }
            }
        // Enough ink to read, and the corners stay clear.
        EXPECT_GT(solid, img->width * img->height / 25) << name;
        EXPECT_EQ(img->pixel(0, 0)[3], 0) << name;
        EXPECT_EQ(img->pixel(img->width - 1, img->height - 1)[3], 0) << name;
        if (dump) stbi_write_png((std::string(dump) + "/" + name + ".png").c_str(), img->width, img->height, 4, img->rgba.data(), img->width * 4);
    }
    EXPECT_EQ(controlSprite("nonsense"), nullptr);
    if (dump) {
        // A contact sheet: each sprite over the dark and over a light background.
        const auto& names = controlSpriteNames();
        const int cell = 136, cols = static_cast<int>(names.size()), w = cols * cell, h = 2 * cell;
        std::vector<uint8_t> sheet(static_cast<size_t>(w) * h * 4);
        for (int row = 0; row < 2; row++)
            for (int c = 0; c < cols; c++) {
                ImagePtr img = controlSprite(names[c]);
                for (int y = 0; y < cell; y++)
                    for (int x = 0; x < cell; x++) {
                        float bg = row == 0 ? 30 : 200;
                        float a = 0, v = 0;
                        int sx = x - 4, sy = y - 4;
                        if (sx >= 0 && sy >= 0 && sx < img->width && sy < img->height) {
                            a = img->pixel(sx, sy)[3] / 255.0f;
                            v = img->pixel(sx, sy)[0];
                        }
                        uint8_t* o = &sheet[(static_cast<size_t>(row * cell + y) * w + c * cell + x) * 4];
                        o[0] = o[1] = o[2] = static_cast<uint8_t>(v * a + bg * (1 - a));
                        o[3] = 255;
                    }
            }
        stbi_write_png((std::string(dump) + "/sheet.png").c_str(), w, h, 4, sheet.data(), w * 4);
    }
}

}  // namespace moat::test
