// The records' database through the real Qt SQL drivers, the same cases on a SQLite file in a
// temporary folder and on a PostgreSQL server of the test program's own: every field of every
// action kind kept as given, an event stored once however often it is sent, the history's
// filters, a first-version database migrated forward with nothing lost, a migration failing midway
// leaving the old version and its data as they were, a newer schema refused with both versions
// named, and hostile text kept as text.
#include <gtest/gtest.h>

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <string>
#include <variant>
#include <vector>

#include "records/qt/sql_records.h"
#include "records/records_target.h"
#include "tests/support/pg_server.h"

namespace tqm::records {
namespace {

using test::PgServer;

// Runs the same cases against SQLite and PostgreSQL: each Backend value becomes a URL in SetUp(),
// and Target() parses that URL anew for every connection. A case can therefore close one
// SqlRecords and open another, or look in through Raw(), and still reach the same database. Raw()
// prepares and inspects tables without the store's own code, so a mistake in the store cannot hide
// itself. Each case starts on its own database, which is why the expected counts are absolute.
enum class Backend { Sqlite, Postgres };

class RecordsSql : public ::testing::TestWithParam<Backend> {
 protected:
  // GTEST_SKIP() returns from here and keeps the test body from running, so without a server the
  // PostgreSQL half is reported as skipped, not failed.
  void SetUp() override {
    if (GetParam() == Backend::Postgres) {
      PgServer* server = PgServer::Shared();
      if (server == nullptr) GTEST_SKIP() << test::NoPostgres();
      url_ = server->Url(server->NewDatabase());
    } else {
      ASSERT_TRUE(folder_.isValid());
      url_ = "sqlite:" + folder_.filePath(QStringLiteral("records.sqlite")).toStdString();
    }
  }
  // std::get throws if the URL was parsed into an error instead of a target, which ends the case
  // at once.
  RecordsTarget Target() const { return std::get<RecordsTarget>(ParseRecordsTarget(url_)); }
  bool Postgres() const { return GetParam() == Backend::Postgres; }
  // Runs `statements` on a plain connection of the test's own, outside the tool's schema code;
  // the first value of the last one's first row.
  QVariant Raw(const std::vector<QString>& statements) {
    const RecordsTarget t = Target();
    QVariant value;
    {
      // The handle and the query live in an inner block because Qt wants no copy of a connection
      // left when removeDatabase() is called on its name.
      QSqlDatabase db = QSqlDatabase::addDatabase(Postgres() ? "QPSQL" : "QSQLITE", "side");
      db.setDatabaseName(QString::fromStdString(Postgres() ? t.database : t.path));
      db.setHostName(QString::fromStdString(t.host));
      db.setUserName(QString::fromStdString(t.user));
      EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
      QSqlQuery q(db);
      // A failed statement is reported, but the ones after it still run.
      for (const QString& statement : statements) EXPECT_TRUE(q.exec(statement)) << statement.toStdString();
      // After a statement that is not a SELECT, or a SELECT without rows, the value stays an
      // invalid QVariant, which toInt() reads as 0.
      if (q.isSelect() && q.next()) value = q.value(0);
      q.finish();
      db.close();
    }
    // Frees the name "side", which the next Raw() call registers again.
    QSqlDatabase::removeDatabase("side");
    return value;
  }
  void Exec(const QString& statement) { Raw({statement}); }
  // The database as the tool's first schema left it, with two events and their module.
  void VersionOneWithEvents() {
    const QString key = Postgres() ? "BIGSERIAL PRIMARY KEY" : "INTEGER PRIMARY KEY AUTOINCREMENT";
    // The 1 in schema_version makes Open() take the migration path. Both events are at station 5,
    // one second apart; v1-b has a NULL hardware_id, so modules holds one row and its first and
    // last times are both v1-a's.
    Raw({"CREATE TABLE schema_version (version INTEGER NOT NULL)", "INSERT INTO schema_version (version) VALUES (1)",
         "CREATE TABLE modules (hardware_id BIGINT PRIMARY KEY, model TEXT NOT NULL, first_seen_ms BIGINT NOT NULL,"
         " last_seen_ms BIGINT NOT NULL)",
         "CREATE TABLE events (id " + key + ", uid TEXT NOT NULL UNIQUE, at_utc_ms BIGINT NOT NULL,"
         " utc_offset_min INTEGER NOT NULL, tool_version TEXT NOT NULL, host TEXT NOT NULL,"
         " operator_name TEXT NOT NULL, port TEXT NOT NULL, station INTEGER, model TEXT NOT NULL,"
         " hardware_id BIGINT, action TEXT NOT NULL, result TEXT NOT NULL, details TEXT NOT NULL)",
         "CREATE INDEX events_by_module ON events (hardware_id, at_utc_ms)",
         "CREATE INDEX events_by_time ON events (at_utc_ms)",
         "INSERT INTO events (uid, at_utc_ms, utc_offset_min, tool_version, host, operator_name, port, station, model,"
         " hardware_id, action, result, details) VALUES"
         " ('v1-a', 1780000000000, 480, '1.0.0', 'pc', '张工', 'COM3', 5, 'TQM4820K', 2571, 'read_all', 'ok', '{}'),"
         " ('v1-b', 1780000001000, 480, '1.0.0', 'pc', '张工', 'COM3', 5, 'TQM4820K', NULL, 'restart', 'ok', '{}')",
         "INSERT INTO modules VALUES (2571, 'TQM4820K', 1780000000000, 1780000000000)"});
  }
  bool HasIndex(const char* name) {
    // The SQLite catalogue lists tables and indexes together, so the type condition keeps a table
    // of the same name from counting as the index.
    const QString look = Postgres() ? "SELECT COUNT(*) FROM pg_indexes WHERE indexname = '%1'"
                                    : "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = '%1'";
    return Raw({look.arg(QLatin1String(name))}).toInt() == 1;
  }
  std::vector<std::string> Uids(SqlRecords& db) {
    std::vector<std::string> uids;
    // Keeps the order Events() gives, newest first. A failed read yields an empty list, so a
    // comparison with expected uids fails instead of crashing.
    for (const RecordEvent& e : db.Events({}, 0, 100).value_or(std::vector<RecordEvent>{})) uids.push_back(e.uid);
    return uids;
  }

