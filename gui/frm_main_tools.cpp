// Menu entries of the main window beyond its device panels: the live readout, saving
// the monitor, listing the ports again, and the help.
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

#include "console/brand.h"
#include "gui/frm_main.h"
#include "gui/frm_net_ports.h"
#include "gui/qt_text.h"

namespace tqm {
namespace {

// A text of the window in the chosen language (marked for lupdate with QT_TRANSLATE_NOOP).
QString U(const char* zh) { return QCoreApplication::translate("frmMain", zh); }

constexpr const char* kProgramName = QT_TRANSLATE_NOOP("frmMain", "TQM4820R/P/K 调试软件");

}  // namespace

void frmMain::AddToolEntries() {
  chooseFile_ = DialogSaveFileChooser(this);
  AddMenuEntry(MainMenu::File, U(QT_TRANSLATE_NOOP("frmMain", "保存通讯记录…")), [this] { SaveMonitorClicked(); })
      ->setObjectName("actionSaveMonitor");
  AddMenuEntry(MainMenu::Tools, U(QT_TRANSLATE_NOOP("frmMain", "实时曲线…")), [this] { ShowLiveWindow(); })->setObjectName("actionLive");
  AddMenuEntry(MainMenu::Tools, U(QT_TRANSLATE_NOOP("frmMain", "刷新串口列表")), [this] { core_->RefreshPortList(); })
      ->setObjectName("actionRefreshPorts");
  AddMenuEntry(MainMenu::Tools, U(QT_TRANSLATE_NOOP("frmMain", "网络端口…")), [this] { ShowNetPortsWindow(); })
      ->setObjectName("actionNetworkPorts");
  AddMenuEntry(MainMenu::Help, U(QT_TRANSLATE_NOOP("frmMain", "使用说明")), [this] {
    const QUrl address = ManualAddress();
    if (openUrl_) {
      openUrl_(address);
    } else {
      QDesktopServices::openUrl(address);
    }
  })->setObjectName("actionManual");
  AddMenuEntry(MainMenu::Help, U(QT_TRANSLATE_NOOP("frmMain", "关于")), [this] { QMessageBox::about(this, U(QT_TRANSLATE_NOOP("frmMain", "关于")), AboutText()); })
      ->setObjectName("actionAbout");
}

frmNetPorts& frmMain::ShowNetPortsWindow() {
  netPortsWindow_ = std::make_unique<frmNetPorts>(*core_, deps_.messages, this);
  netPortsWindow_->setWindowModality(Qt::WindowModal);
  netPortsWindow_->show();
  return *netPortsWindow_;
}

void frmMain::SetFileChooser(SaveFileChooser chooser) {
  chooseFile_ = chooser;
  if (live_) live_->SetFileChooser(std::move(chooser));
}

void frmMain::ShowLiveWindow() {
  if (!live_) {
    liveLink_ = std::make_unique<SequencerLink>(*core_, *this);
    live_ = std::make_unique<frmLive>(LiveDeps{*liveLink_, deps_.runtime, *liveClock_, deps_.messages});
    live_->SetFileChooser(chooseFile_);
  }
  live_->show();
  live_->raise();
  live_->activateWindow();
}

// The core's text is the record: the widget may show it differently (line breaks, a trimmed
// view), the file gets every line as it was logged, UTF-8 with CR LF.
void frmMain::SaveMonitorClicked() {
  const QString path = chooseFile_(U(QT_TRANSLATE_NOOP("frmMain", "保存通讯记录")), U(QT_TRANSLATE_NOOP("frmMain", "通讯记录.txt")), U(QT_TRANSLATE_NOOP("frmMain", "文本文件 (*.txt)")), false);
  if (path.isEmpty()) return;
  QString error;
  if (!WriteWholeFile(path, QByteArray::fromStdString(core_->MonitorText()), &error)) {
    deps_.messages.Show(CannotWriteText(path, error).toStdString(), MessageIcon::Information, U(QT_TRANSLATE_NOOP("frmMain", "保存通讯记录")).toStdString());
  }
}

QString frmMain::AboutText() {
  return U(QT_TRANSLATE_NOOP("frmMain", "<p><b>%1</b></p><p>版本 %2（%3）<br>Qt %4</p><p>厂商网址：<a href=\"%5\">%5</a></p><p>许可：MIT 许可证</p>"))
      .arg(U(kProgramName), U(brand::kVersion), U(TQM_PACKAGE_VERSION),
           QString::fromLatin1(qVersion()), U(brand::kMakerUrl));
}

// The installed README (Debian: /usr/share/doc/tqm4820; Windows: beside the program), else the
// online copy.
QUrl frmMain::ManualAddress() {
  const QDir bin(QCoreApplication::applicationDirPath());
  for (const QString& candidate : {bin.filePath(U("../share/doc/tqm4820/README.md")), bin.filePath(U("README.md"))}) {
    if (QFileInfo::exists(candidate)) return QUrl::fromLocalFile(QFileInfo(candidate).canonicalFilePath());
  }
  return QUrl(U(TQM_MANUAL_URL));
}

}  // namespace tqm
