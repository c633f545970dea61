// tqm4820-cli's commissioning records, the program itself against the virtual module: every
// action kind recorded with its fields (a survey's stations and the addresses given too), 20
// command lines at once into one PostgreSQL and one SQLite file with nothing lost and nothing twice, the server stopped in the middle of a batch
// (the batch goes on, the spool fills, the records arrive in order after the restart, exactly
// once), a newer schema refused while the work goes on, hostile text shown as text, and the report
// read back from its PDF with pdftotext.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "records/qt/sql_records.h"
#include "records/records_target.h"
#include "tests/cli/cli_process.h"
#include "tests/support/pg_server.h"
#include "tests/support/sim_process.h"

namespace tqm::test {
namespace {

using Args = std::vector<std::string>;
using records::RecordEvent;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A data folder of the test's own, so that the default file and the spool are the test's.
struct Place {
  // Deleted with its contents when the Place goes. The tests declare the Place first, so it
  // outlives the processes declared after it.
  QTemporaryDir folder;
  std::string Data() const { return folder.path().toStdString(); }
  std::string DefaultFile() const { return Data() + "/tqm4820/records.sqlite"; }
  // The spool files there (one per database a program wrote to).
  QStringList Spools() const {
    // The pattern leaves room for a suffix per database. A folder that does not exist yet gives an
    // empty list, the same as no spool.
    return QDir(QString::fromStdString(Data() + "/tqm4820")).entryList({"records-spool*.sqlite"}, QDir::Files);
  }
  // USER supplies the operator name a record gets when a run has no --operator; the tests compare
  // against this value.
  std::vector<std::string> Env() const { return {"XDG_DATA_HOME=" + Data(), "USER=line-operator"}; }
  CliResult Run(Args args) const { return RunCli(std::move(args), Env()); }
};

// Reads the stored records back through the project's own SqlRecords and turns them round, since
// Events gives the newest first. The tests index the result in the order the commands ran. A
// failed open or query is reported as a test failure and yields an empty list, so callers check
// the size with ASSERT before indexing.
std::vector<RecordEvent> Stored(const std::string& url) {
  records::SqlRecords db;
  EXPECT_TRUE(db.Open(std::get<records::RecordsTarget>(records::ParseRecordsTarget(url)))) << db.Error();
  auto events = db.Events({}, 0, 100000);
  EXPECT_TRUE(events) << db.Error();
  std::vector<RecordEvent> oldestFirst = events.value_or(std::vector<RecordEvent>{});
  std::reverse(oldestFirst.begin(), oldestFirst.end());
  return oldestFirst;
}

// Runs a line in the shell and returns its standard output. The exit status is dropped: a tool
// that is absent or fails shows up as missing text in the caller's check. Callers put paths in
// single quotes because the shell parses the line.
std::string Command(const std::string& line) {
  std::string output;
  if (std::FILE* pipe = ::popen(line.c_str(), "r")) {
    std::array<char, 4096> buffer;
    // Appends just the n bytes read, as the buffer has no terminator and the last block is usually
    // shorter than 4096.
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) output.append(buffer.data(), n);
    ::pclose(pipe);
  }
  return output;
}

// Eight commands leave ten records: apply to one module stores a read_all before its own record,
// and apply over stations 1 and 2 stores one per station. Saving a profile shows as a read_all.
TEST(RecordsCli, EveryActionKindIsRecordedWithItsFields) {
  Place place;
  SimProcess module({"--hw-id", "2571", "--model", "K"});
  ASSERT_TRUE(module.ok());
  const std::string port = module.PtyPath();
  const std::string profile = place.Data() + "/profile.json";
  const Args common{"--port", port, "--model", "K"};
  const auto run = [&](Args more) {
    Args args = common;
    args.insert(args.end(), more.begin(), more.end());
    const CliResult r = place.Run(args);
    // Up to 3 is accepted, because the apply over two stations meets the silent station 2 and so
    // does not end with 0.
    EXPECT_LE(r.exit, 3) << r.err;
    return r;
  };
  run({"--operator", "张工", "read"});
  run({"write", "ch1.offset=-12.5", "backlight=false"});
  run({"save", profile});
  // Moves the offset away from the -12.5 just saved, so that applying the profile has one setting
  // to write; the details of events[5] must then list ch1.offset alone.
  run({"write", "ch1.offset=0"});
  run({"apply", profile});
  run({"apply", profile, "--stations", "1,2"});
  run({"restart"});
  run({"reset-line"});
  // An empty list means that the records went straight into the database and none was left
  // waiting.
  EXPECT_TRUE(place.Spools().isEmpty()) << place.Spools().join(' ').toStdString();
  const std::vector<RecordEvent> events = Stored("sqlite:" + place.DefaultFile());
  std::vector<std::string> actions;
  for (const RecordEvent& e : events) {
    actions.push_back(e.action + ":" + e.result + ":" + (e.hardwareId ? std::to_string(*e.hardwareId) : "-"));
  }
  // Each names the module by its hardware identifier; the silent station 2 names none.
  EXPECT_EQ(actions, (std::vector<std::string>{"read_all:ok:2571", "write:ok:2571", "read_all:ok:2571", "write:ok:2571",
                                                "read_all:ok:2571", "apply:ok:2571", "batch_station:ok:2571",
                                                "batch_station:no_answer:-", "restart:ok:2571", "reset_line:ok:2571"}));
  // The comparison above lets the test go on after a mismatch; this one stops it before the
  // indexing below could run past the end.
  ASSERT_EQ(events.size(), 10u);
  const RecordEvent& read = events[0];
  EXPECT_EQ(read.operatorName, "张工");
  EXPECT_EQ(events[1].operatorName, "line-operator");  // the login name without --operator
  EXPECT_EQ(read.port, port);
  EXPECT_EQ(read.station, 1);
  EXPECT_EQ(read.model, "TQM4820K");
  EXPECT_EQ(read.hardwareId, 2571);
  EXPECT_EQ(read.toolVersion, "1.1.0");
  EXPECT_FALSE(read.host.empty());
  // A time stored in seconds by mistake would be a thousand times too small and fail here.
  EXPECT_GT(read.utcMs, 1'700'000'000'000);
  EXPECT_TRUE(Has(read.details, "\"ch1.offset\":")) << read.details;
  EXPECT_TRUE(Has(events[1].details, R"({"name":"ch1.offset","written":-12.5,"read_back":-12.5,"verified":true,"result":"ok"})"))
      << events[1].details;
  // The digest is worked out by a separate tool, not by the program under test. sha256sum prints
  // 256 bits as 64 hexadecimal digits and then the file name, which is cut off.
  const std::string sha = Command("sha256sum '" + profile + "'").substr(0, 64);
  EXPECT_TRUE(Has(events[5].details, "\"file\":\"" + profile + "\",\"sha256\":\"" + sha + "\"")) << events[5].details;
  EXPECT_TRUE(Has(events[5].details, "\"written\":[\"ch1.offset\"],\"verified\":[\"ch1.offset\"]")) << events[5].details;
  // The silent station keeps its number in the record although it has no hardware identifier.
  EXPECT_EQ(events[7].station, 2);

  // Without USER, USERNAME and LOGNAME (a service, a scheduled job): the account's own name.
  const CliResult unnamed = RunCli({"--port", port, "restart"}, {"XDG_DATA_HOME=" + place.Data(), "USER=", "USERNAME=",
                                                                 "LOGNAME=", "HOME=" + place.Data() + "/elsewhere"});
  EXPECT_EQ(unnamed.exit, 0) << unnamed.err;
  const std::vector<RecordEvent> withUnnamed = Stored("sqlite:" + place.DefaultFile());
  // The ten from before and this restart. Stored puts the oldest first, so back() is the newest
  // one.
  ASSERT_EQ(withUnnamed.size(), 11u);
  EXPECT_EQ(withUnnamed.back().operatorName, ::getpwuid(::geteuid())->pw_name);

  // Nothing at all with --records off.
  run({"--records", "off", "restart"});
  EXPECT_EQ(Stored("sqlite:" + place.DefaultFile()).size(), 11u);

  // history and report read them back.
  const CliResult history = place.Run({"history", "--hardware-id", "2571"});
  EXPECT_EQ(history.exit, 0) << history.err;
  // the window's words for action and result, as the table shows them
  EXPECT_TRUE(Has(history.out, "写入配置文件  成功  站 1  硬件ID 2571  TQM4820K")) << history.out;
  const CliResult json = place.Run({"history", "--station", "2", "--json"});
  EXPECT_TRUE(Has(json.out, "\"action\":\"batch_station\",\"result\":\"no_answer\",\"station\":2")) << json.out;
  EXPECT_EQ(place.Run({"history", "--since", "2999-01-01"}).out, "");
  // A mistyped file is named as missing, and not made.
  const std::string typo = place.Data() + "/recrods/records.sqlite";
  const CliResult missing = place.Run({"--records", "sqlite:" + typo, "history"});
  EXPECT_EQ(missing.exit, 2);
  EXPECT_TRUE(Has(missing.err, "无法打开调试记录数据库 sqlite:" + typo + ": 文件不存在")) << missing.err;
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(place.Data() + "/recrods")));
}

