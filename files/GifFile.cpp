// SPDX-License-Identifier: GPL-3.0-or-later
#include "GifFile.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace life {
namespace {

// The colour bits of a pixel. The top byte is masked off before comparing, so two pixels that
// differ only there count as the same.
constexpr uint32_t Rgb = 0xFFFFFF;
// One index of every palette stays free for the transparent pixels.
constexpr int MaxColours = 255;
constexpr std::size_t FlushBytes = 256 * 1024;

// Colour to palette index, for at most MaxColours colours.
class ColourIndex {
public:
    ColourIndex() { Clear(); }
    // lastColour_ has to go too, or Find could answer from the palette just emptied. indices_ may
    // keep old values, as a slot's index is read only after its key matches.
    void Clear() {
        keys_.fill(Empty);
        colours_.clear();
        lastColour_ = Empty;
    }
    int Find(uint32_t colour) {
        colour &= Rgb;
        if (colour == lastColour_) return lastIndex_;
        // A clash moves on to the next slot, wrapping after 1023. With at most 255 of the 1024
        // slots taken, an empty one is sure to come and end the search.
        for (uint32_t slot = Hash(colour);; slot = (slot + 1) & Mask) {
            if (keys_[slot] == colour) {
                lastColour_ = colour;
                return lastIndex_ = indices_[slot];
            }
            if (keys_[slot] == Empty) return -1;
        }
    }
    // False when full.
    bool Add(uint32_t colour) {
        colour &= Rgb;
        if (Find(colour) >= 0) return true;
        if (colours_.size() == MaxColours) return false;
        uint32_t slot = Hash(colour);
        while (keys_[slot] != Empty) slot = (slot + 1) & Mask;
        keys_[slot] = colour;
        // The index is the colour's place in colours_, 0 to 254, and MakeMap writes the palette in
        // that same order.
        indices_[slot] = static_cast<uint8_t>(colours_.size());
        colours_.push_back(colour);
        return true;
    }
    const std::vector<uint32_t>& Colours() const { return colours_; }
    int TransparentIndex() const { return static_cast<int>(colours_.size()); }

private:
    static constexpr uint32_t Empty = 0xFFFFFFFFu;  // never a masked colour
    static constexpr uint32_t Mask = 1023;
    // The product wraps at 32 bits and its top 10 bits give a slot from 0 to 1023, matching Mask.
    static uint32_t Hash(uint32_t colour) { return (colour * 2654435761u) >> 22; }

    std::array<uint32_t, Mask + 1> keys_;
    std::array<uint8_t, Mask + 1> indices_{};
    std::vector<uint32_t> colours_;
    uint32_t lastColour_ = Empty;
    int lastIndex_ = 0;
};

struct Box {
    int left = 0, top = 0, width = 0, height = 0;
};

// A palette big enough for the colours and the transparent index.
ColorMapObject* MakeMap(const std::vector<uint32_t>& colours) {
    // giflib wants a power of two: 3 colours and the transparent index fill 4 entries, 4 colours
    // need 8, and 255 need 256. Entries left over are black.
    const int bits = std::max(1, GifBitSize(static_cast<int>(colours.size()) + 1));
    ColorMapObject* map = GifMakeMapObject(1 << bits, nullptr);
    if (map == nullptr) return nullptr;
    for (int i = 0; i < map->ColorCount; ++i) {
        const uint32_t c = i < static_cast<int>(colours.size()) ? colours[i] : 0;
        map->Colors[i] = {static_cast<GifByteType>(c >> 16 & 0xFF), static_cast<GifByteType>(c >> 8 & 0xFF),
                          static_cast<GifByteType>(c & 0xFF)};
    }
    return map;
}

}  // namespace

int GifDelayCentiseconds(int milliseconds) {
    if (milliseconds < 20) return 2;
    // Adding 5 rounds to the nearest: 33 ms gives 38 / 10 = 3, and 25 ms also gives 3. GIF stores
    // the delay in 16 bits, hence the upper bound.
    return std::min((milliseconds + 5) / 10, 65535);
}

// What one GIF in progress needs. gif is null before opening and after Close, which AddFrame and
// End take to mean that nothing was begun. previous holds the last frame without padding between
// rows, the reference for what has changed. indices is scratch that Map fills and Put writes, so
// each Put must follow the Map for its own box.
struct GifEncoder::State {
    Sink sink;
    GifFileType* gif = nullptr;
    int width = 0, height = 0, delay = 0;
    bool first = true;
    std::vector<uint32_t> previous;
    ColourIndex global, local;
    std::vector<GifPixelType> indices;

