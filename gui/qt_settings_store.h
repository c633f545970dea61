// The per-user settings store over QSettings: one store per application, sections as QSettings
// groups, every value kept as text.
#pragma once

#include <QMap>
#include <QSettings>
#include <QString>
#include <memory>

#include "console/host_interfaces.h"

namespace tqm {

class QtSettingsStore : public ISettingsStore {
 public:
  // Settings files are a few hundred bytes; a larger one is damaged and left unread.
  static constexpr qint64 kFileLimit = 1024 * 1024;

  // The user's own store for this program, named after the executable (ApplicationName): on
  // Windows the registry key HKEY_CURRENT_USER\Software\<name>, elsewhere the file <name>.conf in
  // the user's configuration directory (~/.config/tqm4820.conf). A file that earlier versions
  // left in the old place (OldUserStorePath) gives its values once, while the new file does not
  // exist yet. Needs a QCoreApplication.
  QtSettingsStore();
  // An INI file at `iniPath`; tests use this to keep away from the user's own settings.
  explicit QtSettingsStore(const QString& iniPath);
  ~QtSettingsStore() override;

  // A settings file that is no regular file (a FIFO, a device, a folder) or is above kFileLimit
  // is never opened: the store starts empty, keeps values for this run only, and says why in
  // ReadProblem and at every write.
  std::optional<std::string> Read(const std::string& section, const std::string& key) override;
  // An unwritable store loses the write; LastWriteOk() and WriteProblem() tell.
  void Write(const std::string& section, const std::string& key, const std::string& value) override;
  std::string ReadProblem() const override { return readProblem_.toStdString(); }
  std::string WriteProblem() const override { return writeProblem_.toStdString(); }

  bool LastWriteOk() const { return writeProblem_.isEmpty(); }
  // The application name the store is kept under.
  static QString ApplicationName();
  // Where the user's store lives: the file, or on Windows the registry key.
  static QString UserStorePath();
  // Where earlier versions put the file (under "Unknown Organization"); empty on Windows, where
  // they stored nothing at all.
  static QString OldUserStorePath();

 private:
  void OpenFile(const QString& iniPath);
  void TakeOverOldStore();
  void Synced();

  std::unique_ptr<QSettings> settings_;  // null when the file is not to be touched
  QString path_;
  QString unusable_;              // why the file is not used; empty when it is
  QMap<QString, QString> kept_;   // this run's values while the file is not used
  QString readProblem_;
  QString writeProblem_;
};

}  // namespace tqm
