// How closely the real window keeps the reply timing it promises: a module's answer is complete
// 150 ms (three 50 ms polls) after the poll that read its last bytes, and the field is filled
// 300 ms after that. The window runs offscreen on Qt's event loop with the production adapters;
// the module answers on a pseudo-terminal from a thread of this process.
//
// Why our own peer thread rather than the virtual module's process: the delay starts at the
// reply's last byte, and only the side that writes it knows when that was. The peer answers with
// the virtual module's own register model and responder, paced at 9600 bit/s as the virtual
// module's line is, and stamps the write of the last byte on the same monotonic clock the window
// thread stamps with. (The virtual module's log is stamped before its paced bytes go out, and
// in whole milliseconds.)
//
// Prints one JSON object of delays in milliseconds; the exit status is 1 when a request went
// unanswered, a field showed the wrong value or a message box appeared.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "console/list_entries.h"
#include "gui/frm_main.h"
#include "serial/qt/port_map.h"
#include "serial/qt/qt_runtime.h"
#include "serial/qt/qt_serial_lib.h"
#include "tests/support/pty_pair.h"
#include "sim/framer.h"
#include "sim/module.h"
#include "sim/responder.h"

namespace tqm {
namespace {

constexpr int kDefaultRequests = 200;
constexpr std::int32_t kLineRate = 9600;
// A request gets this long to be answered and decoded before it counts as missed.
constexpr int kAnswerLimitMs = 3000;
// The next request waits a random part of one poll period (plus a little), as a user's click
// would: sent straight from the field update it would always meet the poll at the same phase.
constexpr int kMinGapMs = 20;
constexpr int kPollPhaseSpreadMs = 50;
constexpr std::int16_t kChannel1Tenths = 215;
constexpr const char* kChannel1Text = "21.5";

std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch()).count();
}

double Ms(std::int64_t ns) { return static_cast<double>(ns) / 1e6; }

// The production serial library, with the time of the last read that returned bytes: the poll
// from which the channel counts its silence.
class ReadStampingSio : public ISerialLib {
 public:
  explicit ReadStampingSio(ISerialLib& inner) : inner_(inner) {}
  int sio_open(int port) override { return inner_.sio_open(port); }
  int sio_close(int port) override { return inner_.sio_close(port); }
  int sio_ioctl(int port, int baud, int mode) override { return inner_.sio_ioctl(port, baud, mode); }
  int sio_flowctrl(int port, int mode) override { return inner_.sio_flowctrl(port, mode); }
  int sio_DTR(int port, int mode) override { return inner_.sio_DTR(port, mode); }
  int sio_RTS(int port, int mode) override { return inner_.sio_RTS(port, mode); }
  long sio_getbaud(int port) override { return inner_.sio_getbaud(port); }
  int sio_GetWriteTimeouts(int port, std::uint32_t& ms) override { return inner_.sio_GetWriteTimeouts(port, ms); }
  int sio_SetWriteTimeouts(int port, std::uint32_t ms) override { return inner_.sio_SetWriteTimeouts(port, ms); }
  int sio_write(int port, const std::uint8_t* buf, int len) override { return inner_.sio_write(port, buf, len); }
  int sio_read(int port, std::uint8_t* buf, int len) override {
    const int n = inner_.sio_read(port, buf, len);
    if (n > 0) lastReadNs_ = NowNs();
    return n;
  }
  std::int64_t LastReadNs() const { return lastReadNs_; }

 private:
  ISerialLib& inner_;
  std::int64_t lastReadNs_ = 0;
};

