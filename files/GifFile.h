// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "AtomicFile.h"
#include "FileResult.h"

namespace life {

// Pixels are 32-bit 0xFFRRGGBB, as the display's pixel canvas draws them; the
// top byte is ignored.
struct PixelFrame {
    const uint32_t* pixels = nullptr;
    int width = 0, height = 0, stride = 0;  // in pixels
};

// GIF counts a frame's time in hundredths of a second, and viewers slow down
// frames shorter than 20 ms: the nearest hundredth, never below 2.
int GifDelayCentiseconds(int milliseconds);

// A looping animated GIF, lossless: every pixel of every frame decodes to the
// exact colour it was given. Each frame after the first holds only the box of
// pixels that changed, the unchanged ones in it transparent. Colours come from
// one global palette, given up front as the colours expected; a frame with a
// colour outside it gets a palette of its own, and one with more than 255
// colours is sent as several bands, each with its own palette, shown together
// (all but the last with no delay).
class GifEncoder {
public:
    // Takes each piece of the file as it is made; false stops the encoding.
    using Sink = std::function<bool(std::string_view bytes)>;

    GifEncoder();
    ~GifEncoder();
    GifEncoder(const GifEncoder&) = delete;
    GifEncoder& operator=(const GifEncoder&) = delete;

    // width and height 1 … 65535; the first 255 distinct colours of palette
    // form the global one.
    FileResult Begin(Sink sink, int width, int height, int delayCentiseconds, std::span<const uint32_t> palette);
    // A frame of the size given to Begin.
    FileResult AddFrame(const PixelFrame& frame);
    // Writes the trailer; the encoder can then begin again.
    FileResult End();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The encoder's bytes written to path through an AtomicFile. Reasons name no
// file. Destroying it before Finish leaves neither the file nor a temporary.
class GifFileWriter {
public:
    FileResult Begin(const std::string& path, int width, int height, int delayCentiseconds,
                     std::span<const uint32_t> palette);
    FileResult AddFrame(const PixelFrame& frame);
    FileResult Finish();
    void Abandon();
    const std::string& TemporaryPath() const { return file_.TemporaryPath(); }

private:
    FileResult Failed(FileResult result);

    AtomicFile file_;
    std::string buffer_;
    FileResult writeFailure_ = FileResult::Success();
    // Last, so that it goes first: closing a GIF still writes its trailer
    // through the buffer and the file.
    GifEncoder encoder_;
};

}  // namespace life
