// The settings reader on an arbitrary settings file: the store over QSettings reads the port and
// rate the way the console does at the start, then "打开" stores both and a fresh start must find
// them. It must never crash or hang, and what was stored must come back whatever the file held.
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "codec/numbers.h"
#include "fuzz/fuzz_check.h"
#include "gui/qt_settings_store.h"

namespace {

using tqm::fuzz::Require;

// In memory where the system has a tmpfs for it: every store syncs its file to the disk.
QTemporaryDir* Scratch() {
  static QTemporaryDir dir(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                               ? QStringLiteral("/dev/shm/settings_fuzz-XXXXXX")
                               : QDir::tempPath() + QStringLiteral("/settings_fuzz-XXXXXX"));
  return &dir;
}

// What the console makes of a stored position: a whole number or nothing.
void ReadAsTheConsoleDoes(tqm::QtSettingsStore& store) {
  for (const char* key : {"ComPort", "Baudrate"}) {
    const std::optional<std::string> stored = store.Read("Config", key);
    if (stored) (void)tqm::ParseBlankedWholeNumber(*stored);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static std::unique_ptr<QCoreApplication> app = std::make_unique<QCoreApplication>(*argc, *argv);
  Require(Scratch()->isValid(), "a scratch folder");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString path = Scratch()->filePath(QStringLiteral("tqm4820.conf"));
  {
    QFile file(path);
    Require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "the scratch file opens");
    Require(file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) == static_cast<qint64>(size),
            "the scratch file takes the input");
  }
  {
    tqm::QtSettingsStore store(path);
    ReadAsTheConsoleDoes(store);
    store.Write("Config", "ComPort", "3");
    store.Write("Config", "Baudrate", "6");
    Require(store.LastWriteOk() && store.WriteProblem().empty(), "a scratch file takes the settings");
  }
  tqm::QtSettingsStore fresh(path);
  Require(fresh.Read("Config", "ComPort") == std::optional<std::string>("3"), "the stored port comes back");
  Require(fresh.Read("Config", "Baudrate") == std::optional<std::string>("6"), "the stored rate comes back");
  return 0;
}
