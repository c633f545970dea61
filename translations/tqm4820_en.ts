<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>ActionApply</name>
    <message>
        <source>写入配置文件</source>
        <translation>apply profile</translation>
    </message>
</context>
<context>
    <name>ActionAssignAddress</name>
    <message>
        <source>分配地址</source>
        <translation>assign address</translation>
    </message>
</context>
<context>
    <name>ActionBatchStation</name>
    <message>
        <source>批量写入</source>
        <translation>batch station</translation>
    </message>
</context>
<context>
    <name>ActionReadAll</name>
    <message>
        <source>读取全部参数</source>
        <translation>read all settings</translation>
    </message>
</context>
<context>
    <name>ResultOk</name>
    <message>
        <source>成功</source>
        <translation>ok</translation>
    </message>
</context>
<context>
    <name>ResultDiffers</name>
    <message>
        <source>未通过验证 (读回不符)</source>
        <translation>not verified (read back differs)</translation>
    </message>
</context>
<context>
    <name>ResultNoAnswer</name>
    <message>
        <source>无应答</source>
        <translation>not answered</translation>
    </message>
</context>
<context>
    <name>ResultException</name>
    <message>
        <source>模块拒绝 (异常应答)</source>
        <translation>refused by the module (exception)</translation>
    </message>
</context>
<context>
    <name>ResultBadValue</name>
    <message>
        <source>已拒绝 (数值或型号不符)</source>
        <translation>refused (value or model does not fit)</translation>
    </message>
</context>
<context>
    <name>ResultBadReply</name>
    <message>
        <source>应答有误</source>
        <translation>bad reply</translation>
    </message>
</context>
<context>
    <name>ResultPortFailed</name>
    <message>
        <source>串口故障</source>
        <translation>port failed</translation>
    </message>
</context>
<context>
    <name>ResultInterrupted</name>
    <message>
        <source>已停止</source>
        <translation>stopped</translation>
    </message>
</context>
<context>
    <name>ResultSlow</name>
    <message>
        <source>应答慢</source>
        <translation>slow answer</translation>
    </message>
</context>
<context>
    <name>ResultConflict</name>
    <message>
        <source>疑似地址冲突</source>
        <translation>address conflict suspected</translation>
    </message>
</context>
<context>
    <name>ResultFailed</name>
    <message>
        <source>失败</source>
        <translation>failed</translation>
    </message>
</context>
<context>
    <name>ActionResetLine</name>
    <message>
        <source>通信参数复位</source>
        <translation>reset line settings</translation>
    </message>
</context>
<context>
    <name>ActionRestart</name>
    <message>
        <source>重启</source>
        <translation>restart</translation>
    </message>
</context>
<context>
    <name>ActionSurvey</name>
    <message>
        <source>总线查找</source>
        <translation>bus survey</translation>
    </message>
</context>
<context>
    <name>ActionWrite</name>
    <message>
        <source>写入参数</source>
        <translation>write settings</translation>
    </message>
</context>
<context>
    <name>AssignBusy</name>
    <message>
        <source>逐个编址正在进行</source>
        <translation>address assignment is running</translation>
    </message>
</context>
<context>
    <name>AssignDone</name>
    <message>
        <source>已编址: 硬件标识 %1 → 站 %2. 请接入下一个模块</source>
        <translation>Assigned: hardware id %1 → station %2. Plug in the next module</translation>
    </message>
</context>
<context>
    <name>AssignLost</name>
    <message>
        <source>硬件标识 %1 的模块写入站 %2 后无应答</source>
        <translation>the module with hardware id %1 did not answer after station %2 was written</translation>
    </message>
</context>
<context>
    <name>AssignTargetAnswers</name>
    <message>
        <source>站 %1 已有模块应答</source>
        <translation>a module already answers at station %1</translation>
    </message>
</context>
<context>
    <name>AssignWaiting</name>
    <message>
        <source>等待站 %1 的模块应答…</source>
        <translation>waiting for a module to answer at station %1…</translation>
    </message>
</context>
<context>
    <name>BadStationAddress</name>
    <message>
        <source>请输入正确的站地址</source>
        <translation>Enter a valid station address</translation>
    </message>
</context>
<context>
    <name>BusLineBusy</name>
    <message>
        <source>串口正忙 (查找或读取正在进行), 请稍后再试</source>
        <translation>the port is busy (a scan or a read is running); try again later</translation>
    </message>
</context>
<context>
    <name>ChooseChannel</name>
    <message>
        <source>请先选择通道</source>
        <translation>Choose a channel first</translation>
    </message>
</context>
<context>
    <name>ChooseFirst</name>
    <message>
        <source>请先选择</source>
        <translation>Make a choice first</translation>
    </message>
</context>
<context>
    <name>ChooseType</name>
    <message>
        <source>请先选择类型</source>
        <translation>Choose a type first</translation>
    </message>
</context>
<context>
    <name>CliAllRatesLocalOnly</name>
    <message>
        <source>--all-rates 只能用于本地串口或 RFC 2217 端口, 不能用于 %1</source>
        <translation>--all-rates works on a local port or an RFC 2217 port only, not on %1</translation>
    </message>
</context>
<context>
    <name>CliAssignNeedsFrom</name>
    <message>
        <source>命令 assign 需要 --from N (第一个要分配的站地址, 1~254)</source>
        <translation>command assign needs --from N (the first address to give, 1 to 254)</translation>
    </message>
</context>
<context>
    <name>CliAssignNoStationLeft</name>
    <message>
        <source>--from 与 --count 超出了站地址 254</source>
        <translation>--from and --count run past station 254</translation>
    </message>
</context>
<context>
    <name>CliBadAssignNumber</name>
    <message>
        <source>%1 的值 %2 无效, 应为 1~254 的整数</source>
        <translation>the value %2 of %1 is not a whole number from 1 to 254</translation>
    </message>
</context>
<context>
    <name>CliBadCheck</name>
    <message>
        <source>应答校验错误 (已重试一次)</source>
        <translation>the reply&apos;s check failed (tried again once)</translation>
    </message>
</context>
<context>
    <name>CliBadCount</name>
    <message>
        <source>--count 的值 %1 不是正整数</source>
        <translation>--count %1 is not a positive whole number</translation>
    </message>
</context>
<context>
    <name>CliBadExtraMs</name>
    <message>
        <source>--extra-ms 的值 %1 不是 0~60000 之间的毫秒数</source>
        <translation>--extra-ms %1 is not a number of milliseconds from 0 to 60000</translation>
    </message>
</context>
<context>
    <name>CliBadHardwareId</name>
    <message>
        <source>无效的硬件ID %1 (应为 0~65535)</source>
        <translation>not a hardware identifier %1 (use 0 to 65535)</translation>
    </message>
</context>
<context>
    <name>CliBadInterval</name>
    <message>
        <source>--interval 的值 %1 不是 0.05~86400 之间的秒数</source>
        <translation>--interval %1 is not a number of seconds from 0.05 to 86400</translation>
    </message>
</context>
<context>
    <name>CliBadLanguage</name>
    <message>
        <source>--lang 的值 %1 无效, 应为 zh (中文) 或 en (English)</source>
        <translation>--lang %1 is not valid; use zh (中文) or en (English)</translation>
    </message>
</context>
<context>
    <name>CliBadModel</name>
    <message>
        <source>--model 的值 %1 无效, 应为 R, P 或 K</source>
        <translation>--model %1 is not valid; use R, P or K</translation>
    </message>
</context>
<context>
    <name>CliBadParity</name>
    <message>
        <source>--parity 的值 %1 无效, 应为 none, odd 或 even</source>
        <translation>--parity %1 is not valid; use none, odd or even</translation>
    </message>
</context>
<context>
    <name>CliBadRate</name>
    <message>
        <source>--rate 的值 %1 不是可用的波特率</source>
        <translation>--rate %1 is not a rate the tool supports</translation>
    </message>
</context>
<context>
    <name>CliBadSince</name>
    <message>
        <source>无效的时间 %1 (应为 2027-01-04 或 2027-01-04T08:00)</source>
        <translation>not a time %1 (use 2027-01-04 or 2027-01-04T08:00)</translation>
    </message>
</context>
<context>
    <name>CliBadStation</name>
    <message>
        <source>--station 的值 %1 不是 0~255 之间的站地址</source>
        <translation>--station %1 is not a station address from 0 to 255</translation>
    </message>
</context>
<context>
    <name>CliBadStations</name>
    <message>
        <source>--stations 的值 %1 无效, 应为 1~254 的站地址列表, 如 1-5,8</source>
        <translation>--stations %1 is not valid; use a list of station addresses from 1 to 254, such as 1-5,8</translation>
    </message>
</context>
<context>
    <name>CliBadStopBits</name>
    <message>
        <source>--stop-bits 的值 %1 无效, 应为 1 或 2</source>
        <translation>--stop-bits %1 is not valid; use 1 or 2</translation>
    </message>
</context>
<context>
    <name>CliBadTimeout</name>
    <message>
        <source>--timeout-ms 的值 %1 不是 1~600000 之间的毫秒数</source>
        <translation>--timeout-ms %1 is not a number of milliseconds from 1 to 600000</translation>
    </message>
</context>
<context>
    <name>CliBadWindow</name>
    <message>
        <source>--window-ms 的值 %1 无效, 应为 1~60000 的整数</source>
        <translation>the value %1 of --window-ms is not a whole number from 1 to 60000</translation>
    </message>
</context>
<context>
    <name>CliBatchDone</name>
    <message>
        <source>批量写入结束: %1 个站, 成功 %2 个</source>
        <translation>batch write finished: %1 stations, %2 succeeded</translation>
    </message>
</context>
<context>
    <name>CliBatchFailed</name>
    <message>
        <source>批量写入有站未成功, 退出码为第一个失败的站的退出码</source>
        <translation>not every station of the batch succeeded; the exit code is that of the first station that failed</translation>
    </message>
</context>
<context>
    <name>CliBatchPortGone</name>
    <message>
        <source>串口已断开 (%1), 批量写入在站 %2 停止; %3</source>
        <translation>the port went away (%1); the batch write stopped at station %2; %3</translation>
    </message>
</context>
<context>
    <name>CliCannotOpen</name>
    <message>
        <source>无法打开串口 %1</source>
        <translation>cannot open the port %1</translation>
    </message>
</context>
<context>
    <name>CliCannotReadFile</name>
    <message>
        <source>无法读取 %1: %2</source>
        <translation>cannot read %1: %2</translation>
    </message>
</context>
<context>
    <name>CliCannotWriteOutput</name>
    <message>
        <source>无法写入标准输出: %1</source>
        <translation>cannot write to standard output: %1</translation>
    </message>
</context>
<context>
    <name>CliCannotSave</name>
    <message>
        <source>无法保存 %1: %2</source>
        <translation>cannot save %1: %2</translation>
    </message>
</context>
<context>
    <name>CliCannotSend</name>
    <message>
        <source>串口未打开, 无法发送</source>
        <translation>the port is not open; nothing sent</translation>
    </message>
</context>
<context>
    <name>CliCommandDoesNotTake</name>
    <message>
        <source>命令 %1 不认识 %2</source>
        <translation>command %1 does not take %2</translation>
    </message>
</context>
<context>
    <name>CliCommandNeedsFile</name>
    <message>
        <source>命令 %1 需要文件名</source>
        <translation>command %1 needs a file name</translation>
    </message>
</context>
<context>
    <name>CliCommandNeedsPort</name>
    <message>
        <source>命令 %1 需要 --port</source>
        <translation>command %1 needs --port</translation>
    </message>
</context>
<context>
    <name>CliConfirmed</name>
    <message>
        <source>%1: 模块已确认 (站 %2)</source>
        <translation>%1: the module confirmed (station %2)</translation>
    </message>
</context>
<context>
    <name>CliDryRunNothing</name>
    <message>
        <source>站 %1: 无需写入 (试运行)</source>
        <translation>station %1: nothing to write (dry run)</translation>
    </message>
</context>
<context>
    <name>CliDryRunWouldWrite</name>
    <message>
        <source>站 %1: 将写入 %2 项 (试运行, 未写入)</source>
        <translation>station %1: would write %2 settings (dry run, nothing written)</translation>
    </message>
</context>
<context>
    <name>CliException</name>
    <message>
        <source>模块异常应答: %1</source>
        <translation>the module answered with an exception: %1</translation>
    </message>
