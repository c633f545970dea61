// The live readout's way to the module: the console's request sequencer, so every sample's
// frames and replies show in the monitor like a button's. A sample is the read-all request
// ("读取全部": 03, 0028, count 6) and, when asked, the module temperature (03, 0020, count 1), to
// the station in the main window's address field at the time of the sample.
#pragma once

#include "console/console_core.h"
#include "sequencer/sequencer.h"
#include "console/console_view.h"
#include "live/live_readout.h"
#include "texts/catalogue.h"

namespace tqm {

class SequencerLink : public ILiveLink {
 public:
  SequencerLink(ConsoleCore& console, const IConsoleView& view);
  ~SequencerLink() override;

  bool PortOpen() const override;
  std::uint32_t SampleTimeMs(bool withModule) const override;
  bool Read(bool withModule, std::function<void(const LinkReply&)> done) override;
  void Cancel() override;
  void StopAfterAnswer() override;
  bool Hold() override;
  void Release() override;
  std::string OtherRun() const override;


 private:
  std::vector<SeqRequest> Requests(std::uint8_t station, bool withModule) const;
  void OnEnded(SeqEnd end);

  ConsoleCore& console_;
  const IConsoleView& view_;
  Subscription ended_;
  Subscription held_;
  Subscription closed_;
  // What the other windows are told while the readout runs.
  const SeqHolder holder_{Say(txt::kLiveBusy)};
  std::function<void(const LinkReply&)> done_;
};

}  // namespace tqm
