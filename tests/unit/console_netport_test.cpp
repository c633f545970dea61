// Network ports through the console on a virtual clock: a scripted connection stands for the
// server, the router sends the port's number to the network library, and the monitor, the
// fields and the panel must show what a local port's would (faults in the same form, the URL in
// the port's place).
#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "netport/mbap_codec.h"
#include "serial/port_router.h"
#include "tests/support/console_rig.h"

namespace tqm {
namespace {

using test::ConsoleRig;

// The far end of one connection: what it answers to each write, and when.
struct ScriptedServer {
  // Handed out unchanged for each connection attempt; a default result counts as success.
  INetConnection::ConnectResult connect;
  // Shared with the connection, which consults it at each write and each delivery. A test clears
  // it to cut the line while the port is open.
  bool connected = false;
  Bytes received;
  // Called with each write; returns the segments to send back, each after its delay (ms).
  std::function<std::vector<std::pair<std::uint64_t, Bytes>>(const Bytes&)> answer;
};

// Plays the network side without sockets. Write records the bytes and posts the scripted answers
// on the virtual clock, they land in the inbox when due, and the library is told through the
// arrival callback or finds them by waiting.
class ScriptedConnection : public INetConnection {
 public:
  ScriptedConnection(test::VirtualRuntime& runtime, ScriptedServer& server) : runtime_(runtime), server_(server) {}
  ConnectResult Connect(const std::string&, std::uint16_t, std::uint32_t timeoutMs) override {
    // A timed-out attempt uses up its whole timeout in virtual time, so the tests that bound the
    // duration of an open measure the real wait.
    if (server_.connect.failure == ConnectFailure::TimedOut) runtime_.AdvanceBy(timeoutMs);
    server_.connected = server_.connect.failure == ConnectFailure::None;
    return server_.connect;
  }
  bool WaitForBytes(std::uint32_t timeoutMs) override {
    if (!inbox_.empty()) return true;
    // Segments posted by Write land only while the virtual clock runs, so waiting has to drive it.
    // It stops at the first byte, or returns false when the time is up with the inbox still empty.
    runtime_.RunUntil([&] { return !inbox_.empty(); }, timeoutMs);
    return !inbox_.empty();
  }
  Bytes ReadAvailable() override {
    Bytes out(inbox_.begin(), inbox_.end());
    inbox_.clear();
    return out;
  }
  bool Write(std::span<const std::uint8_t> bytes) override {
    if (!server_.connected) return false;
    const Bytes b(bytes.begin(), bytes.end());
    server_.received.insert(server_.received.end(), b.begin(), b.end());
    // Calling an empty std::function would throw; a server without a script therefore accepts the
    // bytes and stays silent.
    if (!server_.answer) return true;
    for (const auto& [delay, segment] : server_.answer(b)) {
      // Delays count from this write, not from the segment before. The segment is copied into the
      // task because the vector that the script returned is gone by the time the task runs.
      runtime_.PostAfter(delay, [this, segment = segment] {
        // Checked again at delivery, so a segment still on its way when the connection drops is
        // lost.
        if (!server_.connected) return;
        inbox_.insert(inbox_.end(), segment.begin(), segment.end());
        // Called after the bytes are in the inbox, so a handler that reads at once finds them.
        if (arrival_) arrival_();
      });
    }
    return true;
  }
  bool IsConnected() const override { return server_.connected; }
  void SetArrival(std::function<void()> arrival) override { arrival_ = std::move(arrival); }

 private:
  test::VirtualRuntime& runtime_;
  ScriptedServer& server_;
  std::deque<std::uint8_t> inbox_;
  std::function<void()> arrival_;
};

// Each connection made here talks to the same ScriptedServer, so what it received and whether it
// is connected carry over from one connection to the next. The counter shows whether anything
// tried to connect at all.
class ScriptedConnector : public INetConnector {
 public:
  ScriptedConnector(test::VirtualRuntime& runtime, ScriptedServer& server) : runtime_(runtime), server_(server) {}
  std::unique_ptr<INetConnection> NewConnection() override {
    ++connections;
    return std::make_unique<ScriptedConnection>(runtime_, server_);
  }
  int connections = 0;

