/*
 * Measures texts in each widget's own font and adds fixed padding to get its size hint. The list
 * also counts reserved texts and what the style takes for itself. The corner panel places its
 * extra widget by hand, again on each resize.
 */
#include "gui/compact_widgets.h"

#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>

namespace tqm {
namespace {

constexpr int kPadX = 5;
constexpr int kPadY = 3;

}  // namespace

QSize CaptionButton::sizeHint() const {
  const QFontMetrics metrics(font());
  return {metrics.horizontalAdvance(text()) + 2 * kPadX,
          metrics.tightBoundingRect(text()).height() + 2 * kPadY + 2};
}

QSize CaptionList::sizeHint() const {
  const QFontMetrics metrics(font());
  // A floor for short or empty lists: a minimum of 6 characters with 8-pixel digits gives 48
  // pixels.
  int widest = metrics.horizontalAdvance(QLatin1Char('0')) * minimumContentsLength();
  for (int i = 0; i < count(); ++i) widest = std::max(widest, metrics.horizontalAdvance(itemText(i)));
  for (const QString& text : reserved_) widest = std::max(widest, metrics.horizontalAdvance(text));
  return {widest + NonTextWidth() + 1, metrics.height() + 2 * kPadY};
}

void CaptionList::showPopup() {
  // Runs first, so entries the hook changes are already in place when the list drops down.
  if (beforePopup) beforePopup();
  QComboBox::showPopup();
}

int CaptionList::NonTextWidth() const {
  QStyleOptionComboBox option;
  initStyleOption(&option);
  constexpr int kSample = 200;
  option.rect = QRect(0, 0, kSample, 30);
  // If the style leaves a 170-pixel edit field in the 200-pixel sample, the rest takes 30.
  return kSample - style()->subControlRect(QStyle::CC_ComboBox, &option,
                                           QStyle::SC_ComboBoxEditField, this).width();
}

void CaptionList::ReserveFor(const QStringList& texts) {
  reserved_ = texts;
  // The size hint depends on the reserved texts, so the layout must ask for it again.
  updateGeometry();
}

QSize ValueField::sizeHint() const {
  QSize hint = QLineEdit::sizeHint();
  hint.setWidth(fontMetrics().horizontalAdvance(QStringLiteral("-3276.8")) + 2 * kPadX + 6);
  return hint;
}

void CornerPanel::SetCorner(QWidget* corner) {
  corner_ = corner;
  // The panel owns the widget from here on; it must not be null.
  corner_->setParent(this);
  PlaceCorner();
}

void CornerPanel::resizeEvent(QResizeEvent* event) {
  QGroupBox::resizeEvent(event);
  PlaceCorner();
}

void CornerPanel::PlaceCorner() {
  if (corner_ == nullptr) return;
  const QSize size = corner_->sizeHint();
  // In a 300-pixel panel an 80-pixel widget starts at x = 218, 2 pixels short of the right edge.
  corner_->setGeometry(width() - size.width() - 2, 0, size.width(), size.height());
}

}  // namespace tqm
