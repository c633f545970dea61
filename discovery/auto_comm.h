// cAutoComm: the port and rate scanner. It borrows the window's channel and one of its timers and,
// for each port number 1 to 16 and each rate of its list, opens the port, sends a probe and waits
// for an answer; the first answer ends the scan unless the listener asks to go on. Every step runs
// on a tick of the borrowed timer, so the window stays responsive during a scan.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "codec/frame.h"
#include "serial/comm.h"
#include "serial/event.h"
#include "serial/runtime.h"

namespace tqm {

class cAutoComm {
 public:
  static constexpr std::int32_t kLastPort = 16;
  static constexpr std::uint32_t kFirstStepMs = 300;   // first attempt one interval after start
  static constexpr std::uint32_t kPauseMs = 10;        // between attempts
  static constexpr std::uint32_t kAnswerDelayMs = 300;  // from an answer's OnComm to its step
  static constexpr std::uint32_t kMinAnswerWaitMs = 100;
  // The channel reports an answer only after a poll has read its last bytes (up to one poll
  // period after they arrive) and a later poll has seen more than its silence threshold pass
  // (the threshold plus one poll period after that read). Every answer wait adds this on top of
  // the rate-derived wait, so an answer is reported while its own attempt still waits for it.
  static constexpr std::uint32_t kEndOfReplyMs = cComm::kPollMs + cComm::kSilenceMs + cComm::kPollMs;

  enum State : std::int32_t { kIdle = 0, kNextAttempt = 1, kWaiting = 2, kAnswered = 3 };

  // `baudList`: the rates to try on each port, in trial order.
  cAutoComm(IRuntime& runtime, std::vector<std::int32_t> baudList);
  ~cAutoComm();
  cAutoComm(const cAutoComm&) = delete;
  cAutoComm& operator=(const cAutoComm&) = delete;

  // Closes the channel's port, stops the timer at 300 ms and handles both objects' events from
  // now on (after their owner's handlers). The timer stays stopped.
  void InitComm(cComm& oFrmComm, ITimer& oFrmTimer, Bytes arrSendBuff);
  // A port with rates of its own (network ports: an RFC 2217 port at every rate, a raw TCP port
  // at the one its server's line runs at, a gateway at none).
  struct PortRates {
    std::int32_t port = 0;
    std::vector<std::int32_t> rates;
  };
  // Ports tried after 1..16, in this order, each at its own rates. Set before the scan starts.
  void SetLaterPorts(std::vector<PortRates> ports) { laterPorts_ = std::move(ports); }
  // Ports among 1..16 tried at their own rates instead of the list; one without rates is passed
  // over. Set before the scan starts.
  void SetOwnRatesInFirstPass(std::vector<PortRates> ports) { firstPassOwn_ = std::move(ports); }
  // Starts a scan from port 1; the first attempt comes one timer interval later.
  void StartAutoDetect();

  // Port and rate of the current attempt (0 before the first attempt).
  std::int32_t ComPort() const { return comPort_; }
  std::int32_t Baudrate() const;
  std::int32_t DetectState() const { return detectState_; }
  const std::vector<std::int32_t>& BaudList() const { return baudList_; }

  // The rate-derived answer wait for a probe of `probeLength` bytes, plus the end-of-reply time.
  static std::uint32_t AnswerWaitMs(std::size_t probeLength, std::int32_t rate);

  // The frame operations, offered as methods.
  static void GetCRC(std::span<const std::uint8_t> Data, std::int16_t Nums, std::uint8_t& crcL,
                     std::uint8_t& crcH) {
    tqm::GetCRC(Data, Nums, crcL, crcH);
  }
  static bool CheckCRC(std::span<const std::uint8_t> Data, std::int16_t Nums) {
    return tqm::CheckCRC(Data, Nums);
  }
  static std::string GetHEXString(std::span<const std::uint8_t> bData) {
    return tqm::GetHEXString(bData);
  }
  static std::optional<Bytes> GetByteArrForHexString(std::string_view inHexString,
                                                     std::string_view Delimiter = " ") {
    return tqm::GetByteArrForHexString(inHexString, Delimiter);
  }

  // The listener may set isContinue (false on entry) to go on after this answer.
  Event<const Bytes&, bool&> RecvData;
  Event<std::int32_t, std::int32_t> StartDetect;
  Event<std::int32_t, std::int32_t, bool> EndDetect;
  // The scan is over. The listener may destroy this object from inside its handler.
  Event<> AllOK;

 private:
  void OnComm();
  void OnTick();
  // Processes pending events once; false when this object was destroyed meanwhile.
  bool Pump();
  void NextAttempt();
  // The rates of the port being tried: the list for ports 1..16 (unless one has its own), a later
  // port's own after them.
  const std::vector<std::int32_t>& CurrentRates() const;
  const PortRates* OwnRatesInFirstPass(std::int32_t port) const;
  // On to the next port; false when none is left.
  bool AdvancePort();
  void TryAttempt();
  void SendProbe();
  void TimedOut();
  void Answered();
  // The 10 ms pause before the next attempt; `afterTimeout` when the last probe went unanswered.
  void ScheduleNextAttempt(bool afterTimeout = false);
  bool AnswerStillArriving() const;
  void DiscardStaleBytes();

  IRuntime& runtime_;
  cComm* oComm_ = nullptr;
  ITimer* oTimer_ = nullptr;
  Subscription onCommSubscription_;
  Subscription onSendSubscription_;
  Subscription tickSubscription_;

  std::int32_t detectState_ = kIdle;
  std::vector<std::int32_t> baudList_;
  std::int32_t comPort_ = 0;
  std::int32_t baudIndex_ = 0;
  std::vector<PortRates> laterPorts_;
  std::vector<PortRates> firstPassOwn_;
  std::int32_t laterIndex_ = -1;  // -1 while on ports 1..16
  Bytes probeFrame_;
  Bytes recvBytes_;
  bool continueFlag_ = false;
  // In the pause after an attempt timed out: its probe is still the last one sent, so bytes the
  // channel reports now answer it.
  bool pauseAfterTimeout_ = false;
  // A step pumps the event loop; a tick delivered inside that pump waits for the step to finish.
  bool inStep_ = false;
  std::shared_ptr<bool> alive_;
};

}  // namespace tqm