// A record spooled for one database waits for that one: a later run into the default file leaves
// it, and it reaches its own database once that opens.
TEST(RecordsCli, ASpooledRecordGoesOnlyToItsOwnDatabase) {
  Place place;
  SimProcess module({"--hw-id", "2571"});
  ASSERT_TRUE(module.ok());
  const QString share = QString::fromStdString(place.Data() + "/share");
  QFile blocker(share);  // a file where the database's folder should be
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  const std::string url = "sqlite:" + share.toStdString() + "/plant.sqlite";
  // The database cannot be made below a regular file, so the record goes to the spool. The restart
  // itself still ends with 0: trouble with the records does not fail the work.
  const CliResult spooled = place.Run({"--port", module.PtyPath(), "--records", url, "restart"});
  EXPECT_EQ(spooled.exit, 0) << spooled.err;
  EXPECT_TRUE(Has(spooled.err, "调试记录: 1 条待保存")) << spooled.err;
  // Nothing answers at station 2, hence the 3, but the attempt is recorded in the default file.
  // Its station number tells it apart from the spooled record, which is for station 1.
  EXPECT_EQ(place.Run({"--port", module.PtyPath(), "--station", "2", "restart"}).exit, 3);
  const std::vector<RecordEvent> local = Stored("sqlite:" + place.DefaultFile());
  ASSERT_EQ(local.size(), 1u);
  EXPECT_EQ(local[0].station, 2);
  // With a real folder in the file's place the database can be created, and the next run into it
  // delivers the waiting record as well as its own.
  ASSERT_TRUE(QFile::remove(share) && QDir().mkdir(share));
  EXPECT_EQ(place.Run({"--port", module.PtyPath(), "--records", url, "restart"}).exit, 0);
  const std::vector<RecordEvent> plant = Stored(url);
  // The spooled restart and the new one. The record for station 2 must not turn up here.
  ASSERT_EQ(plant.size(), 2u);
  EXPECT_EQ(plant[0].station, 1);
  EXPECT_EQ(plant[1].station, 1);
}

