#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>

#include "BoardPictures.h"
#include "WindowFixture.h"

namespace {

using life::testing::Draw;

class FileTest : public WindowTest {
protected:
    QString PathOf(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }

    // Answers the next file dialog with `path`, or cancels it when path is empty.
    void AnswerDialog(QFileDialog* dialog, const QString& path) {
        QTimer::singleShot(0, dialog, [dialog, path] {
            if (path.isEmpty()) {
                dialog->reject();
                return;
            }
            dialog->selectFile(path);
            // Once the name box has the focus, selectFile no longer fills it;
            // then the name is typed in, as a user does.
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (name && name->text() != QFileInfo(path).fileName()) name->setText(path);
            static_cast<QDialog*>(dialog)->accept();  // as the dialog's own button does
        });
    }
    // Records and closes the next message box.
    void AnswerMessageBox() {
        QTimer::singleShot(50, form.get(), [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                message = box->text();
                box->accept();
            }
        });
    }
    void Save(const QString& path) {
        AnswerDialog(form->SaveDialog1, path);
        Click(form->ButtonSave);
    }
    void Open(const QString& path) {
        AnswerDialog(form->OpenDialog1, path);
        Click(form->ButtonOpen);
    }
    bool Write(const char* name, const QByteArray& content) const {
        QFile file(PathOf(name));
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    }
    static QByteArray Read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir folder;
    QString message;
};

TEST_F(FileTest, SaveRightAfterStartWritesOneHundredLinesOfZeros) {
    Save(PathOf("start.txt"));
    QByteArray expected;
    for (int line = 0; line < 100; ++line) expected += QByteArray("0 ").repeated(100) + "\r\n";
    EXPECT_EQ(Read(PathOf("start.txt")), expected);
}

TEST_F(FileTest, SaveWritesTheStartOfTheRunNotTheScreen) {
    Click(form->ButtonDead);
    Draw(Board, 20, 30, {"OOO"});
    RunWhile(30, [&] { Click(form->ButtonStop); });
    ASSERT_GT(Board.IterationCount, 0);
    Save(PathOf("run.txt"));
    const QList<QByteArray> lines = Read(PathOf("run.txt")).split('\n');
    ASSERT_EQ(lines.size(), 101);  // the last split is after the final line end
    QByteArray column21 = QByteArray("0 ").repeated(30) + "51 " + QByteArray("0 ").repeated(69) + "\r";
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
    EXPECT_EQ(Board.MemoryGrid, memory);
    EXPECT_EQ(Board.CurrentGrid, memory);
    EXPECT_EQ(Board.NextGrid, memory);
    EXPECT_EQ(form->EditIterations->text(), QStringLiteral("0"));
    EXPECT_TRUE(SurfaceShows(memory));
}

TEST_F(FileTest, OpenKeepsValuesAboveTheAliveValueFrozen) {
    life::BoardState saved;
    Draw(saved, 50, 50, {"OOO"});  // 51s
    QFile file(PathOf("fifty.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (int x = 0; x < 100; ++x) {
        for (int y = 0; y < 100; ++y) file.write(QByteArray::number(saved.CurrentGrid[x][y]) + ' ');
        file.write("\r\n");
    }
    file.close();
    form->TrackBarTail->setValue(20);
    Open(PathOf("fifty.txt"));
    Click(form->ButtonStep);
    EXPECT_EQ(Board.CurrentGrid, saved.CurrentGrid) << "51 is above the alive value 21: no blinker";
}

TEST_F(FileTest, ABadFileIsRejectedWithAReasonAndChangesNothing) {
    struct Case {
        const char* name;
        QByteArray content;
        const char* reasonPart;
    };
    const Case cases[] = {
        {"empty.txt", "", "empty.txt"},
        {"short.txt", QByteArray("1 ").repeated(9999), "9999"},
        {"word.txt", QByteArray("0 ").repeated(150) + "glider " + QByteArray("0 ").repeated(9849), "151"},
        {"range.txt", "2147483648 " + QByteArray("0 ").repeated(9999), "2147483648"},
    };
    Board.MemoryGrid[4][4] = 9;
    Click(form->ButtonStep);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Write(c.name, c.content));
        const life::BoardState before = Board;
        const QString counter = form->EditIterations->text();
        message.clear();
        AnswerMessageBox();
        Open(PathOf(c.name));
        EXPECT_TRUE(message.contains(QString::fromLatin1(c.name))) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromLatin1(c.reasonPart))) << message.toStdString();
        EXPECT_EQ(Board.MemoryGrid, before.MemoryGrid);
        EXPECT_EQ(Board.CurrentGrid, before.CurrentGrid);
        EXPECT_EQ(Board.IterationCount, before.IterationCount);
        EXPECT_EQ(form->EditIterations->text(), counter);
    }
}

