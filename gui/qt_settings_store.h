// The per-user settings store over QSettings: one store per application, sections as QSettings
// groups, every value kept as text.
#pragma once

#include <QSettings>
#include <QString>
#include <memory>

#include "console/host_interfaces.h"

namespace tqm {

class QtSettingsStore : public ISettingsStore {
 public:
  // The user's own store for this program, named after the executable (ApplicationName): on
  // Windows the registry key HKEY_CURRENT_USER\Software\<name>, elsewhere the file <name>.conf in
  // the user's configuration directory (~/.config/tqm4820.conf). A file that earlier versions
  // left in the old place (OldUserStorePath) gives its values once, while the new file does not
  // exist yet. Needs a QCoreApplication.
  QtSettingsStore();
  // An INI file at `iniPath`; tests use this to keep away from the user's own settings.
  explicit QtSettingsStore(const QString& iniPath);
  ~QtSettingsStore() override;

  std::optional<std::string> Read(const std::string& section, const std::string& key) override;
  // An unwritable store loses the write; LastWriteOk() tells.
  void Write(const std::string& section, const std::string& key, const std::string& value) override;

  bool LastWriteOk() const { return lastWriteOk_; }
  // The application name the store is kept under.
  static QString ApplicationName();
  // Where the user's store lives: the file, or on Windows the registry key.
  static QString UserStorePath();
  // Where earlier versions put the file (under "Unknown Organization"); empty on Windows, where
  // they stored nothing at all.
  static QString OldUserStorePath();

 private:
  void TakeOverOldStore();

  std::unique_ptr<QSettings> settings_;
  bool lastWriteOk_ = true;
};

}  // namespace tqm
