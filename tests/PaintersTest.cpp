#include <gtest/gtest.h>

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
        for (int y = 0; y < GridSize; ++y)
            board.CurrentGrid[x][y] = board.NextGrid[x][y] = (x * 31 + y * 17) % 60 - 4;
    return board;
}

struct ImageCanvas {
    std::vector<uint32_t> pixels = std::vector<uint32_t>(BoardPixels * BoardPixels, 0xDEADBEEF);
    PixelCanvas canvas{pixels.data(), BoardPixels, BoardPixels, BoardPixels};
    uint32_t At(int px, int py) const { return pixels[py * BoardPixels + px]; }
};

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

    ImageCanvas image;
    PaintBoard(image.canvas, board);
    for (int py = 0; py < BoardPixels; ++py)
        for (int px = 0; px < BoardPixels; ++px) {
            const int32_t value = board.CurrentGrid[px / CellPixels][py / CellPixels];
            ASSERT_EQ(image.At(px, py), ToArgb(CellColour(value, board.TailLength)))
                << "pixel (" << px << ", " << py << ") value " << value;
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
    EXPECT_EQ(image.At(15, 15), 0xFFFFFFFFu);
    EXPECT_EQ(image.At(19, 19), 0xFFFFFFFFu);
    EXPECT_EQ(image.At(20, 20), 0xDEADBEEFu);
    EXPECT_EQ(image.At(14, 15), 0xDEADBEEFu);
}

// A PixelCanvas is drawn on by a path of its own; it must give the pixels
// and the dirty box that drawing cell by cell through the interface gives.
TEST(PaintChanges, OnAPixelCanvasPaintsEveryChangedCellAndNothingElse) {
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

        ImageCanvas image;
        PaintChanges(image.canvas, board);
        const auto dirty = image.canvas.TakeDirty();
        EXPECT_EQ(std::tie(dirty.left, dirty.top, dirty.right, dirty.bottom),
                  std::make_tuple(0, 0, BoardPixels, BoardPixels))
            << "tail " << tail;
        for (int py = 0; py < BoardPixels; ++py)
            for (int px = 0; px < BoardPixels; ++px) {
                const int x = px / CellPixels, y = py / CellPixels;
                const bool changed = board.NextGrid[x][y] != board.CurrentGrid[x][y];
                const uint32_t expected =
                    changed ? ToArgb(CellColour(board.NextGrid[x][y], tail)) : 0xDEADBEEFu;
                ASSERT_EQ(image.At(px, py), expected) << "tail " << tail << ", cell [" << x << "][" << y << "] "
                                                      << board.CurrentGrid[x][y] << " -> " << board.NextGrid[x][y];
            }
    }
}

TEST(PixelCanvas, RectangleHasExclusiveEdgesPenOutlineAndClips) {
    std::vector<uint32_t> pixels(8 * 6, 0);
    PixelCanvas canvas(pixels.data(), 8, 6, 8);
    canvas.SetPenColour(PackColour(255, 0, 0));
    canvas.SetBrushColour(PackColour(0, 0, 255));
    canvas.Rectangle(1, 1, 5, 5);
    canvas.SetPenColour(White);
    canvas.SetBrushColour(White);
    canvas.Rectangle(6, 4, 20, 20);  // clipped at the right and bottom
    const std::vector<std::string> expected = {
        "........",  //
        ".RRRR...",  //
        ".RBBR...",  //
        ".RBBR...",  //
        ".RRRR.WW",  //
        "......WW",
    };
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            const uint32_t p = pixels[y * 8 + x];
            const char c = p == 0 ? '.' : p == 0xFFFF0000u ? 'R' : p == 0xFF0000FFu ? 'B' : p == 0xFFFFFFFFu ? 'W' : '?';
            EXPECT_EQ(c, expected[y][x]) << "(" << x << ", " << y << ")";
        }
    const auto dirty = canvas.TakeDirty();
    EXPECT_EQ(std::tie(dirty.left, dirty.top, dirty.right, dirty.bottom), std::make_tuple(1, 1, 8, 6));
    EXPECT_TRUE(canvas.TakeDirty().empty());
}

TEST(PixelCanvas, CellSizedSquareIsClippedAtEveryEdge) {
    constexpr int Width = 8, Height = 6;
    const std::pair<int, int> corners[] = {{-2, 1}, {1, -3}, {5, 0}, {2, 4}, {-4, -4}, {6, 3}, {20, 0}};
    for (auto [left, top] : corners) {
        std::vector<uint32_t> pixels(Width * Height, 0);
        PixelCanvas canvas(pixels.data(), Width, Height, Width);
        canvas.SetPenColour(White);
        canvas.SetBrushColour(White);
        canvas.Rectangle(left, top, left + 5, top + 5);
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x) {
                const bool inside = x >= left && x < left + 5 && y >= top && y < top + 5;
                EXPECT_EQ(pixels[y * Width + x], inside ? 0xFFFFFFFFu : 0u)
                    << "square at (" << left << ", " << top << "), pixel (" << x << ", " << y << ")";
            }
    }
}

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
