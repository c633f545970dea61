#include "gui/qt_settings_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>

#include "files/files.h"

namespace tqm {
namespace {

QString Text(const std::string& s) { return QString::fromStdString(s); }
// A text in the chosen language (marked for lupdate with QT_TRANSLATE_NOOP).
QString U(const char* zh) { return QCoreApplication::translate("QtSettingsStore", zh); }

// Why a settings file must not be opened: reading a FIFO blocks the start, a device never
// ends, and QSettings holds a whole file in memory several times over. Empty when it may be.
QString Unusable(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists()) {
    // A link that loops or leads nowhere: QSettings would put a file in the link's place.
    const std::string link = files::NotRegularProblem(path.toStdString());
    return link.empty() ? QString() : U(QT_TRANSLATE_NOOP("QtSettingsStore", "是无法解析的符号链接 (%1)")).arg(QString::fromStdString(link));
  }
  if (!info.isFile()) return U(QT_TRANSLATE_NOOP("QtSettingsStore", "不是普通文件"));
  if (info.size() > QtSettingsStore::kFileLimit) return U(QT_TRANSLATE_NOOP("QtSettingsStore", "文件过大 (大于 1 MiB)"));
  return {};
}

#ifndef Q_OS_WIN
// QSettings only says that the location refused the write; this says how, as far as the file
// system tells (empty when it sees nothing wrong).
QString WriteFailure(const QString& path) {
  const QFileInfo file(path);
  const QFileInfo folder(file.absolutePath());
  if (file.isDir()) return U(QT_TRANSLATE_NOOP("QtSettingsStore", "该位置是一个文件夹"));
  if (!folder.exists()) return U(QT_TRANSLATE_NOOP("QtSettingsStore", "文件夹不存在"));
  if ((file.exists() && !file.isWritable()) || !folder.isWritable()) return U(QT_TRANSLATE_NOOP("QtSettingsStore", "没有写入权限"));
  const QStorageInfo disk(folder.absoluteFilePath());
  if (disk.isValid() && disk.isReadOnly()) return U(QT_TRANSLATE_NOOP("QtSettingsStore", "磁盘为只读"));
  if (disk.isValid() && disk.bytesAvailable() < 4096) return U(QT_TRANSLATE_NOOP("QtSettingsStore", "磁盘已满"));
  return {};
}
#endif

}  // namespace

// An explicit place on every system: QSettings' own choice needs an organisation name, and
// without one it files the store under "Unknown Organization" on Linux and keeps nothing at all
// in the Windows registry.
QtSettingsStore::QtSettingsStore() {
#ifdef Q_OS_WIN
  path_ = UserStorePath();
  settings_ = std::make_unique<QSettings>(path_, QSettings::NativeFormat);
#else
  OpenFile(UserStorePath());
#endif
  TakeOverOldStore();
}

QtSettingsStore::QtSettingsStore(const QString& iniPath) { OpenFile(iniPath); }

QtSettingsStore::~QtSettingsStore() = default;

void QtSettingsStore::OpenFile(const QString& iniPath) {
  path_ = iniPath;
  unusable_ = Unusable(iniPath);
  if (unusable_.isEmpty()) {
    settings_ = std::make_unique<QSettings>(iniPath, QSettings::IniFormat);
    return;
  }
  readProblem_ = U(QT_TRANSLATE_NOOP("QtSettingsStore", "设置文件%1, 未读取, 本次使用默认设置: %2")).arg(unusable_, QDir::toNativeSeparators(iniPath));
}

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
// of the tool still started now and then keeps finding its own settings. An old file that is
// no regular file or too large is left unread, like the new one.
void QtSettingsStore::TakeOverOldStore() {
  const QString oldPath = OldUserStorePath();
  if (settings_ == nullptr || oldPath.isEmpty() || QFile::exists(UserStorePath()) || !QFile::exists(oldPath) ||
      !Unusable(oldPath).isEmpty()) {
    return;
  }
  const QSettings old(oldPath, QSettings::IniFormat);
  for (const QString& key : old.allKeys()) settings_->setValue(key, old.value(key));
  Synced();  // an unwritable place still serves the values from memory this run
}

std::optional<std::string> QtSettingsStore::Read(const std::string& section,
                                                 const std::string& key) {
  if (settings_ == nullptr) {
    const auto it = kept_.find(Text(section) + u'/' + Text(key));
    if (it == kept_.end()) return std::nullopt;
    return it->toStdString();
  }
  settings_->beginGroup(Text(section));
  const QVariant value = settings_->value(Text(key));
  settings_->endGroup();
  if (!value.isValid()) return std::nullopt;
  return value.toString().toStdString();
}

void QtSettingsStore::Write(const std::string& section, const std::string& key,
                            const std::string& value) {
  if (settings_ == nullptr) {
    kept_[Text(section) + u'/' + Text(key)] = Text(value);
    writeProblem_ = U(QT_TRANSLATE_NOOP("QtSettingsStore", "%1: 设置文件%2")).arg(QDir::toNativeSeparators(path_), unusable_);
    return;
  }
  settings_->beginGroup(Text(section));
  settings_->setValue(Text(key), Text(value));
  settings_->endGroup();
  Synced();
}

// Write through now: the store must hold the value even if the program is killed later, and
// the status tells whether the location took it.
void QtSettingsStore::Synced() {
  settings_->sync();
  writeProblem_.clear();
  const QSettings::Status status = settings_->status();
  if (status == QSettings::NoError) return;
#ifdef Q_OS_WIN
  if (status == QSettings::AccessError) writeProblem_ = QDir::toNativeSeparators(path_) + U(QT_TRANSLATE_NOOP("QtSettingsStore", ": 写入失败"));
#else
  // QSettings keeps the first error it met: a file it read around damage in (FormatError) says
  // nothing about this write, which the file system's state then tells.
  const QString why = WriteFailure(path_);
  if (status == QSettings::AccessError || !why.isEmpty()) {
    writeProblem_ = QDir::toNativeSeparators(path_) + U(": ") + (why.isEmpty() ? U(QT_TRANSLATE_NOOP("QtSettingsStore", "写入失败")) : why);
  }
#endif
}

}  // namespace tqm
