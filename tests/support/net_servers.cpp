/*
 * Gives network tests real TCP peers on loopback: a ser2net child process, a listener with a full
 * queue, a delaying proxy and a source of noise. The proxy and the noise source open their
 * listener before their thread starts, so the port is known once the object exists. Their
 * destructors set the atomic stop flag, join the thread and only then close the listener it polls.
 * Ser2net instead gets ports found beforehand and is watched through the kernel's socket table
 * until it listens.
 */
#include "tests/support/net_servers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

namespace tqm::test {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPatience = std::chrono::seconds(5);

sockaddr_in Loopback(std::uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}

// A socket listening on 127.0.0.1 at a port the system picks, which `port` receives.
int LoopbackListener(std::uint16_t& port) {
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a = Loopback(0);
  socklen_t size = sizeof a;
  ::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::listen(listener, 1);
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &size);
  port = ntohs(a.sin_port);
  return listener;
}

// Whether the kernel lists a socket listening on 127.0.0.1:`port` (without connecting to it,
// which would make ser2net open the device).
bool Listening(std::uint16_t port) {
  std::ifstream table("/proc/net/tcp");
  std::string line;
  char wanted[32];
  std::snprintf(wanted, sizeof wanted, "0100007F:%04X", port);
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, state;
    fields >> slot >> local >> remote >> state;
    // 0A is the kernel's code for a listening socket. The table's heading line goes through the
    // same test and does not match.
    if (local == wanted && state == "0A") return true;
  }
  return false;
}

}  // namespace

std::uint16_t FreeLoopbackPort() {
  // This socket never listens or connects, so closing it leaves no connection state behind and the
  // port can be bound again at once.
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a = Loopback(0);
  socklen_t size = sizeof a;
  ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &size);
  ::close(s);
  return ntohs(a.sin_port);
}

