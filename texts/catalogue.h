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
inline constexpr Text kSendFailedDisconnected = TQM_TEXT("SendFailedDisconnected", "发送失败: 连接已断开 (%1)");
inline constexpr Text kMalformedPortSkipped = TQM_TEXT("MalformedPortSkipped", "端口设置有误, 已跳过: %1");
inline constexpr Text kNoPortToOpen =
    TQM_TEXT("NoPortToOpen", "没有可打开的串口: 请接上串口设备, 再点“工具”→“刷新串口列表”");
// The monitor's first two lines.
inline constexpr Text kMonitorNoRate43000 = TQM_TEXT("MonitorNoRate43000", "本软件不支持43000波特率");
inline constexpr Text kMonitorScanOneDevice = TQM_TEXT("MonitorScanOneDevice", "自动查找功能只能接一个设备");
inline constexpr Text kNoPortFound = TQM_TEXT("NoPortFound", "未发现串口!");
inline constexpr Text kWarningTitle = TQM_TEXT("WarningTitle", "警告");
inline constexpr Text kRateNotSupported = TQM_TEXT("RateNotSupported", "本软件不支持波特率 %1");
inline constexpr Text kOpenFailed = TQM_TEXT("OpenFailed", "打开失败: %1");
inline constexpr Text kOpenFailedBecause = TQM_TEXT("OpenFailedBecause", "打开失败: %1: %2");
inline constexpr Text kPortNotFound = TQM_TEXT("PortNotFound", "找不到该串口, 请检查设备是否已连接");
inline constexpr Text kPortInUse = TQM_TEXT("PortInUse", "串口已被其他程序占用, 请先关闭占用它的程序");
// %1: " (the system's words)" or nothing.
inline constexpr Text kPortRefusedSettings = TQM_TEXT("PortRefusedSettings", "串口不接受所选的波特率、停止位或校验设置%1");
inline constexpr Text kPortCannotOpen = TQM_TEXT("PortCannotOpen", "系统无法打开该串口%1");
inline constexpr Text kNoPermissionOwnerOnly = TQM_TEXT("NoPermissionOwnerOnly", "无权限打开串口: %1。只有设备的所有者可以打开它, 请联系管理员添加 udev 规则, 让当前用户可以读写该设备。");
inline constexpr Text kNoPermissionJoinGroup = TQM_TEXT("NoPermissionJoinGroup", "无权限打开串口: %1。请将当前用户加入用户组 %2 (sudo usermod -aG %2 $USER), 重新登录后再打开本软件。");

// --- console: messages of the command buttons -------------------------------------------------
inline constexpr Text kChooseChannel = TQM_TEXT("ChooseChannel", "请先选择通道");
inline constexpr Text kChooseType = TQM_TEXT("ChooseType", "请先选择类型");
inline constexpr Text kChooseFirst = TQM_TEXT("ChooseFirst", "请先选择");
inline constexpr Text kBadStationAddress = TQM_TEXT("BadStationAddress", "请输入正确的站地址");
inline constexpr Text kStationAddressOutOfRange = TQM_TEXT("StationAddressOutOfRange", "请输入0~255之间的站地址");
inline constexpr Text kNewAddressOutOfRange = TQM_TEXT("NewAddressOutOfRange", "请输入0~65535之间的站地址");
inline constexpr Text kTenthsOutOfRange = TQM_TEXT("TenthsOutOfRange", "请输入-3276.8~3276.7之间的数值");
inline constexpr Text kResetDone = TQM_TEXT("ResetDone", "复位成功");

// --- console: the decoder ---------------------------------------------------------------------
inline constexpr Text kSensorFault = TQM_TEXT("SensorFault", "错误");
inline constexpr Text kModuleException = TQM_TEXT("ModuleException", "模块返回异常: 功能码 %1 (%2) 执行失败");
inline constexpr Text kModuleExceptionCode = TQM_TEXT("ModuleExceptionCode", ", 异常码 %1 (%2)");
inline constexpr Text kFunctionReadRegisters = TQM_TEXT("FunctionReadRegisters", "读寄存器");
inline constexpr Text kFunctionWriteRegister = TQM_TEXT("FunctionWriteRegister", "写单个寄存器");
inline constexpr Text kFunctionWriteRegisters = TQM_TEXT("FunctionWriteRegisters", "写多个寄存器");
inline constexpr Text kFunctionUnknown = TQM_TEXT("FunctionUnknown", "未知功能");
inline constexpr Text kExceptionIllegalFunction = TQM_TEXT("ExceptionIllegalFunction", "非法功能");
inline constexpr Text kExceptionIllegalAddress = TQM_TEXT("ExceptionIllegalAddress", "非法数据地址");
inline constexpr Text kExceptionIllegalValue = TQM_TEXT("ExceptionIllegalValue", "非法数据值");
inline constexpr Text kExceptionDeviceFailure = TQM_TEXT("ExceptionDeviceFailure", "从站设备故障");
inline constexpr Text kExceptionUnknown = TQM_TEXT("ExceptionUnknown", "未知异常");

