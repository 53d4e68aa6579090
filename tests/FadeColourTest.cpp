// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "Colour.h"
#include "Painters.h"
#include "PixelCanvas.h"
#include "TestSupport.h"

namespace life {
namespace {

using life::testing::PrintTo;

struct RampCase {
    const char* name;
    int32_t value, tail;
    uint32_t red, green, blue;
};

class FadeColourTable : public ::testing::TestWithParam<RampCase> {};

TEST_P(FadeColourTable, GivesTheRampColour) {
    const RampCase& c = GetParam();
    const Colour colour = FadeColour(c.value, c.tail);
    EXPECT_EQ(colour, PackColour(c.red, c.green, c.blue))
        << "value " << c.value << " tail " << c.tail << " gave (" << RedOf(colour) << ", " << GreenOf(colour) << ", "
        << BlueOf(colour) << ")";
}

// The Classic theme paints the table's colours, live apart or not: a cell of
// the value on a board of that tail, with the alive value beside it.
TEST_P(FadeColourTable, ClassicThemePaintsTheRampColour) {
    const RampCase& c = GetParam();
    BoardState board;
    board.TailLength = board.PreviousTailLength = c.tail;
    board.CurrentGrid[3][4] = c.value;
    board.CurrentGrid[5][5] = board.AliveValue();
    for (const bool apart : {false, true}) {
        std::vector<uint32_t> pixels(static_cast<size_t>(BoardPixels) * BoardPixels);
        PixelCanvas canvas(pixels.data(), BoardPixels, BoardPixels, BoardPixels);
        PaintBoard(canvas, board, {ThemeId::Classic, apart});
        const uint32_t expected = ToArgb(PackColour(c.red, c.green, c.blue));
        for (int py = 0; py < CellPixels; ++py) {
            for (int px = 0; px < CellPixels; ++px) {
                ASSERT_EQ(pixels[static_cast<size_t>(4 * CellPixels + py) * BoardPixels + 3 * CellPixels + px],
                          expected)
                    << "value " << c.value << " tail " << c.tail << (apart ? ", live apart" : "");
            }
        }
        const uint32_t live = pixels[static_cast<size_t>(5 * CellPixels) * BoardPixels + 5 * CellPixels];
        EXPECT_EQ(live, ToArgb(apart ? LiveColour({ThemeId::Classic, true}) : White));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ramp, FadeColourTable,
    ::testing::Values(
        RampCase{"TopOfTailIsWhite", 50, 50, 255, 255, 255}, RampCase{"MagentaToWhite", 49, 50, 255, 219, 255},
        RampCase{"JustAboveMagenta", 43, 50, 255, 4, 255}, RampCase{"RedToMagenta", 42, 50, 255, 0, 225},
        RampCase{"NearRed", 36, 50, 255, 0, 10}, RampCase{"YellowToRed", 29, 50, 255, 240, 0},
        RampCase{"GreenToYellow", 22, 50, 20, 255, 0}, RampCase{"CyanToGreen", 15, 50, 0, 255, 230},
        RampCase{"BlueToCyan", 8, 50, 0, 30, 255}, RampCase{"BlackToBlue", 1, 50, 0, 0, 35},
        RampCase{"V1536WrapsToWhite", 6, 7, 255, 255, 255}, RampCase{"LongTailBottom", 1, 100, 0, 0, 17},
        RampCase{"AboveAliveFromFile", 51, 20, 255, 216, 255}, RampCase{"NegativeFromFile", -3, 50, 0, 0, 149},
        RampCase{"TailZeroDividesByOne", 5, 0, 255, 255, 255},
        RampCase{"AboveTailKeepsLowBits", 100, 50, 255, 255, 255},
        RampCase{"ProductWrapsNegative", 1198373, 50, 0, 0, 231},
        RampCase{"LastValueBeforeWrap", 1198372, 50, 255, 19, 255},
        RampCase{"ProductWrapsAtIntMax", INT_MAX, 100, 0, 0, 239}, RampCase{"IntMinWrapsToZero", INT_MIN, 1, 0, 0, 0},
        RampCase{"NegativeAtTailZero", -1, 0, 0, 0, 0}),
    life::testing::ByCaseName);

TEST(CellColour, ZeroIsBlackAndAliveIsWhiteBeforeTheRamp) {
    EXPECT_EQ(CellColour(0, 50), Black);
    EXPECT_EQ(CellColour(51, 50), White);
    EXPECT_EQ(CellColour(1, 0), White);  // alive at tail 0
    EXPECT_EQ(CellColour(0, 0), Black);
    EXPECT_EQ(CellColour(1, 50), FadeColour(1, 50));
}

}  // namespace
}  // namespace life
