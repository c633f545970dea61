// The per-user settings store over QSettings: one store per application, sections as QSettings
// groups, every value kept as text.
#pragma once

#include <QSettings>
#include <QString>
#include <memory>

#include "console/host.h"

namespace tqm {

class QtSettingsStore : public ISettingsStore {
 public:
  // The system's own store for this program: the application is the executable's file name
  // without extension, no organisation. Needs a QCoreApplication.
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

 private:
  std::unique_ptr<QSettings> settings_;
  bool lastWriteOk_ = true;
};

}  // namespace tqm