// Surveys a bus with one module at station 3 and two sharing station 7, then assigns addresses on
// a second line with two modules plugged in. Silent stations in the survey leave no record, and
// the station shared by two is recorded as a conflict without a hardware identifier.
TEST(RecordsCli, ASurveyRecordsEachStationFoundAndAssignEachModuleAddressed) {
  Place place;
  SimProcess bus({"--stations", "3,7,7", "--hw-id", "100"});
  ASSERT_TRUE(bus.ok());
  const CliResult survey = place.Run({"--port", bus.PtyPath(), "survey", "--stations", "1-8", "--window-ms", "100"});
  EXPECT_EQ(survey.exit, 0) << survey.err;
  SimProcess line({"--plug-in", "2", "--hw-id", "500"});
  ASSERT_TRUE(line.ok());
  const CliResult assign = place.Run({"--port", line.PtyPath(), "assign", "--from", "30", "--count", "2"});
  EXPECT_EQ(assign.exit, 0) << assign.err;
  // Run with records off before the list is read, so a record left by this survey would make five
  // events instead of four.
  EXPECT_EQ(place.Run({"--port", bus.PtyPath(), "--records", "off", "survey", "--stations", "3"}).exit, 0);

  const std::vector<RecordEvent> events = Stored("sqlite:" + place.DefaultFile());
  std::vector<std::string> seen;
  for (const RecordEvent& e : events) {
    seen.push_back(e.action + ":" + std::to_string(e.station.value_or(0)) + ":" + e.result + ":" +
                   (e.hardwareId ? std::to_string(*e.hardwareId) : "-"));
  }
  // Stations 1 to 8 were surveyed, yet 3 and 7 alone appear. The assignment counts up from 30, so
  // identifiers 500 and 501 get addresses 30 and 31.
  EXPECT_EQ(seen, (std::vector<std::string>{"survey:3:ok:100", "survey:7:conflict:-", "assign_address:30:ok:500",
                                            "assign_address:31:ok:501"}));
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].port, bus.PtyPath());
  EXPECT_TRUE(Has(events[0].details, R"("state":"ok","rate":9600,"parity":"none","stop_bits":"1.0","input_type":0,)"))
      << events[0].details;
  EXPECT_TRUE(Has(events[0].details, R"("state_text":"正常")")) << events[0].details;
  EXPECT_TRUE(Has(events[1].details, R"("state_text":"疑似地址冲突或线路干扰")")) << events[1].details;
  EXPECT_TRUE(Has(events[2].details, R"({"from_station":1,"ms":)")) << events[2].details;
}

