// The device command buttons: what each one checks, which code it leaves in PendingCommand,
// which field it clears and which request it composes. Data, not click-handler logic.
#pragma once

#include <span>
#include <string>

namespace tqm {

enum class CommandId {
  AddrRead, AddrWrite,
  RateRead, RateWrite,
  StopRead, StopWrite,
  ParityRead, ParityWrite,
  IdRead,
  BacklightRead, BacklightWrite,
  ModuleTempRead,
  InputTypeRead, InputTypeWrite,
  OffsetRead, OffsetWrite,
  EnableRead, EnableWrite, EnableWriteAll,
  Ch1Read, Ch2Read, Ch3Read, Ch4Read, Ch5Read, Ch6Read, AllTempsRead,
  RelayOn, RelayOff,
  RelayModeWrite, RelayModeRead,
  RelaySourceWrite, RelaySourceRead,
  RelayUpperWrite, RelayUpperRead,
  RelayLowerWrite, RelayLowerRead,
  Restart, CommReset,
};

// How the window shows a command button.
struct CommandButtonInfo {
  CommandId id;
  const char* objectName;      // "cmdAddrRead"
  const char* caption;         // "读取" (UTF-8)
  const char* panel;           // caption of the panel it sits in, "" for none ("站地址设置")
  const char* accessibleName;  // caption plus panel where the caption alone is ambiguous
  const char* toolTip;         // "" for none
};

// Every command button, in the order the window lays them out.
std::span<const CommandButtonInfo> CommandButtons();
const CommandButtonInfo& CommandButton(CommandId id);

}  // namespace tqm
