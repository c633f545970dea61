// Message boxes of the console as Qt dialogs: one OK button, the information icon or none, and
// the application's name as the title when the caller gives none. Texts show as plain text.
#pragma once

#include <QWidget>

#include "console/host_interfaces.h"

namespace tqm {

class QtMessageBox : public IMessageBox {
 public:
  // Boxes are modal to `parent` (may be null: application-modal, centred on the screen).
  explicit QtMessageBox(QWidget* parent = nullptr) : parent_(parent) {}
  void SetParent(QWidget* parent) { parent_ = parent; }

  void Show(const std::string& text, MessageIcon icon, const std::string& title) override;

 private:
  QWidget* parent_;
};

}  // namespace tqm
