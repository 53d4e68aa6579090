// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <csignal>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CommandLine.h"
#include "RuleText.h"
#include "SignalClose.h"
#include "TestSupport.h"
#include "WindowFixture.h"

namespace {

using life::testing::PrintTo;

// ---- The command line

struct CommandLineCase {
    const char* name;
    QStringList arguments;
    std::optional<int> exitStatus;
    std::optional<QString> file;
    const char* output;  // a part of what goes to standard output
    const char* errors;  // a part of what goes to standard error
};

// Empty expected text: nothing at all may be printed.
bool Holds(const QString& printed, const char* part) {
    return *part ? printed.contains(QString::fromUtf8(part)) : printed.isEmpty();
}

class CommandLineTest : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTest, SaysWhatToDo) {
    const CommandLineCase& c = GetParam();
    const CommandLine line = ParseCommandLine(QStringList{QStringLiteral("life")} + c.arguments);
    EXPECT_EQ(line.exitStatus, c.exitStatus);
    EXPECT_EQ(line.file, c.file);
    EXPECT_TRUE(Holds(line.output, c.output)) << "standard output: " << line.output.toStdString();
    EXPECT_TRUE(Holds(line.errors, c.errors)) << "standard error: " << line.errors.toStdString();
}

const QString Glider = QStringLiteral("glider.rle");

INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineTest,
    ::testing::Values(
        CommandLineCase{"Nothing", {}, std::nullopt, std::nullopt, "", ""},
        CommandLineCase{"OneFile", {Glider}, std::nullopt, Glider, "", ""},
        CommandLineCase{"FileAfterDoubleDash", {"--", "-odd name"}, std::nullopt, QStringLiteral("-odd name"), "", ""},
        CommandLineCase{"FileNamedWithSpaces",
                        {"my patterns/a b.cells"},
                        std::nullopt,
                        QStringLiteral("my patterns/a b.cells"),
                        "",
                        ""},
        CommandLineCase{"Help", {"--help"}, 0, std::nullopt, "Usage:", ""},
        CommandLineCase{"HelpShort", {"-h"}, 0, std::nullopt, "[file]", ""},
        CommandLineCase{"HelpWinsOverAFile", {Glider, "--help"}, 0, std::nullopt, "--version", ""},
        CommandLineCase{"Version", {"--version"}, 0, std::nullopt, "life 1.0", ""},
        CommandLineCase{"VersionShort", {"-v"}, 0, std::nullopt, "life 1.0", ""},
        CommandLineCase{"UnknownOption", {"--bogus"}, 2, std::nullopt, "", "bogus"},
        CommandLineCase{"UnknownShortOption", {"-x", Glider}, 2, std::nullopt, "", "'x'"},
        CommandLineCase{"QtsOwnHelpIsNotTaken", {"--help-all"}, 2, std::nullopt, "", "help-all"},
        CommandLineCase{"QtsOwnOptionsAreLeftToQt",
                        {"-platform", "offscreen", "--style=fusion", "-reverse", Glider},
                        std::nullopt,
                        Glider,
                        "",
                        ""},
        CommandLineCase{"AQtOptionsValueIsNoFile", {"--platform", "offscreen"}, std::nullopt, std::nullopt, "", ""},
        CommandLineCase{"TwoFiles", {"a.rle", "b.cells"}, 2, std::nullopt, "", "a.rle, b.cells"},
        CommandLineCase{"ThreeFiles", {"a", "b", "c"}, 2, std::nullopt, "", "3"},
        CommandLineCase{"Themes", {"--themes"}, 0, std::nullopt, "classic\nviridis\ncividis\n", ""},
        CommandLineCase{"ThemesWinsOverAFile", {Glider, "--themes"}, 0, std::nullopt, "high-contrast\n", ""},
        CommandLineCase{
            "ThemeForTheWindow", {"--theme", "ocean", "--reduce-flashing", Glider}, std::nullopt, Glider, "", ""},
        CommandLineCase{"UnknownTheme",
                        {"--theme", "plaid", Glider},
                        2,
                        std::nullopt,
                        "",
                        "--theme takes one of classic, viridis, cividis, light, grey, high-contrast"},
        CommandLineCase{"ThemeWithoutAName", {"--theme"}, 2, std::nullopt, "", "theme"},
        CommandLineCase{"HelpWinsOverAnUnknownTheme", {"--theme", "plaid", "--help"}, 0, std::nullopt, "--themes", ""},
        CommandLineCase{"RenderInAnUnknownTheme",
                        {"--render", "out.gif", "--theme", "plaid", Glider},
                        2,
                        std::nullopt,
                        "",
                        "plaid"}),
    life::testing::ByCaseName);

struct ThemeCase {
    const char* name;
    QStringList arguments;
    life::Theme theme;
    bool reduceFlashing;
};

class CommandLineThemeTest : public ::testing::TestWithParam<ThemeCase> {};

