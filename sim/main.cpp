// tqm4820-sim: a virtual TQM4820 module on a pseudo-terminal (or a serial device). On Windows,
// which has no pseudo-terminals, on a COM port: one end of a virtual COM-port pair.
#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#endif
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "sim/line_server.h"
#ifndef _WIN32
#include "sim/gateway_server.h"
#endif
#include "sim/bus_config.h"
#include "sim/options.h"

namespace {

using tqm::sim::LineServer;

// Console and signal handlers get no context argument, so this global is how they reach the server
// on main's stack. It is null until the server exists and again once Serve() has returned, hence
// the null test in the handlers.
LineServer* gServer = nullptr;

#ifdef _WIN32
// Windows runs this on a thread of its own while main's thread is inside Serve(). For Ctrl-C,
// returning TRUE keeps the default handler from ending the process before Serve() returns and main
// closes the line.
BOOL WINAPI OnConsoleEnd(DWORD) {
  if (gServer) gServer->Stop();
  return TRUE;
}

void InstallSignalHandlers() { SetConsoleCtrlHandler(OnConsoleEnd, TRUE); }

struct Line {
  HANDLE fd = INVALID_HANDLE_VALUE;
  std::string path;
};

bool OpenLine(const tqm::sim::SimConfig& config, Line& line) {
  if (config.device.empty()) {
    // No API call has failed here, so the code is set by hand: main reads it back with
    // LastError(), and ErrorText() turns it into the hint to give --device.
    SetLastError(ERROR_BAD_ARGUMENTS);
    return false;
  }
  line.path = config.device;
  // "\\.\COM10": COM names above 9 exist only in the device namespace.
  const std::string path = config.device.rfind("\\", 0) == 0 ? config.device : "\\\\.\\" + config.device;
  // Share mode 0 asks for exclusive use, which Windows requires for COM ports. Without
  // FILE_FLAG_OVERLAPPED the handle is synchronous, as the server's ReadFile and WriteFile calls
  // with a null OVERLAPPED need.
  line.fd = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  return line.fd != INVALID_HANDLE_VALUE;
}

void CloseLine(Line& line) { CloseHandle(line.fd); }

int LastError() { return static_cast<int>(GetLastError()); }

std::string ErrorText(int error) {
  if (error == ERROR_BAD_ARGUMENTS) return "Windows has no pseudo-terminals: give --device COMn";
  char text[256] = {};
  // IGNORE_INSERTS leaves placeholders such as %1 as text, because no arguments are passed for
  // them. If the code has no message, the zeroed buffer gives an empty string.
  FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                 static_cast<DWORD>(error), 0, text, sizeof text, nullptr);
  std::string result(text);
  while (!result.empty() && (result.back() == '\n' || result.back() == '\r')) result.pop_back();
  return result;
}
#else
void OnEndSignal(int) {
  if (gServer) gServer->Stop();
}

void InstallSignalHandlers() {
  // Zeroed flags leave out SA_RESTART, so a signal can interrupt a blocking call with EINTR
  // instead of having it resume unseen.
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  // A client that goes away mid-answer must not end the module.
  signal(SIGPIPE, SIG_IGN);
}

// Raw bytes at the module's rate, so nothing on the slave side echoes or edits our answers
// before a client opens it and sets its own mode.
void MakeSlaveRaw(int slave, std::int32_t rate) {
  termios settings{};
  if (tcgetattr(slave, &settings) != 0) return;
  cfmakeraw(&settings);
  // The B constants are codes, not portable numbers, so they are turned into rates before the
  // comparison. Without a match the terminal keeps the speed it had.
  for (const speed_t speed : {B300, B600, B1200, B2400, B4800, B9600, B19200, B38400, B57600, B115200}) {
    if (tqm::sim::SpeedToRate(speed) == rate) cfsetspeed(&settings, speed);
  }
  tcsetattr(slave, TCSANOW, &settings);
}

struct Line {
  int fd = -1;
  int slaveHeld = -1;  // kept open so the master never sees a hang-up between clients
  std::string path;
};

bool OpenLine(const tqm::sim::SimConfig& config, Line& line) {
  if (!config.device.empty()) {
    line.fd = open(config.device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    line.path = config.device;
    return line.fd >= 0;
  }
  char name[256] = {};
  if (openpty(&line.fd, &line.slaveHeld, name, nullptr, nullptr) != 0) return false;
  // openpty() takes no close-on-exec flag, so both ends get it afterwards.
  fcntl(line.fd, F_SETFD, FD_CLOEXEC);
  fcntl(line.slaveHeld, F_SETFD, FD_CLOEXEC);
  MakeSlaveRaw(line.slaveHeld, tqm::kModuleRates[config.module.active.rateIndex]);
  line.path = name;
  return true;
}

void CloseLine(Line& line) {
  close(line.fd);
  // A device given by path has no slave end, and slaveHeld is still -1 then.
  if (line.slaveHeld >= 0) close(line.slaveHeld);
}

int LastError() { return errno; }

std::string ErrorText(int error) { return std::strerror(error); }
#endif

// Counts milliseconds from this call on a steady clock, so changes to the wall clock move neither
// drift nor the reset window. A fresh ModuleState has startedAtMs 0, which on this clock is the
// moment of the call.
std::function<std::uint64_t()> ModuleClock() {
  const auto started = std::chrono::steady_clock::now();
  return [started] {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now() - started).count());
  };
}

