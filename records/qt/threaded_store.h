// The records' database on a thread of its own: Store() returns at once, the connection, the
// schema check and the inserts run there (a server that does not answer costs that thread its
// connect timeout, never the module's work), and the outcome comes back on the event thread.
// A lost connection is opened afresh at the next attempt.
#pragma once

#include <QObject>
#include <QThread>
#include <memory>

#include "records/record_store.h"
#include "records/records_target.h"

namespace tqm::records {

class ThreadedRecordStore : public IRecordStore {
 public:
  explicit ThreadedRecordStore(RecordsTarget target);
  // Waits for the attempt in flight (bounded by the connect timeout) and closes the connection.
  ~ThreadedRecordStore() override;
  ThreadedRecordStore(const ThreadedRecordStore&) = delete;
  ThreadedRecordStore& operator=(const ThreadedRecordStore&) = delete;

  void Store(std::vector<RecordEvent> events, std::function<void(StoreOutcome)> done) override;

 private:
  class Worker;
  QThread thread_;
  Worker* worker_;     // lives on thread_
  QObject receiver_;   // on the event thread: where the outcomes are delivered
};

}  // namespace tqm::records
