// tqm4820-cli's bus commands over the survey layer: survey (a table, or a JSON line per station
// found and a summary), assign (a JSON line per module given its address, progress on standard
// error) and live --stations (the watch of a whole bus as CSV or JSON lines). What is printed and
// which exit code a result gives is decided here; every frame and rule is the survey layer's.
#pragma once

#include <functional>
#include <memory>

#include "cli/cli_options.h"
#include "cli/cli_runner.h"
#include "survey/address_assigner.h"
#include "survey/bus_survey.h"
#include "survey/bus_watch.h"

namespace tqm::cli {

class CliView;

// True for the commands BusCommand runs.
bool IsBusCommand(const Options& options);

class BusCommand {
 public:
  // `finish` ends the run with an exit code; `fail` with a code and a message.
  BusCommand(Host& host, const Options& options, ConsoleCore& core, CliView& view, std::function<void(int)> finish,
             std::function<void(int, const std::string&)> fail);
  ~BusCommand();
  BusCommand(const BusCommand&) = delete;
  BusCommand& operator=(const BusCommand&) = delete;

  void Start();
  // Ctrl-C: stops what runs without a word; the runner says where it stopped.
  void Interrupt();
  // What runs, for Ctrl-C's message.
  std::string Stage() const;

 private:
  void Survey();
  void PrintRow(const SurveyRow& row);
  void RecordRow(const SurveyRow& row);
  void SurveyEnded(SurveyEnd end);
  bool SwitchRate(std::int32_t rate);
  void Assign();
  void AssignEnded(AssignEnd end);
  void Watch();
  void PrintSample(std::size_t index);

  Host& host_;
  const Options& options_;
  ConsoleCore& core_;
  CliView& view_;
  std::function<void(int)> finish_;
  std::function<void(int, const std::string&)> fail_;
  std::unique_ptr<BusSurvey> survey_;
  std::unique_ptr<AddressAssigner> assigner_;
  std::unique_ptr<BusWatch> watch_;
  std::vector<Subscription> subscriptions_;
  bool interrupted_ = false;
};

}  // namespace tqm::cli
