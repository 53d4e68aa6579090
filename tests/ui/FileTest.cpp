// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>

#include "BoardPictures.h"
#include "MemoryFile.h"
#include "TestSupport.h"
#include "WindowFixture.h"

namespace {

using life::testing::PrintTo;

using life::testing::ContainsText;
using life::testing::Draw;
using life::testing::GridDifference;
using life::testing::ReadWhole;
using life::testing::Repeat;

class FileTest : public WindowTest {
protected:
    std::string PathOf(const char* name) const { return folder / name; }

    // The user picks `path` in the file dialog, or cancels it (nullopt).
    void Save(std::optional<std::string> path) {
        prompts.filesToSave.push_back(std::move(path));
        Click(form->ButtonSave);
        EXPECT_TRUE(prompts.filesToSave.empty()) << "Save did not ask for a file";
    }
    void Open(std::optional<std::string> path) {
        prompts.filesToOpen.push_back(std::move(path));
        Click(form->ButtonOpen);
        EXPECT_TRUE(prompts.filesToOpen.empty()) << "Open did not ask for a file";
    }
    bool FolderIsEmpty() const { return std::filesystem::is_empty(folder.Path()); }
    // What the one failure message shown since the last call said; empty and
    // a test failure when there were none or more than one.
    std::string TakeFailure(const char* title) {
        std::string reason;
        if (prompts.failures.size() != 1) {
            ADD_FAILURE() << prompts.failures.size() << " failure messages instead of one";
        } else {
            EXPECT_EQ(prompts.failures[0].title, title);
            reason = prompts.failures[0].reason;
        }
        prompts.failures.clear();
        return reason;
    }
    void TearDown() override {
        for (const FakePrompts::Failure& f : prompts.failures)
            ADD_FAILURE() << "unexpected " << f.title << " failure: " << f.reason;
        WindowTest::TearDown();
    }

    life::testing::ScratchFolder folder;
};

// Writes content into a named pipe from a thread of its own, once a reader
// has opened it, then closes its end.
class PipeWriter {
public:
    PipeWriter(std::string path, std::string content) : path_(std::move(path)), content_(std::move(content)) {
        thread_ = std::thread([this] {
            const int fd = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
            if (fd < 0) return;
            for (std::size_t sent = 0; sent < content_.size();) {
                const ssize_t n = ::write(fd, content_.data() + sent, content_.size() - sent);
                if (n <= 0) break;
                sent += static_cast<std::size_t>(n);
            }
            ::close(fd);
            finished_ = true;
        });
    }
    // A writer still waiting for its reader is let go by a reader that goes at once.
    ~PipeWriter() {
        if (!finished_) {
            const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            thread_.join();
            if (fd >= 0) ::close(fd);
        } else {
            thread_.join();
        }
    }

private:
    std::string path_, content_;
    std::atomic<bool> finished_{false};
    std::thread thread_;
};

// Ends a wait on a named pipe that has no writer left: if `done` has not been
// called within the limit, it opens the pipe for writing and closes it again,
// which hands the waiting reader an end of file.
class PipeRescue {
public:
    explicit PipeRescue(std::string path) : path_(std::move(path)) {
        thread_ = std::thread([this] {
            std::unique_lock lock(mutex_);
            if (wake_.wait_for(lock, std::chrono::seconds(5), [this] { return done_; })) return;
            while (!done_) {
                const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);  // fails with no reader
                if (fd >= 0) {
                    ::close(fd);
                    rescued = true;
                }
                wake_.wait_for(lock, std::chrono::milliseconds(10));
            }
        });
    }
    ~PipeRescue() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

    std::atomic<bool> rescued{false};

private:
    std::string path_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::thread thread_;
};

TEST_F(FileTest, SaveRightAfterStartWritesOneHundredLinesOfZeros) {
    Save(PathOf("start.txt"));
    EXPECT_EQ(ReadWhole(PathOf("start.txt")), Repeat(Repeat("0 ", 100) + "\r\n", 100));
}

TEST_F(FileTest, SaveWritesTheStartOfTheRunNotTheScreen) {
    Click(form->ButtonDead);
    Draw(Board, 20, 30, {"OOO"});
    RunForGenerations(1, [&] { Click(form->ButtonStop); });
    Save(PathOf("run.txt"));
    const QList<QByteArray> lines = QByteArray::fromStdString(ReadWhole(PathOf("run.txt"))).split('\n');
    ASSERT_EQ(lines.size(), 101);  // the last split is after the final line end
    const QByteArray column21 = QByteArray::fromStdString(Repeat("0 ", 30) + "51 " + Repeat("0 ", 69) + "\r");
    EXPECT_EQ(lines[21], column21);
    EXPECT_EQ(lines[20], column21);
}

