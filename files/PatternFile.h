#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "BoardState.h"
#include "MemoryFile.h"

namespace life {

// Besides memory files, Open takes the two pattern formats Life collections
// are published in: run-length encoded (RLE) and plaintext (.cells). Which one
// a file holds is told from its content, never from its name.
enum class FileKind { Memory, Rle, Plaintext };

// A 100 × 100 pattern needs a few tens of kilobytes even with generous
// comments; anything bigger than this is refused rather than read.
inline constexpr std::size_t MaxPatternFileBytes = 1024 * 1024;

// Looks at the first byte that is not whitespace: '#', 'x' or 'X' is RLE; '!',
// '.', 'O' or '*' is plaintext. Everything else, a digit or sign, no content at all
// or bytes belonging to no format, is a memory file, so that whatever is not a
// pattern is judged by the memory-file reader exactly as it always was.
FileKind DetectFileKind(std::string_view text);

// Patterns are two-state Conway's Life only.
//
// RLE: '#' comment lines, then the header "x = width, y = height" with an
// optional ", rule = …", then runs of b (dead), o (alive) and $ (row end), each
// with an optional count written right before it (nothing may come between
// the two), up to '!'; whitespace and line breaks may fall between runs, and
// what follows '!' is ignored. The
// declared size is the pattern's size; a row may stop short of it, but no cell
// may fall outside it. A "#r" comment carries a rule too and is checked like
// the header's. A rule may be written B3/S23, S23/B3 or 23/3 (survival first),
// in any case and with spaces; the only suffix taken is ":T100,100", the torus
// this board is.
//
// Plaintext: lines starting with '!' are comments; every other line is a row
// of '.' (dead) and 'O' or '*' (alive), with trailing spaces allowed. The
// widest row sets the width and shorter rows are padded with dead cells. An
// empty line between rows is a dead row; empty lines before the first row or
// after the last are ignored.
//
// For both, LF, CR LF and a lone CR each end one line, and line numbers in
// reasons count from 1.
//
// On success grid holds aliveValue in the pattern's live cells and 0 in every
// other cell. The pattern is centred: its top-left cell lands on
// [(100 - width) / 2][(100 - height) / 2], rounding down, so an odd margin
// leaves the extra column on the right and the extra row at the bottom. An
// empty pattern (say "x = 0, y = 0" or only comments) gives an empty board.
// On failure grid is untouched, and the reason says why: a pattern over 100
// cells either way, a rule other than Conway's, a cell state other than dead
// and alive, a malformed header or row, content past the declared size, a
// missing '!', a run count beyond any use, or text over MaxPatternFileBytes.
// The reason names no file. Kind Memory is handed to ParseMemoryValues.
FileResult ParsePattern(std::string_view text, FileKind kind, int32_t aliveValue, CellGrid& grid);

// Detects the kind of text and parses it: ParseMemoryValues for a memory
// file, ParsePattern otherwise. kind, when given, receives what was detected,
// whether or not parsing then succeeds.
FileResult ParseBoardText(std::string_view text, int32_t aliveValue, CellGrid& grid,
                          FileKind* kind = nullptr);

// What Open calls. The kind is told from the first MaxPatternFileBytes + 1
// bytes, and a pattern is never read further, so a huge file can neither hang
// it nor exhaust memory. A memory file is handed to ReadMemoryFile, so it loads
// and fails exactly as it always did. kind, when given, receives what was
// detected once the file could be read. On failure grid is untouched and the
// reason names path.
FileResult LoadBoardFile(const std::string& path, int32_t aliveValue, CellGrid& grid,
                         FileKind* kind = nullptr);

}  // namespace life
