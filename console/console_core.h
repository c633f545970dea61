// The console's behaviour without widgets: the port panel, the request path, the traffic
// monitor, the reply timer, the device commands and the reply decoder, and the scan hook-up; and
// the request sequencer (sequencer/), which sends on this core's request path. The window maps
// its widgets to this object and forwards their events to it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/command_codes.h"
#include "discovery/auto_comm.h"
#include "console/commands.h"
#include "console/decoder.h"
#include "console/host_interfaces.h"
#include "netport/net_url.h"
#include "sequencer/sequencer.h"
#include "console/console_view.h"
#include "serial/comm.h"
#include "serial/runtime.h"
#include "serial/sio.h"

namespace tqm {

class cAutoComm;

// How the monitor and the scan's lines name a port: "COM3" (with the device when it has another
// name, "COM3 (/dev/ttyUSB0)"), a network port by its URL.
std::string PortName(const IPortDirectory* ports, std::int32_t number);
// A network port's URL; empty for a local port.
std::string NetworkUrlOf(const IPortDirectory* ports, std::int32_t number);

// What the console runs on, as the window's host hands it over; the window adds itself as view.
struct ConsoleDeps {
  SerialBackend serial;
  IRuntime& runtime;
  ISettingsStore& settings;
  IMessageBox& messages;
  // Load lists the ports, trying to open each; a front end that opens one named port and needs
  // no list (the command line's commands other than ports and scan) touches no other line.
  bool listPortsAtLoad = true;
};

// The core owns the request sequencer and is the line it sends on (IRequestLine); the sequencer
// lies below it and knows nothing of the core.
class ConsoleCore : private IRequestLine {
 public:
  static constexpr std::int32_t kScanning = code::kScanning;  // PendingCommand from a scan's start
  static constexpr std::uint32_t kReplyDelayMs = 300;

  ConsoleCore(ConsoleDeps deps, IConsoleView& view);
  ~ConsoleCore() override;  // runs Unload if it has not run
  ConsoleCore(const ConsoleCore&) = delete;
  ConsoleCore& operator=(const ConsoleCore&) = delete;

  // Window creation and destruction.
  void Load();
  void Unload();

  // Port panel.
  void OpenClicked();
  void CloseClicked();
  void ClearClicked();  // CLR
  void ScanClicked();   // Command1

  // Model selector clicked or changed: rebuilds the input-type list.
  void ModelClicked();
  // The module-rate list changed, was clicked or lost the focus (43000 / 56000 guard).
  void RateListTouched();
  // A device command button.
  void CommandClicked(CommandId id);
  // "刷新串口列表" and opening the port list: lists the ports again without touching the open
  // port, the stored settings or the selection (console_ports.cpp).
  void RefreshPortList();
  // "网络端口" → "确定": stores the list in the settings, hands it to the serial library and
  // lists the ports again (console_core.cpp).
  void SetNetworkPorts(const std::vector<NetPortSetting>& ports);
  // The network ports the settings keep, in their order.
  std::vector<NetPortSetting> StoredNetworkPorts() const;
  // The port number behind the port list's entry at `position` (0: no such entry). Entries are
  // names for people ("COM3", a network port's URL): the number is never read out of them.
  std::int32_t ListedPortNumber(int position) const;

  // The single path by which frames leave the window: a whole frame, check included. The
  // monitor's line is made from these bytes, the ones that went out.
  void SendFrame(const Bytes& frame);
  // Frame text without its check ("01 03 00 28 00 01"): the frame BuildFrame makes of it, sent
  // by SendFrame. Text that forms no frame sends nothing.
  void SendHexCommand(std::string_view frameText);
  // Appends text + CR LF to the monitor.
  void AppendMonitor(std::string_view text);
  // While on, a frame sent or received is one monitor line ("发送: 05 03 00 1E 00 01 E5 88")
  // instead of the caption and the hex on two: a bus survey's hundreds of probes stay one line
  // each. Off by default, and the buttons' frames always show as they did.
  void SetOneLineFrames(bool on) { oneLineFrames_ = on; }
  // Decodes what the channel gathered under the current PendingCommand.
  void DecodeReply();
  // Decodes these bytes as the reply path does what the channel gathered: monitor lines, fields
  // for the current PendingCommand, a running list told.
  // `dropped`: bytes the channel had no room for before these.
  void DecodeBytes(const Bytes& reply, std::size_t dropped = 0);