  QTemporaryDir folder_;
  std::string url_;
};

// The uid is made of action and time only: two calls with the same pair count as the same event,
// even if module or station differ.
RecordEvent Event(std::string_view action, std::int64_t at, std::optional<std::int64_t> id, int station) {
  RecordEvent e;
  e.uid = std::string(action) + "-" + std::to_string(at);
  e.utcMs = at;
  e.offsetMinutes = 480;
  e.toolVersion = "1.1.0";
  e.host = "bench-pc";
  e.operatorName = "张工";
  e.port = "/dev/ttyUSB0";
  e.station = station;
  e.model = "TQM4820K";
  e.hardwareId = id;
  e.action = std::string(action);
  e.result = "ok";
  e.details = R"({"settings":[{"name":"ch1.offset","written":-12.5,"read_back":-12.5,"verified":true}]})";
  return e;
}

TEST_P(RecordsSql, EveryActionKindKeepsEveryFieldAndTheHistoryFilters) {
  SqlRecords db;
  ASSERT_TRUE(db.Open(Target())) << db.Error();
  EXPECT_EQ(db.StoredVersion(), SqlRecords::kSchemaVersion);
  const std::vector<std::string_view> kinds{action::kReadAll, action::kWrite,    action::kApply,
                                            action::kBatchStation, action::kSurvey, action::kAssignAddress,
                                            action::kRestart, action::kResetLine};
  std::vector<RecordEvent> events;
  // Even positions get module 2571 and odd ones none; stations run 1, 2, 3, 1, 2, 3, 1, 2. The
  // filter counts below follow from this pattern.
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    events.push_back(Event(kinds[i], 1'790'000'000'000 + static_cast<std::int64_t>(i) * 1000,
                           i % 2 == 0 ? std::optional<std::int64_t>(2571) : std::nullopt, static_cast<int>(i % 3) + 1));
  }
  // A missing station must come back as missing, not as 0.
  events[1].station.reset();
  events[2].result = "differs";
  ASSERT_TRUE(db.Insert(events)) << db.Error();

