#pragma once

#include <QKeySequence>
#include <QList>
#include <cstdint>

#include "BoardState.h"
#include "FileSupport.h"

// The keys of the two clipboard actions: Ctrl+V and Shift+Insert paste,
// Ctrl+C and Ctrl+Insert copy.
QList<QKeySequence> PasteKeys();
QList<QKeySequence> CopyKeys();

// Whether the clipboard offers text, without fetching it.
bool ClipboardHasText();

// Reads the clipboard's text exactly as Open reads a file: a memory file or a
// pattern, into grid. A clipboard without text, or text that does not load,
// leaves grid untouched, and the reason, meant for a person, says why.
life::FileResult ReadClipboardGrid(int32_t aliveValue, life::CellGrid& grid);

// Puts the cells of grid equal to aliveValue on the clipboard as RLE.
void WriteClipboardGrid(const life::CellGrid& grid, int32_t aliveValue);
