/*
 * Turns command-line arguments into a SimConfig, or into an error text for the person who typed
 * them, driven by one table of options. ParseOptions() splits an argument into name and value,
 * finds the name in the table and runs that entry's setter, which parses the text and writes to
 * the config. Setters run in command-line order on a config that starts with the defaults, so a
 * later option can replace what an earlier one set. The input type is tested against the model
 * after the loop, when both have their final values. HelpText() lists the same table, so a new
 * entry shows up in the help by itself.
 */
#include "sim/options.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <span>
#include <type_traits>

#include "codec/numbers.h"

namespace tqm::sim {
namespace {

using Setter = std::function<std::string(SimConfig&, std::string_view)>;

// An entry of the option table. `set` gets the value's text and returns an empty string for
// success, else the reason, which ParseOptions() puts after the option's name.
struct Option {
  std::string_view name;
  std::string_view valueName;  // empty for a flag
  std::string_view help;
  Setter set;
};

// Gives nullopt for text that is not wholly a number as well as for a number outside the bounds,
// both of which are inclusive. "10" is ten, "0x10" sixteen, and "010" is ten again, as a leading
// zero does not mean octal.
std::optional<long> ParseInteger(std::string_view text, long lowest, long highest) {
  int base = 10;
  // std::from_chars does not take a 0x prefix, even in base 16, so it is removed here.
  if (text.starts_with("0x") || text.starts_with("0X")) {
    text.remove_prefix(2);
    base = 16;
  }
  long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  // from_chars stops at the first character it cannot use, so the end is compared too: "12a" would
  // otherwise pass as 12.
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  if (value < lowest || value > highest) return std::nullopt;
  return value;
}

// "21.5" degrees -> 215 tenths, within a signed 16-bit register.
std::optional<std::int16_t> ParseTenths(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  // Finer input is rounded to a whole tenth: 21.56 becomes 216.
  const double tenths = RoundHalfEven(value * 10.0);
  // Written as a negated range test so that "nan", which from_chars accepts, is refused as well:
  // comparisons with NaN are false. 3276.7 is the highest value that passes.
  if (!(tenths >= INT16_MIN && tenths <= INT16_MAX)) return std::nullopt;
  return static_cast<std::int16_t>(tenths);
}

// Empty items are kept for the parsers to refuse: "1,,2" gives three items and an empty text gives
// one. The items are views into `text` and must not outlive it.
std::vector<std::string_view> SplitList(std::string_view text) {
  std::vector<std::string_view> items;
  while (true) {
    const auto comma = text.find(',');
    items.push_back(text.substr(0, comma));
    if (comma == std::string_view::npos) return items;
    text.remove_prefix(comma + 1);
  }
}

// One value for every entry, or exactly one value per entry.
template <typename T, std::size_t N, typename Parse>
std::string FillList(std::array<T, N>& target, std::string_view text, Parse parse) {
  const auto items = SplitList(text);
  if (items.size() != 1 && items.size() != N) {
    return "needs 1 or " + std::to_string(N) + " comma-separated values";
  }
  // Values are gathered in a local array, so a bad item leaves the target as it was.
  std::array<T, N> values{};
  for (std::size_t i = 0; i < N; ++i) {
    // With N = 6, "25" is parsed again for each entry and fills all six; six items are taken in
    // order, and two are refused above.
    const auto value = parse(items[items.size() == 1 ? 0 : i]);
    if (!value) return "cannot use '" + std::string(items[items.size() == 1 ? 0 : i]) + "'";
    // The cast does not test the range, so `parse` must return only what fits T.
    values[i] = static_cast<T>(*value);
  }
  target = values;
  return {};
}

// Makes the parser argument for FillList(), with the bounds copied into it.
auto IntegerIn(long lowest, long highest) {
  return [=](std::string_view text) { return ParseInteger(text, lowest, highest); };
}

Setter WholeNumber(long lowest, long highest, std::function<void(SimConfig&, long)> apply) {
  // Captures by copy because the setter stays in the option table long after this call has
  // returned.
  return [=](SimConfig& config, std::string_view text) -> std::string {
    const auto value = ParseInteger(text, lowest, highest);
    if (!value) return "needs a whole number from " + std::to_string(lowest) + " to " + std::to_string(highest);
    apply(config, *value);
    return {};
  };
}

// `group` picks a part of the config, such as its module or responder, and `member` a field within
// it, so one helper serves plain integer fields of either.
template <typename T>
Setter SetInteger(T SimConfig::*group, auto member, long lowest, long highest) {
  // The type to cast to is taken from the field. The option's bounds must fit that type, since a
  // larger value would be cut without an error.
  return WholeNumber(lowest, highest, [=](SimConfig& config, long value) {
    (config.*group).*member = static_cast<std::remove_reference_t<decltype((config.*group).*member)>>(value);
  });
}

std::string SetLineRate(SimConfig& config, std::string_view text) {
  const auto rate = ParseInteger(text, 1, 1'000'000);
  // A failed parse skips the loop and ends in the same list of rates as a number that is not in
  // the table.
  for (std::size_t i = 0; rate && i < kModuleRates.size(); ++i) {
    if (kModuleRates[i] == *rate) {
      // The position in the table is kept, not the rate itself. Stored and active are set together
      // so that the module starts out at this rate, without a restart.
      config.module.stored.rateIndex = config.module.active.rateIndex = static_cast<std::uint16_t>(i);
      return {};
    }
  }
  std::string error = "needs one of";
  for (const std::int32_t listed : kModuleRates) error += " " + std::to_string(listed);
  return error;
}

// The position of a name is the register value: in the parity list "even" is at 2, which
// LineSettings defines as even. The names must therefore stay in the order of those codes.
std::string SetChoice(std::uint16_t& stored, std::uint16_t& active, std::string_view text,
                      std::span<const std::string_view> names) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == text) {
      stored = active = static_cast<std::uint16_t>(i);
      return {};
    }
  }
  std::string error = "needs one of";
  for (const auto name : names) error += " " + std::string(name);
  return error;
}

