// A records file that another program holds locked holds nothing up: the store waits for the lock
// (SQLite's busy timeout, 10 s) on the records' thread while the event loop goes on, and the record
// it could not store goes into the spool when the program closes its records. On every platform,
// the Windows build under wine too.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>

#include "records/qt/qt_records.h"
#include "records/qt/sql_records.h"
#include "serial/qt/qt_runtime.h"

namespace tqm::records {
namespace {

RecordsTarget SqliteFile(const QString& path) {
  RecordsTarget target = RecordsTarget::Of(RecordsTarget::Kind::Sqlite);
  target.path = path.toStdString();
  return target;
}

// Another program's connection that holds the file's write lock while it lives.
class FileLocker {
 public:
  explicit FileLocker(const QString& path) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kName);
    db.setDatabaseName(path);
    locked_ = db.open() && QSqlQuery(db).exec(QStringLiteral("BEGIN EXCLUSIVE"));
  }
  ~FileLocker() {
    {
      QSqlDatabase db = QSqlDatabase::database(kName);
      QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
      db.close();
    }
    QSqlDatabase::removeDatabase(kName);
  }
  bool Locked() const { return locked_; }

 private:
  static inline const QString kName = QStringLiteral("another program");
  bool locked_ = false;
};

TEST(LockedRecordsFile, TheEventLoopGoesOnAndTheRecordGoesToTheSpool) {
  const QTemporaryDir folder;
  qputenv("TQM4820_RECORDS_DIR", folder.path().toLocal8Bit());
  const QString file = folder.filePath(QStringLiteral("records.sqlite"));
  {
    SqlRecords made;  // the file with its schema, as an earlier run left it
    ASSERT_TRUE(made.Open(SqliteFile(file))) << made.Error();
  }
  QtRuntime runtime;
  {
    QtRecords records(runtime, SqliteFile(file), SystemStamp("test", "operator"));
    const FileLocker locker(file);  // ends before the records: their thread's attempt then ends too
    ASSERT_TRUE(locker.Locked());

    // The event loop's beat while the store waits for the lock: no gap near the busy timeout.
    QElapsedTimer clock;
    clock.start();
    qint64 lastBeat = 0;
    qint64 longestGap = 0;
    QTimer beat;
    beat.setInterval(20);
    QObject::connect(&beat, &QTimer::timeout, [&] {
      longestGap = std::max(longestGap, clock.elapsed() - lastBeat);
      lastBeat = clock.elapsed();
    });
    beat.start();

    RecordEvent event;
    event.action = std::string(action::kReadAll);
    event.result = "ok";
    records.Records().Record(event);
    EXPECT_LT(clock.elapsed(), 1000) << "Record() waited for the lock";

    // A program's end: one second's patience, then what is not stored goes into the spool.
    bool closed = false;
    QEventLoop loop;
    records.Records().Close(1000, [&] {
      closed = true;
      loop.quit();
    });
    QTimer::singleShot(8000, &loop, &QEventLoop::quit);
    if (!closed) loop.exec();
    EXPECT_TRUE(closed);
    EXPECT_LT(longestGap, 500) << "the event loop stood still";
    EXPECT_EQ(records.Records().Pending(), 1u);
  }

  SqlRecords spool;
  ASSERT_TRUE(spool.Open(SqliteFile(QString::fromStdString(SpoolFileFor(SqliteFile(file)))))) << spool.Error();
  EXPECT_EQ(spool.Count().value_or(0), 1u);
}

}  // namespace
}  // namespace tqm::records
