// Address assignment on a line that plugs modules onto the bus one at a time: each comes at the
// factory's station (1, or the one given), is read for its hardware identifier, given the next
// address (its station-address write), restarted ("重启模块"'s frame) and read back at its new
// station. Before each write the target station must be silent; a target that answers is refused
// and nothing is written. A module already given an address in this run is not given another.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "serial/event.h"
#include "serial/runtime.h"
#include "survey/held_line.h"

namespace tqm {

struct AssignPlan {
  std::uint8_t first = 1;  // the first address given
  int count = 1;           // modules to assign
  std::uint8_t at = 1;     // where a fresh module answers
};

enum class AssignEnd {
  Completed,       // `count` modules assigned
  Stopped,         // "停止" or Ctrl-C
  LostAfterWrite,  // a module stopped answering after its write (not at its new station)
  TargetAnswers,   // the next target already answers: nothing written
  NoStationLeft,   // the next address would be past 254
  PortClosed,
};

struct AssignedModule {
  std::uint16_t hardwareId = 0;
  std::uint8_t station = 0;
  std::uint32_t ms = 0;  // since the start of the run
};

class AddressAssigner {
 public:
  // How long a module may take to answer at its new station after its restart, and the pause
  // between two looks for the next module.
  static constexpr std::uint32_t kRestartMs = 3000;
  static constexpr std::uint32_t kLookAgainMs = 300;

  AddressAssigner(ConsoleCore& console, IRuntime& runtime);
  ~AddressAssigner();
  AddressAssigner(const AddressAssigner&) = delete;
  AddressAssigner& operator=(const AddressAssigner&) = delete;

  bool Start(AssignPlan plan);
  std::string Refusal() const { return line_.Refusal(); }
  void Stop();
  bool Running() const { return running_; }

  const std::vector<AssignedModule>& Assigned() const { return assigned_; }
  // The station being worked on (the target that answered, after TargetAnswers).
  std::uint8_t Target() const { return target_; }
  const std::string& Status() const { return status_; }
  const AssignPlan& Plan() const { return plan_; }
  // After LostAfterWrite: the hardware identifier of the module written to Target() that was not
  // heard there again.
  std::optional<std::uint16_t> LostHardwareId() const { return lost_; }

  Event<const AssignedModule&> ModuleAssigned;
  Event<const std::string&> StatusChanged;
  Event<AssignEnd> Ended;

 private:
  void Look();
  void OnLook(SeqEnd end, const SeqResult& result);
  void LookLater();
  void CheckTarget(std::uint16_t hardwareId);
  void Write(std::uint16_t hardwareId);
  void Verify(std::uint16_t hardwareId);
  void OnVerify(std::uint16_t hardwareId, SeqEnd end, const std::vector<SeqResult>& results);
  void Say(const std::string& text);
  bool Ending(SeqEnd end);
  void Finish(AssignEnd end);
  bool Known(std::uint16_t hardwareId) const;

  HeldLine line_;
  IRuntime& runtime_;
  std::unique_ptr<ITimer> pause_;
  Subscription pauseTick_;
  std::function<void()> afterPause_;
  AssignPlan plan_;
  bool running_ = false;
  std::uint8_t target_ = 0;
  std::uint32_t startedAt_ = 0;
  std::uint32_t writtenAt_ = 0;
  std::vector<AssignedModule> assigned_;
  std::string status_;
  bool waitingSaid_ = false;
  std::optional<std::uint16_t> lost_;
};

}  // namespace tqm
