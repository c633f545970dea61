#include "console/qt/qt_settings_store.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace tqm {
namespace {

QString Text(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

QtSettingsStore::QtSettingsStore()
    : settings_(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                            QString(), ApplicationName())) {}

QtSettingsStore::QtSettingsStore(const QString& iniPath)
    : settings_(std::make_unique<QSettings>(iniPath, QSettings::IniFormat)) {}

QtSettingsStore::~QtSettingsStore() = default;

// Not QCoreApplication::applicationName(): the program may set a display name there, while the
// store must stay where earlier runs of the same executable left it.
QString QtSettingsStore::ApplicationName() {
  return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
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