    ~State() { Close(); }
    int Close() {
        int error = D_GIF_SUCCEEDED;
        // EGifCloseFile writes the trailer through sink and frees gif; clearing the pointer makes
        // a later Close do nothing.
        if (gif != nullptr && EGifCloseFile(gif, &error) == GIF_OK) error = D_GIF_SUCCEEDED;
        gif = nullptr;
        return error;
    }

    FileResult GifFailure(const char* step) {
        // Read before Close, which frees gif. Afterwards AddFrame and End refuse until a new
        // Begin.
        const int error = gif != nullptr ? gif->Error : 0;
        Close();
        const char* text = GifErrorString(error);
        return FileResult::Failure(std::string(step) + ": " + (text != nullptr ? text : "unknown GIF error"));
    }

    bool Unchanged(const PixelFrame& frame, int x, int y) const {
        return !first && ((frame.pixels[y * frame.stride + x] ^ previous[y * width + x]) & Rgb) == 0;
    }

    Box ChangedBox(const PixelFrame& frame) const {
        if (first) return {0, 0, width, height};
        int top = height, bottom = -1, left = width, right = -1;
        for (int y = 0; y < height; ++y) {
            const uint32_t* row = frame.pixels + y * frame.stride;
            const uint32_t* before = previous.data() + y * width;
            int x = 0;
            while (x < width && ((row[x] ^ before[x]) & Rgb) == 0) ++x;
            if (x == width) continue;
            int last = width - 1;
            while (((row[last] ^ before[last]) & Rgb) == 0) --last;
            top = std::min(top, y);
            bottom = y;
            left = std::min(left, x);
            right = std::max(right, last);
        }
        if (bottom < 0) return {0, 0, 1, 1};  // nothing changed: one transparent pixel keeps the frame's time
        // Changes at x 3 and 7 in row 2 alone give left 3, top 2, width 5 and height 1.
        return {left, top, right - left + 1, bottom - top + 1};
    }

    // Maps the box's pixels through palette into indices; false when a shown
    // pixel has no colour there.
    bool Map(const PixelFrame& frame, const Box& box, ColourIndex& palette) {
        indices.resize(static_cast<std::size_t>(box.width) * box.height);
        const auto transparent = static_cast<GifPixelType>(palette.TransparentIndex());
        GifPixelType* out = indices.data();
        for (int y = box.top; y < box.top + box.height; ++y) {
            // An unchanged pixel may show through or be drawn again: drawn
            // when that goes on with the run to its left, since longer runs
            // compress better.
            int left = transparent;
            uint32_t leftColour = 0;
            for (int x = box.left; x < box.left + box.width; ++x) {
                const uint32_t colour = frame.pixels[y * frame.stride + x] & Rgb;
                if (Unchanged(frame, x, y)) {
                    // left keeps a drawn index only while the true colour stays the same: after a
                    // changed red pixel, unchanged red ones repeat its index until another colour
                    // comes, and from there unchanged pixels are transparent until the next
                    // changed one.
                    if (left == transparent || colour != leftColour) left = transparent;
                } else {
                    left = palette.Find(colour);
                    if (left < 0) return false;
                }
                leftColour = colour;
                *out++ = static_cast<GifPixelType>(left);
            }
            // And the same towards the left from a run's start.
            const uint32_t* row = frame.pixels + y * frame.stride + box.left;
            GifPixelType* indexRow = out - box.width;
            // Going right to left lets an index spread over several pixels: with T for
            // transparent, a row T T 5 of one colour becomes 5 5 5. The last pixel has no right
            // neighbour, so the loop starts one before it.
            for (int x = box.width - 2; x >= 0; --x)
                if (indexRow[x] == transparent && indexRow[x + 1] != transparent && ((row[x] ^ row[x + 1]) & Rgb) == 0)
                    indexRow[x] = indexRow[x + 1];
        }
        return true;
    }

