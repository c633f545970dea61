// Where the records go: the default SQLite file, another SQLite file (`sqlite:PATH`), a PostgreSQL
// server (`postgresql://user@host:5432/dbname?sslmode=require`), or nowhere (`off`). A password is
// never part of it: PostgreSQL's own PGPASSWORD or ~/.pgpass give it to the driver.
#pragma once

#include <string>
#include <variant>

namespace tqm::records {

struct RecordsTarget {
  enum class Kind { Default, Off, Sqlite, Postgres };
  Kind kind = Kind::Default;
  std::string path;      // Sqlite
  std::string user;      // Postgres; empty: the login name, as libpq takes it
  std::string host;      // a name, an address, or a folder holding the server's Unix socket
  int port = 5432;
  std::string database;
  std::string sslmode;   // empty: libpq's default (prefer, or PGSSLMODE)

  static RecordsTarget Of(Kind k) {
    RecordsTarget t;
    t.kind = k;
    return t;
  }
  // The target as the user may see it in a message or a status line.
  std::string Shown() const;
  // libpq's connection options (Qt's connect options): only the checked sslmode, and a bound on
  // the wait for a server that does not answer.
  std::string ConnectOptions() const;
};

// The target, or the message (in the chosen language) saying what is wrong.
std::variant<RecordsTarget, std::string> ParseRecordsTarget(const std::string& text);

}  // namespace tqm::records