// --- console: list entries --------------------------------------------------------------------
inline constexpr Text kListOff = TQM_TEXT("ListOff", "关闭");
inline constexpr Text kListEnabled = TQM_TEXT("ListEnabled", "使能");
inline constexpr Text kListOn = TQM_TEXT("ListOn", "开启");
inline constexpr Text kListAlarmMode = TQM_TEXT("ListAlarmMode", "报警模式");
inline constexpr Text kListControlMode = TQM_TEXT("ListControlMode", "温控模式");
inline constexpr Text kListRemoteControl = TQM_TEXT("ListRemoteControl", "远程控制");
inline constexpr Text kListChannelTemperature = TQM_TEXT("ListChannelTemperature", "CH%1温度");

// --- console: the scan --------------------------------------------------------------------------
inline constexpr Text kScanTesting = TQM_TEXT("ScanTesting", "开始检测: %1, 波特率 = %2");
// %1: "COM-3" or a network port's URL; %3: kScanAnswered or kScanTimedOut.
inline constexpr Text kScanTested = TQM_TEXT("ScanTested", "完成检测: %1, 波特率 = %2, %3");
inline constexpr Text kScanAnswered = TQM_TEXT("ScanAnswered", "通讯正常");
inline constexpr Text kScanTimedOut = TQM_TEXT("ScanTimedOut", "通讯超时");
inline constexpr Text kScanReceived = TQM_TEXT("ScanReceived", "收到: ");
inline constexpr Text kScanFinished = TQM_TEXT("ScanFinished", "检测完成!");
// %1: the gateways' URLs.
inline constexpr Text kScanSkipsGateways = TQM_TEXT("ScanSkipsGateways", "自动查找不检测 Modbus TCP 网关 (探测帧发往站号 0, 网关当作广播, 不会回答): %1");

// --- sequencer: the outcome of a request -------------------------------------------------------
inline constexpr Text kOutcomeNotTried = TQM_TEXT("OutcomeNotTried", "未执行");
inline constexpr Text kOutcomeValue = TQM_TEXT("OutcomeValue", "正常");
inline constexpr Text kOutcomeSilence = TQM_TEXT("OutcomeSilence", "无应答");
// %1: the exception code in hex, %2: its meaning.
inline constexpr Text kOutcomeException = TQM_TEXT("OutcomeException", "异常 %1 (%2)");
inline constexpr Text kOutcomeBadCheck = TQM_TEXT("OutcomeBadCheck", "校验错误");
inline constexpr Text kOutcomeMismatch = TQM_TEXT("OutcomeMismatch", "应答不符");
inline constexpr Text kOutcomeCancelled = TQM_TEXT("OutcomeCancelled", "已停止");
inline constexpr Text kOutcomePortClosed = TQM_TEXT("OutcomePortClosed", "串口已关闭");

// --- live: the live readout ------------------------------------------------------------------
inline constexpr Text kLiveTitle = TQM_TEXT("LiveTitle", "实时曲线");
inline constexpr Text kLiveBusy = TQM_TEXT("LiveBusy", "实时曲线正在读取模块");
// %1: what the other window is doing (its busy text).
inline constexpr Text kLiveStopOtherFirst = TQM_TEXT("LiveStopOtherFirst", "%1，请先停止");
inline constexpr Text kLivePortClosed = TQM_TEXT("LivePortClosed", "串口已关闭，实时读取已停止");
inline constexpr Text kLiveIntervalRange = TQM_TEXT("LiveIntervalRange", "间隔须在 %1 到 %2 秒之间（最小值是当前波特率下读取一次所需的时间）");
inline constexpr Text kLiveIntervalNotNumber = TQM_TEXT("LiveIntervalNotNumber", "间隔不是数字。%1");
inline constexpr Text kLiveOtherTraffic = TQM_TEXT("LiveOtherTraffic", "正在进行其他通讯，请稍后再开始");
inline constexpr Text kLiveRequestNotSent = TQM_TEXT("LiveRequestNotSent", "请求未能发出（站地址无效或正在进行其他通讯），实时读取已停止");
inline constexpr Text kLivePortGone = TQM_TEXT("LivePortGone", "串口已关闭或串口设备已移除，实时读取已停止");
inline constexpr Text kLiveLogStopped = TQM_TEXT("LiveLogStopped", "写入记录文件失败，记录已停止：%1（已写入的内容保留）");
inline constexpr Text kLiveLogCannotWrite = TQM_TEXT("LiveLogCannotWrite", "无法写入记录文件：%1");
// The same, with the reason the file gave (%2: "磁盘已满 (No space left on device)").
inline constexpr Text kLiveLogStoppedBecause =
    TQM_TEXT("LiveLogStoppedBecause", "写入记录文件失败，记录已停止：%1（%2；已写入的内容保留）");
inline constexpr Text kLiveLogCannotWriteBecause = TQM_TEXT("LiveLogCannotWriteBecause", "无法写入记录文件：%1（%2）");

// --- profiles: the module profile ------------------------------------------------------------
// A list position or a code the tool has no name for.
inline constexpr Text kProfilePosition = TQM_TEXT("ProfilePosition", "位置 %1");
inline constexpr Text kProfileCode = TQM_TEXT("ProfileCode", "代码 %1");

}  // namespace tqm::txt
