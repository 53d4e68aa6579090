// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QKeySequence>
#include <QList>
#include <cstdint>
#include <optional>

#include "BoardState.h"
#include "FileResult.h"
#include "LifeRule.h"

// The keys of the two clipboard actions: Ctrl+V and Shift+Insert paste,
// Ctrl+C and Ctrl+Insert copy.
QList<QKeySequence> PasteKeys();
QList<QKeySequence> CopyKeys();

// Whether the clipboard offers text, without fetching it.
bool ClipboardHasText();

// Reads the clipboard's text exactly as Open reads a file: a memory file or a
// pattern, into grid, with the rule it names, if any, in rule. A clipboard
// without text, or text that does not load, leaves grid and rule untouched,
// and the reason, meant for a person, says why.
life::FileResult ReadClipboardGrid(int32_t aliveValue, life::CellGrid& grid, std::optional<life::LifeRule>& rule);

// Puts the cells of grid equal to aliveValue on the clipboard as RLE for rule.
void WriteClipboardGrid(const life::CellGrid& grid, int32_t aliveValue, const life::LifeRule& rule);