std::string SetModel(SimConfig& config, std::string_view text) {
  // Has to follow the values of Model, because the position is cast to it.
  static constexpr std::array<std::string_view, 3> kModels{"R", "P", "K"};
  for (std::size_t i = 0; i < kModels.size(); ++i) {
    if (kModels[i] == text) {
      config.module.model = static_cast<Model>(i);
      // Which codes are valid depends on the model, so the new model's default replaces the code
      // set so far. An --input-type has effect when it comes after --model.
      config.module.inputType = DefaultInputType(config.module.model);
      return {};
    }
  }
  return "needs R, P or K";
}

std::string SetFaulty(SimConfig& config, std::string_view text) {
  std::array<bool, reg::kChannels> faulty{};
  for (const auto item : SplitList(text)) {
    const auto channel = ParseInteger(item, 1, reg::kChannels);
    if (!channel) return "needs channel numbers 1 to 6, comma-separated";
    // Channels count from 1 on the command line and from 0 in the array: "1,3" marks entries 0 and
    // 2. A number given twice changes nothing.
    faulty[*channel - 1] = true;
  }
  // The whole array is replaced, so a second --faulty does not add to the first.
  config.module.faulty = faulty;
  return {};
}

std::string SetModuleTemperature(SimConfig& config, std::string_view text) {
  if (text == "fault") {
    // From here on ReadRegister() reports the sensor fault value, whatever temperature is stored.
    config.module.moduleSensorFaulty = true;
    return {};
  }
  const auto tenths = ParseTenths(text);
  if (!tenths) return "needs degrees (e.g. 31.2) or 'fault'";
  config.module.moduleTemperature = *tenths;
  return {};
}

std::string SetDrift(SimConfig& config, std::string_view text) {
  const auto tenths = ParseTenths(text);
  // The value is an amplitude: 0.5 becomes 5 tenths, and readings then move from 5 below to 5
  // above the channel's temperature.
  if (!tenths || *tenths < 0) return "needs degrees, 0 or more";
  config.module.driftTenths = *tenths;
  return {};
}

std::string SetFault(SimConfig& config, std::string_view text) {
  const auto fault = ParseFault(text);
  if (!fault) return "needs none, silent, split, bad-check, garbage or exception";
  config.responder.fault = *fault;
  return {};
}

// T and N come from the member passed in, so the same helper asks for one or six values for
// channels and for one or two for relays.
template <typename T, std::size_t N>
Setter SetTenthsList(std::array<T, N> ModuleState::*member) {
  return [=](SimConfig& config, std::string_view text) {
    return FillList(config.module.*member, text, ParseTenths);
  };
}

