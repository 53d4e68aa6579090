// SPDX-License-Identifier: GPL-3.0-or-later
// What --render writes, decoded with giflib and libpng, against the painters'
// own output for the same generations; and the encoder's palettes, frame times
// and failures.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BoardFile.h"
#include "BoardPicture.h"
#include "GifDecoding.h"
#include "GifFile.h"
#include "MemoryFile.h"
#include "Painters.h"
#include "PatternSamples.h"
#include "PixelCanvas.h"
#include "Render.h"
#include "Rule.h"
#include "TestSupport.h"

namespace life::testing {
namespace {

// Where a picture differs from the painters' PaintBoard of board in theme:
// empty when it does not.
std::string PictureDifference(const std::vector<uint32_t>& pixels, const BoardState& board, int scale,
                              Theme theme = {}) {
    // Runs the painters afresh on a canvas of the size the file should have and compares pixel by
    // pixel. The result is text, not a bool, so a failing test shows the first wrong pixel and
    // both colours.
    const int side = BoardPixels * scale;
    std::vector<uint32_t> expected(static_cast<size_t>(side) * side, 0);
    PixelCanvas canvas(expected.data(), side, side, side, scale);
    PaintBoard(canvas, board, theme);
    // This must come before the loop, which indexes pixels by the length of expected and would
    // read past the end of a shorter picture.
    if (pixels.size() != expected.size()) return "the picture has " + std::to_string(pixels.size()) + " pixels";
    // Only the low 24 bits count, so the top byte may differ: 0x00123456 and 0xFF123456 are equal
    // here.
    for (size_t i = 0; i < expected.size(); ++i)
        if ((pixels[i] & 0xFFFFFF) != (expected[i] & 0xFFFFFF)) {
            char text[160];
            // Pixels lie row by row, so the remainder is the column and the quotient the row: with
            // a side of 100, index 205 is reported as (5, 2).
            std::snprintf(text, sizeof text, "pixel (%zu, %zu) is %06x, the painters draw %06x", i % side, i / side,
                          pixels[i] & 0xFFFFFF, expected[i] & 0xFFFFFF);
            return text;
        }
    return {};
}

// The board as Open places the file: loaded as the memory, then recalled.
BoardState Opened(const std::string& path, int tail) {
    BoardState board;
    // The tail must be set before the load, because AliveValue() is passed to the loader on the
    // next line and depends on it.
    board.TailLength = board.PreviousTailLength = tail;
    // An EXPECT, since ASSERT macros return nothing and cannot stand in a function that returns a
    // value. After a failed load the test goes on with whatever the grid holds.
    EXPECT_TRUE(LoadBoardFile(path, board.AliveValue(), board.MemoryGrid, testing::IgnoredRule()).Ok());
    board.CurrentGrid = board.NextGrid = board.MemoryGrid;
    return board;
}

// Moves the board on by one generation. The order matters: the next generation has to be worked
// out before it is committed.
void Step(BoardState& board) {
    ComputeNextGeneration(board);
    CommitNext(board);
}

// A random board with values a memory file alone can hold: above the alive
// value (frozen), negative, far out of range. Meant for tail 20, or, with
// many, for tail 100, where every value 1 … 100 and 600 more, large and
// negative, show more colours than one GIF palette holds.
std::string OutOfRangeMemoryFile(bool many) {
    CellGrid grid{};
    // A fixed seed and unsigned arithmetic, which wraps round by definition, give the same cells
    // on each run, so a test can call this again and get the same file.
    uint32_t random = 12345;
    int extra = 0, fading = 1;
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y) {
            random = random * 1103515245u + 12345u;
            // The shift binds tighter than the mask, so pick is bits 16 to 19 of random, a value
            // from 0 to 15. Picks 0 to 6 give alive cells and 11 to 15 leave the cell dead.
            const uint32_t pick = random >> 16 & 15;
            if (many && (x * GridSize + y) % 8 == 5 && extra < 600) {
                // Even and odd turns alternate between large and negative values: 0 gives 102, 1
                // gives -1, 2 gives 103, 3 gives -2. The 600 turns end at 401 and -300 without
                // repeating a value, and the 1,250 cells with remainder 5 are more than enough to
                // hold them.
                grid[x][y] = extra % 2 ? -(1 + extra / 2) : 102 + extra / 2;
                ++extra;
            } else if (many && (x * GridSize + y) % 8 == 3 && fading <= 100) {
                // Counts from 1 to 100 and then stops matching, after which cells with remainder 3
                // are filled by pick like the others.
                grid[x][y] = fading++;
            } else if (pick < 7) {
                grid[x][y] = many ? 101 : 21;  // alive
            } else if (pick == 7) {
                // Above the alive value 21 at tail 20, but an ordinary fading value at tail 100,
                // where 101 is alive.
                grid[x][y] = 51;
            } else if (pick == 8) {
                grid[x][y] = -3;
            } else if (pick == 9) {
                grid[x][y] = static_cast<int32_t>(random % 20);
            } else if (pick == 10) {
                grid[x][y] = 2000000000;
            }
        }
    return FormatMemoryValues(grid);
}

struct RenderCase {
    const char* name;
    const char* fileName;
    std::string text;
    // The loaded board counts as generation 0, so a file has generations + 1 frames. The delay is
    // asked for in milliseconds, while centiseconds is the time expected in the file: 33 gives 3,
    // and with reduceFlashing 50 gives 34.
    int tail, generations, scale, delay, centiseconds;
    bool ownPalettes;  // some frame needs a palette of its own
    Theme theme = {};
    bool reduceFlashing = false;
};

class RenderedGif : public ::testing::TestWithParam<RenderCase> {};

// Renders the case to a GIF, decodes it, then loads the same input a second time and steps that
// board alongside the frames, so each frame is checked against a board that RunRender never
// touched.
TEST_P(RenderedGif, EveryFrameIsWhatThePaintersDrawForItsGeneration) {
    const RenderCase& c = GetParam();
    ScratchFolder folder;
    const std::string file = folder.Write(c.fileName, c.text);
    RenderRequest request;
    request.output = folder / "out.gif";
    request.file = file;
    request.tail = c.tail;
    request.generations = c.generations;
    request.scale = c.scale;
    request.delay = c.delay;
    request.theme = c.theme;
    request.reduceFlashing = c.reduceFlashing;
    std::FILE* errors = std::tmpfile();
    ASSERT_EQ(RunRender(request, errors), 0);
    std::fclose(errors);

    const DecodedGif gif = DecodeGif(request.output);
    ASSERT_EQ(gif.error, "");
    EXPECT_EQ(gif.width, BoardPixels * c.scale);
    EXPECT_EQ(gif.height, BoardPixels * c.scale);
    EXPECT_TRUE(gif.loops);
    EXPECT_TRUE(gif.onlyLeaveInPlace);
    // Checked both ways: a case that expects no local palette fails if one appears, and the case
    // with more colours than a palette fails if none does.
    EXPECT_EQ(gif.localPalettes > 0, c.ownPalettes) << gif.localPalettes << " local palettes";
    // An ASSERT because the loop below indexes frames by generation and would run past the end if
    // some were missing.
    ASSERT_EQ(gif.frames.size(), static_cast<size_t>(c.generations) + 1);
    BoardState board = Opened(file, c.tail);
    for (int generation = 0; generation <= c.generations; ++generation) {
        // The comparison comes before Step, so frame 0 is held against the board as loaded.
        const std::string difference = PictureDifference(gif.frames[generation].pixels, board, c.scale, c.theme);
        ASSERT_EQ(difference, "") << "generation " << generation;
        EXPECT_EQ(gif.frames[generation].delay, c.centiseconds) << "generation " << generation;
        Step(board);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, RenderedGif,
    ::testing::Values(
        RenderCase{"rle_gun", "gun.rle", samples::GunRle, 50, 120, 1, 50, 5, false},
        RenderCase{"life106_r_pentomino", "r.lif", samples::RPentominoLife106, 7, 60, 2, 33, 3, false},
        RenderCase{"memory_out_of_range", "memory.txt", OutOfRangeMemoryFile(false), 20, 40, 1, 0, 2, false},
        RenderCase{"memory_more_colours_than_a_palette", "many.txt", OutOfRangeMemoryFile(true), 100, 12, 1, 100, 10,
                   true},
        RenderCase{"still_board_at_tail_0", "block.cells", "OO\nOO\n", 0, 5, 3, 1000, 100, false},
        // In a theme, and with reduced flashing: a third of a second a frame at least.
        RenderCase{"gun_in_viridis_reduced_flashing", "gun.rle", samples::GunRle, 50, 40, 1, 50, 34, false,
                   Theme::Named(ThemeId::Viridis), true},
        RenderCase{"reduced_flashing_keeps_a_longer_delay", "r.lif", samples::RPentominoLife106, 7, 20, 2, 1000, 100,
                   false, Theme::Named(ThemeId::Light), true},
        RenderCase{"reduced_flashing_at_the_least_delay", "block.cells", "OO\nOO\n", 3, 3, 1, 0, 34, false, {}, true},
        RenderCase{"memory_out_of_range_in_fire", "memory.txt", OutOfRangeMemoryFile(false), 20, 20, 1, 0, 2, false,
                   Theme::Named(ThemeId::Fire)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RenderedPng, IsWhatThePaintersDrawForTheLastGeneration) {
    for (const int scale : {1, 3})
        for (const Theme theme : {Theme{}, Theme::Named(ThemeId::Paper)}) {
            ScratchFolder folder;
            // The two scales also switch the input: scale 3 takes the board with many colours at
            // tail 100, scale 1 the plain one at tail 20. The tail and the flag given to
            // OutOfRangeMemoryFile have to change together, since the alive value written is 101
            // in one and 21 in the other.
            const int tail = scale == 3 ? 100 : 20;
            const std::string file = folder.Write("memory.txt", OutOfRangeMemoryFile(scale == 3));
            RenderRequest request;
            request.output = folder / "out.png";
            request.kind = RenderRequest::Kind::Png;
            request.file = file;
            request.tail = tail;
            request.generations = 17;
            request.scale = scale;
            request.theme = theme;
            std::FILE* errors = std::tmpfile();
            ASSERT_EQ(RunRender(request, errors), 0);
            std::fclose(errors);

            png_image image{};
            // libpng refuses to read into an image whose version is not set.
            image.version = PNG_IMAGE_VERSION;
            ASSERT_TRUE(png_image_begin_read_from_file(&image, request.output.c_str())) << image.message;
            // Set after the header is read and before the buffer is sized, because PNG_IMAGE_SIZE
            // depends on the format. Bytes in the order blue, green, red, alpha read as 0xAARRGGBB
            // on a little-endian machine, the layout PictureDifference masks.
            image.format = PNG_FORMAT_BGRA;
            // PNG_IMAGE_SIZE counts bytes, and each pixel takes four.
            std::vector<uint32_t> pixels(PNG_IMAGE_SIZE(image) / 4);
            ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) << image.message;
            BoardState board = Opened(file, tail);
            for (int i = 0; i < 17; ++i) Step(board);
            EXPECT_EQ(PictureDifference(pixels, board, scale, theme), "")
                << "scale " << scale << ", " << ThemeKey(theme.id);
            // The two entries are the input memory.txt and the finished out.png.
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 2)
                << "a temporary was left";
        }
}

TEST(GifDelay, IsTheNearestHundredthAndNeverBelowTwo) {
    // Halves round up, and the lower limit applies after rounding: 14 ms rounds to 1 and is raised
    // to 2, 24 stays at 2, 25 becomes 3. The last case gives 65535, the largest delay a GIF's
    // 16-bit field can hold.
    const std::pair<int, int> cases[] = {{0, 2},  {14, 2},   {20, 2},    {24, 2},        {25, 3},
                                         {50, 5}, {994, 99}, {995, 100}, {655350, 65535}};
    for (const auto& [milliseconds, centiseconds] : cases)
        EXPECT_EQ(GifDelayCentiseconds(milliseconds), centiseconds) << milliseconds << " ms";
}

// Frames built by hand: a colour the global palette lacks, a frame equal to
// the one before, and a frame that changes one pixel.
TEST(GifEncoderFrames, ColoursOutsideThePaletteAndUnchangedFramesDecodeExactly) {
    constexpr int W = 7, H = 4;
    std::vector<std::vector<uint32_t>> frames(4, std::vector<uint32_t>(W * H, 0xFF000000u));
    frames[1][3] = 0xFFFFFFFFu;
    frames[2] = frames[1];
    frames[3] = frames[2];
    // Index 2 * 7 + 5 = 19, which is column 5 of row 2. This is the one colour missing from the
    // palette, hence the single local palette expected below.
    frames[3][W * 2 + 5] = 0xFF123456u;  // not in the palette below
    ScratchFolder folder;
    const std::string path = folder / "hand.gif";
    GifFileWriter writer;
    const uint32_t palette[] = {0xFF000000u, 0xFFFFFFFFu};
    ASSERT_TRUE(writer.Begin(path, W, H, 7, palette).Ok());
    for (const auto& frame : frames) ASSERT_TRUE(writer.AddFrame({frame.data(), W, H, W}).Ok());
    // The file is decoded only after Finish has succeeded.
    ASSERT_TRUE(writer.Finish().Ok());
    const DecodedGif gif = DecodeGif(path);
    ASSERT_EQ(gif.error, "");
    EXPECT_EQ(gif.localPalettes, 1);
    ASSERT_EQ(gif.frames.size(), frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        // Compares all 32 bits, the top byte included, unlike PictureDifference.
        EXPECT_EQ(gif.frames[i].pixels, frames[i]) << "frame " << i;
        EXPECT_EQ(gif.frames[i].delay, 7) << "frame " << i;
    }
}

// Covers three ways to end without a finished file: a refused frame, a writer destroyed early, and
// a Begin that fails. The inner blocks matter, because they run the first two destructors before
// the folder is counted.
TEST(GifFileWriterFailure, LeavesNoFileBehind) {
    ScratchFolder folder;
    const std::vector<uint32_t> frame(16, 0xFF000000u);
    {
        GifFileWriter writer;
        ASSERT_TRUE(writer.Begin(folder / "left.gif", 4, 4, 5, {}).Ok());
        ASSERT_TRUE(writer.AddFrame({frame.data(), 4, 4, 4}).Ok());
        EXPECT_FALSE(writer.AddFrame({frame.data(), 2, 2, 2}).Ok()) << "a frame of another size";
    }
    {
        GifFileWriter writer;  // destroyed before Finish
        ASSERT_TRUE(writer.Begin(folder / "dropped.gif", 4, 4, 5, {}).Ok());
        ASSERT_TRUE(writer.AddFrame({frame.data(), 4, 4, 4}).Ok());
    }
    GifFileWriter writer;
    const FileResult missing = writer.Begin(folder / "no-such-folder/out.gif", 4, 4, 5, {});
    EXPECT_TRUE(ContainsText(missing.Reason(), "cannot create a file in the folder")) << missing.Reason();
    // Counts the folder's entries instead of looking for the names given, so a leftover under
    // another name is caught as well.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 0);
}

}  // namespace
}  // namespace life::testing
