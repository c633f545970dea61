// A PostgreSQL server of the test program's own: initdb into a temporary folder and pg_ctl on a
// Unix socket there (no TCP port), as the unprivileged user "postgres" when the tests run as root,
// since PostgreSQL refuses root. Started once per test program; stopped when the program ends.
// POSIX only.
#pragma once

#include <string>

namespace tqm::test {

class PgServer {
 public:
  // The program's server, started at the first call; null when Debian's server programs are
  // missing or it would not start (Reason() says which).
  static PgServer* Shared();
  static const std::string& Reason();

  ~PgServer();
  PgServer(const PgServer&) = delete;
  PgServer& operator=(const PgServer&) = delete;

  const std::string& SocketFolder() const { return folder_; }
  static constexpr const char* kUser = "tqm";
  // A fresh, empty database; its name.
  std::string NewDatabase();
  // postgresql://tqm@/NAME?host=FOLDER
  std::string Url(const std::string& database) const;
  // pg_ctl stop -m fast / start again on the same folder; false when it failed.
  bool Stop();
  bool Start();

 private:
  PgServer() = default;
  bool Init();
  int Run(const std::string& command) const;  // as the server's user, through sh -c
  std::string folder_;
  std::string bin_;
  bool root_ = false;
  int databases_ = 0;
};

// The line a test gives GTEST_SKIP() when there is no server.
std::string NoPostgres();

}  // namespace tqm::test
