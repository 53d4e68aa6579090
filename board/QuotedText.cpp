// SPDX-License-Identifier: GPL-3.0-or-later
#include "QuotedText.h"

namespace life {
namespace {

// Bytes in the UTF-8 character that starts with lead, or 0 for a byte no
// character starts with.
std::size_t Utf8Length(unsigned char lead) {
    if (lead >= 0xc2 && lead <= 0xdf) return 2;
    if (lead >= 0xe0 && lead <= 0xef) return 3;
    if (lead >= 0xf0 && lead <= 0xf4) return 4;
    return 0;
}

// Whether text holds a whole, shortest-form UTF-8 character of length bytes.
bool IsUtf8Character(std::string_view text, std::size_t length) {
    if (length == 0 || text.size() < length) return false;
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xc0) != 0x80) return false;
    const auto lead = static_cast<unsigned char>(text[0]);
    const auto second = static_cast<unsigned char>(text[1]);
    if (lead == 0xc2 && second < 0xa0) return false;   // a C1 control
    if (lead == 0xe0 && second < 0xa0) return false;   // overlong
    if (lead == 0xed && second >= 0xa0) return false;  // a surrogate
    if (lead == 0xf0 && second < 0x90) return false;   // overlong
    if (lead == 0xf4 && second >= 0x90) return false;  // past U+10FFFF
    return true;
}

}  // namespace

std::string Quoted(std::string_view text, std::size_t limit, std::size_t fullLength) {
    if (fullLength == std::string_view::npos) fullLength = text.size();
    const std::string_view shown = text.substr(0, limit);
    std::string quoted = "\"";
    for (std::size_t i = 0; i < shown.size();) {
        const auto byte = static_cast<unsigned char>(shown[i]);
        if (byte >= 0x20 && byte < 0x7f && byte != '"' && byte != '\\') {
            quoted += shown[i++];
            continue;
        }
        if (const std::size_t length = Utf8Length(byte); IsUtf8Character(shown.substr(i), length)) {
            quoted += shown.substr(i, length);
            i += length;
            continue;
        }
        static constexpr char Hex[] = "0123456789abcdef";
        quoted += "\\x";
        quoted += Hex[byte >> 4];
        quoted += Hex[byte & 0xf];
        ++i;
    }
    if (fullLength > limit) quoted += "...";
    return quoted + "\"";
}

}  // namespace life
