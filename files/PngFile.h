// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "FileResult.h"
#include "GifFile.h"

namespace life {

// The frame as a PNG at path, written whole or not at all (AtomicFile):
// indexed when it has at most 256 colours, else 8-bit RGB; lossless either
// way. The reason names no file.
FileResult WritePngFile(const std::string& path, const PixelFrame& frame);

// The bytes WritePngFile stores.
FileResult EncodePng(const PixelFrame& frame, std::string& bytes);

}  // namespace life
