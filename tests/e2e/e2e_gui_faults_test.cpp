// Fault scenarios on the real window over real pseudo-terminals: a line hung up mid reply, an
// adapter that vanishes and comes back, garbage floods, replies cut at the silence edge, two
// modules answering at once, a damaged or unwritable settings store, long runs and a monitor of
// 100,000 lines. After each fault the window must still read and decode a normal reply, its
// event loop must never have stood still longer than a write may block it, and what the user
// had (monitor text, stored settings) must still be there.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/fs.h>
#endif

#include <QEventLoop>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <array>
#include <cstdio>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include "codec/frame.h"
#include "console/commands.h"
#include "console/list_entries.h"
#include "gui/frm_main.h"
#include "gui/monitor_view.h"
#include "serial/qt/qt_runtime.h"
#include "serial/qt/qt_serial_lib.h"
#include "tests/e2e/fault_rig.h"
#include "tests/gui/support/module_window.h"
#include "tests/support/pty_pair.h"

namespace tqm::test {
namespace {

constexpr int kPort = 1;  // the one port the map names: COM1, list position 0
constexpr int kRate9600 = kRatePosition9600;
constexpr int kRate115200 = ModuleRatePosition(115200);
// The longest a handler may hold the loop is one write on a dead line (512 ms); anything near a
// second is a hang.
constexpr qint64 kLoopBoundMs = 1000;
constexpr std::size_t kRequestBytes = 8;

const std::vector<std::string> kTemps{"--temps", "21.5,-3.2,19.8,100,0,-40"};
constexpr std::array<std::int16_t, 6> kTenths{215, -32, 198, 1000, 0, -400};
constexpr std::array<const char*, 6> kShown{"21.5", "-3.2", "19.8", "100.0", "0.0", "-40.0"};
constexpr std::array<const char*, 6> kFields{"PT_T1", "PT_T2", "PT_T3", "PT_T4", "PT_T5", "PT_T6"};
constexpr std::array<CommandId, 6> kChannelReads{CommandId::Ch1Read, CommandId::Ch2Read,
                                                 CommandId::Ch3Read, CommandId::Ch4Read,
                                                 CommandId::Ch5Read, CommandId::Ch6Read};

void AppendWord(Bytes& frame, std::int16_t value) {
  frame.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(value) >> 8));
  frame.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

Bytes ChannelReply(std::int16_t tenths) {
  Bytes reply{0x01, 0x03, 0x02};
  AppendWord(reply, tenths);
  return AppendCheck(reply);
}

Bytes AllTemperaturesReply() {
  Bytes reply{0x01, 0x03, 0x0C};
  for (std::int16_t tenths : kTenths) AppendWord(reply, tenths);
  return AppendCheck(reply);
}

int Occurrences(const std::string& text, const std::string& needle) {
  int count = 0;
  for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++count;
  return count;
}

// The far end of a pty played on its own thread. The test waits for it on the event loop, so
// the window keeps reading while the peer waits for the window.
class Peer {
 public:
  explicit Peer(std::function<void()> play)
      : thread_([this, play = std::move(play)] {
          play();
          done_ = true;
        }) {}
  ~Peer() { Finish(); }
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;

  bool Finish() {
    const bool finished = QTest::qWaitFor([this] { return done_.load(); }, 4 * kPatienceMs);
    if (finished && thread_.joinable()) thread_.join();
    return finished;
  }

