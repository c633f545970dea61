/*
 * Turns the raw values of a survey row into the text that people read. Rate, parity and stop bits
 * are positions in a table or list, and a position past its end is shown as "?" with the number,
 * so an unexpected register value stays visible. An input type is searched for in the lists of all
 * module models, because the same code can be known to several of them.
 */
#include "survey/survey_row.h"

#include "console/decoder.h"
#include "console/list_entries.h"
#include "protocol/input_types.h"
#include "protocol/module_rates.h"
#include "texts/catalogue.h"

namespace tqm {

std::string SurveyStateText(const SurveyRow& row) {
  switch (row.state) {
    case SurveyState::Ok: return Say(txt::kSurveyOk);
    case SurveyState::Slow: return Say(txt::kSurveySlow, {std::to_string(row.answerMs)});
    case SurveyState::Conflict: return Say(txt::kSurveyConflict);
    case SurveyState::Exception: return Say(txt::kSurveyException, {row.reason});
  }
  // Reached just for a value outside the enum.
  return {};
}

const char* SurveyStateWord(SurveyState state) {
  switch (state) {
    case SurveyState::Ok: return "ok";
    case SurveyState::Slow: return "slow";
    case SurveyState::Conflict: return "conflict";
    case SurveyState::Exception: return "exception";
  }
  return "";
}

std::string InputTypeName(std::uint16_t code) {
  std::string names;
  const ModuleModel* only = nullptr;
  int models = 0;
  for (const ModuleModel& model : ModuleModels()) {
    const int position = InputTypeListIndex(model, static_cast<std::uint8_t>(code));
    // The lookup sees the low byte alone, so a code above 0xFF is skipped here; otherwise 0x0103
    // would pass for code 3.
    if (code > 0xFF || position < 0) continue;
    const std::string name = Say(TableText("InputType", model.inputTypes[static_cast<std::size_t>(position)].text));
    // Models that share a name for the code add it once, yet each still counts in models.
    if (names.find(name) == std::string::npos) names += (names.empty() ? "" : " / ") + name;
    only = &model;
    ++models;
  }
  if (models == 0) return GetHEXString(Bytes{static_cast<std::uint8_t>(code & 0xFF)});
  // With exactly one match, `only` points to that model and its name follows in brackets; with
  // several, the last one stored there means nothing.
  return models == 1 ? names + " (" + only->name + ")" : names;
}

std::string RateText(std::uint16_t rateIndex) {
  return rateIndex < kModuleRates.size() ? std::to_string(kModuleRates[rateIndex]) : "?" + std::to_string(rateIndex);
}

namespace {
// The module's own lists ("站地址设置"'s neighbours in the window): NONE / ODD / EVEN, 1.0 / 1.5 / 2.0.
std::string ListText(Control list, std::uint16_t position) {
  const std::vector<std::string>& entries = ListEntries(list);
  return position < entries.size() ? entries[position] : "?" + std::to_string(position);
}

}  // namespace

std::string ParityText(std::uint16_t parity) { return ListText(Control::usart_PS, parity); }

std::string StopBitsText(std::uint16_t stopBits) { return ListText(Control::usart_stop, stopBits); }

std::string TemperatureText(std::int16_t tenths) {
  // The fault value is tested first, as it would otherwise be printed like a temperature.
  return tenths == reg::kSensorFault ? Say(txt::kSensorFault) : FormatOneDecimal(tenths);
}

}  // namespace tqm
