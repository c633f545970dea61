/*
 * Carries requests from TCP clients to the bus and its answers back, on the thread that calls
 * Serve. Listen must succeed first; Serve then takes one client after another, and ServeClient
 * cuts its stream into requests and has the bus answer each. Waits for a client or its bytes are
 * short polls so that stopped_ is seen. That flag never goes back to false and Serve closes the
 * listener, so an object serves once.
 */
#include "sim/gateway_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "codec/frame.h"
#include "netport/mbap_codec.h"

namespace tqm::sim {
namespace {

constexpr int kWaitMs = 50;  // how often a wait looks at Stop()

bool SendAll(int fd, const Bytes& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a client that has
    // gone into an error here; otherwise SIGPIPE would by default end the process.
    const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

GatewayServer::GatewayServer(Bus& bus, std::function<std::uint64_t()> moduleClockMs,
                             std::function<void(const std::string&)> log)
    : bus_(bus), moduleClockMs_(std::move(moduleClockMs)), log_(std::move(log)) {}

bool GatewayServer::Listen(const std::string& host, std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  // Takes a numeric IPv4 address only, not a host name. inet_pton does not set errno for a
  // malformed one, so it is set here.
  if (::inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) {
    errno = EINVAL;
    return false;
  }
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int reuse = 1;
  ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
  socklen_t size = sizeof address;
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 4) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    return false;
  }
  port_ = ntohs(address.sin_port);
  return true;
}

int GatewayServer::Serve() {
  while (!stopped_) {
    pollfd watch{listener_, POLLIN, 0};
    if (::poll(&watch, 1, kWaitMs) <= 0) continue;
    const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    ServeClient(client);
    ::close(client);
  }
  ::close(listener_);
  return 0;
}

void GatewayServer::ServeClient(int client) {
  mbap::Reader reader;
  std::uint8_t buffer[1024];
  while (!stopped_) {
    pollfd watch{client, POLLIN, 0};
    if (::poll(&watch, 1, kWaitMs) <= 0) continue;
    const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
    if (n <= 0) return;  // the client went away
    reader.Feed(std::span<const std::uint8_t>(buffer, static_cast<std::size_t>(n)));
    if (reader.HoldsGarbage()) reader.TakeHeld();  // not Modbus TCP: dropped, as a gateway does
    while (const std::optional<Bytes> adu = reader.Next()) {
      const Bytes line = mbap::ToLineFrame(*adu);
      if (log_) log_("rx " + GetHEXString(*adu) + "  (line " + GetHEXString(line) + ")");
      // TCP has no line rate, so the first module's is used: modules set to another rate stay
      // silent.
      const auto pieces = bus_.Respond(line, moduleClockMs_ ? moduleClockMs_() : 0, bus_.First().ActiveRate());
      Bytes answer;
      for (const ReplyPiece& piece : pieces) {
        // The pieces go out in one send after the sum of their delays: 20 and 300 ms make 320.
        std::this_thread::sleep_for(std::chrono::milliseconds(piece.delayMs));
        answer.insert(answer.end(), piece.bytes.begin(), piece.bytes.end());
      }
      if (line.front() == 0 || answer.empty()) {
        if (log_) log_("-- no answer");
        continue;
      }
      // Four bytes are the shortest RTU frame: address, function code and two check bytes.
      const bool sound = answer.size() >= 4 && CheckCRC(answer, static_cast<std::int16_t>(answer.size()));
      const Bytes reply = sound ? *mbap::FromLineFrame(answer, mbap::TransactionOf(*adu)) : answer;
      if (log_) log_("tx " + GetHEXString(reply));
      if (!SendAll(client, reply)) return;
    }
  }
}

}  // namespace tqm::sim
