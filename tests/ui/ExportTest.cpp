// Save picture (Ctrl+E) and Save animation (Ctrl+Shift+E) through the fake
// prompts: what is written, decoded with Qt's own image readers, against the
// painters' output for the same generations; cancels and failures leave no
// file.
#include <QImageReader>
#include <filesystem>

#include "Export.h"
#include "PixelCanvas.h"
#include "TestSupport.h"
#include "WindowFixture.h"

namespace {

// Where image differs from the painters' PaintBoard of board; empty when it does not.
std::string Difference(const QImage& decoded, const life::BoardState& board) {
    std::vector<uint32_t> expected(life::BoardPixels * life::BoardPixels, 0);
    life::PixelCanvas canvas(expected.data(), life::BoardPixels, life::BoardPixels, life::BoardPixels);
    life::PaintBoard(canvas, board);
    const QImage image = decoded.convertToFormat(QImage::Format_RGB32);
    if (image.width() != life::BoardPixels || image.height() != life::BoardPixels)
        return "the picture is " + std::to_string(image.width()) + " x " + std::to_string(image.height());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != (expected[y * life::BoardPixels + x] & 0xFFFFFF))
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") differs";
    return {};
}

size_t FilesIn(const std::string& folder) {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

class ExportTest : public WindowTest {
protected:
    life::testing::ScratchFolder folder;
};

TEST_F(ExportTest, SaveAnimationHoldsTheGenerationsBackWalksThroughAtTheSpeedBarsDelay) {
    form->TrackBar1->setValue(30);
    const std::vector<life::BoardState> states = StepTimes(6);
    prompts.filesToSave.push_back(folder / "steps.gif");
    QTest::keyClick(form.get(), Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(prompts.failures.empty());

    QImageReader reader(QString::fromStdString(folder / "steps.gif"), "gif");
    ASSERT_TRUE(reader.canRead()) << reader.errorString().toStdString();
    EXPECT_EQ(reader.imageCount(), 7);
    EXPECT_EQ(reader.loopCount(), -1) << "loops for ever";
    for (size_t i = 0; i < states.size(); ++i) {
        const QImage frame = reader.read();
        ASSERT_FALSE(frame.isNull()) << "frame " << i << ": " << reader.errorString().toStdString();
        EXPECT_EQ(Difference(frame, states[i]), "") << "frame " << i;
    }
}

TEST_F(ExportTest, SaveAnimationAfterAnEditHoldsOnlyTheBoardOnScreen) {
    StepTimes(3);
    form->ButtonDeadClick();
    PressAt(form->PaintBox1, Qt::LeftButton, QPoint(52, 52));
    prompts.filesToSave.push_back(folder / "one.gif");
    form->ActionSaveAnimation->trigger();
    QImageReader reader(QString::fromStdString(folder / "one.gif"), "gif");
    EXPECT_EQ(reader.imageCount(), 1);
    EXPECT_EQ(Difference(reader.read(), Board), "");
}

TEST_F(ExportTest, SavePictureIsTheBoardAsShown) {
    StepTimes(4);
    prompts.filesToSave.push_back(folder / "board.png");
    QTest::keyClick(form.get(), Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(prompts.failures.empty());
    const QImage picture(QString::fromStdString(folder / "board.png"));
    EXPECT_EQ(Difference(picture, Board), "");
    EXPECT_TRUE(SurfaceShows(Board.CurrentGrid)) << "and the board surface shows the same board";
}

TEST_F(ExportTest, CancelsAndFailuresLeaveNoFileAndSayWhy) {
    StepTimes(5);
    struct Case {
        const char* name;
        QAction* action;
        std::optional<std::string> answer;
        const char* title;  // nullptr: nothing is said
    } cases[] = {
        {"picture, dialog cancelled", form->ActionSavePicture, std::nullopt, nullptr},
        {"animation, dialog cancelled", form->ActionSaveAnimation, std::nullopt, nullptr},
        {"picture, missing folder", form->ActionSavePicture, folder / "none/board.png", "Save picture"},
        {"animation, missing folder", form->ActionSaveAnimation, folder / "none/steps.gif", "Save animation"},
        {"animation, a folder", form->ActionSaveAnimation, folder.Path(), "Save animation"},
    };
    for (const Case& c : cases) {
        prompts.failures.clear();
        prompts.filesToSave.push_back(c.answer);
        c.action->trigger();
        EXPECT_EQ(FilesIn(folder.Path()), 0u) << c.name;
        if (c.title == nullptr) {
            EXPECT_TRUE(prompts.failures.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(prompts.failures.size(), 1u) << c.name;
        EXPECT_EQ(prompts.failures[0].title, c.title) << c.name;
        EXPECT_TRUE(life::testing::ContainsText(prompts.failures[0].reason, "cannot save \"" + *c.answer + "\""))
            << c.name << ": " << prompts.failures[0].reason;
    }
}

TEST_F(ExportTest, ACancelInTheMiddleLeavesNoFile) {
    StepTimes(8);
    int64_t seen = 0;
    const life::FileResult result =
        WriteHistoryAnimation(folder / "cut.gif", Form1->Session->history(), 50, [&](int64_t done, int64_t total) {
            seen = done;
            EXPECT_EQ(total, 9);
            return done < 4;
        });
    EXPECT_FALSE(result.Ok());
    EXPECT_TRUE(life::testing::ContainsText(result.Reason(), "cancelled")) << result.Reason();
    EXPECT_EQ(seen, 4);
    EXPECT_EQ(FilesIn(folder.Path()), 0u);
}

TEST_F(ExportTest, BothAreInTheContextMenuWithTheirKeys) {
    const QList<QAction*> actions = form->ContextMenu->actions();
    EXPECT_TRUE(actions.contains(form->ActionSavePicture));
    EXPECT_TRUE(actions.contains(form->ActionSaveAnimation));
    EXPECT_EQ(form->ActionSavePicture->text(), QStringLiteral("Save picture…"));
    EXPECT_EQ(form->ActionSaveAnimation->text(), QStringLiteral("Save animation…"));
    EXPECT_EQ(form->ActionSavePicture->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
    EXPECT_EQ(form->ActionSaveAnimation->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
}

}  // namespace
