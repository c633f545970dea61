// The live readout: one read-all request per interval to the station in the main window's
// address field, through the console's request path, each answer a sample. Keeps every sample
// for the CSV, the thinned curves for the chart, and optionally appends each sample to a CSV file
// as it arrives. Refuses an interval shorter than one sample's requests need at the open rate.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console/host_interfaces.h"
#include "live/live_sample.h"
#include "live/sample_store.h"
#include "live/trend_thinning.h"
#include "serial/event.h"
#include "serial/runtime.h"

namespace tqm {

// What one sample's requests brought back.
struct LinkReply {
  bool answered = false;  // the six temperatures came in a matching reply
  std::array<std::int16_t, kLiveChannels> channels{};
  bool moduleRead = false;
  std::int16_t module = 0;
  bool portClosed = false;  // the port closed (or its adapter went away) while reading
  bool stopped = false;     // stopped before an answer came: no sample
};

// How the readout reaches the module (production: the console's request sequencer).
class ILiveLink {
 public:
  virtual ~ILiveLink() = default;
  virtual bool PortOpen() const = 0;
  // The longest time one sample's requests may take at the open port's rate and framing.
  virtual std::uint32_t SampleTimeMs(bool withModule) const = 0;
  // Starts the requests of one sample; `done` runs once when they have ended. False when the
  // request path refuses (busy with other requests, a scan, the port closed, a bad address).
  virtual bool Read(bool withModule, std::function<void(const LinkReply&)> done) = 0;
  virtual void Cancel() = 0;
  // Ends the sample in flight once its answer is in, or at its timeout without a retry; `done`
  // runs then (`stopped` when no answer came).
  virtual void StopAfterAnswer() = 0;
  // Takes the module for the readout's whole run: the device buttons stay off between samples,
  // and no other window's requests fall in between. False when another window's run holds it
  // (or the line is not free).
  virtual bool Hold() = 0;
  virtual void Release() = 0;
  // What another window's run is doing while it holds the module ("模块参数正在读写模块"), or
  // empty; HoldChanged tells when it changes.
  virtual std::string OtherRun() const = 0;
  Event<> HoldChanged;
  // The port was closed, by the user or because its device went away.
  Event<> PortClosed;
};

class IWallClock {
 public:
  virtual ~IWallClock() = default;
  virtual SampleTime Now() = 0;
};

// A CSV file the readout appends to; each Append reaches the disk before it returns.
class ICsvFile {
 public:
  virtual ~ICsvFile() = default;
  virtual bool IsEmpty() const = 0;
  virtual bool Append(std::string_view text) = 0;
  virtual std::string Path() const = 0;
  // Why the last Append failed, in Chinese ("磁盘已满 (…)"); empty when unknown.
  virtual std::string Failure() const { return {}; }
};

struct LiveDeps {
  ILiveLink& link;
  IRuntime& runtime;
  IWallClock& clock;
  IMessageBox& messages;
};

class LiveReadout {
 public:
  static constexpr std::uint32_t kMaxIntervalMs = 3600 * 1000;

  explicit LiveReadout(LiveDeps deps);
  ~LiveReadout();
  LiveReadout(const LiveReadout&) = delete;
  LiveReadout& operator=(const LiveReadout&) = delete;

  // "开始": checks the interval text (seconds) against the minimum, clears the samples and reads
  // the first one at once. A refusal shows a message and changes nothing.
  bool Start(std::string_view intervalSeconds);
  // "停止": the samples stay and can be exported. A sample whose answer is on its way is taken
  // first (the module may have answered a moment ago): the run ends, and RunningChanged tells,
  // once it is in or its timeout has passed.
  void Stop();
  bool Running() const { return running_; }
  // Stop was asked and the sample in flight still ends.
  bool Stopping() const { return stopping_; }
  // While another window's run holds the module: why "开始" is refused, else empty.
  // BlockedChanged tells when it changes.
  std::string Blocked() const;
  void SetReadModule(bool on) { readModule_ = on; }

  // The shortest interval at the open rate, in ms, rounded up to a tenth of a second.
  std::uint32_t MinimumIntervalMs() const;
  std::uint32_t IntervalMs() const { return intervalMs_; }
  // The interval the samples actually start at, the mean over the last few; none before the
  // second sample of a run.
  std::optional<std::uint32_t> AchievedIntervalMs() const;
  // How long the last answered sample's requests took, and whether that was longer than the
  // interval: the module answers too late for it (each read is retried, samples are skipped).
  std::uint32_t LastReadMs() const { return lastReadMs_; }
  bool TooSlow() const { return tooSlow_; }

  // "记录到文件": writes the header into an empty file, then appends every new sample.
  bool StartLog(std::unique_ptr<ICsvFile> file);
  void StopLog();
  bool Logging() const { return log_ != nullptr; }

  const SampleStore& Store() const { return store_; }
  const TrendThinner& Trend() const { return trend_; }

  Event<> SampleAdded;
  // A line for the window's status text (why the readout or the log stopped).
  Event<const std::string&> Notice;
  Event<bool> RunningChanged;
  Event<> BlockedChanged;

 private:
  void OnTick();
  void OnReply(SampleTime time, const LinkReply& reply);
  void StopWith(const std::string& why);
  void EndRun();
  void Refuse(const std::string& text);

  LiveDeps deps_;
  std::unique_ptr<ITimer> timer_;
  Subscription tickSubscription_;
  Subscription closedSubscription_;
  Subscription holdSubscription_;
  SampleStore store_;
  TrendThinner trend_;
  std::unique_ptr<ICsvFile> log_;
  std::uint32_t intervalMs_ = 1000;
  std::deque<std::uint32_t> starts_;  // ticks at which the last few samples started
  std::uint32_t lastReadMs_ = 0;
  bool tooSlow_ = false;
  bool running_ = false;
  bool reading_ = false;
  bool stopping_ = false;
  bool readModule_ = false;
  // Replies that arrive after a Stop belong to no run.
  std::uint64_t run_ = 0;
};

// "0.6" for 600 ms: seconds with one decimal, the way the interval field shows them.
std::string SecondsText(std::uint32_t ms);

}  // namespace tqm
