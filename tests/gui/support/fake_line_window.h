// The main window on a fake serial line: real widgets on Qt's offscreen platform over the real
// console core, with the scripted serial library on the virtual clock behind them, settings in
// memory and message boxes recorded. A test adds its ports (and the devices on them) before Load.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "codec/frame.h"
#include "gui/frm_main.h"
#include "tests/gui/support/window_controls.h"
#include "tests/support/console_rig.h"

namespace tqm::test {

class FakeLineWindow : public ::testing::Test, public WindowControls {
 protected:
  // The window goes first: it holds the port and the parts a test keeps beside it.
  void TearDown() override { window_.reset(); }

  // The window (a frmMain, or a window made like one) over the scripted library, shown.
  template <class Window = frmMain>
  Window& Load() {
    auto made = std::make_unique<Window>(Deps());
    Window& window = *made;
    window_ = std::move(made);
    window_->show();
    return window;
  }
  // Port `port` present, the window loaded and that port opened at 9600.
  frmMain& LoadAndOpen(int port = 1);
  const Bytes& LastWrite(int port = 1) { return sio_.Find(port)->writes.back(); }
  ConsoleDeps Deps() {
    return {SerialBackend(sio_, nullptr, directory_, nullptr, network_), runtime_, settings_, messages_};
  }
  QWidget* ControlsRoot() const override { return window_.get(); }

  VirtualRuntime runtime_;
  FakeSerialLib sio_{&runtime_};
  FakeSettings settings_;
  FakeMessageBox messages_;
  FakePortDirectory ports_;
  // What the window's port panel gets beside the library (none unless a fixture sets them): a
  // port directory (tooltips, open-failure reasons) such as ports_, network ports.
  const IPortDirectory* directory_ = nullptr;
  INetworkPorts* network_ = nullptr;
  std::unique_ptr<frmMain> window_;
};

}  // namespace tqm::test
