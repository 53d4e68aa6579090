#include "BoardFile.h"

#include <algorithm>

#include "LifeFile.h"
#include "MemoryFile.h"
#include "PlaintextFile.h"
#include "RleFile.h"

namespace life {
namespace {

using PatternReader = FileResult (*)(std::string_view, Pattern&);
constexpr struct {
    FileKind kind;
    PatternReader read;
} PatternReaders[] = {
    {FileKind::Rle, ParseRle},
    {FileKind::Plaintext, ParsePlaintext},
    {FileKind::Life105, ParseLife105},
    {FileKind::Life106, ParseLife106},
};

FileResult ParsePattern(std::string_view text, FileKind kind, Pattern& pattern) {
    for (const auto& reader : PatternReaders)
        if (reader.kind == kind) return reader.read(text, pattern);
    return FileResult::Failure("it is no pattern");
}

// Whether the first line of content is header and nothing more than blanks.
bool StartsWithHeader(std::string_view content, std::string_view header) {
    if (content.substr(0, header.size()) != header) return false;
    const std::string_view rest = content.substr(header.size());
    const std::size_t end = std::min(rest.find_first_of("\r\n"), rest.size());
    return std::all_of(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(end), IsBlank);
}

// Some editors start a saved text with one.
constexpr std::string_view ByteOrderMark = "\xef\xbb\xbf";

std::string_view WithoutByteOrderMark(std::string_view text) {
    return text.substr(0, ByteOrderMark.size()) == ByteOrderMark ? text.substr(ByteOrderMark.size()) : text;
}

// Whether text has shown enough for DetectFileKind to tell.
bool KindShows(std::string_view text) {
    if (text.size() < ByteOrderMark.size() && ByteOrderMark.substr(0, text.size()) == text) return false;
    const std::string_view content = WithoutByteOrderMark(text);
    return std::find_if_not(content.begin(), content.end(), IsSpace) != content.end();
}

}  // namespace

FileKind DetectFileKind(std::string_view text) {
    text = WithoutByteOrderMark(text);
    const auto first = std::find_if_not(text.begin(), text.end(), IsSpace);
    if (first == text.end()) return FileKind::Memory;
    const std::string_view content(&*first, static_cast<std::size_t>(text.end() - first));
    if (StartsWithHeader(content, "#Life 1.05")) return FileKind::Life105;
    if (StartsWithHeader(content, "#Life 1.06")) return FileKind::Life106;
    switch (*first) {
        case '#':
        case 'x':
        case 'X':
            return FileKind::Rle;
        case '!':
        case '.':
        case 'O':
        case '*':
            return FileKind::Plaintext;
        default:
            return FileKind::Memory;
    }
}

FileResult ParseBoardTextAs(std::string_view text, FileKind kind, int32_t aliveValue, CellGrid& grid) {
    if (kind == FileKind::Memory) return ParseMemoryValues(text, grid);
    if (text.size() > MaxPatternFileBytes)
        return FileResult::Failure("it is larger than " + std::to_string(MaxPatternFileBytes) +
                                   " bytes, far more than any pattern on a " + ThisBoard() + " needs");
    Pattern pattern;
    if (FileResult parsed = ParsePattern(WithoutByteOrderMark(text), kind, pattern); !parsed) return parsed;

    const int left = (GridSize - pattern.width) / 2;
    const int top = (GridSize - pattern.height) / 2;
    CellGrid placed{};
    for (int x = 0; x < pattern.width; ++x)
        for (int y = 0; y < pattern.height; ++y)
            if (pattern.cells[x][y]) placed[left + x][top + y] = aliveValue;
    grid = placed;
    return FileResult::Success();
}

FileResult ParseBoardText(std::string_view text, int32_t aliveValue, CellGrid& grid) {
    return ParseBoardTextAs(text, DetectFileKind(text), aliveValue, grid);
}

FileResult LoadBoardFile(const std::string& path, int32_t aliveValue, CellGrid& grid) {
    Descriptor fd;
    if (FileResult opened = OpenForReading(path, fd); !opened) return NamingFile(path, std::move(opened));

    std::string text;
    bool ended = false;
    while (!ended && text.size() <= MaxPatternFileBytes) {
        const std::size_t before = text.size();
        const std::size_t most = std::min(ReadChunkBytes, MaxPatternFileBytes + 1 - before);
        if (FileResult read = ReadPiece(fd.Get(), text, most, ended); !read) return NamingFile(path, std::move(read));
        if (KindShows(text) && DetectFileKind(text) == FileKind::Memory) break;
    }
    const FileKind kind = DetectFileKind(text);
    return NamingFile(path, kind == FileKind::Memory ? ReadMemoryValues(fd.Get(), text, grid)
                                                     : ParseBoardTextAs(text, kind, aliveValue, grid));
}

}  // namespace life
