// cComm: the program's one serial port object. Opens a port with rate, stop bits and parity,
// writes frames, and gathers incoming bytes on a lent 50 ms poll timer; a reply is complete when
// more than SilenceMs have passed since the last poll that read bytes, and then OnComm is raised.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "codec/frame.h"
#include "serial/event.h"
#include "serial/runtime.h"
#include "serial/sio.h"

namespace tqm {

class cComm {
 public:
  static constexpr std::uint32_t kPollMs = 50;
  static constexpr std::uint32_t kSilenceMs = 100;
  static constexpr std::size_t kReadChunk = 1024;
  static constexpr std::size_t kRxCapacity = 20480;
  static constexpr int kMaxPortNumber = 100;

  // OpenComm results.
  static constexpr std::int32_t kOpened = 0;
  static constexpr std::int32_t kOpenFailed = 1;
  static constexpr std::int32_t kAlreadyOpen = 2;
  static constexpr std::int32_t kBadRate = 3;

  cComm(SerialBackend serial, IRuntime& runtime);
  ~cComm();
  cComm(const cComm&) = delete;
  cComm& operator=(const cComm&) = delete;

  // Stops the timer, sets 50 ms and polls on its ticks from now on.
  void InitObject(ITimer& oFrmTimer);
  // Tries port numbers 1..100 (the open port, if any, counts as found without being tried); the
  // ports the library lists without a try (network ports, IPortDirectory::UnprobedPorts) count
  // as found untouched, those above 100 after the rest. outComPortList becomes 100 entries (more
  // when more were found), the found numbers first.
  std::int32_t GetComPortList(std::vector<std::int32_t>& outComPortList);
  // StopBit 0 one, 1 two; Parity 0 none, 1 odd, 2 even; other values keep the last setting.
  std::int32_t OpenComm(std::int32_t ComPort, std::int32_t Baudrate, std::int32_t StopBit,
                        std::int32_t Parity);
  void CloseComm();
  // Writes the whole array (callers check PortOpen), then raises OnSend. False when the library
  // reported the write as failed (the device has gone): nothing left.
  bool SendData(const Bytes& arrData);
  // The bytes gathered since the last GetData.
  Bytes GetData();

  // Reads what the line has delivered by now, as a poll does, without waiting for the next tick;
  // the polls that follow report it. For a caller about to close the port on a reply that may
  // have arrived since the last poll.
  void GatherArrived();

  // Calls `arrived` once, on the event thread, when bytes arrive on the open port (soon, when
  // bytes already wait unread in the library), so that a reader waiting for a reply reads it as
  // it comes instead of on a timer; a later call replaces it, StopWatchingArrival and a close
  // forget it. False when the library cannot tell: the caller has to poll.
  bool WatchArrival(std::function<void()> arrived);
  void StopWatchingArrival();

  std::int32_t DataLen() const { return static_cast<std::int32_t>(dataLen_); }
  // Bytes that arrived while the buffer was full and were dropped, since the last GetData.
  std::size_t Dropped() const { return dropped_; }
  // True while bytes read since the last OnComm still wait for theirs: a reply still arriving.
  bool RxPending() const { return !rxReported_; }
  bool PortOpen() const { return portOpen_; }

  // Read-only views of the settings record, for callers that report what was used.
  std::int32_t PortNumber() const { return portNumber_; }
  std::int16_t BaudCode() const { return baudCode_; }
  std::int16_t ParityCode() const { return parityCode_; }
  std::int16_t StopBitsCode() const { return stopBitsCode_; }
  // What the open port's answers may take beyond a local port's (a network port's setting): the
  // silence that ends a reply is this much longer, and so are the waits for an answer.
  std::uint32_t ExtraAnswerMs() const { return extraAnswerMs_; }

  Event<> OnComm;
  Event<const Bytes&> OnSend;

 private:
  void Poll();
  // A poll's read: what the library has is appended to the receive buffer; the read's result.
  int ReadIntoBuffer();
  // An idle line (nothing read, nothing waiting for OnComm, nothing written during the poll)
  // stops the poll timer until the library says bytes arrived, or until the channel writes or
  // closes; the poll then resumes on its old 50 ms beat, so every read and every OnComm happens
  // on the tick it would have happened on anyway.
  void ParkIfIdle();
  void Unpark();
  // Restarts the parked poll on its old beat. Bytes that woke the channel on a tick of the beat
  // are read by that tick, unless the tick already ran before they came (it read nothing and
  // parked in this very millisecond). Anything else that resumes the poll on a tick of the beat
  // counts as coming after that tick.
  void ResumeBeat(bool readNowIfDue);
  // For a write, a close or a read outside the poll.
  void ResumeIfParked();
  void CancelPark();
  // The library's one wake serves both the parked poll and an arrival watcher: armed while
  // either waits, cleared when neither does.
  void ArmWake();
  void OnWake();
  bool ApplyLineSettings();

  ISerialLib& sio_;
  const IPortDirectory* ports_;
  IRuntime& runtime_;
  ITimer* oTimer_ = nullptr;
  Subscription pollSubscription_;

  std::array<std::uint8_t, kReadChunk> readChunk_{};
  std::vector<std::uint8_t> rxBuffer_ = std::vector<std::uint8_t>(kRxCapacity);
  std::size_t dataLen_ = 0;
  std::size_t dropped_ = 0;
  std::uint32_t lastRxTick_ = 0;
  bool rxReported_ = true;
  IRxWake* rxWake_ = nullptr;   // null: the library cannot tell, so the poll always ticks
  bool parked_ = false;
  std::function<void()> arrivalWatch_;  // WatchArrival's, until bytes arrive
  std::uint64_t writes_ = 0;     // SendData calls so far: a write during a poll keeps it awake
  bool realignPending_ = false;  // the next tick comes off-beat and must restore the 50 ms beat
  std::uint32_t lastPollTick_ = 0;
  std::uint32_t silenceMs_ = kSilenceMs;
  std::uint32_t extraAnswerMs_ = 0;

  bool portOpen_ = false;
  std::int32_t portNumber_ = 1;
  std::int16_t baudCode_ = 12;
  std::int16_t parityCode_ = 0;
  std::int16_t dataBitsCode_ = 3;
  std::int16_t stopBitsCode_ = 0;
  std::int16_t hwFlow_ = 0;
  std::int16_t swFlow_ = 0;
  std::int16_t dtrState_ = 1;
  std::int16_t rtsState_ = 1;
};

}  // namespace tqm
