/*
 * Keeps commissioning events and a summary row per module in SQLite or PostgreSQL, reached through
 * one named Qt connection. Opening sets up that connection and then brings the schema up to date,
 * so it has to succeed before events are inserted, read or removed. Writes run between Begin() and
 * Commit() and are rolled back when a statement fails. The history's reads share one builder for
 * their conditions, and rows become events by column position. The database kind chosen at opening
 * decides later how transactions and the schema's key are written.
 */
#include "records/qt/sql_records.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <algorithm>
#include <atomic>

#include "texts/catalogue.h"

namespace tqm::records {
namespace {

// The schema, one list of statements per version; "%ID%" is the table's own key, the one text
// that differs between the two databases.
const std::vector<std::vector<const char*>>& Migrations() {
  // The number of lists is the version Migrate() aims at, and kSchemaVersion in the header states
  // the same number by hand. A database that has run a list never runs it again, so a schema
  // change goes into a new list at the end, not into an existing one.
  static const std::vector<std::vector<const char*>> steps{
      {
          "CREATE TABLE modules (hardware_id BIGINT PRIMARY KEY, model TEXT NOT NULL, first_seen_ms BIGINT NOT NULL,"
          " last_seen_ms BIGINT NOT NULL)",
          "CREATE TABLE events (id %ID%, uid TEXT NOT NULL UNIQUE, at_utc_ms BIGINT NOT NULL,"
          " utc_offset_min INTEGER NOT NULL, tool_version TEXT NOT NULL, host TEXT NOT NULL,"
          " operator_name TEXT NOT NULL, port TEXT NOT NULL, station INTEGER, model TEXT NOT NULL,"
          " hardware_id BIGINT, action TEXT NOT NULL, result TEXT NOT NULL, details TEXT NOT NULL)",
          "CREATE INDEX events_by_module ON events (hardware_id, at_utc_ms)",
          "CREATE INDEX events_by_time ON events (at_utc_ms)",
      },
      // Version 2: the history's station and action filters ("站", "操作", `history --station`)
      // read their own index, newest first, instead of every event of a plant's years.
      {
          "CREATE INDEX events_by_station ON events (station, at_utc_ms)",
          "CREATE INDEX events_by_action ON events (action, at_utc_ms)",
      },
  };
  return steps;
}

// The order is a contract: Insert() binds thirteen values in it, and EventOfRow() reads them back
// by position, from uid at 0 to details at 12. A new column has to be added in all three places.
constexpr const char* kColumns =
    "uid, at_utc_ms, utc_offset_min, tool_version, host, operator_name, port, station, model, hardware_id, action,"
    " result, details";

QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }

// An empty optional becomes a typed null, which is stored as SQL NULL; EventOfRow() turns it back
// into an empty optional.
QVariant Optional(const std::optional<std::int64_t>& value) {
  return value ? QVariant(static_cast<qlonglong>(*value)) : QVariant(QMetaType::fromType<qlonglong>());
}
QVariant Optional(const std::optional<int>& value) {
  return value ? QVariant(*value) : QVariant(QMetaType::fromType<int>());
}

// Qt keeps connection names for the whole process, and adding a name twice replaces the earlier
// connection. The counter is atomic because stores on different threads create their own
// SqlRecords.
QString NewConnectionName() {
  static std::atomic<int> counter{0};
  return QStringLiteral("tqm-records-%1").arg(++counter);
}

}  // namespace

SqlRecords::SqlRecords() : connection_(NewConnectionName()) {}

SqlRecords::~SqlRecords() { Close(); }

void SqlRecords::Close() {
  if (!QSqlDatabase::contains(connection_)) return;
  {
    // The handle lives in an inner block because removeDatabase() expects no QSqlDatabase copy to
    // be left in use. The false keeps database() from opening a closed connection just to close
    // it.
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    db.close();
  }
  QSqlDatabase::removeDatabase(connection_);
}

bool SqlRecords::IsOpen() const {
  return QSqlDatabase::contains(connection_) && QSqlDatabase::database(connection_, false).isOpen();
}