// Keeps the user's own settings untouched.
class MemorySettings : public ISettingsStore {
 public:
  std::optional<std::string> Read(const std::string& section, const std::string& key) override {
    const auto it = values_.find(section + "/" + key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
  }
  void Write(const std::string& section, const std::string& key, const std::string& value) override {
    values_[section + "/" + key] = value;
  }

 private:
  std::map<std::string, std::string> values_;
};

// A message box would stop the run for a click; none is expected, so each one is a failure.
class CountingMessages : public IMessageBox {
 public:
  void Show(const std::string& text, MessageIcon, const std::string&) override {
    std::fprintf(stderr, "fidelity_bench: unexpected message box \"%s\"\n", text.c_str());
    ++shown;
  }
  int shown = 0;
};

// The module's side of the line: the master of a pseudo-terminal, served from its own thread so
// that it answers whatever the window's thread is doing, as a real module would.
class PeerModule {
 public:
  PeerModule() {
    if (!pty_.ok()) return;
    pty_.SetSlaveSpeed(B9600);
    sim::ModuleState state;
    state.temperatures[0] = kChannel1Tenths;
    module_.emplace(state);
    responder_.emplace(*module_, sim::ResponderOptions{});
    thread_ = std::thread([this] { Serve(); });
  }
  ~PeerModule() {
    stop_.store(true);
    if (thread_.joinable()) thread_.join();
  }
  PeerModule(const PeerModule&) = delete;
  PeerModule& operator=(const PeerModule&) = delete;

  bool ok() const { return pty_.ok(); }
  const std::string& SlavePath() const { return pty_.SlavePath(); }
  std::int64_t LastByteNs() const { return lastByteNs_.load(); }
  int Replies() const { return replies_.load(); }

 private:
  static constexpr int kStopCheckMs = 20;

  static std::uint64_t NowUs() { return static_cast<std::uint64_t>(NowNs() / 1000); }

  void Serve() {
    sim::RequestFramer framer(sim::FrameGapUs(kLineRate));
    std::array<std::uint8_t, 1024> chunk{};
    while (!stop_.load()) {
      pollfd fd{pty_.MasterFd(), POLLIN, 0};
      if (poll(&fd, 1, kStopCheckMs) > 0 && (fd.revents & POLLIN) != 0) {
        const ssize_t n = read(pty_.MasterFd(), chunk.data(), chunk.size());
        if (n > 0) {
          for (const Bytes& frame : framer.Feed({chunk.data(), static_cast<std::size_t>(n)}, NowUs())) {
            Answer(frame);
          }
        }
      }
      if (auto frame = framer.Idle(NowUs())) Answer(*frame);
    }
  }

  void Answer(const Bytes& request) {
    std::int64_t lineFreeNs = NowNs();
    const auto pieces = responder_->Respond(request, static_cast<std::uint64_t>(lineFreeNs / 1'000'000));
    for (const sim::ReplyPiece& piece : pieces) {
      SleepUntil(lineFreeNs + static_cast<std::int64_t>(piece.delayMs) * 1'000'000);
      SendPaced(piece.bytes);
      lineFreeNs = NowNs();
    }
    if (!pieces.empty()) replies_.fetch_add(1);
  }

  // Byte i is complete on the line i + 1 byte times (10 bits each) after the first start bit.
  void SendPaced(const Bytes& bytes) {
    constexpr std::int64_t kByteNs = 10LL * 1'000'000'000 / kLineRate;
    const std::int64_t startNs = NowNs();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      SleepUntil(startNs + static_cast<std::int64_t>(i + 1) * kByteNs);
      while (write(pty_.MasterFd(), &bytes[i], 1) < 0 && !stop_.load()) {
      }
      lastByteNs_.store(NowNs());
    }
  }

  static void SleepUntil(std::int64_t ns) {
    std::this_thread::sleep_until(std::chrono::steady_clock::time_point(std::chrono::nanoseconds(ns)));
  }

  // Our own descriptor on the slave keeps the master from seeing a hang-up before the window
  // opens the port.
  test::PtyPair pty_;
  std::optional<sim::Module> module_;
  std::optional<sim::Responder> responder_;
  std::atomic<bool> stop_{false};
  std::atomic<std::int64_t> lastByteNs_{0};
  std::atomic<int> replies_{0};
  std::thread thread_;
};

struct Delays {
  std::vector<double> lastByteToOnComm;
  std::vector<double> lastByteToField;
  std::vector<double> lastReadToOnComm;  // the channel's own 150 ms
  std::vector<double> onCommToField;     // the reply timer's 300 ms
};

