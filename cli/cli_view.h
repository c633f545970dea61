// The console core's view for the command line: every control as plain values, and the traffic
// monitor's lines passed on (to standard error with --verbose).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "console/console_view.h"
#include "console/host_interfaces.h"

namespace tqm::cli {

class CliView : public IConsoleView {
 public:
  std::string Text(Control c) const override;
  void SetText(Control c, const std::string& text) override { states_[c].text = text; }
  int ListIndex(Control c) const override { return Get(c).index; }
  void SetListIndex(Control c, int index) override { states_[c].index = index; }
  int ListCount(Control c) const override { return static_cast<int>(Get(c).items.size()); }
  std::string ListItem(Control c, int index) const override;
  void SetListItems(Control c, const std::vector<std::string>& items,
                    const std::vector<std::string>& toolTips) override;
  void SetEnabled(Control c, bool enabled) override { states_[c].enabled = enabled; }
  bool IsEnabled(Control c) const override { return Get(c).enabled; }
  void MonitorAppend(const std::string& text) override;
  void MonitorReset(const std::string&) override {}

  const std::vector<std::string>& ToolTips(Control c) const { return Get(c).toolTips; }
  // Each monitor line as it is appended, without its CR LF (inner CR LFs become LF).
  std::function<void(const std::string&)> onMonitorLine;

 private:
  struct State {
    std::string text;
    std::vector<std::string> items;
    std::vector<std::string> toolTips;
    int index = -1;
    bool enabled = true;
  };
  const State& Get(Control c) const;
  std::map<Control, State> states_;
};

// The settings store and message boxes of a program that persists nothing and shows no boxes:
// the window's stored port settings stay untouched, and a box's text is kept for the error.
class CliHostParts : public ISettingsStore, public IMessageBox {
 public:
  std::optional<std::string> Read(const std::string& section, const std::string& key) override;
  void Write(const std::string& section, const std::string& key, const std::string& value) override;
  void Show(const std::string& text, MessageIcon icon, const std::string& title) override;

  std::string lastMessage;

 private:
  std::map<std::string, std::string> values_;
};

}  // namespace tqm::cli
