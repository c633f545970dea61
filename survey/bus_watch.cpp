/*
 * Polls the stations in turn with one request in flight at a time. Start takes the sequencer and
 * sends the first read; each reply reaches OnRead, which stores the sample and sends the next
 * read, so replies drive the loop and no timer does. Handlers of Sampled and CycleDone may call
 * Stop, which is why running_ is checked again after each of those events. The line is let go
 * before Ended is raised, so a handler finds it free.
 */
#include "survey/bus_watch.h"

#include "live/live_csv.h"
#include "protocol/registers.h"
#include "texts/catalogue.h"

namespace tqm {

BusWatch::BusWatch(ConsoleCore& console, IRuntime& runtime, std::function<SampleTime()> wallClock)
    : line_(console, Say(txt::kWatchBusy)), runtime_(runtime), wallClock_(std::move(wallClock)) {}

BusWatch::~BusWatch() {
  if (running_) Stop();
}

bool BusWatch::Start(const std::vector<std::uint8_t>& stations) {
  // Take comes last, so refusing a second start or an empty list leaves the line untaken.
  if (running_ || stations.empty() || !line_.Take()) return false;
  stations_.clear();
  for (std::uint8_t s : stations) stations_.push_back(WatchedStation{s, {}, std::nullopt});
  next_ = 0;
  cycles_ = 0;
  running_ = true;
  cycleStartedAt_ = runtime_.TickCount();
  Read();
  return true;
}

void BusWatch::Read() {
  // Taken before sending and carried into the callback: a sample bears the time of its request,
  // not of its reply.
  const SampleTime at = wallClock_();
  const std::uint8_t station = stations_[next_].station;
  const bool sent = line_.Run({SeqRequest::Read(station, reg::kChannelTemperature, reg::kChannels)}, SeqPath::WholeReply,
                              [this, at](SeqEnd end, const std::vector<SeqResult>& results) {
                                OnRead(end, results.front(), at);
                              });
  if (!sent) {
    running_ = false;
    line_.Let();
    Ended.Raise(WatchEnd::PortClosed);
  }
}

void BusWatch::OnRead(SeqEnd end, const SeqResult& result, SampleTime at) {
  if (end == SeqEnd::PortClosed) {
    running_ = false;
    line_.Let();
    Ended.Raise(WatchEnd::PortClosed);
    return;
  }
  WatchedStation& watched = stations_[next_];
  LiveSample sample;
  sample.time = at;
  sample.answered = result.outcome == SeqOutcome::Value;
  for (std::size_t c = 0; sample.answered && c < sample.channels.size(); ++c) {
    // The register words are unsigned: 0xFFF6 becomes -10, that is -1.0 in tenths.
    sample.channels[c] = static_cast<std::int16_t>(result.words[c]);
  }
  watched.last = sample;
  if (sample.answered) watched.lastSeen = at;
  const std::size_t index = next_;
  Sampled.Raise(index);
  if (!running_) return;
  if (++next_ == stations_.size()) {
    next_ = 0;
    ++cycles_;
    const std::uint32_t now = runtime_.TickCount();
    // Unsigned subtraction stays right when the tick count wraps: 0x10 - 0xFFFFFFF0 gives 32 ms.
    lastCycleMs_ = now - cycleStartedAt_;
    cycleStartedAt_ = now;
    CycleDone.Raise(lastCycleMs_);
    if (!running_) return;
  }
  Read();
}

void BusWatch::Stop() {
  if (!running_) return;
  running_ = false;
  line_.Cancel();
  line_.Let();
  Ended.Raise(WatchEnd::Stopped);
}

std::string WatchCsvHeader() { return "station," + CsvHeader(); }

std::string WatchCsvRecord(std::uint8_t station, const LiveSample& sample) {
  return std::to_string(station) + "," + CsvRecord(sample);
}

}  // namespace tqm