 private:
  test::VirtualRuntime& runtime_;
  ScriptedServer& server_;
};

// The frame as a serial line carries it, two check bytes included: seven bytes, with 0x00FA = 250
// tenths as the value.
const Bytes kReadReply = AppendCheck({0x01, 0x03, 0x02, 0x00, 0xFA});  // 25.0 °C

// The console on a router whose port 1 is the URL given (TQM4820_PORTS's form), the local
// serial library the rig's fake.
struct NetRig {
  explicit NetRig(const std::string& url, std::uint32_t extraMs = 0) {
    // The router already exists when this body runs, and tests add further descriptions later
    // still. It works because the router's backend holds a pointer to rig.ports; the entries have
    // to be in place before Load lists them.
    rig.ports.described[1] = {url, "网络端口", extraMs};
    rig.view.SetListIndex(Control::Combt, kRatePosition9600);
  }
  ConsoleCore& Load() {
    // Loading again stands for a restart of the program: settings and view outlive the core. Tests
    // reset the old core first, because this assignment would destroy it only after the new one
    // had been built.
    core = std::make_unique<ConsoleCore>(ConsoleDeps{router.Backend(), rig.runtime, rig.settings, rig.messages},
                                         rig.view);
    core->Load();
    return *core;
  }
  ConsoleCore& LoadAndOpen() {
    Load();
    // Position 0 is port 1, the rig's URL, because the list runs by port number and puts the ports
    // from the settings last.
    rig.view.SetListIndex(Control::ComboPort, 0);
    rig.view.SetListIndex(Control::Combt, kRatePosition9600);
    core->OpenClicked();
    return *core;
  }
  // The list "网络端口" → "确定" leaves in the settings.
  void StoreNetworkPorts(const std::vector<std::string>& urls) {
    // Count alone decides how many entries are valid. Storing an empty list leaves an earlier Url1
    // in the settings, yet the port must disappear.
    rig.settings.values[{"NetworkPorts", "Count"}] = std::to_string(urls.size());
    for (std::size_t i = 0; i < urls.size(); ++i) {
      rig.settings.values[{"NetworkPorts", "Url" + std::to_string(i + 1)}] = urls[i];
      rig.settings.values[{"NetworkPorts", "ExtraMs" + std::to_string(i + 1)}] = "0";
    }
  }
  std::string MonitorAdded(std::size_t from) const { return core->MonitorText().substr(from); }