TEST_F(FileTest, SaveThenOpenRecallsTheRememberedBoard) {
    RunWhile(30, [&] { Click(form->ButtonStop); });
    const life::CellGrid memory = Board.MemoryGrid;
    Save(PathOf("round.txt"));
    Click(form->ButtonDead);
    Board.MemoryGrid = life::CellGrid{};
    Open(PathOf("round.txt"));
    EXPECT_EQ(GridDifference(Board.MemoryGrid, memory), "");
    EXPECT_EQ(GridDifference(Board.CurrentGrid, memory), "");
    EXPECT_EQ(GridDifference(Board.NextGrid, memory), "");
    EXPECT_EQ(form->EditIterations->text(), QStringLiteral("0"));
    EXPECT_TRUE(SurfaceShows(memory));
}

TEST_F(FileTest, OpenKeepsValuesAboveTheAliveValueFrozen) {
    life::BoardState saved;
    Draw(saved, 50, 50, {"OOO"});  // 51s
    life::testing::WriteMemoryFixture(PathOf("fifty.txt"), saved.CurrentGrid);
    form->TrackBarTail->setValue(20);
    Open(PathOf("fifty.txt"));
    Click(form->ButtonStep);
    EXPECT_EQ(GridDifference(Board.CurrentGrid, saved.CurrentGrid), "") << "51 is above the alive value 21: no blinker";
}

struct RejectedFile {
    const char* label;
    const char* name;
    std::string content;
    const char* reasonPart;
};

class RejectedFileTest : public FileTest, public ::testing::WithParamInterface<RejectedFile> {};

TEST_P(RejectedFileTest, IsRefusedWithAReasonAndChangesNothing) {
    const RejectedFile& c = GetParam();
    Board.MemoryGrid[4][4] = 9;
    Click(form->ButtonStep);
    const std::string path = folder.Write(c.name, c.content);
    const life::BoardState before = Board;
    const QString counter = form->EditIterations->text();
    Open(path);
    const std::string reason = TakeFailure("Open");
    EXPECT_TRUE(ContainsText(reason, c.name)) << reason;
    EXPECT_TRUE(ContainsText(reason, c.reasonPart)) << reason;
    EXPECT_EQ(GridDifference(Board.MemoryGrid, before.MemoryGrid), "");
    EXPECT_EQ(GridDifference(Board.CurrentGrid, before.CurrentGrid), "");
    EXPECT_EQ(Board.IterationCount, before.IterationCount);
    EXPECT_EQ(form->EditIterations->text(), counter);
}

const RejectedFile RejectedFiles[] = {
    {"EmptyMemoryFile", "empty.txt", "", "empty.txt"},
    {"MemoryFileOneValueShort", "short.txt", Repeat("1 ", 9999), "9999"},
    {"MemoryFileWithAWord", "word.txt", Repeat("0 ", 150) + "glider " + Repeat("0 ", 9849), "151"},
    {"MemoryFileValueOutOfRange", "range.txt", "2147483648 " + Repeat("0 ", 9999), "2147483648"},
    {"PatternWiderThanTheBoard", "wide.rle", "x = 101, y = 1\n101o!\n", "100"},
    {"PatternOfAnotherKindOfRule", "generations.rle", "x = 3, y = 1, rule = 23/3/3\n3o!\n", "Generations"},
    {"BrokenPlaintext", "broken.txt", ".O.\n.X.\n", "broken.txt"},
};
INSTANTIATE_TEST_SUITE_P(Open, RejectedFileTest, ::testing::ValuesIn(RejectedFiles), life::testing::ByCaseName);

TEST_F(FileTest, AFailedSaveSaysWhyAndLeavesNoFile) {
    Save(PathOf("gone/start.txt"));  // the folder does not exist
    const std::string reason = TakeFailure("Save");
    EXPECT_TRUE(ContainsText(reason, "start.txt")) << reason;
    EXPECT_TRUE(FolderIsEmpty());
}

