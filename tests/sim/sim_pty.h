// A virtual module served on the master of a real pty, with the test as the program on the
// slave side. The module's clock is the test's to move; the server's log tells the test when a
// request has been dealt with, so silence is checked without waiting for a timeout.
#pragma once

#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <optional>
#include <thread>
#include <vector>

#include "codec/frame.h"
#include "protocol/frame_shape.h"
#include "tests/support/pty_pair.h"
#include "sim/line_server.h"

namespace tqm::sim::test {

// Generous: only a broken module makes a test wait this long.
inline constexpr auto kPatience = std::chrono::seconds(5);

class SimOnPty {
 public:
  // `adjust` changes the line's configuration before the server starts (pacing, clock).
  explicit SimOnPty(ModuleState state, ResponderOptions options = QuickReplies(),
                    const std::function<void(LineConfig&)>& adjust = {})
      : module_(state), responder_(module_, options) {
    if (!pty_.ok()) return;
    SetSlaveSpeed(B9600);
    LineConfig config;
    config.moduleClockMs = [this] { return clockMs_.load(); };
    config.log = [this](const std::string& line) {
      std::lock_guard lock(mutex_);
      log_.push_back(line);
    };
    if (adjust) adjust(config);
    bus_.Attach(module_, responder_);
    server_ = std::make_unique<LineServer>(pty_.MasterFd(), bus_, config);
    thread_ = std::thread([this] { server_->Serve(); });
  }

  ~SimOnPty() {
    if (server_) server_->Stop();
    if (thread_.joinable()) thread_.join();
  }

  static ResponderOptions QuickReplies() {
    ResponderOptions options;
    options.responseDelayMs = 0;
    return options;
  }

  bool Ok() const { return server_ != nullptr; }
  void SetClockMs(std::uint64_t ms) { clockMs_.store(ms); }

  // The line at `speed`, as a serial program sets it; the module reads it through the master.
  void SetSlaveSpeed(speed_t speed) { pty_.SetSlaveSpeed(speed); }

  // Sends `text` with its check appended.
  void Send(std::string_view text) { SendRaw(*BuildFrame(text)); }
  void SendRaw(const Bytes& frame) {
    sentAtLine_ = CountLines();
    request_ = frame;
    [[maybe_unused]] const auto written = write(pty_.SlaveFd(), frame.data(), frame.size());
  }

  // The whole answer to the request just sent (its length told by the request and the answer's
  // function byte); empty when the module stays silent.
  Bytes Reply() {
    Bytes reply;
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
      if (IsWholeReply(request_, reply)) return reply;
      if (reply.empty() && SilentSince(sentAtLine_)) return reply;
      pollfd readable{pty_.SlaveFd(), POLLIN, 0};
      if (poll(&readable, 1, 10) > 0) {
        std::uint8_t byte = 0;
        if (read(pty_.SlaveFd(), &byte, 1) == 1) reply.push_back(byte);
      }
    }
    return reply;
  }

  // Sends a request and gives its answer.
  Bytes Ask(std::string_view text) {
    Send(text);
    return Reply();
  }

  // True once the server has logged, after line `from`, that a request went unanswered.
  bool SilentSince(std::size_t from) {
    std::lock_guard lock(mutex_);
    for (std::size_t i = from; i < log_.size(); ++i) {
      if (log_[i].find("no answer") != std::string::npos || log_[i].find("not heard") != std::string::npos) {
        return true;
      }
    }
    return false;
  }

  std::size_t CountLines() {
    std::lock_guard lock(mutex_);
    return log_.size();
  }

  const Module& TheModule() const { return module_; }

 private:
  Module module_;
  Responder responder_;
  Bus bus_;
  tqm::test::PtyPair pty_;
  std::atomic<std::uint64_t> clockMs_{0};
  std::unique_ptr<LineServer> server_;
  std::thread thread_;
  std::mutex mutex_;
  std::size_t sentAtLine_ = 0;
  Bytes request_;
  std::vector<std::string> log_;
};

}  // namespace tqm::sim::test