  const std::string& MonitorText() const { return monitor_; }
  // A device button's request (the last frame sent) and the reply whose check held, after the
  // window has shown it; not raised for a running list's replies. The commissioning records
  // take the writes, the restart and the communication reset from it.
  Event<const Bytes&, const Bytes&> ButtonReplied;
  // Set by the commissioning records: a device command's frame (check included) is handed here
  // instead of going out, and `send` sends it, at once or once the module's hardware identifier
  // is read for the record of a restart. Unset: the frame goes out at once.
  std::function<void(const Bytes& frame, std::function<void()> send)> beforeCommand;
  std::int32_t PendingCommand() const { return pendingCommand_; }
  bool AllowMonitor() const { return allowMonitor_; }
  cComm& Comm() { return *oComm_; }
  cAutoComm* Scanner() { return oAC_.get(); }
  // The request sequencer over this console's request path (exists from Load to Unload).
  RequestSequencer& Sequencer() { return *sequencer_; }

 private:
  // The sequencer's line. A list may start: loaded, the port open, no scan running.
  cComm& Channel() override { return *oComm_; }
  bool FreeForSequence() const override;
  // The reply timer runs: a reply came and waits for its decode.
  bool ReplyAwaitingDecode() const override { return timer1_ && timer1_->IsRunning(); }
  void SendRequest(const Bytes& frame) override;
  void ShowReply(const Bytes& reply) override { DecodeBytes(reply); }

  // Members are listed roughly in creation order; the .cpp files own their meaning.
  void SetButtonState();
  void ListPorts();
  void FillPortList(const std::vector<std::int32_t>& numbers);
  void SelectStored(Control list, const char* key);
  void ApplyStoredNetworkPorts();
  // The port list's entry: its position (-1: not listed), and the port number it names (0: none).
  int ListPositionOf(const std::string& entry) const;
  std::int32_t PortNumberOf(const std::string& entry) const;
  bool StorePosition(Control list, const char* key);
  void SayIfSettingsNotStored();
  void OnComm();
  void OnTimer1();
  void ShowMessage(const std::string& text, MessageIcon icon, const std::string& title = {});
  // A list starts or ends: device buttons and the scan button off, then back as they were.
  void OnSequenceBusy(bool busy);
  // While a run holds the sequencer, the device buttons and the scan button stay off (and their
  // clicks are ignored) between its lists too; released, they follow the sequencer again.
  void HoldDeviceCommands(bool held);
  bool SequenceBusy() const {
    return sequencer_ && (sequencer_->Holder() != nullptr || sequencer_->Busy());
  }
  void ShowCommandsBusy(bool busy);
  // Applying a decoded reply (console_reply.cpp).
  void ApplyDecoded(const Bytes& reply, const DecodedReply& decoded);
  void SelectFromReply(Control list, int position);

  // Scan hook-up (console_scan.cpp): the idle scanner made at load, and the scanner's events.
  void CreateIdleScanner();
  void ReleaseScanner();
  void SubscribeScanner();
  // How the scanner tries the network ports: in the pass over ports 1..16 (the map may number
  // them there) and after it.
  struct NetworkScanPlan {
    std::vector<cAutoComm::PortRates> ownInFirstPass;
    std::vector<cAutoComm::PortRates> later;
  };
  NetworkScanPlan NetworkPortsToScan();
  std::string ScanPortName(std::int32_t port) const;
  void OnScanStartDetect(std::int32_t port, std::int32_t rate);
  void OnScanEndDetect(std::int32_t port, std::int32_t rate, bool isOK);
  void OnScanRecvData(const Bytes& outData, bool& isContinue);
  void OnScanAllOK();
  void SelectScannedPort(std::int32_t port);
  void SelectScannedRate(std::int32_t rate);
  std::vector<Subscription> scanSubscriptions_;

  // The host's parts and the view, as every part of the core reaches them.
  struct BoundDeps : ConsoleDeps {
    IConsoleView& view;
  };
  BoundDeps deps_;
  std::unique_ptr<ITimer> timerPCComm_;
  std::unique_ptr<ITimer> timer1_;
  std::unique_ptr<cAutoComm> oAC_;
  std::unique_ptr<cComm> oComm_;
  Subscription onCommSubscription_;
  Subscription timer1Subscription_;
  std::unique_ptr<RequestSequencer> sequencer_;
  Subscription sequencerBusySubscription_;
  Subscription sequencerHeldSubscription_;
  bool scanEnabledBeforeSequence_ = false;
  std::vector<std::int32_t> listedNumbers_;  // the port list's numbers, in its order
  std::string monitor_;
  bool allowMonitor_ = true;
  bool oneLineFrames_ = false;
  const char* FrameBreak() const { return oneLineFrames_ ? "" : "\r\n"; }
  std::int32_t pendingCommand_ = 0;
  Bytes lastFrame_;  // the last frame sent, for ButtonReplied
  bool loaded_ = false;
};

}  // namespace tqm