// Sends CH1 reads one after another through the window's button and stamps each one's path.
class ReadLoop {
 public:
  ReadLoop(frmMain& window, PeerModule& peer, ReadStampingSio& sio, int requests)
      : peer_(peer), sio_(sio), requests_(requests) {
    readButton_ = window.findChild<QPushButton*>(QStringLiteral("cmdCh1Read"));
    field_ = window.findChild<QLineEdit*>(QStringLiteral("PT_T1"));
    onComm_ = window.Core().Comm().OnComm.Subscribe([this] { OnComm(); });
    // The read blanks the field to a single space before sending; the decoder's value follows.
    QObject::connect(field_, &QLineEdit::textChanged, field_, [this](const QString& text) {
      if (!text.trimmed().isEmpty()) OnField(text);
    });
    watchdog_.setSingleShot(true);
    watchdog_.setInterval(kAnswerLimitMs);
    QObject::connect(&watchdog_, &QTimer::timeout, &watchdog_, [this] { OnMissed(); });
  }

  bool Ready() const { return readButton_ != nullptr && field_ != nullptr; }
  void Start() { ScheduleNext(); }
  const Delays& Result() const { return delays_; }
  int Missed() const { return missed_; }
  int WrongValues() const { return wrongValues_; }
  int ExtraOnComms() const { return extraOnComms_; }

 private:
  void ScheduleNext() {
    if (sent_ == requests_) {
      QCoreApplication::quit();
      return;
    }
    const int gap = kMinGapMs + std::uniform_int_distribution<int>(0, kPollPhaseSpreadMs - 1)(random_);
    QTimer::singleShot(gap, readButton_, [this] { Send(); });
  }

  void Send() {
    ++sent_;
    onCommsThisRequest_ = 0;
    onCommNs_ = 0;
    watchdog_.start();
    readButton_->click();
  }

  void OnComm() {
    if (++onCommsThisRequest_ > 1) ++extraOnComms_;
    onCommNs_ = NowNs();
    lastReadNs_ = sio_.LastReadNs();
  }

  void OnField(const QString& text) {
    const std::int64_t fieldNs = NowNs();
    watchdog_.stop();
    if (text != QLatin1String(kChannel1Text)) {
      ++wrongValues_;
      std::fprintf(stderr, "fidelity_bench: request %d showed \"%s\"\n", sent_, text.toStdString().c_str());
    }
    const std::int64_t lastByteNs = peer_.LastByteNs();
    if (onCommNs_ != 0 && lastByteNs != 0) {
      delays_.lastByteToOnComm.push_back(Ms(onCommNs_ - lastByteNs));
      delays_.lastByteToField.push_back(Ms(fieldNs - lastByteNs));
      delays_.lastReadToOnComm.push_back(Ms(onCommNs_ - lastReadNs_));
      delays_.onCommToField.push_back(Ms(fieldNs - onCommNs_));
    }
    ScheduleNext();
  }

  void OnMissed() {
    ++missed_;
    std::fprintf(stderr, "fidelity_bench: request %d got no field update\n", sent_);
    ScheduleNext();
  }

  PeerModule& peer_;
  ReadStampingSio& sio_;
  const int requests_;
  QPushButton* readButton_ = nullptr;
  QLineEdit* field_ = nullptr;
  Subscription onComm_;
  QTimer watchdog_;
  std::mt19937 random_{4820};  // fixed seed: runs meet the poll at the same spread of phases
  int sent_ = 0;
  int onCommsThisRequest_ = 0;
  std::int64_t onCommNs_ = 0;
  std::int64_t lastReadNs_ = 0;
  Delays delays_;
  int missed_ = 0;
  int wrongValues_ = 0;
  int extraOnComms_ = 0;
};

// Nearest-rank percentile.
double Percentile(std::vector<double> values, double q) {
  if (values.empty()) return NAN;
  std::sort(values.begin(), values.end());
  const auto rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(values.size())));
  return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