// As above for whole numbers; the bounds are the same for the entire list.
template <typename T, std::size_t N>
Setter SetIntegerList(std::array<T, N> ModuleState::*member, long lowest, long highest) {
  return [=](SimConfig& config, std::string_view text) {
    return FillList(config.module.*member, text, IntegerIn(lowest, highest));
  };
}

// "127.0.0.1:5020": an IPv4 address and a port (0: any free one).
std::string SetModbusTcp(SimConfig& config, std::string_view text) {
  const std::size_t colon = text.rfind(':');
  // The test for npos keeps a text without a colon from being read as a port: npos + 1 is 0, so
  // "5020" would otherwise give port 5020.
  const auto port = colon == std::string_view::npos ? std::nullopt : ParseInteger(text.substr(colon + 1), 0, 65535);
  // A colon at position 0 means an empty address.
  if (!port || colon == 0) return "needs ADDRESS:PORT, for example 127.0.0.1:5020";
  config.modbusTcp = true;
  config.modbusTcpHost = std::string(text.substr(0, colon));
  config.modbusTcpPort = static_cast<std::uint16_t>(*port);
  return {};
}

std::string SetStations(SimConfig& config, std::string_view text) {
  // Clearing first makes a repeated option replace the list. Within a list, duplicates are kept on
  // purpose: they stand for two modules sharing an address.
  config.stations.clear();
  for (std::string_view item : SplitList(text)) {
    const auto station = ParseInteger(item, 1, 254);
    if (!station) return "needs station addresses 1..254 separated by commas";
    config.stations.push_back(static_cast<std::uint16_t>(*station));
  }
  return {};
}

std::string SetLate(SimConfig& config, std::string_view text) {
  config.late.clear();
  for (std::string_view item : SplitList(text)) {
    const std::size_t colon = item.find(':');
    // "5:300" means station 5 and 300 ms. Without a colon the whole item is read as the station,
    // and the missing delay causes the refusal below.
    const auto station = ParseInteger(item.substr(0, colon), 1, 254);
    const auto delay = colon == std::string_view::npos ? std::nullopt : ParseInteger(item.substr(colon + 1), 0, 60000);
    if (!station || !delay) return "needs STATION:MS pairs (station 1..254, 0..60000 ms) separated by commas";
    config.late.push_back({static_cast<std::uint16_t>(*station), static_cast<std::uint32_t>(*delay)});
  }
  return {};
}

std::string SetPlugIns(SimConfig& config, std::string_view text) {
  const auto count = ParseInteger(text, 1, 254);
  if (!count) return "needs a count 1..254";
  config.plugIns = static_cast<int>(*count);
  return {};
}

// --no-pacing and --wire-paced contradict each other.
std::string SetPacing(SimConfig& config, Pacing pacing) {
  // Pacing::Answers counts as nothing chosen yet. Giving the same flag twice is accepted; the
  // other one is refused, whichever comes first.
  if (config.pacing != Pacing::Answers && config.pacing != pacing) return "cannot go with --no-pacing or --wire-paced";
  config.pacing = pacing;
  return {};
}

