// Total time of a scan over the 16 ports, on the virtual clock: all ports absent, one silent port,
// a module at 300 and at 115200 on the last port. Each run reports the scan's virtual duration
// (scan_ms) next to what a scan that waits only the rate-derived time, and leaves a port at the
// rate the channel rejects, would take (rate_wait_only_ms), and whether each finds the module.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "codec/frame.h"
#include "codec/numbers.h"
#include "console/list_entries.h"
#include "discovery/auto_comm.h"
#include "serial/comm.h"
#include "tests/support/fake_serial.h"
#include "tests/support/virtual_runtime.h"

namespace tqm {
namespace {

using test::FakeSerialLib;
using test::VirtualRuntime;

constexpr std::uint64_t kModuleDelayMs = 10;
const Bytes kProbe = AppendCheck({0x00, 0x03, 0x00, 0x00, 0x00, 0x05});
const Bytes kReply = AppendCheck({0x00, 0x03, 0x0A, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5});

// What sits on each port: nothing, a line that never answers, or a module at one rate.
struct Layout {
  int silentPort = 0;
  int modulePort = 0;
  std::int32_t moduleRate = 0;
};

struct Outcome {
  std::uint64_t ms = 0;
  bool found = false;
};

Outcome RunScan(const Layout& layout) {
  VirtualRuntime runtime;
  FakeSerialLib sio(&runtime);
  const auto pollTimer = runtime.CreateTimer();
  const auto timer1 = runtime.CreateTimer();
  const Subscription windowTick = timer1->Tick.Subscribe([&] { timer1->Stop(); });
  cComm comm(sio, runtime);
  comm.InitObject(*pollTimer);
  if (layout.silentPort != 0) sio.AddPort(layout.silentPort);
  if (layout.modulePort != 0) {
    sio.AddPort(layout.modulePort).responder =
        test::AnswerAtRate(layout.moduleRate, kReply, kModuleDelayMs);
  }

  cAutoComm scanner(runtime, ScanRates());
  Outcome outcome;
  bool over = false;
  const Subscription recv = scanner.RecvData.Subscribe([&](const Bytes&, bool&) { outcome.found = true; });
  const Subscription allOk = scanner.AllOK.Subscribe([&] { over = true; });
  scanner.InitComm(comm, *timer1, kProbe);
  scanner.StartAutoDetect();
  runtime.RunUntil([&] { return over; }, 600000);
  outcome.ms = runtime.Now();
  return outcome;
}

// A scan on the rate-derived wait alone, worked out for the same layouts: each opened attempt
// waits only the rate-derived time (at least 100 ms), the rejected 56000 ends the port, and an
// answer counts only if its OnComm (first poll 50 ms after the write, report 150 ms after the
// read) comes while its own attempt still waits; its step then runs 300 ms after that OnComm.
Outcome RateWaitOnlyScan(const Layout& layout) {
  constexpr std::uint64_t kReadToReportMs = cComm::kSilenceMs + cComm::kPollMs;
  const std::uint64_t answerToReportMs =
      (kModuleDelayMs / cComm::kPollMs + 1) * cComm::kPollMs + kReadToReportMs;
  Outcome outcome;
  std::uint64_t t = cAutoComm::kFirstStepMs;
  for (int port = 1; port <= cAutoComm::kLastPort; ++port) {
    const bool opens = port == layout.silentPort || port == layout.modulePort;
    for (std::int32_t rate : initArr_Long("300,600,1200,2400,4800,9600,19200,38400,56000")) {
      if (!opens || rate == 56000) break;
      const std::uint64_t wait = std::max<std::uint64_t>(
          static_cast<std::uint64_t>(RoundHalfEven(80.0 / rate * 4500.0)), cAutoComm::kMinAnswerWaitMs);
      if (port == layout.modulePort && rate == layout.moduleRate && answerToReportMs < wait) {
        outcome.ms = t + answerToReportMs + cAutoComm::kAnswerDelayMs;
        outcome.found = true;
        return outcome;
      }
      t += wait + cAutoComm::kPauseMs;
    }
    t += cAutoComm::kPauseMs;  // the attempt that could not open, then the pause
  }
  outcome.ms = t;
  return outcome;
}

void Report(benchmark::State& state, const Layout& layout) {
  Outcome scan;
  for (auto _ : state) {
    scan = RunScan(layout);
    benchmark::DoNotOptimize(scan);
  }
  const Outcome rateWaitOnly = RateWaitOnlyScan(layout);
  state.counters["scan_ms"] = static_cast<double>(scan.ms);
  state.counters["found"] = scan.found ? 1 : 0;
  state.counters["rate_wait_only_ms"] = static_cast<double>(rateWaitOnly.ms);
  state.counters["rate_wait_only_found"] = rateWaitOnly.found ? 1 : 0;
}

void BM_ScanAllAbsent(benchmark::State& state) { Report(state, {}); }
void BM_ScanOneSilentPort(benchmark::State& state) { Report(state, {.silentPort = 1}); }
void BM_ScanModuleAt300OnCom16(benchmark::State& state) {
  Report(state, {.modulePort = 16, .moduleRate = 300});
}
void BM_ScanModuleAt115200OnCom16(benchmark::State& state) {
  Report(state, {.modulePort = 16, .moduleRate = 115200});
}

BENCHMARK(BM_ScanAllAbsent)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScanOneSilentPort)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScanModuleAt300OnCom16)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScanModuleAt115200OnCom16)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tqm
