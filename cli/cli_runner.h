// tqm4820-cli's work without Qt: the console core on a view of plain values, opened with the
// command line's port settings, and each command run through the core's sequencer and profile
// session. Every frame, rule and profile check is the core's; this file decides only what is
// printed and which exit code a result gives.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "cli/cli_options.h"
#include "cli/cli_records.h"
#include "console/console_core.h"
#include "live/live_sample.h"
#include "profiles/profile_session.h"
#include "serial/runtime.h"
#include "serial/sio.h"

namespace tqm::cli {

// Where standard output goes: a callable taking the text. One that returns a std::string gives the
// reason the text could not be written whole ("" when it was); one that returns nothing always
// takes it (a test's string).
class OutputSink {
 public:
  OutputSink() = default;
  template <class F>
    requires std::invocable<F&, const std::string&>
  OutputSink(F write) {  // not explicit: a Host is written with a plain lambda
    if constexpr (std::is_void_v<std::invoke_result_t<F&, const std::string&>>) {
      write_ = [write = std::move(write)](const std::string& text) mutable {
        write(text);
        return std::string{};
      };
    } else {
      write_ = std::move(write);
    }
  }
  std::string operator()(const std::string& text) const { return write_(text); }

 private:
  std::function<std::string(const std::string&)> write_;
};

// What the program around the runner provides.
struct Host {
  SerialBackend serial;
  IRuntime& runtime;
  // Standard output, written at once; returns why the text could not be written whole ("" when it
  // was). The first such failure ends the run with kBadValue.
  OutputSink out;
  std::function<void(const std::string&)> err;  // standard error
  bool progress = false;                        // standard error is a terminal: show progress
  // Whole-file read and write (the file layer's); false with `error` saying why.
  std::function<bool(const std::string& path, std::string& text, std::string& error)> readFile;
  std::function<bool(const std::string& path, const std::string& text, std::string& error)> writeFile;
  std::function<std::string()> now;      // ISO 8601 local time with its offset, for read_at
  std::function<SampleTime()> wallClock;  // for live samples
  std::function<void(int exitCode)> finished;
  ActionRecords* records = nullptr;  // the commissioning records; null: not recorded
};

class CliView;
class CliHostParts;
class BusCommand;

class Runner {
 public:
  // `portNumber`: the number the serial library knows the port by (0: none given).
  Runner(Host host, Options options, int portNumber);
  ~Runner();
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;

  // Runs the command; `finished` is called once, from the event loop or from here.
  void Start();
  // Ctrl-C: ends once the reply to the frame in flight is taken (a second Ctrl-C: at once) and
  // says where it stopped.
  void Interrupt();

 private:
  void Finish(int code);
  void Fail(int code, const std::string& message);
  void OutputLost(const std::string& why);
  void FailAfterResult(int code, const std::string& message);
  void ConfigureSequencer();
  bool Open();
  std::uint8_t Station() const { return static_cast<std::uint8_t>(options_.station); }
  void RunList(std::vector<SeqRequest> requests, std::function<void(SeqEnd)> done);
  void ShowProgress();

  void Ports();
  void Scan();
  void Read();
  void ReadNamed();
  void ReadAll(std::function<void()> then);
  void Temps();
  void Write();
  void Save();
  void Apply();
  void ApplyOne();
  void ApplyBatch();
  void OnBatchStation(std::uint8_t station, SeqEnd end);
  void ReportBatchStation(std::uint8_t station, int code);
  void Live();
  void LiveSample();
  // restart and reset-line: the module's hardware identifier read first while recording, then
  // the command whatever that read gave.
  void Confirmed(std::uint16_t address, std::uint16_t value, const std::string& what);
  void SendConfirmed(std::uint16_t address, std::uint16_t value, const std::string& what,
                     std::optional<std::int64_t> hardwareId);
  void ConfirmedDone(const std::string& what, std::optional<std::int64_t> hardwareId);
  // Recording, and to one module: a write or a restart reads the hardware identifier for its
  // record (one request more).
  bool IdentifiesModule() const;

  // The model, which no register of the module names (cli_model_check.cpp): false once the run
  // failed with 6, naming the code or the file's model.
  bool InputTypeFitsModel(std::uint16_t word);
  bool FileFitsModel();
  // Why the module's input-type word does not fit --model; nullopt when it does.
  std::optional<std::string> InputTypeFault(std::uint16_t word) const;
  // apply --dry-run (cli_dry_run.cpp): the reads, then what would be written.
  void DryRun();
  void DryRunStation(std::size_t index);
  void ShowDryRun(std::uint8_t station, int code, const std::string& message);
  void EndDryRunBatch();
  // Takes the progress line off the terminal before anything else is printed.
  void ClearProgress();

  // The exit code and message of the first failed result in `results` (kOk, "" when none failed).
  std::pair<int, std::string> FirstFailure(const std::vector<SeqResult>& results) const;
  std::pair<int, std::string> RowsFailure(const std::vector<std::size_t>& rows) const;
  std::string Where() const;
  // The port as the user knows it: a network port by its URL, else as given with --port.
  std::string PortShown() const;
  std::string ScanPortName(std::int32_t port) const;
  // Why the port did not open when the port map skipped its entry as a malformed URL.
  std::optional<std::string> MalformedMapEntry() const;
  void PrintBatchSummary(int code);

  Host host_;
  Options options_;
  int portNumber_;
  std::unique_ptr<CliView> view_;
  std::unique_ptr<CliHostParts> parts_;
  std::unique_ptr<ConsoleCore> core_;
  std::unique_ptr<ProfileSession> session_;
  std::vector<Subscription> subscriptions_;
  Subscription listEnd_;
  std::function<void(SeqEnd)> listDone_;
  std::unique_ptr<ITimer> sampleTimer_;
  long samples_ = 0;
  bool finished_ = false;
  bool outputLost_ = false;  // standard output failed: nothing more is written to it
  bool interrupted_ = false;  // Ctrl-C came; the run ends when the reply in flight is taken
  bool sessionWaiting_ = false;
  std::function<void()> afterSession_;
  // Batch bookkeeping.
  int batchExit_ = kOk;
  std::optional<std::uint8_t> lastStationDone_;
  int batchSucceeded_ = 0;
  std::string stage_;  // what runs now, for Ctrl-C's message
  std::function<void(const std::string&)> progressErr_;  // standard error, for the progress line
  std::size_t progressWidth_ = 0;                        // columns of the progress line shown, 0: none
  long answeredSamples_ = 0;                             // live: samples the module answered
  std::unique_ptr<BusCommand> bus_;  // survey, assign, live --stations (cli_bus.cpp)
};

}  // namespace tqm::cli
