// SPDX-License-Identifier: GPL-3.0-or-later
#include "Apgcode.h"

#include <algorithm>
#include <charconv>

namespace life {

namespace {

constexpr std::string_view Digits = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr int StripRows = 5;
constexpr int LongestRun = 4 + 35;  // "yz"

void WriteEmptyColumns(std::string& code, int run) {
    while (run > 0) {
        const int now = std::min(run, LongestRun);
        if (now == 1)
            code += '0';
        else if (now == 2)
            code += 'w';
        else if (now == 3)
            code += 'x';
        else {
            code += 'y';
            code += Digits[now - 4];
        }
        run -= now;
    }
}

PlaneCell Oriented(PlaneCell c, int orientation) {
    if (orientation & 4) c = {c.y, c.x};
    if (orientation & 1) c.x = -c.x;
    if (orientation & 2) c.y = -c.y;
    return c;
}

bool Shorter(const std::string& a, const std::string& b) { return a.size() != b.size() ? a.size() < b.size() : a < b; }

}  // namespace

std::string WechslerCode(const PlaneCells& unplaced) {
    const PlaneCells cells = Normalised(unplaced);
    if (cells.empty()) return {};
    int width = 0, height = 0;
    for (const PlaneCell& c : cells) {
        width = std::max(width, c.x + 1);
        height = std::max(height, c.y + 1);
    }
    const int strips = (height + StripRows - 1) / StripRows;
    std::vector<int> columns(static_cast<size_t>(strips * width), 0);
    for (const PlaneCell& c : cells)
        columns[static_cast<size_t>(c.y / StripRows * width + c.x)] |= 1 << (c.y % StripRows);

    std::string code;
    for (int strip = 0; strip < strips; ++strip) {
        if (strip) code += 'z';
        int run = 0;
        for (int x = 0; x < width; ++x) {
            const int column = columns[static_cast<size_t>(strip * width + x)];
            if (!column) {
                ++run;
                continue;
            }
            WriteEmptyColumns(code, run);
            run = 0;
            code += Digits[column];
        }
    }
    return code;
}

std::string CanonicalWechsler(const std::vector<PlaneCells>& phases) {
    std::string best;
    for (const PlaneCells& phase : phases) {
        for (int orientation = 0; orientation < 8; ++orientation) {
            PlaneCells turned;
            turned.reserve(phase.size());
            for (const PlaneCell& c : phase) turned.push_back(Oriented(c, orientation));
            std::string code = WechslerCode(turned);
            if (best.empty() || Shorter(code, best)) best = std::move(code);
        }
    }
    return best;
}

std::string Apgcode(ObjectKind kind, const std::vector<PlaneCells>& phases) {
    if (phases.empty()) return {};
    switch (kind) {
        case ObjectKind::StillLife:
            return "xs" + std::to_string(phases.front().size()) + '_' + CanonicalWechsler(phases);
        case ObjectKind::Oscillator: return "xp" + std::to_string(phases.size()) + '_' + CanonicalWechsler(phases);
        case ObjectKind::Spaceship: return "xq" + std::to_string(phases.size()) + '_' + CanonicalWechsler(phases);
    }
    return {};
}

std::optional<DecodedApgcode> DecodeApgcode(std::string_view code) {
    if (code.size() < 4 || code[0] != 'x') return std::nullopt;
    DecodedApgcode decoded;
    switch (code[1]) {
        case 's': decoded.kind = ObjectKind::StillLife; break;
        case 'p': decoded.kind = ObjectKind::Oscillator; break;
        case 'q': decoded.kind = ObjectKind::Spaceship; break;
        default: return std::nullopt;
    }
    const size_t underscore = code.find('_');
    if (underscore == std::string_view::npos || underscore == 2) return std::nullopt;
    const char* first = code.data() + 2;
    const char* last = code.data() + underscore;
    if (*first == '0') return std::nullopt;
    const auto [end, error] = std::from_chars(first, last, decoded.number);
    if (error != std::errc{} || end != last || decoded.number < 1) return std::nullopt;

    int strip = 0, x = 0;
    const std::string_view body = code.substr(underscore + 1);
    if (body.empty()) return std::nullopt;
    for (size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (c == 'z') {
            ++strip;
            x = 0;
        } else if (c == 'w') {
            x += 2;
        } else if (c == 'x') {
            x += 3;
        } else if (c == 'y') {
            if (++i == body.size()) return std::nullopt;
            const size_t run = Digits.find(body[i]);
            if (run == std::string_view::npos) return std::nullopt;
            x += 4 + static_cast<int>(run);
        } else {
            const size_t column = Digits.find(c);
            if (column == std::string_view::npos || column >= 32) return std::nullopt;
            for (int row = 0; row < StripRows; ++row)
                if ((column >> row) & 1) decoded.cells.push_back({x, strip * StripRows + row});
            ++x;
        }
    }
    if (decoded.cells.empty()) return std::nullopt;
    decoded.cells = Normalised(std::move(decoded.cells));
    return decoded;
}

}  // namespace life
