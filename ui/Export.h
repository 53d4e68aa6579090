#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "BoardState.h"
#include "FileSupport.h"
#include "History.h"
#include "Prompts.h"

class BoardSession;
class QWidget;

// Told how many frames of total are written; false cancels the export.
using ExportProgress = std::function<bool(int64_t done, int64_t total)>;

// The generations Back walks through, from the change that began them up to
// the one on screen, as a looping GIF at delay milliseconds a frame (at least
// 20), each frame a full repaint of its generation. A cancel or a failure
// leaves no file; the reason of a cancel says so.
life::FileResult WriteHistoryAnimation(const std::string& path, const life::History& history, int delay,
                                       const ExportProgress& progress);

// "Save picture…": the session's board as shown, 500 × 500, as a PNG. "Save
// animation…": WriteHistoryAnimation of its history at the speed bar's
// delay, with a progress dialog over owner that can cancel it. Both ask
// prompts for the file and tell it why they failed.
void SaveBoardPicture(Prompts& prompts, const BoardSession& session);
void SaveBoardAnimation(Prompts& prompts, QWidget* owner, const BoardSession& session);
