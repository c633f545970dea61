// A program's records over Qt: where the default file and its spool live (the window's data
// folder, which the command line shares), the spool on SQLite, and the recorder wired to the
// database thread, the spool, the PC's name and clock.
#pragma once

#include <memory>
#include <string>

#include "records/qt/sql_records.h"
#include "records/recorder.h"
#include "records/records_target.h"
#include "serial/runtime.h"

namespace tqm::records {

// The folder of QStandardPaths::AppDataLocation for the window ("tqm4820"), whichever program asks.
std::string RecordsFolder();
std::string DefaultRecordsFile();  // records.sqlite there
std::string SpoolFile();           // records-spool.sqlite beside it
// The spool of one database: SpoolFile() for the default file, else records-spool-<16 hex digits
// of its address>.sqlite there, so that a spooled record is only ever sent where it was meant to go.
std::string SpoolFileFor(const RecordsTarget& target);

// The target with a Default one's path filled in.
RecordsTarget Resolved(RecordsTarget target);
// The login name, the operator when none is given.
std::string LoginName();
// The tool version, the PC's name and its clock; the operator as given.
RecorderStamp SystemStamp(std::string toolVersion, std::string operatorName);
// Whether this build's Qt SQL has the PostgreSQL driver (the Windows build has SQLite only).
bool PostgresAvailable();

// The spool: a SQLite file with the records' schema, opened at first use (and again after a
// failure), events kept oldest first.
class SqlRecordSpool : public IRecordSpool {
 public:
  explicit SqlRecordSpool(std::string path);
  bool Add(const std::vector<RecordEvent>& events, std::string& reason) override;
  std::optional<std::vector<RecordEvent>> Oldest(std::size_t limit, std::string& reason) override;
  bool Remove(const std::vector<std::string>& uids, std::string& reason) override;
  std::size_t Count() override;

 private:
  bool Ready(std::string& reason);
  std::string path_;
  SqlRecords db_;
};

// The database thread, the spool and the recorder of one program.
class QtRecords {
 public:
  QtRecords(IRuntime& runtime, const RecordsTarget& target, RecorderStamp stamp);
  ~QtRecords();
  Recorder& Records() { return *recorder_; }
  const RecordsTarget& Target() const { return target_; }

 private:
  RecordsTarget target_;
  std::unique_ptr<IRecordStore> store_;
  std::unique_ptr<SqlRecordSpool> spool_;
  std::unique_ptr<Recorder> recorder_;
};

}  // namespace tqm::records