</context>
<context>
    <name>CliExtraMsLocal</name>
    <message>
        <source>--extra-ms 只用于网络端口 (tcp://, rfc2217://, modbus-tcp://)</source>
        <translation>--extra-ms is for network ports only (tcp://, rfc2217://, modbus-tcp://)</translation>
    </message>
</context>
<context>
    <name>CliFileOtherModel</name>
    <message>
        <source>%1 是 %2 的配置文件, 而 --model 为 %3</source>
        <translation>%1 is a profile for %2, but --model is %3</translation>
    </message>
</context>
<context>
    <name>CliFound</name>
    <message>
        <source>找到模块: %1, 波特率 %2</source>
        <translation>module found: %1, rate %2</translation>
    </message>
</context>
<context>
    <name>CliFoundStation</name>
    <message>
        <source>, 站地址 %1</source>
        <translation>, station address %1</translation>
    </message>
</context>
<context>
    <name>CliHardwareId</name>
    <message>
        <source>硬件ID</source>
        <translation>Hardware ID</translation>
    </message>
</context>
<context>
    <name>CliHistoryLine</name>
    <message>
        <source>%1  %2  %3  站 %4  硬件ID %5  %6  %7  %8@%9</source>
        <translation>%1  %2  %3  station %4  hardware ID %5  %6  %7  %8@%9</translation>
    </message>
</context>
<context>
    <name>CliHistoryNone</name>
    <message>
        <source>没有符合条件的调试记录</source>
        <translation>no commissioning records match</translation>
    </message>
</context>
<context>
    <name>CliInputTypeNotOfModel</name>
    <message>
        <source>模块报告的输入类型代码 %1 不属于 %2, 只有 %3 有此代码; 请用 --model 选择模块的型号</source>
        <translation>the module reports input-type code %1, which %2 does not have; only %3 has it: give the module&apos;s model with --model</translation>
    </message>
</context>
<context>
    <name>CliInputTypeOfNoModel</name>
    <message>
        <source>模块报告的输入类型代码 %1 不属于任何型号</source>
        <translation>the module reports input-type code %1, which no model has</translation>
    </message>
</context>
<context>
    <name>CliInterrupted</name>
    <message>
        <source>已中断: %1</source>
        <translation>interrupted: %1</translation>
    </message>
</context>
<context>
    <name>CliLastStationDone</name>
    <message>
        <source>最后完成的站: %1</source>
        <translation>last station done: %1</translation>
    </message>
</context>
<context>
    <name>CliLiveNeverAnswered</name>
    <message>
        <source>模块在 %1 个样本中都没有应答</source>
        <translation>the module answered none of %1 samples</translation>
    </message>
</context>
<context>
    <name>CliLivePortGone</name>
    <message>
        <source>串口已断开 (%1), 实时读取在第 %2 个样本停止</source>
        <translation>the port went away (%1); the live readout stopped at sample %2</translation>
    </message>
</context>
<context>
    <name>CliMismatch</name>
    <message>
        <source>应答与请求不符 (站地址、功能码或长度; 已重试一次)</source>
        <translation>the reply does not fit the request (station, function or length; tried again once)</translation>
    </message>
</context>
<context>
    <name>CliMissingCommand</name>
    <message>
        <source>缺少命令</source>
        <translation>no command given</translation>
    </message>
</context>
<context>
    <name>CliNoAnswer</name>
    <message>
        <source>模块无应答 (已重试一次)</source>
        <translation>the module did not answer (tried again once)</translation>
    </message>
</context>
<context>
    <name>CliNoModuleFound</name>
    <message>
        <source>未找到模块 (端口 1~16, 所有波特率)</source>
        <translation>no module found (ports 1 to 16, every rate)</translation>
    </message>
</context>
<context>
    <name>CliNoPorts</name>
    <message>
        <source>未发现串口</source>
        <translation>no ports found</translation>
    </message>
</context>
<context>
    <name>CliNoStationDone</name>
    <message>
        <source>没有站已完成</source>
        <translation>no station done</translation>
    </message>
</context>
<context>
    <name>CliOptionNeedsValue</name>
    <message>
        <source>选项 %1 缺少值</source>
        <translation>option %1 needs a value</translation>
    </message>
</context>
<context>
    <name>CliOptionTakesNoValue</name>
    <message>
        <source>选项 %1 不带值</source>
        <translation>option %1 takes no value</translation>
    </message>
</context>
<context>
    <name>CliOptionTwice</name>
    <message>
        <source>选项 %1 重复出现</source>
        <translation>option %1 is given twice</translation>
    </message>
</context>
<context>
    <name>CliPortEmpty</name>
    <message>
        <source>--port 的值为空</source>
        <translation>--port is empty</translation>
    </message>
</context>
<context>
    <name>CliPortGone</name>
    <message>
        <source>串口已断开 (%1)</source>
        <translation>the port went away (%1)</translation>
    </message>
</context>
<context>
    <name>CliPortMalformed</name>
    <message>
        <source>端口地址有误: %1 (%2)</source>
        <translation>the port&apos;s address is malformed: %1 (%2)</translation>
    </message>
</context>
<context>
    <name>CliReadBackDiffers</name>
    <message>
        <source>读回的值与写入的不同</source>
        <translation>a value read back differs from the one written</translation>
    </message>
</context>
<context>
    <name>CliReadIncomplete</name>
    <message>
        <source>站 %1 读取未完成: %2</source>
        <translation>station %1 not read completely: %2</translation>
    </message>
</context>
<context>
    <name>CliReadOnly</name>
    <message>
        <source>%1 是只读的</source>
        <translation>%1 is read-only</translation>
    </message>
</context>
<context>
    <name>CliReportNeeds</name>
    <message>
        <source>report 需要 --hardware-id 和 --pdf 或 --html</source>
        <translation>report needs --hardware-id and --pdf or --html</translation>
    </message>
</context>
<context>
    <name>CliReportNoModule</name>
    <message>
        <source>调试记录中没有硬件ID为 %1 的模块</source>
        <translation>no module with hardware ID %1 in the commissioning records</translation>
    </message>
</context>
<context>
    <name>CliReportSaved</name>
    <message>
        <source>已保存调试报告 %1</source>
        <translation>saved the commissioning report %1</translation>
    </message>
</context>
<context>
    <name>CliResetLine</name>
    <message>
        <source>通信参数复位</source>
        <translation>line settings reset</translation>
    </message>
</context>
<context>
    <name>CliRestart</name>
    <message>
        <source>重启</source>
        <translation>restart</translation>
    </message>
</context>
<context>
    <name>CliSaved</name>
    <message>
        <source>已保存 %1 (站 %2, %3)</source>
        <translation>saved %1 (station %2, %3)</translation>
    </message>
</context>
<context>
    <name>CliSettingTwice</name>
    <message>
        <source>参数 %1 重复出现</source>
        <translation>setting %1 is named twice</translation>
    </message>
</context>
<context>
    <name>CliStageAssign</name>
    <message>
        <source>逐个编址, 已编址 %1 个</source>
        <translation>address assignment, %1 assigned</translation>
    </message>
</context>
<context>
    <name>CliStageBatch</name>
    <message>
        <source>批量写入</source>
        <translation>batch write</translation>
    </message>
</context>
<context>
    <name>CliStageLive</name>
    <message>
        <source>实时读取</source>
        <translation>live readout</translation>
    </message>
</context>
<context>
    <name>CliStageOpen</name>
    <message>
        <source>打开串口</source>
        <translation>opening the port</translation>
    </message>
</context>
<context>
    <name>CliStageRead</name>
    <message>
        <source>读取</source>
        <translation>read</translation>
    </message>
</context>
<context>
    <name>CliStageScan</name>
    <message>
        <source>自动查找</source>
        <translation>scan</translation>
    </message>
</context>
<context>
    <name>CliStageSurvey</name>
    <message>
        <source>总线巡检 %1/%2</source>
        <translation>bus survey %1/%2</translation>
    </message>
</context>
<context>
    <name>CliStageTemps</name>
    <message>
        <source>读取温度</source>
        <translation>reading temperatures</translation>
    </message>
</context>
<context>
    <name>CliStageWrite</name>
    <message>
        <source>写入</source>
        <translation>write</translation>
    </message>
</context>
<context>
    <name>CliStationProgress</name>
    <message>
        <source>站 %1: %2/%3</source>
        <translation>station %1: %2/%3</translation>
    </message>
</context>
<context>
    <name>CliStationZeroNeedsBroadcast</name>
    <message>
        <source>站地址 0 会被总线上的每个模块接收: 命令 %1 需要 --broadcast 才会写入站 0</source>
        <translation>every module on the bus takes station address 0: command %1 writes to station 0 only with --broadcast</translation>
    </message>
</context>
<context>
    <name>CliStopBitsOneAndHalf</name>
    <message>
        <source>--stop-bits 1.5: 本软件的串口只支持 1 或 2 个停止位</source>
        <translation>--stop-bits 1.5: the tool&apos;s ports take 1 or 2 stop bits only</translation>
    </message>
</context>
<context>
    <name>CliSurveyColumns</name>
    <message>
        <source>站	硬件ID	波特率	校验	停止位	输入类型	模块温度	CH1	CH2	CH3	CH4	CH5	CH6	状态</source>
        <translation>station	hardware ID	rate	parity	stop bits	input type	module temp.	CH1	CH2	CH3	CH4	CH5	CH6	state</translation>
    </message>
</context>
<context>
    <name>CliSurveyLeft</name>
    <message>
        <source>, 剩余约 %1 s</source>
        <translation>, about %1 s left</translation>
    </message>
</context>
<context>
    <name>CliSurveyPortGone</name>
    <message>
        <source>串口已断开, 总线巡检在询问 %1 个站后停止</source>
        <translation>the port went away; the bus survey stopped after %1 stations</translation>
    </message>
</context>
<context>
    <name>CliSurveySummary</name>
    <message>
        <source>询问 %1 个站, 找到 %2 个, 其中 %3 个需注意, 用时 %4 s</source>
        <translation>%1 stations asked, %2 found, %3 of them flagged, %4 s</translation>
    </message>
</context>
<context>
    <name>CliUnknownCommand</name>
    <message>
        <source>未知命令 %1</source>
        <translation>unknown command %1</translation>
    </message>
</context>
<context>
    <name>CliUnknownOption</name>
    <message>
        <source>未知选项 %1</source>
        <translation>unknown option %1</translation>
    </message>
</context>
<context>
    <name>CliUnknownSetting</name>
    <message>
        <source>未知的参数名称 %1; 可用: %2</source>
        <translation>unknown setting name %1; known: %2</translation>
    </message>
</context>
<context>
    <name>CliUsage</name>
    <message>
        <source>用法: tqm4820-cli [选项] 命令 [参数]

选项:
  --port P              COMn、设备路径 (/dev/ttyUSB0) 或网络串口地址
  --rate BPS            波特率 (9600)
  --parity none|odd|even  校验 (none)
  --stop-bits 1|2       停止位 (1)
  --station N           站地址 0~255 (1); 写入站 0 需要 --broadcast
  --broadcast           允许写入站 0
  --model R|P|K         型号 (R)
  --json                机器可读的输出 (JSON)
  --timeout-ms N        每个请求等待应答的时间, 之后重试一次
  --extra-ms N          网络端口的额外应答时间 (0; 同窗口的额外应答时间)
  --verbose             在标准错误上显示收发的每一帧
  --lang zh|en          输出的语言: 中文 (zh, 默认) 或英文 (en); JSON 的键不变
  --operator 姓名       调试记录中的操作员 (默认为登录名)
  --records 地址|off    调试记录的数据库: postgresql://用户@主机:5432/数据库[?sslmode=require]
                        或 sqlite:路径; off 不记录 (默认: 本机的 SQLite 文件)
  -h, --help, --version

命令:
  ports                          列出串口
  scan                           自动查找模块
  read [名称...]                 读取全部或指定参数
  temps [--module]               读取六路温度 (及模块温度)
  write 名称=值...               写入并读回
  save 文件                      读取全部参数并保存为配置文件
  apply 文件 [--stations 列表] [--include-line-settings] [--dry-run]
                                 写入不同的参数并读回; 带 --stations 时
                                 每站写入全部参数并读回; 列表如 1-5,8;
                                 --dry-run 只读取模块, 列出将写入的参数
  live [--interval 秒] [--count N] [--module]
                                 以 CSV 输出实时温度
  live --stations 列表 [--count N]  依次读取每个站的六路温度 (CSV), N 为轮数
  survey [--stations 列表] [--window-ms N] [--all-rates]
                                 总线巡检: 列出应答的每个站 (默认 1-254)
  assign --from N [--count K] [--at 站]
                                 逐个编址: 给依次接入站 1 (或 --at) 的模块分配站地址
  restart | reset-line           重启模块 | 通信参数复位
  history [--hardware-id X] [--station N] [--since 日期] [--json]
                                 调试记录, 最新的在前; 日期如 2027-01-04
  report --hardware-id X --pdf 文件 [--html 文件]
                                 模块的调试报告

参数名称: station, rate, parity, stop_bits, backlight, input_type, chN.enabled, chN.offset,
  relayN.mode, relayN.source, relayN.upper, relayN.lower; 只读: hardware_id, module_temperature
退出码: 0 成功, 1 用法错误, 2 串口错误, 3 无应答, 4 模块异常应答, 5 读回不符,
  6 配置文件或参数值无效, 7 应答校验错误或不符, 8 目标站已有模块应答, 130 已中断
</source>
        <translation>Usage: tqm4820-cli [options] command [arguments]

Options:
  --port P              COMn, a device path (/dev/ttyUSB0) or a network port&apos;s URL
  --rate BPS            line rate (9600)
  --parity none|odd|even  parity (none)
  --stop-bits 1|2       stop bits (1)
  --station N           station address 0 to 255 (1); writing to station 0 needs --broadcast
  --broadcast           allow writes to station 0
  --model R|P|K         the module&apos;s model (R)
  --json                machine-readable output (JSON)
  --timeout-ms N        how long each request waits for its reply before its one retry
  --extra-ms N          a network port&apos;s extra answer time in ms (0; as in the window)
  --verbose             every frame sent and received on standard error
  --lang zh|en          output language: Chinese (zh, default) or English (en); JSON keys stay
  --operator NAME       the operator in the commissioning records (default: the login name)
  --records URL|off     the records&apos; database: postgresql://user@host:5432/dbname[?sslmode=require]
                        or sqlite:PATH; off records nothing (default: this PC&apos;s SQLite file)
  -h, --help, --version

Commands:
  ports                          list the ports
  scan                           find the module
  read [NAME...]                 read every setting or the ones named
  temps [--module]               read the six temperatures (and the module temperature)
  write NAME=VALUE...            write, then read back
  save FILE                      read every setting into a profile file
  apply FILE [--stations LIST] [--include-line-settings] [--dry-run]
                                 write the settings that differ, then read back; with
                                 --stations every setting goes to each station, read back;
                                 LIST like 1-5,8;
                                 --dry-run only reads the module and lists what would be written
  live [--interval S] [--count N] [--module]
                                 live temperatures as CSV
  live --stations LIST [--count N]  the six temperatures of each station in turn (CSV); N cycles
  survey [--stations LIST] [--window-ms N] [--all-rates]
                                 bus survey: every station that answers (1-254 by default)
  assign --from N [--count K] [--at STATION]
                                 give modules plugged in one at a time at station 1 (or --at) their addresses
  restart | reset-line           restart the module | restore its line settings
  history [--hardware-id X] [--station N] [--since DATE] [--json]
                                 the commissioning records, newest first; DATE like 2027-01-04
  report --hardware-id X --pdf FILE [--html FILE]
                                 the module&apos;s commissioning report

Setting names: station, rate, parity, stop_bits, backlight, input_type, chN.enabled, chN.offset,
  relayN.mode, relayN.source, relayN.upper, relayN.lower; read-only: hardware_id, module_temperature
Exit codes: 0 success, 1 usage, 2 port, 3 no answer, 4 module exception, 5 read back differs,
  6 bad profile file or value, 7 bad or mismatched reply, 8 target station already answers, 130 interrupted
</translation>
    </message>
</context>
<context>
    <name>CliUsageFault</name>
    <message>
        <source>%1 (tqm4820-cli --help 列出用法)</source>
        <translation>%1 (tqm4820-cli --help lists the usage)</translation>
    </message>
</context>
<context>
    <name>CliWatchCycle</name>
    <message>
        <source>一轮用时 %1 ms</source>
        <translation>cycle time %1 ms</translation>
    </message>
</context>
<context>
    <name>CliWhereLastStation</name>
    <message>
        <source>, 最后完成的站 %1</source>
        <translation>, last station done %1</translation>
    </message>
</context>
<context>
    <name>CliWhereNoStation</name>
    <message>
        <source>, 还没有站完成</source>
        <translation>, no station done yet</translation>
    </message>
</context>
<context>
    <name>CliWhereRequest</name>
    <message>
        <source>, 第 %1/%2 个请求</source>
        <translation>, request %1/%2</translation>
    </message>
</context>
<context>
    <name>CliWhereSamples</name>
    <message>
        <source>, 已输出 %1 个样本</source>
        <translation>, %1 samples printed</translation>
    </message>
</context>
<context>
    <name>CliWriteNeedsOne</name>
    <message>
        <source>write 需要至少一个 名称=值</source>
        <translation>write needs at least one NAME=VALUE</translation>
    </message>
</context>
<context>
    <name>CliWriteNeedsPair</name>
    <message>
        <source>write 需要 名称=值, 而不是 %1</source>
        <translation>write takes NAME=VALUE, not %1</translation>
    </message>
</context>
<context>
    <name>Command</name>
    <message>
        <source>读取</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>读取 ID</source>
        <translation>Read ID</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>站地址设置</source>
        <translation>Station address</translation>
    </message>
    <message>
        <source>设置 站地址设置</source>
        <translation>Set station address</translation>
    </message>
    <message>
        <source>读取 站地址设置</source>
        <translation>Read station address</translation>
    </message>
    <message>
        <source>波特率</source>
        <translation>Rate</translation>
    </message>
    <message>
        <source>设置 波特率</source>
        <translation>Set rate</translation>
    </message>
    <message>
        <source>读取 波特率</source>
        <translation>Read rate</translation>
    </message>
    <message>
        <source>停止位</source>
        <translation>Stop bits</translation>
    </message>
    <message>
        <source>设置 停止位</source>
        <translation>Set stop bits</translation>
    </message>
    <message>
        <source>读取 停止位</source>
        <translation>Read stop bits</translation>
    </message>
    <message>
        <source>校验</source>
        <translation>Parity</translation>
    </message>
    <message>
        <source>设置 校验</source>
        <translation>Set parity</translation>
    </message>
    <message>
        <source>读取 校验</source>
        <translation>Read parity</translation>
    </message>
    <message>
        <source>通道使能</source>
        <translation>Channel enable</translation>
    </message>
    <message>
        <source>设置 通道使能</source>
        <translation>Set channel enable</translation>
    </message>
    <message>
        <source>读取 通道使能</source>
        <translation>Read channel enable</translation>
    </message>
    <message>
        <source>set all CH 通道使能</source>
        <translation>set all CH channel enable</translation>
    </message>
    <message>
        <source>开</source>
        <translation>On</translation>
    </message>
    <message>
        <source>继电器输出设置</source>
        <translation>Relay outputs</translation>
    </message>
    <message>
        <source>开 继电器输出设置</source>
        <translation>Relay on</translation>
    </message>
    <message>
        <source>关</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>关 继电器输出设置</source>
        <translation>Relay off</translation>
    </message>
    <message>
        <source>设置模式</source>
        <translation>Set mode</translation>
    </message>
    <message>
        <source>设置模式 继电器输出设置</source>
        <translation>Set relay mode</translation>
    </message>
    <message>
        <source>读取模式 继电器输出设置</source>
        <translation>Read relay mode</translation>
    </message>
    <message>
        <source>设置输入源</source>
        <translation>Set source</translation>
    </message>
    <message>
        <source>设置输入源 继电器输出设置</source>
        <translation>Set relay source</translation>
    </message>
    <message>
        <source>读取输入源 继电器输出设置</source>
        <translation>Read relay source</translation>
    </message>
    <message>
        <source>上限设置</source>
        <translation>Set upper</translation>
    </message>
    <message>
        <source>上限设置 继电器输出设置</source>
        <translation>Set relay upper limit</translation>
    </message>
    <message>
        <source>读取上限 继电器输出设置</source>
        <translation>Read relay upper limit</translation>
    </message>
    <message>
        <source>下限设置</source>
        <translation>Set lower</translation>
    </message>
    <message>
        <source>下限设置 继电器输出设置</source>
        <translation>Set relay lower limit</translation>
    </message>
    <message>
        <source>读取下限 继电器输出设置</source>
        <translation>Read relay lower limit</translation>
    </message>
    <message>
        <source>偏移值</source>
        <translation>Offset</translation>
    </message>
    <message>
        <source>设置 偏移值</source>
        <translation>Set offset</translation>
    </message>
    <message>
        <source>读取 偏移值</source>
        <translation>Read offset</translation>
    </message>
    <message>
        <source>输入类型</source>
        <translation>Input type</translation>
    </message>
    <message>
        <source>设置 输入类型</source>
        <translation>Set input type</translation>
    </message>
    <message>
        <source>读取 输入类型</source>
        <translation>Read input type</translation>
    </message>
    <message>
        <source>背光</source>
        <translation>Backlight</translation>
    </message>
    <message>
        <source>设置 背光</source>
        <translation>Set backlight</translation>
    </message>
    <message>
        <source>读取 背光</source>
        <translation>Read backlight</translation>
    </message>
    <message>
        <source>重启模块</source>
        <translation>Restart</translation>
    </message>
    <message>
        <source>CH1读取</source>
        <translation>CH1</translation>
    </message>
    <message>
        <source>实时温度</source>
        <translation>Temperatures</translation>
    </message>
    <message>
        <source>CH1读取 实时温度</source>
        <translation>Read CH1 temperature</translation>
    </message>
    <message>
        <source>CH2读取</source>
        <translation>CH2</translation>
    </message>
    <message>
        <source>CH2读取 实时温度</source>
        <translation>Read CH2 temperature</translation>
    </message>
    <message>
        <source>CH3读取</source>
        <translation>CH3</translation>
    </message>
    <message>
        <source>CH3读取 实时温度</source>
        <translation>Read CH3 temperature</translation>
    </message>
    <message>
        <source>CH4读取</source>
        <translation>CH4</translation>
    </message>
    <message>
        <source>CH4读取 实时温度</source>
        <translation>Read CH4 temperature</translation>
    </message>
    <message>
        <source>CH5读取</source>
        <translation>CH5</translation>
    </message>
    <message>
        <source>CH5读取 实时温度</source>
        <translation>Read CH5 temperature</translation>
    </message>
    <message>
        <source>CH6读取</source>
        <translation>CH6</translation>
    </message>
    <message>
        <source>CH6读取 实时温度</source>
        <translation>Read CH6 temperature</translation>
    </message>
    <message>
        <source>读取全部</source>
        <translation>Read all</translation>
    </message>
    <message>
        <source>读取全部 实时温度</source>
        <translation>Read all temperatures</translation>
    </message>
    <message>
        <source>模块温度</source>
        <translation>Module temp.</translation>
    </message>
    <message>
        <source>读取 模块温度</source>
        <translation>Read module temperature</translation>
    </message>
    <message>
        <source>复位通信参数</source>
        <translation>Reset comm.</translation>
    </message>
    <message>
        <source>在模块上电2秒内发送指令可进行波特率，校验，停止位，站地址复位成9600，8 N 1 1</source>
        <translation>Sent within 2 seconds of the module&apos;s power-up, resets rate, parity, stop bits and station address to 9600, 8 N 1, 1</translation>
    </message>
</context>
<context>
    <name>ExceptionDeviceFailure</name>
    <message>
        <source>从站设备故障</source>
        <translation>slave device failure</translation>
    </message>
</context>
<context>
    <name>ExceptionIllegalAddress</name>
    <message>
        <source>非法数据地址</source>
        <translation>illegal data address</translation>
    </message>
</context>
<context>
    <name>ExceptionIllegalFunction</name>
    <message>
        <source>非法功能</source>
        <translation>illegal function</translation>
    </message>
</context>
<context>
    <name>ExceptionIllegalValue</name>
    <message>
        <source>非法数据值</source>
        <translation>illegal data value</translation>
    </message>
</context>
<context>
    <name>ExceptionUnknown</name>
    <message>
        <source>未知异常</source>
        <translation>unknown exception</translation>
    </message>
</context>
<context>
    <name>FileDiskFull</name>
    <message>
        <source>磁盘已满</source>
        <translation>disk full</translation>
    </message>
</context>
<context>
    <name>FileIoError</name>
    <message>
        <source>磁盘读写错误</source>
        <translation>disk input/output error</translation>
    </message>
</context>
<context>
    <name>FileIsFolder</name>
    <message>
        <source>这是一个文件夹</source>
        <translation>this is a folder</translation>
    </message>
</context>
<context>
    <name>FileLinkBroken</name>
    <message>
        <source>符号链接指向的文件不存在</source>
        <translation>the symbolic link points to nothing</translation>
    </message>
</context>
<context>
    <name>FileLinkLoop</name>
    <message>
        <source>符号链接循环</source>
        <translation>symbolic link loop</translation>
    </message>
</context>
<context>
    <name>FileNoFolder</name>
    <message>
        <source>文件夹不存在</source>
        <translation>the folder does not exist</translation>
    </message>
</context>
<context>
    <name>FileNoReadPermission</name>
    <message>
        <source>没有读取权限</source>
        <translation>no permission to read</translation>
    </message>
</context>
<context>
    <name>FileNoWritePermission</name>
    <message>
        <source>没有写入权限</source>
        <translation>no permission to write</translation>
    </message>
</context>
<context>
    <name>FileNotFound</name>
    <message>
        <source>文件不存在</source>
        <translation>the file does not exist</translation>
    </message>
</context>
<context>
    <name>FileNotRegular</name>
    <message>
        <source>不是普通文件 (设备、管道或文件夹)</source>
        <translation>not a regular file (a device, pipe or folder)</translation>
    </message>
</context>
<context>
    <name>FileNotRegularNotWritten</name>
    <message>
        <source>不是普通文件 (设备、管道或文件夹), 未写入</source>
        <translation>Not a regular file (a device, pipe or folder); nothing written</translation>
    </message>
</context>
<context>
    <name>FileOldKept</name>
    <message>
        <source>；原有文件未改动</source>
        <translation>; the old file is unchanged</translation>
    </message>
</context>
<context>
    <name>FileQuota</name>
    <message>
        <source>超出磁盘配额</source>
        <translation>disk quota exceeded</translation>
    </message>
</context>
<context>
    <name>FileReadFailed</name>
    <message>
        <source>读取失败</source>
        <translation>read failed</translation>
    </message>
</context>
<context>
    <name>FileReadOnly</name>
    <message>
        <source>磁盘为只读</source>
        <translation>disk is read-only</translation>
    </message>
</context>
<context>
    <name>FileTooLarge</name>
    <message>
        <source>文件过大 (大于 %1 %2)</source>
        <translation>file too large (over %1 %2)</translation>
    </message>
</context>
<context>
    <name>FileWriteFailed</name>
    <message>
        <source>写入失败</source>
        <translation>write failed</translation>
    </message>
</context>
<context>
    <name>FunctionReadRegisters</name>
    <message>
        <source>读寄存器</source>
        <translation>read registers</translation>
    </message>
</context>
<context>
    <name>FunctionUnknown</name>
    <message>
        <source>未知功能</source>
        <translation>unknown function</translation>
    </message>
</context>
<context>
    <name>FunctionWriteRegister</name>
    <message>
        <source>写单个寄存器</source>
        <translation>write single register</translation>
    </message>
</context>
<context>
    <name>FunctionWriteRegisters</name>
    <message>
        <source>写多个寄存器</source>
        <translation>write multiple registers</translation>
    </message>
</context>
<context>
    <name>InputType</name>
    <message>
        <source>PT100三线</source>
        <translation>PT100 3-wire</translation>
    </message>
    <message>
        <source>PT1000三线</source>
        <translation>PT1000 3-wire</translation>
    </message>
    <message>
        <source>PT100两线</source>
        <translation>PT100 2-wire</translation>
    </message>
    <message>
        <source>PT1000两线</source>
        <translation>PT1000 2-wire</translation>
    </message>
    <message>
        <source>K型热电偶</source>
        <translation>Type K TC</translation>
    </message>
    <message>
        <source>J型热电偶</source>
        <translation>Type J TC</translation>
    </message>
    <message>
        <source>R型热电偶</source>
        <translation>Type R TC</translation>
    </message>
    <message>
        <source>S型热电偶</source>
        <translation>Type S TC</translation>
    </message>
    <message>
        <source>T型热电偶</source>
        <translation>Type T TC</translation>
    </message>
    <message>
        <source>E型热电偶</source>
        <translation>Type E TC</translation>
    </message>
    <message>
        <source>B型热电偶</source>
        <translation>Type B TC</translation>
    </message>
    <message>
        <source>N型热电偶</source>
        <translation>Type N TC</translation>
    </message>
</context>
<context>
    <name>JsonBadVersion</name>
    <message>
        <source>version 的值 %1 无效</source>
        <translation>version: the value %1 is invalid</translation>
    </message>
</context>
<context>
    <name>JsonCannotRead</name>
    <message>
        <source>无法读取文件: %1</source>
        <translation>Cannot read the file: %1</translation>
    </message>
</context>
<context>
    <name>JsonDuplicateKey</name>
    <message>
        <source>%1 重复出现 (同一个键只能有一个值)</source>
        <translation>%1 appears twice (a key may have one value only)</translation>
    </message>
</context>
<context>
    <name>JsonHardwareIdRange</name>
    <message>
        <source>hardware_id 的值 %1 超出范围 0~65535</source>
        <translation>hardware_id: the value %1 is outside 0 to 65535</translation>
    </message>
</context>
<context>
    <name>JsonInputTypeNotOfModel</name>
    <message>
        <source>settings.input_type (输入类型) 的值 %1 不是 %2 的输入类型代码</source>
        <translation>settings.input_type (input type): %1 is no input type code of the %2</translation>
    </message>
</context>
<context>
    <name>JsonEmpty</name>
    <message>
        <source>不是有效的 JSON 文件 (文件为空)</source>
        <translation>Not a valid JSON file (the file is empty)</translation>
    </message>
</context>
<context>
    <name>JsonInvalidAt</name>
    <message>
        <source>不是有效的 JSON 文件 (第 %1 个字节处有误)</source>
        <translation>Not a valid JSON file (error at byte %1)</translation>
    </message>
</context>
<context>
    <name>JsonListOf</name>
    <message>
        <source>%1 应为 %2 项的列表</source>
        <translation>%1 must be a list of %2 entries</translation>
    </message>
</context>
<context>
    <name>JsonMissing</name>
    <message>
        <source>缺少 %1</source>
        <translation>%1 is missing</translation>
    </message>
</context>
<context>
    <name>JsonNewerVersion</name>
    <message>
        <source>文件版本为 %1, 本软件只能打开版本 %2 的文件, 请使用新版软件</source>
        <translation>The file is version %1; this tool opens version %2 files only: use a newer tool</translation>
    </message>
</context>
<context>
    <name>JsonNotAChoice</name>
    <message>
        <source>%1 的值 %2 无效, 应为 %3 之一</source>
        <translation>%1: the value %2 is invalid; it must be one of %3</translation>
    </message>
</context>
<context>
    <name>JsonNotAProfile</name>
    <message>
        <source>不是模块参数文件 (缺少 &quot;format&quot;: &quot;tqm4820-profile&quot;)</source>
        <translation>Not a module profile (&quot;format&quot;: &quot;tqm4820-profile&quot; is missing)</translation>
    </message>
</context>
<context>
    <name>JsonNotFlag</name>
    <message>
        <source>%1 应为 true 或 false, 而不是 %2</source>
        <translation>%1 must be true or false, not %2</translation>
    </message>
</context>
<context>
    <name>JsonNotJson</name>
    <message>
        <source>不是有效的 JSON 文件</source>
        <translation>Not a valid JSON file</translation>
    </message>
</context>
<context>
    <name>JsonNotNumber</name>
    <message>
        <source>%1 (%2) 应为数值, 而不是 %3</source>
        <translation>%1 (%2) must be a number, not %3</translation>
    </message>
</context>
<context>
    <name>JsonNotText</name>
    <message>
        <source>%1 应为文字, 而不是 %2</source>
        <translation>%1 must be text, not %2</translation>
    </message>
</context>
<context>
    <name>JsonNotWhole</name>
    <message>
        <source>%1 应为整数, 而不是 %2</source>
        <translation>%1 must be a whole number, not %2</translation>
    </message>
</context>
<context>
    <name>JsonNumberRange</name>
    <message>
        <source>数值 %1 超出范围</source>
        <translation>The number %1 is out of range</translation>
    </message>
</context>
<context>
    <name>JsonNumberRangeAt</name>
    <message>
        <source>%1 的数值 %2 超出范围</source>
        <translation>%1: the number %2 is out of range</translation>
    </message>
</context>
<context>
    <name>JsonOneDecimal</name>
    <message>
        <source>%1 (%2) 的值 %3 只能有一位小数</source>
        <translation>%1 (%2): the value %3 may have one decimal only</translation>
    </message>
</context>
<context>
    <name>JsonOutOfMemory</name>
    <message>
        <source>内存不足, 无法读取文件</source>
        <translation>Out of memory: cannot read the file</translation>
    </message>
</context>
<context>
    <name>JsonRateNotOfModule</name>
    <message>
        <source>settings.rate (波特率) 的值 %1 不是模块可用的波特率</source>
        <translation>settings.rate (rate): %1 is no rate the module can use</translation>
    </message>
</context>
<context>
    <name>JsonSettingsNotObject</name>
    <message>
        <source>settings 应为对象</source>
        <translation>settings must be an object</translation>
    </message>
</context>
<context>
    <name>JsonStationRange</name>
    <message>
        <source>station (站地址) 的值 %1 超出范围 1~254</source>
        <translation>station (station address): the value %1 is outside 1 to 254</translation>
    </message>
</context>
<context>
    <name>JsonTenthsRange</name>
    <message>
        <source>%1 (%2) 的值 %3 超出范围 -3276.8~3276.7</source>
        <translation>%1 (%2): the value %3 is outside -3276.8 to 3276.7</translation>
    </message>
</context>
<context>
    <name>JsonTooDeep</name>
    <message>
        <source>文件嵌套过深 (超过 %1 层): %2</source>
        <translation>The file nests too deep (more than %1 levels): %2</translation>
    </message>
</context>
<context>
    <name>JsonTooLarge</name>
    <message>
        <source>文件过大 (大于 1 MiB)</source>
        <translation>file too large (over 1 MiB)</translation>
    </message>
</context>
<context>
    <name>JsonUnknownModel</name>
    <message>
        <source>model 的值 %1 不是已知型号 (TQM4820R, TQM4820P, TQM4820K)</source>
        <translation>model: %1 is no known model (TQM4820R, TQM4820P, TQM4820K)</translation>
    </message>
</context>
<context>
    <name>ListAlarmMode</name>
    <message>
        <source>报警模式</source>
        <translation>Alarm</translation>
    </message>
</context>
<context>
    <name>ListChannelTemperature</name>
    <message>
        <source>CH%1温度</source>
        <translation>CH%1 temp.</translation>
    </message>
</context>
<context>
    <name>ListControlMode</name>
    <message>
        <source>温控模式</source>
        <translation>Control</translation>
    </message>
</context>
<context>
    <name>ListEnabled</name>
    <message>
        <source>使能</source>
        <translation>On</translation>
    </message>
</context>
<context>
    <name>ListOff</name>
    <message>
        <source>关闭</source>
        <translation>Off</translation>
    </message>
</context>
<context>
    <name>ListOn</name>
    <message>
        <source>开启</source>
        <translation>On</translation>
    </message>
</context>
<context>
    <name>ListRemoteControl</name>
    <message>
        <source>远程控制</source>
        <translation>Remote</translation>
    </message>
</context>
<context>
    <name>LiveBusy</name>
    <message>
        <source>实时曲线正在读取模块</source>
        <translation>The live chart is reading the module</translation>
    </message>
</context>
<context>
    <name>LiveChart</name>
    <message>
        <source>CH%1 错误</source>
        <translation>CH%1 fault</translation>
    </message>
    <message>
        <source>温度 (°C)</source>
        <translation>Temperature (°C)</translation>
    </message>
</context>
<context>
    <name>LiveIntervalNotNumber</name>
    <message>
        <source>间隔不是数字。%1</source>
        <translation>The interval is not a number. %1</translation>
    </message>
</context>
<context>
    <name>LiveIntervalRange</name>
    <message>
        <source>间隔须在 %1 到 %2 秒之间（最小值是当前波特率下读取一次所需的时间）</source>
        <translation>The interval must be %1 to %2 seconds (the minimum is what one reading takes at the port&apos;s rate)</translation>
    </message>
</context>
<context>
    <name>LiveLogCannotWrite</name>
    <message>
        <source>无法写入记录文件：%1</source>
        <translation>Cannot write the log file: %1</translation>
    </message>
</context>
<context>
    <name>LiveLogCannotWriteBecause</name>
    <message>
        <source>无法写入记录文件：%1（%2）</source>
        <translation>Cannot write the log file: %1 (%2)</translation>
    </message>
</context>
<context>
    <name>LiveLogStopped</name>
    <message>
        <source>写入记录文件失败，记录已停止：%1（已写入的内容保留）</source>
        <translation>Writing the log file failed, logging stopped: %1 (what was written is kept)</translation>
    </message>
</context>
<context>
    <name>LiveLogStoppedBecause</name>
    <message>
        <source>写入记录文件失败，记录已停止：%1（%2；已写入的内容保留）</source>
        <translation>Writing the log file failed, logging stopped: %1 (%2; what was written is kept)</translation>
    </message>
</context>
<context>
    <name>LiveOtherTraffic</name>
    <message>
        <source>正在进行其他通讯，请稍后再开始</source>
        <translation>Other traffic is running; start again later</translation>
    </message>
</context>
<context>
    <name>LivePortClosed</name>
    <message>
        <source>串口已关闭，实时读取已停止</source>
        <translation>The port closed; the live readout stopped</translation>
    </message>
</context>
<context>
    <name>LivePortGone</name>
    <message>
        <source>串口已关闭或串口设备已移除，实时读取已停止</source>
        <translation>The port closed or its device was removed; the live readout stopped</translation>
    </message>
</context>
<context>
    <name>LiveRequestNotSent</name>
    <message>
        <source>请求未能发出（站地址无效或正在进行其他通讯），实时读取已停止</source>
        <translation>The request could not be sent (invalid station address or other traffic); the live readout stopped</translation>
    </message>
</context>
<context>
    <name>LiveStopOtherFirst</name>
    <message>
        <source>%1，请先停止</source>
        <translation>%1; stop it first</translation>
    </message>
</context>
<context>
    <name>LiveTitle</name>
    <message>
        <source>实时曲线</source>
        <translation>Live chart</translation>
    </message>
</context>
<context>
    <name>MalformedPortSkipped</name>
    <message>
        <source>端口设置有误, 已跳过: %1</source>
        <translation>Port setting malformed, skipped: %1</translation>
    </message>
</context>
<context>
    <name>ModuleException</name>
    <message>
        <source>模块返回异常: 功能码 %1 (%2) 执行失败</source>
        <translation>Module exception: function %1 (%2) failed</translation>
    </message>
</context>
<context>
    <name>ModuleExceptionCode</name>
    <message>
        <source>, 异常码 %1 (%2)</source>
        <translation>, exception code %1 (%2)</translation>
    </message>
</context>
<context>
    <name>MonitorNoRate43000</name>
    <message>
        <source>本软件不支持43000波特率</source>
        <translation>This tool does not support 43000 bit/s</translation>
    </message>
</context>
<context>
    <name>MonitorReceived</name>
    <message>
        <source>接收: </source>
        <translation>Received: </translation>
    </message>
</context>
<context>
    <name>MonitorReceivedBadCheck</name>
    <message>
        <source>接收(校验错误): </source>
        <translation>Received (bad check): </translation>
    </message>
</context>
<context>
    <name>MonitorScanOneDevice</name>
    <message>
        <source>自动查找功能只能接一个设备</source>
        <translation>The scan works with one device on the line only</translation>
    </message>
</context>
<context>
    <name>MonitorSent</name>
    <message>
        <source>发送: </source>
        <translation>Sent: </translation>
    </message>
</context>
<context>
    <name>MonitorView</name>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Select all</translation>
    </message>
</context>
<context>
    <name>NetCannotConnect</name>
    <message>
        <source>无法连接%1</source>
        <translation>cannot connect%1</translation>
    </message>
</context>
<context>
    <name>NetConnectionLost</name>
    <message>
        <source>连接已断开</source>
        <translation>connection lost</translation>
    </message>
</context>
<context>
    <name>NetHostNotFound</name>
    <message>
        <source>找不到主机 %1, 请检查主机名或地址</source>
        <translation>host %1 not found, check the host name or address</translation>
    </message>
</context>
<context>
    <name>NetNoAnswerWithin</name>
    <message>
        <source>, %1 秒内没有回应</source>
        <translation>, no answer within %1 s</translation>
    </message>
</context>
<context>
    <name>NetParityCode</name>
    <message>
        <source>校验码 %1</source>
        <translation>parity code %1</translation>
    </message>
</context>
<context>
    <name>NetParityEven</name>
    <message>
        <source>偶校验</source>
        <translation>even parity</translation>
    </message>
</context>
<context>
    <name>NetParityNone</name>
    <message>
        <source>无校验</source>
        <translation>no parity</translation>
    </message>
</context>
<context>
    <name>NetParityOdd</name>
    <message>
        <source>奇校验</source>
        <translation>odd parity</translation>
    </message>
</context>
<context>
    <name>NetPortAlreadyOpen</name>
    <message>
        <source>该网络端口已打开</source>
        <translation>this network port is already open</translation>
    </message>
</context>
<context>
    <name>NetRateNotSupported</name>
    <message>
        <source>本软件不支持该波特率</source>
        <translation>this tool does not support that rate</translation>
    </message>
</context>
<context>
    <name>NetRefused</name>
    <message>
        <source>连接被拒绝, 该主机的端口 %1 上没有服务在监听</source>
        <translation>connection refused: nothing listens on port %1 of that host</translation>
    </message>
</context>
<context>
    <name>NetRfc2217NoAnswer</name>
    <message>
        <source>服务器没有回应 RFC 2217 协商 (COM-PORT-OPTION), 它可能不是 RFC 2217 服务器</source>
        <translation>the server did not answer the RFC 2217 negotiation (COM-PORT-OPTION); it may not be an RFC 2217 server</translation>
    </message>
</context>
<context>
    <name>NetRfc2217Refused</name>
    <message>
        <source>服务器拒绝了 RFC 2217 (COM-PORT-OPTION), 请改用 tcp:// 或在服务器上启用 RFC 2217</source>
        <translation>the server refused RFC 2217 (COM-PORT-OPTION); use tcp:// or enable RFC 2217 on the server</translation>
    </message>
</context>
<context>
    <name>NetSettingDataSize</name>
    <message>
        <source>数据位</source>
        <translation>data bits</translation>
    </message>
</context>
<context>
    <name>NetSettingNotAccepted</name>
    <message>
        <source>服务器不接受%1 %2, 它使用的是 %3</source>
        <translation>the server does not accept %1 %2; it uses %3</translation>
    </message>
</context>
<context>
    <name>NetSettingNotConfirmed</name>
    <message>
        <source>服务器没有确认%1设置 (%2)%3</source>
        <translation>the server did not confirm the %1 setting (%2)%3</translation>
    </message>
</context>
<context>
    <name>NetSettingParity</name>
    <message>
        <source>校验</source>
        <translation>parity</translation>
    </message>
</context>
<context>
    <name>NetSettingRate</name>
    <message>
        <source>波特率</source>
        <translation>rate</translation>
    </message>
</context>
<context>
    <name>NetSettingStopSize</name>
    <message>
        <source>停止位</source>
        <translation>stop bits</translation>
    </message>
</context>
<context>
    <name>NetStopCode</name>
    <message>
        <source>代码 %1</source>
        <translation>code %1</translation>
    </message>
</context>
<context>
    <name>NetTimedOut</name>
    <message>
        <source>连接超时, %1 秒内主机没有应答</source>
        <translation>connection timed out: the host did not answer within %1 s</translation>
    </message>
</context>
<context>
    <name>NetUrlBadHost</name>
    <message>
        <source>主机名或地址含无效字符</source>
        <translation>the host name or address holds a character it cannot</translation>
    </message>
</context>
<context>
    <name>NetUrlBadPort</name>
    <message>
        <source>端口号须为 1~65535 之间的整数</source>
        <translation>the port number must be a whole number from 1 to 65535</translation>
    </message>
</context>
<context>
    <name>NetUrlIpv6Brackets</name>
    <message>
        <source>IPv6 地址须放在方括号中 ([::1])</source>
        <translation>an IPv6 address must be in brackets ([::1])</translation>
    </message>
</context>
<context>
    <name>NetUrlNoHost</name>
    <message>
        <source>缺少主机</source>
        <translation>the host is missing</translation>
    </message>
</context>
<context>
    <name>NetUrlNoPort</name>
    <message>
        <source>缺少端口号</source>
        <translation>the port number is missing</translation>
    </message>
</context>
<context>
    <name>NetUrlNotUrlForm</name>
    <message>
        <source>类型后须为 ://</source>
        <translation>the kind must be followed by ://</translation>
    </message>
</context>
<context>
    <name>NetUrlTrailing</name>
    <message>
        <source>端口号后不能有路径、/ 或查询</source>
        <translation>no path, / or query may follow the port number</translation>
    </message>
</context>
<context>
    <name>NetUrlUnknownKind</name>
    <message>
        <source>类型须为 tcp, rfc2217 或 modbus-tcp</source>
        <translation>the kind must be tcp, rfc2217 or modbus-tcp</translation>
    </message>
</context>
<context>
    <name>NetUrlUserInfo</name>
    <message>
        <source>不能含用户信息 (@)</source>
        <translation>user info (@) is not allowed</translation>
    </message>
</context>
<context>
    <name>NetworkPortDescription</name>
    <message>
        <source>网络端口</source>
        <translation>Network port</translation>
    </message>
</context>
<context>
    <name>NewAddressOutOfRange</name>
    <message>
        <source>请输入0~65535之间的站地址</source>
        <translation>Enter a station address from 0 to 65535</translation>
    </message>
</context>
<context>
    <name>NoPermissionJoinGroup</name>
    <message>
        <source>无权限打开串口: %1。请将当前用户加入用户组 %2 (sudo usermod -aG %2 $USER), 重新登录后再打开本软件。</source>
        <translation>No permission to open the port: %1. Join the group %2 (sudo usermod -aG %2 $USER), log in again and start the tool again.</translation>
    </message>
</context>
<context>
    <name>NoPermissionOwnerOnly</name>
    <message>
        <source>无权限打开串口: %1。只有设备的所有者可以打开它, 请联系管理员添加 udev 规则, 让当前用户可以读写该设备。</source>
        <translation>No permission to open the port: %1. Only the device&apos;s owner may open it: ask the administrator for a udev rule that lets you read and write it.</translation>
    </message>
</context>
<context>
    <name>NoPortFound</name>
    <message>
        <source>未发现串口!</source>
        <translation>No serial port found!</translation>
    </message>
</context>
<context>
    <name>NoPortToOpen</name>
    <message>
        <source>没有可打开的串口: 请接上串口设备, 再点“工具”→“刷新串口列表”</source>
        <translation>No port to open: connect the serial adapter, then choose “Tools” → “Refresh port list”</translation>
    </message>
</context>
<context>
    <name>OpenFailed</name>
    <message>
        <source>打开失败: %1</source>
        <translation>Open failed: %1</translation>
    </message>
</context>
<context>
    <name>OpenFailedBecause</name>
    <message>
        <source>打开失败: %1: %2</source>
        <translation>Open failed: %1: %2</translation>
    </message>
</context>
<context>
    <name>OutcomeBadCheck</name>
    <message>
        <source>校验错误</source>
        <translation>bad check</translation>
    </message>
</context>
<context>
    <name>OutcomeCancelled</name>
    <message>
        <source>已停止</source>
        <translation>stopped</translation>
    </message>
</context>
<context>
    <name>OutcomeException</name>
    <message>
        <source>异常 %1 (%2)</source>
        <translation>exception %1 (%2)</translation>
    </message>
</context>
<context>
    <name>OutcomeMismatch</name>
    <message>
        <source>应答不符</source>
        <translation>reply does not match</translation>
    </message>
</context>
<context>
    <name>OutcomeNotTried</name>
    <message>
        <source>未执行</source>
        <translation>not done</translation>
    </message>
</context>
<context>
    <name>OutcomePortClosed</name>
    <message>
        <source>串口已关闭</source>
        <translation>port closed</translation>
    </message>
</context>
<context>
    <name>OutcomeSilence</name>
    <message>
        <source>无应答</source>
        <translation>no answer</translation>
    </message>
</context>
<context>
    <name>OutcomeValue</name>
    <message>
        <source>正常</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>PortCannotOpen</name>
    <message>
        <source>系统无法打开该串口%1</source>
        <translation>The system cannot open the port%1</translation>
    </message>
</context>
<context>
    <name>PortInUse</name>
    <message>
        <source>串口已被其他程序占用, 请先关闭占用它的程序</source>
        <translation>The port is in use by another program: close that program first</translation>
    </message>
</context>
<context>
    <name>PortNotFound</name>
    <message>
        <source>找不到该串口, 请检查设备是否已连接</source>
        <translation>Port not found: check that the device is connected</translation>
    </message>
</context>
<context>
    <name>PortNotOpen</name>
    <message>
        <source>串口未打开!</source>
        <translation>Port not open!</translation>
    </message>
</context>
<context>
    <name>PortRefusedSettings</name>
    <message>
        <source>串口不接受所选的波特率、停止位或校验设置%1</source>
        <translation>The port refused the chosen rate, stop bits or parity%1</translation>
    </message>
</context>
<context>
    <name>ProfileBatchDone</name>
    <message>
        <source>批量写入结束: %1 个站</source>
        <translation>Batch write finished: %1 stations</translation>
    </message>
</context>
<context>
    <name>ProfileBatchKeepsStation</name>
    <message>
        <source>批量写入时不改站地址</source>
        <translation>A batch leaves the station address alone</translation>
    </message>
</context>
<context>
    <name>ProfileBusy</name>
    <message>
        <source>正在通讯, 请稍候</source>
        <translation>Communicating, please wait</translation>
    </message>
</context>
<context>
    <name>ProfileChooseModelFirst</name>
    <message>
        <source>请先在主窗口选择型号, 再从模块读取</source>
        <translation>Choose the model in the main window first, then read the module</translation>
    </message>
</context>
<context>
    <name>ProfileCode</name>
    <message>
        <source>代码 %1</source>
        <translation>code %1</translation>
    </message>
</context>
<context>
    <name>ProfileDiffering</name>
    <message>
        <source>, 不符 %1 项 (%2)</source>
        <translation>, %1 differing (%2)</translation>
    </message>
</context>
<context>
    <name>ProfileEndCancelled</name>
    <message>
        <source>; 已停止</source>
        <translation>; stopped</translation>
    </message>
</context>
<context>
    <name>ProfileEndPortClosed</name>
    <message>
        <source>; 串口已关闭</source>
        <translation>; port closed</translation>
    </message>
</context>
<context>
    <name>ProfileEndSilence</name>
    <message>
        <source>; 模块无应答, 已停止</source>
        <translation>; the module did not answer, stopped</translation>
    </message>
</context>
<context>
    <name>ProfileFailed</name>
    <message>
        <source>, 未成功 %1 项 (%2)</source>
        <translation>, %1 failed (%2)</translation>
    </message>
</context>
<context>
    <name>ProfileModelDiffers</name>
    <message>
        <source>未写入: 文件型号 %1 与所选型号 %2 不同</source>
        <translation>Not written: the file&apos;s model %1 differs from the chosen %2</translation>
    </message>
</context>
<context>
    <name>ProfileNoDifference</name>
    <message>
        <source>模块与配置相同, 无需写入</source>
        <translation>Module and profile are the same: nothing to write</translation>
    </message>
</context>
<context>
    <name>ProfileNoModel</name>
    <message>
        <source>(未选择)</source>
        <translation>(none chosen)</translation>
    </message>
</context>
<context>
    <name>ProfileNotRead</name>
    <message>
        <source>未读取</source>
        <translation>not read</translation>
    </message>
</context>
<context>
    <name>ProfileNotTried</name>
    <message>
        <source>, 未执行 %1 项</source>
        <translation>, %1 not done</translation>
    </message>
</context>
<context>
    <name>ProfileNothingToSave</name>
    <message>
        <source>没有可保存的配置: 请先从模块读取或从文件打开</source>
        <translation>No profile to save: read the module or open a file first</translation>
    </message>
</context>
<context>
    <name>ProfileNothingToWrite</name>
    <message>
        <source>没有配置可写入: 请先从模块读取或从文件打开</source>
        <translation>No profile to write: read the module or open a file first</translation>
    </message>
</context>
<context>
    <name>ProfileOpenPortFirst</name>
    <message>
        <source>请先打开串口 (自动查找进行中时也不能通讯)</source>
        <translation>Open the port first (no traffic while a scan runs either)</translation>
    </message>
</context>
<context>
    <name>ProfileOpened</name>
    <message>
        <source>已打开配置 (%1, 站 %2)</source>
        <translation>Profile opened (%1, station %2)</translation>
    </message>
</context>
<context>
    <name>ProfileOpenedOtherModel</name>
    <message>
        <source>; 与所选型号 %1 不同, 输入类型不写入</source>
        <translation>; differs from the chosen model %1, the input type is not written</translation>
    </message>
</context>
<context>
    <name>ProfilePending</name>
    <message>
        <source>待写入</source>
        <translation>to write</translation>
    </message>
</context>
<context>
    <name>ProfilePosition</name>
    <message>
        <source>位置 %1</source>
        <translation>position %1</translation>
    </message>
</context>
<context>
    <name>ProfileRead</name>
    <message>
        <source>已读取</source>
        <translation>read</translation>
    </message>
</context>
<context>
    <name>ProfileReadAll</name>
    <message>
        <source>已从站 %1 读取全部参数</source>
        <translation>Read every setting from station %1</translation>
    </message>
</context>
<context>
    <name>ProfileReadBackFailed</name>
    <message>
        <source>已写入, 读回失败: %1</source>
        <translation>written, read-back failed: %1</translation>
    </message>
</context>
<context>
    <name>ProfileReadIncomplete</name>
    <message>
        <source>读取未完成 (站 %1)</source>
        <translation>Reading not complete (station %1)</translation>
    </message>
</context>
<context>
    <name>ProfileReading</name>
    <message>
        <source>读取中</source>
        <translation>reading</translation>
    </message>
</context>
<context>
    <name>ProfileReadingStation</name>
    <message>
        <source>正在从站 %1 读取…</source>
        <translation>Reading from station %1…</translation>
    </message>
</context>
<context>
    <name>ProfileRestartNote</name>
    <message>
        <source>; 通信参数在重启模块 (&quot;重启模块&quot;) 后生效</source>
        <translation>; the line settings take effect after a restart (&quot;Restart&quot;)</translation>
    </message>
</context>
<context>
    <name>ProfileSame</name>
    <message>
        <source>相同, 不写入</source>
        <translation>same, not written</translation>
    </message>
</context>
<context>
    <name>ProfileSentUnanswered</name>
    <message>
        <source>已发送, 未收到应答: %1</source>
        <translation>sent, no answer: %1</translation>
    </message>
</context>
<context>
    <name>ProfileSetting</name>
    <message>
        <source>站地址</source>
        <translation>Station address</translation>
    </message>
    <message>
        <source>波特率</source>
        <translation>Rate</translation>
    </message>
    <message>
        <source>停止位</source>
        <translation>Stop bits</translation>
    </message>
    <message>
        <source>校验</source>
        <translation>Parity</translation>
    </message>
    <message>
        <source>背光</source>
        <translation>Backlight</translation>
    </message>
    <message>
        <source>输入类型</source>
        <translation>Input type</translation>
    </message>
    <message>
        <source>CH1使能</source>
        <translation>CH1 enable</translation>
    </message>
    <message>
        <source>CH2使能</source>
        <translation>CH2 enable</translation>
    </message>
    <message>
        <source>CH3使能</source>
        <translation>CH3 enable</translation>
    </message>
    <message>
        <source>CH4使能</source>
        <translation>CH4 enable</translation>
    </message>
    <message>
        <source>CH5使能</source>
        <translation>CH5 enable</translation>
    </message>
    <message>
        <source>CH6使能</source>
        <translation>CH6 enable</translation>
    </message>
    <message>
        <source>CH1偏移值</source>
        <translation>CH1 offset</translation>
    </message>
    <message>
        <source>CH2偏移值</source>
        <translation>CH2 offset</translation>
    </message>
    <message>
        <source>CH3偏移值</source>
        <translation>CH3 offset</translation>
    </message>
    <message>
        <source>CH4偏移值</source>
        <translation>CH4 offset</translation>
    </message>
    <message>
        <source>CH5偏移值</source>
        <translation>CH5 offset</translation>
    </message>
    <message>
        <source>CH6偏移值</source>
        <translation>CH6 offset</translation>
    </message>
    <message>
        <source>RY1模式</source>
        <translation>RY1 mode</translation>
    </message>
    <message>
        <source>RY1输入源</source>
        <translation>RY1 source</translation>
    </message>
    <message>
        <source>RY1上限</source>
        <translation>RY1 upper</translation>
    </message>
    <message>
        <source>RY1下限</source>
        <translation>RY1 lower</translation>
    </message>
    <message>
        <source>RY2模式</source>
        <translation>RY2 mode</translation>
    </message>
    <message>
        <source>RY2输入源</source>
        <translation>RY2 source</translation>
    </message>
    <message>
        <source>RY2上限</source>
        <translation>RY2 upper</translation>
    </message>
    <message>
        <source>RY2下限</source>
        <translation>RY2 lower</translation>
    </message>
    <message>
        <source>模块温度</source>
        <translation>Module temperature</translation>
    </message>
</context>
<context>
    <name>ProfileStationAllVerified</name>
    <message>
        <source>站 %1: 写入 %2 项, 全部已验证</source>
        <translation>Station %1: %2 written, all verified</translation>
    </message>
</context>
<context>
    <name>ProfileStationCounts</name>
    <message>
        <source>站 %1: 计划写入 %2 项, 已发送 %3 项, 已应答 %4 项, 已验证 %5 项</source>
        <translation>Station %1: %2 planned, %3 sent, %4 acknowledged, %5 verified</translation>
    </message>
</context>
<context>
    <name>ProfileStationRefused</name>
    <message>
        <source>站 %1: 未写入, %2</source>
        <translation>Station %1: nothing written, %2</translation>
    </message>
</context>
<context>
    <name>ProfileStationNotTried</name>
    <message>
        <source>站 %1: 未执行</source>
        <translation>Station %1: not done</translation>
    </message>
</context>
<context>
    <name>ProfileStationSkipped</name>
    <message>
        <source>站 %1: 无应答, 已跳过</source>
        <translation>Station %1: no answer, skipped</translation>
    </message>
</context>
<context>
    <name>ProfileStopOtherFirst</name>
    <message>
        <source>%1, 请先停止</source>
        <translation>%1; stop it first</translation>
    </message>
</context>
<context>
    <name>ProfileVerified</name>
    <message>
        <source>已验证</source>
        <translation>verified</translation>
    </message>
</context>
<context>
    <name>ProfileVerifiedRestart</name>
    <message>
        <source>已验证, 重启模块后生效</source>
        <translation>verified, in effect after a restart</translation>
    </message>
</context>
<context>
    <name>ProfileVerifyFailed</name>
    <message>
        <source>验证失败: 读回 %1</source>
        <translation>verify failed: read back %1</translation>
    </message>
</context>
<context>
    <name>ProfileWillWrite</name>
    <message>
        <source>将写入</source>
        <translation>will be written</translation>
    </message>
</context>
<context>
    <name>ProfileWillWriteCommunication</name>
    <message>
        <source>将写入 (勾选“包括通信参数”时)</source>
        <translation>will be written (with &quot;Include line settings&quot;)</translation>
    </message>
</context>
<context>
    <name>ProfileWindowBusy</name>
    <message>
        <source>模块参数正在读写模块</source>
        <translation>The module settings window is using the module</translation>
    </message>
</context>
<context>
    <name>ProfileWriteFailed</name>
    <message>
        <source>写入失败: %1</source>
        <translation>write failed: %1</translation>
    </message>
</context>
<context>
    <name>ProfileWritingStation</name>
    <message>
        <source>正在写入站 %1…</source>
        <translation>Writing station %1…</translation>
    </message>
</context>
<context>
    <name>ProfileWritten</name>
    <message>
        <source>已写入</source>
        <translation>written</translation>
    </message>
</context>
<context>
    <name>ProfileWrittenUnverified</name>
    <message>
        <source>已写入, 未验证</source>
        <translation>written, not verified</translation>
    </message>
</context>
<context>
    <name>QtSettingsStore</name>
    <message>
        <source>不是普通文件</source>
        <translation>not a regular file</translation>
    </message>
    <message>
        <source>文件过大 (大于 1 MiB)</source>
        <translation>file too large (over 1 MiB)</translation>
    </message>
    <message>
        <source>该位置是一个文件夹</source>
        <translation>that place is a folder</translation>
    </message>
    <message>
        <source>文件夹不存在</source>
        <translation>the folder does not exist</translation>
    </message>
    <message>
        <source>没有写入权限</source>
        <translation>no permission to write</translation>
    </message>
    <message>
        <source>磁盘为只读</source>
        <translation>disk is read-only</translation>
    </message>
    <message>
        <source>磁盘已满</source>
        <translation>disk full</translation>
    </message>
    <message>
        <source>设置文件%1, 未读取, 本次使用默认设置: %2</source>
        <translation>Settings file: %1; not read, this run uses the defaults: %2</translation>
    </message>
    <message>
        <source>%1: 设置文件%2</source>
        <translation>%1: settings file: %2</translation>
    </message>
    <message>
        <source>: 写入失败</source>
        <translation>: write failed</translation>
    </message>
    <message>
        <source>写入失败</source>
        <translation>write failed</translation>
    </message>
    <message>
        <source>是无法解析的符号链接 (%1)</source>
        <translation>a symbolic link that cannot be resolved (%1)</translation>
    </message>
</context>
<context>
    <name>RateNotSupported</name>
    <message>
        <source>本软件不支持波特率 %1</source>
        <translation>This tool does not support the rate %1</translation>
    </message>
</context>
<context>
    <name>ReceiveBufferFull</name>
    <message>
        <source>接收缓冲区已满: 另有 %1 个字节被丢弃</source>
        <translation>Receive buffer full: %1 more bytes dropped</translation>
    </message>
</context>
<context>
    <name>RecordsBadSslMode</name>
    <message>
        <source>无效的 sslmode %1 (可用: disable, allow, prefer, require, verify-ca, verify-full)</source>
        <translation>not an sslmode %1 (use disable, allow, prefer, require, verify-ca or verify-full)</translation>
    </message>
</context>
<context>
    <name>RecordsBadUrl</name>
    <message>
        <source>无效的调试记录数据库地址 %1 (应为 postgresql://用户@主机:5432/数据库、sqlite:路径 或 off)</source>
        <translation>not a records database %1 (use postgresql://user@host:5432/dbname, sqlite:PATH or off)</translation>
    </message>
</context>
<context>
    <name>RecordsCannotOpen</name>
    <message>
        <source>无法打开调试记录数据库 %1: %2</source>
        <translation>cannot open the records database %1: %2</translation>
    </message>
</context>
<context>
    <name>RecordsCannotStore</name>
    <message>
        <source>无法保存到调试记录数据库 %1: %2</source>
        <translation>cannot save to the records database %1: %2</translation>
    </message>
</context>
<context>
    <name>RecordsLost</name>
    <message>
        <source>调试记录: %1 条无法保存, 已丢失 (%2)</source>
        <translation>Commissioning records: %1 could not be saved and are lost (%2)</translation>
    </message>
</context>
<context>
    <name>RecordsNewerSchema</name>
    <message>
        <source>调试记录数据库的格式为第 %1 版, 本软件只支持到第 %2 版: 请使用新版软件</source>
        <translation>the records database is in format version %1, this tool knows versions up to %2: use a newer version of the tool</translation>
    </message>
</context>
<context>
    <name>RecordsNoAnswerInTime</name>
    <message>
        <source>数据库未及时应答</source>
        <translation>the database did not answer in time</translation>
    </message>
</context>
<context>
    <name>RecordsNoDriver</name>
    <message>
        <source>缺少 Qt SQL 的 %1 驱动</source>
        <translation>Qt SQL&apos;s %1 driver is missing</translation>
    </message>
</context>
<context>
    <name>RecordsNoPasswordInUrl</name>
    <message>
        <source>PostgreSQL 的密码不能写在地址里: 请用环境变量 PGPASSWORD 或 ~/.pgpass 提供</source>
        <translation>a PostgreSQL password does not belong in the URL: give it in the PGPASSWORD environment variable or in ~/.pgpass</translation>
    </message>
</context>
<context>
    <name>RecordsNoPostgresHere</name>
    <message>
        <source>Windows 版的调试记录只保存在本机的 SQLite 文件中: 它所带的 Qt SQL 没有 PostgreSQL 驱动</source>
        <translation>The Windows tool keeps its commissioning records in a SQLite file on this PC only: its Qt SQL has no PostgreSQL driver</translation>
    </message>
</context>
<context>
    <name>RecordsNoSpool</name>
    <message>
        <source>没有可用的暂存文件</source>
        <translation>no spool file to keep them in</translation>
    </message>
</context>
<context>
    <name>RecordsReadingId</name>
    <message>
        <source>正在为调试记录读取模块的硬件标识</source>
        <translation>Reading the module's hardware identifier for the commissioning records</translation>
    </message>
</context>
<context>
    <name>RecordsNotYetListed</name>
    <message>
        <source>调试记录: 另有 %1 条尚待保存到数据库, 未列入 (下次操作时保存)</source>
        <translation>Commissioning records: %1 more still waiting to be saved to the database, not listed (saved at the next action)</translation>
    </message>
</context>
<context>
    <name>RecordsPending</name>
    <message>
        <source>调试记录: %1 条待保存 (%2)</source>
        <translation>Commissioning records: %1 waiting to be saved (%2)</translation>
    </message>
</context>
<context>
    <name>ReportAction</name>
    <message>
        <source>操作</source>
        <translation>Action</translation>
    </message>
</context>
<context>
    <name>ReportFirstSeen</name>
    <message>
        <source>首次记录</source>
        <translation>First recorded</translation>
    </message>
</context>
<context>
    <name>ReportHardwareId</name>
    <message>
        <source>硬件ID</source>
        <translation>Hardware ID</translation>
    </message>
</context>
<context>
    <name>ReportHistory</name>
    <message>
        <source>操作记录</source>
        <translation>History</translation>
    </message>
</context>
<context>
    <name>ReportHost</name>
    <message>
        <source>电脑</source>
        <translation>PC</translation>
    </message>
</context>
<context>
    <name>ReportLastSeen</name>
    <message>
        <source>最近记录</source>
        <translation>Last recorded</translation>
    </message>
</context>
<context>
    <name>ReportMadeBy</name>
    <message>
        <source>由 TQM4820 调试软件 %1 生成于 %2</source>
        <translation>Made by the TQM4820 set-up tool %1 at %2</translation>
    </message>
</context>
<context>
    <name>ReportModel</name>
    <message>
        <source>型号</source>
        <translation>Model</translation>
    </message>
</context>
<context>
    <name>ReportModule</name>
    <message>
        <source>模块</source>
        <translation>Module</translation>
    </message>
</context>
<context>
    <name>ReportNoSettings</name>
    <message>
        <source>没有完整读取全部参数的记录</source>
        <translation>No complete read of all settings is recorded</translation>
    </message>
</context>
<context>
    <name>ReportOperator</name>
    <message>
        <source>操作员</source>
        <translation>Operator</translation>
    </message>
</context>
<context>
    <name>ReportOperatorLine</name>
    <message>
        <source>操作员: %1</source>
        <translation>Operator: %1</translation>
    </message>
</context>
<context>
    <name>ReportPort</name>
    <message>
        <source>端口</source>
        <translation>Port</translation>
    </message>
</context>
<context>
    <name>ReportResult</name>
    <message>
        <source>结果</source>
        <translation>Result</translation>
    </message>
</context>
<context>
    <name>ReportSetting</name>
    <message>
        <source>参数</source>
        <translation>Setting</translation>
    </message>
</context>
<context>
    <name>ReportSettings</name>
    <message>
        <source>最后验证的参数</source>
        <translation>Settings as last verified</translation>
    </message>
</context>
<context>
    <name>ReportSettingsRead</name>
    <message>
        <source>读取于 %1, 站 %2, 操作员 %3</source>
        <translation>read at %1, station %2, operator %3</translation>
    </message>
</context>
<context>
    <name>ReportSignatureLine</name>
    <message>
        <source>签名: ____________________    日期: ____________</source>
        <translation>Signature: ____________________    Date: ____________</translation>
    </message>
</context>
<context>
    <name>ReportStation</name>
    <message>
        <source>站</source>
        <translation>Station</translation>
    </message>
</context>
<context>
    <name>ReportTime</name>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
</context>
<context>
    <name>ReportTitle</name>
    <message>
        <source>调试报告</source>
        <translation>Commissioning report</translation>
    </message>
</context>
<context>
    <name>ReportValue</name>
    <message>
        <source>值</source>
        <translation>Value</translation>
    </message>
</context>
<context>
    <name>ReportVersion</name>
    <message>
        <source>软件版本</source>
        <translation>Tool version</translation>
    </message>
</context>
<context>
    <name>ResetDone</name>
    <message>
        <source>复位成功</source>
        <translation>Reset done</translation>
    </message>
</context>
<context>
    <name>ScanAnswered</name>
    <message>
        <source>通讯正常</source>
        <translation>answered</translation>
    </message>
</context>
<context>
    <name>ScanFinished</name>
    <message>
        <source>检测完成!</source>
        <translation>Scan finished!</translation>
    </message>
</context>
<context>
    <name>ScanReceived</name>
    <message>
        <source>收到: </source>
        <translation>Answer: </translation>
    </message>
</context>
<context>
    <name>ScanSkipsGateways</name>
    <message>
        <source>自动查找不检测 Modbus TCP 网关 (探测帧发往站号 0, 网关当作广播, 不会回答): %1</source>
        <translation>The scan leaves out Modbus TCP gateways (the probe goes to station 0, which a gateway takes as a broadcast and never answers): %1</translation>
    </message>
</context>
<context>
    <name>ScanTested</name>
    <message>
        <source>完成检测: %1, 波特率 = %2, %3</source>
        <translation>Tested: %1, rate = %2, %3</translation>
    </message>
</context>
<context>
    <name>ScanTesting</name>
    <message>
        <source>开始检测: %1, 波特率 = %2</source>
        <translation>Testing: %1, rate = %2</translation>
    </message>
</context>
<context>
    <name>ScanTimedOut</name>
    <message>
        <source>通讯超时</source>
        <translation>timed out</translation>
    </message>
</context>
<context>
    <name>SendFailedDisconnected</name>
    <message>
        <source>发送失败: 连接已断开 (%1)</source>
        <translation>Send failed: connection lost (%1)</translation>
    </message>
</context>
<context>
    <name>SendFailedUnplugged</name>
    <message>
        <source>发送失败: 串口已断开 (COM%1)</source>
        <translation>Send failed: port disconnected (COM%1)</translation>
    </message>
</context>
<context>
    <name>SensorFault</name>
    <message>
        <source>错误</source>
        <translation>Fault</translation>
    </message>
</context>
<context>
    <name>SettingsNotStored</name>
    <message>
        <source>无法保存设置: %1</source>
        <translation>Cannot store the settings: %1</translation>
    </message>
</context>
<context>
    <name>StationAddressOutOfRange</name>
    <message>
        <source>请输入0~255之间的站地址</source>
        <translation>Enter a station address from 0 to 255</translation>
    </message>
</context>
<context>
    <name>StationListBad</name>
    <message>
        <source>站地址范围有误: %1 (站地址为 1~254, 如 1-32,100)</source>
        <translation>bad station range: %1 (stations are 1 to 254, e.g. 1-32,100)</translation>
    </message>
</context>
<context>
    <name>StationListEmpty</name>
    <message>
        <source>请输入站地址范围, 如 1-254 或 1-32,100</source>
        <translation>enter a station range, e.g. 1-254 or 1-32,100</translation>
    </message>
</context>
<context>
    <name>SurveyBusy</name>
    <message>
        <source>总线巡检正在读取模块</source>
        <translation>the bus survey is reading the modules</translation>
    </message>
</context>
<context>
    <name>SurveyConflict</name>
    <message>
        <source>疑似地址冲突或线路干扰</source>
        <translation>address conflict or line noise suspected</translation>
    </message>
</context>
<context>
    <name>SurveyConflictLine</name>
    <message>
        <source>站 %1: %2, 收到 %3</source>
        <translation>station %1: %2, received %3</translation>
    </message>
</context>
<context>
    <name>SurveyDone</name>
    <message>
        <source>总线巡检结束: 询问 %1 个站, 找到 %2 个, 用时 %3 s</source>
        <translation>Bus survey done: %1 stations asked, %2 found, %3 s</translation>
    </message>
</context>
<context>
    <name>SurveyException</name>
    <message>
        <source>异常应答: %1</source>
        <translation>exception reply: %1</translation>
    </message>
</context>
<context>
    <name>SurveyForeign</name>
    <message>
        <source>询问站 %2 时收到站 %1 的应答, 不计入任何一站</source>
        <translation>an answer from station %1 came while station %2 was asked; credited to neither</translation>
    </message>
</context>
<context>
    <name>SurveyFoundLine</name>
    <message>
        <source>站 %1: %2, 硬件标识 %3</source>
        <translation>station %1: %2, hardware id %3</translation>
    </message>
</context>
<context>
    <name>SurveyOk</name>
    <message>
        <source>正常</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>SurveyRateSkipped</name>
    <message>
        <source>无法设置波特率 %1, 已跳过</source>
        <translation>cannot set the rate %1; skipped</translation>
    </message>
</context>
<context>
    <name>SurveySlow</name>
    <message>
        <source>应答慢 (约 %1 ms)</source>
        <translation>slow answer (about %1 ms)</translation>
    </message>
</context>
<context>
    <name>SurveyStarted</name>
    <message>
        <source>总线巡检: 站 %1, 波特率 %2, 应答窗口 %3 ms</source>
        <translation>Bus survey: stations %1, rate %2, answer window %3 ms</translation>
    </message>
</context>
<context>
    <name>SurveyStopped</name>
    <message>
        <source>总线巡检已停止: 询问 %1 个站, 找到 %2 个, 用时 %3 s</source>
        <translation>Bus survey stopped: %1 stations asked, %2 found, %3 s</translation>
    </message>
</context>
<context>
    <name>SurveyTailAnswer</name>
    <message>
        <source>最后一次询问之后收到站 %1 的应答</source>
        <translation>an answer from station %1 came after the last probe</translation>
    </message>
</context>
<context>
    <name>TenthsOutOfRange</name>
    <message>
        <source>请输入-3276.8~3276.7之间的数值</source>
        <translation>Enter a value from -3276.8 to 3276.7</translation>
    </message>
</context>
<context>
    <name>WarningTitle</name>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
</context>
<context>
    <name>WatchBusy</name>
    <message>
        <source>总线巡检正在持续读取</source>
        <translation>the bus survey is reading continuously</translation>
    </message>
</context>
<context>
    <name>frmLive</name>
    <message>
        <source>实时曲线</source>
        <translation>Live chart</translation>
    </message>
    <message>
        <source>无法加载曲线模块: %1</source>
        <translation>The chart's module could not be loaded: %1</translation>
    </message>
    <message>
        <source>当前</source>
        <translation>Now</translation>
    </message>
    <message>
        <source>最小</source>
        <translation>Min</translation>
    </message>
    <message>
        <source>最大</source>
        <translation>Max</translation>
    </message>
    <message>
        <source>平均</source>
        <translation>Mean</translation>
    </message>
    <message>
        <source>间隔(秒)</source>
        <translation>Interval (s)</translation>
    </message>
    <message>
        <source>（串口未打开）</source>
        <translation>(port not open)</translation>
    </message>
    <message>
        <source>开始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>导出CSV…</source>
        <translation>Export CSV…</translation>
    </message>
    <message>
        <source>同时读取模块温度</source>
        <translation>Also read the module temperature</translation>
    </message>
    <message>
        <source>记录到文件…</source>
        <translation>Log to file…</translation>
    </message>
    <message>
        <source>显示:</source>
        <translation>Show:</translation>
    </message>
    <message>
        <source>最小 %1 秒</source>
        <translation>min. %1 s</translation>
    </message>
    <message>
        <source>无应答 %1 次</source>
        <translation>No answer %1 times</translation>
    </message>
    <message>
        <source>模块温度 </source>
        <translation>Module temp. </translation>
    </message>
    <message>
        <source>实时曲线-%1.csv</source>
        <translation>live-chart-%1.csv</translation>
    </message>
    <message>
        <source>导出CSV</source>
        <translation>Export CSV</translation>
    </message>
    <message>
        <source>记录到文件</source>
        <translation>Log to file</translation>
    </message>
    <message>
        <source>实时记录.csv</source>
        <translation>live-log.csv</translation>
    </message>
    <message>
        <source>实际间隔 %1 秒</source>
        <translation>Actual interval %1 s</translation>
    </message>
    <message>
        <source>（模块应答太慢：读取一次需 %1 秒，长于所选间隔 %2 秒）</source>
        <translation> (the module answers too slowly: one reading takes %1 s, longer than the chosen %2 s)</translation>
    </message>
</context>
<context>
    <name>frmMain</name>
    <message>
        <source>无法写入文件 %1：%2</source>
        <translation>Cannot write the file %1: %2</translation>
    </message>
    <message>
        <source>TQM4820R/P/K 调试软件</source>
        <translation>TQM4820R/P/K set-up tool</translation>
    </message>
    <message>
        <source>TQM4820调试软件</source>
        <translation>TQM4820 set-up tool</translation>
    </message>
    <message>
        <source>通迅口</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>端口 </source>
        <translation>Port </translation>
    </message>
    <message>
        <source>波特率 </source>
        <translation>Rate </translation>
    </message>
    <message>
        <source>不支持43000</source>
        <translation>43000 not supported</translation>
    </message>
    <message>
        <source>停止位 </source>
        <translation>Stop bits </translation>
    </message>
    <message>
        <source>不支持1.5位</source>
        <translation>1.5 not supported</translation>
    </message>
    <message>
        <source>校验 </source>
        <translation>Parity </translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>自动查找</source>
        <translation>Scan</translation>
    </message>
    <message>
        <source>请先关闭串口</source>
        <translation>Close the port first</translation>
    </message>
    <message>
        <source>显示自动查找按钮</source>
        <translation>Show the scan button</translation>
    </message>
    <message>
        <source>硬件随机编号</source>
        <translation>Hardware random number</translation>
    </message>
    <message>
        <source>站地址设置</source>
        <translation>Station address</translation>
    </message>
    <message>
        <source>波特率</source>
        <translation>Rate</translation>
    </message>
    <message>
        <source>不支持43000 56000</source>
        <translation>43000 and 56000 not supported</translation>
    </message>
    <message>
        <source>停止位</source>
        <translation>Stop bits</translation>
    </message>
    <message>
        <source>PC端不支持1.5，可使用2.0停止位测试</source>
        <translation>The PC does not support 1.5; test with 2 stop bits</translation>
    </message>
    <message>
        <source>校验</source>
        <translation>Parity</translation>
    </message>
    <message>
        <source>通道使能</source>
        <translation>Channel enable</translation>
    </message>
    <message>
        <source>继电器输出设置</source>
        <translation>Relay outputs</translation>
    </message>
    <message>
        <source>通道选择</source>
        <translation>Channel</translation>
    </message>
    <message>
        <source>模式</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>输入源</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>上限</source>
        <translation>Upper</translation>
    </message>
    <message>
        <source>下限</source>
        <translation>Lower</translation>
    </message>
    <message>
        <source>地址</source>
        <translation>Station</translation>
    </message>
    <message>
        <source>需要配置的设备的站地址</source>
        <translation>Station address of the device to set up</translation>
    </message>
    <message>
        <source>偏移值</source>
        <translation>Offset</translation>
    </message>
    <message>
        <source>输入类型</source>
        <translation>Input type</translation>
    </message>
    <message>
        <source>背光</source>
        <translation>Backlight</translation>
    </message>
    <message>
        <source>可设置为物理量或AD值显示</source>
        <translation>Shows physical values or AD values</translation>
    </message>
    <message>
        <source>实时温度</source>
        <translation>Temperatures</translation>
    </message>
    <message>
        <source>型号选择</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>模块温度</source>
        <translation>Module temp.</translation>
    </message>
    <message>
        <source>通讯监视</source>
        <translation>Traffic monitor</translation>
    </message>
    <message>
        <source>CLR 清空通讯监视</source>
        <translation>CLR clear the traffic monitor</translation>
    </message>
    <message>
        <source>文件</source>
        <translation>File</translation>
    </message>
    <message>
        <source>工具</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>模块参数…</source>
        <translation>Module settings…</translation>
    </message>
    <message>
        <source>保存通讯记录…</source>
        <translation>Save traffic log…</translation>
    </message>
    <message>
        <source>实时曲线…</source>
        <translation>Live chart…</translation>
    </message>
    <message>
        <source>刷新串口列表</source>
        <translation>Refresh port list</translation>
    </message>
    <message>
        <source>使用说明</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>保存通讯记录</source>
        <translation>Save traffic log</translation>
    </message>
    <message>
        <source>通讯记录.txt</source>
        <translation>traffic-log.txt</translation>
    </message>
    <message>
        <source>文本文件 (*.txt)</source>
        <translation>Text files (*.txt)</translation>
    </message>
    <message>
        <source>网络端口…</source>
        <translation>Network ports…</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;%1&lt;/b&gt;&lt;/p&gt;&lt;p&gt;版本 %2（%3）&lt;br&gt;Qt %4&lt;/p&gt;&lt;p&gt;厂商网址：&lt;a href=&quot;%5&quot;&gt;%5&lt;/a&gt;&lt;/p&gt;&lt;p&gt;许可：本软件的源代码采用 MIT 许可证。发布的程序（Windows 安装包与压缩包、Debian 软件包）使用 Qt（LGPL-3.0）和 Qt Charts（GPL-3.0），因此作为整体按 GNU 通用公共许可证第 3 版（GPL-3.0）的条款分发；各部分的许可条款随程序提供。&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;%1&lt;/b&gt;&lt;/p&gt;&lt;p&gt;Version %2 (%3)&lt;br&gt;Qt %4&lt;/p&gt;&lt;p&gt;Maker: &lt;a href=&quot;%5&quot;&gt;%5&lt;/a&gt;&lt;/p&gt;&lt;p&gt;Licence: the source code is under the MIT licence. The programs as distributed (the Windows setup and zip, the Debian package) use Qt (LGPL-3.0) and Qt Charts (GPL-3.0) and are therefore, as a whole, under the terms of the GNU General Public License version 3 (GPL-3.0); the terms of every part come with the programs.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;源代码：自您收到本程序之日起三年内，厂商向任何索取者提供程序的完整对应源代码（包括所用 Qt 库的源代码），只收取复制和寄送的成本。请发送电子邮件至 &lt;a href=&quot;mailto:%1&quot;&gt;%1&lt;/a&gt; 或通过上述网址索取。&lt;/p&gt;</source>
        <translation>&lt;p&gt;Source code: for three years from the day you received the programs, the maker gives anyone who asks their complete corresponding source code (including the source of the Qt libraries used), for no more than the cost of copying and sending it. Ask by e-mail to &lt;a href=&quot;mailto:%1&quot;&gt;%1&lt;/a&gt; or through the address above.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;源代码下载：&lt;a href=&quot;%1&quot;&gt;%1&lt;/a&gt;&lt;/p&gt;</source>
        <translation>&lt;p&gt;Source code download: &lt;a href=&quot;%1&quot;&gt;%1&lt;/a&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>未找到使用说明 (manual.html)，请重新安装本软件。</source>
        <translation>The manual (manual.html) was not found; please install the tool again.</translation>
    </message>
    <message>
        <source>总线巡检…</source>
        <translation>Bus survey…</translation>
    </message>
    <message>
        <source>调试记录…</source>
        <translation>Commissioning records…</translation>
    </message>
</context>
<context>
    <name>frmNetPorts</name>
    <message>
        <source>网络端口</source>
        <translation>Network ports</translation>
    </message>
    <message>
        <source>网络端口排在串口之后, 编号从 101 起。额外应答时间加在等待应答的时间上 (慢速网络用)。</source>
        <translation>Network ports come after the serial ports, numbered from 101. The extra answer time is added to the wait for an answer (for slow networks).</translation>
    </message>
    <message>
        <source>网络端口列表</source>
        <translation>Network port list</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>主机</source>
        <translation>Host</translation>
    </message>
    <message>
        <source>TCP 端口</source>
        <translation>TCP port</translation>
    </message>
    <message>
        <source>额外应答时间 (ms)</source>
        <translation>Extra answer time (ms)</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>地址或端口号有误: </source>
        <translation>Bad address or port number: </translation>
    </message>
    <message>
        <source>额外应答时间须为 0 到 60000 的整数毫秒: </source>
        <translation>The extra answer time must be a whole number of milliseconds from 0 to 60000: </translation>
    </message>
    <message>
        <source>第 %1 行: </source>
        <translation>Row %1: </translation>
    </message>
</context>
<context>
    <name>frmProfile</name>
    <message>
        <source>模块参数文件 (*.json);;所有文件 (*)</source>
        <translation>Module profiles (*.json);;All files (*)</translation>
    </message>
    <message>
        <source>保存到文件</source>
        <translation>Save to file</translation>
    </message>
    <message>
        <source>从文件打开</source>
        <translation>Open from file</translation>
    </message>
    <message>
        <source>模块参数</source>
        <translation>Module settings</translation>
    </message>
    <message>
        <source>站地址</source>
        <translation>Station</translation>
    </message>
    <message>
        <source>包括通信参数</source>
        <translation>Include line settings</translation>
    </message>
    <message>
        <source>站地址、波特率、停止位、校验: 最后写入, 重启模块后生效</source>
        <translation>Station address, rate, stop bits, parity: written last, in effect after the module restarts</translation>
    </message>
    <message>
        <source>参数</source>
        <translation>Setting</translation>
    </message>
    <message>
        <source>寄存器</source>
        <translation>Register</translation>
    </message>
    <message>
        <source>模块中的值</source>
        <translation>In the module</translation>
    </message>
    <message>
        <source>配置中的值</source>
        <translation>In the profile</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>State</translation>
    </message>
    <message>
        <source>硬件编号</source>
        <translation>Hardware ID</translation>
    </message>
    <message>
        <source>模块温度</source>
        <translation>Module temp.</translation>
    </message>
    <message>
        <source>从模块读取</source>
        <translation>Read module</translation>
    </message>
    <message>
        <source>写入模块</source>
        <translation>Write module</translation>
    </message>
    <message>
        <source>保存到文件…</source>
        <translation>Save to file…</translation>
    </message>
    <message>
        <source>从文件打开…</source>
        <translation>Open from file…</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>批量站地址</source>
        <translation>Batch stations</translation>
    </message>
    <message>
        <source>例如 1-5,8</source>
        <translation>e.g. 1-5,8</translation>
    </message>
    <message>
        <source>批量写入</source>
        <translation>Batch write</translation>
    </message>
    <message>
        <source>模块中的值 (站 %1)</source>
        <translation>In the module (station %1)</translation>
    </message>
    <message>
        <source>仅供参考</source>
        <translation>for reference only</translation>
    </message>
    <message>
        <source>型号: </source>
        <translation>Model: </translation>
    </message>
    <message>
        <source>(未选择)</source>
        <translation>(none chosen)</translation>
    </message>
    <message>
        <source>    配置: </source>
        <translation>    Profile: </translation>
    </message>
    <message>
        <source>请输入1~254之间的站地址</source>
        <translation>Enter a station address from 1 to 254</translation>
    </message>
    <message>
        <source>批量站地址有误: 请输入 1~254 之间的站地址, 如 1-5,8</source>
        <translation>Batch stations malformed: enter station addresses from 1 to 254, e.g. 1-5,8</translation>
    </message>
    <message>
        <source>无法保存文件: </source>
        <translation>Cannot save the file: </translation>
    </message>
    <message>
        <source>
窗口中的参数未受影响, 请换一个位置保存。</source>
        <translation>
The settings in the window are unchanged; save somewhere else.</translation>
    </message>
    <message>
        <source>已保存到 </source>
        <translation>Saved to </translation>
    </message>
    <message>
        <source>无法打开文件: </source>
        <translation>Cannot open the file: </translation>
    </message>
    <message>
        <source>无法使用此配置文件: </source>
        <translation>Cannot use this profile: </translation>
    </message>
    <message>
        <source>
未写入任何模块。</source>
        <translation>
No module was written.</translation>
    </message>
</context>
<context>
    <name>frmRecords</name>
    <message>
        <source>调试记录</source>
        <translation>Commissioning records</translation>
    </message>
    <message>
        <source>硬件ID</source>
        <translation>Hardware ID</translation>
    </message>
    <message>
        <source>站</source>
        <translation>Station</translation>
    </message>
    <message>
        <source>日期</source>
        <translation>Dates</translation>
    </message>
    <message>
        <source>从</source>
        <translation>From</translation>
    </message>
    <message>
        <source>到</source>
        <translation>To</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>All</translation>
    </message>
    <message>
        <source>操作</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>结果</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>查询</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>详细信息</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>导出 CSV…</source>
        <translation>Export CSV…</translation>
    </message>
    <message>
        <source>调试报告…</source>
        <translation>Commissioning report…</translation>
    </message>
    <message>
        <source>数据库…</source>
        <translation>Database…</translation>
    </message>
    <message>
        <source>操作员</source>
        <translation>Operator</translation>
    </message>
    <message>
        <source>记录调试操作</source>
        <translation>Record the work on modules</translation>
    </message>
    <message>
        <source>数据库: </source>
        <translation>Database: </translation>
    </message>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>软件版本</source>
        <translation>Tool version</translation>
    </message>
    <message>
        <source>电脑</source>
        <translation>PC</translation>
    </message>
    <message>
        <source>端口</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>型号</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>调试记录已关闭: 新的操作不会被记录</source>
        <translation>Commissioning records are off: new work is not recorded</translation>
    </message>
    <message>
        <source>导出 CSV</source>
        <translation>Export CSV</translation>
    </message>
    <message>
        <source>调试记录.csv</source>
        <translation>commissioning-records.csv</translation>
    </message>
    <message>
        <source>CSV 文件 (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <source>请先选择一条带硬件ID的记录, 或在“硬件ID”中输入</source>
        <translation>Select a record with a hardware ID first, or enter one under “Hardware ID”</translation>
    </message>
    <message>
        <source>调试报告</source>
        <translation>Commissioning report</translation>
    </message>
    <message>
        <source>PDF 文件 (*.pdf);;HTML 文件 (*.html)</source>
        <translation>PDF files (*.pdf);;HTML files (*.html)</translation>
    </message>
    <message>
        <source>postgresql://用户@主机:5432/数据库 或 sqlite:路径; 留空为本机的默认文件</source>
        <translation>postgresql://user@host:5432/dbname or sqlite:PATH; empty for this PC&apos;s default file</translation>
    </message>
    <message>
        <source>
sqlite:路径; 留空为本机的默认文件</source>
        <translation>
sqlite:PATH; empty for this PC&apos;s default file</translation>
    </message>
    <message>
        <source>数据库</source>
        <translation>Database</translation>
    </message>
</context>
<context>
    <name>frmSplash</name>
    <message>
        <source>TQM4820 温度变送模块调试软件 Brisquel</source>
        <translation>TQM4820 temperature transmitter set-up tool Brisquel</translation>
    </message>
    <message>
        <source>版权信息</source>
        <translation>Copyright</translation>
    </message>
    <message>
        <source>TQM4820 六通道温度变送模块</source>
        <translation>TQM4820 six-channel temperature transmitter</translation>
    </message>
    <message>
        <source>产品图片：六通道温度变送模块，RS-485 通讯；CH1 至 CH6 六路输入，支持 PT100、PT1000 及 K、J、R、S、T、E、B、N 型热电偶；两路继电器输出</source>
        <translation>Product picture: six-channel temperature transmitter on RS-485; inputs CH1 to CH6 for PT100, PT1000 and type K, J, R, S, T, E, B and N thermocouples; two relay outputs</translation>
    </message>
</context>
<context>
    <name>frmSurvey</name>
    <message>
        <source>站</source>
        <translation>Station</translation>
    </message>
    <message>
        <source>硬件标识</source>
        <translation>Hardware ID</translation>
    </message>
    <message>
        <source>输入类型</source>
        <translation>Input type</translation>
    </message>
    <message>
        <source>波特率</source>
        <translation>Rate</translation>
    </message>
    <message>
        <source>校验</source>
        <translation>Parity</translation>
    </message>
    <message>
        <source>停止位</source>
        <translation>Stop bits</translation>
    </message>
    <message>
        <source>模块温度</source>
        <translation>Module temp.</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>State</translation>
    </message>
    <message>
        <source>巡检波特率</source>
        <translation>Found at</translation>
    </message>
    <message>
        <source>总线巡检</source>
        <translation>Bus survey</translation>
    </message>
    <message>
        <source>站地址范围</source>
        <translation>Stations</translation>
    </message>
    <message>
        <source>如 1-254 或 1-32,100</source>
        <translation>e.g. 1-254 or 1-32,100</translation>
    </message>
    <message>
        <source>应答窗口 (ms)</source>
        <translation>Answer window (ms)</translation>
    </message>
    <message>
        <source>全部波特率</source>
        <translation>All rates</translation>
    </message>
    <message>
        <source>依次以扫描的每个波特率巡检 (仅本地串口或 RFC 2217 端口)</source>
        <translation>Survey at each rate of the scan in turn (local or RFC 2217 ports only)</translation>
    </message>
    <message>
        <source>开始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>巡检进度</source>
        <translation>Survey progress</translation>
    </message>
    <message>
        <source>导出…</source>
        <translation>Export…</translation>
    </message>
    <message>
        <source>逐个编址…</source>
        <translation>Assign addresses…</translation>
    </message>
    <message>
        <source>持续读取</source>
        <translation>Read continuously</translation>
    </message>
    <message>
        <source>记录到文件…</source>
        <translation>Log to file…</translation>
    </message>
    <message>
        <source>应答的站</source>
        <translation>Stations that answer</translation>
    </message>
    <message>
        <source>%1 / %2 个站, 剩余约 %3 s</source>
        <translation>%1 / %2 stations, about %3 s left</translation>
    </message>
    <message>
        <source>持续读取 %1 个站, 一轮用时 %2 ms</source>
        <translation>Reading %1 stations, cycle time %2 ms</translation>
    </message>
    <message>
        <source>询问 %1 个站, 找到 %2 个, 用时 %3 s</source>
        <translation>%1 stations asked, %2 found, %3 s</translation>
    </message>
    <message>
        <source>无应答, 最后应答 %1</source>
        <translation>No answer, last seen %1</translation>
    </message>
    <message>
        <source>记录到文件已停止: %1</source>
        <translation>Logging stopped: %1</translation>
    </message>
    <message>
        <source>记录到文件</source>
        <translation>Log to file</translation>
    </message>
    <message>
        <source>总线巡检.csv</source>
        <translation>bus-survey.csv</translation>
    </message>
    <message>
        <source>CSV 文件 (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <source>导出</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>CSV 文件 (*.csv);;JSON 文件 (*.json)</source>
        <translation>CSV files (*.csv);;JSON files (*.json)</translation>
    </message>
    <message>
        <source>用于主窗口</source>
        <translation>Use in main window</translation>
    </message>
    <message>
        <source>模块参数…</source>
        <translation>Module settings…</translation>
    </message>
    <message>
        <source>实时曲线…</source>
        <translation>Live chart…</translation>
    </message>
    <message>
        <source>逐个编址</source>
        <translation>Assign addresses</translation>
    </message>
    <message>
        <source>第一个地址</source>
        <translation>First address</translation>
    </message>
    <message>
        <source>数量</source>
        <translation>Count</translation>
    </message>
    <message>
        <source>模块出厂时为站 1, 请逐个接入</source>
        <translation>Modules come from the factory at station 1: plug them in one at a time</translation>
    </message>
</context>
</TS>
