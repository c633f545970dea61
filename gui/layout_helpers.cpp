/*
 * Small helpers that give panels the same tight margins and spacing and colour group captions.
 */
#include "gui/layout_helpers.h"

#include <QPalette>

namespace tqm {

QVBoxLayout* Column(QWidget* owner) {
  auto* layout = new QVBoxLayout(owner);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(3);
  return layout;
}

// Runs backwards so that an insertion doesn't shift positions still to come: A, B, C becomes A,
// stretch, B, stretch, C.
void SpreadDown(QVBoxLayout* layout) {
  for (int i = layout->count() - 1; i > 0; --i) layout->insertStretch(i, 1);
}

QHBoxLayout* SideBySide() {
  auto* row = new QHBoxLayout;
  row->setSpacing(3);
  return row;
}

void TightLayout(QLayout* layout) {
  layout->setContentsMargins(3, 1, 3, 3);
  layout->setSpacing(2);
}

void MakeCaptionBlue(QGroupBox* panel) {
  const QPalette normal = panel->palette();
  QPalette blue = normal;
  blue.setColor(QPalette::Text, kCaptionBlue);
  blue.setColor(QPalette::WindowText, kCaptionBlue);
  panel->setPalette(blue);
  // Children inherit the panel's palette, so each gets the normal text colours back.
  for (QWidget* child : panel->findChildren<QWidget*>()) {
    QPalette own = child->palette();
    own.setColor(QPalette::Text, normal.color(QPalette::Text));
    own.setColor(QPalette::WindowText, normal.color(QPalette::WindowText));
    child->setPalette(own);
  }
}

}  // namespace tqm