// The driver's text on one line (libpq's has line breaks and tabs): a status line and a
// single message on standard error stay one line.
bool SqlRecords::Fail(const QString& why) {
  error_ = Say(txt::kRecordsCannotStore, {shown_, S(why.simplified())});
  return false;
}

// Used while opening and migrating; Fail() serves the statements that run afterwards. Both return
// false so that a caller can report and leave in one line.
bool SqlRecords::FailOpen(const QString& why) {
  error_ = Say(txt::kRecordsCannotOpen, {shown_, S(why.simplified())});
  return false;
}

bool SqlRecords::Open(const RecordsTarget& target) {
  // A second Open() reuses the same connection name, so the earlier connection goes first.
  Close();
  error_.clear();
  postgres_ = target.kind == RecordsTarget::Kind::Postgres;
  shown_ = target.Shown();
  const QString driver = postgres_ ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE");
  // Asked before addDatabase(), so that a missing Qt plugin is reported by its driver name.
  if (!QSqlDatabase::isDriverAvailable(driver)) {
    error_ = Say(txt::kRecordsCannotOpen, {shown_, Say(txt::kRecordsNoDriver, {S(driver)})});
    return false;
  }
  QSqlDatabase db = QSqlDatabase::addDatabase(driver, connection_);
  if (postgres_) {
    db.setHostName(Q(target.host));
    db.setPort(target.port);
    db.setDatabaseName(Q(target.database));
    // With no user set, libpq falls back to its own default, such as PGUSER or the system's user
    // name.
    if (!target.user.empty()) db.setUserName(Q(target.user));
    db.setConnectOptions(Q(target.ConnectOptions()));
  } else {
    // The folder is made at the first use of the file, not when a program starts.
    QDir().mkpath(QFileInfo(Q(target.path)).absolutePath());
    db.setDatabaseName(Q(target.path));
    // Several programs write one file: a writer waits its turn (on the records' own thread).
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
  }
  if (!db.open()) return FailOpen(db.lastError().text());
  if (!postgres_) {
    // In WAL mode readers carry on while one program writes.
    QSqlQuery wal(db);
    if (!wal.exec(QStringLiteral("PRAGMA journal_mode=WAL"))) return FailOpen(wal.lastError().text());
  }
  // A failed migration leaves the connection open with error_ set; the worker in
  // ThreadedRecordStore calls Close() after such a failure.
  return Migrate();
}

bool SqlRecords::OpenToRead(const RecordsTarget& target) {
  // Only a file named by its path is checked; the other kinds go straight to Open(), which may
  // create the file. An earlier connection is closed here too, so that a refused target does not
  // leave the old one answering.
  if (target.kind == RecordsTarget::Kind::Sqlite && !QFileInfo::exists(Q(target.path))) {
    Close();
    error_ = Say(txt::kRecordsCannotOpen, {target.Shown(), Say(txt::kFileNotFound)});
    return false;
  }
  return Open(target);
}

// No version table, or one without rows (MAX gives NULL), counts as 0; nullopt means the query
// failed.
std::optional<int> SqlRecords::StoredVersion() {
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  if (!db.tables().contains(QStringLiteral("schema_version"))) return 0;
  QSqlQuery q(db);
  if (!q.exec(QStringLiteral("SELECT MAX(version) FROM schema_version")) || !q.next()) return std::nullopt;
  return q.value(0).isNull() ? 0 : q.value(0).toInt();
}

bool SqlRecords::Begin() {
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  if (postgres_) return db.transaction();
  // SQLite: take the write lock at once, so that a reader never has to become a writer.
  QSqlQuery q(db);
  // A plain BEGIN that reads first and writes later can be refused as busy without using the
  // timeout set in Open(). IMMEDIATE moves the wait to this statement.
  return q.exec(QStringLiteral("BEGIN IMMEDIATE"));
}

bool SqlRecords::Commit() {
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  if (postgres_) return db.commit();
  QSqlQuery q(db);
  return q.exec(QStringLiteral("COMMIT"));
}

void SqlRecords::Rollback() {
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  if (postgres_) {
    db.rollback();
    return;
  }
  QSqlQuery q(db);
  q.exec(QStringLiteral("ROLLBACK"));
}

