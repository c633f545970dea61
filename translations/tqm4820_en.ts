<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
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
    <name>MonitorSent</name>
    <message>
        <source>发送: </source>
        <translation>Sent: </translation>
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
    <name>SendFailedUnplugged</name>
    <message>
        <source>发送失败: 串口已断开 (COM%1)</source>
        <translation>Send failed: port disconnected (COM%1)</translation>
    </message>
</context>
</TS>
