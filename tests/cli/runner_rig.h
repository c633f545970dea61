// The command line's runner on the virtual clock with a scripted module on COM1: its standard
// output and error (and both in the order written), its files, and its exit code.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli/cli_runner.h"
#include "protocol/function_codes.h"
#include "tests/support/fake_module.h"
#include "tests/support/fake_serial.h"
#include "tests/support/virtual_runtime.h"

namespace tqm::test {

struct RunnerRig {
  VirtualRuntime runtime;
  FakeSerialLib sio{&runtime};
  FakeModule module;
  std::string out;
  std::string err;
  std::string both;  // standard output and error as a terminal shows them, one after the other
  std::string outFailure;  // what standard output answers every write with ("": takes it)
  bool progress = false;  // standard error is a terminal
  std::map<std::string, std::string> files;
  std::optional<int> code;
  std::unique_ptr<cli::Runner> runner;
  records::Recorder* recorder = nullptr;  // set: the runs are recorded through it
  std::unique_ptr<cli::Options> options;
  std::unique_ptr<cli::ActionRecords> records;

  RunnerRig() {
    module.regs = {{0x02F8, 0}, {0x0027, 1}};
    module.AttachTo(sio.AddPort(1));
  }

  void Start(std::vector<std::string> args) {
    args.insert(args.begin(), {"--port", "COM1"});
    options = std::make_unique<cli::Options>(std::get<cli::Options>(cli::ParseOptions(args)));
    cli::Host host{SerialBackend{sio, nullptr, nullptr},
                   runtime,
                   [this](const std::string& text) {
                     if (!outFailure.empty()) return outFailure;
                     out += text, both += text;
                     return std::string{};
                   },
                   [this](const std::string& text) { err += text, both += text; },
                   progress,
                   [this](const std::string& path, std::string& text, std::string& error) {
                     const auto found = files.find(path);
                     if (found == files.end()) return (error = "none", false);
                     text = found->second;
                     return true;
                   },
                   [this](const std::string& path, const std::string& text, std::string&) {
                     files[path] = text;
                     return true;
                   },
                   [] { return std::string("2027-01-01T08:00:00+08:00"); },
                   [] { return SampleTime{}; },
                   [this](int exit) { code = exit; }};
    if (recorder != nullptr) host.records = (records = std::make_unique<cli::ActionRecords>(*recorder, *options, nullptr)).get();
    runner = std::make_unique<cli::Runner>(host, *options, 1);
    runner->Start();
  }
  int Run(std::vector<std::string> args) {
    Start(std::move(args));
    EXPECT_TRUE(runtime.RunUntil([this] { return code.has_value(); }, 600000));
    return code.value_or(-1);
  }
  // Write frames the module heard.
  int Writes() const {
    int writes = 0;
    for (const Bytes& frame : module.heard) writes += frame.size() > 1 && frame[1] == fn::kWriteRegister ? 1 : 0;
    return writes;
  }
};

}  // namespace tqm::test
