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
// %1: why (the settings store's words).
inline constexpr Text kSettingsNotStored = TQM_TEXT("SettingsNotStored", "无法保存设置: %1");
// %1: how many bytes.
inline constexpr Text kReceiveBufferFull = TQM_TEXT("ReceiveBufferFull", "接收缓冲区已满: 另有 %1 个字节被丢弃");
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

// --- files: why a file could not be read or written (files/) ---------------------------------
// The kind of fault, followed by the system's own words in brackets.
inline constexpr Text kFileWriteFailed = TQM_TEXT("FileWriteFailed", "写入失败");
inline constexpr Text kFileReadFailed = TQM_TEXT("FileReadFailed", "读取失败");
inline constexpr Text kFileDiskFull = TQM_TEXT("FileDiskFull", "磁盘已满");
inline constexpr Text kFileQuota = TQM_TEXT("FileQuota", "超出磁盘配额");
inline constexpr Text kFileReadOnly = TQM_TEXT("FileReadOnly", "磁盘为只读");
inline constexpr Text kFileNoWritePermission = TQM_TEXT("FileNoWritePermission", "没有写入权限");
inline constexpr Text kFileNoReadPermission = TQM_TEXT("FileNoReadPermission", "没有读取权限");
inline constexpr Text kFileNoFolder = TQM_TEXT("FileNoFolder", "文件夹不存在");
inline constexpr Text kFileNotFound = TQM_TEXT("FileNotFound", "文件不存在");
inline constexpr Text kFileIsFolder = TQM_TEXT("FileIsFolder", "这是一个文件夹");
inline constexpr Text kFileIoError = TQM_TEXT("FileIoError", "磁盘读写错误");
inline constexpr Text kFileLinkLoop = TQM_TEXT("FileLinkLoop", "符号链接循环");
inline constexpr Text kFileLinkBroken = TQM_TEXT("FileLinkBroken", "符号链接指向的文件不存在");
inline constexpr Text kFileNotRegular = TQM_TEXT("FileNotRegular", "不是普通文件 (设备、管道或文件夹)");
inline constexpr Text kFileNotRegularNotWritten = TQM_TEXT("FileNotRegularNotWritten", "不是普通文件 (设备、管道或文件夹), 未写入");
// %1 %2: the limit ("1" "MiB").
inline constexpr Text kFileTooLarge = TQM_TEXT("FileTooLarge", "文件过大 (大于 %1 %2)");
// After the reason of a failed save where a file was there before.
inline constexpr Text kFileOldKept = TQM_TEXT("FileOldKept", "；原有文件未改动");

// --- profiles: the module profile ------------------------------------------------------------
// A list position or a code the tool has no name for.
inline constexpr Text kProfilePosition = TQM_TEXT("ProfilePosition", "位置 %1");
inline constexpr Text kProfileCode = TQM_TEXT("ProfileCode", "代码 %1");
// Why a profile file is refused. %1: the entry's path in the file ("settings.rate"); %2 (where
// there is one) its setting's name; the value as the file has it follows.
inline constexpr Text kJsonMissing = TQM_TEXT("JsonMissing", "缺少 %1");
inline constexpr Text kJsonNotText = TQM_TEXT("JsonNotText", "%1 应为文字, 而不是 %2");
inline constexpr Text kJsonNotFlag = TQM_TEXT("JsonNotFlag", "%1 应为 true 或 false, 而不是 %2");
inline constexpr Text kJsonNotWhole = TQM_TEXT("JsonNotWhole", "%1 应为整数, 而不是 %2");
// %3: the allowed values, quoted.
inline constexpr Text kJsonNotAChoice = TQM_TEXT("JsonNotAChoice", "%1 的值 %2 无效, 应为 %3 之一");
inline constexpr Text kJsonNotNumber = TQM_TEXT("JsonNotNumber", "%1 (%2) 应为数值, 而不是 %3");
inline constexpr Text kJsonOneDecimal = TQM_TEXT("JsonOneDecimal", "%1 (%2) 的值 %3 只能有一位小数");
inline constexpr Text kJsonTenthsRange = TQM_TEXT("JsonTenthsRange", "%1 (%2) 的值 %3 超出范围 -3276.8~3276.7");
inline constexpr Text kJsonListOf = TQM_TEXT("JsonListOf", "%1 应为 %2 项的列表");
inline constexpr Text kJsonNotAProfile = TQM_TEXT("JsonNotAProfile", "不是模块参数文件 (缺少 \"format\": \"tqm4820-profile\")");
// %1: the file's version, %2: the one this tool reads.
inline constexpr Text kJsonNewerVersion = TQM_TEXT("JsonNewerVersion", "文件版本为 %1, 本软件只能打开版本 %2 的文件, 请使用新版软件");
inline constexpr Text kJsonBadVersion = TQM_TEXT("JsonBadVersion", "version 的值 %1 无效");
inline constexpr Text kJsonUnknownModel = TQM_TEXT("JsonUnknownModel", "model 的值 %1 不是已知型号 (TQM4820R, TQM4820P, TQM4820K)");
inline constexpr Text kJsonStationRange = TQM_TEXT("JsonStationRange", "station (站地址) 的值 %1 超出范围 1~254");
inline constexpr Text kJsonHardwareIdRange = TQM_TEXT("JsonHardwareIdRange", "hardware_id 的值 %1 超出范围 0~65535");
inline constexpr Text kJsonRateNotOfModule = TQM_TEXT("JsonRateNotOfModule", "settings.rate (波特率) 的值 %1 不是模块可用的波特率");
inline constexpr Text kJsonInputTypeNotOfModel = TQM_TEXT("JsonInputTypeNotOfModel", "settings.input_type (输入类型) 的值 %1 不是 %2 的输入类型代码");
inline constexpr Text kJsonSettingsNotObject = TQM_TEXT("JsonSettingsNotObject", "settings 应为对象");
inline constexpr Text kJsonNotJson = TQM_TEXT("JsonNotJson", "不是有效的 JSON 文件");
// %1: the byte where the file goes wrong.
inline constexpr Text kJsonInvalidAt = TQM_TEXT("JsonInvalidAt", "不是有效的 JSON 文件 (第 %1 个字节处有误)");
inline constexpr Text kJsonEmpty = TQM_TEXT("JsonEmpty", "不是有效的 JSON 文件 (文件为空)");
inline constexpr Text kJsonDuplicateKey = TQM_TEXT("JsonDuplicateKey", "%1 重复出现 (同一个键只能有一个值)");
// %1 (with At): where; then the number as written.
inline constexpr Text kJsonNumberRange = TQM_TEXT("JsonNumberRange", "数值 %1 超出范围");
inline constexpr Text kJsonNumberRangeAt = TQM_TEXT("JsonNumberRangeAt", "%1 的数值 %2 超出范围");
// %1: the depth allowed, %2: where.
inline constexpr Text kJsonTooDeep = TQM_TEXT("JsonTooDeep", "文件嵌套过深 (超过 %1 层): %2");
inline constexpr Text kJsonTooLarge = TQM_TEXT("JsonTooLarge", "文件过大 (大于 1 MiB)");
inline constexpr Text kJsonOutOfMemory = TQM_TEXT("JsonOutOfMemory", "内存不足, 无法读取文件");
// %1: the system's words.
inline constexpr Text kJsonCannotRead = TQM_TEXT("JsonCannotRead", "无法读取文件: %1");

