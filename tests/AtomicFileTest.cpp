// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "AtomicFile.h"
#include "TemporaryFiles.h"
#include "TestSupport.h"

namespace life {
namespace {

namespace fs = std::filesystem;

using testing::ContainsText;
using testing::Listing;
using testing::PrintTo;
using testing::ReadWhole;
using testing::ScratchFolder;
using testing::WriteWhole;

FileResult Save(const std::string& path, std::string_view bytes) {
    AtomicFile file;
    FileResult result = file.Create(path);
    if (result) result = file.Write(bytes);
    if (result) result = file.Commit();
    return result;
}

// --- Links -------------------------------------------------------------------

// Each case lays out links in a folder holding "a" and "b": the save goes to
// `saved`, and must reach `target`, leaving every link as it was.
TEST(AtomicFileLinks, SavingThroughASymbolicLinkWritesTheFileItLeadsTo) {
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links;  // link, what it holds
        std::string saved, target;
        bool targetExists = true;
    } cases[] = {
        {"beside it", {{"a/link", "real.txt"}}, "a/link", "a/real.txt"},
        {"relative, into another folder", {{"a/link", "../b/real.txt"}}, "a/link", "b/real.txt"},
        {"absolute", {{"a/link", "@/b/real.txt"}}, "a/link", "b/real.txt"},
        {"a chain of two", {{"a/link", "../b/second"}, {"b/second", "real.txt"}}, "a/link", "b/real.txt"},
        {"to a file not made yet", {{"a/link", "../b/new.txt"}}, "a/link", "b/new.txt", false},
    };
    for (const auto& c : cases) {
        ScratchFolder folder;
        const auto at = [&](const std::string& name) { return folder / name; };
        fs::create_directory(at("a"));
        fs::create_directory(at("b"));
        for (const auto& [link, held] : c.links)
            fs::create_symlink(held[0] == '@' ? at(held.substr(2)) : held, at(link));
        if (c.targetExists) {
            WriteWhole(at(c.target), "old bytes");
            fs::permissions(at(c.target), fs::perms(0640));
        }
        const std::set<std::string> before = Listing(folder.Path());

        const FileResult result = Save(at(c.saved), "new bytes");
        ASSERT_TRUE(result) << c.name << ": " << result.Reason();
        EXPECT_EQ(ReadWhole(at(c.target)), "new bytes") << c.name;
        for (const auto& [link, held] : c.links) {
            EXPECT_TRUE(fs::is_symlink(at(link))) << c.name << ": " << link << " was replaced";
            EXPECT_EQ(fs::read_symlink(at(link)).string(), held[0] == '@' ? at(held.substr(2)) : held) << c.name;
        }
        std::set<std::string> expected = before;
        expected.insert(c.target);
        EXPECT_EQ(Listing(folder.Path()), expected) << c.name << ": files were left behind or went";
        if (c.targetExists) {
            EXPECT_EQ(fs::status(at(c.target)).permissions(), fs::perms(0640)) << c.name << ": the mode was lost";
        }
    }
}

TEST(AtomicFileLinks, ALoopOfLinksIsRefused) {
    ScratchFolder folder;
    fs::create_symlink("second", folder / "first");
    fs::create_symlink("first", folder / "second");
    const FileResult result = Save(folder / "first", "bytes");
    EXPECT_FALSE(result.Ok());
    EXPECT_TRUE(ContainsText(result.Reason(), std::strerror(ELOOP))) << result.Reason();
    EXPECT_EQ(Listing(folder.Path()), (std::set<std::string>{"first", "second"}));
}

// The new file is renamed over the name saved to, so a hard link's other
// names keep the old bytes, as the README says.
TEST(AtomicFileLinks, AHardLinkKeepsTheOldBytes) {
    ScratchFolder folder;
    WriteWhole(folder / "saved.txt", "old bytes");
    fs::create_hard_link(folder / "saved.txt", folder / "other.txt");
    ASSERT_TRUE(Save(folder / "saved.txt", "new bytes"));
    EXPECT_EQ(ReadWhole(folder / "saved.txt"), "new bytes");
    EXPECT_EQ(ReadWhole(folder / "other.txt"), "old bytes");
}

// --- Long names ----------------------------------------------------------------

TEST(AtomicFileNames, EveryLengthTheFileSystemTakesCanBeSaved) {
    const long nameMax = ::pathconf(fs::temp_directory_path().c_str(), _PC_NAME_MAX);
    ASSERT_GT(nameMax, 16);
    for (const long length : {nameMax - 9, nameMax - 8, nameMax - 7, nameMax - 1, nameMax}) {
        ScratchFolder folder;
        const std::string name = std::string(static_cast<std::size_t>(length) - 4, 'n') + ".txt";
        const FileResult result = Save(folder / name, "bytes");
        ASSERT_TRUE(result) << length << " bytes: " << result.Reason();
        EXPECT_EQ(ReadWhole(folder / name), "bytes") << length;
        EXPECT_EQ(Listing(folder.Path()), std::set<std::string>{name}) << length;
    }
    ScratchFolder folder;
    const FileResult tooLong = Save(folder / std::string(static_cast<std::size_t>(nameMax) + 1, 'n'), "bytes");
    EXPECT_FALSE(tooLong.Ok());
    EXPECT_TRUE(ContainsText(tooLong.Reason(), std::strerror(ENAMETOOLONG))) << tooLong.Reason();
    EXPECT_TRUE(Listing(folder.Path()).empty());
}

// --- Signals -------------------------------------------------------------------

struct SignalCase {
    const char* name;
    int signal;
    bool ignoredAtStart = false;
};

// In a child: the handlers go in, a save begins, and the signal comes while
// its temporary file exists. A signal that ends the program leaves neither
// the target nor a temporary file; one ignored at start is still ignored, and
// the save completes.
class AtomicFileSignals : public ::testing::TestWithParam<SignalCase> {};

TEST_P(AtomicFileSignals, LeaveNoFileOrStayIgnored) {
    LIFE_SKIP_WITHOUT_THREADS();
    const SignalCase& c = GetParam();
    ScratchFolder folder;
    const std::string path = folder / "picture.gif";
    std::fflush(stdout);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0) << std::strerror(errno);
    if (pid == 0) {
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        if (c.ignoredAtStart) ::signal(c.signal, SIG_IGN);
        RemoveTemporaryFilesOnSignals();
        AtomicFile file;
        if (!file.Create(path) || !file.Write("the first bytes")) ::_exit(3);
        if (c.signal == SIGXFSZ) {
            // The real thing: a write past the file size limit.
            const rlimit small{4096, 4096};
            ::setrlimit(RLIMIT_FSIZE, &small);
            (void)file.Write(std::string(8192, 'x'));
        } else {
            ::raise(c.signal);
        }
        if (!file.Commit()) ::_exit(4);
        ::_exit(0);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (c.ignoredAtStart) {
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        EXPECT_EQ(ReadWhole(path), "the first bytes");
        EXPECT_EQ(Listing(folder.Path()), std::set<std::string>{"picture.gif"});
    } else {
        ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
        EXPECT_EQ(WTERMSIG(status), c.signal);
        EXPECT_TRUE(Listing(folder.Path()).empty()) << "left behind: " << *Listing(folder.Path()).begin();
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, AtomicFileSignals,
                         ::testing::Values(SignalCase{"HangUp", SIGHUP}, SignalCase{"Interrupt", SIGINT},
                                           SignalCase{"Quit", SIGQUIT}, SignalCase{"Terminate", SIGTERM},
                                           SignalCase{"FileSizeLimit", SIGXFSZ}, SignalCase{"BrokenPipe", SIGPIPE},
                                           SignalCase{"Alarm", SIGALRM}, SignalCase{"User1", SIGUSR1},
                                           SignalCase{"Abort", SIGABRT}, SignalCase{"CpuLimit", SIGXCPU},
                                           SignalCase{"RealTime", SIGRTMIN + 1},
                                           SignalCase{"HangUpIgnoredAtStart", SIGHUP, true},
                                           SignalCase{"InterruptIgnoredAtStart", SIGINT, true}),
                         testing::ByCaseName);

}  // namespace
}  // namespace life
