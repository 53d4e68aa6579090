// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QFileDialog;

// Lets `dialog` watch its folder only while it is shown. Hidden, a file
// dialog would otherwise keep watching the folder it last showed (the
// current one at first) and follow every file made there.
void WatchFolderOnlyWhileShown(QFileDialog* dialog);
