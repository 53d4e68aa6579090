// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "Painters.h"
#include "PixelCanvas.h"

namespace life {
namespace {

// Remembers every rectangle with the colours in force when it was drawn.
class RecordingCanvas : public Canvas {
public:
    struct Call {
        Colour pen, brush;
        int x1, y1, x2, y2;
    };
    void SetPenColour(Colour c) override { pen_ = c; }
    void SetBrushColour(Colour c) override { brush_ = c; }
    void Rectangle(int x1, int y1, int x2, int y2) override { calls.push_back({pen_, brush_, x1, y1, x2, y2}); }
    std::vector<Call> calls;

private:
    Colour pen_ = 0x123456, brush_ = 0x654321;
};

class StringBox : public TextBox {
public:
    void SetText(const char* t) override { text = t; }
    std::string text;
};

// Every cell at a different value: dead, fading, alive, above alive, negative.
BoardState VariedBoard() {
    BoardState board;
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y) board.CurrentGrid[x][y] = board.NextGrid[x][y] = (x * 31 + y * 17) % 60 - 4;
    return board;
}

// A board image at scale × scale device pixels per painter's pixel, each row
// padded past the board as a QImage's may be: the padding must stay untouched.
constexpr uint32_t Untouched = 0xDEADBEEF;
struct ImageCanvas {
    explicit ImageCanvas(int scale = 1) : scale(scale), side(BoardPixels * scale), stride(side + 3) {}
    int scale, side, stride;
    std::vector<uint32_t> pixels = std::vector<uint32_t>(static_cast<size_t>(stride) * side, Untouched);
    PixelCanvas canvas{pixels.data(), side, side, stride, scale};
    uint32_t At(int px, int py) const { return pixels[static_cast<size_t>(py) * stride + px]; }
    // Empty when every device pixel holds what colourOf gives its cell, and
    // the padding is untouched; else the first pixel that does not.
    template <class ColourOf>
    std::string Mismatch(ColourOf colourOf) const {
        for (int py = 0; py < side; ++py)
            for (int px = 0; px < stride; ++px) {
                const int x = px / scale / CellPixels, y = py / scale / CellPixels;
                const uint32_t expected = px < side ? colourOf(x, y) : Untouched;
                if (At(px, py) != expected)
                    return "device pixel (" + std::to_string(px) + ", " + std::to_string(py) + ") of cell [" +
                           std::to_string(x) + "][" + std::to_string(y) + "] is " + Hex(At(px, py)) + ", not " +
                           Hex(expected);
            }
        return {};
    }
    static std::string Hex(uint32_t argb) {
        char text[16];
        std::snprintf(text, sizeof text, "0x%08X", argb);
        return text;
    }
};

class AtScale : public ::testing::TestWithParam<int> {};

std::string ScaleName(const ::testing::TestParamInfo<int>& info) { return "scale_" + std::to_string(info.param); }

TEST(PaintBoard, DrawsAllCellsAsSolidSquaresInTheirColours) {
    const BoardState board = VariedBoard();
    RecordingCanvas recording;
    PaintBoard(recording, board);
    ASSERT_EQ(recording.calls.size(), 10000u);
    for (const auto& c : recording.calls) {
        EXPECT_EQ(c.x2 - c.x1, CellPixels);
        EXPECT_EQ(c.y2 - c.y1, CellPixels);
        EXPECT_EQ(c.pen, c.brush);
    }
    // Board order: x outer, y inner.
    EXPECT_EQ(std::tie(recording.calls[1].x1, recording.calls[1].y1), std::make_tuple(0, 5));
    EXPECT_EQ(std::tie(recording.calls[100].x1, recording.calls[100].y1), std::make_tuple(5, 0));
}

// A PixelCanvas is drawn on by a path of its own at each whole scale; every
// device pixel must be what drawing through the interface gives.
TEST_P(AtScale, PaintBoardFillsEveryDevicePixelOfEachCell) {
    const BoardState board = VariedBoard();
    ImageCanvas image(GetParam());
    PaintBoard(image.canvas, board);
    EXPECT_EQ(
        image.Mismatch([&](int x, int y) { return ToArgb(CellColour(board.CurrentGrid[x][y], board.TailLength)); }),
        "");
    const auto dirty = image.canvas.TakeDirty();
    EXPECT_EQ(std::tie(dirty.left, dirty.top, dirty.right, dirty.bottom),
              std::make_tuple(0, 0, image.side, image.side));
}

// Reached through the interface, the same canvas takes the general path.
TEST_P(AtScale, PaintBoardThroughTheInterfaceFillsTheSamePixels) {
    const BoardState board = VariedBoard();
    ImageCanvas image(GetParam());
    PaintBoard(static_cast<Canvas&>(image.canvas), board);
    EXPECT_EQ(
        image.Mismatch([&](int x, int y) { return ToArgb(CellColour(board.CurrentGrid[x][y], board.TailLength)); }),
        "");
}

// Both painters, on either path, draw in the theme given: every theme, with
// live cells apart, over dead, fading, alive and out-of-range cells, at scale
// 1 and at 2, where cells are drawn in the other order.
TEST(Themes, BothPaintersDrawInTheTheme) {
    BoardState board = VariedBoard();
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; y += 3) board.NextGrid[x][y] = (x + y) % 50;
    for (const ThemeId id : AllThemes()) {
        const Theme theme = Theme::Named(id);
        const auto colour = [&](int32_t value) { return ToArgb(CellColour(value, board.TailLength, theme)); };
        for (const int scale : {1, 2}) {
            ImageCanvas exact(scale), general(scale);
            PaintBoard(exact.canvas, board, theme);
            PaintBoard(static_cast<Canvas&>(general.canvas), board, theme);
            for (ImageCanvas* image : {&exact, &general})
                EXPECT_EQ(image->Mismatch([&](int x, int y) { return colour(board.CurrentGrid[x][y]); }), "")
                    << ThemeKey(id);
            PaintChanges(exact.canvas, board, theme);
            PaintChanges(static_cast<Canvas&>(general.canvas), board, theme);
            for (ImageCanvas* image : {&exact, &general})
                EXPECT_EQ(image->Mismatch([&](int x, int y) { return colour(board.NextGrid[x][y]); }), "")
                    << ThemeKey(id) << ", after the changes";
        }
    }
}