 private:
  std::atomic<bool> done_{false};
  std::thread thread_;
};

// A module on the pty that answers the next request with `answer` (raw bytes, any shape).
std::unique_ptr<Peer> AnswerNextRequest(PtyPair& pty, Bytes answer) {
  return std::make_unique<Peer>([&pty, answer = std::move(answer)] {
    if (pty.ReadMaster(kRequestBytes, kPatienceMs).size() == kRequestBytes) pty.WriteMaster(answer);
  });
}

// Writes without blocking, so the peer can stop at once; returns the bytes the pty took.
std::size_t OfferBytes(int fd, const Bytes& bytes) {
  pollfd room{fd, POLLOUT, 0};
  if (::poll(&room, 1, 10) <= 0) return 0;
  const ssize_t n = ::write(fd, bytes.data(), bytes.size());
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

Bytes RandomBytes(std::size_t count, std::mt19937& rng) {
  Bytes bytes(count);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
  return bytes;
}

// Qt's event loop and timers with the window's clock run `scale` times faster: every interval
// the core sets passes in 1/scale of its time (at least 1 ms of real time), and the millisecond
// tick counts scale times faster. It also knows the timers it made, so the test can watch the
// window's own ticks. Everything else (the pty, Qt's serial port, the event loop, the decoder,
// the virtual module) runs as it would.
class ScaledClock : public IRuntime {
 public:
  explicit ScaledClock(std::int64_t scale = 1) : scale_(scale) { clock_.start(); }
  std::unique_ptr<ITimer> CreateTimer() override {
    return std::make_unique<Timer>(*this, real_.CreateTimer());
  }
  std::uint32_t TickCount() override {
    return static_cast<std::uint32_t>(clock_.nsecsElapsed() * scale_ / 1'000'000);
  }
  void ProcessPendingEvents() override { real_.ProcessPendingEvents(); }

  // The live timer whose interval is `ms` (as the core set it), or null.
  ITimer* TimerAt(std::uint32_t ms) const {
    for (ITimer* t : *timers_) {
      if (t->Interval() == ms) return t;
    }
    return nullptr;
  }

 private:
  class Timer : public ITimer {
   public:
    Timer(ScaledClock& clock, std::unique_ptr<ITimer> real)
        : scale_(static_cast<std::uint32_t>(clock.scale_)), timers_(clock.timers_), real_(std::move(real)) {
      forward_ = real_->Tick.Subscribe([this] { Tick.Raise(); });
      timers_->push_back(this);
    }
    ~Timer() override { std::erase(*timers_, this); }
    void Start() override { real_->Start(); }
    void Stop() override { real_->Stop(); }
    void SetInterval(std::uint32_t ms) override {
      interval_ = ms;
      real_->SetInterval(ms == 0 ? 0 : std::max<std::uint32_t>(1, (ms + scale_ / 2) / scale_));
    }
    std::uint32_t Interval() const override { return interval_; }
    bool IsRunning() const override { return real_->IsRunning(); }

   private:
    std::uint32_t scale_;
    std::shared_ptr<std::vector<ITimer*>> timers_;
    std::unique_ptr<ITimer> real_;
    std::uint32_t interval_ = 0;
    Subscription forward_;
  };

  std::int64_t scale_;
  QtRuntime real_;
  QElapsedTimer clock_;
  std::shared_ptr<std::vector<ITimer*>> timers_ = std::make_shared<std::vector<ITimer*>>();
};

// The window on the production adapters, COM1 being a link the test points at a device.
class WindowUnderFault : public ModuleWindow {
 protected:
  WindowUnderFault() { lib_ = std::make_unique<QtSerialLib>(PortMap({{kPort, link_.Path(), "test line"}})); }

  // A window from scratch, as when the program starts again; the previous one goes first, as it
  // holds the port.
  frmMain& Load(ScaledClock& runtime) {
    decodeWatch_.Reset();
    pollWatch_.Reset();
    Show(*lib_, runtime);
    // The window's reply timer and poll timer, by the intervals its load gives them.
    timer1_ = runtime.TimerAt(ConsoleCore::kReplyDelayMs);
    ITimer* poll = runtime.TimerAt(cComm::kPollMs);
    EXPECT_NE(timer1_, nullptr);
    EXPECT_NE(poll, nullptr);
    if (timer1_ == nullptr || poll == nullptr) return *window_;
    // Runs after the window's own tick handler; a decode takes every byte gathered.
    decodeWatch_ = timer1_->Tick.Subscribe([this] {
      if (Core().Comm().DataLen() == 0) ++decodes_;
    });
    pollWatch_ = poll->Tick.Subscribe(
        [this] { mostHeld_ = std::max(mostHeld_, Core().Comm().DataLen()); });
    Type("Slaveaddr", "1");
    return *window_;
  }
  frmMain& Load() { return Load(clock_); }

  void Open(int ratePosition = kRate9600) {
    Choose("Combt", ratePosition);
    Click("cmdOpenPort");
  }

  // Loaded and connected to `device`, with one good read behind it so the monitor holds lines.
  // `peer` is the pty whose master plays the module, when no virtual module serves `device`.
  void StartOn(const std::string& device, PtyPair* peer = nullptr) {
    ASSERT_TRUE(link_.PointAt(device));
    Load();
    Open();
    ASSERT_TRUE(Core().Comm().PortOpen());
    const auto module = peer != nullptr ? AnswerNextRequest(*peer, ChannelReply(215)) : nullptr;
    ASSERT_EQ(ReadChannel1(), "21.5");
    NoteWhatTheUserHas();
  }
  // Started on the fixture's pty, whose master plays the module.
  void StartOnPeer() {
    ASSERT_TRUE(pty_.ok());
    ASSERT_NO_FATAL_FAILURE(StartOn(pty_.SlavePath(), &pty_));
  }

  // The monitor as it stands, to be kept; the event loop is watched from now on.
  void NoteWhatTheUserHas() {
    monitorBefore_ = Monitor();
    receivedBefore_ = Received();
    probe_.emplace();
  }

  // One CH1 read through the window: the field's text once the reply timer has decoded.
  std::string ReadChannel1() {
    const int before = decodes_;
    Click("cmdCh1Read");
    if (!WaitForDecodeAfter(before)) return "(no decode)";
    return Field("PT_T1");
  }

  bool WaitForDecodeAfter(int before, int patienceMs = kPatienceMs) {
    return QTest::qWaitFor([&] { return decodes_ > before; }, patienceMs);
  }

  // The window works, and everything the user had is still there.
  void ExpectUnharmed() {
    EXPECT_EQ(ReadChannel1(), "21.5");
    EXPECT_TRUE(Monitor().starts_with(monitorBefore_)) << "monitor lost its earlier lines";
    EXPECT_EQ(QtSettingsStore(iniPath_).Read("Config", "ComPort"), "0");
    EXPECT_EQ(QtSettingsStore(iniPath_).Read("Config", "Baudrate"), std::to_string(kRate9600));
    ASSERT_TRUE(probe_.has_value());
    EXPECT_LT(probe_->LongestGapMs(), kLoopBoundMs);
    EXPECT_TRUE(messages_.shown.empty()) << messages_.shown.front().text;
  }

  std::string Field(const char* name) const { return Edit(name)->text().toStdString(); }
  ConsoleCore& Core() { return window_->Core(); }
  const std::string& Monitor() { return Core().MonitorText(); }
  int Received() { return Occurrences(Monitor(), "接收: "); }

  PtyPair pty_;
  DeviceLink link_;
  ScaledClock clock_;
  // The window's clock 100 times faster, for long runs: its 100 ms of silence pass in 1 ms.
  ScaledClock fastClock_{100};
  ITimer* timer1_ = nullptr;
  int decodes_ = 0;
  std::int32_t mostHeld_ = 0;
  std::string monitorBefore_;
  int receivedBefore_ = 0;
  std::optional<LoopProbe> probe_;
  Subscription decodeWatch_;
  Subscription pollWatch_;
};

// --- The line goes away -------------------------------------------------------------------

// The far end hangs up once the window has taken part of a reply, or all of it.
TEST_F(WindowUnderFault, PeerHangsUpDuringOrRightAfterAReply) {
  SimProcess standby(kTemps);  // the module plugged in afterwards
  ASSERT_TRUE(standby.ok());
  const Bytes reply = ChannelReply(215);
  struct Case {
    const char* name;
    std::size_t sent;   // bytes of the reply before the hang-up
    const char* field;  // PT_T1 afterwards
    int logged;         // reply lines added to the monitor
  };
  const Case cases[] = {
      {"in the middle of the reply", 3, " ", 0},  // refused by its check
      {"right after the whole reply", reply.size(), "21.5", 1},  // the answer had come
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    ASSERT_NO_FATAL_FAILURE(StartOn(pty.SlavePath(), &pty));

    const int before = decodes_;
    Peer hangUp([&] {
      if (pty.ReadMaster(kRequestBytes, kPatienceMs).size() != kRequestBytes) return;
      pty.WriteMaster(Bytes(reply.begin(), reply.begin() + static_cast<std::ptrdiff_t>(c.sent)));
      WaitUntilTaken(pty);
      pty.CloseMaster();
    });
    Click("cmdCh1Read");
    ASSERT_TRUE(hangUp.Finish());
    EXPECT_TRUE(WaitForDecodeAfter(before));
    EXPECT_EQ(Field("PT_T1"), c.field);
    EXPECT_EQ(Received(), receivedBefore_ + c.logged);

    ASSERT_TRUE(link_.PointAt(standby.PtyPath()));
    Click("cmdClosePort");
    Click("cmdOpenPort");
    ASSERT_TRUE(Core().Comm().PortOpen());
    ExpectUnharmed();
  }
}

TEST_F(WindowUnderFault, DeviceVanishesWhileOpenThenReopensOnceItIsBack) {
  SimProcess first(kTemps);
  SimProcess second(kTemps);
  ASSERT_TRUE(first.ok() && second.ok());
  ASSERT_NO_FATAL_FAILURE(StartOn(first.PtyPath()));

  first.Stop();  // the adapter is pulled while the port is open
  // Its device node goes with it. (The old pty's number may be handed to another program's new
  // pty at any moment, so the link must not keep naming it.)
  ASSERT_TRUE(link_.PointAt((link_.Dir() + "/unplugged").toStdString()));
  Click("cmdCh1Read");  // the user goes on working: the frame goes nowhere, nothing blocks
  const std::string request = GetHEXString(*BuildFrame("01 03 00 28 00 01"));
  EXPECT_TRUE(Monitor().ends_with("\r\n发送失败: 串口已断开 (COM1)\r\n" + request + "\r\n"))
      << Monitor().substr(monitorBefore_.size());
  EXPECT_FALSE(Core().Comm().PortOpen());  // the panel shows it closed
  EXPECT_TRUE(Find("cmdOpenPort")->isEnabled());
  EXPECT_FALSE(Find("cmdClosePort")->isEnabled());
  const double cpuBefore = ProcessCpuMs();
  QElapsedTimer gone;
  gone.start();
  QTest::qWait(2000);
  const double cpuShare = (ProcessCpuMs() - cpuBefore) / static_cast<double>(gone.elapsed());
  EXPECT_LT(cpuShare, 0.2) << "the window spins while the device is gone";

  // Still gone: reopening fails without a message box, the monitor says why, the panel stays
  // closed.
  Click("cmdOpenPort");
  EXPECT_FALSE(Core().Comm().PortOpen());
  EXPECT_TRUE(Find("cmdOpenPort")->isEnabled());
  EXPECT_TRUE(Monitor().ends_with("\r\n打开失败: COM1 (" + link_.Path() +
                                  "): 找不到该串口, 请检查设备是否已连接\r\n"));

  ASSERT_TRUE(link_.PointAt(second.PtyPath()));  // plugged back in
  Click("cmdOpenPort");
  ASSERT_TRUE(Core().Comm().PortOpen());
  ExpectUnharmed();
}

TEST_F(WindowUnderFault, OpeningAPortAnotherProgramHoldsSaysSoInTheMonitor) {
  SimProcess sim(kTemps);
  ASSERT_TRUE(sim.ok());
  ASSERT_TRUE(link_.PointAt(sim.PtyPath()));
  Load();
  QtSerialLib otherProgram(PortMap({{kPort, link_.Path(), ""}}));
  ASSERT_EQ(otherProgram.sio_open(kPort), sio::kOk);
  NoteWhatTheUserHas();
  Open();
  EXPECT_FALSE(Core().Comm().PortOpen());
  EXPECT_EQ(Monitor().substr(monitorBefore_.size()),
            "打开失败: COM1 (" + link_.Path() + "): 串口已被其他程序占用, 请先关闭占用它的程序\r\n");
  EXPECT_TRUE(messages_.shown.empty());

  otherProgram.sio_close(kPort);
  Click("cmdOpenPort");
  ASSERT_TRUE(Core().Comm().PortOpen());
  ExpectUnharmed();
}

// --- Too much arrives -----------------------------------------------------------------------

TEST_F(WindowUnderFault, GarbageFloodAtFullSpeedForTenSeconds) {
  ASSERT_NO_FATAL_FAILURE(StartOnPeer());

  const int before = decodes_;
  std::atomic<bool> stop{false};
  std::size_t offered = 0;
  ASSERT_EQ(::fcntl(pty_.MasterFd(), F_SETFL, O_NONBLOCK), 0);
  Peer flood([&] {
    std::mt19937 rng(7);
    while (!stop) offered += OfferBytes(pty_.MasterFd(), RandomBytes(4096, rng));
  });
  QTest::qWait(10000);
  stop = true;
  ASSERT_TRUE(flood.Finish());
  ASSERT_EQ(::fcntl(pty_.MasterFd(), F_SETFL, 0), 0);
  // The line never fell silent during the flood; what the buffer could hold is decoded once,
  // after the backlog has drained, and refused.
  EXPECT_EQ(decodes_, before);
  EXPECT_TRUE(WaitForDecodeAfter(before, 30000));
  EXPECT_GT(offered, 10 * cComm::kRxCapacity);
  EXPECT_EQ(mostHeld_, static_cast<std::int32_t>(cComm::kRxCapacity));
  EXPECT_EQ(Received(), receivedBefore_);

  const auto module = AnswerNextRequest(pty_, ChannelReply(215));
  ExpectUnharmed();
}

TEST_F(WindowUnderFault, MoreThanTheBufferHoldsBeforeOneDecode) {
  ASSERT_NO_FATAL_FAILURE(StartOnPeer());

  // 30,000 bytes of noise and then the real reply, without a pause the channel could end on.
  std::mt19937 rng(11);
  Bytes burst = RandomBytes(30000, rng);
  const Bytes reply = ChannelReply(215);
  burst.insert(burst.end(), reply.begin(), reply.end());
  const int before = decodes_;
  {
    const auto module = AnswerNextRequest(pty_, burst);
    Click("cmdCh1Read");
  }
  ASSERT_TRUE(WaitForDecodeAfter(before));
  EXPECT_EQ(mostHeld_, static_cast<std::int32_t>(cComm::kRxCapacity));
  EXPECT_EQ(Field("PT_T1"), " ");  // no value read out of noise
  EXPECT_EQ(Received(), receivedBefore_);

  const auto module = AnswerNextRequest(pty_, ChannelReply(215));
  ExpectUnharmed();
  EXPECT_EQ(decodes_, before + 2);  // the burst gave one decode, not several
}

// --- Replies that are not one clean frame --------------------------------------------------

TEST_F(WindowUnderFault, ReplyInManyPiecesAtTheEdgeOfTheSilence) {
  ASSERT_NO_FATAL_FAILURE(StartOnPeer());

  // Gaps just under, at and just over the 100 ms that end a reply, and a pause long enough to
  // end it for sure followed by a slow trickle: pieces closer than the reply timer form one reply,
  // whatever the channel made of each gap.
  struct Shape {
    const char* name;
    int firstGapMs;  // before the second byte
    int gapMs;       // before every later byte
  };
  const Shape shapes[] = {
      {"80 ms apart", 80, 80},
      {"100 ms apart", 100, 100},
      {"120 ms apart", 120, 120},
      {"150 ms apart", 150, 150},
      {"a pause that ends the reply, then 90 ms apart", 210, 90},
  };
  const Bytes reply = AllTemperaturesReply();
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    const int receivedBefore = Received();
    Peer trickle([&] {
      if (pty_.ReadMaster(kRequestBytes, kPatienceMs).size() != kRequestBytes) return;
      for (std::size_t i = 0; i < reply.size(); ++i) {
        if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(i == 1 ? shape.firstGapMs : shape.gapMs));
        pty_.WriteMaster({reply[i]});
      }
    });
    Click("cmdAllTempsRead");
    ASSERT_TRUE(trickle.Finish());
    // A decode of a fragment would have taken bytes away from the whole reply.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Received() > receivedBefore; }, kPatienceMs));
    EXPECT_TRUE(Monitor().ends_with("接收: \r\n" + GetHEXString(reply) + "\r\n"));
    for (std::size_t ch = 0; ch < kFields.size(); ++ch) EXPECT_EQ(Field(kFields[ch]), kShown[ch]);
  }
  const auto module = AnswerNextRequest(pty_, ChannelReply(215));
  ExpectUnharmed();
}

