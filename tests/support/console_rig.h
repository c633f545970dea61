// A console core on plain values: virtual clock, scripted serial library, FakeView filled with the
// window's design-time lists and texts, an in-memory settings store and a recording message box.
// A user's choice on the view (FakeView::Choose) reaches the core as the real window forwards it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "codec/frame.h"
#include "console/console_core.h"
#include "console/list_entries.h"
#include "tests/support/fake_serial.h"
#include "tests/support/fake_view.h"
#include "tests/support/virtual_runtime.h"

namespace tqm::test {

// The two lines the monitor holds once the window has loaded.
constexpr const char* kMonitorStart = "本软件不支持43000波特率\r\n自动查找功能只能接一个设备\r\n";

class FakeSettings : public ISettingsStore {
 public:
  std::optional<std::string> Read(const std::string& section, const std::string& key) override {
    auto it = values.find({section, key});
    if (it == values.end()) return std::nullopt;
    return it->second;
  }
  void Write(const std::string& section, const std::string& key, const std::string& value) override {
    values[{section, key}] = value;
  }
  std::string ReadProblem() const override { return readProblem; }
  std::string WriteProblem() const override { return writeProblem; }
  std::map<std::pair<std::string, std::string>, std::string> values;
  std::string readProblem;   // what the store says about its file at the start
  std::string writeProblem;  // what it says after each write
};

class FakeMessageBox : public IMessageBox {
 public:
  struct Shown {
    std::string text;
    MessageIcon icon;
    std::string title;
  };
  void Show(const std::string& text, MessageIcon icon, const std::string& title) override {
    shown.push_back({text, icon, title});
    if (onShow) onShow();
  }
  std::vector<Shown> shown;
  std::function<void()> onShow;  // runs while the box is "open"
};

class FakePortDirectory : public IPortDirectory {
 public:
  PortDescription Describe(int port) const override {
    auto it = described.find(port);
    return it == described.end() ? PortDescription{} : it->second;
  }
  std::vector<Refused> RefusedDevices() const override { return refused; }
  OpenFailureInfo LastOpenFailure(int port) const override {
    auto it = failures.find(port);
    return it == failures.end() ? OpenFailureInfo{} : it->second;
  }
  std::map<int, PortDescription> described;
  std::vector<Refused> refused;
  std::map<int, OpenFailureInfo> failures;
};

// Entries and initial texts the window has before its load runs.
inline void FillDesignTimeControls(FakeView& view) {
  for (Control list : {Control::Combt, Control::bt, Control::StopBit, Control::Parity, Control::Model,
                       Control::IN_Type, Control::CHx, Control::DACch, Control::usart_stop,
                       Control::usart_PS, Control::CH_EN, Control::LED_ON, Control::relay_mode,
                       Control::DACOUT_Type1}) {
    view.SetListItems(list, ListEntries(list), {});
  }
  view.Type(Control::Model, "Combo1");
  view.SetText(Control::Slaveaddr, "0");
  for (Control t : {Control::PT_T1, Control::PT_T2, Control::PT_T3, Control::PT_T4, Control::PT_T5,
                    Control::PT_T6}) {
    view.SetText(t, "0");
  }
}

struct ConsoleRig {
  VirtualRuntime runtime;
  FakeSerialLib sio{&runtime};
  FakeView view;
  FakeSettings settings;
  FakeMessageBox messages;
  FakePortDirectory ports;
  std::unique_ptr<ConsoleCore> core;

  ConsoleRig() { FillDesignTimeControls(view); }

  // Creates the core (with the port directory when `withDirectory`) and runs its load.
  // `rescan`: what "刷新串口列表" asks to list the system's devices again (none by default).
  ConsoleCore& Load(bool withDirectory = false, IPortRescan* rescan = nullptr) {
    core = std::make_unique<ConsoleCore>(
        ConsoleDeps{{sio, nullptr, withDirectory ? &ports : nullptr, rescan}, runtime, settings, messages},
        view);
    view.onListChanged = [this](Control c) {
      if (c == Control::Model) core->ModelClicked();
      if (c == Control::bt) core->RateListTouched();
    };
    core->Load();
    timer1 = FindTimer(ConsoleCore::kReplyDelayMs);
    return *core;
  }

  // The core's reply timer Timer1, told apart from its 50 ms poll timer by the interval the
  // load gives it (null before Load).
  VirtualTimer* timer1 = nullptr;
  VirtualTimer& Timer1() { return *timer1; }

  // Port `number` present, the core loaded, and that port opened at 9600.
  ConsoleCore& LoadAndOpen(int number = 1) {
    sio.AddPort(number);
    Load();
    view.SetListIndex(Control::Combt, kRatePosition9600);
    core->OpenClicked();
    return *core;
  }

  FakeSerialLib::Port& Line(int number = 1) { return *sio.Find(number); }

  VirtualTimer* FindTimer(std::uint32_t intervalMs) const {
    for (VirtualTimer* t : runtime.Timers()) {
      if (t->Interval() == intervalMs) return t;
    }
    return nullptr;
  }

  // The device on `number` answers every write with `reply` (check appended) after `delayMs`.
  void Answer(const Bytes& replyWithoutCheck, int number = 1, std::uint64_t delayMs = 10) {
    Line(number).responder = AnswerWith({{delayMs, AppendCheck(replyWithoutCheck)}});
  }
};

}  // namespace tqm::test
