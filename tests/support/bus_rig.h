// A console core on the virtual clock whose COM1 carries a bus of virtual modules (the virtual
// module's own core): every module hears every frame, two modules at one station garble each
// other, and each request and answer take their time on the line at the port's rate.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "protocol/frame_shape.h"
#include "sim/bus.h"
#include "tests/support/console_rig.h"

namespace tqm::test {

// 10 bits a byte (8N1), in microseconds.
inline std::uint64_t WireUs(std::size_t bytes, std::int32_t rate) {
  return rate > 0 ? bytes * 10 * 1000000 / static_cast<std::uint64_t>(rate) : 0;
}

struct Heard {
  std::uint64_t at;  // when the request was written, virtual ms
  Bytes frame;
};

// A scripted port's device: the bus, each byte of an answer arriving once it is whole on the line
// (rounded up to the ms). Each request is noted in `heard` when given.
inline FakeSerialLib::Responder BusResponder(sim::Bus& bus, VirtualRuntime& runtime, std::vector<Heard>* heard) {
  return [&bus, &runtime, heard](const Bytes& request, std::int32_t rate) {
    if (heard) heard->push_back({runtime.Now(), request});
    std::vector<FakeSerialLib::Piece> pieces;
    std::uint64_t atUs = WireUs(request.size(), rate);
    for (const sim::ReplyPiece& p : bus.Respond(request, runtime.Now(), rate)) {
      atUs += std::uint64_t{p.delayMs} * 1000;
      for (std::uint8_t byte : p.bytes) {
        atUs += WireUs(1, rate);
        pieces.push_back({(atUs + 999) / 1000, Bytes{byte}});
      }
    }
    return pieces;
  };
}

// A module at `station` with its own hardware identifier.
inline sim::ModuleState ModuleAt(std::uint16_t station, std::uint16_t hardwareId) {
  sim::ModuleState state;
  state.stored.station = state.active.station = station;
  state.hardwareId = hardwareId;
  return state;
}

struct BusRig : ConsoleRig {
  sim::Bus bus;
  std::vector<Heard> heard;

  // A module at `station` with its own hardware identifier, answering after `delayMs`.
  void Add(std::uint16_t station, std::uint16_t hardwareId, std::uint32_t delayMs = 10) {
    sim::ResponderOptions options;
    options.responseDelayMs = delayMs;
    bus.Add(ModuleAt(station, hardwareId), options);
  }

  // COM1 open at 9600 with the bus on it.
  ConsoleCore& Open() {
    LoadAndOpen(1);
    Line(1).responder = BusResponder(bus, runtime, &heard);
    return *core;
  }
};

}  // namespace tqm::test
