// Measures the two serial libraries the Windows tool could run on, Qt Serial Port (QtSerialLib)
// and the synchronous Win32 calls (Win32SerialLib), doing what the tool does with a port:
//   serial_backends_probe <qt|win32> list        the port listing at load: open and close
//                                                 COM1..COM100 in turn
//   serial_backends_probe <qt|win32> read RATE   open COM1 with the tool's line settings, send
//                                                 "01 03 00 28 00 06" and collect the reply for 2 s
//   serial_backends_probe <qt|win32> idle [none]  processor time of 10 s of the channel's 50 ms
//                                                 poll on an open COM1 (none: the timer alone)
// Each step prints its result and time. tools/windows/wine-serial-probe runs it under wine.
#include <windows.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "codec/frame.h"
#include "serial/qt/qt_serial_lib.h"
#include "serial/rates.h"
#include "serial/win/win32_serial_lib.h"
#include "tests/wine/process_cpu.h"

namespace tqm {
namespace {

constexpr int kLastPort = 100;
constexpr int kReplyWaitMs = 2000;

double Ms(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

// Runs `step`, printing its name, its result and how long it took.
template <typename Step>
long Timed(const char* name, Step step) {
  QElapsedTimer t;
  t.start();
  std::printf("%s ...", name);
  std::fflush(stdout);
  const long result = step();
  std::printf(" %ld (%.1f ms)\n", result, Ms(t));
  std::fflush(stdout);
  return result;
}

int List(ISerialLib& sio) {
  QElapsedTimer all;
  all.start();
  int found = 0;
  for (int port = 1; port <= kLastPort; ++port) {
    QElapsedTimer t;
    t.start();
    std::printf("COM%d open ...", port);
    std::fflush(stdout);
    const int opened = sio.sio_open(port);
    std::printf(" %d (%.1f ms), close ...", opened, Ms(t));
    std::fflush(stdout);
    sio.sio_close(port);
    std::printf(" (%.1f ms)\n", Ms(t));
    if (opened == sio::kOk) ++found;
  }
  std::printf("listing: %d ports open in %.1f ms\n", found, Ms(all));
  if (const auto* ports = dynamic_cast<const IPortDirectory*>(&sio)) {
    const PortDescription com1 = ports->Describe(1);
    std::printf("COM1 is \"%s\", described as \"%s\"\n", com1.devicePath.c_str(),
                com1.description.c_str());
  }
  return 0;
}

int Read(ISerialLib& sio, int rate) {
  const int port = 1;
  if (Timed("open COM1", [&] { return sio.sio_open(port); }) != sio::kOk) return 1;
  Timed("line settings (rate, 8N1)", [&] { return sio.sio_ioctl(port, BaudToCode(rate), sio::kData8); });
  Timed("flow control off", [&] { return sio.sio_flowctrl(port, 0); });
  Timed("DTR on", [&] { return sio.sio_DTR(port, 1); });
  Timed("RTS on", [&] { return sio.sio_RTS(port, 1); });
  const Bytes request = *BuildFrame("01 03 00 28 00 06");
  Timed("write request", [&] { return sio.sio_write(port, request.data(), static_cast<int>(request.size())); });
  QElapsedTimer t;
  t.start();
  Bytes reply;
  double firstMs = -1;
  while (t.elapsed() < kReplyWaitMs) {
    QCoreApplication::processEvents();  // Qt Serial Port takes bytes in on the event loop
    std::uint8_t buf[256];
    const int got = sio.sio_read(port, buf, static_cast<int>(sizeof buf));
    if (got > 0) {
      if (firstMs < 0) firstMs = Ms(t);
      reply.insert(reply.end(), buf, buf + got);
    }
    QThread::msleep(5);
  }
  std::printf("reply: %zu bytes, first after %.1f ms: %s\n", reply.size(), firstMs,
              GetHEXString(reply).c_str());
  sio.sio_close(port);
  return reply.empty() ? 1 : 0;
}

int Idle(ISerialLib& sio, bool read) {
  constexpr int kPollMs = 50;
  constexpr int kWatchMs = 10000;
  const int port = 1;
  if (Timed("open COM1", [&] { return sio.sio_open(port); }) != sio::kOk) return 1;
  QTimer poll;
  int reads = 0;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (!read) return;
    std::uint8_t buf[256];
    sio.sio_read(port, buf, static_cast<int>(sizeof buf));
    ++reads;
  });
  poll.start(kPollMs);
  QEventLoop loop;
  QTimer::singleShot(kWatchMs, &loop, &QEventLoop::quit);
  const double before = test::ProcessCpuMs();
  loop.exec();
  std::printf("idle: %d reads in %d ms, %.2f %% of a core\n", reads, kWatchMs,
              (test::ProcessCpuMs() - before) / kWatchMs * 100.0);
  sio.sio_close(port);
  return 0;
}

}  // namespace
}  // namespace tqm

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const std::string backend = argc > 1 ? argv[1] : "";
  const std::string task = argc > 2 ? argv[2] : "";
  std::unique_ptr<tqm::ISerialLib> sio;
  if (backend == "qt") sio = std::make_unique<tqm::QtSerialLib>();
  if (backend == "win32") sio = std::make_unique<tqm::Win32SerialLib>();
  if (!sio || (task != "list" && task != "read" && task != "idle")) {
    std::fprintf(stderr, "usage: serial_backends_probe <qt|win32> <list | read RATE | idle [none]>\n");
    return 2;
  }
  if (task == "list") return tqm::List(*sio);
  if (task == "idle") return tqm::Idle(*sio, !(argc > 3 && std::string(argv[3]) == "none"));
  return tqm::Read(*sio, argc > 3 ? std::atoi(argv[3]) : 9600);
}
