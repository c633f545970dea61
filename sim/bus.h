// Several virtual modules on one line (--stations 1,2,4): every module hears every frame, and
// each answers what is addressed to it. A frame that more than one module answers (station 0,
// which every module takes as its own, or two modules with the same address) makes them all
// drive the line at once: the master receives garbled bytes whose check fails, as on a real bus.
#pragma once

#include <cstdint>
#include <deque>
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
  std::vector<Member> members_;
  std::deque<Module> ownedModules_;
  std::deque<Responder> ownedResponders_;
};

// Answers sent at the same moment by several modules, as the master receives them: each bit is
// low where any driver pulls it low, and the result never passes the check.
Bytes Collide(const std::vector<Bytes>& answers);

}  // namespace tqm::sim
