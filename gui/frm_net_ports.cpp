/*
 * Edits the list of network ports in a table that serves as the only working copy. The constructor
 * fills it from the core's stored settings, one row per port, and the buttons add or remove rows
 * without touching the core. Confirming reads the table back row by row, rebuilds each URL from
 * its cells and hands the core the complete new list, but only once every row has passed.
 * Cancelling closes the dialog and leaves the stored list as it was.
 */
#include "gui/frm_net_ports.h"

#include <QCoreApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "codec/numbers.h"
#include "console/console_core.h"
#include "console/host_interfaces.h"
#include "gui/qt_text.h"
#include "gui/work_area.h"
#include "netport/net_url.h"

namespace tqm {
namespace {

// A text of the window in the chosen language (marked for lupdate with QT_TRANSLATE_NOOP).
QString U(const char* zh) { return QCoreApplication::translate("frmNetPorts", zh); }

// The position here is also the combo box index: AddRow fills the box in this order and Accept
// maps the index back. A new kind also needs the upper bound of the clamp in Accept raised.
constexpr NetPortKind kKinds[] = {NetPortKind::Tcp, NetPortKind::Rfc2217, NetPortKind::ModbusTcp};
constexpr int kKindColumn = 0;
constexpr int kHostColumn = 1;
constexpr int kPortColumn = 2;
constexpr int kExtraColumn = 3;
// Inclusive limit; the message in Accept spells out the same number.
constexpr std::int32_t kMaxExtraMs = 60000;

// A cell without an item reads as empty text, and surrounding blanks are dropped before anything
// is parsed.
QString CellText(const QTableWidget& table, int row, int column) {
  const QTableWidgetItem* item = table.item(row, column);
  return item != nullptr ? item->text().trimmed() : QString();
}

}  // namespace

frmNetPorts::frmNetPorts(ConsoleCore& core, IMessageBox& messages, QWidget* parent)
    : QDialog(parent), core_(core), messages_(messages) {
  setObjectName("frmNetPorts");
  setWindowTitle(U(QT_TRANSLATE_NOOP("frmNetPorts", "网络端口")));
  setAccessibleName(U(QT_TRANSLATE_NOOP("frmNetPorts", "网络端口")));
  auto* layout = new QVBoxLayout(this);
  auto* hint = new QLabel(U(QT_TRANSLATE_NOOP("frmNetPorts", "网络端口排在串口之后, 编号从 101 起。额外应答时间加在等待应答的时间上 (慢速网络用)。")), this);
  hint->setWordWrap(true);
  layout->addWidget(hint);

  table_ = new QTableWidget(0, 4, this);
  table_->setObjectName("netPortTable");
  table_->setAccessibleName(U(QT_TRANSLATE_NOOP("frmNetPorts", "网络端口列表")));
  table_->setHorizontalHeaderLabels({U(QT_TRANSLATE_NOOP("frmNetPorts", "类型")), U(QT_TRANSLATE_NOOP("frmNetPorts", "主机")), U(QT_TRANSLATE_NOOP("frmNetPorts", "TCP 端口")), U(QT_TRANSLATE_NOOP("frmNetPorts", "额外应答时间 (ms)"))});
  for (const int column : {kKindColumn, kPortColumn, kExtraColumn}) {
    table_->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  }
  table_->horizontalHeader()->setSectionResizeMode(kHostColumn, QHeaderView::Stretch);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  layout->addWidget(table_);

  auto* buttons = new QHBoxLayout;
  // A null handler marks a button that the loop connects by its name instead: adding needs
  // arguments, and cancelling goes to QDialog's own slot.
  const struct {
    const char* name;
    const char* text;
    void (frmNetPorts::*handler)();
  } entries[] = {{"cmdNetAdd", QT_TRANSLATE_NOOP("frmNetPorts", "添加"), nullptr}, {"cmdNetRemove", QT_TRANSLATE_NOOP("frmNetPorts", "删除"), &frmNetPorts::RemoveSelectedRow},
                 {"cmdNetOk", QT_TRANSLATE_NOOP("frmNetPorts", "确定"), &frmNetPorts::Accept}, {"cmdNetCancel", QT_TRANSLATE_NOOP("frmNetPorts", "取消"), nullptr}};
  for (const auto& e : entries) {
    auto* button = new QPushButton(U(e.text), this);
    button->setObjectName(e.name);
    button->setAccessibleName(U(e.text));
    buttons->addWidget(button);
    if (e.handler != nullptr) connect(button, &QPushButton::clicked, this, e.handler);
    if (std::string_view(e.name) == "cmdNetAdd") {
      connect(button, &QPushButton::clicked, this, [this] { AddRow(0, {}, {}, QStringLiteral("0")); });
    }
    if (std::string_view(e.name) == "cmdNetOk") button->setDefault(true);
    if (std::string_view(e.name) == "cmdNetCancel") connect(button, &QPushButton::clicked, this, &QDialog::reject);
  }
  layout->addLayout(buttons);

  for (const NetPortSetting& stored : core_.StoredNetworkPorts()) {
    const std::optional<NetPortUrl> url = ParseNetPortUrl(stored.url);
    // A stored URL that does not parse gets no row.
    if (!url) continue;
    // Distance from the start of kKinds, so Rfc2217 gives 1.
    const int kind = static_cast<int>(std::find(std::begin(kKinds), std::end(kKinds), url->kind) - std::begin(kKinds));
    AddRow(kind, Q(url->host), QString::number(url->port), QString::number(stored.extraAnswerMs));
  }
  resize(620, 320);
  KeepInWorkArea(this, Placement::Keep);
}

// Appends a row; `kind` is an index into kKinds. The row must exist before its cells are set, and
// the table then owns the combo box and items, so removing the row deletes them. The new row
// becomes current, ready for typing a host.
void frmNetPorts::AddRow(int kind, const QString& host, const QString& port, const QString& extraMs) {
  const int row = table_->rowCount();
  table_->insertRow(row);
  auto* kinds = new QComboBox(table_);
  kinds->setAccessibleName(U(QT_TRANSLATE_NOOP("frmNetPorts", "类型")));
  for (const NetPortKind k : kKinds) kinds->addItem(Q(KindCaption(k)));
  kinds->setCurrentIndex(kind);
  table_->setCellWidget(row, kKindColumn, kinds);
  table_->setItem(row, kHostColumn, new QTableWidgetItem(host));
  table_->setItem(row, kPortColumn, new QTableWidgetItem(port));
  table_->setItem(row, kExtraColumn, new QTableWidgetItem(extraMs));
  table_->setCurrentCell(row, kHostColumn);
}

void frmNetPorts::RemoveSelectedRow() {
  // -1 when no cell is current, as in an empty table.
  const int row = table_->currentRow();
  if (row >= 0) table_->removeRow(row);
}

// Every row must make a well-formed URL and a whole number of ms; the first that does not is
// named and nothing is stored.
void frmNetPorts::Accept() {
  std::vector<NetPortSetting> ports;
  for (int row = 0; row < table_->rowCount(); ++row) {
    const auto* kinds = qobject_cast<QComboBox*>(table_->cellWidget(row, kKindColumn));
    // A missing combo box, or one with nothing chosen (-1), counts as index 0.
    const NetPortKind kind = kKinds[std::clamp(kinds != nullptr ? kinds->currentIndex() : 0, 0, 2)];
    QString host = CellText(*table_, row, kHostColumn);
    // A bare IPv6 address needs brackets to keep its colons apart from the port's: fe80::1 with
    // port 502 becomes [fe80::1]:502.
    if (host.contains(':') && !host.startsWith('[')) host = "[" + host + "]";
    const QString port = CellText(*table_, row, kPortColumn);
    const QString text = Q(SchemeOf(kind)) + "://" + host + (port.isEmpty() ? QString() : ":" + port);
    const std::optional<NetPortUrl> url = ParseNetPortUrl(text.toStdString());
    const std::optional<std::int32_t> extra = ParseWholeNumber(CellText(*table_, row, kExtraColumn).toStdString());
    QString problem;
    if (!url) problem = U(QT_TRANSLATE_NOOP("frmNetPorts", "地址或端口号有误: ")) + text;
    // Checked only when the URL parsed, so a row reports one problem at a time. 0 and 60000 pass,
    // -1 and 60001 do not.
    if (url && (!extra || *extra < 0 || *extra > kMaxExtraMs)) {
      problem = U(QT_TRANSLATE_NOOP("frmNetPorts", "额外应答时间须为 0 到 60000 的整数毫秒: ")) + CellText(*table_, row, kExtraColumn);
    }
    if (!problem.isEmpty()) {
      // Rows are numbered from 1 for the user. The number is filled in before the problem is
      // appended, so a "%1" typed into a cell stays as typed.
      messages_.Show((U(QT_TRANSLATE_NOOP("frmNetPorts", "第 %1 行: ")).arg(row + 1) + problem).toStdString(), MessageIcon::Information, U(QT_TRANSLATE_NOOP("frmNetPorts", "网络端口")).toStdString());
      table_->setCurrentCell(row, kHostColumn);
      return;
    }
    // Both optionals hold values here, and the range check makes the cast to unsigned lossless.
    ports.push_back({FormatNetPortUrl(*url), static_cast<std::uint32_t>(*extra)});
  }
  // Replaces the whole list; an empty table stores an empty one. The lower-case accept() is
  // QDialog's and closes the dialog.
  core_.SetNetworkPorts(ports);
  accept();
}

}  // namespace tqm
