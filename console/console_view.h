// The window as the console core sees it: named controls holding text, list entries and a
// selection, an enabled state, and the traffic monitor. The window implements this by mapping
// each Control to its widget; tests implement it with plain values.
#pragma once

#include <string>
#include <vector>

namespace tqm {

// Every control the core reads or writes. Names are the controls' object names.
enum class Control {
  // Port panel
  ComboPort, Combt, StopBit, Parity, cmdOpenPort, cmdClosePort, Command1,
  // Station address used by every command, model and channel/relay selections
  Slaveaddr, Model, CHx, DACch,
  // Device panels
  fhGPRSaddr, bt, usart_stop, usart_PS, random_ID, CH_EN, TM_User_revise, IN_Type, LED_ON,
  NtcTemp, PT_T1, PT_T2, PT_T3, PT_T4, PT_T5, PT_T6,
  relay_mode, DACOUT_Type1, ADCOUT1_H, ADCOUT1_L,
};

// The object name of a control ("ComboPort").
const char* ControlName(Control c);

class IConsoleView {
 public:
  virtual ~IConsoleView() = default;

  // Text of a text box; for a list, the text of the selected entry ("" when none); for an
  // editable combo box, its edit text. UTF-8.
  virtual std::string Text(Control c) const = 0;
  virtual void SetText(Control c, const std::string& text) = 0;

  // List position of the selection, -1 when nothing is selected. For an editable combo box whose
  // text matches no entry (typed text), -1.
  virtual int ListIndex(Control c) const = 0;
  // -1 clears the selection. Callers pass only -1 or a valid position. Selecting in code is
  // silent: no change handling runs (the core runs its own handler where one belongs), so a
  // handler never runs nested inside the selection it made.
  virtual void SetListIndex(Control c, int index) = 0;
  virtual int ListCount(Control c) const = 0;
  virtual std::string ListItem(Control c, int index) const = 0;
  // Replaces the entries (and their tooltips, when given); leaves nothing selected.
  virtual void SetListItems(Control c, const std::vector<std::string>& items,
                            const std::vector<std::string>& toolTips = {}) = 0;

  virtual void SetEnabled(Control c, bool enabled) = 0;
  virtual bool IsEnabled(Control c) const = 0;
  // Every device command button at once (off while a request list runs).
  virtual void SetCommandsEnabled(bool /*enabled*/) {}

  // Traffic monitor. The core keeps the exact text; the view shows it. Append adds text (which
  // ends with CR LF) at the end and puts the caret after it; Reset replaces everything.
  virtual void MonitorAppend(const std::string& text) = 0;
  virtual void MonitorReset(const std::string& text) = 0;
};

}  // namespace tqm
