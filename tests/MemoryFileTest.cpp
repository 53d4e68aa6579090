// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <limits>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "MemoryFile.h"
#include "MemoryFileChecks.h"
#include "TestSupport.h"

namespace life {
namespace {

namespace fs = std::filesystem;

using testing::ContainsText;
using testing::Listing;
using testing::ReadWhole;
using testing::Repeat;
using testing::ScratchFolder;
using testing::SentinelGrid;
using testing::WriteWhole;

// Tests for saving and loading the 100 by 100 grid as text, run against the real file system.
// SampleGrid and Render build the input, with Layout choosing the blanks and number style, and
// results are compared byte for byte or cell for cell. Rejected loads must leave the caller's grid
// as it was, and refused saves must leave both the folder and the old file unchanged, which
// ExpectRefusedSave checks by looking before and after. Full and read-only disks are staged in a
// forked child with private mounts. Two tests feed the reader through a named pipe from a writer
// thread, which has to be stopped and joined before a failed assertion may leave the test.
constexpr int32_t Min32 = std::numeric_limits<int32_t>::min();
constexpr int32_t Max32 = std::numeric_limits<int32_t>::max();

// Every cell differs, so a swapped, shifted or transposed value shows.
CellGrid SampleGrid() {
    CellGrid grid{};
    // The series climbs in steps of 214749 from -1073741824 at [0][0] to 1073533427 at [99][99],
    // so it covers both signs; [1][0] is number 101 in file order and gets -1052266924.
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y)
            grid[x][y] = static_cast<int32_t>(int64_t{x * GridSize + y} * 214749 - 1073741824);
    // These overrides keep every cell distinct: the series values nearest zero are -211573 and
    // 3176, so -1, 0 and 52 occur once each. [99][99] is the last value in the file, so tests that
    // cut or extend the end of the text work on 2147483647.
    grid[0][0] = Min32;
    grid[99][99] = Max32;
    grid[3][4] = -1;
    grid[50][50] = 0;
    grid[7][7] = 52;
    return grid;
}

// The defaults give the layout that the write tests expect: a space after each number, the last on
// a line included, then CR LF. As lineEnd comes after the separator, an empty lineEnd puts the
// whole grid on one line.
struct Layout {
    std::string separator = " ";
    std::string lineEnd = "\r\n";
    std::function<std::string(int32_t)> number = [](int32_t v) { return std::to_string(v); };
};

// The first `count` values of grid in file order, each followed by the
// separator, with lineEnd after every 100th; value number `replaced` (from 1)
// is written as `token` instead.
std::string Render(const CellGrid& grid, const Layout& layout = {}, int count = MemoryValueCount, int replaced = 0,
                   std::string_view token = {}) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += i + 1 == replaced ? std::string(token) : layout.number(grid[i / GridSize][i % GridSize]);
        text += layout.separator;
        if (i % GridSize == GridSize - 1) text += layout.lineEnd;
    }
    return text;
}

// Full-length text with one bad value, so a rejection can only come from the token and the place
// it is reported at can be worked out: line = (valueNumber - 1) / 100 + 1.
std::string WithToken(int valueNumber, std::string_view token) {
    return Render(SampleGrid(), {}, MemoryValueCount, valueNumber, token);
}

// --- Writing -----------------------------------------------------------------

TEST(MemoryFileWrite, AllZeroGridIsHundredLinesOfHundredZeros) {
    ScratchFolder folder;
    const std::string path = folder / "memory.txt";
    ASSERT_TRUE(WriteMemoryFile(path, CellGrid{}));
    const std::string expected = Repeat(Repeat("0 ", 100) + "\r\n", 100);
    EXPECT_EQ(ReadWhole(path), expected);
}

TEST(MemoryFileWrite, EachLineIsOneColumnTopRowFirst) {
    CellGrid grid{};
    grid[0][0] = -5;
    grid[0][1] = 51;
    grid[0][2] = Max32;
    grid[0][99] = Min32;
    grid[1][0] = 7;
    grid[99][99] = 100;
    ScratchFolder folder;
    const std::string path = folder / "memory.txt";
    ASSERT_TRUE(WriteMemoryFile(path, grid));

    const std::string zeroLine = Repeat("0 ", 100) + "\r\n";
    const std::string expected = "-5 51 2147483647 " + Repeat("0 ", 96) + "-2147483648 \r\n" + "7 " + Repeat("0 ", 99) +
                                 "\r\n" + Repeat(zeroLine, 97) + Repeat("0 ", 99) + "100 \r\n";
    EXPECT_EQ(ReadWhole(path), expected);
}

