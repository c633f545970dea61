// The command line of tqm4820-cli: options before the command, the command and its own
// arguments. Parsing sends nothing and opens nothing: every usage fault is found here (exit 1),
// and every value the module could not hold (exit 6) before the port is opened.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "profiles/profile.h"
#include "records/records_target.h"
#include "protocol/input_types.h"
#include "texts/language.h"

namespace tqm::cli {

// Exit codes; the manual page lists them.
enum Exit : int {
  kOk = 0,
  kUsage = 1,
  kPortFailed = 2,
  kNoAnswer = 3,
  kException = 4,
  kDiffers = 5,
  kBadValue = 6,
  kBadReply = 7,
  kTargetAnswers = 8,  // assign: the next target station already answers (the message names it)
  kInterrupted = 130,  // Ctrl-C, as shells report a program ended by SIGINT
};

enum class Command { Ports, Scan, Read, Temps, Write, Save, Apply, Live, Restart, ResetLine, Survey, Assign, History,
                     Report };

// The bus commands' own options (cli_bus_options.cpp): survey, assign, live --stations.
struct BusOptions {
  std::vector<std::uint8_t> stations;      // survey (1-254 by default), live --stations
  std::optional<std::uint32_t> windowMs;   // survey --window-ms
  bool allRates = false;                   // survey --all-rates
  int from = 0;                            // assign --from
  int count = 1;                           // assign --count
  int at = 1;                              // assign --at
};

// A setting the command line names: one of the profile's, or a read-only one.
struct NamedSetting {
  std::string key;                         // "ch3.offset", "hardware_id"
  const SettingInfo* setting = nullptr;    // null for hardware_id and module_temperature
  std::uint16_t address = 0;               // its register
  std::optional<std::uint16_t> value;      // write: the word to write
};

struct Options {
  std::string port;           // "COM3", "/dev/ttyUSB0", a network port's URL
  std::int32_t rate = 9600;
  int stopBitsIndex = 0;      // the window's list: 0 one, 1 two
  int parityIndex = 0;        // 0 none, 1 odd, 2 even
  int station = 1;            // 0 ... 255
  bool broadcast = false;
  const ModuleModel* model = nullptr;  // --model, R by default
  bool json = false;
  std::optional<std::uint32_t> timeoutMs;
  std::optional<std::uint32_t> extraMs;  // a network port's extra answer time, as the window's ExtraMs
  bool verbose = false;
  std::optional<Language> language;  // --lang; Chinese without it
  bool help = false;
  bool version = false;
  std::string operatorName;  // --operator; empty: the login name
  records::RecordsTarget records;  // --records; the default SQLite file without it

  Command command = Command::Read;
  std::vector<NamedSetting> settings;  // read / write
  bool withModule = false;             // temps --module, live --module
  std::string file;                    // save / apply
  std::vector<std::uint8_t> stations;  // apply --stations
  bool includeLineSettings = false;    // apply --include-line-settings
  bool dryRun = false;                 // apply --dry-run: reads only, and says what would be written
  double intervalS = 1.0;              // live --interval
  std::optional<long> count;           // live --count
  // history and report
  std::optional<std::int64_t> hardwareId;  // --hardware-id
  std::optional<int> historyStation;       // history --station
  std::string since;                       // history --since, local time as typed (2027-01-04[T08:00])
  std::string pdf;                         // report --pdf
  std::string html;                        // report --html
  BusOptions bus;
};

struct ParseError {
  int exit;             // kUsage or kBadValue
  std::string message;  // in the chosen language; names the bad input
};

std::variant<Options, ParseError> ParseOptions(const std::vector<std::string>& args);

// For a port meant as a network port's URL that is malformed, the message that says how
// ("端口地址有误: tcp://10.0.0.7 (缺少端口号)"); nullopt for a well-formed URL or any other port.
std::optional<std::string> MalformedPortMessage(const std::string& port);

// The text of --help.
std::string UsageText();

// The value of --lang among the options before the command, as typed (the last one given), so
// that the program can choose the language before ParseOptions() words its faults.
std::optional<std::string> LanguageGiven(const std::vector<std::string>& args);

}  // namespace tqm::cli