TEST(PaintChanges, DrawsExactlyTheChangedCellsInTheirNextColour) {
    BoardState board = VariedBoard();
    const std::map<std::pair<int, int>, int32_t> changed = {
        {{0, 0}, 51}, {{99, 99}, 0}, {{42, 7}, 13}, {{7, 42}, -2}, {{0, 99}, 77}};
    for (auto [cell, value] : changed) {
        if (board.NextGrid[cell.first][cell.second] == value) board.CurrentGrid[cell.first][cell.second] = value + 1;
        board.NextGrid[cell.first][cell.second] = value;
    }
    RecordingCanvas recording;
    PaintChanges(recording, board);
    ASSERT_EQ(recording.calls.size(), changed.size());
    for (const auto& c : recording.calls) {
        const std::pair<int, int> cell{c.x1 / CellPixels, c.y1 / CellPixels};
        ASSERT_TRUE(changed.count(cell)) << cell.first << "," << cell.second;
        EXPECT_EQ(c.brush, CellColour(changed.at(cell), board.TailLength));
        EXPECT_EQ(c.pen, c.brush);
        EXPECT_EQ(std::tie(c.x2, c.y2), std::make_tuple(c.x1 + 5, c.y1 + 5));
    }
}

TEST(PaintChanges, LeavesUnchangedCellsStale) {
    BoardState board;
    board.NextGrid[3][3] = board.AliveValue();
    ImageCanvas image;
    PaintChanges(image.canvas, board);
    EXPECT_EQ(image.At(15, 15), ToArgb(White));
    EXPECT_EQ(image.At(19, 19), ToArgb(White));
    EXPECT_EQ(image.At(20, 20), 0xDEADBEEFu);
    EXPECT_EQ(image.At(14, 15), 0xDEADBEEFu);
}

