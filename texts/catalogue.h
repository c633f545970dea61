// Every text the layers without Qt show (monitor lines, messages, list entries, status lines), by
// name, in Chinese, the tool's default language. The English of each is in
// translations/tqm4820_en.ts under the entry's name; tests check that every entry has one with
// the same arguments. New texts go here, in their layer's section; Say(kName, {args}) shows one.
#pragma once

#include "texts/text.h"

namespace tqm::txt {

// --- console: the port panel and the request path --------------------------------------------
inline constexpr Text kMonitorSent = TQM_TEXT("MonitorSent", "发送: ");
inline constexpr Text kMonitorReceived = TQM_TEXT("MonitorReceived", "接收: ");
inline constexpr Text kMonitorReceivedBadCheck = TQM_TEXT("MonitorReceivedBadCheck", "接收(校验错误): ");
inline constexpr Text kSendFailedUnplugged = TQM_TEXT("SendFailedUnplugged", "发送失败: 串口已断开 (COM%1)");
inline constexpr Text kPortNotOpen = TQM_TEXT("PortNotOpen", "串口未打开!");

}  // namespace tqm::txt
