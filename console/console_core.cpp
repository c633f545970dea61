// The main window's behaviour: load and unload, the port panel, the persisted port settings, the
// request path, the traffic monitor and the reply timer. Device commands live in commands.cpp,
// the decoder's application in console_reply.cpp, the scan hook-up in console_scan.cpp, the port
// list's refresh in console_ports.cpp; the request sequencer the core owns is in sequencer/.
#include "console/console_core.h"

#include <map>

#include "codec/frame.h"
#include "codec/numbers.h"
#include "console/list_entries.h"
#include "console/model_input_types.h"
#include "discovery/auto_comm.h"
#include "netport/net_url.h"
#include "texts/catalogue.h"

namespace tqm {
namespace {

constexpr const char* kSection = "Config";
constexpr const char* kPortKey = "ComPort";
// The URL of the network port selected when "打开" stored the position ("" for a local port):
// network ports' positions shift as adapters come and go, so their selection follows the URL.
constexpr const char* kPortUrlKey = "ComPortUrl";
// The network ports of "网络端口": Count, then Url1, ExtraMs1, Url2, ... (written by "确定").
constexpr const char* kNetSection = "NetworkPorts";
constexpr const char* kRateKey = "Baudrate";

// A whole decimal number, blanks around it allowed; anything else reads as `fallback`.
std::int32_t WholeNumberOr(std::string_view text, std::int32_t fallback) {
  return ParseBlankedWholeNumber(text).value_or(fallback);
}

std::string PortToolTip(const IPortDirectory* ports, int number) {
  if (ports == nullptr) return {};
  const PortDescription d = ports->Describe(number);
  if (d.devicePath.empty() || d.description.empty()) return d.devicePath;
  return d.devicePath + " " + d.description;
}

// One line that names every device the user may not open and what would let them: joining the
// group that may read and write it, or, where no group may (mode 0600, or root's group, which
// nobody should join for this), a udev rule from the administrator.
std::string PermissionHint(const std::vector<IPortDirectory::Refused>& refused) {
  std::map<std::string, std::string> devicesByGroup;  // "" holds the devices only owners may open
  for (const auto& r : refused) {
    std::string& devices = devicesByGroup[r.group];
    devices += (devices.empty() ? "" : ", ") + r.devicePath;
  }
  std::string hint;
  for (const auto& [group, devices] : devicesByGroup) {
    hint += (hint.empty() ? "" : " ") + (group.empty() ? Say(txt::kNoPermissionOwnerOnly, {devices})
                                                       : Say(txt::kNoPermissionJoinGroup, {devices, group}));
  }
  return hint;
}

}  // namespace

// A network port's URL, or empty for a local port.
std::string NetworkUrlOf(const IPortDirectory* ports, std::int32_t number) {
  if (ports == nullptr) return {};
  std::string path = ports->Describe(number).devicePath;
  return LooksLikeNetPortUrl(path) ? path : std::string();
}

// "COM3", with the device behind it when that is another name ("COM3 (/dev/ttyUSB0)"); a
// network port by its URL alone.
std::string PortName(const IPortDirectory* ports, std::int32_t number) {
  std::string name = "COM" + std::to_string(number);
  if (ports == nullptr) return name;
  const std::string device = ports->Describe(number).devicePath;
  if (LooksLikeNetPortUrl(device)) return device;
  return device.empty() || device == name ? name : name + " (" + device + ")";
}

namespace {

// Why "打开" failed, in the user's words, from what the serial library reported.
std::string OpenFailureReason(const IPortDirectory* ports, std::int32_t number) {
  using Failure = IPortDirectory::OpenFailure;
  if (ports == nullptr) return {};
  const IPortDirectory::OpenFailureInfo failure = ports->LastOpenFailure(number);
  if (!failure.userText.empty()) return failure.userText;
  const std::string said = failure.systemText.empty() ? "" : " (" + failure.systemText + ")";
  switch (failure.kind) {
    case Failure::None: return {};
    case Failure::NotFound: return Say(txt::kPortNotFound);
    case Failure::InUse: return Say(txt::kPortInUse);
    case Failure::NoPermission: return PermissionHint({failure.refused});
    case Failure::SettingsRefused: return Say(txt::kPortRefusedSettings, {said});
    case Failure::Other: return Say(txt::kPortCannotOpen, {said});
  }
  return {};
}

}  // namespace

ConsoleCore::ConsoleCore(ConsoleDeps deps, IConsoleView& view)
    : deps_{deps, view}, timerPCComm_(deps.runtime.CreateTimer()), timer1_(deps.runtime.CreateTimer()),
      monitor_(Say(txt::kMonitorNoRate43000) + "\r\n" + Say(txt::kMonitorScanOneDevice) + "\r\n") {
  timer1_->SetInterval(kReplyDelayMs);
  // Subscribed before anything else can subscribe: on a shared tick the window's handler must
  // stop the timer before the scanner's step restarts it.
  timer1Subscription_ = timer1_->Tick.Subscribe([this] { OnTimer1(); });
}

ConsoleCore::~ConsoleCore() {
  if (loaded_) Unload();
}

void ConsoleCore::Load() {
  allowMonitor_ = true;
  deps_.view.MonitorReset(monitor_);
  CreateIdleScanner();
  oComm_ = std::make_unique<cComm>(deps_.serial, deps_.runtime);
  oComm_->InitObject(*timerPCComm_);
  onCommSubscription_ = oComm_->OnComm.Subscribe([this] { OnComm(); });
  sequencer_ = std::make_unique<RequestSequencer>(static_cast<IRequestLine&>(*this), deps_.runtime);
  sequencerBusySubscription_ = sequencer_->BusyChanged.Subscribe([this](bool busy) { OnSequenceBusy(busy); });
  sequencerHeldSubscription_ = sequencer_->HeldChanged.Subscribe([this](bool held) { HoldDeviceCommands(held); });
  loaded_ = true;

  IConsoleView& view = deps_.view;
  view.SetListIndex(Control::StopBit, 0);
  view.SetListIndex(Control::Parity, 0);
  view.SetListIndex(Control::Model, 0);
  ModelClicked();  // the selection above is silent
  SetButtonState();
  ApplyStoredNetworkPorts();
  if (deps_.listPortsAtLoad) ListPorts();
  SelectStored(Control::Combt, kRateKey);
  // The settings file could not be read, or a value taken over at the start not stored.
  if (const std::string why = deps_.settings.ReadProblem(); !why.empty()) {
    AppendMonitor(why);
  } else {
    SayIfSettingsNotStored();
  }
}

void ConsoleCore::ListPorts() {
  std::vector<std::int32_t> numbers;
  const std::int32_t found = oComm_->GetComPortList(numbers);
  if (deps_.serial.ports != nullptr) {
    const auto refused = deps_.serial.ports->RefusedDevices();
    if (!refused.empty()) AppendMonitor(PermissionHint(refused));
    for (const std::string& entry : deps_.serial.ports->MalformedPorts()) {
      AppendMonitor(Say(txt::kMalformedPortSkipped, {entry}));
    }
  }
  if (found <= 0) {
    ShowMessage(Say(txt::kNoPortFound), MessageIcon::Information, Say(txt::kWarningTitle));
    return;
  }
  numbers.resize(static_cast<std::size_t>(found));
  FillPortList(numbers);
  SelectStored(Control::ComboPort, kPortKey);
}

void ConsoleCore::FillPortList(const std::vector<std::int32_t>& numbers) {
  std::vector<std::string> entries;
  std::vector<std::string> toolTips;
  for (const std::int32_t number : numbers) {
    const std::string url = NetworkUrlOf(deps_.serial.ports, number);
    entries.push_back(url.empty() ? "COM" + std::to_string(number) : url);
    toolTips.push_back(PortToolTip(deps_.serial.ports, number));
  }
  listedNumbers_.assign(numbers.begin(), numbers.end());
  deps_.view.SetListItems(Control::ComboPort, entries, deps_.serial.ports ? toolTips : std::vector<std::string>{});
}

// A stored position selects its entry. A port position the list lacks leaves no port selected:
// the port stored last has gone, and "打开" waits for the user's choice. A rate position the
// list lacks (damage, or a rate stored where its position belongs) selects the first rate, as
// a first start does, so "打开" still works and stores a sound value.
void ConsoleCore::SelectStored(Control list, const char* key) {
  if (list == Control::ComboPort) {
    // A network port stored by its URL: its entry, wherever it is now, or nothing when gone.
    const std::string url = deps_.settings.Read(kSection, kPortUrlKey).value_or("");
    if (!url.empty()) {
      deps_.view.SetListIndex(list, ListPositionOf(url));
      return;
    }
  }
  const std::optional<std::string> stored = deps_.settings.Read(kSection, key);
  // No stored value: position 0, as a first start. One that is no whole number in 32 bits
  // ("0.5", "99999999999999999999") is no position either.
  const std::optional<std::int32_t> position = stored ? ParseBlankedWholeNumber(*stored) : 0;
  const bool valid = position && *position >= 0 && *position < deps_.view.ListCount(list);
  const int fallback = list == Control::ComboPort ? -1 : 0;
  deps_.view.SetListIndex(list, valid ? *position : fallback);
}

// Only a position of the list is stored; with nothing selected the stored value stays.
bool ConsoleCore::StorePosition(Control list, const char* key) {
  const int position = deps_.view.ListIndex(list);
  if (position < 0 || position >= deps_.view.ListCount(list)) return false;
  deps_.settings.Write(kSection, key, std::to_string(position));
  if (list == Control::ComboPort) {
    const std::string entry = deps_.view.ListItem(list, position);
    deps_.settings.Write(kSection, kPortUrlKey, LooksLikeNetPortUrl(entry) ? entry : "");
  }
  return true;
}

// One line per moment the settings should have been stored and were not, so a choice that will
// be gone at the next start is never lost silently.
void ConsoleCore::SayIfSettingsNotStored() {
  const std::string why = deps_.settings.WriteProblem();
  if (!why.empty()) AppendMonitor(Say(txt::kSettingsNotStored, {why}));
}

int ConsoleCore::ListPositionOf(const std::string& entry) const {
  for (int i = 0; i < deps_.view.ListCount(Control::ComboPort); ++i) {
    if (deps_.view.ListItem(Control::ComboPort, i) == entry) return i;
  }
  return -1;
}

std::int32_t ConsoleCore::PortNumberOf(const std::string& entry) const {
  if (LooksLikeNetPortUrl(entry)) {
    for (const std::int32_t number : listedNumbers_) {
      if (NetworkUrlOf(deps_.serial.ports, number) == entry) return number;
    }
    return 0;
  }
  const std::string_view number = std::string_view(entry).substr(entry.starts_with("COM") ? 3 : 0);
  return WholeNumberOr(number, 0);
}

std::vector<NetPortSetting> ConsoleCore::StoredNetworkPorts() const {
  std::vector<NetPortSetting> ports;
  const std::int32_t count = WholeNumberOr(deps_.settings.Read(kNetSection, "Count").value_or("0"), 0);
  for (std::int32_t i = 1; i <= count; ++i) {
    const std::string n = std::to_string(i);
    const std::optional<std::string> url = deps_.settings.Read(kNetSection, "Url" + n);
    if (!url) continue;
    const std::int32_t extra = WholeNumberOr(deps_.settings.Read(kNetSection, "ExtraMs" + n).value_or("0"), 0);
    ports.push_back({*url, static_cast<std::uint32_t>(std::max(extra, 0))});
  }
  return ports;
}

void ConsoleCore::ApplyStoredNetworkPorts() {
  if (deps_.serial.network != nullptr) deps_.serial.network->SetNetworkPorts(StoredNetworkPorts());
}

void ConsoleCore::SetNetworkPorts(const std::vector<NetPortSetting>& ports) {
  deps_.settings.Write(kNetSection, "Count", std::to_string(ports.size()));
  for (std::size_t i = 0; i < ports.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    deps_.settings.Write(kNetSection, "Url" + n, ports[i].url);
    deps_.settings.Write(kNetSection, "ExtraMs" + n, std::to_string(ports[i].extraAnswerMs));
  }
  SayIfSettingsNotStored();
  ApplyStoredNetworkPorts();
  RefreshPortList();
}

void ConsoleCore::Unload() {
  if (!loaded_) return;
  loaded_ = false;
  sequencerBusySubscription_.Reset();
  sequencerHeldSubscription_.Reset();
  sequencer_.reset();  // it sends through the channel: gone first
  oComm_->CloseComm();
  ReleaseScanner();
  onCommSubscription_.Reset();
  oComm_.reset();
}

void ConsoleCore::OpenClicked() {
  IConsoleView& view = deps_.view;
  const std::string port = view.Text(Control::ComboPort);
  if (port.empty()) {
    // An empty list (the adapter went away and a refresh emptied it) must not look like a dead button.
    if (view.ListCount(Control::ComboPort) == 0) AppendMonitor(Say(txt::kNoPortToOpen));
    return;
  }
  const std::int32_t portNumber = PortNumberOf(port);
  const std::int32_t rate = WholeNumberOr(view.Text(Control::Combt), 0);
  const std::int32_t result = oComm_->OpenComm(portNumber, rate, view.ListIndex(Control::StopBit),
                                               view.ListIndex(Control::Parity));
  SetButtonState();
  if (result == cComm::kOpenFailed || result == cComm::kBadRate) {
    // No message box: the monitor says why, so the user is not left guessing.
    std::string reason = result == cComm::kBadRate ? Say(txt::kRateNotSupported, {std::to_string(rate)})
                                                   : OpenFailureReason(deps_.serial.ports, portNumber);
    const std::string name = PortName(deps_.serial.ports, portNumber);
    AppendMonitor(reason.empty() ? Say(txt::kOpenFailed, {name}) : Say(txt::kOpenFailedBecause, {name, reason}));
  }
  // Stored even when the open failed, so the choice survives a restart.
  const bool portStored = StorePosition(Control::ComboPort, kPortKey);
  if (StorePosition(Control::Combt, kRateKey) || portStored) SayIfSettingsNotStored();
  view.SetEnabled(Control::Command1, false);
}

void ConsoleCore::CloseClicked() {
  oComm_->CloseComm();
  sequencer_->PortClosed();  // ends a running list before the scan button comes back
  SetButtonState();
  deps_.view.SetEnabled(Control::Command1, true);
}

bool ConsoleCore::FreeForSequence() const {
  return loaded_ && oComm_->PortOpen() && scanSubscriptions_.empty();
}

void ConsoleCore::OnSequenceBusy(bool busy) {
  if (sequencer_->Holder() == nullptr) ShowCommandsBusy(busy);
}

// A list running across the change keeps the commands off either way.
void ConsoleCore::HoldDeviceCommands(bool held) {
  if (!sequencer_->Busy()) ShowCommandsBusy(held);
}

void ConsoleCore::ShowCommandsBusy(bool busy) {
  IConsoleView& view = deps_.view;
  if (busy) {
    // A reply that comes after the list ended is shown and fills no field.
    pendingCommand_ = 0;
    scanEnabledBeforeSequence_ = view.IsEnabled(Control::Command1);
    view.SetEnabled(Control::Command1, false);
  } else {
    view.SetEnabled(Control::Command1, scanEnabledBeforeSequence_);
  }
  view.SetCommandsEnabled(!busy);
}

void ConsoleCore::ClearClicked() {
  // A fresh string gives the old text's memory back; assigning would keep its capacity.
  std::string(" ").swap(monitor_);
  deps_.view.MonitorReset(monitor_);
}

void ConsoleCore::SetButtonState() {
  const bool open = oComm_->PortOpen();
  deps_.view.SetEnabled(Control::ComboPort, !open);
  deps_.view.SetEnabled(Control::cmdOpenPort, !open);
  deps_.view.SetEnabled(Control::cmdClosePort, open);
}

void ConsoleCore::ModelClicked() {
  const ModuleModel* model = SelectedModel(deps_.view);
  if (model == nullptr) return;  // typed text keeps the entries of the model chosen last
  std::vector<std::string> entries;
  for (const InputTypeEntry& entry : model->inputTypes) entries.emplace_back(Say(TableText("InputType", entry.text)));
  deps_.view.SetListItems(Control::IN_Type, entries);
}

// The module cannot run at 43000 or 56000 on the PC side; such a choice falls back to 9600.
void ConsoleCore::RateListTouched() {
  const int position = deps_.view.ListIndex(Control::bt);
  if (position == kRatePosition43000 || position == kRatePosition56000) {
    deps_.view.SetListIndex(Control::bt, kRatePosition9600);
  }
}

void ConsoleCore::SendHexCommand(std::string_view frameText) {
  if (const std::optional<Bytes> frame = BuildFrame(frameText)) SendFrame(*frame);
}

void ConsoleCore::SendFrame(const Bytes& frame) {
  if (!oComm_->PortOpen()) {
    ShowMessage(Say(txt::kPortNotOpen), MessageIcon::Information);
    return;
  }
  if (oComm_->SendData(frame)) {
    lastFrame_ = frame;
    if (allowMonitor_) AppendMonitor(Say(txt::kMonitorSent) + FrameBreak() + GetHEXString(frame));
    return;
  }
  // The device has gone (an adapter pulled out): the frame went nowhere. The panel goes back to
  // Closed, as "关闭" leaves it, which also lets "打开" take the device afresh once it is back.
  const std::string url = NetworkUrlOf(deps_.serial.ports, oComm_->PortNumber());
  AppendMonitor((url.empty() ? Say(txt::kSendFailedUnplugged, {std::to_string(oComm_->PortNumber())})
                             : Say(txt::kSendFailedDisconnected, {url})) +
                "\r\n" + GetHEXString(frame));
  CloseClicked();
}

void ConsoleCore::SendRequest(const Bytes& frame) { SendFrame(AppendCheck(frame)); }

void ConsoleCore::AppendMonitor(std::string_view text) {
  std::string piece;
  piece.reserve(text.size() + 2);
  piece.append(text).append("\r\n");
  monitor_ += piece;  // amortised: the monitor is never rebuilt
  deps_.view.MonitorAppend(piece);
}

void ConsoleCore::OnComm() {
  if (pendingCommand_ == kScanning) return;
  // A whole-reply list reads its replies off the line itself; the reply timer stays out of it.
  if (sequencer_ && sequencer_->ReadsWholeReplies()) return;
  // Restarting on every OnComm makes the decode come one interval after the last one.
  timer1_->Stop();
  timer1_->Start();
}

void ConsoleCore::OnTimer1() {
  timer1_->Stop();
  if (pendingCommand_ == kScanning) return;
  // Bytes came after the OnComm that started this timer: the reply is still arriving, and its
  // own OnComm starts the timer again. Decoding now would take a fragment and lose the reply.
  if (oComm_ && oComm_->RxPending()) return;
  DecodeReply();
}

void ConsoleCore::ShowMessage(const std::string& text, MessageIcon icon, const std::string& title) {
  deps_.messages.Show(text, icon, title);
}

}  // namespace tqm