// --- profiles: the profile window's session ----------------------------------------------------
inline constexpr Text kProfileWindowBusy = TQM_TEXT("ProfileWindowBusy", "模块参数正在读写模块");
// %1: what the other window is doing (its busy text).
inline constexpr Text kProfileStopOtherFirst = TQM_TEXT("ProfileStopOtherFirst", "%1, 请先停止");
inline constexpr Text kProfileBusy = TQM_TEXT("ProfileBusy", "正在通讯, 请稍候");
inline constexpr Text kProfileOpenPortFirst = TQM_TEXT("ProfileOpenPortFirst", "请先打开串口 (自动查找进行中时也不能通讯)");
inline constexpr Text kProfileEndCancelled = TQM_TEXT("ProfileEndCancelled", "; 已停止");
inline constexpr Text kProfileEndSilence = TQM_TEXT("ProfileEndSilence", "; 模块无应答, 已停止");
inline constexpr Text kProfileEndPortClosed = TQM_TEXT("ProfileEndPortClosed", "; 串口已关闭");
// Row states (the window colours them by these entries).
inline constexpr Text kProfilePending = TQM_TEXT("ProfilePending", "待写入");
inline constexpr Text kProfileWritten = TQM_TEXT("ProfileWritten", "已写入");
inline constexpr Text kProfileVerified = TQM_TEXT("ProfileVerified", "已验证");
inline constexpr Text kProfileVerifiedRestart = TQM_TEXT("ProfileVerifiedRestart", "已验证, 重启模块后生效");
inline constexpr Text kProfileWillWrite = TQM_TEXT("ProfileWillWrite", "将写入");
inline constexpr Text kProfileWillWriteCommunication = TQM_TEXT("ProfileWillWriteCommunication", "将写入 (勾选“包括通信参数”时)");
inline constexpr Text kProfileReading = TQM_TEXT("ProfileReading", "读取中");
inline constexpr Text kProfileNotRead = TQM_TEXT("ProfileNotRead", "未读取");
inline constexpr Text kProfileRead = TQM_TEXT("ProfileRead", "已读取");
inline constexpr Text kProfileSame = TQM_TEXT("ProfileSame", "相同, 不写入");
inline constexpr Text kProfileBatchKeepsStation = TQM_TEXT("ProfileBatchKeepsStation", "批量写入时不改站地址");
// %1: the file's model, %2: the chosen one.
inline constexpr Text kProfileModelDiffers = TQM_TEXT("ProfileModelDiffers", "未写入: 文件型号 %1 与所选型号 %2 不同");
inline constexpr Text kProfileNoModel = TQM_TEXT("ProfileNoModel", "(未选择)");
// %1: the request's outcome.
inline constexpr Text kProfileSentUnanswered = TQM_TEXT("ProfileSentUnanswered", "已发送, 未收到应答: %1");
inline constexpr Text kProfileWriteFailed = TQM_TEXT("ProfileWriteFailed", "写入失败: %1");
inline constexpr Text kProfileReadBackFailed = TQM_TEXT("ProfileReadBackFailed", "已写入, 读回失败: %1");
// %1: the value read back.
inline constexpr Text kProfileVerifyFailed = TQM_TEXT("ProfileVerifyFailed", "验证失败: 读回 %1");
inline constexpr Text kProfileWrittenUnverified = TQM_TEXT("ProfileWrittenUnverified", "已写入, 未验证");
// Status lines; %1: a station address.
inline constexpr Text kProfileReadingStation = TQM_TEXT("ProfileReadingStation", "正在从站 %1 读取…");
inline constexpr Text kProfileWritingStation = TQM_TEXT("ProfileWritingStation", "正在写入站 %1…");
inline constexpr Text kProfileReadAll = TQM_TEXT("ProfileReadAll", "已从站 %1 读取全部参数");
inline constexpr Text kProfileReadIncomplete = TQM_TEXT("ProfileReadIncomplete", "读取未完成 (站 %1)");
inline constexpr Text kProfileNothingToWrite = TQM_TEXT("ProfileNothingToWrite", "没有配置可写入: 请先从模块读取或从文件打开");
inline constexpr Text kProfileNoDifference = TQM_TEXT("ProfileNoDifference", "模块与配置相同, 无需写入");
inline constexpr Text kProfileNothingToSave = TQM_TEXT("ProfileNothingToSave", "没有可保存的配置: 请先从模块读取或从文件打开");
inline constexpr Text kProfileChooseModelFirst = TQM_TEXT("ProfileChooseModelFirst", "请先在主窗口选择型号, 再从模块读取");
// %1: the file's model, %2: its station.
inline constexpr Text kProfileOpened = TQM_TEXT("ProfileOpened", "已打开配置 (%1, 站 %2)");
// %1: the chosen model.
inline constexpr Text kProfileOpenedOtherModel = TQM_TEXT("ProfileOpenedOtherModel", "; 与所选型号 %1 不同, 输入类型不写入");
// A station's line of a write or batch. %1: the station, %2: the settings planned.
inline constexpr Text kProfileStationSkipped = TQM_TEXT("ProfileStationSkipped", "站 %1: 无应答, 已跳过");
inline constexpr Text kProfileStationAllVerified = TQM_TEXT("ProfileStationAllVerified", "站 %1: 写入 %2 项, 全部已验证");
// %3 sent, %4 acknowledged, %5 verified.
inline constexpr Text kProfileStationCounts = TQM_TEXT("ProfileStationCounts", "站 %1: 计划写入 %2 项, 已发送 %3 项, 已应答 %4 项, 已验证 %5 项");
// %1: how many, %2: their names.
inline constexpr Text kProfileDiffering = TQM_TEXT("ProfileDiffering", ", 不符 %1 项 (%2)");
inline constexpr Text kProfileFailed = TQM_TEXT("ProfileFailed", ", 未成功 %1 项 (%2)");
inline constexpr Text kProfileNotTried = TQM_TEXT("ProfileNotTried", ", 未执行 %1 项");
inline constexpr Text kProfileRestartNote = TQM_TEXT("ProfileRestartNote", "; 通信参数在重启模块 (\"重启模块\") 后生效");
// %1: the station, %2: why it was refused before anything was written to it.
inline constexpr Text kProfileStationRefused = TQM_TEXT("ProfileStationRefused", "站 %1: 未写入, %2");
inline constexpr Text kProfileStationNotTried = TQM_TEXT("ProfileStationNotTried", "站 %1: 未执行");
// %1: how many stations.
inline constexpr Text kProfileBatchDone = TQM_TEXT("ProfileBatchDone", "批量写入结束: %1 个站");

