// The hardware identifier of each station as read on the open line, for the commissioning
// records: every read of the identifier register that a list gets (a read of all settings, a
// batch station, a survey's probe, one of this class's own) and every button reply that carries
// it. A station that stays silent, its restart or communication reset, and the line closing
// forget it, so that a module swapped in at a station is not taken for the one before.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "codec/frame.h"
#include "sequencer/sequencer.h"
#include "serial/event.h"
#include "serial/runtime.h"

namespace tqm {

class StationIdentities {
 public:
  using Identified = std::function<void(std::optional<std::uint16_t>)>;

  StationIdentities(RequestSequencer& sequencer, IRuntime& runtime);
  ~StationIdentities();
  StationIdentities(const StationIdentities&) = delete;
  StationIdentities& operator=(const StationIdentities&) = delete;

  std::optional<std::uint16_t> Known(std::uint8_t station) const;
  // The station did not answer a button: its module may be gone.
  void Forget(std::uint8_t station) { known_.erase(station); }
  // A device button's request and its reply (whose check held), as the console raises them.
  void TakeButtonReply(const Bytes& request, const Bytes& reply);
  // The identifier of `station`: a known one at once; else one read of the register, then `then`
  // with what it gave (nullopt when the module did not answer it, the line closed, or another
  // run kept the line longer than kPatienceMs). The line is taken at once, or the moment it is
  // free, so no button's request can come between; the read itself goes out from the event loop.
  // Never for station 0, which every module answers. Each call gets its answer, in order.
  void Identify(std::uint8_t station, Identified then);

  static constexpr std::uint32_t kPatienceMs = 3000;

 private:
  void TakeRequest(const SeqRequest& request, const SeqResult& result);
  void TryHold();
  void ReadNext();
  void OnEnded();
  void GiveUp();
  void Answer(std::uint8_t station);

  RequestSequencer& sequencer_;
  const SeqHolder holder_;
  std::map<std::uint8_t, std::uint16_t> known_;
  std::map<std::uint8_t, std::vector<Identified>> waiting_;
  bool held_ = false;
  std::optional<std::uint8_t> reading_;
  std::unique_ptr<ITimer> start_;     // the read, once this call's caller has returned
  std::unique_ptr<ITimer> patience_;  // another run holds the line
  std::vector<Subscription> subscriptions_;
};

}  // namespace tqm
