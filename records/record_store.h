// The seams the records are kept through: the database (SQLite or PostgreSQL behind Qt SQL in
// production, a table in memory in tests), the local spool that holds what the database could not
// take, and the history's query. No Qt here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "records/record_event.h"

namespace tqm::records {

struct StoreOutcome {
  bool stored = false;
  std::string reason;  // why not, in the database's or the system's words
};

// The database. Store() keeps all of `events` or none, and stores an event whose uid it already
// holds only once. `done` is called once on the event thread, later or from inside Store().
class IRecordStore {
 public:
  virtual ~IRecordStore() = default;
  virtual void Store(std::vector<RecordEvent> events, std::function<void(StoreOutcome)> done) = 0;
};

// The local spool, a queue on disk; synchronous, since it is a small local file.
class IRecordSpool {
 public:
  virtual ~IRecordSpool() = default;
  // Appends in order; false with `reason` when the spool could not keep them.
  virtual bool Add(const std::vector<RecordEvent>& events, std::string& reason) = 0;
  // The oldest `limit` events, oldest first; nullopt with `reason` when the spool cannot be read.
  virtual std::optional<std::vector<RecordEvent>> Oldest(std::size_t limit, std::string& reason) = 0;
  virtual bool Remove(const std::vector<std::string>& uids, std::string& reason) = 0;
  // How many events wait in the spool (0 when it cannot be read).
  virtual std::size_t Count() = 0;
};

// Which events the history shows; empty fields match all.
struct RecordFilter {
  std::optional<std::int64_t> hardwareId;
  std::optional<int> station;
  std::optional<std::int64_t> sinceUtcMs;  // at or after
  std::optional<std::int64_t> untilUtcMs;  // before
  std::string action;
  std::string result;
};

// A module as the database knows it.
struct ModuleRecord {
  std::int64_t hardwareId = 0;
  std::string model;
  std::int64_t firstSeenUtcMs = 0;
  std::int64_t lastSeenUtcMs = 0;
};

// The history, newest first.
class IRecordHistory {
 public:
  virtual ~IRecordHistory() = default;
  // Events matching `filter` from position `offset`, at most `limit`; nullopt with Error() saying
  // why when the database cannot be read.
  virtual std::optional<std::vector<RecordEvent>> Events(const RecordFilter& filter, std::size_t offset,
                                                         std::size_t limit) = 0;
  // The module with this identifier; nullopt when it has none (Error() empty) or the database
  // failed (Error() says why).
  virtual std::optional<ModuleRecord> Module(std::int64_t hardwareId) = 0;
  virtual const std::string& Error() const = 0;
};

}  // namespace tqm::records
