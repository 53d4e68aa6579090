// SPDX-License-Identifier: GPL-3.0-or-later
#include "BoardExport.h"

#include "PngFile.h"

namespace {

life::PixelFrame FrameOf(const life::BoardPicture& picture) {
    return {picture.Pixels(), picture.Side(), picture.Side(), picture.Side()};
}

}  // namespace

life::FileResult BoardAnimationFile::Begin(const std::string& path, int delayMilliseconds,
                                           const life::BoardState& first) {
    const auto colours = life::BoardColours(first, theme_);
    return writer_.Begin(path, picture_.Side(), picture_.Side(), life::GifDelayCentiseconds(delayMilliseconds),
                         colours);
}

life::FileResult BoardAnimationFile::Add(const life::BoardState& board) {
    picture_.Paint(board, theme_);
    return writer_.AddFrame(FrameOf(picture_));
}

life::FileResult WriteBoardPng(const std::string& path, const life::BoardState& board, int scale, life::Theme theme) {
    life::BoardPicture picture(scale);
    picture.Paint(board, theme);
    return life::WritePngFile(path, FrameOf(picture));
}

life::FileResult EncodeBoardPng(const life::BoardState& board, int scale, std::string& bytes, life::Theme theme) {
    life::BoardPicture picture(scale);
    picture.Paint(board, theme);
    return life::EncodePng(FrameOf(picture), bytes);
}