  const auto all = db.Events({}, 0, 100);
  ASSERT_TRUE(all) << db.Error();
  ASSERT_EQ(all->size(), kinds.size());
  // Events() returns the newest first, so the event inserted at 0 is found at 7 and the one at 7
  // at 0.
  for (std::size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ((*all)[kinds.size() - 1 - i], events[i]) << kinds[i];

  RecordFilter byModule;
  byModule.hardwareId = 2571;
  // Positions 0, 2, 4 and 6 carry the identifier.
  EXPECT_EQ(db.Events(byModule, 0, 100)->size(), 4u);
  RecordFilter byStation;
  byStation.station = 2;
  // Positions 1, 4 and 7 were given station 2, and position 1 lost it above.
  EXPECT_EQ(db.Events(byStation, 0, 100)->size(), 2u);  // the write's station is not known
  RecordFilter since;
  // This is exactly the restart event's time (position 6), so the lower bound has to be inclusive.
  // The reset at position 7 is also late enough and is dropped by the action.
  since.sinceUtcMs = 1'790'000'006'000;
  since.action = std::string(action::kRestart);
  EXPECT_EQ(db.Events(since, 0, 100)->size(), 1u);
  RecordFilter differs;
  differs.result = "differs";
  EXPECT_EQ(db.Events(differs, 0, 100)->front().action, action::kApply);
  EXPECT_EQ(db.Events({}, 6, 100)->size(), 2u);  // a page further on

  const auto module = db.Module(2571);
  ASSERT_TRUE(module);
  EXPECT_EQ(module->model, "TQM4820K");
  EXPECT_EQ(module->firstSeenUtcMs, 1'790'000'000'000);
  // The newest event, one second later, has no identifier and so must not move the module's last
  // time.
  EXPECT_EQ(module->lastSeenUtcMs, 1'790'000'006'000);
  EXPECT_FALSE(db.Module(9));
}

TEST_P(RecordsSql, AnEventSentAgainIsStoredOnce) {
  SqlRecords db;
  ASSERT_TRUE(db.Open(Target())) << db.Error();
  const RecordEvent e = Event(action::kWrite, 1'790'000'000'000, 7, 1);
  ASSERT_TRUE(db.Insert({e}));
  // The repeated event shares a batch with a new one: the duplicate must neither fail the batch
  // nor keep the new event out, which gives two rows.
  ASSERT_TRUE(db.Insert({e, Event(action::kRestart, 1'790'000'001'000, 7, 1)}));
  EXPECT_EQ(db.Count(), 2u);
  ASSERT_TRUE(db.Remove({e.uid}));
  EXPECT_EQ(db.Oldest(10)->front().action, action::kRestart);
}

TEST_P(RecordsSql, ANewerSchemaIsRefusedNamingBothVersions) {
  {
    SqlRecords made;
    ASSERT_TRUE(made.Open(Target())) << made.Error();
  }
  // Any number above kSchemaVersion would do; if the schema ever reaches 7, this one must be
  // raised.
  Exec(QStringLiteral("UPDATE schema_version SET version = 7"));
  SqlRecords db;
  EXPECT_FALSE(db.Open(Target()));
  EXPECT_NE(db.Error().find("第 7 版"), std::string::npos) << db.Error();
  EXPECT_NE(db.Error().find("第 " + std::to_string(SqlRecords::kSchemaVersion) + " 版"), std::string::npos) << db.Error();
}

TEST_P(RecordsSql, AVersionOneDatabaseIsMigratedForwardWithNothingLost) {
  // Has to come before Open(), which would otherwise find an empty database and have nothing to
  // migrate.
  VersionOneWithEvents();
  SqlRecords db;
  ASSERT_TRUE(db.Open(Target())) << db.Error();
  // Written as a number, unlike the check against kSchemaVersion in the first case, so a new
  // schema version has to change it here and in the failing migration below.
  EXPECT_EQ(db.StoredVersion(), 2);
  EXPECT_TRUE(HasIndex("events_by_station"));
  EXPECT_TRUE(HasIndex("events_by_action"));
  // The version row is replaced, not joined by a second one.
  EXPECT_EQ(Raw({"SELECT COUNT(*) FROM schema_version"}).toInt(), 1);
  const auto events = db.Events({}, 0, 100);
  ASSERT_TRUE(events) << db.Error();
  ASSERT_EQ(events->size(), 2u);
  // The last entry is the older event, v1-a; the first is v1-b, whose NULL identifier must stay
  // empty.
  EXPECT_EQ(events->back().operatorName, "张工");
  EXPECT_EQ(events->back().hardwareId, 2571);
  EXPECT_FALSE(events->front().hardwareId);
  EXPECT_EQ(db.Module(2571)->firstSeenUtcMs, 1'780'000'000'000);
  // The migrated table takes new events after the old ones, and the new index finds them.
  ASSERT_TRUE(db.Insert({Event(action::kWrite, 1'790'000'000'000, 2571, 5)})) << db.Error();
  RecordFilter byStation;
  byStation.station = 5;
  // Two migrated events at station 5 and the new one.
  EXPECT_EQ(db.Events(byStation, 0, 100)->size(), 3u);
  EXPECT_EQ(db.Oldest(1)->front().uid, "v1-a");
}

TEST_P(RecordsSql, AMigrationThatFailsMidwayLeavesVersionOneAndItsDataUntouched) {
  VersionOneWithEvents();
  // Tables and indexes share one set of names in both databases, so creating the index of this
  // name fails.
  Exec(QStringLiteral("CREATE TABLE events_by_action (x INTEGER)"));  // in the way of the second step
  {
    SqlRecords db;
    EXPECT_FALSE(db.Open(Target()));
    EXPECT_NE(db.Error().find("events_by_action"), std::string::npos) << db.Error();
  }
  // MAX would also show a version 2 row added beside the old one.
  EXPECT_EQ(Raw({"SELECT MAX(version) FROM schema_version"}).toInt(), 1);
  EXPECT_FALSE(HasIndex("events_by_station"));  // the first step was undone with the second
  EXPECT_EQ(Raw({"SELECT COUNT(*) FROM events"}).toInt(), 2);
  EXPECT_EQ(Raw({"SELECT COUNT(*) FROM modules"}).toInt(), 1);
  // With the obstacle gone, the same database must migrate on the next Open(), so the failed
  // attempt left nothing that blocks another.
  Exec(QStringLiteral("DROP TABLE events_by_action"));
  SqlRecords db;
  ASSERT_TRUE(db.Open(Target())) << db.Error();
  EXPECT_EQ(db.StoredVersion(), 2);
  EXPECT_EQ(Uids(db), (std::vector<std::string>{"v1-b", "v1-a"}));
}

TEST_P(RecordsSql, HostileTextInEveryFieldIsKeptAsText) {
  SqlRecords db;
  ASSERT_TRUE(db.Open(Target())) << db.Error();
  // The NUL is appended as a char because a string built from a literal would end at it.
  const std::string hostile = std::string("x'); DROP TABLE events; -- \"quoted\" \\ ") + '\0' + " end";
  // The three bytes are U+2400, the visible symbol for NUL, in UTF-8; this text is thus two bytes
  // longer than the hostile one.
  const std::string shown = "x'); DROP TABLE events; -- \"quoted\" \\ \xE2\x90\x80 end";
  RecordEvent e = Event(action::kWrite, 1'790'000'000'000, 1, 1);
  for (std::string* field : {&e.toolVersion, &e.host, &e.operatorName, &e.port, &e.model, &e.action, &e.result}) {
    *field = hostile;
  }
  // The hostile part follows 1,048,576 letters, so a value cut short would show in the size check.
  e.details = std::string(1 << 20, 'a') + hostile;
  // The caller replaces the NULs before Insert(); PostgreSQL text cannot hold them.
  ASSERT_TRUE(db.Insert({WithoutNul(e)})) << db.Error();
  const auto back = db.Events({}, 0, 10);
  ASSERT_TRUE(back) << db.Error();
  ASSERT_EQ(back->size(), 1u);
  EXPECT_EQ(back->front().operatorName, shown);
  EXPECT_EQ(back->front().action, shown);
  EXPECT_EQ(back->front().details.size(), (1u << 20) + shown.size());
  RecordFilter byAction;
  for (const std::string& typed : {hostile, shown}) {  // a filter's NUL is shown as the stored one
    byAction.action = typed;
    const auto found = db.Events(byAction, 0, 10);
    ASSERT_TRUE(found) << db.Error();
    EXPECT_EQ(found->size(), 1u);
  }
}

// libpq's multi-line text comes as one line: the status line and the command line's message.
TEST(RecordsServer, AServerThatRefusesIsNamedOnOneLine) {
  if (!QSqlDatabase::isDriverAvailable("QPSQL")) GTEST_SKIP() << "no QPSQL driver";
  SqlRecords db;
  // Port 1 on the local machine normally has no listener, so the connection is refused quickly and
  // no server is needed.
  EXPECT_FALSE(db.Open(std::get<RecordsTarget>(ParseRecordsTarget("postgresql://tqm@127.0.0.1:1/records"))));
  EXPECT_NE(db.Error().find("postgresql://tqm@127.0.0.1:1/records"), std::string::npos) << db.Error();
  EXPECT_EQ(db.Error().find_first_of("\n\t"), std::string::npos) << db.Error();
}

// The lambda's text becomes the end of each test's name. Names must be unique within the suite, so
// a third backend needs its own branch.
INSTANTIATE_TEST_SUITE_P(Drivers, RecordsSql, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& p) { return p.param == Backend::Sqlite ? "Sqlite" : "Postgres"; });

}  // namespace
}  // namespace tqm::records
