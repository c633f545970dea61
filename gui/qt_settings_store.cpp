#include "gui/qt_settings_store.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace tqm {
namespace {

QString Text(const std::string& s) { return QString::fromStdString(s); }

// An explicit place on every system: QSettings' own choice needs an organisation name, and
// without one it files the store under "Unknown Organization" on Linux and keeps nothing at all
// in the Windows registry.
std::unique_ptr<QSettings> OpenUserStore() {
#ifdef Q_OS_WIN
  return std::make_unique<QSettings>(QtSettingsStore::UserStorePath(), QSettings::NativeFormat);
#else
  return std::make_unique<QSettings>(QtSettingsStore::UserStorePath(), QSettings::IniFormat);
#endif
}

}  // namespace

QtSettingsStore::QtSettingsStore() : settings_(OpenUserStore()) { TakeOverOldStore(); }

QtSettingsStore::QtSettingsStore(const QString& iniPath)
    : settings_(std::make_unique<QSettings>(iniPath, QSettings::IniFormat)) {}

QtSettingsStore::~QtSettingsStore() = default;

// Not QCoreApplication::applicationName(): the program may set a display name there, while the
// store must stay where earlier runs of the same executable left it.
QString QtSettingsStore::ApplicationName() {
  return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

QString QtSettingsStore::UserStorePath() {
#ifdef Q_OS_WIN
  return QStringLiteral("HKEY_CURRENT_USER\\Software\\") + ApplicationName();
#else
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' +
         ApplicationName() + QStringLiteral(".conf");
#endif
}

QString QtSettingsStore::OldUserStorePath() {
#ifdef Q_OS_WIN
  return {};
#else
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/Unknown Organization/") + ApplicationName() + QStringLiteral(".conf");
#endif
}

// The user's last port and rate survive the move. The old file stays as it was: an older copy
// of the tool still started now and then keeps finding its own settings.
void QtSettingsStore::TakeOverOldStore() {
  const QString oldPath = OldUserStorePath();
  if (oldPath.isEmpty() || QFile::exists(UserStorePath()) || !QFile::exists(oldPath)) return;
  const QSettings old(oldPath, QSettings::IniFormat);
  for (const QString& key : old.allKeys()) settings_->setValue(key, old.value(key));
  settings_->sync();  // an unwritable place still serves the values from memory this run
}

std::optional<std::string> QtSettingsStore::Read(const std::string& section,
                                                 const std::string& key) {
  settings_->beginGroup(Text(section));
  const QVariant value = settings_->value(Text(key));
  settings_->endGroup();
  if (!value.isValid()) return std::nullopt;
  return value.toString().toStdString();
}

void QtSettingsStore::Write(const std::string& section, const std::string& key,
                            const std::string& value) {
  settings_->beginGroup(Text(section));
  settings_->setValue(Text(key), Text(value));
  settings_->endGroup();
  // Write through now: the store must hold the value even if the program is killed later, and
  // the status tells whether the location took it.
  settings_->sync();
  lastWriteOk_ = settings_->status() == QSettings::NoError;
}

}  // namespace tqm
