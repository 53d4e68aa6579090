#include "PngFile.h"

#include <png.h>

#include <cstring>
#include <unordered_map>
#include <vector>

#include "AtomicFile.h"

namespace life {
namespace {

// The frame's colours as palette indices, or nothing when there are more
// than a palette holds.
bool Indexed(const PixelFrame& frame, std::vector<uint8_t>& indices, std::vector<png_color>& palette) {
    std::unordered_map<uint32_t, uint8_t> index;
    indices.resize(static_cast<std::size_t>(frame.width) * frame.height);
    uint32_t last = 0xFFFFFFFFu;
    uint8_t lastIndex = 0;
    uint8_t* out = indices.data();
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const uint32_t colour = frame.pixels[y * frame.stride + x] & 0xFFFFFF;
            if (colour != last) {
                auto [at, added] = index.try_emplace(colour, static_cast<uint8_t>(palette.size()));
                if (added) {
                    if (palette.size() == 256) return false;
                    palette.push_back({static_cast<png_byte>(colour >> 16), static_cast<png_byte>(colour >> 8),
                                       static_cast<png_byte>(colour)});
                }
                last = colour;
                lastIndex = at->second;
            }
            *out++ = lastIndex;
        }
    return true;
}

}  // namespace

FileResult EncodePng(const PixelFrame& frame, std::string& bytes) {
    std::vector<uint8_t> pixels;
    std::vector<png_color> palette;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(frame.width);
    image.height = static_cast<png_uint_32>(frame.height);
    int rowBytes;
    if (Indexed(frame, pixels, palette)) {
        image.format = PNG_FORMAT_RGB_COLORMAP;
        image.colormap_entries = static_cast<png_uint_32>(palette.size());
        rowBytes = frame.width;
    } else {
        image.format = PNG_FORMAT_RGB;
        pixels.resize(static_cast<std::size_t>(frame.width) * frame.height * 3);
        uint8_t* out = pixels.data();
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x) {
                const uint32_t colour = frame.pixels[y * frame.stride + x];
                *out++ = static_cast<uint8_t>(colour >> 16);
                *out++ = static_cast<uint8_t>(colour >> 8);
                *out++ = static_cast<uint8_t>(colour);
            }
        rowBytes = frame.width * 3;
    }
    const void* colours = palette.empty() ? nullptr : palette.data();
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), rowBytes, colours))
        return FileResult::Failure(std::string("encoding the PNG failed: ") + image.message);
    bytes.assign(size, '\0');
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), rowBytes, colours))
        return FileResult::Failure(std::string("encoding the PNG failed: ") + image.message);
    bytes.resize(size);
    return FileResult::Success();
}

FileResult WritePngFile(const std::string& path, const PixelFrame& frame) {
    std::string bytes;
    if (FileResult encoded = EncodePng(frame, bytes); !encoded) return encoded;
    return WriteWholeFile(path, bytes);
}

}  // namespace life
