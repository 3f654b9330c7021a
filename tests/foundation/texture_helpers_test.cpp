/*
 * Checks the flood fills and the resizing of textures on pictures small enough to read as text.
 * Picture() turns rows of characters into a texture, the helper under test changes that texture in
 * place, and Rows() turns it back for comparison. Text rows run from the top down while texture y
 * runs from the bottom up, so start points given as x and y must be converted when read against
 * the drawings. Inputs that cannot be used, such as a start outside the texture or a size of zero,
 * are expected to leave the pixels as they were.
 */
#include "foundation/texture_extension.h"

#include <gtest/gtest.h>

#include "engine/platform/device.h"
#include "engine/render/texture2d.h"
#include "foundation/texture_scale.h"
#include "support/engine_test.h"

namespace Kelvanto {
namespace {

using engine::Color32;
const Color32 kWhite{255, 255, 255, 255};
const Color32 kBlack{0, 0, 0, 255};
const Color32 kRed{255, 0, 0, 255};

// A texture from rows of characters, top row first: '#' black, '.' white, 'r' red.
engine::Texture2D Picture(const std::vector<std::string>& rows) {
    // Needs at least one row, and no row shorter than the first, whose length sets the width.
    const int h = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
    engine::Texture2D tex(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Turns the picture over: with five rows, y 4 reads rows[0], the top line.
            const char c = rows[static_cast<size_t>(h - 1 - y)][static_cast<size_t>(x)];
            tex.SetPixel32(x, y, c == '#' ? kBlack : c == 'r' ? kRed : kWhite);
        }
    return tex;
}

std::vector<std::string> Rows(const engine::Texture2D& tex) {
    std::vector<std::string> rows;
    for (int y = tex.height() - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < tex.width(); ++x) {
            const Color32 c = tex.GetPixel32(x, y);
            // A colour that is none of the three becomes '?', so a blended or wrong pixel shows up
            // in the comparison instead of passing for white.
            row += c == kBlack ? '#' : c == kRed ? 'r' : c == kWhite ? '.' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

class TextureHelpersTest : public testsupport::EngineTest {};

TEST_F(TextureHelpersTest, AnAreaFillIsFourConnectedAndStopsAtTheEdges) {
    engine::Texture2D tex = Picture({
        "..#..",
        "..#..",
        "###..",
        "...#.",
        "....#",
    });
    // The start is at the top left (x 0, y 4 from the bottom).
    TextureExtension::FloodFillArea(tex, 0, 4, kRed);
    EXPECT_EQ(Rows(tex), (std::vector<std::string>{
                             "rr#..",
                             "rr#..",
                             "###..",
                             "...#.",
                             "....#",
                         }));
    // Around a U: the walk of each row reaches the pixels queued from the other rows.
    engine::Texture2D u = Picture({
        "#.#.#",
        "#.#.#",
        "#...#",
    });
    // Starts at the top of the left arm. The right arm is joined to it only through the bottom
    // row, so the fill has to go down, across and up again.
    TextureExtension::FloodFillArea(u, 1, 2, kRed);
    EXPECT_EQ(Rows(u), (std::vector<std::string>{"#r#r#", "#r#r#", "#rrr#"}));
}

TEST_F(TextureHelpersTest, AStartInTheFillColourOrOutsideChangesNothing) {
    const std::vector<std::string> art = {"rr.", ".#."};
    engine::Texture2D tex = Picture(art);
    TextureExtension::FloodFillArea(tex, 0, 1, kRed);
    EXPECT_EQ(Rows(tex), art);
    // For this 3 by 2 picture, x 3 and y 2 are the first positions past the edges. INT32_MAX is
    // there because adding 1 to it would overflow an int, so the range check has to come before
    // any step to a neighbour.
    for (auto [x, y] : {std::pair{-1, 0}, {3, 0}, {0, 2}, {0, -5}, {INT32_MAX, 0}}) {
        TextureExtension::FloodFillArea(tex, x, y, kBlack);
        TextureExtension::FloodFillBorder(tex, x, y, kBlack, kRed);
        EXPECT_EQ(Rows(tex), art);
    }
    engine::Texture2D empty;
    // With no pixels at all, even (0, 0) lies outside.
    TextureExtension::FloodFillArea(empty, 0, 0, kRed);
    EXPECT_EQ(empty.width(), 0);
}

TEST_F(TextureHelpersTest, ABorderFillPaintsEverythingInsideTheBorderOnce) {
    engine::Texture2D tex = Picture({"#####", "#.r.#", "#...#", "#####", "....."});
    // The last two arguments are the fill colour and the border colour. The fill stops at black
    // only, so the pixel that is already red stays as it is, and the white row beneath the border
    // is not reached.
    TextureExtension::FloodFillBorder(tex, 1, 2, kRed, kBlack);
    EXPECT_EQ(Rows(tex), (std::vector<std::string>{"#####", "#rrr#", "#rrr#", "#####", "....."}));
}

// Pixel coordinates beyond the 16-bit range of the original helper.
TEST_F(TextureHelpersTest, CoordinatesAreThirtyTwoBit) {
    engine::Texture2D wide(40000, 1);
    wide.Fill(engine::Color::White());
    // Starts at the far end: 39999 held in a signed 16-bit number would wrap to -25537 and count
    // as outside. Pixel 33000 lies past the 16-bit limit of 32767, and pixel 0 shows that the walk
    // covered the whole row.
    TextureExtension::FloodFillArea(wide, 39999, 0, kRed);
    EXPECT_EQ(wide.GetPixel32(0, 0), kRed);
    EXPECT_EQ(wide.GetPixel32(33000, 0), kRed);
}

TEST_F(TextureHelpersTest, ABilinearResizeBlendsAlongTheRow) {
    engine::Texture2D tex(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            const auto v = static_cast<uint8_t>(x * 100);
            tex.SetPixel32(x, y, {v, v, v, 255});
        }
    // The step through the source is (3 - 1) / 5 = 0.4 pixel. Target x 4 lands at 1.6, between 100
    // and 200, and gives 160; the source's last value of 200 is never reached. Both source rows
    // are equal, so blending between rows cannot disturb the numbers.
    ASSERT_TRUE(TextureScale::Bilinear(tex, 5, 2));
    ASSERT_EQ(tex.width(), 5);
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(tex.GetPixel32(x, 0), (Color32{static_cast<uint8_t>(40 * x), static_cast<uint8_t>(40 * x),
                                                 static_cast<uint8_t>(40 * x), 255}))
            << x;
}

TEST_F(TextureHelpersTest, APointResizeTakesTheNearestPixel) {
    engine::Texture2D tex = Picture({"#.", "r#"});
    // Doubling each side makes every source pixel a 2 by 2 block, with no mixed colours.
    ASSERT_TRUE(TextureScale::Point(tex, 4, 4));
    EXPECT_EQ(Rows(tex), (std::vector<std::string>{"##..", "##..", "rr##", "rr##"}));
}

TEST_F(TextureHelpersTest, ImpossibleSizesAreRefusedAndOneWideSourcesRepeat) {
    const std::vector<std::string> art = {"#.", ".#"};
    for (auto [w, h] : {std::pair{0, 4}, {4, 0}, {-3, 2}}) {
        // A new picture for each size, so that a change made by one case cannot hide in the next.
        engine::Texture2D tex = Picture(art);
        ClearLog();
        EXPECT_FALSE(TextureScale::Bilinear(tex, w, h));
        EXPECT_FALSE(TextureScale::Point(tex, w, h));
        EXPECT_EQ(Rows(tex), art);
        EXPECT_TRUE(LogContains("TextureScale: cannot resize"));
    }
    engine::Texture2D empty;
    // The target size is valid here; it is the source without pixels that is refused.
    EXPECT_FALSE(TextureScale::Bilinear(empty, 4, 4));
    EXPECT_EQ(empty.width(), 0);

    // One pixel wide: the row repeats it (no neighbour to the right to blend with).
    engine::Texture2D column = Picture({"r"});
    ASSERT_TRUE(TextureScale::Bilinear(column, 3, 2));
    EXPECT_EQ(Rows(column), (std::vector<std::string>{"rrr", "rrr"}));
}

TEST_F(TextureHelpersTest, SlicesFollowTheProcessorsAndRowsAndEveryRowIsScaled) {
    // In these cases the count is the smaller of processors and rows, so no slice is left without
    // a row.
    EXPECT_EQ(TextureScale::SliceCount(8, 1), 1);
    EXPECT_EQ(TextureScale::SliceCount(8, 100), 8);
    EXPECT_EQ(TextureScale::SliceCount(1, 100), 1);
    // Seven slices of a height that does not divide: the last slice takes the rest.
    engine::Device::SetProcessorCount(7);
    engine::Texture2D tex(2, 2);
    tex.Fill(engine::Color::Red());
    // 23 rows are 7 * 3 + 2. At three rows a slice, rows 21 and 22 would stay unscaled if the last
    // slice did not take them, and the loop below would report them by number.
    ASSERT_TRUE(TextureScale::Point(tex, 3, 23));
    for (int y = 0; y < 23; ++y) EXPECT_EQ(tex.GetPixel32(2, y), kRed) << y;
}

}  // namespace
}  // namespace Kelvanto
