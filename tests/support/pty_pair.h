// A pseudo-terminal pair for tests and benchmarks: the slave end is the "serial device" a program
// opens by path, the master end plays the module on the other side of the line. POSIX only.
#pragma once

#include <termios.h>

#include <cstddef>
#include <string>

#include "codec/frame.h"

namespace tqm::test {

class PtyPair {
 public:
  // Opens the pair with the slave in raw mode; ok() tells whether that worked.
  PtyPair();
  ~PtyPair();
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;

  bool ok() const { return master_ >= 0 && slave_ >= 0; }
  int MasterFd() const { return master_; }
  // Our own descriptor on the slave, kept open so line settings can be inspected with tcgetattr.
  int SlaveFd() const { return slave_; }
  const std::string& SlavePath() const { return slavePath_; }
  // The line rate the slave's side reports (B9600, ...), as a serial program sets it.
  void SetSlaveSpeed(speed_t speed);

  // What the module sends: all of `bytes`, true when the master took them.
  bool WriteMaster(const Bytes& bytes);
  // What the program sent: reads until `count` bytes have come or no byte came for `idleMs`.
  Bytes ReadMaster(std::size_t count, int idleMs);
  // Hangs up the line, as an unplugged adapter would: the slave's reads and writes fail.
  void CloseMaster();

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string slavePath_;
};

}  // namespace tqm::test