Ser2NetProcess::Ser2NetProcess(const std::string& ptyPath) {
  char pattern[] = "/tmp/tqm-ser2net-XXXXXX";
  // mkdtemp fills in the X's in place, so the pattern must be a writable array. On failure there
  // is no child and no folder, and ok() stays false.
  if (::mkdtemp(pattern) == nullptr) return;
  dir_ = pattern;
  rawPort_ = FreeLoopbackPort();
  telnetPort_ = FreeLoopbackPort();
  const std::string config = dir_ + "/ser2net.yaml";
  {
    // The inner scope closes the file, and so flushes it, before the child can read it.
    std::ofstream out(config);
    out << "connection: &raw\n  accepter: tcp,127.0.0.1," << rawPort_ << "\n  connector: serialdev," << ptyPath
        << ",9600n81,local\n"
        << "connection: &rfc2217\n  accepter: telnet(rfc2217),tcp,127.0.0.1," << telnetPort_
        << "\n  connector: serialdev," << ptyPath << ",9600n81,local\n";
  }
  const std::string pidFile = dir_ + "/ser2net.pid";
  pid_ = ::fork();
  // In the child, execlp returns only if it failed. _exit then ends the copy without running the
  // test program's exit handlers or flushing its buffers a second time.
  if (pid_ == 0) {
    // -n: stay in the foreground, -u: no lock files in the system's lock directory.
    ::execlp("ser2net", "ser2net", "-n", "-u", "-c", config.c_str(), "-P", pidFile.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // Looks every 10 ms until both ports listen. If ser2net cannot be started, the wait runs to the
  // deadline and ok() stays false; a failed fork skips the wait.
  const auto deadline = Clock::now() + kPatience;
  while (Clock::now() < deadline && pid_ > 0) {
    if (Listening(rawPort_) && Listening(telnetPort_)) {
      listening_ = true;
      return;
    }
    ::usleep(10000);
  }
}

void Ser2NetProcess::Stop() {
  // Makes the destructor's Stop harmless after an explicit one, and keeps kill from getting 0 or
  // -1, which address many processes at once.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  // Waiting reaps the child, so ser2net has ended and its sockets are closed when Stop returns.
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
}

Ser2NetProcess::~Ser2NetProcess() {
  Stop();
  if (!dir_.empty()) {
    // rmdir removes only an empty folder, so the files go first.
    std::remove((dir_ + "/ser2net.yaml").c_str());
    std::remove((dir_ + "/ser2net.pid").c_str());
    ::rmdir(dir_.c_str());
  }
}

StalledListener::StalledListener() {
  listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a = Loopback(0);
  socklen_t size = sizeof a;
  ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::listen(listener_, 0);  // Linux queues one connection; it is taken by the filler below
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &size);
  port_ = ntohs(a.sin_port);
  // The kernel completes this connection without an accept, so the constructor does not hang, and
  // the filler keeps its place in the queue until the destructor.
  filler_ = ::socket(AF_INET, SOCK_STREAM, 0);
  const sockaddr_in target = Loopback(port_);
  ::connect(filler_, reinterpret_cast<const sockaddr*>(&target), sizeof target);
}

StalledListener::~StalledListener() {
  ::close(filler_);
  ::close(listener_);
}

DelayingProxy::DelayingProxy(std::uint16_t targetPort, int delayMs) : targetPort_(targetPort), delayMs_(delayMs) {
  listener_ = LoopbackListener(port_);
  thread_ = std::thread([this] { Run(); });
}

DelayingProxy::~DelayingProxy() {
  stop_ = true;
  thread_.join();
  ::close(listener_);
}

void DelayingProxy::Run() {
  struct Pending {
    Clock::time_point due;
    std::vector<char> bytes;
  };
  int client = -1;
  int server = -1;
  std::deque<Pending> toServer;
  std::deque<Pending> toClient;
  // One thread does it all in rounds: accept, read into the timed queues, send what is due, close.
  // The 2 ms poll timeout lets it notice due segments and the stop flag while the sockets are
  // quiet.
  while (!stop_) {
    std::vector<pollfd> watch{{listener_, POLLIN, 0}};
    if (client >= 0) watch.push_back({client, POLLIN, 0});
    if (server >= 0) watch.push_back({server, POLLIN, 0});
    ::poll(watch.data(), watch.size(), 2);
    // Further clients wait in the listener's queue while one is served. A client accepted here is
    // not in `watch` yet and is first read in the next round.
    if ((watch[0].revents & POLLIN) != 0 && client < 0) {
      client = ::accept(listener_, nullptr, nullptr);
      server = ::socket(AF_INET, SOCK_STREAM, 0);
      const sockaddr_in target = Loopback(targetPort_);
      ::connect(server, reinterpret_cast<const sockaddr*>(&target), sizeof target);
    }
    const auto take = [&](int from, std::deque<Pending>& queue) {
      char buf[4096];
      const ssize_t n = ::recv(from, buf, sizeof buf, MSG_DONTWAIT);
      if (n > 0) queue.push_back({Clock::now() + std::chrono::milliseconds(delayMs_), std::vector<char>(buf, buf + n)});
      // Zero means the peer has closed. A negative result, such as nothing to read right now,
      // counts as still open.
      return n != 0;
    };
    bool open = true;
    for (std::size_t i = 1; i < watch.size(); ++i) {
      if ((watch[i].revents & (POLLIN | POLLHUP)) == 0) continue;
      open = open && take(watch[i].fd, watch[i].fd == client ? toServer : toClient);
    }
    const auto flush = [](int to, std::deque<Pending>& queue) {
      // Each segment gets the same delay, so due times rise from front to back and looking at the
      // front is enough.
      while (!queue.empty() && queue.front().due <= Clock::now()) {
        ::send(to, queue.front().bytes.data(), queue.front().bytes.size(), MSG_NOSIGNAL);
        queue.pop_front();
      }
    };
    if (client >= 0) {
      flush(server, toServer);
      flush(client, toClient);
    }
    // Segments already due went out just above; those still waiting are dropped, so the next
    // connection starts with empty queues.
    if (!open) {
      ::close(client);
      ::close(server);
      client = server = -1;
      toServer.clear();
      toClient.clear();
    }
  }
  if (client >= 0) ::close(client);
  if (server >= 0) ::close(server);
}

JunkServer::JunkServer(int bytes, int everyMs, int forMs) : bytes_(bytes), everyMs_(everyMs), forMs_(forMs) {
  listener_ = LoopbackListener(port_);
  thread_ = std::thread([this] { Run(); });
}

JunkServer::~JunkServer() {
  stop_ = true;
  thread_.join();
  ::close(listener_);
}

void JunkServer::Run() {
  // The fixed seed makes each run produce the same sequence of bytes.
  std::mt19937 random(27);
  int client = -1;
  Clock::time_point until{};
  Clock::time_point next{};
  while (!stop_) {
    std::vector<pollfd> watch{{listener_, POLLIN, 0}};
    if (client >= 0) watch.push_back({client, POLLIN, 0});
    ::poll(watch.data(), watch.size(), 1);
    if ((watch[0].revents & POLLIN) != 0 && client < 0) {
      client = ::accept(listener_, nullptr, nullptr);
      until = Clock::now() + std::chrono::milliseconds(forMs_);
      next = Clock::now();
    }
    if (client < 0) continue;
    char drop[4096];
    // The size is checked first because a client accepted in this round has no entry in `watch`
    // yet. A recv of 0 means the client has closed, which frees the server for the next one.
    if (watch.size() > 1 && (watch[1].revents & (POLLIN | POLLHUP)) != 0 && ::recv(client, drop, sizeof drop, MSG_DONTWAIT) == 0) {
      ::close(client);
      client = -1;
      continue;
    }
    if (Clock::now() >= next && Clock::now() < until) {
      std::vector<char> junk(static_cast<std::size_t>(bytes_));
      for (char& c : junk) c = static_cast<char>(random() & 0xFF);
      ::send(client, junk.data(), junk.size(), MSG_NOSIGNAL);
      // Counting from the planned time rather than from now makes up for late rounds: with 10 ms
      // steps, a round that comes at 25 sends the burst due at 10, and the next round the one due
      // at 20.
      next += std::chrono::milliseconds(everyMs_);
    }
  }
  if (client >= 0) ::close(client);
}

}  // namespace tqm::test
