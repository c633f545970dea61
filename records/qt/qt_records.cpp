/*
 * Settles where records and their spool live, and builds the recorder on top of them. A target is
 * first resolved to a concrete path, from which the spool's file name follows; QtRecords then
 * joins store, spool and recorder. The spool opens its database on first use, through Ready, which
 * its other methods go through before touching the database.
 */
#include "records/qt/qt_records.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QStandardPaths>
#include <QSysInfo>

#include "records/qt/threaded_store.h"

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

namespace tqm::records {

std::string RecordsFolder() {
  // TQM4820_RECORDS_DIR names another folder (a portable copy's, a test's own).
  if (const QString chosen = qEnvironmentVariable("TQM4820_RECORDS_DIR"); !chosen.isEmpty()) {
    return QDir::toNativeSeparators(chosen).toStdString();
  }
  // The window's name picks the folder: the command line keeps its records in the same file.
  const QString own = QCoreApplication::applicationName();
  // AppDataLocation has the application name in its path, so the name is swapped for the lookup.
  // It is global to the program and must be put back straight after.
  QCoreApplication::setApplicationName(QStringLiteral("tqm4820"));
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  QCoreApplication::setApplicationName(own);
  return QDir::toNativeSeparators(folder).toStdString();
}

std::string DefaultRecordsFile() { return QDir(QString::fromStdString(RecordsFolder())).filePath(QStringLiteral("records.sqlite")).toStdString(); }
std::string SpoolFile() { return QDir(QString::fromStdString(RecordsFolder())).filePath(QStringLiteral("records-spool.sqlite")).toStdString(); }

// Only the path changes and the kind stays Default, so resolving a target a second time gives the
// same result. SpoolFileFor relies on this when QtRecords hands it a resolved one.
RecordsTarget Resolved(RecordsTarget target) {
  if (target.kind == RecordsTarget::Kind::Default) target.path = DefaultRecordsFile();
  return target;
}

std::string SpoolFileFor(const RecordsTarget& target) {
  const RecordsTarget resolved = Resolved(target);
  QString database;
  if (resolved.kind == RecordsTarget::Kind::Postgres) {
    // The server and database, whatever the TLS mode of the moment.
    database = QStringLiteral("postgresql://%1@%2:%3/%4")
                   .arg(QString::fromStdString(resolved.user), QString::fromStdString(resolved.host))
                   .arg(resolved.port)
                   .arg(QString::fromStdString(resolved.database));
  } else {
    const QString file = QFileInfo(QString::fromStdString(resolved.path)).absoluteFilePath();
    // Both sides are made absolute, so a target that names the default file by a relative path
    // still shares its spool.
    if (file == QFileInfo(QString::fromStdString(DefaultRecordsFile())).absoluteFilePath()) return SpoolFile();
    database = QStringLiteral("sqlite:") + file;
  }
  // The first 16 hex digits stand for 8 bytes of the hash. Any change to the address text above
  // gives another file name, and events waiting under the old name would no longer be found.
  const QString digest = QString::fromLatin1(QCryptographicHash::hash(database.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
  return QDir(QString::fromStdString(RecordsFolder())).filePath(QStringLiteral("records-spool-%1.sqlite").arg(digest)).toStdString();
}

std::string LoginName() {
  // The first variable that is not empty wins, in this order.
  for (const char* name : {"USER", "USERNAME", "LOGNAME"}) {
    const QString value = qEnvironmentVariable(name);
    if (!value.isEmpty()) return value.toStdString();
  }
#ifdef Q_OS_UNIX
  // A service or a scheduled job may run without them: the account the program runs as.
  if (const passwd* account = ::getpwuid(::geteuid()); account != nullptr && account->pw_name != nullptr) {
    return account->pw_name;
  }
#endif
  return QDir::home().dirName().toStdString();  // the home folder is named for the user
}

RecorderStamp SystemStamp(std::string toolVersion, std::string operatorName) {
  RecorderStamp stamp;
  stamp.toolVersion = std::move(toolVersion);
  stamp.host = QSysInfo::machineHostName().toStdString();
  stamp.operatorName = std::move(operatorName);
  // Clock and offset are functions, read anew at each call, so a change to or from summer time
  // during a run is followed. An offset of 7200 seconds gives 120 minutes.
  stamp.utcMs = [] { return QDateTime::currentMSecsSinceEpoch(); };
  stamp.offsetMinutes = [] { return QDateTime::currentDateTime().offsetFromUtc() / 60; };
  return stamp;
}

bool PostgresAvailable() { return QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")); }

SqlRecordSpool::SqlRecordSpool(std::string path) : path_(std::move(path)) {}

// Does nothing when the database is open already, and writes to reason only on failure.
bool SqlRecordSpool::Ready(std::string& reason) {
  if (db_.IsOpen()) return true;
  // SQLite creates a missing file but not a missing folder, so the folder has to come first.
  QDir().mkpath(QFileInfo(QString::fromStdString(path_)).absolutePath());
  RecordsTarget target = RecordsTarget::Of(RecordsTarget::Kind::Sqlite);
  target.path = path_;
  if (db_.Open(target)) return true;
  reason = db_.Error();
  return false;
}

bool SqlRecordSpool::Add(const std::vector<RecordEvent>& events, std::string& reason) {
  if (!Ready(reason)) return false;
  if (db_.Insert(events)) return true;
  reason = db_.Error();
  // Closing makes the next Ready open the file afresh; the error text is taken before that.
  db_.Close();
  return false;
}

std::optional<std::vector<RecordEvent>> SqlRecordSpool::Oldest(std::size_t limit, std::string& reason) {
  if (!Ready(reason)) return std::nullopt;
  auto events = db_.Oldest(limit);
  if (!events) reason = db_.Error();
  return events;
}

bool SqlRecordSpool::Remove(const std::vector<std::string>& uids, std::string& reason) {
  if (!Ready(reason)) return false;
  if (db_.Remove(uids)) return true;
  reason = db_.Error();
  return false;
}

// A failure to open or to count also gives 0, and its reason is not passed on.
std::size_t SqlRecordSpool::Count() {
  // A spool that was never written holds nothing: no file is made just to count.
  if (!db_.IsOpen() && !QFileInfo::exists(QString::fromStdString(path_))) return 0;
  std::string reason;
  if (!Ready(reason)) return 0;
  return db_.Count().value_or(0);
}

// The recorder is built last because it is handed the store by reference and the spool as a bare
// pointer, both owned here.
QtRecords::QtRecords(IRuntime& runtime, const RecordsTarget& target, RecorderStamp stamp)
    : target_(Resolved(target)) {
  store_ = std::make_unique<ThreadedRecordStore>(target_);
  spool_ = std::make_unique<SqlRecordSpool>(SpoolFileFor(target_));
  recorder_ = std::make_unique<Recorder>(runtime, *store_, spool_.get(), std::move(stamp));
}

QtRecords::~QtRecords() {
  // The recorder goes first, while the store and spool it was given still exist. The store
  // follows, and the spool outlives both, as it goes only with the members.
  recorder_.reset();
  store_.reset();
}

}  // namespace tqm::records
