// SPDX-License-Identifier: GPL-3.0-or-later
// GIF encoding of a random board at T = 50, 500 frames, against ImageMagick
// assembling the same frames (`convert -layers Optimize`), in one run: frames
// per second and file size of each. The frames reach ImageMagick as PNG files,
// so its time includes reading them; ours includes painting each frame.
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BoardPicture.h"
#include "GifFile.h"
#include "Random.h"
#include "Reset.h"
#include "Rule.h"

namespace {

constexpr int Frames = 500;
constexpr int Repetitions = 5;
// ImageMagick takes over a minute a run; one is enough against a ratio of tens.
constexpr int MagickRepetitions = 1;
using Clock = std::chrono::steady_clock;

struct NoDisplay : life::BoardDisplay {
    void ShowIterationCount(int32_t) override {}
    void PaintBoard() override {}
};

life::BoardState RandomBoard() {
    life::BoardState board;
    NoDisplay display;
    life::SeedRandomWith(17);
    life::ResetBoard(board, life::ResetRandom, display);
    return board;
}

// Calls frame(picture) for each of the Frames generations from start.
template <class Frame>
void ForEachFrame(life::BoardState board, Frame frame) {
    life::BoardPicture picture;
    for (int i = 0; i < Frames; ++i) {
        if (i > 0) {
            life::ComputeNextGeneration(board);
            life::CommitNext(board);
        }
        picture.Paint(board);
        frame(life::PixelFrame{picture.Pixels(), picture.Side(), picture.Side(), picture.Side()});
    }
}

// Plain libpng, without the program's sync to disk, which would cost more
// than ImageMagick's run.
bool WritePng(const std::string& path, const life::PixelFrame& frame) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(frame.width);
    image.height = static_cast<png_uint_32>(frame.height);
    image.format = PNG_FORMAT_BGRA;
    return png_image_write_to_file(&image, path.c_str(), 0, frame.pixels, frame.stride * 4, nullptr) != 0;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main() {
    const life::BoardState start = RandomBoard();
    const auto palette = life::BoardColours(start);

    std::vector<double> ours;
    std::size_t ourBytes = 0;
    for (int repetition = 0; repetition < Repetitions; ++repetition) {
        std::string gif;
        life::GifEncoder encoder;
        const auto began = Clock::now();
        bool ok = encoder
                      .Begin([&gif](std::string_view bytes) { return gif.append(bytes), true; }, life::BoardPixels,
                             life::BoardPixels, life::GifDelayCentiseconds(50), palette)
                      .Ok();
        ForEachFrame(start, [&](const life::PixelFrame& frame) { ok = ok && encoder.AddFrame(frame).Ok(); });
        ok = ok && encoder.End().Ok();
        ours.push_back(std::chrono::duration<double>(Clock::now() - began).count());
        if (!ok) {
            std::fprintf(stderr, "encoding failed\n");
            return 1;
        }
        ourBytes = gif.size();
    }

    const auto folder = std::filesystem::temp_directory_path() / ("gif-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    int index = 0;
    ForEachFrame(start, [&](const life::PixelFrame& frame) {
        char name[32];
        std::snprintf(name, sizeof name, "frame-%04d.png", index++);
        WritePng((folder / name).string(), frame);
    });
    const std::string theirs = (folder / "magick.gif").string();
    // Debian's policy caps ImageMagick's pixel cache below the 1 GB its 500
    // frames need at 16 bits a channel; a policy of its own raises the caps.
    {
        std::FILE* policy = std::fopen((folder / "policy.xml").c_str(), "w");
        std::fputs(
            "<policymap>\n"
            "  <policy domain=\"resource\" name=\"memory\" value=\"4GiB\"/>\n"
            "  <policy domain=\"resource\" name=\"map\" value=\"4GiB\"/>\n"
            "  <policy domain=\"resource\" name=\"area\" value=\"1GP\"/>\n"
            "  <policy domain=\"resource\" name=\"disk\" value=\"8GiB\"/>\n"
            "</policymap>\n",
            policy);
        std::fclose(policy);
    }
    const std::string command = "MAGICK_CONFIGURE_PATH='" + folder.string() + "' convert -delay 5 -loop 0 '" +
                                (folder / "frame-*.png").string() + "' -layers Optimize '" + theirs + "'";
    std::vector<double> magick;
    for (int repetition = 0; repetition < MagickRepetitions; ++repetition) {
        const auto began = Clock::now();
        const int status = std::system(command.c_str());
        magick.push_back(std::chrono::duration<double>(Clock::now() - began).count());
        if (status != 0) {
            std::fprintf(stderr, "ImageMagick failed: %s\n", command.c_str());
            std::filesystem::remove_all(folder);
            return 1;
        }
    }
    const auto theirBytes = std::filesystem::file_size(theirs);
    std::filesystem::remove_all(folder);

    const double ourFps = Frames / Median(ours), theirFps = Frames / Median(magick);
    std::printf("GIF of a random board at T = 50, %d frames of 500 x 500 (medians of %d runs, and %d of ImageMagick)\n",
                Frames, Repetitions, MagickRepetitions);
    std::printf("  %-34s %10s %12s\n", "", "frames/s", "bytes");
    std::printf("  %-34s %10.0f %12zu\n", "ours (giflib)", ourFps, ourBytes);
    std::printf("  %-34s %10.1f %12ju\n", "ImageMagick -layers Optimize", theirFps, static_cast<uintmax_t>(theirBytes));
    std::printf("  ours against ImageMagick: %.1fx the frames/s, %.2fx the size\n", ourFps / theirFps,
                static_cast<double>(ourBytes) / static_cast<double>(theirBytes));
    return 0;
}
