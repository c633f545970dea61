// Several virtual modules on one line (--stations 1,2,4): every module hears every frame, and
// each answers what is addressed to it. A frame that more than one module answers (station 0,
// which every module takes as its own, or two modules with the same address) makes them all
// drive the line at once: the master receives garbled bytes whose check fails, as on a real bus.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

#include "sim/module.h"
#include "sim/responder.h"

namespace tqm::sim {

class Bus {
 public:
  Bus() = default;
  Bus(const Bus&) = delete;
  Bus& operator=(const Bus&) = delete;

  // A module owned elsewhere (a test that looks into its registers).
  void Attach(Module& module, Responder& responder);
  // A module the bus owns: `state` with its own station address, answering with `options`.
  void Add(const ModuleState& state, const ResponderOptions& options);

  // Modules plugged onto the bus one at a time, as a line gives factory-fresh ones their
  // addresses: the first is on the bus at once, each next one `afterMs` after the one before has
  // left its first station (its restart after an address write moved it).
  void PlugInOneAtATime(const std::vector<ModuleState>& states, const ResponderOptions& options,
                        std::uint32_t afterMs = 1000);

  // The module that sets the line's own settings on a real port: the first one.
  Module& First() { return *members_.front().module; }
  // Whether some module listens at this rate.
  bool AnyAt(std::int32_t rate) const;

  // The pieces to send for one frame heard at `rate`: one module's answer, a collision, or none.
  std::vector<ReplyPiece> Respond(std::span<const std::uint8_t> frame, std::uint64_t nowMs, std::int32_t rate);

 private:
  struct Member {
    Module* module;
    Responder* responder;
  };
  void PlugInDue(std::uint64_t nowMs);
  void NotePlugInMoved(std::uint64_t nowMs);

  std::vector<Member> members_;
  struct PlugIns {
    std::deque<ModuleState> waiting;
    ResponderOptions options;
    std::uint32_t afterMs = 1000;
    Module* current = nullptr;      // the one plugged in last
    std::uint16_t pluggedAt = 0;    // its station when plugged in
    std::optional<std::uint64_t> movedAtMs;
  } plugIns_;
  std::deque<Module> ownedModules_;
  std::deque<Responder> ownedResponders_;
};

// Answers sent at the same moment by several modules, as the master receives them: each bit is
// low where any driver pulls it low, and the result never passes the check.
Bytes Collide(const std::vector<Bytes>& answers);

}  // namespace tqm::sim
