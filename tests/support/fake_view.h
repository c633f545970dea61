// The window as plain values: every control has text, entries, a selection and an enabled state.
// Selecting in code is silent, as in the real window; Choose plays a user's choice, which runs
// the change hook as the real window forwards it to the core.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "console/console_view.h"

namespace tqm::test {

class FakeView : public IConsoleView {
 public:
  struct State {
    std::string text;
    std::vector<std::string> items;
    std::vector<std::string> toolTips;
    int index = -1;
    bool enabled = true;
  };

  std::string Text(Control c) const override;
  void SetText(Control c, const std::string& text) override { states_[c].text = text; }
  int ListIndex(Control c) const override;
  void SetListIndex(Control c, int index) override;
  int ListCount(Control c) const override { return static_cast<int>(Get(c).items.size()); }
  std::string ListItem(Control c, int index) const override;
  void SetListItems(Control c, const std::vector<std::string>& items,
                    const std::vector<std::string>& toolTips) override;
  void SetEnabled(Control c, bool enabled) override { states_[c].enabled = enabled; }
  bool IsEnabled(Control c) const override { return Get(c).enabled; }
  void SetCommandsEnabled(bool enabled) override { commandsEnabled = enabled; }
  void MonitorAppend(const std::string& text) override { monitor += text; ++monitorAppends; }
  void MonitorReset(const std::string& text) override { monitor = text; }

  // Test helpers.
  State& At(Control c) { return states_[c]; }
  // Sets the edit text of an editable list (the model box): a typed text matching no entry
  // leaves no selection.
  void Type(Control c, const std::string& text);
  // A user's choice of an entry: selects it and runs onListChanged, like a list's change event.
  void Choose(Control c, int index);
  std::function<void(Control)> onListChanged;

  bool commandsEnabled = true;  // the device command buttons
  std::string monitor;  // what the view shows
  int monitorAppends = 0;

 private:
  const State& Get(Control c) const;
  std::map<Control, State> states_;
};

}  // namespace tqm::test
