/*
 * Runs one private PostgreSQL server for the whole test program. The first call of Shared() finds
 * the server programs, makes a temporary folder, runs initdb and starts the server; if a step
 * fails, its reason is kept and later calls return null without another try. Tests then get
 * databases from NewDatabase and reach them through Url. On Windows the same functions exist but
 * offer no server, so callers need no platform checks.
 */
#include "tests/support/pg_server.h"

#ifdef _WIN32
// The Windows build's Qt SQL has no PostgreSQL driver: its tests run the SQLite cases only.
namespace tqm::test {
PgServer* PgServer::Shared() { return nullptr; }
const std::string& PgServer::Reason() {
  static const std::string reason = "the Windows build's Qt SQL has SQLite only";
  return reason;
}
std::string NoPostgres() { return "no PostgreSQL server for the tests: " + PgServer::Reason(); }
PgServer::~PgServer() = default;
std::string PgServer::NewDatabase() { return {}; }
std::string PgServer::Url(const std::string&) const { return {}; }
}  // namespace tqm::test
#else
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace tqm::test {
namespace {

// Kept outside the server object, because a server whose Init failed is destroyed before anyone
// asks for the reason.
std::string& ReasonText() {
  static std::string reason;
  return reason;
}

// Debian's newest server programs: /usr/lib/postgresql/<version>/bin.
std::string ServerPrograms() {
  std::string best;
  std::error_code error;
  // With an error code, a missing folder gives an empty range instead of an exception, and the
  // result stays empty.
  for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", error)) {
    const std::string bin = entry.path().string() + "/bin";
    if (std::filesystem::exists(bin + "/initdb") && std::filesystem::exists(bin + "/pg_ctl") && bin > best) best = bin;
  }
  return best;
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

}  // namespace

PgServer* PgServer::Shared() {
  static std::unique_ptr<PgServer> server = [] {
    // The constructor is private, so make_unique could not call it.
    std::unique_ptr<PgServer> s(new PgServer);
    if (!s->Init()) s.reset();
    return s;
  }();
  return server.get();
}

const std::string& PgServer::Reason() { return ReasonText(); }

std::string NoPostgres() { return "no PostgreSQL server for the tests: " + PgServer::Reason(); }

int PgServer::Run(const std::string& command) const {
  const std::string line = root_ ? "runuser -u postgres -- sh -c " + Quoted(command) : command;
  // The redirection stays outside the quoted command, so the calling shell opens the log, not the
  // postgres user's. Each command overwrites the output of the one before.
  return std::system((line + " >" + folder_ + "/server.log 2>&1").c_str());
}

bool PgServer::Init() {
  bin_ = ServerPrograms();
  if (bin_.empty()) {
    ReasonText() = "no initdb and pg_ctl under /usr/lib/postgresql (Debian's postgresql)";
    return false;
  }
  root_ = ::geteuid() == 0;
  char folder[] = "/tmp/tqm-pg-XXXXXX";
  if (::mkdtemp(folder) == nullptr) {
    ReasonText() = "no temporary folder";
    return false;
  }
  folder_ = folder;
  // mkdtemp makes a folder that only its owner can enter, so root must hand it to postgres before
  // initdb can write there.
  if (root_ && std::system(("chown postgres " + folder_ + " >/dev/null 2>&1").c_str()) != 0) {
    ReasonText() = "no user postgres to run the server as";
    return false;
  }
  const std::string init = bin_ + "/initdb -D " + folder_ + "/data -A trust -U " + kUser + " --no-sync";
  if (Run(init) != 0) {
    ReasonText() = "initdb failed (" + folder_ + "/server.log)";
    return false;
  }
  if (!Start()) {
    ReasonText() = "pg_ctl start failed (" + folder_ + "/server.log)";
    return false;
  }
  return true;
}

// -w makes pg_ctl wait until the server is up, so a caller may connect as soon as this returns
// true.
bool PgServer::Start() {
  // A socket in the folder only; fsync off: a test server's data need not outlive a crash.
  return Run(bin_ + "/pg_ctl -D " + folder_ + "/data -l " + folder_ + "/data/log -o \"-k " + folder_ +
             " -c listen_addresses='' -c fsync=off -c max_connections=60\" -w start") == 0;
}

// The fast mode ends open sessions instead of waiting for clients to leave.
bool PgServer::Stop() { return Run(bin_ + "/pg_ctl -D " + folder_ + "/data -m fast -w stop") == 0; }

PgServer::~PgServer() {
  // The server must end before its data folder is deleted under it.
  Stop();
  std::error_code error;
  std::filesystem::remove_all(folder_, error);
}

std::string PgServer::NewDatabase() {
  // The counter rises even if the creation fails, so no name is tried twice: records_1, then
  // records_2.
  const std::string name = "records_" + std::to_string(++databases_);
  const std::string command = bin_ + "/psql -h " + folder_ + " -U " + kUser + " -d postgres -q -c \"CREATE DATABASE " + name + "\"";
  // Called directly and not through Run, since only the server refuses root, not its client.
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0 ? name : std::string{};
}

std::string PgServer::Url(const std::string& database) const {
  // The part before the slash names no host, so the client library uses the `host` parameter,
  // where a value starting with a slash means a socket folder.
  return "postgresql://" + std::string(kUser) + "@/" + database + "?host=" + folder_;
}

}  // namespace tqm::test
#endif
