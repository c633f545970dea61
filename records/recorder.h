// The recorder: every caller (the command line, the window, the bus survey) hands it finished
// events, and it keeps them in order through a database that may be away. A record the database
// cannot take goes into the local spool at once, and the spool is sent, oldest first, before any
// newer record: at the next record, or every 30 s on the runtime's timer. The store keeps each
// event's uid once, so a batch resent after a lost answer is stored exactly once.
//
// Nothing here waits: the store answers later on the event thread, and the caller's work on the
// module goes on meanwhile.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "records/record_event.h"
#include "records/record_store.h"
#include "serial/event.h"
#include "serial/runtime.h"

namespace tqm::records {

// What the recorder stamps on every event the caller did not fill in.
struct RecorderStamp {
  std::string toolVersion;
  std::string host;
  std::string operatorName;
  std::function<std::int64_t()> utcMs;         // now, in UTC milliseconds
  std::function<int()> offsetMinutes;          // the PC's offset from UTC now
  std::function<std::string()> newUid = NewUid;
};

class Recorder {
 public:
  static constexpr std::uint32_t kRetryMs = 30'000;
  static constexpr std::size_t kBatchLimit = 200;

  // `spool` may be null: then a record the database cannot take is lost (and counted).
  Recorder(IRuntime& runtime, IRecordStore& store, IRecordSpool* spool, RecorderStamp stamp);
  ~Recorder();
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // Stamps the event (uid, time, tool version, host, operator where empty) and sends it.
  void Record(RecordEvent event);
  void SetOperator(std::string name) { stamp_.operatorName = std::move(name); }
  const std::string& Operator() const { return stamp_.operatorName; }

  // Records in the spool, not yet in the database; records that neither could keep; and why the
  // database or the spool refused last ("" once a record got through).
  std::size_t Pending() const { return spooled_; }
  std::size_t Lost() const { return lost_; }
  const std::string& Reason() const { return reason_; }
  // Nothing waiting in memory or in flight (the spool may still hold records).
  bool Idle() const { return queue_.empty() && inFlight_.empty(); }
  // Pending(), Lost() or Reason() changed.
  Event<> Changed;

  // At the end of a program: waits at most `patienceMs` for the records in flight, puts what the
  // database has not confirmed into the spool, then calls `then` (from here when nothing waits,
  // or at once with a patience of 0).
  void Close(std::uint32_t patienceMs, std::function<void()> then);

 private:
  void Pump();
  void OnStored(std::uint64_t attempt, const StoreOutcome& outcome);
  void SpoolQueue();
  void Failed(const std::string& reason);
  void EndClose();

  IRuntime& runtime_;
  IRecordStore& store_;
  IRecordSpool* spool_;
  RecorderStamp stamp_;
  std::deque<RecordEvent> queue_;         // newer than everything in the spool
  std::vector<RecordEvent> inFlight_;
  bool inFlightFromSpool_ = false;
  std::uint64_t attempt_ = 0;             // an answer to an attempt given up on is ignored
  std::size_t spooled_ = 0;
  std::size_t lost_ = 0;
  std::string reason_;
  std::string spoolReason_;  // why the spool refused records just now
  std::unique_ptr<ITimer> retry_;
  std::unique_ptr<ITimer> closeTimer_;
  std::function<void()> onClosed_;
  bool closing_ = false;  // Close() waits for the records in flight
  bool closed_ = false;   // nothing more is sent
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::vector<Subscription> subscriptions_;
};

}  // namespace tqm::records