// The window's and the render's alike: a theme named takes its own default for live cells apart.
TEST_P(CommandLineThemeTest, ReachesTheWindowAndTheRender) {
    const ThemeCase& c = GetParam();
    const CommandLine window = ParseCommandLine(QStringList{QStringLiteral("life")} + c.arguments);
    ASSERT_FALSE(window.exitStatus) << window.errors.toStdString();
    EXPECT_EQ(window.theme, c.theme);
    EXPECT_EQ(window.reduceFlashing, c.reduceFlashing);
    const CommandLine render = ParseCommandLine(
        QStringList{QStringLiteral("life"), QStringLiteral("--render"), QStringLiteral("out.gif"), Glider} +
        c.arguments);
    ASSERT_TRUE(render.render) << render.errors.toStdString();
    EXPECT_EQ(render.render->theme, c.theme);
    EXPECT_EQ(render.render->reduceFlashing, c.reduceFlashing);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineThemeTest,
    ::testing::Values(ThemeCase{"NoneIsClassic", {}, {}, false},
                      ThemeCase{"Named", {"--theme", "viridis"}, {life::ThemeId::Viridis, true}, false},
                      ThemeCase{
                          "ClassicKeepsLiveCellsWhite", {"--theme=classic"}, {life::ThemeId::Classic, false}, false},
                      ThemeCase{"TitleInAnyCase",
                                {"--theme", "High Contrast", "--reduce-flashing"},
                                {life::ThemeId::HighContrast, true},
                                true},
                      ThemeCase{"ReducedFlashingAlone", {"--reduce-flashing"}, {}, true}),
    life::testing::ByCaseName);

