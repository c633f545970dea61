// Turns the module's answer into what goes on the line: the response delay, and the fault that
// a test or a demo asked for.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "codec/frame.h"
#include "sim/module.h"

namespace tqm::sim {

enum class Fault {
  None,
  Silent,     // the request is not heard at all: no answer, no change
  Split,      // the answer in two halves with a gap between them
  BadCheck,   // the answer with its last check byte damaged
  Garbage,    // bytes of noise in place of the answer (the request is carried out)
  Exception,  // an exception reply; the request is not carried out
};

struct ResponderOptions {
  std::uint32_t responseDelayMs = 10;
  Fault fault = Fault::None;
  std::uint32_t splitGapMs = 200;
  std::uint8_t exceptionCode = 0x04;  // "slave device failure"
};

std::optional<Fault> ParseFault(std::string_view name);

// One write to the line: `bytes` leave `delayMs` after the previous piece was sent (the first
// piece: after the request ended).
struct ReplyPiece {
  std::uint32_t delayMs;
  Bytes bytes;
};

class Responder {
 public:
  Responder(Module& module, ResponderOptions options) : module_(module), options_(options) {}

  // The pieces to send for one received frame; empty for silence.
  std::vector<ReplyPiece> Respond(std::span<const std::uint8_t> frame, std::uint64_t nowMs);

 private:
  std::vector<ReplyPiece> Shape(Bytes reply);
  Bytes Noise(std::size_t length);

  Module& module_;
  ResponderOptions options_;
  std::uint32_t noiseState_ = 0x2545F491;  // fixed seed: the same run gives the same noise
};

}  // namespace tqm::sim
