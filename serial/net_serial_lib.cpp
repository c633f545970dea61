/*
 * Carries the serial library's calls over one network connection per port number. sio_open
 * connects, negotiates Telnet where the port needs it, and only then stores the port's state,
 * which the other calls look up. Outgoing frames are encoded in sio_write by the kind of port.
 * Incoming bytes pass through TakeArrived, which decodes them into a buffer that sio_read drains.
 * A reader that finds nothing registers a wake, which fires once and must be registered again.
 */
#include "serial/net_serial_lib.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "serial/rates.h"
#include "texts/catalogue.h"

namespace tqm {
namespace {

using Failure = IPortDirectory::OpenFailure;
using telnet::ComPortCommand;

// The COM-PORT-OPTION's codes for the panel's framing.
std::uint32_t DataSizeOf(int mode) { return 5 + static_cast<std::uint32_t>(mode & sio::kDataMask); }

// Parity bits other than odd and even are asked for as none.
std::uint32_t ParityOf(int mode) {
  switch (mode & sio::kParityMask) {
    case sio::kParityOdd: return telnet::kParityOdd;
    case sio::kParityEven: return telnet::kParityEven;
    default: return telnet::kParityNone;
  }
}

std::uint32_t StopSizeOf(int mode) { return (mode & sio::kStopMask) != 0 ? telnet::kStopTwo : telnet::kStopOne; }

std::string ParityText(std::uint32_t code) {
  switch (code) {
    case telnet::kParityNone: return Say(txt::kNetParityNone);
    case telnet::kParityOdd: return Say(txt::kNetParityOdd);
    case telnet::kParityEven: return Say(txt::kNetParityEven);
    default: return Say(txt::kNetParityCode, {std::to_string(code)});
  }
}

// `name` is a reference, so it must be bound to a text that outlives the setting, as the
// catalogue's do.
struct LineSetting {
  ComPortCommand command;
  const Text& name;  // the setting as the panel names it
  std::uint32_t value;
};

// Words both the value asked for and the one the server reports, so it must also cope with codes
// the panel never sends; those are shown as numbers.
std::string ValueText(const LineSetting& s, std::uint32_t value) {
  if (s.command == ComPortCommand::SetParity) return ParityText(value);
  if (s.command == ComPortCommand::SetStopSize) {
    return value == telnet::kStopTwo ? "2" : value == telnet::kStopOne ? "1" : Say(txt::kNetStopCode, {std::to_string(value)});
  }
  return std::to_string(value);
}

// The connect is given the whole bound, so a timeout names 2000 / 1000 = 2 seconds. The system's
// words, if there are some, are put in brackets after a space; otherwise nothing is added.
std::string ConnectFailureText(const INetConnection::ConnectResult& r, const NetPortUrl& url) {
  switch (r.failure) {
    case INetConnection::ConnectFailure::None: return {};
    case INetConnection::ConnectFailure::HostNotFound: return Say(txt::kNetHostNotFound, {url.host});
    case INetConnection::ConnectFailure::Refused:
      return Say(txt::kNetRefused, {std::to_string(url.port)});
    case INetConnection::ConnectFailure::TimedOut:
      return Say(txt::kNetTimedOut, {std::to_string(NetSerialLib::kOpenBoundMs / 1000)});
    case INetConnection::ConnectFailure::Other:
      return Say(txt::kNetCannotConnect, {r.systemText.empty() ? std::string() : " (" + r.systemText + ")"});
  }
  return {};
}

}  // namespace

// State of one open port. The timer and the arrival handler hold its plain address, so it must
// stay on the heap and never be moved or copied.
struct NetSerialLib::OpenPort {
  NetPortUrl url;
  std::unique_ptr<INetConnection> connection;
  // Start of the bound now running; NegotiateLine restarts it for a later change of settings.
  std::uint32_t openedTick = 0;
  bool bounded = true;  // within the open's wait: line settings share its bound
  std::int32_t rate = 9600;
  // Only stored and given back; sio_write does not consult it.
  std::uint32_t writeTimeoutMs = kDefaultWriteTimeoutMs;
  telnet::Decoder telnet;
  mbap::Reader mbap;
  // Number of the latest gateway request; the first is 1, and after 65535 it wraps to 0.
  std::uint16_t transaction = 0;
  bool awaitingAnswer = false;
  std::uint32_t lastArrivalTick = 0;
  Bytes readable;
  std::function<void()> wake;
  std::unique_ptr<ITimer> wakeSoon;  // a wake from the event loop, never from inside a call