// --- serial: network ports' failure reasons and the port list's description ------------------
inline constexpr Text kNetParityNone = TQM_TEXT("NetParityNone", "无校验");
inline constexpr Text kNetParityOdd = TQM_TEXT("NetParityOdd", "奇校验");
inline constexpr Text kNetParityEven = TQM_TEXT("NetParityEven", "偶校验");
inline constexpr Text kNetParityCode = TQM_TEXT("NetParityCode", "校验码 %1");
inline constexpr Text kNetStopCode = TQM_TEXT("NetStopCode", "代码 %1");
inline constexpr Text kNetHostNotFound = TQM_TEXT("NetHostNotFound", "找不到主机 %1, 请检查主机名或地址");
inline constexpr Text kNetRefused = TQM_TEXT("NetRefused", "连接被拒绝, 该主机的端口 %1 上没有服务在监听");
inline constexpr Text kNetTimedOut = TQM_TEXT("NetTimedOut", "连接超时, %1 秒内主机没有应答");
inline constexpr Text kNetCannotConnect = TQM_TEXT("NetCannotConnect", "无法连接%1");
inline constexpr Text kNetPortAlreadyOpen = TQM_TEXT("NetPortAlreadyOpen", "该网络端口已打开");
inline constexpr Text kNetRfc2217NoAnswer = TQM_TEXT("NetRfc2217NoAnswer", "服务器没有回应 RFC 2217 协商 (COM-PORT-OPTION), 它可能不是 RFC 2217 服务器");
inline constexpr Text kNetRfc2217Refused = TQM_TEXT("NetRfc2217Refused", "服务器拒绝了 RFC 2217 (COM-PORT-OPTION), 请改用 tcp:// 或在服务器上启用 RFC 2217");
inline constexpr Text kNetRateNotSupported = TQM_TEXT("NetRateNotSupported", "本软件不支持该波特率");
inline constexpr Text kNetSettingRate = TQM_TEXT("NetSettingRate", "波特率");
inline constexpr Text kNetSettingDataSize = TQM_TEXT("NetSettingDataSize", "数据位");
inline constexpr Text kNetSettingParity = TQM_TEXT("NetSettingParity", "校验");
inline constexpr Text kNetSettingStopSize = TQM_TEXT("NetSettingStopSize", "停止位");
inline constexpr Text kNetConnectionLost = TQM_TEXT("NetConnectionLost", "连接已断开");
inline constexpr Text kNetSettingNotConfirmed = TQM_TEXT("NetSettingNotConfirmed", "服务器没有确认%1设置 (%2)%3");
inline constexpr Text kNetNoAnswerWithin = TQM_TEXT("NetNoAnswerWithin", ", %1 秒内没有回应");
inline constexpr Text kNetSettingNotAccepted = TQM_TEXT("NetSettingNotAccepted", "服务器不接受%1 %2, 它使用的是 %3");
inline constexpr Text kNetworkPortDescription = TQM_TEXT("NetworkPortDescription", "网络端口");