TEST(RecordsCli, TheReportIsAPdfWithTheModulesHistoryAndHostileTextShownAsText) {
  Place place;
  SimProcess module({"--hw-id", "4660"});
  ASSERT_TRUE(module.ok());
  // Holds both kinds of quote, an SQL statement and an HTML tag. It passes through the database
  // and the report's HTML, and has to come out character for character.
  const std::string hostile = "O'Brien\"; DROP TABLE events; -- <b>";
  EXPECT_EQ(place.Run({"--port", module.PtyPath(), "--operator", hostile, "read"}).exit, 0);
  EXPECT_EQ(place.Run({"--port", module.PtyPath(), "--operator", hostile, "restart"}).exit, 0);
  const std::string pdf = place.Data() + "/report.pdf";
  const std::string html = place.Data() + "/report.html";
  const CliResult report = place.Run({"report", "--hardware-id", "4660", "--pdf", pdf, "--html", html});
  ASSERT_EQ(report.exit, 0) << report.err;
  // The closing dash sends the text to standard output, where Command picks it up; UTF-8 is named
  // so that the Chinese words can be compared.
  const std::string text = Command("pdftotext -enc UTF-8 '" + pdf + "' -");
  for (const std::string& part : {std::string("调试报告"), std::string("4660"), std::string("TQM4820R"),
                                  std::string("读取全部参数"), std::string("签名"), hostile,
                                  // the settings by the window's names and values, not the file's
                                  std::string("CH1使能"), std::string("输入类型"), std::string("报警模式")}) {
    // The match needs the part in one piece: a text wrapped over two lines in the PDF would not be
    // found.
    EXPECT_TRUE(Has(text, part)) << part << "\n" << text;
  }
  EXPECT_EQ(Stored("sqlite:" + place.DefaultFile()).size(), 2u);  // the table is still there
  // Written to the same path, so the English report replaces the Chinese one read above.
  const CliResult english = place.Run({"--lang", "en", "report", "--hardware-id", "4660", "--pdf", pdf});
  const std::string englishText = Command("pdftotext -enc UTF-8 '" + pdf + "' -");
  EXPECT_TRUE(Has(englishText, "Commissioning report")) << english.err;
  EXPECT_TRUE(Has(englishText, "CH1 enable")) << englishText;
  // No record carries identifier 9, and a report without a history ends with 3.
  EXPECT_EQ(place.Run({"report", "--hardware-id", "9", "--pdf", pdf}).exit, 3);
}

