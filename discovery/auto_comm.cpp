#include "discovery/auto_comm.h"

#include <algorithm>
#include <memory>

#include "codec/numbers.h"

namespace tqm {

cAutoComm::cAutoComm(IRuntime& runtime, std::vector<std::int32_t> baudList)
    : runtime_(runtime), baudList_(std::move(baudList)), alive_(std::make_shared<bool>(true)) {}

cAutoComm::~cAutoComm() { *alive_ = false; }

void cAutoComm::InitComm(cComm& oFrmComm, ITimer& oFrmTimer, Bytes arrSendBuff) {
  oFrmComm.CloseComm();
  oFrmTimer.Stop();
  oFrmTimer.SetInterval(kFirstStepMs);
  oComm_ = &oFrmComm;
  oTimer_ = &oFrmTimer;
  // Subscribed after the owner, so on a shared tick the owner's handler has stopped the timer
  // before the step restarts it.
  onCommSubscription_ = oFrmComm.OnComm.Subscribe([this] { OnComm(); });
  onSendSubscription_ = oFrmComm.OnSend.Subscribe([](const Bytes&) {});
  tickSubscription_ = oFrmTimer.Tick.Subscribe([this] { OnTick(); });
  probeFrame_ = std::move(arrSendBuff);
  detectState_ = kIdle;
  comPort_ = 0;
  baudIndex_ = -1;
  laterIndex_ = -1;
}

void cAutoComm::StartAutoDetect() {
  if (oTimer_ == nullptr) return;  // nothing to scan with before InitComm
  // Bytes from before the scan belong to no attempt.
  DiscardStaleBytes();
  detectState_ = kNextAttempt;
  comPort_ = 0;
  baudIndex_ = -1;
  laterIndex_ = -1;
  oTimer_->Start();
}

const cAutoComm::PortRates* cAutoComm::OwnRatesInFirstPass(std::int32_t port) const {
  for (const PortRates& own : firstPassOwn_) {
    if (own.port == port) return &own;
  }
  return nullptr;
}

const std::vector<std::int32_t>& cAutoComm::CurrentRates() const {
  if (laterIndex_ >= 0) return laterPorts_[static_cast<std::size_t>(laterIndex_)].rates;
  const PortRates* own = OwnRatesInFirstPass(comPort_);
  return own != nullptr ? own->rates : baudList_;
}

std::int32_t cAutoComm::Baudrate() const {
  const std::vector<std::int32_t>& rates = CurrentRates();
  const bool standing = baudIndex_ >= 0 && baudIndex_ < static_cast<std::int32_t>(rates.size());
  return standing ? rates[static_cast<std::size_t>(baudIndex_)] : 0;
}

bool cAutoComm::AdvancePort() {
  while (laterIndex_ < 0 && comPort_ < kLastPort) {
    ++comPort_;
    const PortRates* own = OwnRatesInFirstPass(comPort_);
    if (own == nullptr || !own->rates.empty()) return true;  // one without rates has nothing to try
  }
  // A later port without rates has nothing to try.
  do {
    ++laterIndex_;
  } while (laterIndex_ < static_cast<std::int32_t>(laterPorts_.size()) &&
           laterPorts_[static_cast<std::size_t>(laterIndex_)].rates.empty());
  if (laterIndex_ >= static_cast<std::int32_t>(laterPorts_.size())) {
    laterIndex_ = -1;
    comPort_ = kLastPort + 1;
    return false;
  }
  comPort_ = laterPorts_[static_cast<std::size_t>(laterIndex_)].port;
  return true;
}

std::uint32_t cAutoComm::AnswerWaitMs(std::size_t probeLength, std::int32_t rate) {
  // Probe and answer on the line, with room for the module to turn round: 4.5 probe times.
  const double bits = 10.0 * (static_cast<double>(probeLength) - 1.0) + 10.0;
  const double lineMs = bits / static_cast<double>(rate) * 4.5 * 1000.0;
  const auto rateWait = static_cast<std::uint32_t>(RoundHalfEven(lineMs));
  return std::max(rateWait, kMinAnswerWaitMs) + kEndOfReplyMs;
}

void cAutoComm::OnComm() {
  // Only an attempt whose probe is out can be answered: the one waiting, or the one that timed
  // out while its answer was still arriving. Stale bytes were discarded before the probe; when
  // only they were waiting for their report, nothing has been gathered to credit.
  const bool probeOut = detectState_ == kWaiting || detectState_ == kAnswered ||
                        (detectState_ == kNextAttempt && pauseAfterTimeout_);
  if (!probeOut || oComm_->DataLen() == 0) return;
  oTimer_->Stop();
  oTimer_->SetInterval(kAnswerDelayMs);
  oTimer_->Start();
  detectState_ = kAnswered;
}

void cAutoComm::OnTick() {
  // A tick inside the step's own pump: the step restarts the timer itself once the pump returns.
  if (inStep_) return;
  oTimer_->Stop();
  switch (detectState_) {
    case kNextAttempt:
      if (AnswerStillArriving()) {
        ScheduleNextAttempt(true);  // the pause lasts until that answer has been reported
        return;
      }
      NextAttempt();
      return;
    case kWaiting: TimedOut(); return;
    case kAnswered: Answered(); return;
    default: return;
  }
}

bool cAutoComm::Pump() {
  const std::shared_ptr<bool> alive = alive_;
  inStep_ = true;
  runtime_.ProcessPendingEvents();
  if (!*alive) return false;
  inStep_ = false;
  return true;
}

bool cAutoComm::AnswerStillArriving() const {
  // Bytes read before the next probe answer the attempt that timed out; their OnComm comes
  // only after the channel's silence, which can be well after the pause.
  return pauseAfterTimeout_ && oComm_->RxPending();
}

void cAutoComm::NextAttempt() {
  pauseAfterTimeout_ = false;
  const auto lastIndex = static_cast<std::int32_t>(CurrentRates().size()) - 1;
  if (baudIndex_ == lastIndex || comPort_ == 0) {
    baudIndex_ = -1;
    if (!AdvancePort()) {
      AllOK.Raise();  // the owner may destroy this object here
      return;
    }
  }
  ++baudIndex_;
  StartDetect.Raise(comPort_, Baudrate());
  TryAttempt();
}

void cAutoComm::TryAttempt() {
  oComm_->CloseComm();
  if (!Pump()) return;
  const std::int32_t status = oComm_->OpenComm(comPort_, Baudrate(), 0, 0);
  if (oComm_->PortOpen()) {
    SendProbe();
    return;
  }
  EndDetect.Raise(comPort_, Baudrate(), false);
  // A rate the channel has no code for says nothing about the port, so its other rates are still
  // tried; any other failure means the port itself cannot be used.
  if (status != cComm::kBadRate) baudIndex_ = static_cast<std::int32_t>(CurrentRates().size()) - 1;
  ScheduleNextAttempt();
}

void cAutoComm::SendProbe() {
  DiscardStaleBytes();
  // Waiting from here on, so an answer reported inside the pump below counts for this attempt.
  detectState_ = kWaiting;
  oComm_->SendData(probeFrame_);
  if (!Pump()) return;
  if (detectState_ == kAnswered) {
    // OnComm set the answer delay; a tick swallowed inside the pump left the timer stopped.
    if (!oTimer_->IsRunning()) oTimer_->Start();
    return;
  }
  // A network port's answer takes its extra time on the way back and in the channel's silence.
  oTimer_->SetInterval(AnswerWaitMs(probeFrame_.size(), Baudrate()) + 2 * oComm_->ExtraAnswerMs());
  oTimer_->Start();
}

void cAutoComm::TimedOut() {
  // An answer that came since the last poll would go with the port's queue: take it first.
  oComm_->GatherArrived();
  oComm_->CloseComm();
  ScheduleNextAttempt(true);
  EndDetect.Raise(comPort_, Baudrate(), false);
}

void cAutoComm::Answered() {
  recvBytes_ = oComm_->GetData();
  continueFlag_ = false;
  oComm_->CloseComm();
  RecvData.Raise(recvBytes_, continueFlag_);
  EndDetect.Raise(comPort_, Baudrate(), true);
  if (!continueFlag_) {
    AllOK.Raise();  // the owner may destroy this object here
    return;
  }
  ScheduleNextAttempt();
}

void cAutoComm::ScheduleNextAttempt(bool afterTimeout) {
  oTimer_->SetInterval(kPauseMs);
  oTimer_->Start();
  detectState_ = kNextAttempt;
  pauseAfterTimeout_ = afterTimeout;
}

void cAutoComm::DiscardStaleBytes() { oComm_->GetData(); }

}  // namespace tqm
