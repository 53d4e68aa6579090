#pragma once

#include <QColor>
#include <QWidget>

// What the parts of the window module share: the window's colours.
inline const QColor PanelColour(255, 128, 64);      // 0x4080FF
inline const QColor SelectedColour(244, 227, 162);  // 0xA2E3F4

void SetColour(QWidget* widget, const QColor& colour);