// --- survey: the bus survey, address assignment and the watch of a whole bus -----------------
inline constexpr Text kBusLineBusy = TQM_TEXT("BusLineBusy", "串口正忙 (查找或读取正在进行), 请稍后再试");
inline constexpr Text kStationListEmpty = TQM_TEXT("StationListEmpty", "请输入站地址范围, 如 1-254 或 1-32,100");
// %1: the part that is wrong.
inline constexpr Text kStationListBad = TQM_TEXT("StationListBad", "站地址范围有误: %1 (站地址为 1~254, 如 1-32,100)");
inline constexpr Text kSurveyBusy = TQM_TEXT("SurveyBusy", "总线巡检正在读取模块");
inline constexpr Text kSurveyOk = TQM_TEXT("SurveyOk", "正常");
// %1: about how many ms after the request the answer began.
inline constexpr Text kSurveySlow = TQM_TEXT("SurveySlow", "应答慢 (约 %1 ms)");
inline constexpr Text kSurveyConflict = TQM_TEXT("SurveyConflict", "疑似地址冲突或线路干扰");
// %1: what the module said ("异常 02 (非法数据地址)").
inline constexpr Text kSurveyException = TQM_TEXT("SurveyException", "异常应答: %1");
// %1: the stations, %2: the rate, %3: the answer window in ms.
inline constexpr Text kSurveyStarted = TQM_TEXT("SurveyStarted", "总线巡检: 站 %1, 波特率 %2, 应答窗口 %3 ms");
// %1: the station the answer names, %2: the station asked.
inline constexpr Text kSurveyForeign = TQM_TEXT("SurveyForeign", "询问站 %2 时收到站 %1 的应答, 不计入任何一站");
// %1: the station the answer names.
inline constexpr Text kSurveyTailAnswer = TQM_TEXT("SurveyTailAnswer", "最后一次询问之后收到站 %1 的应答");
// %1: the station, %2: its state, %3: its hardware identifier.
inline constexpr Text kSurveyFoundLine = TQM_TEXT("SurveyFoundLine", "站 %1: %2, 硬件标识 %3");
// %1: the station, %2: its state, %3: the bytes received.
inline constexpr Text kSurveyConflictLine = TQM_TEXT("SurveyConflictLine", "站 %1: %2, 收到 %3");
inline constexpr Text kSurveyRateSkipped = TQM_TEXT("SurveyRateSkipped", "无法设置波特率 %1, 已跳过");
// %1: stations asked, %2: stations found, %3: seconds.
inline constexpr Text kSurveyDone = TQM_TEXT("SurveyDone", "总线巡检结束: 询问 %1 个站, 找到 %2 个, 用时 %3 s");
inline constexpr Text kSurveyStopped = TQM_TEXT("SurveyStopped", "总线巡检已停止: 询问 %1 个站, 找到 %2 个, 用时 %3 s");

inline constexpr Text kAssignBusy = TQM_TEXT("AssignBusy", "逐个编址正在进行");
// %1: the station a fresh module answers at.
inline constexpr Text kAssignWaiting = TQM_TEXT("AssignWaiting", "等待站 %1 的模块应答…");
// %1: the target station.
inline constexpr Text kAssignTargetAnswers = TQM_TEXT("AssignTargetAnswers", "站 %1 已有模块应答");
// %1: the hardware identifier, %2: the station written.
inline constexpr Text kAssignLost = TQM_TEXT("AssignLost", "硬件标识 %1 的模块写入站 %2 后无应答");
inline constexpr Text kAssignDone = TQM_TEXT("AssignDone", "已编址: 硬件标识 %1 → 站 %2. 请接入下一个模块");
inline constexpr Text kWatchBusy = TQM_TEXT("WatchBusy", "总线巡检正在持续读取");

// --- records: the commissioning records' database, spool and history ---------------------------
inline constexpr Text kRecordsBadUrl = TQM_TEXT("RecordsBadUrl",
    "无效的调试记录数据库地址 %1 (应为 postgresql://用户@主机:5432/数据库、sqlite:路径 或 off)");
inline constexpr Text kRecordsNoPasswordInUrl = TQM_TEXT("RecordsNoPasswordInUrl",
    "PostgreSQL 的密码不能写在地址里: 请用环境变量 PGPASSWORD 或 ~/.pgpass 提供");
inline constexpr Text kRecordsBadSslMode = TQM_TEXT("RecordsBadSslMode",
    "无效的 sslmode %1 (可用: disable, allow, prefer, require, verify-ca, verify-full)");
inline constexpr Text kRecordsNoSpool = TQM_TEXT("RecordsNoSpool", "没有可用的暂存文件");
inline constexpr Text kRecordsReadingId = TQM_TEXT("RecordsReadingId", "正在为调试记录读取模块的硬件标识");
inline constexpr Text kRecordsNoAnswerInTime = TQM_TEXT("RecordsNoAnswerInTime", "数据库未及时应答");
// The status line and standard error: %1 how many records, %2 why.
inline constexpr Text kRecordsPending = TQM_TEXT("RecordsPending", "调试记录: %1 条待保存 (%2)");
inline constexpr Text kRecordsLost = TQM_TEXT("RecordsLost", "调试记录: %1 条无法保存, 已丢失 (%2)");
// history and report: %1 records of that database still in the spool, so not in what is listed.
inline constexpr Text kRecordsNotYetListed =
    TQM_TEXT("RecordsNotYetListed", "调试记录: 另有 %1 条尚待保存到数据库, 未列入 (下次操作时保存)");
// %1: the database's version, %2: the newest this tool knows.
inline constexpr Text kRecordsNewerSchema = TQM_TEXT("RecordsNewerSchema",
    "调试记录数据库的格式为第 %1 版, 本软件只支持到第 %2 版: 请使用新版软件");
// %1: the database (as shown), %2: why.
inline constexpr Text kRecordsCannotOpen = TQM_TEXT("RecordsCannotOpen", "无法打开调试记录数据库 %1: %2");
inline constexpr Text kRecordsCannotStore = TQM_TEXT("RecordsCannotStore", "无法保存到调试记录数据库 %1: %2");
inline constexpr Text kRecordsNoDriver = TQM_TEXT("RecordsNoDriver", "缺少 Qt SQL 的 %1 驱动");
inline constexpr Text kRecordsNoPostgresHere = TQM_TEXT("RecordsNoPostgresHere",
    "Windows 版的调试记录只保存在本机的 SQLite 文件中: 它所带的 Qt SQL 没有 PostgreSQL 驱动");