TEST_P(AtScale, PaintChangesPaintsEveryChangedCellAndNothingElse) {
    const int32_t extremes[] = {INT32_MIN, -1, INT32_MAX};
    for (int32_t tail : {0, 1, 50, MaxTailLength}) {
        BoardState board;
        board.TailLength = board.PreviousTailLength = tail;
        uint32_t seed = 12345u + static_cast<uint32_t>(tail);
        auto next = [&seed](uint32_t n) {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<int32_t>((seed >> 8) % n);
        };
        // Dead, fading, alive, past alive and the extremes, a third of them changed.
        auto value = [&] { return next(5) == 0 ? extremes[next(3)] : next(tail + 4); };
        for (int x = 0; x < GridSize; ++x)
            for (int y = 0; y < GridSize; ++y) {
                board.CurrentGrid[x][y] = board.NextGrid[x][y] = value();
                if (next(3) == 0) board.NextGrid[x][y] = value();
            }
        // The corners, where the box must reach.
        for (auto [x, y] : {std::pair{0, 0}, std::pair{GridSize - 1, GridSize - 1}})
            board.NextGrid[x][y] = board.CurrentGrid[x][y] == 0 ? board.AliveValue() : 0;

        ImageCanvas image(GetParam());
        PaintChanges(image.canvas, board);
        const auto dirty = image.canvas.TakeDirty();
        EXPECT_EQ(std::tie(dirty.left, dirty.top, dirty.right, dirty.bottom),
                  std::make_tuple(0, 0, image.side, image.side))
            << "tail " << tail;
        EXPECT_EQ(image.Mismatch([&](int x, int y) {
            return board.NextGrid[x][y] != board.CurrentGrid[x][y] ? ToArgb(CellColour(board.NextGrid[x][y], tail))
                                                                   : Untouched;
        }),
                  "")
            << "tail " << tail;
    }
}

// Marks gathered over many generations and painted once leave the pixels of
// painting each generation: cells never changed keep a stale tail's colours,
// a cell changed and changed back is painted again, and the marks are gone
// after the paint.
TEST_P(AtScale, PaintMarkedLeavesThePixelsOfPaintingEveryGeneration) {
    BoardState board = VariedBoard();
    board.TailLength = 7;
    ImageCanvas perGeneration(GetParam()), marked(GetParam());
    PaintBoard(perGeneration.canvas, board);
    PaintBoard(marked.canvas, board);
    board.TailLength = board.PreviousTailLength = 40;  // what was painted is stale now

    ChangeMarks marks;
    uint32_t seed = 99;
    for (int generation = 0; generation < 6; ++generation) {
        for (int i = 0; i < 500; ++i) {
            seed = seed * 1664525u + 1013904223u;
            const int x = static_cast<int>(seed >> 8) % GridSize, y = static_cast<int>(seed >> 20) % GridSize;
            board.NextGrid[x][y] = static_cast<int32_t>(seed % 43);
        }
        // One cell changes and, a generation later, changes back.
        board.NextGrid[3][4] = generation % 2 == 0 ? board.CurrentGrid[3][4] + 1 : board.CurrentGrid[3][4] - 1;
        PaintChanges(perGeneration.canvas, board);
        marks.Mark(board);
        board.CurrentGrid = board.NextGrid;
    }
    PaintMarked(marked.canvas, board, marks);
    EXPECT_EQ(marked.pixels, perGeneration.pixels);

    ImageCanvas untouched(GetParam());
    PaintMarked(untouched.canvas, board, marks);
    EXPECT_EQ(untouched.Mismatch([](int, int) { return Untouched; }), "") << "the marks outlived their paint";
}

// The painter's pixels at each scale: a pixel of the picture is a scale ×
// scale block of the buffer.
void ExpectPicture(const std::vector<uint32_t>& pixels, int width, int height, int scale,
                   const std::vector<std::string>& picture) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t p = pixels[y * width + x];
            const char c = p == 0                               ? '.'
                           : p == ToArgb(PackColour(255, 0, 0)) ? 'R'
                           : p == ToArgb(PackColour(0, 0, 255)) ? 'B'
                           : p == ToArgb(White)                 ? 'W'
                                                                : '?';
            ASSERT_EQ(c, picture[y / scale][x / scale]) << "device pixel (" << x << ", " << y << ")";
        }
}

