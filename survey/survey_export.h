// The survey's table as a file, and as the command line's JSON lines: one definition of each
// row's fields. JSON values follow the profile file ("rate": 9600, "parity": "none"), null for
// what could not be read; the CSV has one header line and a record per station.
#pragma once

#include <string>
#include <vector>

#include "survey/address_assigner.h"
#include "survey/survey_row.h"

namespace tqm {

// One row as a JSON object on one line, without its line end.
std::string SurveyRowJson(const SurveyRow& row);
// {"stations": [rows...]} with a line end.
std::string SurveyJsonText(const std::vector<SurveyRow>& rows);
// station,hardware_id,state,rate,parity,stop_bits,input_type,module_temperature,ch1..ch6,port_rate
// with CR LF, then one record per row (the state in the chosen language; empty cells for what
// could not be read).
std::string SurveyCsvText(const std::vector<SurveyRow>& rows);

// The commissioning record's details of a station found: the row's fields as above and the state
// as the table shows it ("state_text").
std::string SurveyRecordJson(const SurveyRow& row);
// The details of an address given: where the module answered before ("from_station") and when,
// in ms since the run began (null for a module lost after its write).
std::string AssignRecordJson(std::uint8_t fromStation, std::optional<std::uint32_t> ms);

}  // namespace tqm