// Two modules at the same station answer one request; what the line carries is both mixed.
TEST_F(WindowUnderFault, TwoModulesAnswerTheSameRequest) {
  ASSERT_NO_FATAL_FAILURE(StartOnPeer());

  const Bytes a = ChannelReply(215);
  const Bytes b = ChannelReply(300);
  const auto mixed = [&](std::size_t headStart) {  // b starts `headStart` bytes after a
    Bytes line;
    for (std::size_t i = 0; line.size() < a.size() + b.size(); ++i) {
      if (i < a.size()) line.push_back(a[i]);
      if (i >= headStart && i - headStart < b.size()) line.push_back(b[i - headStart]);
    }
    return line;
  };
  const std::pair<const char*, Bytes> collisions[] = {
      {"byte by byte", mixed(0)},
      {"second starts three bytes in", mixed(3)},
      {"back to back", mixed(a.size())},
  };
  for (const auto& [name, line] : collisions) {
    SCOPED_TRACE(name);
    const int before = decodes_;
    {
      const auto modules = AnswerNextRequest(pty_, line);
      Click("cmdCh1Read");
    }
    ASSERT_TRUE(WaitForDecodeAfter(before));
    EXPECT_EQ(Field("PT_T1"), " ");  // neither module's value, nor a value made of both
    EXPECT_EQ(Received(), receivedBefore_);
  }
  const auto module = AnswerNextRequest(pty_, ChannelReply(215));
  ExpectUnharmed();
}

