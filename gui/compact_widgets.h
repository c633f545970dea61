// The main window's compact controls: as large as their texts need and no larger. The style's own
// hints (an 80-pixel minimum for buttons, generous margins for lists) would not let three columns
// of panels fit the fixed window. Each is the standard widget with only its size hint (and, for
// the list, a hook before it drops down) changed, so selection, keyboard and accessibility stay
// the standard ones. The gui tests check that every text still fits the area the style draws it in.
#pragma once

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <functional>

namespace tqm {

class CaptionButton : public QPushButton {
 public:
  using QPushButton::QPushButton;
  // Height from the ink of the caption: "CLR" fits the small 22-pixel button.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }
};

class CaptionList : public QComboBox {
 public:
  using QComboBox::QComboBox;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }
  // Runs before the entries drop down (the port list lists the ports again).
  std::function<void()> beforePopup;
  void showPopup() override;
  // What the style takes beside the text: frame, margins and the arrow.
  int NonTextWidth() const;
  // Room for entries the list will hold later (the input types of every model).
  void ReserveFor(const QStringList& texts);

 private:
  QStringList reserved_;
};

// A text field sized for the values it shows ("-3276.8" is the widest), not the style's 17 characters.
class ValueField : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }
};

// A panel with one small widget on its caption line, at the right ("set all CH").
class CornerPanel : public QGroupBox {
 public:
  using QGroupBox::QGroupBox;
  void SetCorner(QWidget* corner);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void PlaceCorner();
  QWidget* corner_ = nullptr;
};

}  // namespace tqm