TEST(MemoryFileWrite, WhatIsWrittenReadsBackOverALongerOldFile) {
    ScratchFolder folder;
    const std::string path = folder / "memory.txt";
    // The sample needs at most 12 bytes a value plus 200 for line ends, 120,200 in all, so the
    // 300,000 old bytes are longer. If the old file were overwritten without being cut, a tail of
    // nines would remain.
    WriteWhole(path, std::string(300000, '9'));
    const CellGrid sample = SampleGrid();
    ASSERT_TRUE(WriteMemoryFile(path, sample));
    EXPECT_EQ(ReadWhole(path), FormatMemoryValues(sample));

    // Starting from SentinelGrid gives the target a known content before the load, so cells the
    // reader failed to fill do not pass for loaded ones.
    CellGrid loaded = SentinelGrid();
    const FileResult result = ReadMemoryFile(path, loaded);
    ASSERT_TRUE(result) << result.Reason();
    EXPECT_EQ(loaded, sample);
}

TEST(MemoryFileWrite, NewFileFollowsTheUmaskAndAReplacedFileKeepsItsMode) {
    ScratchFolder folder;
    const std::string path = folder / "memory.txt";
    // The mask belongs to the whole process, so it is put back before the first assertion, which
    // could leave the test early. With 027, a file created with 0666 ends up as 0640.
    const mode_t oldMask = ::umask(027);
    const FileResult created = WriteMemoryFile(path, CellGrid{});
    ::umask(oldMask);
    ASSERT_TRUE(created) << created.Reason();
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);

    // 0604 is neither the 0640 from above nor the 0644 that a common mask of 022 gives, so it can
    // only survive if the save carries the old file's mode over.
    ASSERT_EQ(::chmod(path.c_str(), 0604), 0);
    ASSERT_TRUE(WriteMemoryFile(path, SampleGrid()));
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0604u);
}

// --- Save failures -------------------------------------------------------------

// A save that must be refused: the reason names path and carries the system's
// words for the error, the folder holds the same entries as before and an old
// file keeps its bytes.
void ExpectRefusedSave(const std::string& folder, const std::string& path, const std::string& systemError) {
    // The state is recorded before the save is tried. A path that does not exist, or is a folder,
    // is no regular file, so its bytes are neither read nor compared; the listing still shows a
    // new entry left in the folder.
    const std::set<std::string> before = Listing(folder);
    const bool hadFile = fs::is_regular_file(path);
    const std::string oldBytes = hadFile ? ReadWhole(path) : std::string();

    const FileResult result = WriteMemoryFile(path, SampleGrid());
    EXPECT_FALSE(result.Ok()) << path;
    EXPECT_TRUE(ContainsText(result.Reason(), "\"" + path + "\"")) << result.Reason();
    EXPECT_TRUE(ContainsText(result.Reason(), systemError)) << result.Reason();
    EXPECT_EQ(Listing(folder), before) << "a temporary file was left behind: " << result.Reason();
    if (hadFile) {
        EXPECT_EQ(ReadWhole(path), oldBytes) << "the old file was changed";
    }
}

// Each test starts with an all-zero file already saved, so a refused save has old bytes to keep.
// The attempted save writes SampleGrid, which differs, so even a partial overwrite shows.
class MemoryFileSaveFailure : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(WriteMemoryFile(path, CellGrid{})); }

    ScratchFolder folder;
    // Must stay below folder: members are initialised in the order they are declared, and this one
    // is built from folder.
    const std::string path = folder / "memory.txt";
};

TEST_F(MemoryFileSaveFailure, TargetIsAFolder) {
    const std::string target = folder / "sub";
    ASSERT_TRUE(fs::create_directory(target));
    WriteWhole(target + "/inside", "keep");
    // Here the expected words are the program's own rather than a strerror text. The file inside
    // makes the target a non-empty folder, and the checks below make sure that neither was removed
    // or replaced.
    ExpectRefusedSave(folder.Path(), target, "folder");
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_EQ(Listing(target), std::set<std::string>{"inside"});
}