  // Declaration order matters: the connector refers to the runtime and the server, the router to
  // the rig and the connector, and the core uses the router. Being last, the core is destroyed
  // first, while what it refers to still exists.
  ConsoleRig rig;
  ScriptedServer server;
  ScriptedConnector connector{rig.runtime, server};
  PortRouter router{SerialBackend(rig.sio, nullptr, &rig.ports), connector, rig.runtime};
  std::unique_ptr<ConsoleCore> core;
};

TEST(NetworkPortConsole, ListedByUrlWithoutConnecting) {
  NetRig net("tcp://127.0.0.1:7000");
  net.rig.sio.AddPort(2);
  // The second URL comes back normalised, with its host in lower case and the default port 502
  // added. The third is rejected with a monitor line and takes no place in the list.
  net.StoreNetworkPorts({"rfc2217://[::1]:2217", "modbus-tcp://GW", "tcp://bad/"});
  net.Load();
  const std::vector<std::string> listed = {"tcp://127.0.0.1:7000", "COM2", "rfc2217://[::1]:2217", "modbus-tcp://gw:502"};
  ASSERT_EQ(net.rig.view.ListCount(Control::ComboPort), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(net.rig.view.ListItem(Control::ComboPort, i), listed[static_cast<std::size_t>(i)]);
  // Listing must stay free of network traffic, or an unreachable server would delay the start of
  // the program.
  EXPECT_EQ(net.connector.connections, 0);
  EXPECT_NE(net.core->MonitorText().find("端口设置有误, 已跳过: tcp://bad/"), std::string::npos);
  // Ports from the settings are numbered from 101 in their stored order, clear of the numbers that
  // local ports use.
  EXPECT_EQ(net.router.Describe(101).devicePath, "rfc2217://[::1]:2217");
  EXPECT_EQ(net.router.Describe(102).devicePath, "modbus-tcp://gw:502");
}

TEST(NetworkPortConsole, SelectionFollowsTheUrlAcrossShiftedPositions) {
  NetRig net("tcp://127.0.0.1:7000");
  net.StoreNetworkPorts({"tcp://10.0.0.9:4001"});
  net.Load();
  net.rig.view.SetListIndex(Control::ComboPort, 1);
  net.core->OpenClicked();  // fails (nothing scripted to connect), and stores the choice
  // The URL has to be stored because a position does not last: after the restart COM2 holds
  // position 1 and this port is at 2.
  EXPECT_EQ((net.rig.settings.values[{"Config", "ComPortUrl"}]), "tcp://10.0.0.9:4001");
  net.core.reset();
  net.rig.sio.AddPort(2);  // an adapter plugged in since: the network port moved down one
  net.Load();
  EXPECT_EQ(net.rig.view.Text(Control::ComboPort), "tcp://10.0.0.9:4001");
  net.core.reset();
  net.StoreNetworkPorts({});
  net.Load();
  EXPECT_EQ(net.rig.view.ListIndex(Control::ComboPort), -1) << "a stored network port that is gone selects nothing";
}

TEST(NetworkPortConsole, FailedConnectSaysWhyInThePortsPlace) {
  struct Case {
    INetConnection::ConnectFailure failure;
    const char* line;
  };
  const Case cases[] = {
      {INetConnection::ConnectFailure::Refused, "打开失败: tcp://127.0.0.1:7000: 连接被拒绝, 该主机的端口 7000 上没有服务在监听"},
      {INetConnection::ConnectFailure::HostNotFound, "打开失败: tcp://127.0.0.1:7000: 找不到主机 127.0.0.1, 请检查主机名或地址"},
      {INetConnection::ConnectFailure::TimedOut, "打开失败: tcp://127.0.0.1:7000: 连接超时, 2 秒内主机没有应答"},
  };
  for (const Case& c : cases) {
    // A fresh rig for each case keeps the monitor text and the clock of one failure out of the
    // next.
    NetRig net("tcp://127.0.0.1:7000");
    net.server.connect.failure = c.failure;
    const std::uint64_t before = net.rig.runtime.Now();
    net.LoadAndOpen();
    EXPECT_FALSE(net.core->Comm().PortOpen());
    EXPECT_NE(net.core->MonitorText().find(std::string(c.line) + "\r\n"), std::string::npos) << c.line;
    // Measured on the virtual clock. The timed-out case is the one that tests the bound, since the
    // scripted Connect moves the clock only then.
    EXPECT_LE(net.rig.runtime.Now() - before, NetSerialLib::kOpenBoundMs);
  }
}

TEST(NetworkPortConsole, RawTcpReplyInSegmentsIsOneReply) {
  NetRig net("tcp://127.0.0.1:7000");
  net.server.answer = [](const Bytes&) {
    const Bytes& r = kReadReply;
    // Cuts the seven bytes into 2, 3 and 2, arriving 10, 30 and 50 ms after the request. The 20 ms
    // gaps must not be taken for the end of the reply, as no piece passes the check alone.
    return std::vector<std::pair<std::uint64_t, Bytes>>{
        {10, Bytes(r.begin(), r.begin() + 2)}, {30, Bytes(r.begin() + 2, r.begin() + 5)}, {50, Bytes(r.begin() + 5, r.end())}};
  };
  net.LoadAndOpen();
  ASSERT_TRUE(net.core->Comm().PortOpen());
  // Taken after opening, so that the search below sees only what the command adds.
  const std::size_t from = net.core->MonitorText().size();
  net.core->CommandClicked(CommandId::Ch1Read);
  net.rig.runtime.AdvanceBy(1000);
  EXPECT_EQ(net.rig.view.Text(Control::PT_T1), "25.0");
  EXPECT_NE(net.MonitorAdded(from).find("接收: \r\n" + GetHEXString(kReadReply)), std::string::npos) << net.MonitorAdded(from);
}

TEST(NetworkPortConsole, ExtraAnswerTimeLengthensTheSilenceAndTheWait) {
  // The 200 ms belong to the port's description and must travel through the router to Comm; a port
  // described without extra time must report 0.
  NetRig net("tcp://127.0.0.1:7000", 200);
  net.LoadAndOpen();
  EXPECT_EQ(net.core->Comm().ExtraAnswerMs(), 200u);
  NetRig local("tcp://127.0.0.1:7000");
  local.LoadAndOpen();
  EXPECT_EQ(local.core->Comm().ExtraAnswerMs(), 0u);
}

TEST(NetworkPortConsole, LostConnectionIsAPulledAdapter) {
  NetRig net("tcp://127.0.0.1:7000");
  net.LoadAndOpen();
  ASSERT_TRUE(net.core->Comm().PortOpen());
  // Nothing announces the loss: no arrival callback is made, so the console learns of it from the
  // next write, which returns false.
  net.server.connected = false;  // the server closed, or the network went away
  const std::size_t from = net.core->MonitorText().size();
  net.core->CommandClicked(CommandId::Ch1Read);
  // rfind with start 0 matches only at the very beginning, so the failure line has to come first.
  // No send line may appear, since nothing was sent, and the failed write also closes the port.
  EXPECT_EQ(net.MonitorAdded(from).rfind("发送失败: 连接已断开 (tcp://127.0.0.1:7000)\r\n", 0), 0u) << net.MonitorAdded(from);
  EXPECT_EQ(net.MonitorAdded(from).find("发送: "), std::string::npos);
  EXPECT_FALSE(net.core->Comm().PortOpen());
}

// ser2net's answers to the opening and to the four settings, with `rateAnswer` for the rate.
std::vector<std::pair<std::uint64_t, Bytes>> Rfc2217Server(const Bytes& in, std::uint32_t rateAnswer, bool answerParity) {
  std::vector<std::pair<std::uint64_t, Bytes>> out;
  if (in.size() >= 3 && in[0] == telnet::kIac && in[1] == telnet::kWill && in[2] == telnet::kOptionComPort) {
    out.push_back({5, {telnet::kIac, telnet::kDo, telnet::kOptionComPort}});
  }
  // Any write that begins with a subnegotiation gets the answers to the four settings in one
  // segment, whatever values it asked for. That is how a case can make the server insist on
  // another rate.
  if (in.size() >= 4 && in[1] == telnet::kSb) {
    // Answer codes are the request codes plus 100, so 0x65 answers the rate request, code 1. The
    // rate goes high byte first: 9600 is 00 00 25 80. A 0xFF byte in it would need doubling, but
    // neither 9600 nor 19200 contains one.
    Bytes a = {0xFF, 0xFA, 0x2C, 0x65, static_cast<std::uint8_t>(rateAnswer >> 24), static_cast<std::uint8_t>(rateAnswer >> 16),
               static_cast<std::uint8_t>(rateAnswer >> 8), static_cast<std::uint8_t>(rateAnswer), 0xFF, 0xF0,
               0xFF, 0xFA, 0x2C, 0x66, 0x08, 0xFF, 0xF0};
    // Leaving out just this answer while the stop bits are still confirmed makes the client name
    // the parity as the missing setting, not merely report silence.
    if (answerParity) a.insert(a.end(), {0xFF, 0xFA, 0x2C, 0x67, 0x01, 0xFF, 0xF0});
    a.insert(a.end(), {0xFF, 0xFA, 0x2C, 0x68, 0x01, 0xFF, 0xF0});
    out.push_back({5, a});
  }
  return out;
}

TEST(NetworkPortConsole, Rfc2217OpenNegotiatesTheLineOrSaysWhichSettingFailed) {
  struct Case {
    const char* name;
    bool answersOpening;
    std::uint32_t rateAnswer;
    bool answerParity;
    const char* failure;  // nullptr: opens
  };
  const Case cases[] = {
      {"agreed", true, 9600, true, nullptr},
      {"never answers the negotiation", false, 9600, true,
       "打开失败: rfc2217://127.0.0.1:2217: 服务器没有回应 RFC 2217 协商 (COM-PORT-OPTION), 它可能不是 RFC 2217 服务器"},
      {"other rate", true, 19200, true, "打开失败: rfc2217://127.0.0.1:2217: 服务器不接受波特率 9600, 它使用的是 19200"},
      {"parity never confirmed", true, 9600, false,
       "打开失败: rfc2217://127.0.0.1:2217: 服务器没有确认校验设置 (无校验), 2 秒内没有回应"},
  };
  for (const Case& c : cases) {
    NetRig net("rfc2217://127.0.0.1:2217");
    net.server.answer = [&](const Bytes& in) {
      // The TCP connection succeeds but the server stays mute, as a plain TCP service would; the
      // open has to give up within its bound.
      if (!c.answersOpening) return std::vector<std::pair<std::uint64_t, Bytes>>{};
      // Negotiation starts with IAC, 0xFF, whereas a Modbus request starts with the slave address
      // and is eight bytes long, so the first byte tells the two apart.
      if (in.size() > 4 && in[0] != telnet::kIac) {  // data: the module's answer, 0xFF doubled
        return std::vector<std::pair<std::uint64_t, Bytes>>{{20, telnet::EscapeData(kReadReply)}};
      }
      return Rfc2217Server(in, c.rateAnswer, c.answerParity);
    };
    const std::uint64_t before = net.rig.runtime.Now();
    net.LoadAndOpen();
    EXPECT_LE(net.rig.runtime.Now() - before, NetSerialLib::kOpenBoundMs) << c.name;
    if (c.failure == nullptr) {
      ASSERT_TRUE(net.core->Comm().PortOpen()) << net.core->MonitorText();
      const Bytes rate = telnet::ComPortRequest(telnet::ComPortCommand::SetBaudRate, 9600);
      // The script answers 9600 without looking at the request, so a successful open does not
      // prove what was asked. The request is searched for anywhere in the received bytes because
      // other negotiation surrounds it.
      EXPECT_NE(std::search(net.server.received.begin(), net.server.received.end(), rate.begin(), rate.end()),
                net.server.received.end());
      net.core->CommandClicked(CommandId::Ch1Read);
      net.rig.runtime.AdvanceBy(1000);
      EXPECT_EQ(net.rig.view.Text(Control::PT_T1), "25.0");
    } else {
      EXPECT_FALSE(net.core->Comm().PortOpen()) << c.name;
      EXPECT_NE(net.core->MonitorText().find(std::string(c.failure) + "\r\n"), std::string::npos) << net.core->MonitorText();
    }
  }
}

TEST(NetworkPortConsole, GatewayAnswersBecomeTheModulesFramesOrStayUndecoded) {
  struct Case {
    const char* name;
    // The gateway's answer to the transaction id it was sent.
    std::function<Bytes(std::uint16_t)> answer;
    Bytes shown;  // what the monitor's 接收 line holds
    const char* field;
  };
  // The bytes passed in start with the unit address. The check is appended only because
  // FromLineFrame takes a serial frame; the Modbus TCP message it returns carries the transaction
  // id and a length instead.
  const auto adu = [](std::uint16_t tid, Bytes pdu) {
    return *mbap::FromLineFrame(AppendCheck(std::move(pdu)), tid);
  };
  // A valid answer is shown as the serial frame it stands for, check included. Anything else is
  // shown exactly as it arrived: the request has id 1, so the answer with t + 1 appears as the
  // message with id 2.
  const Case cases[] = {
      {"answer", [&](std::uint16_t t) { return adu(t, {0x01, 0x03, 0x02, 0x00, 0xFA}); }, kReadReply, "25.0"},
      {"exception", [&](std::uint16_t t) { return adu(t, {0x01, 0x83, 0x02}); }, AppendCheck({0x01, 0x83, 0x02}), " "},
      {"wrong transaction", [&](std::uint16_t t) { return adu(static_cast<std::uint16_t>(t + 1), {0x01, 0x03, 0x02, 0x00, 0xFA}); },
       adu(2, {0x01, 0x03, 0x02, 0x00, 0xFA}), " "},
      {"garbage", [](std::uint16_t) { return Bytes{0x48, 0x45, 0x4C, 0x4C, 0x4F, 0x21, 0x21}; },
       Bytes{0x48, 0x45, 0x4C, 0x4C, 0x4F, 0x21, 0x21}, " "},
      {"length beyond what came", [](std::uint16_t t) {
         // The length field promises nine bytes after it but only five follow, so the message
         // never completes. What did come is shown raw and decoded into nothing.
         return Bytes{static_cast<std::uint8_t>(t >> 8), static_cast<std::uint8_t>(t), 0, 0, 0, 9, 0x01, 0x03, 0x02, 0x00, 0xFA}; },
       Bytes{0x00, 0x01, 0, 0, 0, 9, 0x01, 0x03, 0x02, 0x00, 0xFA}, " "},
  };
  for (const Case& c : cases) {
    // A new rig for each case also restarts the transaction ids, which is why the expected request
    // and the shown bytes can count on id 1.
    NetRig net("modbus-tcp://127.0.0.1:1502");
    Bytes request;
    net.server.answer = [&](const Bytes& in) {
      // Kept for the comparison below; the script also needs the request, to answer with the id it
      // carries.
      request = in;
      return std::vector<std::pair<std::uint64_t, Bytes>>{{15, c.answer(mbap::TransactionOf(in))}};
    };
    net.rig.view.SetText(Control::Slaveaddr, "1");
    net.LoadAndOpen();
    ASSERT_TRUE(net.core->Comm().PortOpen());
    const std::size_t from = net.core->MonitorText().size();
    net.core->CommandClicked(CommandId::Ch1Read);
    net.rig.runtime.AdvanceBy(1500);
    // Transaction 1, protocol 0, length 6, then unit 1, function 3, register 0x0028 and a count of
    // 1. The length covers the six bytes from the unit on, and no check follows.
    EXPECT_EQ(request, (Bytes{0x00, 0x01, 0x00, 0x00, 0x00, 0x06, 0x01, 0x03, 0x00, 0x28, 0x00, 0x01})) << c.name;
    // A frame that fails its check shows as "接收(校验错误)", as on a serial line.
    EXPECT_NE(net.MonitorAdded(from).find(": \r\n" + GetHEXString(c.shown) + "\r\n"), std::string::npos)
        << c.name << "\n" << net.MonitorAdded(from);
    // A single space is what the field holds while nothing has been decoded into it.
    EXPECT_EQ(net.rig.view.Text(Control::PT_T1), c.field) << c.name;
  }
}

// An RFC 2217 server that accepts the option and confirms every setting as asked.
std::vector<std::pair<std::uint64_t, Bytes>> AgreeingRfc2217Server(const Bytes& in) {
  Bytes out;
  if (in.size() >= 3 && in[0] == telnet::kIac && in[1] == telnet::kWill && in[2] == telnet::kOptionComPort) {
    out = {telnet::kIac, telnet::kDo, telnet::kOptionComPort};
  }
  // One write may carry several subnegotiations, so the whole of it is searched and each one found
  // adds its own confirmation.
  for (std::size_t i = 0; i + 3 < in.size(); ++i) {
    if (in[i] != telnet::kIac || in[i + 1] != telnet::kSb || in[i + 2] != telnet::kOptionComPort) continue;
    // Starts after IAC, SB, the option and the command code, then looks for the closing IAC SE.
    std::size_t end = i + 4;
    while (end + 1 < in.size() && !(in[end] == telnet::kIac && in[end + 1] == telnet::kSe)) ++end;
    out.insert(out.end(), in.begin() + static_cast<std::ptrdiff_t>(i), in.begin() + static_cast<std::ptrdiff_t>(end) + 2);
    // The request is echoed with only its command changed. For FF FA 2C 03 01 FF F0, i is 0 and
    // end is 5, so seven bytes were copied; size - 7 + 3 is the command's place in the copy, and 3
    // becomes 0x67.
    out[out.size() - (end + 2 - i) + 3] = static_cast<std::uint8_t>(in[i + 3] + telnet::kServerAnswerOffset);
  }
  // Plain data, such as the scan's Modbus requests, gets no answer, which is why the scan ends in
  // a communication timeout at each rate.
  if (out.empty()) return {};
  return {{5, out}};
}

// By the same rules among ports 1..16, where the map may number network ports too: port 1 raw
// TCP, port 2 a gateway, port 3 RFC 2217; then the ports from the settings, from 101.
TEST(NetworkPortConsole, ScanTriesRfc2217AtEveryRateRawTcpOnceAndNoGateway) {
  NetRig net("tcp://127.0.0.1:7000");
  net.rig.ports.described[2] = {"modbus-tcp://127.0.0.1:1502", "网络端口", 0};
  net.rig.ports.described[3] = {"rfc2217://127.0.0.1:2218", "网络端口", 0};
  // These become ports 101 to 103, and the gateway without a port number is listed with 502. The
  // one scripted server stands behind all the URLs.
  net.StoreNetworkPorts({"rfc2217://127.0.0.1:2217", "tcp://127.0.0.1:4001", "modbus-tcp://127.0.0.1"});
  net.server.answer = AgreeingRfc2217Server;
  net.Load();
  net.rig.view.SetListIndex(Control::Combt, kRatePosition9600);
  net.core->ScanClicked();
  // The limit is ten minutes of virtual time, since trying every rate on two RFC 2217 ports means
  // many timeouts in a row.
  ASSERT_TRUE(net.rig.runtime.RunUntil([&] { return net.core->MonitorText().find("检测完成!") != std::string::npos; }, 600000));
  const std::string& monitor = net.core->MonitorText();
  const auto count = [&](const std::string& text) {
    std::size_t n = 0;
    for (std::size_t at = monitor.find(text); at != std::string::npos; at = monitor.find(text, at + 1)) ++n;
    return n;
  };
  for (const char* rfc2217 : {"rfc2217://127.0.0.1:2217", "rfc2217://127.0.0.1:2218"}) {
    // The rate has to be tried once per entry of ScanRates on the RFC 2217 ports, because there
    // the client sets the remote line's rate.
    EXPECT_EQ(count(std::string("开始检测: ") + rfc2217 + ", 波特率 = "), ScanRates().size()) << rfc2217;
    EXPECT_EQ(count(std::string("完成检测: ") + rfc2217 + ", 波特率 = 9600, 通讯超时"), 1u) << rfc2217;
  }
  for (const char* raw : {"tcp://127.0.0.1:7000", "tcp://127.0.0.1:4001"}) {
    // Raw TCP offers no way to change the remote rate, so further attempts would only repeat the
    // first. The first count allows a single attempt and the second shows that it is reported at
    // 9600.
    EXPECT_EQ(count(std::string("开始检测: ") + raw + ", 波特率 = "), 1u) << raw;
    EXPECT_EQ(count(std::string("开始检测: ") + raw + ", 波特率 = 9600\r\n"), 1u) << raw;
  }
  for (const char* gateway : {"modbus-tcp://127.0.0.1:502", "modbus-tcp://127.0.0.1:1502"}) {
    EXPECT_EQ(count(gateway), 1u) << gateway << ": named once, in the line that says gateways are not scanned";
  }
  EXPECT_EQ(count("自动查找不检测 Modbus TCP 网关"), 1u);
  // Ports 1 to 16 must be done before those from the settings. If COM-16 were never mentioned,
  // find would return npos, the largest value, and the comparison would fail as well.
  EXPECT_LT(monitor.find("COM-16"), monitor.find("rfc2217://127.0.0.1:2217, 波特率"));
}

}  // namespace
}  // namespace tqm
