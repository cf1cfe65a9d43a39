// The procedural textures.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/assets/textures/textures.h"

namespace moat {
namespace {

// The weights sum to 1, so the result runs from 0 for black to 1 for white, and pure green gives
// 0.59. Alpha plays no part.
float luminance(const uint8_t* p) { return (0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2]) / 255.0f; }

TEST(Textures, EveryNameIsMadeOnceTilesAndSuitsADarkHouse) {
    ASSERT_EQ(textures::names().size(), 12u);
    for (std::string_view name : textures::names()) {
        SCOPED_TRACE(std::string(name));
        ImagePtr img = textures::get(name);
        ASSERT_TRUE(img);
        // A second request must hand back the very same image, not an equal copy.
        EXPECT_EQ(img, textures::get(name));
        ASSERT_EQ(img->width, textures::kSize);
        ASSERT_EQ(img->rgba.size(), static_cast<size_t>(img->width * img->height * 4));
        double sum = 0, sum2 = 0, inner = 0, seam = 0;
        for (int y = 0; y < img->height; y++) {
            for (int x = 0; x < img->width; x++) {
                float l = luminance(img->pixel(x, y));
                sum += l;
                sum2 += l * l;
                EXPECT_EQ(img->pixel(x, y)[3], 255);
            }
            // Across the wrap seam, neighbours differ no more than neighbours inside do.
            seam += std::abs(luminance(img->pixel(img->width - 1, y)) - luminance(img->pixel(0, y)));
            // The middle pair of columns is the baseline: one pair per row, as at the seam, so the
            // two sums compare directly.
            inner += std::abs(luminance(img->pixel(img->width / 2 - 1, y)) - luminance(img->pixel(img->width / 2, y)));
        }
        for (int x = 0; x < img->width; x++)
            seam += std::abs(luminance(img->pixel(x, img->height - 1)) - luminance(img->pixel(x, 0)));
        for (int x = 0; x < img->width; x++)
            inner += std::abs(luminance(img->pixel(x, img->height / 2 - 1)) - luminance(img->pixel(x, img->height / 2)));
        const double n = static_cast<double>(img->width) * img->height;
        // Variance is the mean of the squares less the square of the mean: half the pixels at 0.2
        // and half at 0.4 give 0.1 - 0.09 = 0.01, a deviation of 0.1.
        const double mean = sum / n, var = sum2 / n - mean * mean;
        EXPECT_LT(mean, 0.6);          // nothing glaring in a dark house
        EXPECT_GT(mean, 0.03);
        EXPECT_GT(std::sqrt(var), 0.01);  // a pattern, not a flat colour
        // The fixed 4.0 leaves slack when the middle happens to be nearly flat; an inner sum of 10
        // allows a seam below 24.
        EXPECT_LT(seam, inner * 2.0 + 4.0);
    }
    EXPECT_EQ(textures::get("marble"), nullptr);
}

TEST(Textures, DifferentNamesLookDifferent) {
    const auto& names = textures::names();
    for (size_t i = 0; i < names.size(); i++) {
        // Starting past i takes each pair once and never compares a texture with itself.
        for (size_t j = i + 1; j < names.size(); j++) {
            EXPECT_NE(textures::get(names[i])->rgba, textures::get(names[j])->rgba) << names[i] << " " << names[j];
        }
    }
}

}  // namespace
}  // namespace moat
