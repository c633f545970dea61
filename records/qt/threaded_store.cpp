#include "records/qt/threaded_store.h"

#include "records/qt/sql_records.h"

namespace tqm::records {

class ThreadedRecordStore::Worker : public QObject {
 public:
  explicit Worker(RecordsTarget target) : target_(std::move(target)) {}

  StoreOutcome Store(const std::vector<RecordEvent>& events) {
    if (!db_) db_ = std::make_unique<SqlRecords>();
    if (!db_->IsOpen() && !db_->Open(target_)) return Dropped();
    if (!db_->Insert(events)) return Dropped();
    return {true, {}};
  }
  void Close() { db_.reset(); }

 private:
  // A failed connection or statement is closed: the next attempt connects afresh.
  StoreOutcome Dropped() {
    StoreOutcome outcome{false, db_->Error()};
    db_->Close();
    return outcome;
  }

  RecordsTarget target_;
  std::unique_ptr<SqlRecords> db_;
};

ThreadedRecordStore::ThreadedRecordStore(RecordsTarget target) : worker_(new Worker(std::move(target))) {
  worker_->moveToThread(&thread_);
  QObject::connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
  thread_.setObjectName(QStringLiteral("records"));
  thread_.start();
}

ThreadedRecordStore::~ThreadedRecordStore() {
  // After the attempts already queued, the thread closes its connection and ends itself; a
  // thread that is not running (any more) is not waited for.
  Worker* worker = worker_;
  QMetaObject::invokeMethod(
      worker_,
      [worker] {
        worker->Close();
        QThread::currentThread()->quit();
      },
      Qt::QueuedConnection);
  thread_.wait();
}

void ThreadedRecordStore::Store(std::vector<RecordEvent> events, std::function<void(StoreOutcome)> done) {
  Worker* worker = worker_;
  QObject* receiver = &receiver_;
  QMetaObject::invokeMethod(
      worker_,
      [worker, receiver, events = std::move(events), done = std::move(done)]() mutable {
        const StoreOutcome outcome = worker->Store(events);
        // The receiver outlives this thread's work: the destructor waits for it first.
        QMetaObject::invokeMethod(receiver, [done = std::move(done), outcome] { done(outcome); }, Qt::QueuedConnection);
      },
      Qt::QueuedConnection);
}

}  // namespace tqm::records