// The commissioning report ("调试报告…", tqm4820-cli report) and the actions' names.
inline constexpr Text kReportTitle = TQM_TEXT("ReportTitle", "调试报告");
inline constexpr Text kReportModule = TQM_TEXT("ReportModule", "模块");
inline constexpr Text kReportHardwareId = TQM_TEXT("ReportHardwareId", "硬件ID");
inline constexpr Text kReportModel = TQM_TEXT("ReportModel", "型号");
inline constexpr Text kReportFirstSeen = TQM_TEXT("ReportFirstSeen", "首次记录");
inline constexpr Text kReportLastSeen = TQM_TEXT("ReportLastSeen", "最近记录");
inline constexpr Text kReportSettings = TQM_TEXT("ReportSettings", "最后验证的参数");
// %1: when, %2: the station, %3: the operator.
inline constexpr Text kReportSettingsRead = TQM_TEXT("ReportSettingsRead", "读取于 %1, 站 %2, 操作员 %3");
inline constexpr Text kReportNoSettings = TQM_TEXT("ReportNoSettings", "没有完整读取全部参数的记录");
inline constexpr Text kReportSetting = TQM_TEXT("ReportSetting", "参数");
inline constexpr Text kReportValue = TQM_TEXT("ReportValue", "值");
inline constexpr Text kReportHistory = TQM_TEXT("ReportHistory", "操作记录");
inline constexpr Text kReportTime = TQM_TEXT("ReportTime", "时间");
inline constexpr Text kReportAction = TQM_TEXT("ReportAction", "操作");
inline constexpr Text kReportResult = TQM_TEXT("ReportResult", "结果");
inline constexpr Text kReportStation = TQM_TEXT("ReportStation", "站");
inline constexpr Text kReportPort = TQM_TEXT("ReportPort", "端口");
inline constexpr Text kReportOperator = TQM_TEXT("ReportOperator", "操作员");
inline constexpr Text kReportHost = TQM_TEXT("ReportHost", "电脑");
inline constexpr Text kReportVersion = TQM_TEXT("ReportVersion", "软件版本");
// %1: the operator of the newest record.
inline constexpr Text kReportOperatorLine = TQM_TEXT("ReportOperatorLine", "操作员: %1");
inline constexpr Text kReportSignatureLine = TQM_TEXT("ReportSignatureLine", "签名: ____________________    日期: ____________");
// %1: the tool's version, %2: when.
inline constexpr Text kReportMadeBy = TQM_TEXT("ReportMadeBy", "由 TQM4820 调试软件 %1 生成于 %2");
inline constexpr Text kActionReadAll = TQM_TEXT("ActionReadAll", "读取全部参数");
inline constexpr Text kActionWrite = TQM_TEXT("ActionWrite", "写入参数");
inline constexpr Text kActionApply = TQM_TEXT("ActionApply", "写入配置文件");
inline constexpr Text kActionBatchStation = TQM_TEXT("ActionBatchStation", "批量写入");
inline constexpr Text kActionSurvey = TQM_TEXT("ActionSurvey", "总线查找");
inline constexpr Text kActionAssignAddress = TQM_TEXT("ActionAssignAddress", "分配地址");
inline constexpr Text kActionRestart = TQM_TEXT("ActionRestart", "重启");
inline constexpr Text kActionResetLine = TQM_TEXT("ActionResetLine", "通信参数复位");
// A record's result word (the command line's JSON words) as the records window and the report show it.
inline constexpr Text kResultOk = TQM_TEXT("ResultOk", "成功");
inline constexpr Text kResultDiffers = TQM_TEXT("ResultDiffers", "未通过验证 (读回不符)");
inline constexpr Text kResultNoAnswer = TQM_TEXT("ResultNoAnswer", "无应答");
inline constexpr Text kResultException = TQM_TEXT("ResultException", "模块拒绝 (异常应答)");
inline constexpr Text kResultBadValue = TQM_TEXT("ResultBadValue", "已拒绝 (数值或型号不符)");
inline constexpr Text kResultBadReply = TQM_TEXT("ResultBadReply", "应答有误");
inline constexpr Text kResultPortFailed = TQM_TEXT("ResultPortFailed", "串口故障");
inline constexpr Text kResultInterrupted = TQM_TEXT("ResultInterrupted", "已停止");
inline constexpr Text kResultSlow = TQM_TEXT("ResultSlow", "应答慢");
inline constexpr Text kResultConflict = TQM_TEXT("ResultConflict", "疑似地址冲突");
inline constexpr Text kResultFailed = TQM_TEXT("ResultFailed", "失败");
// tqm4820-cli history, one line per record: %1 when, %2 the action, %3 the result, %4 the station,
// %5 the hardware identifier, %6 the model, %7 the port, %8 the operator, %9 the PC.
inline constexpr Text kCliHistoryLine = TQM_TEXT("CliHistoryLine", "%1  %2  %3  站 %4  硬件ID %5  %6  %7  %8@%9");
// report: what was saved, and a module without records.
inline constexpr Text kCliHistoryNone = TQM_TEXT("CliHistoryNone", "没有符合条件的调试记录");
// %1: the file.
inline constexpr Text kCliReportSaved = TQM_TEXT("CliReportSaved", "已保存调试报告 %1");
// %1: the hardware identifier.
inline constexpr Text kCliReportNoModule = TQM_TEXT("CliReportNoModule", "调试记录中没有硬件ID为 %1 的模块");

