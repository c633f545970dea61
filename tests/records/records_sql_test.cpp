// The records' database through the real Qt SQL drivers, the same cases on a SQLite file in a
// temporary folder and on a PostgreSQL server of the test program's own: every field of every
// action kind kept as given, an event stored once however often it is sent, the history's
// filters, a newer schema refused with both versions named, and hostile text kept as text.
#include <gtest/gtest.h>

#include <QDir>
#include <QSqlDatabase>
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

enum class Backend { Sqlite, Postgres };

class RecordsSql : public ::testing::TestWithParam<Backend> {
 protected:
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
  RecordsTarget Target() const { return std::get<RecordsTarget>(ParseRecordsTarget(url_)); }
  // Runs `statement` on its own connection (the test's view of the database).
  void Exec(const QString& statement) {
    SqlRecords side;
    ASSERT_TRUE(side.Open(Target())) << side.Error();
    const RecordsTarget t = Target();
    QSqlDatabase db = QSqlDatabase::addDatabase(t.kind == RecordsTarget::Kind::Postgres ? "QPSQL" : "QSQLITE", "side");
    db.setDatabaseName(QString::fromStdString(t.kind == RecordsTarget::Kind::Postgres ? t.database : t.path));
    db.setHostName(QString::fromStdString(t.host));
    db.setUserName(QString::fromStdString(t.user));
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    EXPECT_TRUE(q.exec(statement));
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("side");
  }

  QTemporaryDir folder_;
  std::string url_;
};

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
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    events.push_back(Event(kinds[i], 1'790'000'000'000 + static_cast<std::int64_t>(i) * 1000,
                           i % 2 == 0 ? std::optional<std::int64_t>(2571) : std::nullopt, static_cast<int>(i % 3) + 1));
  }
  events[1].station.reset();
  events[2].result = "differs";
  ASSERT_TRUE(db.Insert(events)) << db.Error();

  const auto all = db.Events({}, 0, 100);
  ASSERT_TRUE(all) << db.Error();
  ASSERT_EQ(all->size(), kinds.size());
  for (std::size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ((*all)[kinds.size() - 1 - i], events[i]) << kinds[i];

  RecordFilter byModule;
  byModule.hardwareId = 2571;
  EXPECT_EQ(db.Events(byModule, 0, 100)->size(), 4u);
  RecordFilter byStation;
  byStation.station = 2;
  EXPECT_EQ(db.Events(byStation, 0, 100)->size(), 2u);  // the write's station is not known
  RecordFilter since;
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
  EXPECT_EQ(module->lastSeenUtcMs, 1'790'000'006'000);
  EXPECT_FALSE(db.Module(9));
}

TEST_P(RecordsSql, AnEventSentAgainIsStoredOnce) {
  SqlRecords db;
  ASSERT_TRUE(db.Open(Target())) << db.Error();
  const RecordEvent e = Event(action::kWrite, 1'790'000'000'000, 7, 1);
  ASSERT_TRUE(db.Insert({e}));
  ASSERT_TRUE(db.Insert({e, Event(action::kRestart, 1'790'000'001'000, 7, 1)}));
  EXPECT_EQ(db.Count(), 2u);
  ASSERT_TRUE(db.Remove({e.uid}));
  EXPECT_EQ(db.Oldest(10)->front().action, action::kRestart);
}

TEST_P(RecordsSql, ANewerSchemaIsRefusedNamingBothVersions) {
  Exec(QStringLiteral("UPDATE schema_version SET version = 7"));
  SqlRecords db;
  EXPECT_FALSE(db.Open(Target()));
  EXPECT_NE(db.Error().find("第 7 版"), std::string::npos) << db.Error();
  EXPECT_NE(db.Error().find("第 1 版"), std::string::npos) << db.Error();
}

TEST_P(RecordsSql, HostileTextInEveryFieldIsKeptAsText) {
  SqlRecords db;
  ASSERT_TRUE(db.Open(Target())) << db.Error();
  const std::string hostile = std::string("x'); DROP TABLE events; -- \"quoted\" \\ ") + '\0' + " end";
  const std::string shown = "x'); DROP TABLE events; -- \"quoted\" \\ \xE2\x90\x80 end";
  RecordEvent e = Event(action::kWrite, 1'790'000'000'000, 1, 1);
  for (std::string* field : {&e.toolVersion, &e.host, &e.operatorName, &e.port, &e.model, &e.action, &e.result}) {
    *field = hostile;
  }
  e.details = std::string(1 << 20, 'a') + hostile;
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

INSTANTIATE_TEST_SUITE_P(Drivers, RecordsSql, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& p) { return p.param == Backend::Sqlite ? "Sqlite" : "Postgres"; });

}  // namespace
}  // namespace tqm::records
