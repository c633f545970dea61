/*
 * Holds the console's sequencer for one tool and passes the end of that tool's list to its
 * callback; an empty done_ means that no list of this holder is awaited, so ends of other lists
 * are ignored.
 */
#include "survey/held_line.h"

#include <utility>

#include "texts/catalogue.h"

namespace tqm {

HeldLine::HeldLine(ConsoleCore& console, std::string busyText)
    : console_(console), holder_{std::move(busyText)} {
  ended_ = console_.Sequencer().Ended.Subscribe([this](SeqEnd end) {
    if (!done_) return;
    // The callback may call Run again and set a new done_, so the old one is moved out and the
    // member cleared before the call.
    auto done = std::move(done_);
    done_ = nullptr;
    done(end, console_.Sequencer().Results());
  });
}

HeldLine::~HeldLine() {
  Cancel();
  Let();
}

bool HeldLine::Take() { return console_.Sequencer().Hold(holder_); }

void HeldLine::Let() { console_.Sequencer().Release(holder_); }

std::string HeldLine::Refusal() const {
  const RequestSequencer& seq = console_.Sequencer();
  if (const std::string other = seq.HeldByOther(holder_); !other.empty()) return other;
  return Say(console_.Comm().PortOpen() ? txt::kBusLineBusy : txt::kPortNotOpen);
}

bool HeldLine::Run(std::vector<SeqRequest> requests, SeqPath path, Done done) {
  done_ = std::move(done);
  if (console_.Sequencer().Start(std::move(requests), &holder_, path)) return true;
  done_ = nullptr;
  return false;
}

void HeldLine::Cancel() {
  if (!done_) return;
  // Cleared first, so that an end raised by the cancelling finds no callback to run.
  done_ = nullptr;
  console_.Sequencer().Cancel();
}

}  // namespace tqm
