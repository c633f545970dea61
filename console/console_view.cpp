/*
 * Turns a Control value into a fixed text spelled like its enumerator, with no state and no access
 * to the window.
 */
#include "console/console_view.h"

namespace tqm {

// The result points to a string literal, so it is never null, stays valid for the whole run and
// must not be freed.
const char* ControlName(Control c) {
  switch (c) {
    case Control::ComboPort: return "ComboPort";
    case Control::Combt: return "Combt";
    case Control::StopBit: return "StopBit";
    case Control::Parity: return "Parity";
    case Control::cmdOpenPort: return "cmdOpenPort";
    case Control::cmdClosePort: return "cmdClosePort";
    case Control::Command1: return "Command1";
    case Control::Slaveaddr: return "Slaveaddr";
    case Control::Model: return "Model";
    case Control::CHx: return "CHx";
    case Control::DACch: return "DACch";
    case Control::fhGPRSaddr: return "fhGPRSaddr";
    case Control::bt: return "bt";
    case Control::usart_stop: return "usart_stop";
    case Control::usart_PS: return "usart_PS";
    case Control::random_ID: return "random_ID";
    case Control::CH_EN: return "CH_EN";
    case Control::TM_User_revise: return "TM_User_revise";
    case Control::IN_Type: return "IN_Type";
    case Control::LED_ON: return "LED_ON";
    case Control::NtcTemp: return "NtcTemp";
    case Control::PT_T1: return "PT_T1";
    case Control::PT_T2: return "PT_T2";
    case Control::PT_T3: return "PT_T3";
    case Control::PT_T4: return "PT_T4";
    case Control::PT_T5: return "PT_T5";
    case Control::PT_T6: return "PT_T6";
    case Control::relay_mode: return "relay_mode";
    case Control::DACOUT_Type1: return "DACOUT_Type1";
    case Control::ADCOUT1_H: return "ADCOUT1_H";
    case Control::ADCOUT1_L: return "ADCOUT1_L";
  }
  // Reached only by a value that is none of the enumerators, such as a cast integer. The switch
  // has no default, so a compiler that checks enum switches can point out a new Control without a
  // case.
  return "";
}

}  // namespace tqm
