// The bus survey: which stations answer on the open port, and what each says about itself. Each
// station is asked the station-address read ("站地址设置" → "读取") on the sequencer's probe path:
// a silent station costs its request's frame and the answer window. A station that answers is
// then read (hardware identifier, line settings, input type, module temperature, the six
// temperatures) on the whole-reply path.
//
// Nothing is missed: an answer that names a station asked earlier (it came after its window, during
// a later probe) is credited to no one, and that station is asked again at the end with the
// normal timeout widened by the lateness seen, and listed as slow. A station whose answers fail
// their check three tries running is listed as a suspected address conflict with the bytes seen.
// The monitor shows every frame, each on one line while the survey runs ("发送: " and its hex), and
// a line for each station found, for each foreign answer, and at the start and end of each rate:
// a silent station's probe is one line.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "serial/event.h"
#include "serial/runtime.h"
#include "survey/held_line.h"
#include "survey/survey_row.h"

namespace tqm {

struct SurveyPlan {
  std::vector<std::uint8_t> stations;
  std::uint32_t windowMs = RequestSequencer::kDefaultProbeWindowMs;
  // The rates to try the stations at, in turn ("全部波特率"); empty: the port's rate only.
  std::vector<std::int32_t> rates;
};

enum class SurveyEnd { Completed, Stopped, PortClosed };

class BusSurvey {
 public:
  // After a pass's last probe the line is listened to this long, so that a late answer from one
  // of the last stations, which no later probe would hear, is caught too.
  static constexpr std::uint32_t kLateTailMs = 300;

  // Sets the open port to another rate (false: it could not be set, that rate is left out).
  using RateSwitch = std::function<bool(std::int32_t rate)>;

  BusSurvey(ConsoleCore& console, IRuntime& runtime, RateSwitch switchRate = {});
  ~BusSurvey();
  BusSurvey(const BusSurvey&) = delete;
  BusSurvey& operator=(const BusSurvey&) = delete;

  // Starts; false when the line is not free (Refusal says why) or the plan names no station.
  bool Start(SurveyPlan plan);
  std::string Refusal() const { return line_.Refusal(); }
  // "停止": the probe in flight is dropped, the rows so far stay.
  void Stop();
  bool Running() const { return running_; }

  const std::vector<SurveyRow>& Rows() const { return rows_; }
  // Stations asked so far and in all (each once per rate).
  std::size_t Done() const { return done_; }
  std::size_t Total() const { return plan_.stations.size() * std::max<std::size_t>(1, plan_.rates.size()); }
  std::uint32_t ElapsedMs() const;
  // The time the stations not yet asked take if they are silent.
  std::uint32_t RemainingMs() const;

  Event<std::size_t> RowAdded;  // the new row's index
  Event<> Progressed;           // after each station asked
  Event<SurveyEnd> Ended;

 private:
  enum class Pass { Probing, Tail, Late };
  void ListenToTail();
  void OnTail();
  void BeginRate();
  void NextStep();
  void Probe(std::uint8_t station);
  void OnProbe(std::uint8_t station, SeqEnd end, const SeqResult& result);
  void Foreign(std::uint8_t named, std::uint8_t asked);
  void NoteLate(std::uint8_t station);
  void RetryLate(std::uint8_t station);
  void OnLate(std::uint8_t station, std::uint32_t sentAt, SeqEnd end, const SeqResult& result);
  void Found(SurveyRow row);
  void OnDetails(SurveyRow row, SeqEnd end, const std::vector<SeqResult>& results);
  void Advance();
  void NextRate();
  void Finish(SurveyEnd end);
  bool Ending(SeqEnd end);
  std::int32_t PortRate() const;
  SurveyRow NewRow(std::uint8_t station, SurveyState state) const;
  std::uint32_t Tick() const { return runtime_.TickCount(); }

  HeldLine line_;
  IRuntime& runtime_;
  std::unique_ptr<ITimer> tail_;
  Subscription tailTick_;
  RateSwitch switchRate_;
  SurveyPlan plan_;
  std::vector<SurveyRow> rows_;
  bool running_ = false;
  std::size_t done_ = 0;
  std::uint32_t startedAt_ = 0;
  std::int32_t firstRate_ = 0;
  std::size_t rateIndex_ = 0;
  std::size_t next_ = 0;      // the station being asked, a position in plan_.stations
  int failedChecks_ = 0;      // answers of this station that failed their check, running
  Bytes seen_;                // their bytes
  bool foreignRetried_ = false;
  Pass pass_ = Pass::Probing;
  std::array<std::uint32_t, 256> probedAt_{};  // when each station's probe went out
  std::array<bool, 256> silent_{};            // asked in this rate's pass and silent
  std::vector<std::uint8_t> late_;           // to be asked again at the end of the pass
  std::array<std::uint32_t, 256> lateMs_{};
  std::optional<std::uint32_t> timeoutBefore_;  // the sequencer's own whole-reply timeout
};

}  // namespace tqm
