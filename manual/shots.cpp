// The manual's screenshots, made by the build: the real windows on the production adapters (Qt
// Serial Port, QTimer, the settings in a scratch file) over the virtual module in its own process,
// drawn offscreen and written as PNG. One language per run, as the tool itself.
//   tqm4820-manual-shots --sim PATH --lang zh|en --out FOLDER
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>

#include "console/host_interfaces.h"
#include "gui/frm_live.h"
#include "gui/frm_main.h"
#include "gui/frm_net_ports.h"
#include "gui/frm_profile.h"
#include "gui/frm_survey.h"
#include "gui/qt_settings_store.h"
#include "profiles/profile_session.h"
#include "survey/bus_survey.h"
#include "serial/qt/qt_runtime.h"
#include "serial/qt/qt_serial_lib.h"
#include "texts/qt/languages.h"

namespace tqm {
namespace {

// The windows' message boxes would wait for a click that never comes: say them on stderr.
class PrintedMessages : public IMessageBox {
 public:
  void Show(const std::string& text, MessageIcon, const std::string&) override {
    std::fprintf(stderr, "manual shots: message box: %s\n", text.c_str());
  }
};

struct Shooter {
  QString out;
  QString language;
  bool ok = true;

  void Save(QWidget& window, const char* name) {
    QTest::qWait(200);  // the last paints
    const QString path = QDir(out).filePath(language + QLatin1Char('-') + QLatin1String(name) + ".png");
    if (!window.grab().save(path)) {
      std::fprintf(stderr, "manual shots: cannot write %s\n", qPrintable(path));
      ok = false;
    }
  }
};

template <typename W>
W* Find(QWidget& root, const char* name) {
  return root.findChild<W*>(QString::fromLatin1(name));
}

void Click(QWidget& root, const char* name) {
  if (auto* button = Find<QPushButton>(root, name)) button->click();
}

bool WaitFor(const std::function<bool()>& done, int ms) { return QTest::qWaitFor(done, ms); }

// Starts the virtual module with drifting temperatures and one faulty channel; gives the path of
// its pseudo-terminal, or an empty text.
QString StartModule(QProcess& module, const QString& program) {
  module.start(program, {"--quiet", "--drift", "2", "--drift-period-s", "12", "--faulty", "6"});
  if (!module.waitForStarted(5000) || !module.waitForReadyRead(5000)) return {};
  return QString::fromLocal8Bit(module.readLine()).trimmed();
}

// The main window after "打开" on COM1 at 9600 and reading the temperatures, the ID and the
// module temperature.
void ShootMainWindow(frmMain& window, Shooter& shots) {
  auto& ports = *Find<QComboBox>(window, "ComboPort");
  ports.setCurrentIndex(0);
  auto& rates = *Find<QComboBox>(window, "Combt");
  rates.setCurrentIndex(rates.findText(QStringLiteral("9600")));
  Click(window, "cmdOpenPort");
  Find<QLineEdit>(window, "Slaveaddr")->setText(QStringLiteral("1"));
  for (const char* read : {"cmdAllTempsRead", "cmdIdRead", "cmdModuleTempRead"}) {
    Click(window, read);
    QTest::qWait(900);
  }
  shots.Save(window, "main");
}

void ShootProfileWindow(frmMain& window, Shooter& shots) {
  window.ProfileAction()->trigger();
  frmProfile& profile = window.ShowProfileWindow();
  Click(profile, "cmdRead");
  WaitFor([&] { return !profile.Session().Busy(); }, 60000);
  shots.Save(profile, "profile");
  profile.close();
}

void ShootLiveWindow(frmMain& window, Shooter& shots) {
  window.ShowLiveWindow();
  frmLive& live = *window.LiveWindow();
  Click(live, "liveStart");
  QTest::qWait(9000);
  shots.Save(live, "live");
  Click(live, "liveStop");
  QTest::qWait(1000);
  live.close();
}

// "总线巡检" after asking stations 1 to 5, of which the virtual module answers at station 1.
void ShootSurveyWindow(frmMain& window, Shooter& shots) {
  frmSurvey& survey = window.ShowSurveyWindow();
  Find<QLineEdit>(survey, "txtStations")->setText(QStringLiteral("1-5"));
  Click(survey, "cmdStart");
  WaitFor([&] { return !survey.Survey().Running(); }, 60000);
  // Wide enough for every column (English headings are wider), as a user would drag it.
  auto& table = *Find<QTableWidget>(survey, "tblStations");
  const int hidden = table.horizontalHeader()->length() - table.viewport()->width();
  if (hidden > 0) survey.resize(survey.width() + hidden + 4, survey.height());
  shots.Save(survey, "survey");
  survey.close();
}

int Run(const QStringList& args) {
  const auto value = [&](const char* option) {
    const qsizetype at = args.indexOf(QLatin1String(option));
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1) : QString();
  };
  Shooter shots{value("--out"), value("--lang")};
  const QString sim = value("--sim");
  if (shots.out.isEmpty() || sim.isEmpty() || (shots.language != "zh" && shots.language != "en")) {
    std::fprintf(stderr, "usage: tqm4820-manual-shots --sim PATH --lang zh|en --out FOLDER\n");
    return 2;
  }
  ApplyLanguage(shots.language == "en" ? Language::English : Language::Chinese);
  QDir().mkpath(shots.out);

  QProcess module;
  const QString line = StartModule(module, sim);
  if (line.isEmpty()) {
    std::fprintf(stderr, "manual shots: the virtual module did not start\n");
    return 1;
  }
  qputenv("TQM4820_PORTS", QByteArray("1=") + line.toLocal8Bit());
  QTemporaryDir scratch;
  QtSettingsStore settings(scratch.filePath(QStringLiteral("tqm4820.ini")));
  // Two network ports for "网络端口" to show (listing them connects to nothing).
  for (const auto& [key, stored] : {std::pair{"Count", "2"}, {"Url1", "rfc2217://192.168.1.50:4001"}, {"ExtraMs1", "0"},
                                   {"Url2", "modbus-tcp://192.168.1.60:502"}, {"ExtraMs2", "0"}}) {
    settings.Write("NetworkPorts", key, stored);
  }
  QtRuntime runtime;
  PrintedMessages messages;
  {
    QtSerialLib lib;
    frmMain window(ConsoleDeps{lib, runtime, settings, messages});
    window.show();
    ShootMainWindow(window, shots);
    ShootProfileWindow(window, shots);
    ShootLiveWindow(window, shots);
    ShootSurveyWindow(window, shots);
    shots.Save(window.ShowNetPortsWindow(), "netports");
    window.close();
  }
  module.terminate();
  module.waitForFinished(5000);
  return shots.ok ? 0 : 1;
}

}  // namespace
}  // namespace tqm

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return tqm::Run(QCoreApplication::arguments());
}