// --- cli: the command line's usage faults (option names and setting names stay as typed) -----
// %1: the fault; the hint to --help follows it.
inline constexpr Text kCliUsageFault = TQM_TEXT("CliUsageFault", "%1 (tqm4820-cli --help 列出用法)");
// %1: an option ("--json").
inline constexpr Text kCliOptionTakesNoValue = TQM_TEXT("CliOptionTakesNoValue", "选项 %1 不带值");
inline constexpr Text kCliUnknownOption = TQM_TEXT("CliUnknownOption", "未知选项 %1");
inline constexpr Text kCliOptionNeedsValue = TQM_TEXT("CliOptionNeedsValue", "选项 %1 缺少值");
inline constexpr Text kCliPortEmpty = TQM_TEXT("CliPortEmpty", "--port 的值为空");
// %1: the value as typed.
inline constexpr Text kCliBadRate = TQM_TEXT("CliBadRate", "--rate 的值 %1 不是可用的波特率");
inline constexpr Text kCliBadParity = TQM_TEXT("CliBadParity", "--parity 的值 %1 无效, 应为 none, odd 或 even");
inline constexpr Text kCliStopBitsOneAndHalf = TQM_TEXT("CliStopBitsOneAndHalf", "--stop-bits 1.5: 本软件的串口只支持 1 或 2 个停止位");
inline constexpr Text kCliBadStopBits = TQM_TEXT("CliBadStopBits", "--stop-bits 的值 %1 无效, 应为 1 或 2");
inline constexpr Text kCliBadStation = TQM_TEXT("CliBadStation", "--station 的值 %1 不是 0~255 之间的站地址");
inline constexpr Text kCliBadModel = TQM_TEXT("CliBadModel", "--model 的值 %1 无效, 应为 R, P 或 K");
inline constexpr Text kCliBadTimeout = TQM_TEXT("CliBadTimeout", "--timeout-ms 的值 %1 不是 1~600000 之间的毫秒数");
inline constexpr Text kCliBadExtraMs = TQM_TEXT("CliBadExtraMs", "--extra-ms 的值 %1 不是 0~60000 之间的毫秒数");
inline constexpr Text kCliExtraMsLocal = TQM_TEXT("CliExtraMsLocal", "--extra-ms 只用于网络端口 (tcp://, rfc2217://, modbus-tcp://)");
// %1: the port as given, %2: what is wrong with its address (one of the kNetUrl texts).
inline constexpr Text kCliPortMalformed = TQM_TEXT("CliPortMalformed", "端口地址有误: %1 (%2)");
inline constexpr Text kNetUrlNotUrlForm = TQM_TEXT("NetUrlNotUrlForm", "类型后须为 ://");
inline constexpr Text kNetUrlUnknownKind = TQM_TEXT("NetUrlUnknownKind", "类型须为 tcp, rfc2217 或 modbus-tcp");
inline constexpr Text kNetUrlUserInfo = TQM_TEXT("NetUrlUserInfo", "不能含用户信息 (@)");
inline constexpr Text kNetUrlNoHost = TQM_TEXT("NetUrlNoHost", "缺少主机");
inline constexpr Text kNetUrlBadHost = TQM_TEXT("NetUrlBadHost", "主机名或地址含无效字符");
inline constexpr Text kNetUrlIpv6Brackets = TQM_TEXT("NetUrlIpv6Brackets", "IPv6 地址须放在方括号中 ([::1])");
inline constexpr Text kNetUrlNoPort = TQM_TEXT("NetUrlNoPort", "缺少端口号");
inline constexpr Text kNetUrlBadPort = TQM_TEXT("NetUrlBadPort", "端口号须为 1~65535 之间的整数");
inline constexpr Text kNetUrlTrailing = TQM_TEXT("NetUrlTrailing", "端口号后不能有路径、/ 或查询");
inline constexpr Text kCliBadLanguage = TQM_TEXT("CliBadLanguage", "--lang 的值 %1 无效, 应为 zh (中文) 或 en (English)");
inline constexpr Text kCliWriteNeedsPair = TQM_TEXT("CliWriteNeedsPair", "write 需要 名称=值, 而不是 %1");
// %1: the name as typed, %2: the names there are.
inline constexpr Text kCliUnknownSetting = TQM_TEXT("CliUnknownSetting", "未知的参数名称 %1; 可用: %2");
inline constexpr Text kCliReadOnly = TQM_TEXT("CliReadOnly", "%1 是只读的");
inline constexpr Text kCliWriteNeedsOne = TQM_TEXT("CliWriteNeedsOne", "write 需要至少一个 名称=值");
inline constexpr Text kCliBadStations = TQM_TEXT("CliBadStations", "--stations 的值 %1 无效, 应为 1~254 的站地址列表, 如 1-5,8");
inline constexpr Text kCliBadInterval = TQM_TEXT("CliBadInterval", "--interval 的值 %1 不是 0.05~86400 之间的秒数");
inline constexpr Text kCliBadCount = TQM_TEXT("CliBadCount", "--count 的值 %1 不是正整数");
// %1: the command, %2: what it does not take.
inline constexpr Text kCliCommandDoesNotTake = TQM_TEXT("CliCommandDoesNotTake", "命令 %1 不认识 %2");
inline constexpr Text kCliCommandNeedsFile = TQM_TEXT("CliCommandNeedsFile", "命令 %1 需要文件名");
inline constexpr Text kCliMissingCommand = TQM_TEXT("CliMissingCommand", "缺少命令");
inline constexpr Text kCliUnknownCommand = TQM_TEXT("CliUnknownCommand", "未知命令 %1");
inline constexpr Text kCliCommandNeedsPort = TQM_TEXT("CliCommandNeedsPort", "命令 %1 需要 --port");
inline constexpr Text kCliReportNeeds = TQM_TEXT("CliReportNeeds", "report 需要 --hardware-id 和 --pdf 或 --html");
inline constexpr Text kCliBadHardwareId = TQM_TEXT("CliBadHardwareId", "无效的硬件ID %1 (应为 0~65535)");
inline constexpr Text kCliBadSince = TQM_TEXT("CliBadSince", "无效的时间 %1 (应为 2027-01-04 或 2027-01-04T08:00)");
inline constexpr Text kCliStationZeroNeedsBroadcast =
    TQM_TEXT("CliStationZeroNeedsBroadcast", "站地址 0 会被总线上的每个模块接收: 命令 %1 需要 --broadcast 才会写入站 0");
