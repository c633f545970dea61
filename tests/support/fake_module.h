// A register-level module behind a FakeSerialLib port: answers 03 reads and 06 writes of its own
// station from a register map, after a delay, with exceptions, silence or damage on demand.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "codec/frame.h"
#include "protocol/function_codes.h"
#include "tests/support/fake_serial.h"

namespace tqm::test {

struct FakeModule {
  std::uint8_t station = 1;
  std::map<std::uint16_t, std::uint16_t> regs;
  std::uint64_t delayMs = 10;
  std::set<std::uint16_t> refused;  // exception 02 for these registers
  std::set<std::uint16_t> damaged;  // the reply's last byte is wrong
  // Frames heard so far; return false to stay silent on this one (counted from 1).
  std::function<bool(int frameNumber, const Bytes& request)> answers = [](int, const Bytes&) { return true; };
  // Extra delay of the answer to a frame, on top of delayMs.
  std::function<std::uint64_t(int frameNumber)> lateBy = [](int) { return std::uint64_t{0}; };
  std::vector<Bytes> heard;

  std::vector<FakeSerialLib::Piece> Answer(const Bytes& request) {
    heard.push_back(request);
    const int number = static_cast<int>(heard.size());
    if (request.size() != 8 || request[0] != station || !answers(number, request)) return {};
    const auto address = static_cast<std::uint16_t>(request[2] << 8 | request[3]);
    const auto word = static_cast<std::uint16_t>(request[4] << 8 | request[5]);
    Bytes reply;
    if (refused.count(address) != 0) {
      reply = {station, fn::ExceptionFunction(request[1]), fn::kIllegalAddress};
    } else if (request[1] == fn::kReadRegisters) {
      reply = {station, fn::kReadRegisters, static_cast<std::uint8_t>(2 * word)};
      for (std::uint16_t i = 0; i < word; ++i) {
        const std::uint16_t v = regs[static_cast<std::uint16_t>(address + i)];
        reply.push_back(static_cast<std::uint8_t>(v >> 8));
        reply.push_back(static_cast<std::uint8_t>(v & 0xFF));
      }
    } else if (request[1] == fn::kWriteRegister) {
      regs[address] = word;
      reply.assign(request.begin(), request.begin() + 6);
    } else {
      reply = {station, fn::ExceptionFunction(request[1]), fn::kIllegalFunction};
    }
    reply = AppendCheck(reply);
    if (damaged.count(address) != 0) reply.back() ^= 0xFF;
    return {{delayMs + lateBy(number), reply}};
  }

  // Puts this module on `port`; the module must outlive the port's use.
  void AttachTo(FakeSerialLib::Port& port) {
    port.responder = [this](const Bytes& request, std::int32_t) { return Answer(request); };
  }
};

}  // namespace tqm::test