std::string Summary(const char* name, const std::vector<double>& values) {
  char text[256];
  std::snprintf(text, sizeof text, "\"%s\": {\"p50\": %.2f, \"p99\": %.2f, \"min\": %.2f, \"max\": %.2f}", name,
                Percentile(values, 0.50), Percentile(values, 0.99),
                values.empty() ? NAN : *std::min_element(values.begin(), values.end()),
                values.empty() ? NAN : *std::max_element(values.begin(), values.end()));
  return text;
}

// Replies whose OnComm came on the second poll after the one that read them, not the third: the
// silence is counted on a whole-millisecond tick, so a poll a fraction late at 100 ms reads 101.
std::size_t AtSecondPoll(const std::vector<double>& lastReadToOnComm) {
  constexpr double kBetweenSecondAndThirdPollMs = 125.0;
  return static_cast<std::size_t>(std::count_if(lastReadToOnComm.begin(), lastReadToOnComm.end(),
                                                [](double ms) { return ms < kBetweenSecondAndThirdPollMs; }));
}

void PrintResult(const ReadLoop& loop, int requests, int messages) {
  const Delays& d = loop.Result();
  std::printf("{\"requests\": %d, \"measured\": %zu, \"missed\": %d, \"wrong_values\": %d, "
              "\"extra_oncomm\": %d, \"message_boxes\": %d, \"oncomm_at_second_poll\": %zu,\n %s,\n %s,\n %s,\n %s}\n",
              requests, d.lastByteToField.size(), loop.Missed(), loop.WrongValues(), loop.ExtraOnComms(),
              messages, AtSecondPoll(d.lastReadToOnComm), Summary("last_byte_to_oncomm_ms", d.lastByteToOnComm).c_str(),
              Summary("last_byte_to_field_ms", d.lastByteToField).c_str(),
              Summary("last_read_to_oncomm_ms", d.lastReadToOnComm).c_str(),
              Summary("oncomm_to_field_ms", d.onCommToField).c_str());
}

int RequestsFromArgs(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]) == "--requests") return std::max(1, std::atoi(argv[i + 1]));
  }
  return kDefaultRequests;
}

// Port 1, 9600 8N1, station 1, opened with the window's own "打开".
bool OpenPort(frmMain& window) {
  window.SetListIndex(Control::ComboPort, 0);
  window.SetListIndex(Control::Combt, kRatePosition9600);
  window.SetText(Control::Slaveaddr, "1");
  auto* open = window.findChild<QPushButton*>(QStringLiteral("cmdOpenPort"));
  if (open == nullptr) return false;
  open->click();
  return window.Core().Comm().PortOpen();
}

int Run(int argc, char** argv) {
  const int requests = RequestsFromArgs(argc, argv);
  PeerModule peer;
  if (!peer.ok()) {
    std::fprintf(stderr, "fidelity_bench: no pseudo-terminal\n");
    return 2;
  }
  QtRuntime runtime;
  QtSerialLib qtSio(PortMap({{1, peer.SlavePath(), "peer module"}}));
  ReadStampingSio sio(qtSio);
  MemorySettings settings;
  CountingMessages messages;
  frmMain window(ConsoleDeps{{sio, nullptr, &qtSio}, runtime, settings, messages});
  window.show();
  if (!OpenPort(window)) {
    std::fprintf(stderr, "fidelity_bench: the window could not open %s\n", peer.SlavePath().c_str());
    return 2;
  }
  ReadLoop loop(window, peer, sio, requests);
  if (!loop.Ready()) {
    std::fprintf(stderr, "fidelity_bench: the window has no CH1 read button or PT_T1 field\n");
    return 2;
  }
  loop.Start();
  QApplication::exec();
  PrintResult(loop, requests, messages.shown);
  const bool clean = loop.Missed() == 0 && loop.WrongValues() == 0 && loop.ExtraOnComms() == 0 &&
                     messages.shown == 0 && peer.Replies() == requests;
  return clean ? 0 : 1;
}

}  // namespace
}  // namespace tqm

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return tqm::Run(argc, argv);
}
