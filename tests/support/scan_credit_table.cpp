// Prints, for a module that answers the scan's probe only at one rate and after a given delay,
// which attempt of a whole scan the answer is credited to. The module sits on COM2, every other
// port is absent; everything runs on the virtual clock, so each cell is exact and repeatable.
//
//   scan_credit_table            the table, rate down, answer delay in ms across
//
// A cell reads "ok" when the answer is credited to the module's own port and rate, "-" when the
// scan ends without an answer, and otherwise the port and rate the answer was credited to.
#include <cstdio>
#include <string>
#include <vector>

#include "codec/frame.h"
#include "console/list_entries.h"
#include "discovery/auto_comm.h"
#include "serial/comm.h"
#include "tests/support/fake_serial.h"
#include "tests/support/virtual_runtime.h"

namespace tqm::test {
namespace {

constexpr int kModulePort = 2;
const Bytes kProbe = AppendCheck({0x00, 0x03, 0x00, 0x00, 0x00, 0x05});
const Bytes kReply = AppendCheck({0x00, 0x03, 0x0A, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5});

struct Credit {
  bool found = false;
  std::int32_t port = 0;
  std::int32_t rate = 0;
};

Credit ScanFor(std::int32_t moduleRate, std::uint64_t delayMs) {
  VirtualRuntime runtime;
  FakeSerialLib sio(&runtime);
  sio.AddPort(kModulePort).responder = AnswerAtRate(moduleRate, kReply, delayMs);
  const auto pollTimer = runtime.CreateTimer();
  const auto timer1 = runtime.CreateTimer();
  // The window's own handler runs first on every tick and stops the timer.
  const Subscription windowTick = timer1->Tick.Subscribe([&] { timer1->Stop(); });
  cComm comm(sio, runtime);
  comm.InitObject(*pollTimer);
  cAutoComm scanner(runtime, ScanRates());
  Credit credit;
  bool over = false;
  const Subscription recv = scanner.RecvData.Subscribe([&](const Bytes&, bool&) {
    credit = {true, scanner.ComPort(), scanner.Baudrate()};
  });
  const Subscription allOk = scanner.AllOK.Subscribe([&] { over = true; });
  scanner.InitComm(comm, *timer1, kProbe);
  scanner.StartAutoDetect();
  runtime.RunUntil([&] { return over; }, 600000);
  return credit;
}

std::string RateText(std::int32_t rate) {
  if (rate < 1000) return std::to_string(rate);
  const std::string thousands = std::to_string(rate / 1000);
  const std::int32_t hundreds = (rate % 1000) / 100;
  return thousands + "k" + (hundreds != 0 ? std::to_string(hundreds) : "");
}

std::string Cell(const Credit& c, std::int32_t moduleRate) {
  if (!c.found) return "-";
  if (c.port == kModulePort && c.rate == moduleRate) return "ok";
  const std::string rate = RateText(c.rate);
  return c.port == kModulePort ? rate : "p" + std::to_string(c.port) + ":" + rate;
}

std::vector<std::uint64_t> Delays() {
  std::vector<std::uint64_t> delays;
  for (std::uint64_t d = 0; d <= 400; d += 25) delays.push_back(d);
  for (std::uint64_t d = 500; d <= 1000; d += 100) delays.push_back(d);
  return delays;
}

}  // namespace
}  // namespace tqm::test

int main() {
  using namespace tqm;
  using namespace tqm::test;
  const std::vector<std::int32_t> rates{300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
  const auto delays = Delays();
  std::printf("| rate \\ delay ms |");
  for (std::uint64_t d : delays) std::printf(" %llu |", static_cast<unsigned long long>(d));
  std::printf("\n|---|");
  for (std::size_t i = 0; i < delays.size(); ++i) std::printf("---|");
  std::printf("\n");
  for (std::int32_t rate : rates) {
    std::printf("| %d |", rate);
    for (std::uint64_t d : delays) std::printf(" %s |", Cell(ScanFor(rate, d), rate).c_str());
    std::printf("\n");
  }
  return 0;
}
