// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace life {

// The temporary files of saves in progress go with the program when a signal
// ends it, so that a hang-up, Ctrl+\, a file size limit (SIGXFSZ) or a kill
// leaves neither a target nor a temporary file behind.

// Installs a handler for every signal whose default action ends the program
// and that is at its default action now: it removes the watched files, then
// the signal takes its default action. A signal that is ignored (nohup) or
// has a handler of its own (a sanitizer's, the window's close request) is left
// as it is. Call early in main, before any thread starts; calls after the
// first do nothing.
void RemoveTemporaryFilesOnSignals();

// Watches path until Forget: a slot number, or -1 when every slot is taken or
// the path is too long to hold, in which case the file is not removed on a
// signal. Safe to call from any thread.
int WatchTemporaryFile(const std::string& path);
void ForgetTemporaryFile(int slot);

}  // namespace life