    FileResult Put(const Box& box, const ColourIndex& palette, bool own, int frameDelay) {
        GraphicsControlBlock control{};
        // The picture stays in place after each frame; without that, the transparent pixels of the
        // next one would not show the colours they stand for.
        control.DisposalMode = DISPOSE_DO_NOT;
        control.UserInputFlag = false;
        control.DelayTime = frameDelay;
        control.TransparentColor = first ? NO_TRANSPARENT_COLOR : palette.TransparentIndex();
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension) != GIF_OK)
            return GifFailure("writing a frame failed");
        ColorMapObject* map = own ? MakeMap(palette.Colours()) : nullptr;
        if (own && map == nullptr) return FileResult::Failure("out of memory");
        // giflib drops the last frame's own palette without freeing it when
        // the next frame has none.
        if (!own && gif->Image.ColorMap != nullptr) {
            GifFreeMapObject(gif->Image.ColorMap);
            gif->Image.ColorMap = nullptr;
        }
        const int put = EGifPutImageDesc(gif, box.left, box.top, box.width, box.height, false, map);
        // giflib made its own copy, so map is freed whether or not the call worked; with the
        // global palette it is null, which GifFreeMapObject accepts.
        GifFreeMapObject(map);
        if (put != GIF_OK) return GifFailure("writing a frame failed");
        for (int y = 0; y < box.height; ++y)
            if (EGifPutLine(gif, indices.data() + static_cast<std::size_t>(y) * box.width, box.width) != GIF_OK)
                return GifFailure("writing a frame failed");
        return FileResult::Success();
    }

    // Adds the shown colours of row y from x to x + width to palette; false,
    // leaving the palette as it was, when they do not all fit.
    bool AddRow(const PixelFrame& frame, int y, int x, int width, ColourIndex& palette) {
        const std::size_t before = palette.Colours().size();
        for (int i = x; i < x + width; ++i) {
            if (Unchanged(frame, i, y)) continue;
            if (!palette.Add(frame.pixels[y * frame.stride + i])) {
                // ColourIndex cannot take single colours out, so the palette is rebuilt from the
                // entries it had before this row, in the same order, which keeps their indices.
                ColourIndex kept;
                for (std::size_t c = 0; c < before; ++c) kept.Add(palette.Colours()[c]);
                palette = kept;
                return false;
            }
        }
        return true;
    }

    // A box whose colours are not all in the global palette: bands of rows,
    // each with the colours it shows, a row too colourful on its own cut into
    // pieces.
    FileResult PutWithOwnPalettes(const PixelFrame& frame, const Box& box) {
        // Collected before anything is written, because only the last part gets the frame's delay
        // and which one that is shows at the end. Each entry holds its own copy of the palette, as
        // local is reused.
        std::vector<std::pair<Box, ColourIndex>> parts;
        local.Clear();
        Box band{box.left, box.top, box.width, 0};
        const auto closeBand = [&] {
            if (band.height > 0) parts.emplace_back(band, local);
            local.Clear();
        };
        for (int y = box.top; y < box.top + box.height; ++y) {
            if (AddRow(frame, y, box.left, box.width, local)) {
                ++band.height;
                continue;
            }
            closeBand();
            // The row that did not fit opens a new band and is tried again with an empty palette:
            // if the band held 200 colours and the row brings 100 new ones, it fits this time.
            band = {box.left, y, box.width, 1};
            if (AddRow(frame, y, box.left, box.width, local)) continue;
            // A row with more colours than a palette holds.
            Box piece{box.left, y, 0, 1};
            for (int x = box.left; x < box.left + box.width; ++x) {
                // A piece runs until its 256th distinct colour, which starts the next one: 600
                // changed pixels, each of a different colour, make pieces 255, 255 and 90 wide.
                if (!AddRow(frame, y, x, 1, local)) {
                    parts.emplace_back(piece, local);
                    local.Clear();
                    piece = {x, y, 0, 1};
                    AddRow(frame, y, x, 1, local);
                }
                ++piece.width;
            }
            parts.emplace_back(piece, local);
            local.Clear();
            band = {box.left, y + 1, box.width, 0};
        }
        closeBand();
        for (std::size_t i = 0; i < parts.size(); ++i) {
            auto& [part, palette] = parts[i];
            // This cannot miss a colour, since AddRow put the colour of each shown pixel of the
            // part into palette. Mapping waits until here because indices holds one part at a
            // time.
            Map(frame, part, palette);
            if (FileResult put = Put(part, palette, true, i + 1 == parts.size() ? delay : 0); !put) return put;
        }
        return FileResult::Success();
    }
};

GifEncoder::GifEncoder() = default;
GifEncoder::~GifEncoder() = default;

