// Where the records go, as typed after --records or in "数据库…": the forms accepted, what a
// message shows of them, and the texts refused (a password above all).
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "records/records_target.h"

namespace tqm::records {
namespace {

// Each row is parsed once and checked three ways: the kind, the text a message shows, and the
// options passed on connecting.
TEST(RecordsTarget, TheFormsAccepted) {
  struct Case {
    const char* text;
    RecordsTarget::Kind kind;
    const char* shown;
    const char* options;
  };
  const Case cases[] = {
      {"off", RecordsTarget::Kind::Off, "off", "connect_timeout=3"},
      {"sqlite:/srv/line 3/records.sqlite", RecordsTarget::Kind::Sqlite, "sqlite:/srv/line 3/records.sqlite", "connect_timeout=3"},
      {"postgresql://line3@db.plant:5433/commissioning", RecordsTarget::Kind::Postgres,
       "postgresql://line3@db.plant:5433/commissioning", "connect_timeout=3"},
      {"postgres://db.plant/records?sslmode=verify-full", RecordsTarget::Kind::Postgres,
       "postgresql://db.plant/records?sslmode=verify-full", "connect_timeout=3;sslmode=verify-full"},
      {"postgresql://tqm@/records?host=%2Ftmp%2Fpg", RecordsTarget::Kind::Postgres, "postgresql://tqm@/records?host=/tmp/pg",
       "connect_timeout=3"},
  };
  for (const Case& c : cases) {
    const auto parsed = ParseRecordsTarget(c.text);
    // The std::get in the failure text runs only when the assertion fails, so an accepted target
    // never throws there.
    ASSERT_TRUE(std::holds_alternative<RecordsTarget>(parsed)) << c.text << ": " << std::get<std::string>(parsed);
    const RecordsTarget& t = std::get<RecordsTarget>(parsed);
    EXPECT_EQ(t.kind, c.kind) << c.text;
    EXPECT_EQ(t.Shown(), c.shown) << c.text;
    EXPECT_EQ(t.ConnectOptions(), c.options) << c.text;
  }
  // The table compares whole strings; this checks that the address is also split into its parts,
  // the port as a number.
  const auto t = std::get<RecordsTarget>(ParseRecordsTarget("postgresql://line3@db.plant:5433/commissioning"));
  EXPECT_EQ(t.user, "line3");
  EXPECT_EQ(t.host, "db.plant");
  EXPECT_EQ(t.port, 5433);
  EXPECT_EQ(t.database, "commissioning");
}

TEST(RecordsTarget, TheTextsRefused) {
  struct Case {
    const char* text;
    const char* says;
  };
  // The third row has neither host nor database, yet must be answered with the password hint
  // rather than the general address error. Port 99999 is above 65535, the highest a TCP port can
  // be.
  const Case cases[] = {
      {"postgresql://line3:secret@db/records", "PGPASSWORD"},
      {"postgresql://db/records?password=secret", "PGPASSWORD"},
      {"postgresql://line3:secret@", "PGPASSWORD"},
      {"postgresql://db/records?sslmode=maybe", "sslmode maybe"},
      {"postgresql://db/records?options=-c%20x", "无效的调试记录数据库地址"},
      {"postgresql://db/records;DROP", "无效的调试记录数据库地址"},
      {"postgresql://db:99999/records", "无效的调试记录数据库地址"},
      {"postgresql://db", "无效的调试记录数据库地址"},
      {"mysql://db/records", "无效的调试记录数据库地址"},
      {"sqlite:", "无效的调试记录数据库地址"},
  };
  for (const Case& c : cases) {
    const auto parsed = ParseRecordsTarget(c.text);
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.text;
    const std::string& message = std::get<std::string>(parsed);
    EXPECT_NE(message.find(c.says), std::string::npos) << c.text << ": " << message;
    // Checked for every row, so a refusal that quotes its input, as the sslmode one does, must
    // still leave the password out.
    EXPECT_EQ(message.find("secret"), std::string::npos) << message;
  }
}

}  // namespace
}  // namespace tqm::records