TEST_F(MemoryFileSaveFailure, FolderDoesNotExist) {
    ExpectRefusedSave(folder.Path(), folder / "gone/memory.txt", std::strerror(ENOENT));
}

TEST_F(MemoryFileSaveFailure, ReadOnlyFolder) {
    if (::geteuid() == 0) GTEST_SKIP() << "running as root, which writes into read-only folders";
    ASSERT_EQ(::chmod(folder.Path().c_str(), 0555), 0);
    // Replacing an existing file and creating a new one are both tried, since each needs a
    // temporary file or a new entry in a folder that allows none.
    ExpectRefusedSave(folder.Path(), path, std::strerror(EACCES));
    ExpectRefusedSave(folder.Path(), folder / "new.txt", std::strerror(EACCES));
}

TEST_F(MemoryFileSaveFailure, ReadOnlyFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "running as root, which writes over read-only files";
    // Renaming a new file over an old one needs write permission on the folder only, so the file's
    // own 0444 would not stop such a save by itself. The save has to respect that mode all the
    // same.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    ExpectRefusedSave(folder.Path(), path, std::strerror(EACCES));
}

enum class ChildOutcome { Passed, Failed, Unsupported };
// Has to differ from 0 and 1, which the child uses to report whether its expectations held.
constexpr int UnsupportedExit = 77;

