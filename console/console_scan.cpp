// The scan button and its log: a fresh scanner over the window's own channel and reply timer,
// every attempt written to the monitor, and the answering port and rate selected in the panel.
#include <string>

#include "codec/frame.h"
#include "codec/numbers.h"
#include "console/console_core.h"
#include "console/list_entries.h"
#include "discovery/auto_comm.h"
#include "texts/catalogue.h"

namespace tqm {
namespace {

// Read five registers from station 0: a module answers it whatever its own station address.
constexpr const char* kProbeText = "00 03 00 00 00 05";

}  // namespace

void ConsoleCore::CreateIdleScanner() {
  oAC_ = std::make_unique<cAutoComm>(deps_.runtime, ScanRates());
}

void ConsoleCore::ReleaseScanner() {
  scanSubscriptions_.clear();
  oAC_.reset();
}

void ConsoleCore::ScanClicked() {
  if (oComm_ == nullptr || SequenceBusy()) return;  // no channel to scan with, or a list runs
  IConsoleView& view = deps_.view;
  view.SetListIndex(Control::bt, 0);
  view.SetText(Control::fhGPRSaddr, " ");
  Bytes probe = BuildFrame(kProbeText).value_or(Bytes{});
  view.SetEnabled(Control::Command1, false);
  // Until the next device command the window neither restarts nor decodes on the reply timer,
  // which the scanner now drives.
  pendingCommand_ = kScanning;
  ReleaseScanner();
  oAC_ = std::make_unique<cAutoComm>(deps_.runtime, ScanRates());
  NetworkScanPlan plan = NetworkPortsToScan();
  oAC_->SetOwnRatesInFirstPass(std::move(plan.ownInFirstPass));
  oAC_->SetLaterPorts(std::move(plan.later));
  SubscribeScanner();
  oAC_->InitComm(*oComm_, *timer1_, std::move(probe));
  oAC_->StartAutoDetect();
}

// Each RFC 2217 port at every rate, each raw TCP port once at the panel's rate (its line's rate
// is set at the server). A gateway takes the probe's station 0 as a broadcast and never answers
// it, so gateways are left out, and one monitor line says so. Wherever the map numbers a port:
// after ports 1..16, or among them, where an RFC 2217 port is tried like a local one.
ConsoleCore::NetworkScanPlan ConsoleCore::NetworkPortsToScan() {
  NetworkScanPlan plan;
  if (deps_.serial.ports == nullptr) return plan;
  std::string gateways;
  const std::int32_t panelRate = ParseBlankedWholeNumber(deps_.view.Text(Control::Combt)).value_or(0);
  for (const int port : deps_.serial.ports->UnprobedPorts()) {
    const std::optional<NetPortUrl> url = ParseNetPortUrl(deps_.serial.ports->Describe(port).devicePath);
    if (!url) continue;
    std::vector<std::int32_t> rates;
    switch (url->kind) {
      case NetPortKind::Rfc2217: rates = ScanRates(); break;
      case NetPortKind::Tcp:
        if (panelRate > 0) rates = {panelRate};
        break;
      case NetPortKind::ModbusTcp: gateways += (gateways.empty() ? "" : ", ") + FormatNetPortUrl(*url); break;
    }
    if (port > cAutoComm::kLastPort) {
      plan.later.push_back({port, std::move(rates)});
    } else if (url->kind != NetPortKind::Rfc2217) {
      plan.ownInFirstPass.push_back({port, std::move(rates)});
    }
  }
  if (!gateways.empty()) {
    AppendMonitor(Say(txt::kScanSkipsGateways, {gateways}));
  }
  return plan;
}

void ConsoleCore::SubscribeScanner() {
  scanSubscriptions_.push_back(oAC_->RecvData.Subscribe(
      [this](const Bytes& outData, bool& isContinue) { OnScanRecvData(outData, isContinue); }));
  scanSubscriptions_.push_back(oAC_->StartDetect.Subscribe(
      [this](std::int32_t port, std::int32_t rate) { OnScanStartDetect(port, rate); }));
  scanSubscriptions_.push_back(oAC_->EndDetect.Subscribe(
      [this](std::int32_t port, std::int32_t rate, bool isOK) { OnScanEndDetect(port, rate, isOK); }));
  scanSubscriptions_.push_back(oAC_->AllOK.Subscribe([this] { OnScanAllOK(); }));
}

// "COM-3" as the scan has always named a local port; a network port by its URL.
std::string ConsoleCore::ScanPortName(std::int32_t port) const {
  const std::string url = NetworkUrlOf(deps_.serial.ports, port);
  return url.empty() ? "COM-" + std::to_string(port) : url;
}

void ConsoleCore::OnScanStartDetect(std::int32_t port, std::int32_t rate) {
  AppendMonitor(Say(txt::kScanTesting, {ScanPortName(port), std::to_string(rate)}));
}

void ConsoleCore::OnScanEndDetect(std::int32_t port, std::int32_t rate, bool isOK) {
  AppendMonitor(Say(txt::kScanTested, {ScanPortName(port), std::to_string(rate),
                                       Say(isOK ? txt::kScanAnswered : txt::kScanTimedOut)}));
}

void ConsoleCore::OnScanRecvData(const Bytes& outData, bool& isContinue) {
  AppendMonitor(Say(txt::kScanReceived) + "\r\n    " + GetHEXString(outData));
  isContinue = false;  // the first answer ends the scan
  SelectScannedPort(oAC_->ComPort());
  SelectScannedRate(oAC_->Baudrate());
}

// The port list is built once, at load. When the answering port was not present then, no entry
// is selected: keeping the old selection would let "打开" open a port other than the one the log
// reports, and with nothing selected "打开" does nothing until the user chooses.
void ConsoleCore::SelectScannedPort(std::int32_t port) {
  IConsoleView& view = deps_.view;
  const std::string url = NetworkUrlOf(deps_.serial.ports, port);
  view.SetListIndex(Control::ComboPort, ListPositionOf(url.empty() ? "COM" + std::to_string(port) : url));
}

// The first rate entry that reads as the scanner's rate; with none, the selection stays.
void ConsoleCore::SelectScannedRate(std::int32_t rate) {
  IConsoleView& view = deps_.view;
  for (int i = 0; i < view.ListCount(Control::Combt); ++i) {
    if (ParseWholeNumber(view.ListItem(Control::Combt, i)) == rate) {
      view.SetListIndex(Control::Combt, i);
      return;
    }
  }
}

void ConsoleCore::OnScanAllOK() {
  AppendMonitor(Say(txt::kScanFinished));
  ReleaseScanner();  // safe inside the scanner's own event: it touches nothing after raising it
  deps_.view.SetEnabled(Control::Command1, true);
}

}  // namespace tqm
