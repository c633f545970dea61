/*
 * Writes survey rows as JSON and as CSV from one builder. RowObject turns a row into an ordered
 * JSON object, whose insertion order is the key order of the output. The JSON functions dump that
 * object, and the CSV takes its settings and temperatures from it, so both formats agree on values
 * and on what counts as unread.
 */
#include "survey/survey_export.h"

#include <nlohmann/json.hpp>

#include "console/decoder.h"
#include "profiles/profile.h"

namespace tqm {
namespace {

using Json = nlohmann::ordered_json;

// A register word as the profile file writes that setting.
Json SettingValue(const char* key, const std::optional<std::uint16_t>& word) {
  if (!word) return nullptr;
  // Parsing the setting's JSON text keeps its type: 9600 stays a number, "none" a string. The key
  // must be one SettingByKey knows, since its result is dereferenced.
  return Json::parse(SettingJson(*SettingByKey(key), *word));
}

Json Tenths(const std::optional<std::int16_t>& tenths) {
  // A sensor fault and a value that was not read both become null, so the export does not tell
  // them apart.
  if (!tenths || *tenths == reg::kSensorFault) return nullptr;
  // The number takes the form FormatGeneral gives it: 215 is written as 21.5 and 250 as 25.
  return Json::parse(FormatGeneral(*tenths));
}

Json RowObject(const SurveyRow& row) {
  Json channels = Json::array();
  for (const auto& c : row.channels) channels.push_back(Tenths(c));
  Json json{{"station", row.station},
            {"hardware_id", row.hardwareId ? Json(*row.hardwareId) : Json(nullptr)},
            {"state", SurveyStateWord(row.state)},
            {"rate", SettingValue("rate", row.rateIndex)},
            {"parity", SettingValue("parity", row.parity)},
            {"stop_bits", SettingValue("stop_bits", row.stopBits)},
            {"input_type", SettingValue("input_type", row.inputType)},
            {"module_temperature", Tenths(row.moduleTemperature)},
            {"channels", channels},
            {"port_rate", row.portRate}};
  // This key and the two below exist for their own state alone, so code reading the object must
  // not count on them.
  if (row.state == SurveyState::Slow) json["answer_ms"] = row.answerMs;
  if (row.state == SurveyState::Exception) json["reason"] = row.reason;
  if (row.state == SurveyState::Conflict) json["seen"] = GetHEXString(row.seen);
  return json;
}

// A JSON value as a CSV cell: null empty, strings as they are (none needs quoting but the state,
// which is quoted when it holds a comma or a quote).
std::string Cell(const Json& value) {
  if (value.is_null()) return {};
  return value.is_string() ? value.get<std::string>() : value.dump();
}

std::string Quoted(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  // A quote inside the text is doubled: x"y becomes "x""y".
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

}  // namespace

std::string SurveyRowJson(const SurveyRow& row) { return RowObject(row).dump(); }

std::string SurveyJsonText(const std::vector<SurveyRow>& rows) {
  Json list = Json::array();
  for (const SurveyRow& row : rows) list.push_back(RowObject(row));
  return Json{{"stations", list}}.dump(2) + "\n";
}

std::string SurveyCsvText(const std::vector<SurveyRow>& rows) {
  std::string text = "station,hardware_id,state,rate,parity,stop_bits,input_type,module_temperature,"
                     "ch1,ch2,ch3,ch4,ch5,ch6,port_rate\r\n";
  for (const SurveyRow& row : rows) {
    // The object is const, so operator[] may be used just for keys that RowObject sets for every
    // state.
    const Json json = RowObject(row);
    text += std::to_string(row.station) + "," + Cell(json["hardware_id"]) + "," + Quoted(SurveyStateText(row));
    // The order of these keys must match the header line, which is written out by hand above.
    for (const char* key : {"rate", "parity", "stop_bits", "input_type", "module_temperature"}) text += "," + Cell(json[key]);
    for (const Json& c : json["channels"]) text += "," + Cell(c);
    text += "," + std::to_string(row.portRate) + "\r\n";
  }
  return text;
}

std::string SurveyRecordJson(const SurveyRow& row) {
  Json json = RowObject(row);
  json["state_text"] = SurveyStateText(row);
  return json.dump();
}

std::string AssignRecordJson(std::uint8_t fromStation, std::optional<std::uint32_t> ms) {
  return Json{{"from_station", fromStation}, {"ms", ms ? Json(*ms) : Json(nullptr)}}.dump();
}

}  // namespace tqm