// The version check, then (when older) every later step and the new version in one transaction,
// which other programs opening the same database at once wait for.
bool SqlRecords::Migrate() {
  const int newest = static_cast<int>(Migrations().size());
  // The usual case ends here without a write lock. Any other answer, a failed read included, goes
  // on to the locked part, which reads the version again.
  if (const auto stored = StoredVersion(); stored && *stored == newest) return true;
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  if (!Begin()) return FailOpen(db.lastError().text());
  QSqlQuery q(db);
  // Both databases undo schema statements too, so a step that fails leaves the old schema and
  // version in place.
  const auto abandon = [this, &q] {
    const QString why = q.lastError().text();
    Rollback();
    return FailOpen(why);
  };
  // Held until the transaction ends, by commit or rollback. It works before any table exists, but
  // only among programs that use the same number. SQLite needs none, since BEGIN IMMEDIATE already
  // holds the write lock.
  if (postgres_ && !q.exec(QStringLiteral("SELECT pg_advisory_xact_lock(4820028)"))) return abandon();
  if (!db.tables().contains(QStringLiteral("schema_version")) &&
      !q.exec(QStringLiteral("CREATE TABLE schema_version (version INTEGER NOT NULL)"))) {
    return abandon();
  }
  // Another program may have migrated while this one waited. If both first saw version 1, the
  // second now reads 2, runs no step, and commits without a change.
  if (!q.exec(QStringLiteral("SELECT MAX(version) FROM schema_version")) || !q.next()) return abandon();
  const int stored = q.value(0).isNull() ? 0 : q.value(0).toInt();
  if (stored > newest) {
    Rollback();
    error_ = Say(txt::kRecordsCannotOpen,
                 {shown_, Say(txt::kRecordsNewerSchema, {std::to_string(stored), std::to_string(newest)})});
    return false;
  }
  // Ids grow as rows are added; Oldest() relies on that for its order, and Prepared() for ordering
  // events of the same time.
  const QString key = postgres_ ? QStringLiteral("BIGSERIAL PRIMARY KEY") : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
  // Version n is reached by the list at index n - 1: a database at 1 runs only index 1, the two
  // later indexes, and an empty one runs both lists.
  for (int step = stored; step < newest; ++step) {
    for (const char* statement : Migrations()[static_cast<std::size_t>(step)]) {
      if (!q.exec(QString::fromLatin1(statement).replace(QStringLiteral("%ID%"), key))) return abandon();
    }
  }
  if (stored != newest) {
    // Replaces the old number, so the table keeps a single row.
    if (!q.exec(QStringLiteral("DELETE FROM schema_version"))) return abandon();
    q.prepare(QStringLiteral("INSERT INTO schema_version (version) VALUES (?)"));
    q.addBindValue(newest);
    if (!q.exec()) return abandon();
  }
  if (!Commit()) return abandon();
  return true;
}