// Writes the text with a single write call and counts a short write as failure, because the kernel
// takes an id map in one piece. The file is never created if it is missing.
bool WriteProcFile(const char* file, const std::string& text) {
    const int fd = ::open(file, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return ok;
}

// Runs in the forked child, which has one thread; a process with several threads may not enter a
// new user namespace. On false, the caller treats the machine as unable to stage a disk.
bool EnterPrivateMountNamespace() {
    if (::unshare(CLONE_NEWNS) != 0) {
        // Without the privilege, a user namespace may still grant it.
        const uid_t uid = ::geteuid();
        // Both ids are read before unshare, since inside a new user namespace without a map they
        // no longer read as the outside ids. For user 1000 the map becomes "0 1000 1": id 0 inside
        // stands for 1000 outside, for one id.
        const gid_t gid = ::getegid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
        // An unprivileged process may write gid_map only after setgroups is denied, so this comes
        // first. The result is not checked here; if the kernel then refuses the group map, the
        // function returns false there.
        WriteProcFile("/proc/self/setgroups", "deny");
        if (!WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return false;
    }
    // A new mount namespace starts as a copy that may still share mount events with the old one.
    // Making the whole tree private keeps the tmpfs from showing up outside the child.
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// Runs body in a child process with its own mount namespace and a small tmpfs
// on folder, so that a full or read-only disk can be staged, even as root,
// without touching this machine's mounts: both vanish with the child. The
// child's failed expectations are printed by the child itself.
ChildOutcome OnScratchDisk(const std::string& folder, const char* options, const std::function<void()>& body) {
    // Text still in the buffer would be copied by fork and printed by both processes.
    std::fflush(stdout);
    const pid_t pid = ::fork();
    if (pid < 0) {
        ADD_FAILURE() << "fork: " << std::strerror(errno);
        return ChildOutcome::Failed;
    }
    if (pid == 0) {
        if (!EnterPrivateMountNamespace() ||
            ::mount("life-test", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options) != 0)
            ::_exit(UnsupportedExit);
        // An ASSERT that fails in body returns from the lambda only, so control still comes back
        // here and the failure travels through the exit code. The child leaves with _exit, which
        // runs no destructors or exit handlers, so its copy of ScratchFolder removes nothing;
        // _exit flushes nothing either, hence the fflush.
        body();
        std::fflush(stdout);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    // A signal can interrupt the wait before the child has ended, so EINTR means trying again.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == UnsupportedExit) return ChildOutcome::Unsupported;
    // A child killed by a signal did not exit normally, so it counts as Failed.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ChildOutcome::Passed : ChildOutcome::Failed;
}

constexpr const char* NoScratchDisk =
    "cannot mount a scratch tmpfs here (needs CAP_SYS_ADMIN or unprivileged user namespaces)";

TEST_F(MemoryFileSaveFailure, FullDisk) {
    LIFE_SKIP_WITHOUT_THREADS();
    const ChildOutcome outcome = OnScratchDisk(folder.Path(), "size=256k", [&] {
        // The tmpfs covers the folder and hides the file made by SetUp, so an old file has to be
        // saved again on the small disk before it is filled.
        ASSERT_TRUE(WriteMemoryFile(path, CellGrid{}));
        const int fd = ::open((folder / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        const std::string block(4096, 'x');
        // Writes 4096-byte blocks until one is refused; errno is checked before close can change
        // it. The filler stays in the folder to hold the space, and it is part of the listing
        // taken before the refused save.
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        EXPECT_EQ(errno, ENOSPC) << std::strerror(errno);
        ::close(fd);
        ExpectRefusedSave(folder.Path(), path, std::strerror(ENOSPC));
    });
    if (outcome == ChildOutcome::Unsupported) GTEST_SKIP() << NoScratchDisk;
    EXPECT_EQ(outcome, ChildOutcome::Passed) << "the child's failures are printed above";
}

// A read-only mount refuses root too, so this is the read-only case that runs here.
TEST_F(MemoryFileSaveFailure, ReadOnlyDisk) {
    LIFE_SKIP_WITHOUT_THREADS();
    const ChildOutcome outcome = OnScratchDisk(folder.Path(), "size=1m", [&] {
        ASSERT_TRUE(WriteMemoryFile(path, CellGrid{}));
        // The file has to be written before this remount, as nothing can be created afterwards.
        // Reading and listing still work, so the old bytes can be compared.
        ASSERT_EQ(::mount(nullptr, folder.Path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
            << std::strerror(errno);
        ExpectRefusedSave(folder.Path(), path, std::strerror(EROFS));
        ExpectRefusedSave(folder.Path(), folder / "new.txt", std::strerror(EROFS));
    });
    // Skipping is done in the parent, since a skip recorded in the child would vanish with it.
    if (outcome == ChildOutcome::Unsupported) GTEST_SKIP() << NoScratchDisk;
    EXPECT_EQ(outcome, ChildOutcome::Passed) << "the child's failures are printed above";
}

// --- Reading -------------------------------------------------------------------

// Loads text both from memory and from a file; each must give exactly grid.
void ExpectLoads(const std::string& name, const std::string& text, const CellGrid& grid) {
    // The parser and the file reader each get a fresh SentinelGrid, so the second load cannot pass
    // on cells filled by the first.
    CellGrid parsed = SentinelGrid();
    const FileResult fromText = ParseMemoryValues(text, parsed);
    EXPECT_TRUE(fromText) << name << ": " << fromText.Reason();
    EXPECT_EQ(parsed, grid) << name;

    ScratchFolder folder;
    const std::string path = folder / "memory.txt";
    WriteWhole(path, text);
    CellGrid loaded = SentinelGrid();
    const FileResult fromFile = ReadMemoryFile(path, loaded);
    EXPECT_TRUE(fromFile) << name << ": " << fromFile.Reason();
    EXPECT_EQ(loaded, grid) << name;
}

TEST(MemoryFileRead, AcceptsAnyWhitespaceSignsAndTrailingMatter) {
    // The sample holds negatives, values far above 51 and both int32 extremes.
    const CellGrid sample = SampleGrid();
    const std::string written = FormatMemoryValues(sample);
    // Gives "-001" for -1, "+0052" for 52 and "-002147483648" for the minimum. Negating in 64 bits
    // matters for that last one, as 2147483648 does not fit in an int32_t.
    const Layout signedAndPadded{
        " ", "\r\n", [](int32_t v) { return v < 0 ? "-00" + std::to_string(-int64_t{v}) : "+00" + std::to_string(v); }};
    // With an empty line end the text is one line, and dropping the final separator leaves the
    // last digit as the last byte, so the end of the input has to finish the number.
    std::string noTrailingSpace = Render(sample, {" ", ""});
    noTrailingSpace.pop_back();
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"as written", written},
        {"tabs", Render(sample, {"\t", "\t\r\n"})},
        {"LF line ends", Render(sample, {" ", "\n"})},
        {"CR line ends", Render(sample, {" ", "\r"})},
        {"one line, the input ending right after the last digit", noTrailingSpace},
        {"runs of mixed whitespace", "\r\n \t" + Render(sample, {" \t\v\f ", "\n\n\r\n\r"})},
        {"leading + and leading zeros", Render(sample, signedAndPadded)},
        {"more values after the 10000th", written + "1 2 3\r\n"},
        {"garbage after the 10000th", written + "xyz 2147483648 12abc " + std::string("\0\xff\x01", 3)},
        {"megabytes after the values", written + Repeat("123 garbage\r\n", 300000)},
    };
    for (const auto& c : cases) ExpectLoads(c.name, c.text, sample);
}

TEST(MemoryFileRead, RejectsBadContentSayingWhereAndLeavesTheGridAlone) {
    // The explicit length keeps the zero byte, which would otherwise end the string. The reason
    // must show such bytes as \x escapes.
    const std::string binary("\x01\xfe\x00", 3);
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> reasonParts;
    } cases[] = {
        {"empty", "", {"is empty"}},
        {"only whitespace", " \r\n\t\r", {"holds no values"}},
        {"9999 values", Render(SampleGrid(), {}, 9999), {"ends after 9999 values, the last on line 100"}},
        {"a word at value 150", WithToken(150, "xyz"), {"value 150 on line 2: \"xyz\" is not a number"}},
        {"digits then letters first", WithToken(1, "12abc"), {"value 1 on line 1: \"12abc\" is not a number"}},
        {"digits then letters last", WithToken(10000, "5x"), {"value 10000 on line 100:"}},
        {"a lone sign", WithToken(9, "-"), {"value 9 on line 1: \"-\" is not a number"}},
        {"two signs", WithToken(10, "+-5"), {"value 10 on line 1: \"+-5\" is not a number"}},
        {"a trailing sign", WithToken(11, "5-"), {"value 11 on line 1: \"5-\" is not a number"}},
        {"binary bytes", WithToken(200, binary), {"value 200 on line 2: \"\\x01\\xfe\\x00\" is not a number"}},
        {"2147483648", WithToken(77, "2147483648"), {"value 77 on line 1: \"2147483648\" is outside the 32-bit range"}},
        {"+2147483648", WithToken(78, "+2147483648"), {"value 78 on line 1:", "outside"}},
        {"-2147483649", WithToken(5000, "-2147483649"), {"value 5000 on line 50: \"-2147483649\" is outside"}},
        {"thirty digits", WithToken(3, "123456789012345678901234567890"), {"\"12345678901234567890...\" is outside"}},
        {"a long run of garbage",
         WithToken(4, std::string(100000, 'q')),
         {"value 4 on line 1: \"" + std::string(20, 'q') + "...\" is not a number"}},
        {"CR LF counted once, LF CR twice", "1\r2\r\n3\n\r4 xyz", {"value 5 on line 5:"}},
        {"CR-only layout", Render(SampleGrid(), {" ", "\r"}, MemoryValueCount, 250, "xyz"), {"value 250 on line 3:"}},
    };
    for (const auto& c : cases) {
        CellGrid grid = SentinelGrid();
        const FileResult fromText = ParseMemoryValues(c.text, grid);
        EXPECT_FALSE(fromText.Ok()) << c.name;
        EXPECT_EQ(grid, SentinelGrid()) << c.name << ": the grid was changed";
        for (const std::string& part : c.reasonParts)
            EXPECT_TRUE(ContainsText(fromText.Reason(), part))
                << c.name << ": \"" << fromText.Reason() << "\" lacks \"" << part << "\"";

        ScratchFolder folder;
        const std::string path = folder / "memory.txt";
        WriteWhole(path, c.text);
        const FileResult fromFile = ReadMemoryFile(path, grid);
        // The whole reason is compared, so the file reader must add just this prefix to the
        // parser's words and find the same error at the same place.
        EXPECT_EQ(fromFile.Reason(), "cannot load \"" + path + "\": " + fromText.Reason()) << c.name;
        EXPECT_EQ(grid, SentinelGrid()) << c.name << ": the grid was changed by the file reader";
    }
}

TEST(MemoryFileRead, RejectsWhatCannotBeOpened) {
    ScratchFolder folder;
    const struct {
        const char* name;
        std::string path;
        std::string reasonPart;
    } cases[] = {
        {"a missing file", folder / "missing.txt", std::strerror(ENOENT)},
        {"a folder", folder.Path(), "is a folder"},
    };
    for (const auto& c : cases) {
        CellGrid grid = SentinelGrid();
        const FileResult result = ReadMemoryFile(c.path, grid);
        EXPECT_FALSE(result.Ok()) << c.name;
        EXPECT_TRUE(ContainsText(result.Reason(), "\"" + c.path + "\"")) << c.name << ": " << result.Reason();
        EXPECT_TRUE(ContainsText(result.Reason(), c.reasonPart)) << c.name << ": " << result.Reason();
        EXPECT_EQ(grid, SentinelGrid()) << c.name;
    }
}

// Through a pipe, every byte the reader takes is a byte the writer gets rid
// of, so a reader that went on to the end would drain the whole flood.
TEST(MemoryFileRead, StopsReadingAfterTheLastValue) {
    LIFE_SKIP_WITHOUT_THREADS();
    ScratchFolder folder;
    const std::string path = folder / "pipe";
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << std::strerror(errno);
    // With the signal ignored, a write to a pipe that has no reader returns EPIPE instead of
    // ending the process. The old handler is put back once the writer has been joined.
    const auto oldPipeHandler = std::signal(SIGPIPE, SIG_IGN);
    const CellGrid sample = SampleGrid();
    const std::string values = FormatMemoryValues(sample);
    constexpr std::size_t Flood = 32u << 20;
    std::atomic<std::size_t> floodTaken{0};
    std::atomic<bool> stop{false};

    // Read and write, so that it opens at once and holds the pipe's only
    // writing end; it never blocks, so a reader that has gone cannot hang the
    // writer.
    const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    std::thread writer([&] {
        // Returns true only when all bytes went into the pipe. A non-blocking write may take part
        // of them, so the rest is tried again; a full pipe gives EAGAIN and a short sleep, during
        // which stop can end the loop.
        const auto put = [&](std::string_view bytes) {
            while (!bytes.empty() && !stop) {
                const ssize_t n = ::write(fd, bytes.data(), bytes.size());
                if (n > 0)
                    bytes.remove_prefix(static_cast<std::size_t>(n));
                else if (n < 0 && errno == EAGAIN)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                else if (n == 0 || errno != EINTR)
                    return false;
            }
            return bytes.empty();
        };
        // One block is 60,000 bytes, and floodTaken grows only after a whole block has gone in.
        // The real values go first, so the flood begins right after the 10000th.
        const std::string block = Repeat("12345 ", 10000);
        if (put(values))
            while (floodTaken < Flood && put(block)) floodTaken += block.size();
        ::close(fd);
    });
    CellGrid loaded = SentinelGrid();
    const FileResult result = ReadMemoryFile(path, loaded);
    // The writer's own descriptor can also read, so the pipe never lacks a reader and a full one
    // just keeps returning EAGAIN. Without stop the join would wait for ever. Assertions that can
    // leave the test come after the join, because destroying a joinable thread ends the process.
    stop = true;
    writer.join();
    std::signal(SIGPIPE, oldPipeHandler);

    ASSERT_TRUE(result) << result.Reason();
    EXPECT_EQ(loaded, sample);
    // The pipe's buffer and the reader's read-ahead may swallow some of the flood, so 1 MiB is
    // allowed; a reader that went on to the end would take 32 MiB.
    EXPECT_LT(floodTaken, std::size_t{1} << 20) << "the reader went on after the 10000th value";
}

// An endless input ends the load: the reader stops at MaxMemoryFileBytes and
// says so. The writer gives up after a flood far past the bound, so a reader
// without one drains it all instead of hanging the test.
TEST(MemoryFileRead, RefusesEndlessInputAtItsBound) {
    LIFE_SKIP_WITHOUT_THREADS();
    const auto oldPipeHandler = std::signal(SIGPIPE, SIG_IGN);
    const struct {
        const char* name;
        std::string head, flood;
    } cases[] = {
        {"newlines (yes '')", "", "\n"},
        {"one endless number", "", "1"},
        {"some values, then blanks", Repeat("7 ", 500), "\r\n \t"},
    };
    for (const auto& c : cases) {
        ScratchFolder folder;
        const std::string path = folder / "pipe";
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << std::strerror(errno);
        const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        // Must stay above the limit checked below, 2 * MaxMemoryFileBytes plus 1 MiB, or a reader
        // that drained the whole flood would still pass that check.
        constexpr std::size_t Flood = 64u << 20;
        std::atomic<std::size_t> taken{0};
        std::atomic<bool> stop{false};
        std::thread writer([&] {
            std::string block = c.head;
            while (block.size() < 65536) block += c.flood;
            std::string_view rest = block;
            while (!stop && taken < Flood) {
                const ssize_t n = ::write(fd, rest.data(), rest.size());
                if (n > 0) {
                    taken += static_cast<std::size_t>(n);
                    rest.remove_prefix(static_cast<std::size_t>(n));
                    // Later rounds leave out the head, so the 500 values are sent once. Sending
                    // them again with each block would reach 10,000 values in 20 rounds and turn
                    // the endless input into a valid one.
                    if (rest.empty()) rest = std::string_view(block).substr(c.head.size());
                } else if (n < 0 && errno == EAGAIN) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                } else if (n == 0 || errno != EINTR) {
                    break;
                }
            }
            ::close(fd);
        });
        CellGrid grid = SentinelGrid();
        const FileResult result = ReadMemoryFile(path, grid);
        stop = true;
        writer.join();

        EXPECT_FALSE(result.Ok()) << c.name;
        EXPECT_TRUE(ContainsText(result.Reason(), "larger than " + std::to_string(MaxMemoryFileBytes) + " bytes"))
            << c.name << ": " << result.Reason();
        // taken counts what went into the pipe, including bytes the reader never fetched, so the
        // limit is wider than the bound itself.
        EXPECT_LT(taken, 2 * MaxMemoryFileBytes + (1u << 20)) << c.name << ": the reader went on past its bound";
        EXPECT_EQ(grid, SentinelGrid()) << c.name;
    }
    std::signal(SIGPIPE, oldPipeHandler);
}

// The bound counts the bytes up to the end of the 10,000th value.
TEST(MemoryFileRead, TakesValuesThatEndRightAtTheBound) {
    const CellGrid sample = SampleGrid();
    std::string values = Render(sample, {" ", ""});
    values.pop_back();
    // The padding length below is an unsigned subtraction, which would wrap to a huge number if
    // the values were longer than the bound.
    ASSERT_LT(values.size(), MaxMemoryFileBytes);
    const std::string padding(MaxMemoryFileBytes - values.size(), ' ');
    CellGrid grid = SentinelGrid();
    // Padding and values together fill the bound exactly, so the final 7 of 2147483647 is the last
    // byte counted and the text after it is no obstacle.
    const FileResult atTheBound = ParseMemoryValues(padding + values + " trailing", grid);
    EXPECT_TRUE(atTheBound) << atTheBound.Reason();
    EXPECT_TRUE(grid == sample) << "the values at the bound were not all taken";

    grid = SentinelGrid();
    // One more blank moves that final 7 past the bound. The 214748364 in front of it must not pass
    // for a complete value, so the reader reports 9999.
    const FileResult pastIt = ParseMemoryValues(padding + " " + values, grid);
    EXPECT_FALSE(pastIt.Ok());
    EXPECT_TRUE(ContainsText(pastIt.Reason(), "9999 values")) << pastIt.Reason();
    EXPECT_TRUE(grid == SentinelGrid()) << "the grid was changed";

    // Now the last number is 21474836475, with the 5 just past the bound. The reader has to notice
    // that the digits go on, or it would accept the ten it has seen.
    const FileResult digitPastIt = ParseMemoryValues(padding + values + "5", grid);
    EXPECT_FALSE(digitPastIt.Ok()) << "the last value was cut at the bound";
}

// Replays the fuzzer's seeds and any crash it once found, with its own checks.
TEST(MemoryFileRead, FuzzCorpusKeepsTheReaderInvariants) {
    int files = 0;
    for (const auto& entry : fs::directory_iterator(LIFE_FUZZ_CORPUS)) {
        ++files;
        EXPECT_EQ(CheckMemoryParse(ReadWhole(entry.path())), "") << entry.path();
    }
    // An empty corpus folder would run no check at all and still pass, so at least one file is
    // required.
    EXPECT_GT(files, 0) << "no corpus in " << LIFE_FUZZ_CORPUS;
}

}  // namespace
}  // namespace life
