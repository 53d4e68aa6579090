#pragma once

#include <string>

#include "BoardPicture.h"
#include "BoardState.h"
#include "FileSupport.h"
#include "GifFile.h"

// Boards as pictures, each exactly what a full repaint of it shows. Reasons
// name no file.

// A looping GIF of boards, one frame each, written whole or not at all.
class BoardAnimationFile {
public:
    explicit BoardAnimationFile(int scale = 1) : picture_(scale) {}

    // The colours first shows, and those its tail length can show, make the
    // one palette; delay is in milliseconds (see GifDelayCentiseconds).
    life::FileResult Begin(const std::string& path, int delayMilliseconds, const life::BoardState& first);
    life::FileResult Add(const life::BoardState& board);
    life::FileResult Finish() { return writer_.Finish(); }
    // Leaves no file; also what destroying it before Finish does.
    void Abandon() { writer_.Abandon(); }
    const std::string& TemporaryPath() const { return writer_.TemporaryPath(); }

private:
    life::BoardPicture picture_;
    life::GifFileWriter writer_;
};

life::FileResult WriteBoardPng(const std::string& path, const life::BoardState& board, int scale = 1);
// The bytes WriteBoardPng stores.
life::FileResult EncodeBoardPng(const life::BoardState& board, int scale, std::string& bytes);
