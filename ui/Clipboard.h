#pragma once

#include <QKeySequence>
#include <QList>

class Prompts;

// The keys of the two clipboard actions: Ctrl+V and Shift+Insert paste,
// Ctrl+C and Ctrl+Insert copy.
QList<QKeySequence> PasteKeys();
QList<QKeySequence> CopyKeys();

bool ClipboardHasText();

// Reads the clipboard's text exactly as Open reads a file: a memory file or a
// pattern. On success it becomes the memory and is recalled, as Open does; a
// clipboard without text, or text that does not load, changes nothing and
// prompts says why under the title "Paste".
bool PasteBoard(Prompts& prompts);

// Puts the live cells of the board on screen on the clipboard as RLE.
void CopyBoard();