// The text of --help: options, commands and names as typed, their meaning in the language.
inline constexpr Text kCliUsage = TQM_TEXT("CliUsage",
    "用法: tqm4820-cli [选项] 命令 [参数]\n"
    "\n"
    "选项:\n"
    "  --port P              COMn、设备路径 (/dev/ttyUSB0) 或网络串口地址\n"
    "  --rate BPS            波特率 (9600)\n"
    "  --parity none|odd|even  校验 (none)\n"
    "  --stop-bits 1|2       停止位 (1)\n"
    "  --station N           站地址 0~255 (1); 写入站 0 需要 --broadcast\n"
    "  --broadcast           允许写入站 0\n"
    "  --model R|P|K         型号 (R)\n"
    "  --json                机器可读的输出 (JSON)\n"
    "  --timeout-ms N        每个请求等待应答的时间, 之后重试一次\n"
    "  --extra-ms N          网络端口的额外应答时间 (0; 同窗口的额外应答时间)\n"
    "  --verbose             在标准错误上显示收发的每一帧\n"
    "  --lang zh|en          输出的语言: 中文 (zh, 默认) 或英文 (en); JSON 的键不变\n"
    "  --operator 姓名       调试记录中的操作员 (默认为登录名)\n"
    "  --records 地址|off    调试记录的数据库: postgresql://用户@主机:5432/数据库[?sslmode=require]\n"
    "                        或 sqlite:路径; off 不记录 (默认: 本机的 SQLite 文件)\n"
    "  -h, --help, --version\n"
    "\n"
    "命令:\n"
    "  ports                          列出串口\n"
    "  scan                           自动查找模块\n"
    "  read [名称...]                 读取全部或指定参数\n"
    "  temps [--module]               读取六路温度 (及模块温度)\n"
    "  write 名称=值...               写入并读回\n"
    "  save 文件                      读取全部参数并保存为配置文件\n"
    "  apply 文件 [--stations 列表] [--include-line-settings] [--dry-run]\n"
    "                                 写入不同的参数并读回; 带 --stations 时\n"
    "                                 每站写入全部参数并读回; 列表如 1-5,8;\n"
    "                                 --dry-run 只读取模块, 列出将写入的参数\n"
    "  live [--interval 秒] [--count N] [--module]\n"
    "                                 以 CSV 输出实时温度\n"
    "  live --stations 列表 [--count N]  依次读取每个站的六路温度 (CSV), N 为轮数\n"
    "  survey [--stations 列表] [--window-ms N] [--all-rates]\n"
    "                                 总线巡检: 列出应答的每个站 (默认 1-254)\n"
    "  assign --from N [--count K] [--at 站]\n"
    "                                 逐个编址: 给依次接入站 1 (或 --at) 的模块分配站地址\n"
    "  restart | reset-line           重启模块 | 通信参数复位\n"
    "  history [--hardware-id X] [--station N] [--since 日期] [--json]\n"
    "                                 调试记录, 最新的在前; 日期如 2027-01-04\n"
    "  report --hardware-id X --pdf 文件 [--html 文件]\n"
    "                                 模块的调试报告\n"
    "\n"
    "参数名称: station, rate, parity, stop_bits, backlight, input_type, chN.enabled, chN.offset,\n"
    "  relayN.mode, relayN.source, relayN.upper, relayN.lower; 只读: hardware_id, module_temperature\n"
    "退出码: 0 成功, 1 用法错误, 2 串口错误, 3 无应答, 4 模块异常应答, 5 读回不符,\n"
    "  6 配置文件或参数值无效, 7 应答校验错误或不符, 8 目标站已有模块应答, 130 已中断\n");