// Raises the version number in the database by hand and checks that the program leaves that file
// alone, spools the record and still does the restart. Setting the number back lets history open
// the file while the record is still waiting.
TEST(RecordsCli, ANewerSchemaIsRefusedAndTheWorkGoesOn) {
  Place place;
  SimProcess module({});
  ASSERT_TRUE(module.ok());
  // Creates the default file with its schema, so that there is a version to change below.
  ASSERT_EQ(place.Run({"--port", module.PtyPath(), "restart"}).exit, 0);
  QSqlDatabase side = QSqlDatabase::addDatabase("QSQLITE", "side");
  side.setDatabaseName(QString::fromStdString(place.DefaultFile()));
  ASSERT_TRUE(side.open());
  // The query is a temporary that ends with this statement, so none is still active when the
  // connection closes.
  QSqlQuery(side).exec("UPDATE schema_version SET version = 9");
  side.close();

  const CliResult r = place.Run({"--port", module.PtyPath(), "restart"});
  EXPECT_EQ(r.exit, 0) << r.err;
  EXPECT_TRUE(Has(r.err, "第 9 版, 本软件只支持到第 2 版")) << r.err;
  EXPECT_TRUE(Has(r.err, "调试记录: 1 条待保存")) << r.err;

  // The history of a database whose records wait in its spool says they are not listed yet.
  ASSERT_TRUE(side.open());
  QSqlQuery(side).exec("UPDATE schema_version SET version = 2");
  side.close();
  // Reading the history does not deliver the spool, so the one record is still reported as
  // waiting.
  const CliResult history = place.Run({"history"});
  EXPECT_EQ(history.exit, 0) << history.err;
  EXPECT_TRUE(Has(history.err, "另有 1 条尚待保存到数据库, 未列入")) << history.err;
  // The handle must let go of the connection first; Qt warns that it is still in use if
  // removeDatabase runs while a copy exists.
  side = QSqlDatabase();
  QSqlDatabase::removeDatabase("side");
}

// Twenty command lines at once, each a batch of three stations: 60 records, each stored once.
void TwentyAtOnce(const Place& place, const std::string& url) {
  std::vector<std::unique_ptr<SimProcess>> modules;
  for (int i = 0; i < 20; ++i) {
    // Stations 1 and 3 answer and 2 does not, so each batch over 1-3 covers both outcomes.
    modules.push_back(std::make_unique<SimProcess>(Args{"--stations", "1,3", "--no-pacing"}));
    // ASSERT_TRUE returns from this function alone, not from the test that called it; the callers
    // do nothing afterwards, so that is enough.
    ASSERT_TRUE(modules.back()->ok());
  }
  const std::string profile = place.Data() + "/twenty.json";
  // One profile serves all twenty. Records are off here, or this run would add to the 60 counted
  // at the end.
  ASSERT_EQ(place.Run({"--port", modules[0]->PtyPath(), "--records", "off", "save", profile}).exit, 0);
  std::vector<std::unique_ptr<CliProcess>> lines;
  // The command lines are all started before the first is waited for; finishing them inside this
  // loop would run them one after another and test no contention.
  for (const auto& m : modules) {
    lines.push_back(std::make_unique<CliProcess>(
        Args{"--port", m->PtyPath(), "--records", url, "--timeout-ms", "60", "apply", profile, "--stations", "1-3"},
        place.Env()));
  }
  for (auto& line : lines) {
    const CliResult r = line->Finish();
    EXPECT_EQ(r.exit, 3) << r.err;  // station 2 is silent
    // A message about records would mean that one had to be spooled because the database was busy.
    EXPECT_FALSE(Has(r.err, "调试记录")) << r.err;
  }
  const std::vector<RecordEvent> events = Stored(url);
  std::set<std::string> uids;
  for (const RecordEvent& e : events) uids.insert(e.uid);
  EXPECT_EQ(events.size(), 60u);
  // 20 batches of 3 stations make 60. The two counts work together: with one record lost and
  // another stored twice there would still be 60 events, but just 59 different uids.
  EXPECT_EQ(uids.size(), 60u);
}