// The table is built on the first call and kept for the rest of the program, so pointers to its
// entries stay valid. Its order is the order of the help text.
const std::vector<Option>& Options() {
  static constexpr std::array<std::string_view, 3> kParity{"none", "odd", "even"};
  static constexpr std::array<std::string_view, 3> kStopBits{"1", "1.5", "2"};
  static const std::vector<Option> options{
      {"device", "PATH", "serve on this serial device instead of a new pseudo-terminal",
       [](SimConfig& c, std::string_view v) { c.device = std::string(v); return std::string(); }},
      {"modbus-tcp", "ADDRESS:PORT", "act as a Modbus TCP gateway in front of the module(s) on this "
       "IPv4 address and port (0: one the system picks) instead of serving a line; prints "
       "modbus-tcp://ADDRESS:PORT (POSIX systems only)", SetModbusTcp},
      {"model", "R|P|K", "module model (default R)", SetModel},
      {"station", "N", "station address 1..254 (default 1)",
       WholeNumber(1, 254, [](SimConfig& c, long n) {
         // Both copies are set, so the module answers at this address from the start instead of
         // after a restart.
         c.module.stored.station = c.module.active.station = static_cast<std::uint16_t>(n);
       })},
      {"stations", "LIST", "a bus: one module per station address (1..254) on the same line (a station listed twice is two modules sharing it, answering at once), each with hardware id --hw-id, +1, +2 ... "
       "and its own registers, with the other options; station 0 then gets garbled bytes (all answer)",
       SetStations},
      {"rate", "BPS", "line rate (default 9600)", SetLineRate},
      {"parity", "none|odd|even", "parity (default none; a pty cannot carry it, so it is only stored)",
       [](SimConfig& c, std::string_view v) { return SetChoice(c.module.stored.parity, c.module.active.parity, v, kParity); }},
      {"stop-bits", "1|1.5|2", "stop bits (default 1)",
       [](SimConfig& c, std::string_view v) { return SetChoice(c.module.stored.stopBits, c.module.active.stopBits, v, kStopBits); }},
      {"temps", "LIST", "the six channel temperatures in degrees (default 21.5,22.3,19.8,25,30.5,18.7)",
       SetTenthsList(&ModuleState::temperatures)},
      {"faulty", "LIST", "channels 1..6 whose sensor is faulty (they read -2048)", SetFaulty},
      {"drift", "DEG", "let every temperature drift up and down by this much (default 0)", SetDrift},
      {"drift-period-s", "N", "seconds for one drift cycle (default 60)",
       WholeNumber(1, 86400, [](SimConfig& c, long n) { c.module.driftPeriodMs = static_cast<std::uint32_t>(n * 1000); })},
      {"module-temp", "DEG|fault", "module temperature (default 31.2)", SetModuleTemperature},
      {"hw-id", "N", "hardware identifier 0..65535, decimal or 0x hex (default 0x5A17)",
       SetInteger(&SimConfig::module, &ModuleState::hardwareId, 0, 65535)},
      {"input-type", "CODE", "input-type code byte; must suit the model (default 0, K: 16)",
       SetInteger(&SimConfig::module, &ModuleState::inputType, 0, 255)},
      {"backlight", "0|1", "display backlight (default 1)",
       SetInteger(&SimConfig::module, &ModuleState::backlight, 0, 1)},
      {"enable", "LIST", "channel enables, 0 or 1 each (default all 1)",
       SetIntegerList(&ModuleState::enabled, 0, 1)},
      {"offsets", "LIST", "channel offsets in degrees, added to what is reported (default 0)",
       SetTenthsList(&ModuleState::offsets)},
      {"relay-mode", "LIST", "relay modes, 0 alarm or 1 temperature control (default 0,0)",
       SetIntegerList(&ModuleState::relayMode, 0, 1)},
      {"relay-source", "LIST", "relay sources, 0 remote or channel 1..6 (default 1,2)",
       SetIntegerList(&ModuleState::relaySource, 0, reg::kChannels)},
      {"relay-upper", "LIST", "relay upper limits in degrees (default 80,80)",
       SetTenthsList(&ModuleState::relayUpper)},
      {"relay-lower", "LIST", "relay lower limits in degrees (default -10,-10)",
       SetTenthsList(&ModuleState::relayLower)},
      {"relay-output", "LIST", "relay outputs, 1 on or 0 off (default 0,0)",
       SetIntegerList(&ModuleState::relayOutput, 0, 1)},
      {"late", "STATION:MS,...", "the module(s) at STATION answer MS after a request instead of the "
       "response delay (a slow module on a bus)", SetLate},
      {"plug-in", "N", "N factory-fresh modules (station 1, 9600, 8N1) plugged in one at a time: the "
       "next appears a second after the one before left station 1 (its restart after an address write)",
       SetPlugIns},
      {"response-delay-ms", "N", "time from the end of a request to the answer (default 10)",
       SetInteger(&SimConfig::responder, &ResponderOptions::responseDelayMs, 0, 60000)},
      {"reset-window-ms", "N", "how long after start or restart a communication reset is taken (default 2000)",
       SetInteger(&SimConfig::module, &ModuleState::resetWindowMs, 0, 3'600'000)},
      {"fault", "KIND", "none, silent (no answer), split, bad-check, garbage or exception", SetFault},
      {"split-gap-ms", "N", "gap between the two halves of a split answer (default 200)",
       SetInteger(&SimConfig::responder, &ResponderOptions::splitGapMs, 0, 60000)},
      {"exception-code", "N", "code of the exception reply given by --fault exception (default 4)",
       SetInteger(&SimConfig::responder, &ResponderOptions::exceptionCode, 1, 255)},
      {"no-pacing", "", "send each answer (or piece) in one write instead of at the line rate; for "
       "test runs on a busy machine, where a stall between bytes would look like the end of a reply",
       [](SimConfig& c, std::string_view) { return SetPacing(c, Pacing::None); }},
      {"wire-paced", "", "pace like a wire at the line rate and framing (10 bits a byte for 8N1, 11 with "
       "parity or two stop bits): the request takes its own frame time before the module has it, "
       "then the response delay, then the answer byte by byte (timing benchmarks)",
       [](SimConfig& c, std::string_view) { return SetPacing(c, Pacing::Wire); }},
      {"quiet", "", "do not log requests and answers on standard error",
       [](SimConfig& c, std::string_view) { c.quiet = true; return std::string(); }},
  };
  return options;
}