// Sending the same events again changes nothing: the uid conflict skips the event, and the
// module's update arrives at the same values.
bool SqlRecords::Insert(const std::vector<RecordEvent>& events) {
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  if (!Begin()) return Fail(db.lastError().text());
  QSqlQuery q(db);
  const auto abandon = [this, &q] {
    const QString why = q.lastError().text();
    Rollback();
    return Fail(why);
  };
  if (!q.prepare(QStringLiteral("INSERT INTO events (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
                                " ON CONFLICT (uid) DO NOTHING").arg(QLatin1String(kColumns)))) {
    return abandon();
  }
  for (const RecordEvent& e : events) {
    // Values are bound by position in the order of kColumns. After exec() binding starts again at
    // the first placeholder, so one prepared statement serves the whole batch.
    for (const QVariant& v : {QVariant(Q(e.uid)), QVariant(static_cast<qlonglong>(e.utcMs)), QVariant(e.offsetMinutes),
                              QVariant(Q(e.toolVersion)), QVariant(Q(e.host)), QVariant(Q(e.operatorName)),
                              QVariant(Q(e.port)), Optional(e.station), QVariant(Q(e.model)), Optional(e.hardwareId),
                              QVariant(Q(e.action)), QVariant(Q(e.result)), QVariant(Q(e.details))}) {
      q.addBindValue(v);
    }
    if (!q.exec()) return abandon();
  }
  // The modules, in the order of their identifiers: two programs' transactions never wait for
  // each other in a circle.
  std::vector<const RecordEvent*> seen;
  for (const RecordEvent& e : events) {
    if (e.hardwareId) seen.push_back(&e);
  }
  // Stable, so events of one module keep their batch order; at equal times the later one's model
  // wins through the >= below.
  std::stable_sort(seen.begin(), seen.end(), [](const RecordEvent* a, const RecordEvent* b) { return *a->hardwareId < *b->hardwareId; });
  // Events may arrive out of order. With 1000 to 5000 stored, one at 3000 changes nothing, one at
  // 500 moves only first_seen_ms, and one at 6000 moves last_seen_ms and brings its model unless
  // that is empty. The comparisons see the row as it was before the update.
  if (!seen.empty() && !q.prepare(QStringLiteral(
          "INSERT INTO modules (hardware_id, model, first_seen_ms, last_seen_ms) VALUES (?, ?, ?, ?)"
          " ON CONFLICT (hardware_id) DO UPDATE SET"
          " model = CASE WHEN excluded.model <> '' AND excluded.last_seen_ms >= modules.last_seen_ms"
          " THEN excluded.model ELSE modules.model END,"
          " first_seen_ms = CASE WHEN excluded.first_seen_ms < modules.first_seen_ms"
          " THEN excluded.first_seen_ms ELSE modules.first_seen_ms END,"
          " last_seen_ms = CASE WHEN excluded.last_seen_ms > modules.last_seen_ms"
          " THEN excluded.last_seen_ms ELSE modules.last_seen_ms END"))) {
    return abandon();
  }
  for (const RecordEvent* e : seen) {
    q.addBindValue(static_cast<qlonglong>(*e->hardwareId));
    q.addBindValue(Q(e->model));
    // Bound twice: a new module is first and last seen at this event's time.
    q.addBindValue(static_cast<qlonglong>(e->utcMs));
    q.addBindValue(static_cast<qlonglong>(e->utcMs));
    if (!q.exec()) return abandon();
  }
  if (!Commit()) return abandon();
  return true;
}

std::optional<QSqlQuery> SqlRecords::Prepared(const RecordFilter& filter, bool paged) {
  error_.clear();
  // The conditions are fixed texts chosen by which filters are set; their values are bound.
  QString where;
  QVariantList values;
  // Keeps text and values in step: station 3 with action "write" gives " WHERE station = ? AND
  // action = ?" and the values 3, "write".
  const auto add = [&where, &values](const char* condition, const QVariant& value) {
    where += where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ");
    where += QLatin1String(condition);
    values.push_back(value);
  };
  if (filter.hardwareId) add("hardware_id = ?", static_cast<qlonglong>(*filter.hardwareId));
  if (filter.station) add("station = ?", *filter.station);
  if (filter.sinceUtcMs) add("at_utc_ms >= ?", static_cast<qlonglong>(*filter.sinceUtcMs));
  // The end is exclusive, so an event on the border of two adjoining periods shows in just one.
  if (filter.untilUtcMs) add("at_utc_ms < ?", static_cast<qlonglong>(*filter.untilUtcMs));
  // Recorder replaces NUL characters before storing, so the filter's text needs the same change to
  // match.
  if (!filter.action.empty()) add("action = ?", Q(WithoutNul(filter.action)));
  if (!filter.result.empty()) add("result = ?", Q(WithoutNul(filter.result)));
  QSqlQuery q(QSqlDatabase::database(connection_, false));
  // Pages are read once from front to back; QSqlQueryModel does not accept a forward-only query.
  q.setForwardOnly(paged);
  // The id settles the order of events with equal times; without it, pages cut by OFFSET could
  // repeat or skip some.
  if (!q.prepare(QStringLiteral("SELECT %1 FROM events%2 ORDER BY at_utc_ms DESC, id DESC%3")
                     .arg(QLatin1String(kColumns), where, paged ? QStringLiteral(" LIMIT ? OFFSET ?") : QString()))) {
    Fail(q.lastError().text());
    return std::nullopt;
  }
  for (const QVariant& v : values) q.addBindValue(v);
  return q;
}

