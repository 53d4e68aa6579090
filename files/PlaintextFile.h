// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

#include "PatternSupport.h"

namespace life {

// Plaintext patterns (.cells): lines starting with '!' are comments; every
// other line is a row of '.' (dead) and 'O' or '*' (alive), with trailing
// spaces allowed. The widest row sets the width and shorter rows are padded
// with dead cells. An empty line between rows is a dead row; empty lines
// before the first row or after the last are ignored.
//
// On failure the reason says why: a pattern over 100 cells either way, or a
// byte that is no cell, with its line.
FileResult ParsePlaintext(std::string_view text, Pattern& pattern);

}  // namespace life
