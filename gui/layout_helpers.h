// The main window's layouts: tight spacing so three columns of panels fit the fixed window,
// columns that reach down to the monitor, and the panels' blue captions. Fitting any window into
// the screen's work area (and scrolling its content where it cannot fit): gui/work_area.h.
#pragma once

#include <QColor>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tqm {

inline const QColor kCaptionBlue(0, 0, 255);

// A column of panels filling `owner`, without margins.
QVBoxLayout* Column(QWidget* owner);
// Shares a column's spare height out between its panels, so the three columns reach down to the
// monitor instead of leaving an empty band above it.
void SpreadDown(QVBoxLayout* layout);
// Two panels (or a button and a panel) next to each other at a column's top.
QHBoxLayout* SideBySide();
// The small margins and spacing inside a panel.
void TightLayout(QLayout* layout);
// Makes a panel's caption blue without colouring the texts of the controls inside it (the style
// draws group captions in the palette's text colour, which the children would inherit).
void MakeCaptionBlue(QGroupBox* panel);

}  // namespace tqm
