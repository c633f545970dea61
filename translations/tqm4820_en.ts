<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>BadStationAddress</name>
    <message>
        <source>请输入正确的站地址</source>
        <translation>Enter a valid station address</translation>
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
    <name>RateNotSupported</name>
    <message>
        <source>本软件不支持波特率 %1</source>
        <translation>This tool does not support the rate %1</translation>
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
    <name>ScanTested</name>
    <message>
        <source>完成检测: COM-%1, 波特率 = %2, %3</source>
        <translation>Tested: COM-%1, rate = %2, %3</translation>
    </message>
</context>
<context>
    <name>ScanTesting</name>
    <message>
        <source>开始检测: COM-%1, 波特率 = %2</source>
        <translation>Testing: COM-%1, rate = %2</translation>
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
    <name>StationAddressOutOfRange</name>
    <message>
        <source>请输入0~255之间的站地址</source>
        <translation>Enter a station address from 0 to 255</translation>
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
</TS>