TEST(RecordsCli, TwentyCommandLinesAtOnceIntoOneSqliteFile) {
  Place place;
  // The file does not exist yet, so the twenty also compete to create it.
  TwentyAtOnce(place, "sqlite:" + place.Data() + "/plant.sqlite");
}

TEST(RecordsCli, TwentyCommandLinesAtOnceIntoOnePostgres) {
  PgServer* server = PgServer::Shared();
  if (server == nullptr) GTEST_SKIP() << NoPostgres();
  Place place;
  // The server is shared between tests, so a database of its own keeps other tests' records out of
  // the count.
  TwentyAtOnce(place, server->Url(server->NewDatabase()));
}

// Stops the server while a batch over ten stations is under way, lets the batch finish without it,
// and starts it again. One more command then has to empty the spool, and the database must hold
// the ten stations in order followed by that command, with nothing missing or repeated.
TEST(RecordsCli, TheServerStoppedMidBatchTheSpoolFillsAndArrivesInOrderOnceAfterTheRestart) {
  PgServer* server = PgServer::Shared();
  if (server == nullptr) GTEST_SKIP() << NoPostgres();
  Place place;
  const std::string url = server->Url(server->NewDatabase());
  SimProcess bus({"--stations", "1,2,3,4,5,6,7,8,9,10", "--no-pacing", "--response-delay-ms", "1"});
  ASSERT_TRUE(bus.ok());
  const std::string profile = place.Data() + "/batch.json";
  ASSERT_EQ(place.Run({"--port", bus.PtyPath(), "--records", "off", "save", profile}).exit, 0);
  CliProcess batch({"--port", bus.PtyPath(), "--records", url, "--json", "apply", profile, "--stations", "1-10"}, place.Env());
  // Station 2's result shows that the batch is under way with stations still to come.
  ASSERT_TRUE(batch.WaitForOutput("{\"station\":2,"));
  // Held while the server goes down; with fast modules the batch could otherwise be finished
  // before the stop takes effect.
  batch.Hold();
  ASSERT_TRUE(server->Stop());
  batch.Release();
  const CliResult result = batch.Finish();
  EXPECT_EQ(result.exit, 0) << result.err;
  EXPECT_TRUE(Has(result.out, "{\"summary\":{\"stations\":10,\"succeeded\":10,\"result\":0}}")) << result.out;
  // The number is left out of the check, because how many records got through before the stop
  // depends on timing.
  EXPECT_TRUE(Has(result.err, "条待保存")) << result.err;
  ASSERT_TRUE(server->Start());
  // The next action sends the spool first, then its own record.
  const CliResult next = place.Run({"--port", bus.PtyPath(), "--records", url, "restart"});
  EXPECT_EQ(next.exit, 0) << next.err;
  EXPECT_FALSE(Has(next.err, "调试记录")) << next.err;
  const std::vector<RecordEvent> events = Stored(url);
  // Ten stations and the restart: a record both stored before the stop and sent again from the
  // spool would make twelve.
  ASSERT_EQ(events.size(), 11u);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(events[static_cast<std::size_t>(i)].action, "batch_station");
    // Index 0 holds station 1 and index 9 station 10, whichever of them came by way of the spool.
    EXPECT_EQ(events[static_cast<std::size_t>(i)].station, i + 1);
  }
  EXPECT_EQ(events[10].action, "restart");
  ASSERT_EQ(place.Spools().size(), 1);
  records::SqlRecords spool;
  ASSERT_TRUE(spool.Open(std::get<records::RecordsTarget>(
      records::ParseRecordsTarget("sqlite:" + place.Data() + "/tqm4820/" + place.Spools().front().toStdString()))));
  // The spool file stays after delivery, but has to be empty, or a later run could send its
  // records again.
  EXPECT_EQ(spool.Count(), 0u);
}

}  // namespace
}  // namespace tqm::test
