// "网络端口" ("工具" → "网络端口…"): the network ports listed after the serial ports, each with
// its kind, host, TCP port and extra answer time. "确定" checks every row, refuses a malformed
// one naming it, and otherwise stores the list and lists the ports again.
#pragma once

#include <QDialog>

class QTableWidget;

namespace tqm {

class ConsoleCore;
class IMessageBox;

class frmNetPorts : public QDialog {
 public:
  frmNetPorts(ConsoleCore& core, IMessageBox& messages, QWidget* parent);

 private:
  void AddRow(int kind, const QString& host, const QString& port, const QString& extraMs);
  void RemoveSelectedRow();
  void Accept();

  ConsoleCore& core_;
  IMessageBox& messages_;
  QTableWidget* table_ = nullptr;
};

}  // namespace tqm