// Names must match in full; abbreviations are not found. Null means unknown.
const Option* FindOption(std::string_view name) {
  for (const Option& option : Options()) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

}  // namespace

// The result has `help` set, a `config`, or an `error`. Parsing stops at the first problem, and
// since the config is handed over at the very end, a half-filled one does not reach the caller.
ParsedOptions ParseOptions(const std::vector<std::string_view>& args) {
  ParsedOptions parsed;
  SimConfig config;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    // Arguments are taken from the left: help skips what follows it, but a mistake before it is
    // reported first.
    if (arg == "--help" || arg == "-h") {
      parsed.help = true;
      return parsed;
    }
    if (!arg.starts_with("--")) {
      parsed.error = "unexpected argument '" + std::string(arg) + "'";
      return parsed;
    }
    arg.remove_prefix(2);
    std::optional<std::string_view> value;
    // Splits at the first equals sign, so a value may contain more of them. "--device=" has a
    // value, an empty one, and does not take the next argument.
    if (const auto equals = arg.find('='); equals != std::string_view::npos) {
      value = arg.substr(equals + 1);
      arg = arg.substr(0, equals);
    }
    const Option* option = FindOption(arg);
    if (!option) {
      parsed.error = "unknown option --" + std::string(arg);
      return parsed;
    }
    if (!option->valueName.empty() && !value) {
      if (i + 1 == args.size()) {
        parsed.error = "--" + std::string(arg) + " needs a value";
        return parsed;
      }
      // The next argument is taken even when it starts with a dash, so that "--offsets -1.5"
      // works. Advancing i keeps it from being read as an option.
      value = args[++i];
    }
    // A flag can get a value only through an equals sign, as in "--quiet=1".
    if (option->valueName.empty() && value) {
      parsed.error = "--" + std::string(arg) + " takes no value";
      return parsed;
    }
    if (auto error = option->set(config, value.value_or("")); !error.empty()) {
      parsed.error = "--" + std::string(arg) + ": " + error;
      return parsed;
    }
  }
  if (!ModelTakesInputType(config.module.model, config.module.inputType)) {
    parsed.error = "--input-type: code " + std::to_string(config.module.inputType) + " does not suit the model";
    return parsed;
  }
  parsed.config = config;
  return parsed;
}

std::string HelpText(std::string_view program) {
  std::string text = "Usage: " + std::string(program) + " [options]\n"
      "A virtual TQM4820 module. Creates a pseudo-terminal (or opens --device), prints the path\n"
      "to connect to on the first line of standard output, and answers requests until ended\n"
      "with Ctrl-C (SIGINT) or SIGTERM. LIST is one value for all, or one per channel/relay.\n\n";
  for (const Option& option : Options()) {
    std::string left = "  --" + std::string(option.name);
    if (!option.valueName.empty()) left += " " + std::string(option.valueName);
    // Pads the left side to 30 columns: "  --quiet" has 9 characters and gets 21 spaces. A longer
    // one is not cut; its help text just starts further right.
    if (left.size() < 30) left.resize(30, ' ');
    text += left + " " + std::string(option.help) + "\n";
  }
  // Written by hand because --help is handled in ParseOptions() and has no entry in the table.
  text += "  --help                       show this text\n";
  return text;
}

}  // namespace tqm::sim