TEST_F(FileTest, AFailedSaveSaysWhyAndLeavesNoFile) {
    const QString path = PathOf("gone/start.txt");  // the folder does not exist
    AnswerMessageBox();
    // The dialog itself refuses a missing folder, so hand it the name directly.
    QTimer::singleShot(0, form->SaveDialog1, [this, path] {
        form->SaveDialog1->selectFile(path);
        static_cast<QDialog*>(form->SaveDialog1)->done(QDialog::Accepted);
    });
    Click(form->ButtonSave);
    EXPECT_TRUE(message.contains(QStringLiteral("start.txt"))) << message.toStdString();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{});
}

TEST_F(FileTest, OpenReadsPatternFilesCentredAsTheStartPattern) {
    struct Case {
        const char* name;  // the content decides the format, not the name
        QByteArray content;
    };
    const Case cases[] = {
        {"glider.rle", "#N Glider\r\nx = 3, y = 3, rule = B3/S23\r\nbob$2bo$3o!\r\n"},
        {"glider.txt", "!Name: Glider\n.O.\n..O\nOOO\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form->TrackBarTail->setValue(30);
        Click(form->ButtonStep);
        ASSERT_TRUE(Write(c.name, c.content));
        Open(PathOf(c.name));
        life::BoardState expected;
        expected.TailLength = 30;
        Draw(expected, 48, 48, {".O.", "..O", "OOO"});
        EXPECT_EQ(Board.MemoryGrid, expected.CurrentGrid) << "alive at 31, everything else 0";
        EXPECT_EQ(Board.CurrentGrid, expected.CurrentGrid);
        EXPECT_EQ(form->EditIterations->text(), QStringLiteral("0"));
        EXPECT_TRUE(SurfaceShows(expected.CurrentGrid));
    }
}

TEST_F(FileTest, APatternThatDoesNotFitOrFollowsAnotherRuleIsRejected) {
    struct Case {
        const char* name;
        QByteArray content;
        const char* reasonPart;
    };
    const Case cases[] = {
        {"wide.rle", "x = 101, y = 1\n101o!\n", "100"},
        {"highlife.rle", "x = 3, y = 1, rule = B36/S23\n3o!\n", "B36/S23"},
        {"broken.txt", ".O.\n.X.\n", "broken.txt"},
    };
    const life::BoardState before = Board;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Write(c.name, c.content));
        message.clear();
        AnswerMessageBox();
        Open(PathOf(c.name));
        EXPECT_TRUE(message.contains(QString::fromLatin1(c.reasonPart))) << message.toStdString();
        EXPECT_EQ(Board.MemoryGrid, before.MemoryGrid);
        EXPECT_EQ(Board.CurrentGrid, before.CurrentGrid);
    }
}

TEST_F(FileTest, CancellingADialogChangesNothing) {
    Board.MemoryGrid[1][1] = 5;
    const life::BoardState before = Board;
    Open(QString());
    Save(QString());
    EXPECT_EQ(Board.MemoryGrid, before.MemoryGrid);
    EXPECT_EQ(Board.CurrentGrid, before.CurrentGrid);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{});
}

}  // namespace
