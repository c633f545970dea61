/*
 * Hands each frame heard on the line to the modules listening at its rate and merges their answers
 * into one reply. Modules the bus owns and modules lent to it sit in one list of raw pointers, so
 * answering treats them alike. Respond also drives the staged plug-in: a module that is due joins
 * before the frame goes round, and a change of station is noted after it, so past the first module
 * the queue moves on only as frames arrive.
 */
#include "sim/bus.h"

#include <algorithm>

namespace tqm::sim {

void Bus::Attach(Module& module, Responder& responder) { members_.push_back({&module, &responder}); }

void Bus::Add(const ModuleState& state, const ResponderOptions& options) {
  // The owned objects live in deques because members_ keeps their addresses: a vector would move
  // its elements as it grows and leave those pointers dangling.
  Module& module = ownedModules_.emplace_back(state);
  Responder& responder = ownedResponders_.emplace_back(module, options);
  Attach(module, responder);
}

void Bus::PlugInOneAtATime(const std::vector<ModuleState>& states, const ResponderOptions& options,
                           std::uint32_t afterMs) {
  plugIns_.waiting.assign(states.begin(), states.end());
  plugIns_.options = options;
  plugIns_.afterMs = afterMs;
  plugIns_.current = nullptr;
  plugIns_.movedAtMs.reset();
  PlugInDue(0);
}

void Bus::PlugInDue(std::uint64_t nowMs) {
  PlugIns& p = plugIns_;
  if (p.waiting.empty()) return;
  // A module that has not moved holds up the queue without limit. With a move noted at 5000 and
  // afterMs 1000, the next one joins at the first frame from 6000 on.
  if (p.current != nullptr && (!p.movedAtMs || nowMs < *p.movedAtMs + p.afterMs)) return;
  ModuleState state = p.waiting.front();
  state.startedAtMs = nowMs;  // powered up as it is plugged in
  Add(state, p.options);
  p.waiting.pop_front();
  p.current = members_.back().module;
  p.pluggedAt = p.current->State().active.station;
  p.movedAtMs.reset();
}

void Bus::NotePlugInMoved(std::uint64_t nowMs) {
  PlugIns& p = plugIns_;
  // Only the first move counts: a later change of station does not restart the wait.
  if (p.current != nullptr && !p.movedAtMs && p.current->State().active.station != p.pluggedAt) p.movedAtMs = nowMs;
}

bool Bus::AnyAt(std::int32_t rate) const {
  return std::any_of(members_.begin(), members_.end(),
                     [rate](const Member& m) { return m.module->ActiveRate() == rate; });
}

std::vector<ReplyPiece> Bus::Respond(std::span<const std::uint8_t> frame, std::uint64_t nowMs,
                                     std::int32_t rate) {
  PlugInDue(nowMs);
  std::vector<std::vector<ReplyPiece>> answers;
  for (const Member& m : members_) {
    if (m.module->ActiveRate() != rate) continue;  // deaf at another rate
    auto pieces = m.responder->Respond(frame, nowMs);
    if (!pieces.empty()) answers.push_back(std::move(pieces));
  }
  NotePlugInMoved(nowMs);
  if (answers.size() <= 1) return answers.empty() ? std::vector<ReplyPiece>{} : answers.front();
  // Every module answers after its own delay; the overlap starts with the earliest.
  std::vector<Bytes> bytes;
  std::uint32_t delay = answers.front().front().delayMs;
  for (const auto& pieces : answers) {
    Bytes all;
    for (const ReplyPiece& p : pieces) all.insert(all.end(), p.bytes.begin(), p.bytes.end());
    bytes.push_back(std::move(all));
    delay = std::min(delay, pieces.front().delayMs);
  }
  return {{delay, Collide(bytes)}};
}

Bytes Collide(const std::vector<Bytes>& answers) {
  std::size_t length = 0;
  for (const Bytes& a : answers) length = std::max(length, a.size());
  Bytes line(length, 0xFF);  // an idle line reads as ones
  for (const Bytes& a : answers) {
    // 01 03 and 02 03 05 give 00 03 05: past the end of the shorter answer the longer one comes
    // through unchanged.
    for (std::size_t i = 0; i < a.size(); ++i) line[i] &= a[i];
  }
  // Identical answers would superpose cleanly only if the drivers were in perfect step; they
  // never are, so the frame is spoilt either way.
  if (line.size() >= 2 && CheckCRC(line, static_cast<std::int16_t>(line.size()))) line.back() ^= 0x5A;
  return line;
}

}  // namespace tqm::sim
