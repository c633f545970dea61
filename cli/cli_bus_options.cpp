/*
 * Takes the options that survey, assign and live have for a whole bus, then checks them as a set.
 * ParseBusOption is offered one option at a time and tells three results apart: not a bus option,
 * taken, or refused with a fault. Values go into o.bus as they are read. CheckBusOptions has to
 * run after the last word, since it weighs options against each other and against the port, and it
 * also fills in the survey's default stations.
 */
#include "cli/cli_bus_options.h"

#include "codec/numbers.h"
#include "netport/net_url.h"
#include "survey/station_list.h"
#include "texts/catalogue.h"

namespace tqm::cli {
namespace {

ParseError Usage(const std::string& message) { return {kUsage, Say(txt::kCliUsageFault, {message})}; }

std::optional<long> WholeIn(const std::optional<std::string>& text, long low, long high) {
  const auto number = text ? ParseWholeNumber(*text) : std::nullopt;
  if (!number || *number < low || *number > high) return std::nullopt;
  return *number;
}

std::optional<ParseError> Stations(Options& o, const std::optional<std::string>& text) {
  const StationList list = ParseStationList(text.value_or(""));
  if (!list.error.empty()) return Usage("--stations: " + list.error);
  o.bus.stations = list.stations;
  return std::nullopt;
}

}  // namespace

std::optional<std::optional<ParseError>> ParseBusOption(Options& o, const std::string& name,
                                                        const std::function<std::optional<std::string>()>& value) {
  const bool survey = o.command == Command::Survey;
  const bool assign = o.command == Command::Assign;
  if ((survey || o.command == Command::Live) && name == "--stations") return Stations(o, value());
  if (survey && name == "--window-ms") {
    const auto v = value();
    const auto ms = WholeIn(v, 1, 60'000);
    if (!ms) return Usage(Say(txt::kCliBadWindow, {v.value_or("")}));
    o.bus.windowMs = static_cast<std::uint32_t>(*ms);
    // The outer optional is filled and the inner one empty, which means taken without fault. A
    // bare nullopt here would tell the caller that the option is unknown.
    return std::optional<ParseError>{};
  }
  if (survey && name == "--all-rates") {
    o.bus.allRates = true;
    return std::optional<ParseError>{};
  }
  // value() may use up the next word of the command line, so it is called only once the name is
  // known to belong here.
  if (!assign || (name != "--from" && name != "--count" && name != "--at")) return std::nullopt;
  const auto v = value();
  const auto number = WholeIn(v, name == "--count" ? 1 : kFirstStation, kLastStation);
  if (!number) return Usage(Say(txt::kCliBadAssignNumber, {name, v.value_or("")}));
  (name == "--from" ? o.bus.from : name == "--count" ? o.bus.count : o.bus.at) = static_cast<int>(*number);
  return std::optional<ParseError>{};
}

std::optional<ParseError> CheckBusOptions(Options& o) {
  if (o.command == Command::Assign && o.bus.from == 0) return Usage(Say(txt::kCliAssignNeedsFrom));
  // The last address is from + count - 1: --from 10 --count 3 gives out 10, 11 and 12, so 12 must
  // not pass kLastStation.
  if (o.command == Command::Assign && o.bus.from + o.bus.count - 1 > kLastStation) {
    return Usage(Say(txt::kCliAssignNoStationLeft));
  }
  if (o.command == Command::Survey && o.bus.stations.empty()) o.bus.stations = ParseStationList("1-254").stations;
  if (o.command == Command::Survey && o.bus.allRates) {
    const auto url = ParseNetPortUrl(o.port);
    // A port that does not parse as a network URL passes. Of the network kinds only RFC 2217 does,
    // a protocol that can set the remote port's rate.
    if (url && url->kind != NetPortKind::Rfc2217) return Usage(Say(txt::kCliAllRatesLocalOnly, {o.port}));
  }
  return std::nullopt;
}

}  // namespace tqm::cli