#ifdef _WIN32
int RunGateway(const tqm::sim::SimConfig&) {
  std::fprintf(stderr, "tqm4820-sim: --modbus-tcp is not available on Windows\n");
  return 2;
}
#else
tqm::sim::GatewayServer* gGateway = nullptr;

void OnGatewayEnd(int) {
  if (gGateway) gGateway->Stop();
}

int RunGateway(const tqm::sim::SimConfig& config) {
  tqm::sim::Bus bus;
  tqm::sim::FillBus(config, bus);
  std::function<void(const std::string&)> log;
  if (!config.quiet) log = [](const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); };
  tqm::sim::GatewayServer gateway(bus, ModuleClock(), log);
  if (!gateway.Listen(config.modbusTcpHost, config.modbusTcpPort)) {
    std::fprintf(stderr, "tqm4820-sim: cannot listen on %s:%u: %s\n", config.modbusTcpHost.c_str(),
                 static_cast<unsigned>(config.modbusTcpPort), std::strerror(errno));
    return 1;
  }
  gGateway = &gateway;
  struct sigaction action {};
  action.sa_handler = OnGatewayEnd;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  signal(SIGPIPE, SIG_IGN);
  // The port is asked of the gateway, after Listen(), because a configured 0 lets the system pick
  // one. The flush matters when standard output is a pipe, where the line would otherwise wait in
  // the buffer.
  std::printf("modbus-tcp://%s:%u\n", config.modbusTcpHost.c_str(), static_cast<unsigned>(gateway.Port()));
  std::fflush(stdout);
  const int failure = gateway.Serve();
  gGateway = nullptr;
  return failure == 0 ? 0 : 1;
}
#endif

}  // namespace

// Exit codes: 0 for help or an orderly end, 2 for arguments that cannot be used, 1 when opening or
// serving fails.
int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const auto parsed = tqm::sim::ParseOptions(args);
  if (parsed.help) {
    std::fputs(tqm::sim::HelpText("tqm4820-sim").c_str(), stdout);
    return 0;
  }
  if (!parsed.config) {
    std::fprintf(stderr, "tqm4820-sim: %s\nTry 'tqm4820-sim --help'.\n", parsed.error.c_str());
    return 2;
  }
  const tqm::sim::SimConfig& config = *parsed.config;
  if (config.modbusTcp) return RunGateway(config);

  Line line;
  if (!OpenLine(config, line)) {
    // Read before other calls, fprintf among them, can overwrite errno or the thread's last error.
    const int error = LastError();
    std::fprintf(stderr, "tqm4820-sim: cannot open %s: %s\n",
                 config.device.empty() ? "a pseudo-terminal" : config.device.c_str(), ErrorText(error).c_str());
    return 1;
  }

  tqm::sim::Bus bus;
  tqm::sim::FillBus(config, bus);
  tqm::sim::LineConfig lineConfig;
  lineConfig.kind = config.device.empty() ? tqm::sim::LineKind::PtyMaster : tqm::sim::LineKind::Device;
  lineConfig.pacing = config.pacing;
  lineConfig.moduleClockMs = ModuleClock();
  if (!config.quiet) {
    lineConfig.log = [](const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); };
  }
  LineServer server(line.fd, bus, lineConfig);
  // Set before the handlers go in, so that the first signal they catch finds a server to stop. The
  // path is printed later still: a program that waits for it may signal at once.
  gServer = &server;
  InstallSignalHandlers();
#ifdef __linux__
  // The answer's bytes leave on the deadlines of a wire, not up to 50 us late (Linux's default
  // timer slack): a late module would make the master look slow beside the line's own time.
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
#endif

  std::printf("%s\n", line.path.c_str());
  std::fflush(stdout);
  const int failure = server.Serve();
  gServer = nullptr;
  // main opened the line and closes it, once Serve() no longer uses it.
  CloseLine(line);
  if (failure != 0) {
    std::fprintf(stderr, "tqm4820-sim: %s: %s\n", line.path.c_str(), ErrorText(failure).c_str());
    return 1;
  }
  return 0;
}
