// SPDX-License-Identifier: GPL-3.0-or-later
#include "Export.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <algorithm>

#include "BoardExport.h"
#include "BoardSession.h"
#include "FlashLimit.h"
#include "QuotedText.h"

life::FileResult WriteHistoryAnimation(const std::string& path, const life::History& history, int delay,
                                       const ExportProgress& progress, life::DisplayChoice display) {
    const int64_t last = history.GenerationsBehind();
    BoardAnimationFile animation(1, display.theme);
    if (display.reduceFlashing) delay = std::max<int>(delay, life::FlashLimit::MinimumInterval.count());
    life::FileResult result = life::FileResult::Success();
    bool begun = false, cancelled = false;
    int64_t done = 0;
    history.VisitGenerations(0, last, [&](const life::BoardState& board) {
        if (!begun) {
            begun = true;
            result = animation.Begin(path, delay, board);
        }
        if (result) result = animation.Add(board);
        if (result && !progress(++done, last + 1)) cancelled = true;
        return result.Ok() && !cancelled;
    });
    if (cancelled) {
        animation.Abandon();
        return life::FileResult::Failure("the export was cancelled; no file was written");
    }
    if (result && done != last + 1) {
        animation.Abandon();
        return life::FileResult::Failure("the generations to save are no longer held");
    }
    if (result) result = animation.Finish();
    return result;
}

void SaveBoardPicture(Prompts& prompts, const BoardSession& session) {
    const auto path = prompts.fileToSave();
    if (!path) return;
    if (const life::FileResult result = WriteBoardPng(*path, session.board(), 1, session.display().theme); !result)
        prompts.showFailure(QT_TRANSLATE_NOOP("TForm1", "Save picture"),
                            "cannot save " + life::Quoted(*path) + ": " + result.Reason());
}

void SaveBoardAnimation(Prompts& prompts, QWidget* owner, const BoardSession& session) {
    const auto path = prompts.fileToSave();
    if (!path) return;
    QProgressDialog dialog(QCoreApplication::translate("Export", "Saving the animation…"),
                           QCoreApplication::translate("Export", "Cancel"), 0, 0, owner);
    dialog.setWindowTitle(QCoreApplication::translate("TForm1", "Save animation"));
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(500);
    dialog.setAccessibleName(QCoreApplication::translate("Export", "Saving the animation"));
    const life::FileResult result = WriteHistoryAnimation(
        *path, session.history(), session.board().StepDelay,
        [&dialog](int64_t done, int64_t total) {
            if (dialog.maximum() == 0) dialog.setMaximum(static_cast<int>(std::min<int64_t>(total, INT32_MAX)));
            dialog.setValue(static_cast<int>(std::min<int64_t>(done, INT32_MAX)));
            return !dialog.wasCanceled();
        },
        session.display());
    dialog.reset();
    if (!result)
        prompts.showFailure(QT_TRANSLATE_NOOP("TForm1", "Save animation"),
                            "cannot save " + life::Quoted(*path) + ": " + result.Reason());
}
