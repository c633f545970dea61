// How a port is handed back at its close. Qt Serial Port closes a device by putting back the
// settings it had when it was opened, and those are usually a terminal's, with echo on: a reply
// still on its way then goes straight back onto the line (seen at the peer as "5E 43 5E 42 ...",
// ^C ^B), a transmission nobody asked for on an RS-485 bus. A port that sent requests therefore
// gets its earlier settings back without what makes a device send on its own (echo, input flow
// control), and never passes through a moment with echo on; a port nothing was sent on (a probe
// of the port list, an open and a close) gets them back whole, as Qt gives them.
#pragma once

#include <QtGlobal>
#include <optional>
#include <string>

#ifdef Q_OS_UNIX
#include <termios.h>
#endif

class QSerialPort;

namespace tqm {

class LineHandBack {
 public:
  LineHandBack() = default;
  ~LineHandBack();
  LineHandBack(const LineHandBack&) = delete;
  LineHandBack& operator=(const LineHandBack&) = delete;

  // Before Qt opens `devicePath`: reads its settings through a descriptor of our own, which stays
  // open until Opened() so that its close is never the device's last one (that would drop the
  // modem lines just before Qt raises them again). Changes nothing on the device.
  void ReadBeforeOpen(const std::string& devicePath);
  // Qt holds the device now (or failed to open it).
  void Opened();
  // Closes `port`; `sentOn`: something was written on it since the open.
  void Close(QSerialPort& port, bool sentOn);

 private:
#ifdef Q_OS_UNIX
  int peek_ = -1;
  std::optional<termios> before_;
#endif
};

}  // namespace tqm
