// One connection to a records database through Qt SQL: SQLite (WAL, a busy wait of its own) or
// PostgreSQL (libpq finds the password in PGPASSWORD or ~/.pgpass). Opening creates the schema or
// migrates it forward in one transaction, and refuses a newer one. Every statement binds its
// values; only the fixed texts below are ever SQL. Used from one thread only, as Qt SQL requires.
#pragma once

#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "records/record_store.h"
#include "records/records_target.h"

namespace tqm::records {

class SqlRecords : public IRecordHistory {
 public:
  // The newest schema this tool knows.
  static constexpr int kSchemaVersion = 2;

  SqlRecords();
  ~SqlRecords() override;
  SqlRecords(const SqlRecords&) = delete;
  SqlRecords& operator=(const SqlRecords&) = delete;

  // Opens `target` (Sqlite or Postgres; a Default target's path is its file) and makes its schema
  // current; false with Error() saying why in the chosen language.
  bool Open(const RecordsTarget& target);
  // The same for reading back: a SQLite file named by its path that does not exist is refused
  // ("文件不存在") rather than made, so that a mistyped path never reads as an empty history.
  bool OpenToRead(const RecordsTarget& target);
  void Close();
  bool IsOpen() const;
  const std::string& Error() const override { return error_; }

  // Keeps all or none; an event whose uid is already there is kept once.
  bool Insert(const std::vector<RecordEvent>& events);
  // Newest first.
  std::optional<std::vector<RecordEvent>> Events(const RecordFilter& filter, std::size_t offset,
                                                 std::size_t limit) override;
  // The module with this identifier; nullopt when it has no record or the database failed (then
  // Error() is set).
  std::optional<ModuleRecord> Module(std::int64_t hardwareId) override;
  // Oldest first (the spool's order).
  std::optional<std::vector<RecordEvent>> Oldest(std::size_t limit);
  bool Remove(const std::vector<std::string>& uids);
  std::optional<std::size_t> Count();

  // The events matching `filter`, newest first, as a prepared query with its values bound, not yet
  // run: for a model that fetches its rows as they are shown (QSqlQueryModel).
  std::optional<QSqlQuery> Query(const RecordFilter& filter);
  // A row of Query()'s result (or Events()'s) as an event.
  static RecordEvent EventOfRow(const QSqlRecord& row);

  // The schema version the database holds now (0: none), for tests and messages.
  std::optional<int> StoredVersion();

 private:
  bool Migrate();
  std::optional<QSqlQuery> Prepared(const RecordFilter& filter, bool paged);
  // Runs the prepared query and reads its rows as events.
  std::optional<std::vector<RecordEvent>> Rows(QSqlQuery& q);
  bool Begin();
  bool Commit();
  void Rollback();
  bool Fail(const QString& why);
  bool FailOpen(const QString& why);

  QString connection_;
  bool postgres_ = false;
  std::string shown_;
  std::string error_;
};

}  // namespace tqm::records