// The rule a command line gives, for the window and for a render alike.
TEST(CommandLineRule, IsReadAsEveryRuleIsOrRefused) {
    const struct {
        const char* name;
        QStringList arguments;
        std::optional<int> exitStatus;
        std::optional<std::string> rule;
        const char* errors;
    } cases[] = {
        {"with a file", {"--rule", "B36/S23", "glider.rle"}, std::nullopt, "B36/S23", ""},
        {"alone, by a preset's name", {"--rule=day & night"}, std::nullopt, "B3678/S34678", ""},
        {"on this torus, survival first", {"--rule", "23/3:T100,100"}, std::nullopt, "B3/S23", ""},
        {"none", {"glider.rle"}, std::nullopt, std::nullopt, ""},
        {"for a render", {"--render", "out.png", "--rule", "Seeds", "glider.rle"}, std::nullopt, "B2/S", ""},
        {"another kind",
         {"--rule", "23/3/3", "glider.rle"},
         2,
         std::nullopt,
         "life: --rule: rule \"23/3/3\" is not a Life-like rule (B…/S…): its third part"},
        {"another torus, on a render",
         {"--render", "out.gif", "--rule", "B3/S23:T50,50", "glider.rle"},
         2,
         std::nullopt,
         "life: --rule: rule \"B3/S23:T50,50\" is Conway's Life on a 50 × 50 torus"},
        {"no value", {"glider.rle", "--rule"}, 2, std::nullopt, "rule"},
        {"help wins over a bad rule", {"--rule", "bogus", "--help"}, 0, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        const CommandLine line = ParseCommandLine(QStringList{QStringLiteral("life")} + c.arguments);
        EXPECT_EQ(line.exitStatus, c.exitStatus) << c.name;
        const auto text = [](const std::optional<life::LifeRule>& rule) {
            return rule ? std::optional(life::RuleString(*rule)) : std::nullopt;
        };
        EXPECT_EQ(text(line.rule), c.rule) << c.name;
        if (line.render) {
            EXPECT_EQ(text(line.render->rule), c.rule) << c.name;
        }
        EXPECT_EQ(line.render.has_value(), c.arguments.contains("--render") && !c.exitStatus) << c.name;
        EXPECT_TRUE(Holds(line.errors, c.errors)) << c.name << ": " << line.errors.toStdString();
    }
}

// ---- Drops and signals, on the real window

int LiveCells() {
    int live = 0;
    for (const auto& column : Board.CurrentGrid)
        for (int32_t value : column) live += value == Board.AliveValue();
    return live;
}

class DesktopTest : public WindowTest {
protected:
    void TearDown() override {
        if (form) form->SetPrompts(nullptr);
        WindowTest::TearDown();
    }

    QString Write(const char* name, std::string_view content) const {
        return QString::fromStdString(folder.Write(name, content));
    }

    // Sends a drag entering the window with `data`, then, where asked, the
    // drop; returns whether the window accepted the entry.
    bool Drag(const QMimeData& data, bool drop) {
        const QPoint at(100, 100);
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(form.get(), &enter);
        if (drop) {
            QDropEvent event(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(form.get(), &event);
            QCoreApplication::processEvents();
        }
        return enter.isAccepted();
    }

    life::testing::ScratchFolder folder;
};

TEST_F(DesktopTest, OneDroppedFileOpensAsOpenWould) {
    const QString path = Write("glider.cells", "!Name: Glider\n.O\n..O\nOOO\n");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    ASSERT_GT(LiveCells(), 1000) << "the window did not start with a random board";
    EXPECT_TRUE(form->acceptDrops());

    EXPECT_TRUE(Drag(data, true));
    EXPECT_TRUE(prompts.failures.empty()) << prompts.failures.front().reason;
    EXPECT_EQ(LiveCells(), 5);
    EXPECT_EQ(Board.MemoryGrid, Board.CurrentGrid);
    EXPECT_TRUE(SurfaceShows(Board.CurrentGrid));
}

TEST_F(DesktopTest, ADroppedFileThatDoesNotLoadIsRefusedAsOpenWould) {
    const QString path = Write("generations.rle", "x = 3, y = 3, rule = 23/3/3\nbo$2bo$3o!\n");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    const life::CellGrid before = Board.CurrentGrid;

    EXPECT_TRUE(Drag(data, true));
    ASSERT_EQ(prompts.failures.size(), 1u);
    EXPECT_EQ(prompts.failures.front().title, "Open") << prompts.failures.front().reason;
    EXPECT_EQ(Board.CurrentGrid, before);
}

struct RefusedDrag {
    const char* name;
    void (*fill)(QMimeData& data, const QString& file);
};

class DesktopRefusalTest : public DesktopTest, public ::testing::WithParamInterface<RefusedDrag> {};

TEST_P(DesktopRefusalTest, IsRefusedOnEntryAndChangesNothingIfDroppedAnyway) {
    const QString path = Write("glider.cells", "!Name: Glider\n.O\n..O\nOOO\n");
    QMimeData data;
    GetParam().fill(data, path);
    const life::CellGrid before = Board.CurrentGrid;

    EXPECT_FALSE(Drag(data, false)) << "the drag was accepted on entry";
    Drag(data, true);
    EXPECT_EQ(Board.CurrentGrid, before);
    EXPECT_TRUE(prompts.failures.empty()) << prompts.failures.front().reason;
}

INSTANTIATE_TEST_SUITE_P(
    Drags, DesktopRefusalTest,
    ::testing::Values(
        RefusedDrag{"TwoFiles",
                    [](QMimeData& d, const QString& f) {
                        d.setUrls({QUrl::fromLocalFile(f), QUrl::fromLocalFile(f + QStringLiteral(".copy"))});
                    }},
        RefusedDrag{"WebAddress",
                    [](QMimeData& d, const QString&) {
                        d.setUrls({QUrl(QStringLiteral("https://example.org/glider.cells"))});
                    }},
        RefusedDrag{"PlainTextNamingAFile", [](QMimeData& d, const QString& f) { d.setText(f); }},
        RefusedDrag{"PlainTextOfAPattern", [](QMimeData& d, const QString&) { d.setText("x = 3, y = 3\nbo$2bo$3o!"); }},
        RefusedDrag{"NoUrlsAtAll", [](QMimeData& d, const QString&) { d.setUrls({}); }}),
    life::testing::ByCaseName);

struct SignalCase {
    const char* name;
    int signal;
    bool running;
};

class SignalTest : public WindowTest, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(SignalTest, ActsAsACloseRequest) {
    CloseOnSignals closeOnSignals;
    const SignalCase& c = GetParam();
    if (c.running) {
        // The run ends by itself only when the signal stops it.
        RunWhile(100, [&] { std::raise(c.signal); });
    } else {
        std::raise(c.signal);
        for (int i = 0; i < 100 && form->isVisible(); ++i) QTest::qWait(10);
    }
    EXPECT_FALSE(form->isVisible()) << "the window is still open";
    EXPECT_TRUE(Board.StopRequested);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, SignalTest,
    ::testing::Values(SignalCase{"TermWhileIdle", SIGTERM, false}, SignalCase{"InterruptWhileIdle", SIGINT, false},
                      SignalCase{"HangUpWhileIdle", SIGHUP, false}, SignalCase{"TermDuringARun", SIGTERM, true},
                      SignalCase{"InterruptDuringARun", SIGINT, true}, SignalCase{"HangUpDuringARun", SIGHUP, true}),
    life::testing::ByCaseName);

// A script that starts the window in the background has the shell ignore
// SIGINT, and nohup ignores SIGHUP: each stays ignored, also once it is gone.
TEST_F(WindowTest, ASignalIgnoredAtStartStaysIgnored) {
    for (const int signal : {SIGINT, SIGHUP, SIGTERM}) {
        const auto before = std::signal(signal, SIG_IGN);
        {
            CloseOnSignals closeOnSignals;
            std::raise(signal);
            QTest::qWait(50);
            EXPECT_TRUE(form->isVisible()) << strsignal(signal) << " closed the window";
        }
        EXPECT_EQ(std::signal(signal, before), SIG_IGN) << strsignal(signal) << " is no longer ignored";
    }
}

}  // namespace