TEST_F(FileTest, OpenReadsPatternFilesCentredAsTheStartPattern) {
    struct Case {
        const char* name;  // the content decides the format, not the name
        std::string content;
    };
    const Case cases[] = {
        {"glider.rle", "#N Glider\r\nx = 3, y = 3, rule = B3/S23\r\nbob$2bo$3o!\r\n"},
        {"glider.txt", "!Name: Glider\n.O.\n..O\nOOO\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form->TrackBarTail->setValue(30);
        Click(form->ButtonStep);
        Open(folder.Write(c.name, c.content));
        life::BoardState expected;
        expected.TailLength = 30;
        Draw(expected, 48, 48, {".O.", "..O", "OOO"});
        EXPECT_EQ(GridDifference(Board.MemoryGrid, expected.CurrentGrid), "") << "alive at 31, everything else 0";
        EXPECT_EQ(GridDifference(Board.CurrentGrid, expected.CurrentGrid), "");
        EXPECT_EQ(form->EditIterations->text(), QStringLiteral("0"));
        EXPECT_TRUE(SurfaceShows(expected.CurrentGrid));
    }
}

TEST_F(FileTest, OpenReadsANamedPipeWhoseWriterSendsAMemoryFileAndGoes) {
    const std::string path = PathOf("pipe");
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << std::strerror(errno);
    life::CellGrid sent{};
    sent[10][20] = 51;
    sent[99][0] = 7;
    Click(form->ButtonDead);
    {
        PipeWriter writer(path, life::FormatMemoryValues(sent));
        PipeRescue rescue(path);
        Open(path);
        EXPECT_FALSE(rescue.rescued) << "Open opened the pipe again and waited for a second writer";
    }
    EXPECT_EQ(GridDifference(Board.MemoryGrid, sent), "") << "the memory is the grid sent";
    EXPECT_EQ(GridDifference(Board.CurrentGrid, sent), "") << "and recalled";
}

TEST_F(FileTest, CancellingADialogChangesNothing) {
    Board.MemoryGrid[1][1] = 5;
    const life::BoardState before = Board;
    Open(std::nullopt);
    Save(std::nullopt);
    EXPECT_TRUE(prompts.failures.empty());
    EXPECT_EQ(GridDifference(Board.MemoryGrid, before.MemoryGrid), "");
    EXPECT_EQ(GridDifference(Board.CurrentGrid, before.CurrentGrid), "");
    EXPECT_TRUE(FolderIsEmpty());
}

}  // namespace

namespace {

// Save pattern keeps the drawing on screen, where Save keeps the start of
// the last run: the RLE text Copy gives, written whole, and Open reads it
// back as the same cells, centred.
TEST_F(FileTest, SavePatternWritesTheBoardOnScreenAsRleAndOpenReadsItBack) {
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    Click(form->ButtonDead);
    Draw(Board, 10, 10, {".O.", "..O", "OOO"});
    Draw(Board, 30, 12, {"OO", "OO"});
    PaintBoard();
    const life::CellGrid drawn = Board.CurrentGrid;
    prompts.filesToSave.push_back(PathOf("drawing.rle"));
    QTest::keySequence(form->ButtonRandom, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    EXPECT_TRUE(prompts.filesToSave.empty()) << "Save pattern did not ask for a file";
    EXPECT_EQ(ReadWhole(PathOf("drawing.rle")), "x = 22, y = 4, rule = B3/S23:T100,100\nbo$2bo$3o17b2o$20b2o!\n");
    EXPECT_EQ(Board.CurrentGrid, drawn);
    EXPECT_EQ(Board.MemoryGrid, life::CellGrid{}) << "the memory stays as it was";
    Open(PathOf("drawing.rle"));
    life::BoardState centred;
    Draw(centred, 39, 48, {".O.", "..O", "OOO"});
    Draw(centred, 59, 50, {"OO", "OO"});
    EXPECT_EQ(Board.CurrentGrid, centred.CurrentGrid);
}

TEST_F(FileTest, AFailedSavePatternSaysWhyAndLeavesNoFile) {
    prompts.filesToSave.push_back(PathOf("gone/drawing.rle"));
    form->ActionSavePatternExecute();
    const std::string reason = TakeFailure("Save pattern");
    EXPECT_TRUE(ContainsText(reason, "drawing.rle")) << reason;
    EXPECT_TRUE(FolderIsEmpty());
    prompts.filesToSave.push_back(std::nullopt);
    form->ActionSavePatternExecute();
    EXPECT_TRUE(prompts.failures.empty()) << "a cancel is no failure";
}

}  // namespace
