#include "live/sequencer_link.h"

#include "console/field_numbers.h"
#include "protocol/registers.h"

namespace tqm {

SequencerLink::SequencerLink(ConsoleCore& console, const IConsoleView& view)
    : console_(console), view_(view) {
  ended_ = console_.Sequencer().Ended.Subscribe([this](SeqEnd end) { OnEnded(end); });
  held_ = console_.Sequencer().HeldChanged.Subscribe([this](bool) { HoldChanged.Raise(); });
  closed_ = console_.Sequencer().LineClosed.Subscribe([this] { PortClosed.Raise(); });
}

SequencerLink::~SequencerLink() {
  held_.Reset();
  Cancel();
  Release();
}

bool SequencerLink::PortOpen() const { return console_.Comm().PortOpen(); }

std::vector<SeqRequest> SequencerLink::Requests(std::uint8_t station, bool withModule) const {
  std::vector<SeqRequest> list{SeqRequest::Read(station, reg::kChannelTemperature, kLiveChannels)};
  if (withModule) list.push_back(SeqRequest::Read(station, reg::kModuleTemperature, 1));
  return list;
}

// Each request waits at most its timeout for the reply; a sample that gets its answers comes
// in well under that, so the interval can never be shorter than the sum.
std::uint32_t SequencerLink::SampleTimeMs(bool withModule) const {
  std::uint32_t ms = 0;
  for (const SeqRequest& r : Requests(1, withModule)) ms += console_.Sequencer().TimeoutMs(r);
  return ms;
}

bool SequencerLink::Read(bool withModule, std::function<void(const LinkReply&)> done) {
  const std::optional<std::uint8_t> station = StationAddressByte(view_.Text(Control::Slaveaddr));
  if (!station || done_) return false;
  done_ = std::move(done);
  if (!console_.Sequencer().Start(Requests(*station, withModule), &holder_)) {
    done_ = nullptr;
    return false;
  }
  return true;
}

void SequencerLink::OnEnded(SeqEnd end) {
  if (!done_) return;  // another user's list
  const std::function<void(const LinkReply&)> done = std::move(done_);
  done_ = nullptr;
  const std::vector<SeqResult>& results = console_.Sequencer().Results();
  LinkReply reply;
  reply.portClosed = end == SeqEnd::PortClosed;
  if (!results.empty() && results[0].outcome == SeqOutcome::Value &&
      results[0].words.size() == static_cast<std::size_t>(kLiveChannels)) {
    reply.answered = true;
    for (std::size_t c = 0; c < reply.channels.size(); ++c) {
      reply.channels[c] = static_cast<std::int16_t>(results[0].words[c]);
    }
  }
  if (results.size() > 1 && results[1].outcome == SeqOutcome::Value && !results[1].words.empty()) {
    reply.moduleRead = true;
    reply.module = results[1].Signed();
  }
  // A stop that came before the temperatures' answer leaves no sample; one that came before the
  // module temperature's keeps the temperatures.
  reply.stopped = end == SeqEnd::Cancelled && !reply.answered;
  done(reply);
}

void SequencerLink::StopAfterAnswer() {
  if (done_) console_.Sequencer().CancelAfterArrivingReply();
}

void SequencerLink::Cancel() {
  if (!done_) return;
  done_ = nullptr;
  console_.Sequencer().Cancel();
}

bool SequencerLink::Hold() { return console_.Sequencer().Hold(holder_); }

void SequencerLink::Release() { console_.Sequencer().Release(holder_); }

std::string SequencerLink::OtherRun() const { return console_.Sequencer().HeldByOther(holder_); }

}  // namespace tqm
