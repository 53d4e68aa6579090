// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A GIF decoded with giflib into the pictures a viewer shows, one per
// displayed frame: images drawn over one another (disposal "leave in place",
// transparent pixels showing what was there), a frame ending at each image
// with a delay. Pixels are 0xFFRRGGBB like the display's pixel canvas.

#include <gif_lib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace life::testing {

struct DecodedFrame {
    std::vector<uint32_t> pixels;
    int delay = 0;  // hundredths of a second
};

struct DecodedGif {
    std::string error;  // empty when decoded
    int width = 0, height = 0;
    bool loops = false;  // a NETSCAPE2.0 loop count of 0: for ever
    int images = 0, localPalettes = 0;
    bool onlyLeaveInPlace = true;  // every image's disposal leaves it in place
    std::vector<DecodedFrame> frames;
};

inline DecodedGif DecodeGif(const std::string& path) {
    DecodedGif decoded;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (gif == nullptr) {
        decoded.error = GifErrorString(error);
        return decoded;
    }
    if (DGifSlurp(gif) != GIF_OK) {
        decoded.error = GifErrorString(gif->Error);
        DGifCloseFile(gif, &error);
        return decoded;
    }
    decoded.width = gif->SWidth;
    decoded.height = gif->SHeight;
    decoded.images = gif->ImageCount;
    std::vector<uint32_t> screen(static_cast<size_t>(decoded.width) * decoded.height, 0);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        for (int e = 0; e + 1 < image.ExtensionBlockCount; ++e)
            if (image.ExtensionBlocks[e].Function == APPLICATION_EXT_FUNC_CODE &&
                std::string(reinterpret_cast<const char*>(image.ExtensionBlocks[e].Bytes),
                            static_cast<size_t>(image.ExtensionBlocks[e].ByteCount)) == "NETSCAPE2.0") {
                const ExtensionBlock& data = image.ExtensionBlocks[e + 1];
                decoded.loops = data.ByteCount == 3 && data.Bytes[0] == 1 && data.Bytes[1] == 0 && data.Bytes[2] == 0;
            }
        GraphicsControlBlock control{};
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(gif, i, &control);
        if (control.DisposalMode != DISPOSE_DO_NOT && control.DisposalMode != DISPOSAL_UNSPECIFIED)
            decoded.onlyLeaveInPlace = false;
        const GifImageDesc& desc = image.ImageDesc;
        if (desc.ColorMap != nullptr) ++decoded.localPalettes;
        const ColorMapObject* map = desc.ColorMap != nullptr ? desc.ColorMap : gif->SColorMap;
        if (map == nullptr || desc.Left + desc.Width > decoded.width || desc.Top + desc.Height > decoded.height) {
            decoded.error = "image " + std::to_string(i) + " has no palette or lies outside the screen";
            break;
        }
        for (int y = 0; y < desc.Height; ++y)
            for (int x = 0; x < desc.Width; ++x) {
                const int index = image.RasterBits[y * desc.Width + x];
                if (index == control.TransparentColor) continue;
                if (index >= map->ColorCount) {
                    decoded.error = "image " + std::to_string(i) + " uses an index past its palette";
                    break;
                }
                const GifColorType c = map->Colors[index];
                screen[(desc.Top + y) * decoded.width + desc.Left + x] =
                    0xFF000000u | uint32_t{c.Red} << 16 | uint32_t{c.Green} << 8 | c.Blue;
            }
        if (control.DelayTime > 0 || i + 1 == gif->ImageCount) decoded.frames.push_back({screen, control.DelayTime});
    }
    DGifCloseFile(gif, &error);
    return decoded;
}

}  // namespace life::testing
