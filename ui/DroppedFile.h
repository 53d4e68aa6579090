// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

class QMimeData;

// The one local file that a drag carries, in the file system's encoding;
// nothing for several files, an address that is not a local file, or data
// that is not a file at all.
std::optional<std::string> DroppedFile(const QMimeData* data);
