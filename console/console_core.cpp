// The main window's behaviour: load and unload, the port panel, the persisted port settings, the
// request path, the traffic monitor and the reply timer. Device commands live in commands.cpp,
// the decoder in decoder.cpp, the scan hook-up in console_scan.cpp.
#include "console/console_core.h"

#include <charconv>
#include <set>

#include "codec/frame.h"
#include "console/lists.h"
#include "console/models.h"
#include "discovery/auto_comm.h"

namespace tqm {
namespace {

constexpr const char* kSection = "Config";
constexpr const char* kPortKey = "ComPort";
constexpr const char* kRateKey = "Baudrate";
constexpr const char* kMonitorStart = "本软件不支持43000波特率\r\n自动查找功能只能接一个设备\r\n";

// A whole decimal number, blanks around it allowed; anything else reads as `fallback`.
std::int32_t WholeNumberOr(std::string_view text, std::int32_t fallback) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return fallback;
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  std::int32_t value = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || ptr != text.data() + text.size()) return fallback;
  return value;
}

std::string PortToolTip(const IPortDirectory* ports, int number) {
  if (ports == nullptr) return {};
  const PortDescription d = ports->Describe(number);
  if (d.devicePath.empty() || d.description.empty()) return d.devicePath;
  return d.devicePath + " " + d.description;
}

// One line that names every device the user may not open and the group(s) to join.
std::string PermissionHint(const std::vector<IPortDirectory::Refused>& refused) {
  std::string devices;
  std::set<std::string> groups;
  for (const auto& r : refused) {
    devices += (devices.empty() ? "" : ", ") + r.devicePath;
    if (!r.group.empty()) groups.insert(r.group);
  }
  std::string groupText;
  for (const auto& g : groups) groupText += (groupText.empty() ? "" : ", ") + g;
  if (groupText.empty()) groupText = "拥有这些设备的用户组";
  return "无权限打开串口: " + devices + "。请将当前用户加入用户组 " + groupText +
         " (例如 sudo usermod -aG " + (groups.empty() ? std::string("dialout") : *groups.begin()) +
         " $USER), 重新登录后再打开本软件。";
}

}  // namespace

ConsoleCore::ConsoleCore(ConsoleDeps deps)
    : deps_(deps), timerPCComm_(deps.runtime.CreateTimer()), timer1_(deps.runtime.CreateTimer()),
      monitor_(kMonitorStart) {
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
  oComm_ = std::make_unique<cComm>(deps_.sio, deps_.runtime);
  oComm_->InitObject(*timerPCComm_);
  onCommSubscription_ = oComm_->OnComm.Subscribe([this] { OnComm(); });
  sequencer_ = std::make_unique<RequestSequencer>(*this, deps_.runtime);
  sequencerBusySubscription_ = sequencer_->BusyChanged.Subscribe([this](bool busy) { OnSequenceBusy(busy); });
  loaded_ = true;

  IConsoleView& view = deps_.view;
  view.SetListIndex(Control::StopBit, 0);
  view.SetListIndex(Control::Parity, 0);
  view.SetListIndex(Control::Model, 0);
  ModelClicked();  // also when the view does not forward selections made in code
  SetButtonState();
  ListPorts();
  SelectStored(Control::Combt, kRateKey);
}

void ConsoleCore::ListPorts() {
  std::vector<std::int32_t> numbers;
  const std::int32_t found = oComm_->GetComPortList(numbers);
  if (deps_.ports != nullptr) {
    const auto refused = deps_.ports->RefusedDevices();
    if (!refused.empty()) AppendMonitor(PermissionHint(refused));
  }
  if (found <= 0) {
    ShowMessage("未发现串口!", MessageIcon::Information, "警告");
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
    entries.push_back("COM" + std::to_string(number));
    toolTips.push_back(PortToolTip(deps_.ports, number));
  }
  deps_.view.SetListItems(Control::ComboPort, entries, deps_.ports ? toolTips : std::vector<std::string>{});
}

// A stored position selects its entry; a position the list lacks leaves the list unselected.
void ConsoleCore::SelectStored(Control list, const char* key) {
  const std::optional<std::string> stored = deps_.settings.Read(kSection, key);
  const std::int32_t position = stored ? WholeNumberOr(*stored, 0) : 0;
  const bool valid = position >= 0 && position < deps_.view.ListCount(list);
  deps_.view.SetListIndex(list, valid ? position : -1);
}

void ConsoleCore::Unload() {
  if (!loaded_) return;
  loaded_ = false;
  sequencerBusySubscription_.Reset();
  sequencer_.reset();  // it sends through the channel: gone first
  oComm_->CloseComm();
  ReleaseScanner();
  onCommSubscription_.Reset();
  oComm_.reset();
}

void ConsoleCore::OpenClicked() {
  IConsoleView& view = deps_.view;
  const std::string port = view.Text(Control::ComboPort);
  if (port.empty()) return;
  const std::string_view number = std::string_view(port).substr(port.starts_with("COM") ? 3 : 0);
  oComm_->OpenComm(WholeNumberOr(number, 0), WholeNumberOr(view.Text(Control::Combt), 0),
                   view.ListIndex(Control::StopBit), view.ListIndex(Control::Parity));
  SetButtonState();
  // Stored even when the open failed, so the choice survives a restart.
  deps_.settings.Write(kSection, kPortKey, std::to_string(view.ListIndex(Control::ComboPort)));
  deps_.settings.Write(kSection, kRateKey, std::to_string(view.ListIndex(Control::Combt)));
  view.SetEnabled(Control::Command1, false);
}

void ConsoleCore::CloseClicked() {
  oComm_->CloseComm();
  sequencer_->PortClosed();  // ends a running list before the scan button comes back
  SetButtonState();
  deps_.view.SetEnabled(Control::Command1, true);
}

bool ConsoleCore::LineFreeForSequence() const {
  return loaded_ && oComm_->PortOpen() && scanSubscriptions_.empty();
}

void ConsoleCore::OnSequenceBusy(bool busy) {
  if (!commandsHeld_) ShowCommandsBusy(busy);
}

void ConsoleCore::HoldDeviceCommands(bool hold) {
  if (hold == commandsHeld_) return;
  const bool before = SequenceBusy();
  commandsHeld_ = hold;
  if (SequenceBusy() != before) ShowCommandsBusy(!before);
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
  monitor_ = " ";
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
  for (const InputTypeEntry& entry : model->inputTypes) entries.emplace_back(entry.text);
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
  const std::optional<Bytes> frame = BuildFrame(frameText);
  if (!frame) return;  // the commands compose only well-formed text
  if (!oComm_->PortOpen()) {
    ShowMessage("串口未打开!", MessageIcon::Information);
    return;
  }
  oComm_->SendData(*frame);
  if (allowMonitor_) AppendMonitor("发送: \r\n" + GetHEXString(*frame));
}

void ConsoleCore::AppendMonitor(std::string_view text) {
  std::string piece;
  piece.reserve(text.size() + 2);
  piece.append(text).append("\r\n");
  monitor_ += piece;  // amortised: the monitor is never rebuilt
  deps_.view.MonitorAppend(piece);
}

void ConsoleCore::OnComm() {
  if (pendingCommand_ == kScanning) return;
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
