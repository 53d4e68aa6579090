// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextSupport.h"

#include "Geometry.h"

namespace life {

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

std::string_view WithoutTrailingBlanks(std::string_view line) {
    while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
    return line;
}

std::string OnLine(uint64_t line) { return "line " + std::to_string(line) + ": "; }

std::string ThisBoard() { return std::to_string(GridSize) + " × " + std::to_string(GridSize) + " board"; }

}  // namespace life
