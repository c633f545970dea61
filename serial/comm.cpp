#include "serial/comm.h"

#include <algorithm>
#include <utility>

#include "codec/numbers.h"
#include "serial/rates.h"

namespace tqm {

cComm::cComm(SerialBackend serial, IRuntime& runtime)
    : sio_(serial.sio), ports_(serial.ports), runtime_(runtime), rxWake_(serial.wake) {}

cComm::~cComm() {
  CancelPark();
  if (oTimer_ != nullptr) oTimer_->Stop();
  pollSubscription_.Reset();
  CloseComm();
}

void cComm::InitObject(ITimer& oFrmTimer) {
  oFrmTimer.Stop();
  oFrmTimer.SetInterval(kPollMs);
  oTimer_ = &oFrmTimer;
  pollSubscription_ = oFrmTimer.Tick.Subscribe([this] { Poll(); });
}

std::int32_t cComm::GetComPortList(std::vector<std::int32_t>& outComPortList) {
  const std::vector<int> unprobed = ports_ != nullptr ? ports_->UnprobedPorts() : std::vector<int>{};
  const auto isUnprobed = [&](int port) { return std::find(unprobed.begin(), unprobed.end(), port) != unprobed.end(); };
  const auto beyond = std::count_if(unprobed.begin(), unprobed.end(), [](int port) { return port > kMaxPortNumber; });
  outComPortList.assign(static_cast<std::size_t>(kMaxPortNumber + beyond), 0);
  std::int32_t found = 0;
  for (int port = 1; port <= kMaxPortNumber; ++port) {
    // The channel's own open port is listed untouched: trying it would close it. A network port
    // is listed without a try: trying it would connect.
    if ((portOpen_ && port == portNumber_) || isUnprobed(port)) {
      outComPortList[static_cast<std::size_t>(found++)] = port;
      continue;
    }
    if (sio_.sio_open(port) == sio::kOk) outComPortList[static_cast<std::size_t>(found++)] = port;
    sio_.sio_close(port);
  }
  for (const int port : unprobed) {
    if (port > kMaxPortNumber) outComPortList[static_cast<std::size_t>(found++)] = port;
  }
  return found;
}

std::int32_t cComm::OpenComm(std::int32_t ComPort, std::int32_t Baudrate, std::int32_t StopBit,
                             std::int32_t Parity) {
  if (portOpen_) return kAlreadyOpen;
  portNumber_ = ComPort;
  baudCode_ = BaudToCode(Baudrate);
  if (StopBit == 0) stopBitsCode_ = sio::kStop1;
  if (StopBit == 1) stopBitsCode_ = sio::kStop2;
  if (Parity == 0) parityCode_ = sio::kParityNone;
  if (Parity == 1) parityCode_ = sio::kParityOdd;
  if (Parity == 2) parityCode_ = sio::kParityEven;
  if (baudCode_ == -1) return kBadRate;

  CancelPark();
  if (oTimer_ != nullptr) oTimer_->Stop();
  extraAnswerMs_ = ports_ != nullptr ? ports_->Describe(portNumber_).extraAnswerMs : 0;
  silenceMs_ = kSilenceMs + extraAnswerMs_;
  if (sio_.sio_open(portNumber_) != sio::kOk) {
    sio_.sio_close(portNumber_);
    return kOpenFailed;
  }
  if (!ApplyLineSettings()) {
    sio_.sio_close(portNumber_);
    return kOpenFailed;
  }
  portOpen_ = true;
  if (oTimer_ != nullptr) oTimer_->Start();
  return kOpened;
}

bool cComm::ApplyLineSettings() {
  const int mode = parityCode_ | dataBitsCode_ | stopBitsCode_;
  if (sio_.sio_ioctl(portNumber_, baudCode_, mode) != sio::kOk) return false;
  const int flow = (hwFlow_ == 1 ? sio::kFlowCtsRts : 0) | (swFlow_ == 1 ? sio::kFlowXonXoff : 0);
  if (sio_.sio_flowctrl(portNumber_, flow) != sio::kOk) return false;
  if (sio_.sio_DTR(portNumber_, dtrState_) != sio::kOk) return false;
  if (hwFlow_ == 0 && sio_.sio_RTS(portNumber_, rtsState_) != sio::kOk) return false;

  // Standing write timeout: three bit times in whole ms, never below 100 ms (so 100 ms at every
  // rate the table knows). A rate the library cannot report counts as the fastest.
  const long rate = sio_.sio_getbaud(portNumber_);
  std::uint32_t t = rate > 0 ? static_cast<std::uint32_t>(RoundHalfEven(1000.0 / static_cast<double>(rate))) : 1;
  t = std::max<std::uint32_t>(t, 1) * 3;
  t = std::max<std::uint32_t>(t, 100);
  sio_.sio_SetWriteTimeouts(portNumber_, t);
  return true;
}

void cComm::CloseComm() {
  ResumeIfParked();  // a close leaves the poll running
  arrivalWatch_ = nullptr;  // the library forgets its wake at the close
  sio_.sio_close(portNumber_);
  portOpen_ = false;
}

bool cComm::SendData(const Bytes& arrData) {
  // The answer is on its way from now on; the poll must be on its beat before the bytes leave,
  // as a poll that never stopped would be.
  ResumeIfParked();
  ++writes_;
  std::uint32_t saved = 0;
  sio_.sio_GetWriteTimeouts(portNumber_, saved);
  // 512 bit times at the port's rate, but never less than 512 ms: a frame of a few bytes is done
  // long before, while a write stuck on a dead line blocks the event thread no longer than this.
  const long rate = sio_.sio_getbaud(portNumber_);
  double x = rate > 0 ? 1000.0 / static_cast<double>(rate) : 1.0;
  x = std::max(x, 1.0);
  sio_.sio_SetWriteTimeouts(portNumber_, static_cast<std::uint32_t>(RoundHalfEven(x * 256.0 * 2.0)));
  const int written = sio_.sio_write(portNumber_, arrData.data(), static_cast<int>(arrData.size()));
  sio_.sio_SetWriteTimeouts(portNumber_, saved);
  OnSend.Raise(arrData);
  // A short count is a write timeout: the rest is still queued and goes out. Only an error
  // means the bytes went nowhere.
  return written >= 0;
}

Bytes cComm::GetData() {
  Bytes copy(rxBuffer_.begin(), rxBuffer_.begin() + static_cast<std::ptrdiff_t>(dataLen_));
  dataLen_ = 0;
  dropped_ = 0;
  return copy;
}

void cComm::GatherArrived() {
  if (ReadIntoBuffer() > 0) ResumeIfParked();  // the coming polls report what was read
}

int cComm::ReadIntoBuffer() {
  const int n = sio_.sio_read(portNumber_, readChunk_.data(), static_cast<int>(readChunk_.size()));
  if (n > 0) {
    // Bytes beyond the buffer's room are dropped; the first kRxCapacity are kept.
    const std::size_t kept =
        std::min({static_cast<std::size_t>(n), kReadChunk, kRxCapacity - dataLen_});
    std::copy_n(readChunk_.begin(), kept, rxBuffer_.begin() + static_cast<std::ptrdiff_t>(dataLen_));
    dataLen_ += kept;
    dropped_ += static_cast<std::size_t>(n) - kept;
    rxReported_ = false;
    lastRxTick_ = runtime_.TickCount();
  }
  return n;
}

void cComm::Poll() {
  if (realignPending_) {
    realignPending_ = false;
    oTimer_->SetInterval(kPollMs);  // restarts the countdown from this tick: back on the beat
  }
  lastPollTick_ = runtime_.TickCount();
  const std::uint64_t writesBefore = writes_;
  const int n = ReadIntoBuffer();
  const std::uint32_t elapsed = runtime_.TickCount() - lastRxTick_;
  if (!rxReported_ && elapsed > silenceMs_) {
    rxReported_ = true;
    OnComm.Raise();
  }
  // A request sent from an OnComm handler: its answer may come on the next tick, which a poll
  // that never stops has already scheduled before the request left.
  if (n <= 0 && writes_ == writesBefore) ParkIfIdle();
}

void cComm::ParkIfIdle() {
  if (rxWake_ == nullptr || oTimer_ == nullptr || !portOpen_ || !rxReported_ || parked_) return;
  parked_ = true;
  oTimer_->Stop();
  ArmWake();
}

bool cComm::WatchArrival(std::function<void()> arrived) {
  if (rxWake_ == nullptr || !portOpen_) return false;
  arrivalWatch_ = std::move(arrived);
  ArmWake();
  return true;
}

void cComm::StopWatchingArrival() {
  if (!arrivalWatch_) return;
  arrivalWatch_ = nullptr;
  ArmWake();
}

void cComm::ArmWake() {
  if (rxWake_ == nullptr) return;
  if (parked_ || arrivalWatch_) {
    rxWake_->SetRxWake(portNumber_, [this] { OnWake(); });
  } else {
    rxWake_->ClearRxWake(portNumber_);
  }
}

// The library has disarmed the wake: the poll resumes first, so that the watcher reads on a
// channel that is awake, and may watch again.
void cComm::OnWake() {
  auto watch = std::move(arrivalWatch_);
  arrivalWatch_ = nullptr;
  Unpark();
  if (watch) watch();
}

void cComm::Unpark() {
  if (!parked_) return;
  parked_ = false;
  ResumeBeat(true);
}

void cComm::ResumeIfParked() {
  if (!parked_) return;
  CancelPark();
  ResumeBeat(false);
}

void cComm::ResumeBeat(bool readNowIfDue) {
  const std::uint32_t now = runtime_.TickCount();
  const std::uint32_t sinceBeat = (now - lastPollTick_) % kPollMs;
  if (sinceBeat == 0 && readNowIfDue && now != lastPollTick_) {
    // The bytes came on a tick of the beat: that tick reads them.
    oTimer_->SetInterval(kPollMs);
    oTimer_->Start();
    Poll();
    return;
  }
  oTimer_->SetInterval(kPollMs - sinceBeat);
  oTimer_->Start();
  realignPending_ = sinceBeat != 0;
}

void cComm::CancelPark() {
  const bool wasParked = parked_;
  parked_ = false;
  if (wasParked) ArmWake();  // still armed for a watcher, if one waits
  if (realignPending_ && oTimer_ != nullptr) {
    realignPending_ = false;
    oTimer_->SetInterval(kPollMs);
  }
}

}  // namespace tqm