// --- cli: the command line's results and failures --------------------------------------------
// Why a request failed, after its one retry. %1 (exception): its outcome text.
inline constexpr Text kCliNoAnswer = TQM_TEXT("CliNoAnswer", "模块无应答 (已重试一次)");
inline constexpr Text kCliException = TQM_TEXT("CliException", "模块异常应答: %1");
inline constexpr Text kCliBadCheck = TQM_TEXT("CliBadCheck", "应答校验错误 (已重试一次)");
inline constexpr Text kCliMismatch = TQM_TEXT("CliMismatch", "应答与请求不符 (站地址、功能码或长度; 已重试一次)");
// %1: the port as given, a network port by its URL.
inline constexpr Text kCliPortGone = TQM_TEXT("CliPortGone", "串口已断开 (%1)");
inline constexpr Text kCliHardwareId = TQM_TEXT("CliHardwareId", "硬件ID");
// What runs, for progress and for where Ctrl-C stopped it.
inline constexpr Text kCliStageOpen = TQM_TEXT("CliStageOpen", "打开串口");
inline constexpr Text kCliStageScan = TQM_TEXT("CliStageScan", "自动查找");
inline constexpr Text kCliStageRead = TQM_TEXT("CliStageRead", "读取");
inline constexpr Text kCliStageTemps = TQM_TEXT("CliStageTemps", "读取温度");
inline constexpr Text kCliStageWrite = TQM_TEXT("CliStageWrite", "写入");
inline constexpr Text kCliStageBatch = TQM_TEXT("CliStageBatch", "批量写入");
inline constexpr Text kCliStageLive = TQM_TEXT("CliStageLive", "实时读取");
inline constexpr Text kCliRestart = TQM_TEXT("CliRestart", "重启");
inline constexpr Text kCliResetLine = TQM_TEXT("CliResetLine", "通信参数复位");
// %1: the port, or why it did not open.
inline constexpr Text kCliCannotOpen = TQM_TEXT("CliCannotOpen", "无法打开串口 %1");
inline constexpr Text kCliCannotSend = TQM_TEXT("CliCannotSend", "串口未打开, 无法发送");
inline constexpr Text kCliNoPorts = TQM_TEXT("CliNoPorts", "未发现串口");
inline constexpr Text kCliNoModuleFound = TQM_TEXT("CliNoModuleFound", "未找到模块 (端口 1~16, 所有波特率)");
// %1: the port (with its device in brackets), %2: the rate; kCliFoundStation follows when the
// module said its station address (%1).
inline constexpr Text kCliFound = TQM_TEXT("CliFound", "找到模块: %1, 波特率 %2");
inline constexpr Text kCliFoundStation = TQM_TEXT("CliFoundStation", ", 站地址 %1");
// %1: the station, %2: the first failure.
inline constexpr Text kCliReadIncomplete = TQM_TEXT("CliReadIncomplete", "站 %1 读取未完成: %2");
inline constexpr Text kCliReadBackDiffers = TQM_TEXT("CliReadBackDiffers", "读回的值与写入的不同");
// %1: kCliRestart or kCliResetLine, %2: the station.
inline constexpr Text kCliConfirmed = TQM_TEXT("CliConfirmed", "%1: 模块已确认 (站 %2)");
// %1: the file, %2: why.
inline constexpr Text kCliCannotSave = TQM_TEXT("CliCannotSave", "无法保存 %1: %2");
inline constexpr Text kCliCannotReadFile = TQM_TEXT("CliCannotReadFile", "无法读取 %1: %2");
// %1: why (the file layer's words: "磁盘已满 (No space left on device)").
inline constexpr Text kCliCannotWriteOutput = TQM_TEXT("CliCannotWriteOutput", "无法写入标准输出: %1");
// %1: the file, %2: the station, %3: the model.
inline constexpr Text kCliSaved = TQM_TEXT("CliSaved", "已保存 %1 (站 %2, %3)");
// %1: how many stations, %2: how many took the file.
inline constexpr Text kCliBatchDone = TQM_TEXT("CliBatchDone", "批量写入结束: %1 个站, 成功 %2 个");
inline constexpr Text kCliBatchFailed = TQM_TEXT("CliBatchFailed", "批量写入有站未成功, 退出码为第一个失败的站的退出码");
// %1: the port, %2: the station where it went away, %3: kCliLastStationDone or kCliNoStationDone.
inline constexpr Text kCliBatchPortGone = TQM_TEXT("CliBatchPortGone", "串口已断开 (%1), 批量写入在站 %2 停止; %3");
inline constexpr Text kCliLastStationDone = TQM_TEXT("CliLastStationDone", "最后完成的站: %1");
inline constexpr Text kCliNoStationDone = TQM_TEXT("CliNoStationDone", "没有站已完成");
// %1: the port, %2: the sample that was not taken.
inline constexpr Text kCliLivePortGone = TQM_TEXT("CliLivePortGone", "串口已断开 (%1), 实时读取在第 %2 个样本停止");
// Where Ctrl-C stopped: the stage, then one of these.
inline constexpr Text kCliWhereLastStation = TQM_TEXT("CliWhereLastStation", ", 最后完成的站 %1");
inline constexpr Text kCliWhereNoStation = TQM_TEXT("CliWhereNoStation", ", 还没有站完成");
inline constexpr Text kCliWhereRequest = TQM_TEXT("CliWhereRequest", ", 第 %1/%2 个请求");
inline constexpr Text kCliWhereSamples = TQM_TEXT("CliWhereSamples", ", 已输出 %1 个样本");
// The bus commands. %1: the value given.
inline constexpr Text kCliBadWindow = TQM_TEXT("CliBadWindow", "--window-ms 的值 %1 无效, 应为 1~60000 的整数");
// %1: the option, %2: the value given.
inline constexpr Text kCliBadAssignNumber = TQM_TEXT("CliBadAssignNumber", "%1 的值 %2 无效, 应为 1~254 的整数");
inline constexpr Text kCliAssignNeedsFrom = TQM_TEXT("CliAssignNeedsFrom", "命令 assign 需要 --from N (第一个要分配的站地址, 1~254)");
inline constexpr Text kCliAssignNoStationLeft = TQM_TEXT("CliAssignNoStationLeft", "--from 与 --count 超出了站地址 254");
// %1: the port.
inline constexpr Text kCliAllRatesLocalOnly = TQM_TEXT("CliAllRatesLocalOnly", "--all-rates 只能用于本地串口或 RFC 2217 端口, 不能用于 %1");
// %1: stations asked, %2: in all.
inline constexpr Text kCliStageSurvey = TQM_TEXT("CliStageSurvey", "总线巡检 %1/%2");
// %1: modules assigned so far.
inline constexpr Text kCliStageAssign = TQM_TEXT("CliStageAssign", "逐个编址, 已编址 %1 个");
// %1: seconds.
inline constexpr Text kCliSurveyLeft = TQM_TEXT("CliSurveyLeft", ", 剩余约 %1 s");
inline constexpr Text kCliSurveyColumns = TQM_TEXT("CliSurveyColumns", "站\t硬件ID\t波特率\t校验\t停止位\t输入类型\t模块温度\tCH1\tCH2\tCH3\tCH4\tCH5\tCH6\t状态");
// %1: stations asked before the port went away.
inline constexpr Text kCliSurveyPortGone = TQM_TEXT("CliSurveyPortGone", "串口已断开, 总线巡检在询问 %1 个站后停止");
// %1: asked, %2: found, %3: flagged, %4: seconds.
inline constexpr Text kCliSurveySummary = TQM_TEXT("CliSurveySummary", "询问 %1 个站, 找到 %2 个, 其中 %3 个需注意, 用时 %4 s");
// %1: the cycle's time in ms.
inline constexpr Text kCliWatchCycle = TQM_TEXT("CliWatchCycle", "一轮用时 %1 ms");
inline constexpr Text kCliInterrupted = TQM_TEXT("CliInterrupted", "已中断: %1");
// An option or a setting named twice on one command line (%1: its name).
inline constexpr Text kCliOptionTwice = TQM_TEXT("CliOptionTwice", "选项 %1 重复出现");
inline constexpr Text kCliSettingTwice = TQM_TEXT("CliSettingTwice", "参数 %1 重复出现");
// The module reports an input-type code the chosen model lacks: %1 the code, %2 the model chosen,
// %3 the models that have it.
inline constexpr Text kCliInputTypeNotOfModel = TQM_TEXT(
    "CliInputTypeNotOfModel", "模块报告的输入类型代码 %1 不属于 %2, 只有 %3 有此代码; 请用 --model 选择模块的型号");
inline constexpr Text kCliInputTypeOfNoModel =
    TQM_TEXT("CliInputTypeOfNoModel", "模块报告的输入类型代码 %1 不属于任何型号");
// %1 the file, %2 the file's model, %3 the model of --model.
inline constexpr Text kCliFileOtherModel = TQM_TEXT("CliFileOtherModel", "%1 是 %2 的配置文件, 而 --model 为 %3");
// Progress on a terminal: %1 the station, %2 requests done, %3 requests of the station.
inline constexpr Text kCliStationProgress = TQM_TEXT("CliStationProgress", "站 %1: %2/%3");
// live --count N with no answer to any of its N samples.
inline constexpr Text kCliLiveNeverAnswered = TQM_TEXT("CliLiveNeverAnswered", "模块在 %1 个样本中都没有应答");
// apply --dry-run: %1 the station, %2 how many settings would be written.
inline constexpr Text kCliDryRunWouldWrite = TQM_TEXT("CliDryRunWouldWrite", "站 %1: 将写入 %2 项 (试运行, 未写入)");
inline constexpr Text kCliDryRunNothing = TQM_TEXT("CliDryRunNothing", "站 %1: 无需写入 (试运行)");

}  // namespace tqm::txt
