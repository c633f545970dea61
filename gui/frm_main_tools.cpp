// Menu entries of the main window beyond its device panels: the live readout, saving
// the monitor, listing the ports again, and the help.
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

#include "console/brand.h"
#include "gui/deferred.h"
#include "gui/file_dialogs.h"
#include "gui/frm_main.h"
#include "gui/frm_net_ports.h"
#include "gui/qt_text.h"
#include "texts/qt/languages.h"

namespace tqm {
namespace {

// A text of the window in the chosen language (marked for lupdate with QT_TRANSLATE_NOOP).
QString U(const char* zh) { return QCoreApplication::translate("frmMain", zh); }

constexpr const char* kProgramName = QT_TRANSLATE_NOOP("frmMain", "TQM4820R/P/K 调试软件");

}  // namespace

void frmMain::AddToolEntries() {
  folders_ = std::make_unique<FileFolders>(deps_.settings);
  chooseFile_ = DialogSaveFileChooser(this, folders_.get(), FileKind::MonitorLog);
  // The entries that open a dialog do it once the entry has returned (gui/deferred.h).
  AddMenuEntry(MainMenu::File, U(QT_TRANSLATE_NOOP("frmMain", "保存通讯记录…")), [this] { Later(this, [this] { SaveMonitorClicked(); }); })
      ->setObjectName("actionSaveMonitor");
  AddMenuEntry(MainMenu::Tools, U(QT_TRANSLATE_NOOP("frmMain", "实时曲线…")), [this] { ShowLiveWindow(); })->setObjectName("actionLive");
  AddMenuEntry(MainMenu::Tools, U(QT_TRANSLATE_NOOP("frmMain", "刷新串口列表")), [this] { core_->RefreshPortList(); })
      ->setObjectName("actionRefreshPorts");
  AddMenuEntry(MainMenu::Tools, U(QT_TRANSLATE_NOOP("frmMain", "网络端口…")), [this] { ShowNetPortsWindow(); })
      ->setObjectName("actionNetworkPorts");
  AddMenuEntry(MainMenu::Help, U(QT_TRANSLATE_NOOP("frmMain", "使用说明")), [this] { ManualClicked(); })
      ->setObjectName("actionManual");
  AddMenuEntry(MainMenu::Help, U(QT_TRANSLATE_NOOP("frmMain", "关于")), [this] { Later(this, [this] { ShowAbout(); }); })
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
  testChooser_ = chooser;
  if (live_) live_->SetFileChooser(std::move(chooser));
}

void frmMain::ShowLiveWindow() {
  if (!live_) {
    liveLink_ = std::make_unique<SequencerLink>(*core_, *this);
    live_ = std::make_unique<frmLive>(LiveDeps{*liveLink_, deps_.runtime, *liveClock_, deps_.messages});
    // The live window's dialogs belong to it, not to this window (which they would bring forward).
    live_->SetFileChooser(testChooser_ ? testChooser_ : DialogSaveFileChooser(live_.get(), folders_.get(), FileKind::Csv));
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

void frmMain::ShowAbout() {
  QMessageBox box(QMessageBox::NoIcon, U(QT_TRANSLATE_NOOP("frmMain", "关于")), AboutText(), QMessageBox::Ok, this);
  box.setObjectName(QStringLiteral("aboutBox"));
  box.setIconPixmap(windowIcon().pixmap(64, 64));
  KeepInWorkArea(&box, Placement::Keep);
  box.exec();
}

QString frmMain::AboutText() {
  return U(QT_TRANSLATE_NOOP("frmMain", "<p><b>%1</b></p><p>版本 %2（%3）<br>Qt %4</p><p>厂商网址：<a href=\"%5\">%5</a></p>"
                                        "<p>许可：本软件的源代码采用 MIT 许可证。发布的程序（Windows 安装包与压缩包、Debian 软件包）"
                                        "使用 Qt（LGPL-3.0）和 Qt Charts（GPL-3.0），因此作为整体按 GNU 通用公共许可证第 3 版（GPL-3.0）"
                                        "的条款分发；各部分的许可条款随程序提供。</p>"))
             .arg(U(kProgramName), U(brand::kVersion), U(TQM_PACKAGE_VERSION),
                  QString::fromLatin1(qVersion()), U(brand::kMakerUrl)) +
         SourceOfferText();
}

// Where the corresponding source that the GPL-3 asks for is to be had: the written offer, and
// the download address where the build names one.
QString frmMain::SourceOfferText() {
  QString text = U(QT_TRANSLATE_NOOP("frmMain", "<p>源代码：自您收到本程序之日起三年内，厂商向任何索取者提供程序的完整对应源代码"
                                                "（包括所用 Qt 库的源代码），只收取复制和寄送的成本。请发送电子邮件至 "
                                                "<a href=\"mailto:%1\">%1</a> 或通过上述网址索取。</p>"))
                     .arg(U(brand::kMakerEmail));
  if (*brand::kSourceUrl != '\0') {
    text += U(QT_TRANSLATE_NOOP("frmMain", "<p>源代码下载：<a href=\"%1\">%1</a></p>")).arg(U(brand::kSourceUrl));
  }
  return text;
}

// Where the packages put the manual: beside the program (Windows setup and zip), in
// ../share/doc/tqm4820 (the .deb, cmake --install), in ../docs (the build folder's bin/). Its
// page in `language`: manual.html in Chinese, manual_en.html in English.
QString frmMain::ManualPath(const QString& programDir, Language language) {
  const QString page = U(language == Language::English ? "manual_en.html" : "manual.html");
  const QDir bin(programDir);
  for (const char* folder : {".", "../share/doc/tqm4820", "../docs"}) {
    const QFileInfo candidate(bin.filePath(U(folder) + QLatin1Char('/') + page));
    if (candidate.isFile()) return candidate.canonicalFilePath();
  }
  return {};
}

void frmMain::ManualClicked() {
  const QString path = ManualPath(QCoreApplication::applicationDirPath(), CurrentLanguage());
  if (path.isEmpty()) {
    deps_.messages.Show(U(QT_TRANSLATE_NOOP("frmMain", "未找到使用说明 (manual.html)，请重新安装本软件。")).toStdString(),
                        MessageIcon::Information, U(QT_TRANSLATE_NOOP("frmMain", "使用说明")).toStdString());
    return;
  }
  const QUrl address = QUrl::fromLocalFile(path);
  if (openUrl_) {
    openUrl_(address);
  } else {
    QDesktopServices::openUrl(address);
  }
}

}  // namespace tqm
