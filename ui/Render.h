#pragma once

#include <cstdio>
#include <string>

// `life --render OUT [--generations N] [--tail T] [--delay MS] [--scale K] FILE`:
// FILE placed as Open places it at tail length T, then generations 0 … N as a
// looping GIF (one frame each, MS per frame) or generation N as a PNG, each
// cell 5K pixels a side. Needs no display and no application object.
struct RenderRequest {
    enum class Kind { Gif, Png };

    static constexpr int MaxGenerations = 1000000;
    static constexpr int MaxDelay = 655350;  // what a GIF frame can hold

    std::string output, file;  // in the file system's encoding
    Kind kind = Kind::Gif;
    int generations = 100, tail = 50, delay = 50, scale = 1;
};

// Renders, writing the picture whole or not at all: 0 when written; 1 with
// the reason on errors when the file cannot be read or the picture cannot be
// written. Progress goes to errors when a render takes over a second and
// errors is a terminal. A signal that ends it leaves no file, given
// life::RemoveTemporaryFilesOnSignals (TemporaryFiles.h) at start.
int RunRender(const RenderRequest& request, std::FILE* errors = stderr);