FileResult GifEncoder::Begin(Sink sink, int width, int height, int delayCentiseconds,
                             std::span<const uint32_t> palette) {
    if (width < 1 || height < 1 || width > 65535 || height > 65535)
        return FileResult::Failure("a GIF picture is 1 to 65535 pixels wide and high");
    state_ = std::make_unique<State>();
    State& s = *state_;
    s.sink = std::move(sink);
    s.width = width;
    s.height = height;
    s.delay = std::clamp(delayCentiseconds, 0, 65535);
    s.previous.assign(static_cast<std::size_t>(width) * height, 0);
    s.global.Clear();
    // Distinct colours past the 255th are dropped without an error; a frame that has to draw one
    // goes through PutWithOwnPalettes.
    for (const uint32_t colour : palette)
        if (!s.global.Add(colour)) break;

    // giflib takes a count other than length as a failed write, so a false from the sink becomes
    // 0. The lambda captures nothing, as giflib wants a plain function pointer, and finds the
    // state through UserData.
    const auto write = [](GifFileType* gif, const GifByteType* bytes, int length) {
        auto* self = static_cast<State*>(gif->UserData);
        return self->sink(std::string_view(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length)))
                   ? length
                   : 0;
    };
    int error = 0;
    s.gif = EGifOpen(&s, write, &error);
    if (s.gif == nullptr) return FileResult::Failure(std::string("cannot start a GIF: ") + GifErrorString(error));
    // The graphics control extension that Put writes needs GIF89a.
    EGifSetGifVersion(s.gif, true);
    ColorMapObject* map = MakeMap(s.global.Colours());
    if (map == nullptr) return FileResult::Failure("out of memory");
    const int put = EGifPutScreenDesc(s.gif, width, height, 8, 0, map);
    GifFreeMapObject(map);
    if (put != GIF_OK) return s.GifFailure("writing the header failed");
    // Loop for ever.
    static const GifByteType application[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const GifByteType loop[] = {1, 0, 0};
    if (EGifPutExtensionLeader(s.gif, APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
        EGifPutExtensionBlock(s.gif, sizeof application, application) != GIF_OK ||
        EGifPutExtensionBlock(s.gif, sizeof loop, loop) != GIF_OK || EGifPutExtensionTrailer(s.gif) != GIF_OK)
        return s.GifFailure("writing the header failed");
    return FileResult::Success();
}

FileResult GifEncoder::AddFrame(const PixelFrame& frame) {
    if (!state_ || state_->gif == nullptr) return FileResult::Failure("the GIF was not begun");
    State& s = *state_;
    if (frame.width != s.width || frame.height != s.height || frame.stride < frame.width)
        return FileResult::Failure("a frame differs in size from the first");
    const Box box = s.ChangedBox(frame);
    FileResult result =
        s.Map(frame, box, s.global) ? s.Put(box, s.global, false, s.delay) : s.PutWithOwnPalettes(frame, box);
    if (!result) return result;
    // Copied only once the frame was written, and row by row since stride may exceed width. Pixels
    // sent as transparent are kept with their true colour, which is what a viewer shows there.
    for (int y = 0; y < s.height; ++y)
        std::memcpy(s.previous.data() + static_cast<std::size_t>(y) * s.width, frame.pixels + y * frame.stride,
                    sizeof(uint32_t) * s.width);
    s.first = false;
    return result;
}

FileResult GifEncoder::End() {
    if (!state_ || state_->gif == nullptr) return FileResult::Failure("the GIF was not begun");
    const int error = state_->Close();
    state_.reset();
    if (error != D_GIF_SUCCEEDED)
        return FileResult::Failure(std::string("finishing the GIF failed: ") + GifErrorString(error));
    return FileResult::Success();
}

FileResult GifFileWriter::Begin(const std::string& path, int width, int height, int delayCentiseconds,
                                std::span<const uint32_t> palette) {
    buffer_.clear();
    writeFailure_ = FileResult::Success();
    if (FileResult created = file_.Create(path); !created) return created;
    const auto sink = [this](std::string_view bytes) {
        buffer_.append(bytes);
        if (buffer_.size() < FlushBytes) return true;
        // Kept because giflib reports only that a write failed; Failed prefers this reason.
        writeFailure_ = file_.Write(buffer_);
        buffer_.clear();
        return writeFailure_.Ok();
    };
    return Failed(encoder_.Begin(sink, width, height, delayCentiseconds, palette));
}

FileResult GifFileWriter::AddFrame(const PixelFrame& frame) { return Failed(encoder_.AddFrame(frame)); }

FileResult GifFileWriter::Finish() {
    // End still sends the last bytes through the sink into buffer_, so the buffer is written after
    // it, and Commit comes last, when both have succeeded. After a failure Failed has already
    // abandoned the file, and the remaining steps are skipped.
    FileResult result = Failed(encoder_.End());
    if (result) result = Failed(file_.Write(buffer_));
    buffer_.clear();
    if (result) result = Failed(file_.Commit());
    return result;
}

void GifFileWriter::Abandon() {
    (void)encoder_.End();  // what it still writes goes nowhere
    file_.Abandon();
    buffer_.clear();
}

// A failed write names the system's error, which says more than giflib's.
FileResult GifFileWriter::Failed(FileResult result) {
    if (result) return result;
    // Chosen before Abandon, which can run the sink again and so replace writeFailure_.
    FileResult reason = writeFailure_.Ok() ? std::move(result) : writeFailure_;
    Abandon();
    return reason;
}

}  // namespace life
