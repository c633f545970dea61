// The bus tools' way to the modules: the console's request sequencer, held for a whole run (a
// survey, an address assignment, a watch of the bus), so every frame and reply shows in the
// monitor like a button's and no other window's list falls in between.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "console/console_core.h"
#include "sequencer/sequencer.h"

namespace tqm {

class HeldLine {
 public:
  using Done = std::function<void(SeqEnd, const std::vector<SeqResult>&)>;

  // `busyText` tells the other windows what runs meanwhile.
  HeldLine(ConsoleCore& console, std::string busyText);
  ~HeldLine();
  HeldLine(const HeldLine&) = delete;
  HeldLine& operator=(const HeldLine&) = delete;

  // Takes the sequencer (false: someone else runs, or the port is closed; Refusal says why).
  bool Take();
  void Let();
  bool Held() const { return console_.Sequencer().Holder() == &holder_; }
  std::string Refusal() const;

  // Sends `requests`; `done` runs once with the list's end and its results. False when the
  // sequencer refused (nothing sent, `done` not called).
  bool Run(std::vector<SeqRequest> requests, SeqPath path, Done done);
  // Stops the list in flight; its `done` is not called.
  void Cancel();

  RequestSequencer& Sequencer() { return console_.Sequencer(); }
  const RequestSequencer& Sequencer() const { return console_.Sequencer(); }
  ConsoleCore& Console() const { return console_; }

 private:
  ConsoleCore& console_;
  const SeqHolder holder_;
  Subscription ended_;
  Done done_;
};

}  // namespace tqm
