// tqm4820-cli history and report: the commissioning records read back. History prints the
// records matching its filters, newest first (a line each, or a JSON object each with --json);
// report writes a module's report as PDF and/or HTML. Neither opens a port.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "cli/cli_options.h"
#include "records/record_store.h"

namespace tqm::cli {

struct HistoryHost {
  records::IRecordHistory& history;
  std::function<void(const std::string&)> out;
  std::function<void(const std::string&)> err;
  // A local time as --since takes it ("2027-01-04", "2027-01-04T08:00") in UTC milliseconds.
  std::function<std::optional<std::int64_t>(const std::string&)> localTimeToUtcMs;
  std::function<bool(const std::string& path, const std::string& bytes, std::string& error)> writeFile;
  // The PDF of an HTML page; nullopt with `error` when it cannot be made.
  std::function<std::optional<std::string>(const std::string& html, std::string& error)> pdf;
  std::string toolVersion;
  std::function<std::string()> now;  // the report's time, as shown
};

// Each gives the exit code.
int RunHistory(const Options& options, HistoryHost& host);
int RunReport(const Options& options, HistoryHost& host);

}  // namespace tqm::cli