  // The callback is moved out and cleared before it runs, because it may register its successor
  // through SetRxWake; clearing afterwards would wipe that out.
  void Wake() {
    if (!wake) return;
    auto w = std::move(wake);
    wake = nullptr;
    w();
  }
};

NetSerialLib::NetSerialLib(INetConnector& connector, IRuntime& runtime, UrlLookup urlOf)
    : connector_(connector), runtime_(runtime), urlOf_(std::move(urlOf)) {}

NetSerialLib::~NetSerialLib() = default;

// Tests only that the port was opened, not that its connection still lives: a port whose peer has
// closed stays here until sio_close, so bytes already received can still be read.
NetSerialLib::OpenPort* NetSerialLib::Usable(int port) {
  const auto it = open_.find(port);
  return it == open_.end() ? nullptr : it->second.get();
}

// Returns the error code so that callers can record and return in one statement. sio_ioctl uses it
// too, so refused settings also show up in LastOpenFailure.
int NetSerialLib::Fail(int port, Failure kind, std::string userText) {
  failures_[port] = {kind, {}, {}, std::move(userText)};
  return sio::kOsError;
}

IPortDirectory::OpenFailureInfo NetSerialLib::LastOpenFailure(int port) const {
  const auto it = failures_.find(port);
  return it == failures_.end() ? IPortDirectory::OpenFailureInfo{} : it->second;
}

// `done` is tested before the clock, so an answer already decoded counts even when the time is
// used up. With 500 ms spent, the next wait is at most 1500 ms. The unsigned difference stays
// right when the tick counter wraps. A lost connection ends the wait early.
bool NetSerialLib::WaitUntil(OpenPort& p, const std::function<bool()>& done) {
  while (!done()) {
    const std::uint32_t spent = runtime_.TickCount() - p.openedTick;
    if (spent >= kOpenBoundMs || !p.connection->IsConnected()) return false;
    if (p.connection->WaitForBytes(kOpenBoundMs - spent)) TakeArrived(p);
  }
  return true;
}

// The port enters `open_` only at the very end, so each failing return destroys the half-open port
// and its connection, and the number can be tried again.
int NetSerialLib::sio_open(int port) {
  failures_.erase(port);
  const std::optional<NetPortUrl> url = urlOf_(port);
  if (!url) return Fail(port, Failure::NotFound, {});
  if (open_.count(port) != 0) return Fail(port, Failure::InUse, Say(txt::kNetPortAlreadyOpen));

  auto p = std::make_unique<OpenPort>();
  p->url = *url;
  // Taken before connecting, so a connect of 1200 ms leaves 800 ms for the negotiation.
  p->openedTick = runtime_.TickCount();
  p->connection = connector_.NewConnection();
  const INetConnection::ConnectResult connected = p->connection->Connect(url->host, url->port, kOpenBoundMs);
  if (connected.failure != INetConnection::ConnectFailure::None) {
    return Fail(port, connected.failure == INetConnection::ConnectFailure::HostNotFound ? Failure::NotFound : Failure::Other,
                ConnectFailureText(connected, *url));
  }
  if (url->kind == NetPortKind::Rfc2217) {
    const Bytes opening = p->telnet.Opening();
    p->connection->Write(opening);
    OpenPort& ref = *p;
    // The decoder's state stays empty until the server has answered, which keeps silence apart
    // from a refusal, tested next.
    if (!WaitUntil(ref, [&ref] { return ref.telnet.ComPortAccepted().has_value(); })) {
      return Fail(port, Failure::Other, Say(txt::kNetRfc2217NoAnswer));
    }
    if (!*ref.telnet.ComPortAccepted()) {
      return Fail(port, Failure::Other, Say(txt::kNetRfc2217Refused));
    }
  }
  // Moving the unique_ptr into the map does not move the object, so this address stays valid until
  // the port is closed.
  OpenPort* raw = p.get();
  p->wakeSoon = runtime_.CreateTimer();
  p->wakeSoon->SetInterval(0);
  // The timer is the port's own, so its handler never outlives the port.
  p->wakeSoon->Tick.Add([raw] {
    // Stopped first, since the callback may start the timer again; stopping afterwards would
    // cancel that new wake.
    raw->wakeSoon->Stop();
    raw->Wake();
  });
  p->connection->SetArrival([raw] { raw->Wake(); });
  open_.emplace(port, std::move(p));
  return sio::kOk;
}

int NetSerialLib::sio_close(int port) { return open_.erase(port) != 0 ? sio::kOk : sio::kBadPort; }

int NetSerialLib::sio_ioctl(int port, int baudCode, int mode) {
  OpenPort* p = Usable(port);
  if (p == nullptr) return sio::kBadPort;
  const std::int32_t rate = CodeToBaud(baudCode);
  if (rate < 0) return Fail(port, Failure::SettingsRefused, Say(txt::kNetRateNotSupported));
  // Stored before the negotiation, so sio_getbaud reports the rate last asked for even if the
  // server refuses it.
  p->rate = rate;
  // Raw TCP and a gateway: the line's settings are the server's own.
  if (p->url.kind != NetPortKind::Rfc2217) return sio::kOk;
  const int result = NegotiateLine(port, *p, rate, mode);
  p->bounded = false;
  return result;
}

// Sends the four settings and waits for the server's answer to each (code + 100, the value in
// force), within what is left of the open's bound; a later change of settings gets a bound of
// its own.
int NetSerialLib::NegotiateLine(int port, OpenPort& p, std::int32_t rate, int mode) {
  // The first settings after an open use what is left of its 2000 ms, including time passed
  // between the two calls; later ones start afresh.
  if (!p.bounded) p.openedTick = runtime_.TickCount();
  // The answers are checked in this order, so the first setting at fault is the one reported.
  const LineSetting settings[] = {
      {ComPortCommand::SetBaudRate, txt::kNetSettingRate, static_cast<std::uint32_t>(rate)},
      {ComPortCommand::SetDataSize, txt::kNetSettingDataSize, DataSizeOf(mode)},
      {ComPortCommand::SetParity, txt::kNetSettingParity, ParityOf(mode)},
      {ComPortCommand::SetStopSize, txt::kNetSettingStopSize, StopSizeOf(mode)},
  };
  p.telnet.TakeComPortAnswers();  // earlier notifications answer nothing asked now
  Bytes requests;
  for (const LineSetting& s : settings) {
    const Bytes r = telnet::ComPortRequest(s.command, s.value);
    requests.insert(requests.end(), r.begin(), r.end());
  }
  if (!p.connection->Write(requests)) return Fail(port, Failure::Other, Say(txt::kNetConnectionLost));

  // Collects answers over several rounds of waiting, as they may arrive in pieces. emplace keeps
  // the first answer to each command and ignores repeats.
  std::map<std::uint8_t, std::uint32_t> answered;
  const auto allAnswered = [&] {
    for (const telnet::ComPortAnswer& a : p.telnet.TakeComPortAnswers()) answered.emplace(a.code, a.value);
    return std::all_of(std::begin(settings), std::end(settings), [&](const LineSetting& s) {
      return answered.count(static_cast<std::uint8_t>(static_cast<std::uint8_t>(s.command) + telnet::kServerAnswerOffset)) != 0;
    });
  };
  // The result is not returned at once: answers that did arrive are still compared, so a rate
  // asked as 115200 and answered as 57600 is reported even when a later setting got no answer.
  const bool complete = WaitUntil(p, allAnswered);
  for (const LineSetting& s : settings) {
    const auto it = answered.find(static_cast<std::uint8_t>(static_cast<std::uint8_t>(s.command) + telnet::kServerAnswerOffset));
    if (it == answered.end()) {
      return Fail(port, Failure::SettingsRefused,
                  Say(txt::kNetSettingNotConfirmed,
                      {Say(s.name), ValueText(s, s.value),
                       complete ? std::string() : Say(txt::kNetNoAnswerWithin, {std::to_string(kOpenBoundMs / 1000)})}));
    }
    if (it->second != s.value) {
      return Fail(port, Failure::SettingsRefused,
                  Say(txt::kNetSettingNotAccepted, {Say(s.name), ValueText(s, s.value), ValueText(s, it->second)}));
    }
  }
  return sio::kOk;
}

int NetSerialLib::sio_flowctrl(int port, int) { return Usable(port) ? sio::kOk : sio::kBadPort; }
int NetSerialLib::sio_DTR(int port, int) { return Usable(port) ? sio::kOk : sio::kBadPort; }
int NetSerialLib::sio_RTS(int port, int) { return Usable(port) ? sio::kOk : sio::kBadPort; }

long NetSerialLib::sio_getbaud(int port) {
  OpenPort* p = Usable(port);
  return p == nullptr ? sio::kBadPort : static_cast<long>(p->rate);
}

int NetSerialLib::sio_GetWriteTimeouts(int port, std::uint32_t& timeoutMs) {
  OpenPort* p = Usable(port);
  if (p == nullptr) return sio::kBadPort;
  timeoutMs = p->writeTimeoutMs;
  return sio::kOk;
}

int NetSerialLib::sio_SetWriteTimeouts(int port, std::uint32_t timeoutMs) {
  OpenPort* p = Usable(port);
  if (p == nullptr) return sio::kBadPort;
  p->writeTimeoutMs = timeoutMs;
  return sio::kOk;
}

// Returns the count of the caller's bytes, not of those on the wire: an 8-byte frame holding one
// 0xFF takes 9 bytes over Telnet, which doubles that byte, yet gives 8.
int NetSerialLib::sio_write(int port, const std::uint8_t* buf, int len) {
  OpenPort* p = Usable(port);
  if (p == nullptr) return sio::kBadPort;
  if (!p->connection->IsConnected()) return sio::kOsError;
  if (len <= 0) return 0;
  const std::span<const std::uint8_t> frame(buf, static_cast<std::size_t>(len));
  Bytes wire;
  switch (p->url.kind) {
    case NetPortKind::Tcp: wire.assign(frame.begin(), frame.end()); break;
    case NetPortKind::Rfc2217: wire = telnet::EscapeData(frame); break;
    case NetPortKind::ModbusTcp: {
      // Each request takes a new number, so a late answer to an earlier one no longer matches and
      // is passed on unconverted.
      const std::optional<Bytes> adu = mbap::FromLineFrame(frame, ++p->transaction);
      if (!adu) return len;  // too short for a request: a line would carry it to no one
      wire = *adu;
      p->awaitingAnswer = true;
      break;
    }
  }
  return p->connection->Write(wire) ? len : sio::kOsError;
}

void NetSerialLib::TakeArrived(OpenPort& p) {
  const Bytes arrived = p.connection->ReadAvailable();
  const std::uint32_t now = runtime_.TickCount();
  // Empty reads leave the time alone; otherwise frequent polling would keep putting off the
  // release of an incomplete frame.
  if (!arrived.empty()) p.lastArrivalTick = now;
  switch (p.url.kind) {
    case NetPortKind::Tcp: p.readable.insert(p.readable.end(), arrived.begin(), arrived.end()); return;
    case NetPortKind::Rfc2217: {
      telnet::Decoder::Output out;
      p.telnet.Feed(arrived, out);
      // Sent from here because the negotiation inside WaitUntil moves forward only through these
      // replies.
      if (!out.reply.empty()) p.connection->Write(out.reply);
      p.readable.insert(p.readable.end(), out.data.begin(), out.data.end());
      return;
    }
    case NetPortKind::ModbusTcp: {
      p.mbap.Feed(arrived);
      // One arrival may complete several frames; a partial one stays in the reader for the next
      // call.
      while (std::optional<Bytes> adu = p.mbap.Next()) {
        // Only the answer to the request in flight is turned into the module's frame; any other
        // frame reaches the channel as it came, which no decoder takes for a reply.
        const bool answer = p.awaitingAnswer && mbap::TransactionOf(*adu) == p.transaction;
        const Bytes bytes = answer ? mbap::ToLineFrame(*adu) : *adu;
        // A second frame with the same number is then no longer taken for the answer.
        if (answer) p.awaitingAnswer = false;
        p.readable.insert(p.readable.end(), bytes.begin(), bytes.end());
      }
      // With the last bytes at tick 1000, a partial frame is still held at 1040 and released at
      // 1050. Garbage is released without this delay.
      const bool stale = !p.mbap.Empty() && now - p.lastArrivalTick >= kIncompleteFlushMs;
      if (p.mbap.HoldsGarbage() || stale) {
        const Bytes held = p.mbap.TakeHeld();
        p.readable.insert(p.readable.end(), held.begin(), held.end());
      }
      return;
    }
  }
}

int NetSerialLib::sio_read(int port, std::uint8_t* buf, int len) {
  OpenPort* p = Usable(port);
  if (p == nullptr) return sio::kBadPort;
  TakeArrived(*p);
  // A lost connection is reported only once the buffered bytes have been read.
  if (p->readable.empty()) {
    return p->connection->IsConnected() ? 0 : sio::kOsError;
  }
  // A negative `len` counts as 0. With 300 bytes buffered and room for 256, 44 remain for the next
  // call.
  const int n = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(std::max(len, 0)), p->readable.size()));
  std::copy_n(p->readable.begin(), n, buf);
  p->readable.erase(p->readable.begin(), p->readable.begin() + n);
  return n;
}

void NetSerialLib::SetRxWake(int port, std::function<void()> wake) {
  OpenPort* p = Usable(port);
  if (p == nullptr) return;
  p->wake = std::move(wake);
  // Bytes already buffered cause no new arrival signal, so without the timer the reader might wait
  // for them forever.
  if (!p->readable.empty()) {
    p->wakeSoon->SetInterval(0);
    p->wakeSoon->Start();
  } else if (!p->mbap.Empty()) {
    // Bytes held for a frame still arriving: the channel hears of them once they are handed on.
    p->wakeSoon->SetInterval(kIncompleteFlushMs);
    p->wakeSoon->Start();
  }
}

void NetSerialLib::ClearRxWake(int port) {
  if (OpenPort* p = Usable(port)) {
    p->wake = nullptr;
    // Also cancels a pending timer, which could otherwise fire early for a wake registered later.
    p->wakeSoon->Stop();
  }
}

}  // namespace tqm
