// tqm4820-cli: the command line on QCoreApplication, the tool's own serial backend and runtime.
// This file binds the runner to the process: arguments, standard streams, files, the clock, the
// port named on the command line, and Ctrl-C.
#include <QCoreApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QTimer>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/cli_history.h"
#include "cli/cli_options.h"
#include "cli/cli_records.h"
#include "cli/cli_runner.h"
#include "codec/numbers.h"
#include "files/files.h"
#include "files/output_stream.h"
#include "files/process_end.h"
#include "live/live_csv.h"
#include "profiles/profile.h"
#include "records/qt/qt_records.h"
#include "records/qt/report_pdf.h"
#include "serial/port_router.h"
#include "serial/qt/port_map.h"
#include "serial/qt/qt_net_connection.h"
#include "serial/qt/qt_runtime.h"
#include "serial/qt/qt_serial_lib.h"
#include "texts/catalogue.h"
#include "texts/qt/languages.h"
#ifdef Q_OS_WIN
#include <windows.h>

#include "serial/win/win32_serial_lib.h"
#else
#include <unistd.h>
#endif

namespace {

using namespace tqm;

#ifdef Q_OS_WIN
using CliSerialLib = Win32SerialLib;
#else
using CliSerialLib = QtSerialLib;
#endif

// Signals not yet handed to the runner: each Ctrl-C counts once (the second one does not wait).
std::atomic<int> interrupts{0};

#ifdef Q_OS_WIN
BOOL WINAPI OnConsoleEvent(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  ++interrupts;
  return TRUE;
}
void CatchInterrupt() { SetConsoleCtrlHandler(OnConsoleEvent, TRUE); }
bool StderrIsTerminal() { return GetFileType(GetStdHandle(STD_ERROR_HANDLE)) == FILE_TYPE_CHAR; }
#else
extern "C" void OnSignal(int) { ++interrupts; }
void CatchInterrupt() {
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}
bool StderrIsTerminal() { return isatty(STDERR_FILENO) != 0; }
#endif

// Standard output and error through the file layer: every write checked.
std::string Out(const std::string& text) {
  static files::OutputStream stream(files::StandardOutput());
  return stream.Write(text);
}
void Err(const std::string& text) {
  static files::OutputStream stream(files::StandardError());
  stream.Write(text);  // nowhere left to say that standard error failed
}

// A standard output that could not take the output: said on standard error, exit 6.
int OutputLost(const std::string& why) {
  Err("tqm4820-cli: " + Say(txt::kCliCannotWriteOutput, {why}) + "\n");
  return cli::kBadValue;
}

// What --help and --version print.
int Print(const std::string& text) {
  const std::string why = Out(text);
  return why.empty() ? cli::kOk : OutputLost(why);
}

// The port named on the command line in the map the window uses: COMn by its number, a device
// or a network port's URL by the number it has there, or by the lowest free number added for it.
std::pair<PortMap, int> ResolvePort(const std::string& name) {
  PortMap system = PortMap::FromSystem();
  if (name.empty()) return {system, 0};
  if (name.size() > 3 && (name.starts_with("COM") || name.starts_with("com"))) {
    if (const auto number = ParseWholeNumber(name.substr(3)); number && *number >= 1 && *number <= 100) {
      return {system, *number};
    }
  }
  std::vector<PortEntry> entries = system.Entries();
  for (const PortEntry& e : entries) {
    if (e.devicePath == name) return {system, e.number};
  }
  int number = 1;
  for (bool taken = true; taken; ++number) {
    taken = false;
    for (const PortEntry& e : entries) taken = taken || e.number == number;
    if (!taken) break;
  }
  entries.push_back({number, name, {}});
  return {PortMap(entries), number};
}

SampleTime WallClock() {
  const QDateTime now = QDateTime::currentDateTime();
  return {now.toMSecsSinceEpoch(), now.offsetFromUtc() / 60};
}

// 2026-12-31T10:15:00+08:00: the sample time without its milliseconds.
std::string NowText() {
  std::string text = IsoLocalTime(WallClock());
  return text.erase(19, 4);
}

// A profile file through the file layer: regular files only, never read past the limit.
bool ReadProfileFile(const std::string& path, std::string& text, std::string& error) {
  files::FileRead read = files::ReadSmall(path, kProfileFileLimit);
  error = std::move(read.failure);
  text = std::move(read.bytes);
  return error.empty();
}

// A profile, or a report, replaced whole through the file layer.
bool WriteFileWhole(const std::string& path, const std::string& text, std::string& error) {
  error = files::WriteWhole(path, text);
  return error.empty();
}

// history and report: the records read back, on a connection of their own.
int RunRecordsCommand(const cli::Options& options) {
  records::RecordsTarget target = options.records;
  if (target.kind == records::RecordsTarget::Kind::Off) target.kind = records::RecordsTarget::Kind::Default;
  records::SqlRecords db;
  if (!db.OpenToRead(records::Resolved(target))) {
    Err("tqm4820-cli: " + db.Error() + "\n");
    return cli::kPortFailed;
  }
  // Records that waited in this database's spool reach it only at the next action: what is
  // listed lacks them, and a technician must not take that for the whole history.
  if (const std::size_t waiting = records::SqlRecordSpool(records::SpoolFileFor(target)).Count(); waiting > 0) {
    Err("tqm4820-cli: " + Say(txt::kRecordsNotYetListed, {std::to_string(waiting)}) + "\n");
  }
  std::string lost;  // why standard output failed; nothing more is written to it then
  cli::HistoryHost host{db,
                        [&lost](const std::string& text) {
                          if (lost.empty()) lost = Out(text);
                        },
                        Err,
                        records::LocalTimeToUtcMs,
                        WriteFileWhole,
                        records::PdfOfHtml,
                        TQM_PACKAGE_VERSION,
                        records::NowShown};
  const int code = options.command == cli::Command::History ? cli::RunHistory(options, host) : cli::RunReport(options, host);
  return lost.empty() ? code : OutputLost(lost);
}

// The records of a run: what could not be saved is said once on standard error, and the exit
// code stays the command's.
void SayRecordsLeft(const records::Recorder& recorder) {
  if (recorder.Pending() > 0) {
    Err("tqm4820-cli: " + Say(txt::kRecordsPending, {std::to_string(recorder.Pending()), recorder.Reason()}) + "\n");
  }
  if (recorder.Lost() > 0) {
    Err("tqm4820-cli: " + Say(txt::kRecordsLost, {std::to_string(recorder.Lost()), recorder.Reason()}) + "\n");
  }
}

// A report is drawn with Qt's text layout, which needs a QGuiApplication (on Linux without a
// display: the offscreen platform); every other command runs on QCoreApplication.
std::unique_ptr<QCoreApplication> MakeApplication(int& argc, char** argv) {
  bool report = false;
  for (int i = 1; i < argc; ++i) report = report || std::string(argv[i]) == "report";
  if (!report) return std::make_unique<QCoreApplication>(argc, argv);
#ifndef Q_OS_WIN
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
  return std::make_unique<QGuiApplication>(argc, argv);
}

int RunCommandLine(int argc, char** argv) {
#ifdef Q_OS_WIN
  SetConsoleOutputCP(CP_UTF8);
#endif
  const std::unique_ptr<QCoreApplication> app = MakeApplication(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("tqm4820-cli"));
  std::vector<std::string> args;
  for (const QString& a : QCoreApplication::arguments().mid(1)) args.push_back(a.toStdString());
  // The language first, so that even a fault in the other options is worded in it. The command
  // line keeps no settings: the window's stored choice does not change what a script reads.
  ApplyLanguage(LanguageFromCode(cli::LanguageGiven(args).value_or("")).value_or(Language::Chinese));

  const auto parsed = cli::ParseOptions(args);
  if (const auto* error = std::get_if<cli::ParseError>(&parsed)) {
    bool json = false;
    for (const std::string& a : args) json = json || a == "--json";
    if (json) Out(nlohmann::json{{"error", error->message}, {"exit", error->exit}}.dump() + "\n");
    Err("tqm4820-cli: " + error->message + "\n");
    return error->exit;
  }
  const cli::Options options = std::get<cli::Options>(parsed);
  if (options.help) return Print(cli::UsageText());
  if (options.version) return Print("tqm4820-cli " TQM_PACKAGE_VERSION "\n");

  if (options.command == cli::Command::History || options.command == cli::Command::Report) {
    return RunRecordsCommand(options);
  }
  if (options.records.kind == records::RecordsTarget::Kind::Postgres && !records::PostgresAvailable()) {
    Err("tqm4820-cli: " + Say(txt::kRecordsNoPostgresHere) + "\n");
    return cli::kUsage;
  }

  CatchInterrupt();
  QtRuntime runtime;
  // The commissioning records: on unless --records off; the work never waits for them.
  std::unique_ptr<records::QtRecords> recording;
  std::unique_ptr<cli::ActionRecords> actions;
  if (options.records.kind != records::RecordsTarget::Kind::Off) {
    recording = std::make_unique<records::QtRecords>(
        runtime, options.records,
        records::SystemStamp(TQM_PACKAGE_VERSION, options.operatorName.empty() ? records::LoginName() : options.operatorName));
    actions = std::make_unique<cli::ActionRecords>(recording->Records(), options, records::Sha256Hex);
  }
  auto [map, portNumber] = ResolvePort(options.port);
  map.SetExtraAnswerMs(portNumber, options.extraMs.value_or(0));  // the runner refuses it on a local port
  CliSerialLib serial(std::move(map));
  // Network ports beside the local ones, as in the window: a URL's number goes to their library.
  QtNetConnector connector;
  PortRouter ports(serial, connector, runtime);
  cli::Host host{ports.Backend(),
                 runtime,
                 Out,
                 Err,
                 StderrIsTerminal(),
                 ReadProfileFile,
                 WriteFileWhole,
                 NowText,
                 WallClock,
                 [&recording](int code) {
                   if (!recording) return QCoreApplication::exit(code);
                   // The records of the run reach the database, or the spool, before the end.
                   recording->Records().Close(4000, [&recording, code] {
                     SayRecordsLeft(recording->Records());
                     QCoreApplication::exit(code);
                   });
                 },
                 actions.get()};
  cli::Runner runner(host, options, portNumber);
  QTimer::singleShot(0, app.get(), [&runner] { runner.Start(); });
  QTimer interruptWatch;
  QObject::connect(&interruptWatch, &QTimer::timeout, app.get(), [&runner] {
    for (int n = interrupts.exchange(0); n > 0; --n) runner.Interrupt();
  });
  interruptWatch.start(20);
  return QCoreApplication::exec();
}

}  // namespace

// The process ends once the command's work is done and its output written (see EndProcess).
int main(int argc, char** argv) { tqm::files::EndProcess(RunCommandLine(argc, argv)); }