std::optional<std::vector<RecordEvent>> SqlRecords::Events(const RecordFilter& filter, std::size_t offset,
                                                           std::size_t limit) {
  std::optional<QSqlQuery> q = Prepared(filter, true);
  if (!q) return std::nullopt;
  // These follow the filter's values, limit before offset as in the SQL: 50 and 100 give the 101st
  // to 150th newest.
  q->addBindValue(static_cast<qlonglong>(limit));
  q->addBindValue(static_cast<qlonglong>(offset));
  return Rows(*q);
}

// The query runs on this object's connection, so it must be gone before Close() or another Open()
// removes it.
std::optional<QSqlQuery> SqlRecords::Query(const RecordFilter& filter) { return Prepared(filter, false); }

RecordEvent SqlRecords::EventOfRow(const QSqlRecord& row) {
  RecordEvent e;
  const auto text = [&row](int i) { return S(row.value(i).toString()); };
  e.uid = text(0);
  e.utcMs = row.value(1).toLongLong();
  e.offsetMinutes = row.value(2).toInt();
  e.toolVersion = text(3);
  e.host = text(4);
  e.operatorName = text(5);
  e.port = text(6);
  // Checked for NULL first, since toInt() would turn a missing station into station 0.
  if (!row.value(7).isNull()) e.station = row.value(7).toInt();
  e.model = text(8);
  if (!row.value(9).isNull()) e.hardwareId = row.value(9).toLongLong();
  e.action = text(10);
  e.result = text(11);
  e.details = text(12);
  return e;
}

// No matching rows give an empty vector; nullopt means that the query could not be run.
std::optional<std::vector<RecordEvent>> SqlRecords::Rows(QSqlQuery& q) {
  if (!q.exec()) {
    Fail(q.lastError().text());
    return std::nullopt;
  }
  std::vector<RecordEvent> events;
  while (q.next()) events.push_back(EventOfRow(q.record()));
  return events;
}

std::optional<ModuleRecord> SqlRecords::Module(std::int64_t hardwareId) {
  // Cleared first, so that nullopt with an empty Error() means there is no such module.
  error_.clear();
  QSqlQuery q(QSqlDatabase::database(connection_, false));
  q.prepare(QStringLiteral("SELECT hardware_id, model, first_seen_ms, last_seen_ms FROM modules WHERE hardware_id = ?"));
  q.addBindValue(static_cast<qlonglong>(hardwareId));
  if (!q.exec()) {
    Fail(q.lastError().text());
    return std::nullopt;
  }
  if (!q.next()) return std::nullopt;
  return ModuleRecord{q.value(0).toLongLong(), S(q.value(1).toString()), q.value(2).toLongLong(), q.value(3).toLongLong()};
}

// Goes by insertion, not by utcMs, so a PC clock set back does not reorder the queue.
std::optional<std::vector<RecordEvent>> SqlRecords::Oldest(std::size_t limit) {
  QSqlQuery q(QSqlDatabase::database(connection_, false));
  q.setForwardOnly(true);
  q.prepare(QStringLiteral("SELECT %1 FROM events ORDER BY id LIMIT ?").arg(QLatin1String(kColumns)));
  q.addBindValue(static_cast<qlonglong>(limit));
  return Rows(q);
}

// A uid that is not there deletes nothing and is no error. The modules table is left as it is.
bool SqlRecords::Remove(const std::vector<std::string>& uids) {
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  if (!Begin()) return Fail(db.lastError().text());
  QSqlQuery q(db);
  q.prepare(QStringLiteral("DELETE FROM events WHERE uid = ?"));
  for (const std::string& uid : uids) {
    q.addBindValue(Q(uid));
    if (!q.exec()) {
      const QString why = q.lastError().text();
      Rollback();
      return Fail(why);
    }
  }
  return Commit() || Fail(db.lastError().text());
}

std::optional<std::size_t> SqlRecords::Count() {
  QSqlQuery q(QSqlDatabase::database(connection_, false));
  if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM events")) || !q.next()) {
    Fail(q.lastError().text());
    return std::nullopt;
  }
  return static_cast<std::size_t>(q.value(0).toLongLong());
}

}  // namespace tqm::records