// --- The settings store --------------------------------------------------------------------

void WriteFile(const QString& path, const QByteArray& content) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(content);
}

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(WindowUnderFault, CorruptedStoredValuesLoadAsDefaultsAndAreWrittenAnew) {
  SimProcess sim(kTemps);
  ASSERT_TRUE(sim.ok());
  ASSERT_TRUE(link_.PointAt(sim.PtyPath()));
  struct Case {
    const char* name;
    QByteArray ini;
    int port;  // list positions selected at load, -1 for none
    int rate;
  };
  const Case cases[] = {
      // A port stored last that is gone, or unreadable, selects none; a rate that is no position
      // the first.
      {"not numbers", "[Config]\nComPort=abc\nBaudrate=x7\n", -1, 0},
      {"positions the lists lack", "[Config]\nComPort=3\nBaudrate=12\n", -1, 0},
      {"negative", "[Config]\nComPort=-1\nBaudrate=-2147483648\n", -1, 0},
      {"a rate where its position belongs", "[Config]\nComPort=0\nBaudrate=9600\n", 0, 0},
      {"too large for a number", "[Config]\nComPort=99999999999999999999\nBaudrate=5\n", -1, 5},
      {"a list instead of a value", "[Config]\nComPort=0, 0\nBaudrate=5,6\n", -1, 0},
      {"typed values", "[Config]\nComPort=@Rect(1 2 3 4)\nBaudrate=@Variant(\\0\\0\\0\\x7f\\0\\xff)\n",
       -1, 0},
      {"binary junk", QByteArray("\x00\xff\xfe[Conf\x01ig\n=\x02\n\x7f", 16), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(iniPath_, c.ini);
    Load();
    EXPECT_EQ(List("ComboPort")->currentIndex(), c.port);
    EXPECT_EQ(List("Combt")->currentIndex(), c.rate);
    List("ComboPort")->setCurrentIndex(0);
    Open(kRate9600);
    ASSERT_TRUE(Core().Comm().PortOpen());
    EXPECT_EQ(ReadChannel1(), "21.5");
    EXPECT_TRUE(messages_.shown.empty());
    window_.reset();
    // The damage is gone: the next start finds the user's last choice.
    EXPECT_EQ(QtSettingsStore(iniPath_).Read("Config", "ComPort"), "0");
    EXPECT_EQ(QtSettingsStore(iniPath_).Read("Config", "Baudrate"), std::to_string(kRate9600));
  }
}

// Makes a directory unwritable for whoever runs the test: a mode without write permission and,
// for root, whom modes do not stop, the file system's immutable flag.
class ReadOnlyDir {
 public:
  explicit ReadOnlyDir(const QString& path) : path_(path.toStdString()) {
    ok_ = ::chmod(path_.c_str(), 0555) == 0 && (::geteuid() != 0 || SetImmutable(true));
  }
  ~ReadOnlyDir() {
    if (::geteuid() == 0) SetImmutable(false);
    ::chmod(path_.c_str(), 0755);
  }
  ReadOnlyDir(const ReadOnlyDir&) = delete;
  ReadOnlyDir& operator=(const ReadOnlyDir&) = delete;
  bool ok() const { return ok_; }

 private:
  bool SetImmutable([[maybe_unused]] bool on) {
#ifdef __linux__
    const int fd = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
      flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
      done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
#else
    return false;
#endif
  }
  std::string path_;
  bool ok_ = false;
};

TEST_F(WindowUnderFault, UnwritableSettingsLocationKeepsTheToolWorkingAndTheOldFile) {
  SimProcess sim(kTemps);
  ASSERT_TRUE(sim.ok());
  WriteFile(iniPath_, "[Config]\nComPort=0\nBaudrate=5\n");
  const QByteArray stored = ReadFile(iniPath_);
  ReadOnlyDir readOnly(dir_.path());
  if (!readOnly.ok() || QFile(dir_.filePath(QStringLiteral("probe"))).open(QIODevice::WriteOnly)) {
    GTEST_SKIP() << "cannot make a directory unwritable here";
  }

  ASSERT_TRUE(link_.PointAt(sim.PtyPath()));
  Load();
  EXPECT_EQ(List("ComboPort")->currentIndex(), 0);
  EXPECT_EQ(List("Combt")->currentIndex(), kRate9600);
  NoteWhatTheUserHas();
  Click("cmdOpenPort");  // stores both settings, which the location refuses
  ASSERT_TRUE(Core().Comm().PortOpen());
  EXPECT_FALSE(settings_->LastWriteOk());
  EXPECT_EQ(ReadFile(iniPath_), stored);  // the old file is neither emptied nor half written
  ExpectUnharmed();
}

// --- Long runs -----------------------------------------------------------------------------

TEST_F(WindowUnderFault, TenThousandRequestsWithoutAMissedOrWrongReply) {
  // Each answer in one write: on the fast clock 100 ms of silence are 1 ms of real time, so a
  // scheduling stall between two paced bytes on a busy machine would end the reply early.
  SimProcess sim({kTemps[0], kTemps[1], "--rate", "115200", "--response-delay-ms", "0", "--no-pacing"});
  ASSERT_TRUE(sim.ok());
  ASSERT_TRUE(link_.PointAt(sim.PtyPath()));
  Load(fastClock_);
  Open(kRate115200);
  ASSERT_TRUE(Core().Comm().PortOpen());
  LoopProbe probe;

  constexpr int kCycles = 10000;
  int sent = 0;
  int right = 0;
  int wrong = 0;
  int missed = 0;
  int stillArriving = 0;  // reply timer ticks that found a reply not yet complete
  QEventLoop loop;
  QTimer watchdog;  // a reply that never comes must not stop the run
  watchdog.setSingleShot(true);
  watchdog.setInterval(1000);
  const auto sendNext = [&] {
    if (sent == kCycles) return loop.quit();
    Core().CommandClicked(kChannelReads[static_cast<std::size_t>(sent % 6)]);
    ++sent;
    watchdog.start();
  };
  QObject::connect(&watchdog, &QTimer::timeout, [&] {
    ++missed;
    sendNext();
  });
  const Subscription check = timer1_->Tick.Subscribe([&] {
    if (Core().Comm().DataLen() != 0) {  // the reply was still arriving: decoded later
      ++stillArriving;
      return;
    }
    watchdog.stop();
    const auto channel = static_cast<std::size_t>((sent - 1) % 6);
    ++(Field(kFields[channel]) == kShown[channel] ? right : wrong);
    QTimer::singleShot(0, sendNext);
  });
  QTimer::singleShot(300000, &loop, &QEventLoop::quit);  // a last resort only
  QElapsedTimer run;
  run.start();
  QTimer::singleShot(0, sendNext);
  loop.exec();

  std::printf("[ measure  ] %d cycles in %lld ms, %d reply timer ticks before a reply was whole, "
              "longest loop gap %lld ms\n", sent, static_cast<long long>(run.elapsed()), stillArriving,
              static_cast<long long>(probe.LongestGapMs()));
  EXPECT_EQ(sent, kCycles);
  EXPECT_EQ(right, kCycles);
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(missed, 0);
  EXPECT_EQ(Received(), kCycles);
  EXPECT_EQ(Occurrences(Monitor(), "发送: "), kCycles);
  EXPECT_LT(probe.LongestGapMs(), kLoopBoundMs);
}

TEST_F(WindowUnderFault, MonitorOf100000LinesStillAppendsAndScrolls) {
  SimProcess sim(kTemps);
  ASSERT_TRUE(sim.ok());
  ASSERT_TRUE(link_.PointAt(sim.PtyPath()));
  Load();
  Open();
  ASSERT_TRUE(Core().Comm().PortOpen());
  constexpr int kLines = 100000;
  const std::string line = "发送: " + GetHEXString(AppendCheck({0x01, 0x03, 0x00, 0x28, 0x00, 0x01}));
  for (int i = 0; i < kLines; ++i) Core().AppendMonitor(line);
  auto* monitor = Find<MonitorView>("txtMonitor");
  QScrollBar* bar = monitor->verticalScrollBar();
  bar->setValue(0);  // the user scrolled back to the first lines
  NoteWhatTheUserHas();

  ExpectUnharmed();
  const std::string reply = GetHEXString(ChannelReply(215));
  EXPECT_TRUE(Monitor().ends_with("接收: \r\n" + reply + "\r\n"));
  EXPECT_TRUE(monitor->ShownText().endsWith(QString::fromStdString("接收: \n" + reply + "\n")));
  EXPECT_EQ(monitor->LineCount(), 2 + kLines + 4 + 1);  // and the empty last line
  EXPECT_TRUE(monitor->CaretAtEnd());
  EXPECT_GT(bar->maximum(), 0);
  EXPECT_EQ(bar->value(), bar->maximum());
  EXPECT_TRUE(monitor->viewport()->rect().intersects(monitor->CaretRect()));
}

}  // namespace
}  // namespace tqm::test