TEST_P(AtScale, RectangleHasExclusiveEdgesPenOutlineAndClips) {
    const int scale = GetParam(), width = 8 * scale, height = 6 * scale;
    std::vector<uint32_t> pixels(width * height, 0);
    PixelCanvas canvas(pixels.data(), width, height, width, scale);
    canvas.SetPenColour(PackColour(255, 0, 0));
    canvas.SetBrushColour(PackColour(0, 0, 255));
    canvas.Rectangle(1, 1, 5, 5);
    canvas.SetPenColour(White);
    canvas.SetBrushColour(White);
    canvas.Rectangle(6, 4, 20, 20);  // clipped at the right and bottom
    ExpectPicture(pixels, width, height, scale,
                  {
                      "........",  //
                      ".RRRR...",  //
                      ".RBBR...",  //
                      ".RBBR...",  //
                      ".RRRR.WW",  //
                      "......WW",
                  });
    const auto dirty = canvas.TakeDirty();
    EXPECT_EQ(std::tie(dirty.left, dirty.top, dirty.right, dirty.bottom), std::make_tuple(scale, scale, width, height));
    EXPECT_TRUE(canvas.TakeDirty().empty());
}

// Squares of a cell's size take the fast path where they fit; where they do
// not, on any side, the cut must fall on the buffer's edge, also when the
// buffer ends within a scaled pixel and when the coordinates are far out.
TEST_P(AtScale, CellSizedSquareIsClippedAtEveryEdge) {
    const int scale = GetParam();
    const int width = 8 * scale + scale / 2, height = 6 * scale + (scale > 1);
    const std::pair<int, int> corners[] = {{-2, 1},          {1, -3},          {5, 0},       {2, 4},
                                           {3, 1},           {-4, -4},         {6, 3},       {20, 0},
                                           {INT_MAX - 5, 0}, {0, INT_MAX - 5}, {INT_MIN, 0}, {0, INT_MIN + 1}};
    for (auto [left, top] : corners) {
        std::vector<uint32_t> pixels(width * height, 0);
        PixelCanvas canvas(pixels.data(), width, height, width, scale);
        canvas.SetPenColour(White);
        canvas.SetBrushColour(White);
        canvas.Rectangle(left, top, left + 5, top + 5);
        const int64_t x1 = int64_t{left} * scale, y1 = int64_t{top} * scale;
        int wrong = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const bool inside = x >= x1 && x < x1 + 5 * scale && y >= y1 && y < y1 + 5 * scale;
                if (pixels[y * width + x] != (inside ? ToArgb(White) : 0u) && wrong++ == 0)
                    ADD_FAILURE() << "square at (" << left << ", " << top << "), device pixel (" << x << ", " << y
                                  << ") should be " << (inside ? "white" : "untouched");
            }
        const auto dirty = canvas.TakeDirty();
        if (x1 < width && y1 < height && x1 + 5 * scale > 0 && y1 + 5 * scale > 0)
            EXPECT_EQ(
                std::tie(dirty.left, dirty.top, dirty.right, dirty.bottom),
                std::make_tuple(static_cast<int>(std::max<int64_t>(x1, 0)), static_cast<int>(std::max<int64_t>(y1, 0)),
                                static_cast<int>(std::min<int64_t>(x1 + 5 * scale, width)),
                                static_cast<int>(std::min<int64_t>(y1 + 5 * scale, height))))
                << "square at (" << left << ", " << top << ")";
        else
            EXPECT_TRUE(dirty.empty()) << "square at (" << left << ", " << top << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(PixelCanvas, AtScale, ::testing::Values(1, 2, 3, 4), ScaleName);

TEST(ShowIterationCount, FormatsPlainDecimal) {
    StringBox box;
    for (auto [n, text] : std::vector<std::pair<int32_t, std::string>>{
             {0, "0"}, {7, "7"}, {123456, "123456"}, {-42, "-42"}, {INT32_MAX, "2147483647"}}) {
        ShowIterationCount(box, n);
        EXPECT_EQ(box.text, text);
    }
}

}  // namespace
}  // namespace life
