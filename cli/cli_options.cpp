// Options, commands and setting names: everything a command line can get wrong, refused before
// anything is opened or sent.
#include "cli/cli_options.h"

#include "cli/cli_bus_options.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "codec/numbers.h"
#include "console/field_numbers.h"
#include "netport/net_url.h"
#include "profiles/profile_session.h"
#include "protocol/registers.h"
#include "serial/rates.h"
#include "texts/catalogue.h"

namespace tqm::cli {
namespace {

// Registers that can be read by name but are not profile settings. They have no SettingInfo, which
// is how write recognises and refuses them.
struct ReadOnly {
  const char* key;
  std::uint16_t address;
};
constexpr ReadOnly kReadOnly[] = {{"hardware_id", reg::kHardwareId}, {"module_temperature", reg::kModuleTemperature}};

const std::map<std::string, Command>& Commands() {
  static const std::map<std::string, Command> commands{
      {"ports", Command::Ports}, {"scan", Command::Scan},   {"read", Command::Read},
      {"temps", Command::Temps}, {"write", Command::Write}, {"save", Command::Save},
      {"apply", Command::Apply}, {"live", Command::Live},   {"restart", Command::Restart},
      {"reset-line", Command::ResetLine}, {"survey", Command::Survey}, {"assign", Command::Assign},
      {"history", Command::History}, {"report", Command::Report}};
  return commands;
}

ParseError Usage(const std::string& message) { return {kUsage, Say(txt::kCliUsageFault, {message})}; }

// The global options that take a value; the others are flags.
constexpr std::string_view kValueOptions[] = {"--port",    "--rate",       "--parity", "--stop-bits",
                                              "--station", "--timeout-ms", "--model",  "--lang",
                                              "--extra-ms", "--operator", "--records"};
// ParseGlobal and LanguageGiven both rely on this list. A new option that takes a value needs an
// entry there and a branch in ParseGlobal; with the entry alone its value would be read and
// dropped without a word.
bool TakesValue(std::string_view name) {
  return std::find(std::begin(kValueOptions), std::end(kValueOptions), name) != std::end(kValueOptions);
}

// "--name=value" as its name and value; "--name" as itself without one.
std::pair<std::string, std::optional<std::string>> SplitOption(const std::string& word) {
  // Only the first '=' splits, so a value may hold more of them: "--operator=a=b" gives "a=b".
  // "--port=" gives an empty value, which is not the same as none.
  const std::size_t eq = word.find('=');
  if (eq == std::string::npos) return {word, std::nullopt};
  return {word.substr(0, eq), word.substr(eq + 1)};
}

// The value of an option given as "--name value" or "--name=value".
struct Cursor {
  // Held by reference, so the argument list must outlive the cursor. Peek needs a word to be left;
  // call Done first.
  const std::vector<std::string>& args;
  std::size_t at = 0;
  bool Done() const { return at >= args.size(); }
  const std::string& Peek() const { return args[at]; }
};

// The cursor moves only when the value is not inline. The next word is then taken as it stands,
// even if it begins with "--"; nullopt means that the line ended.
std::optional<std::string> TakeValue(Cursor& c, const std::string& name, std::optional<std::string> inline_) {
  if (inline_) return inline_;
  if (c.Done()) return std::nullopt;
  (void)name;
  return c.args[c.at++];
}

// Both limits are allowed. Text that is no whole number and a number out of range give the same
// nullopt, so the caller's one message has to cover both.
std::optional<long> WholeIn(const std::string& text, long low, long high) {
  const auto number = ParseWholeNumber(text);
  if (!number || *number < low || *number > high) return std::nullopt;
  return *number;
}

// "-h" and "--help" anywhere: the usage, whatever else is on the line.
bool AsksForHelp(const std::vector<std::string>& args) {
  return std::any_of(args.begin(), args.end(), [](const std::string& a) { return a == "-h" || a == "--help"; });
}

// A null setting in the result marks a read-only register. The value stays empty here;
// ParseSettingNames fills it for write.
std::optional<NamedSetting> Named(const std::string& key) {
  if (const SettingInfo* s = SettingByKey(key)) return NamedSetting{key, s, s->address, std::nullopt};
  for (const ReadOnly& r : kReadOnly) {
    if (key == r.key) return NamedSetting{key, nullptr, r.address, std::nullopt};
  }
  return std::nullopt;
}

std::string KnownNames() {
  std::string names;
  for (const SettingInfo& s : ProfileSettings()) names += (names.empty() ? "" : ", ") + SettingKey(s);
  for (const ReadOnly& r : kReadOnly) names += std::string(", ") + r.key;
  return names;
}

std::string UrlFaultText(NetUrlFault fault) {
  // There is no default case, so a compiler that checks switches over enums can point out a new
  // fault that has no text yet.
  switch (fault) {
    case NetUrlFault::NotUrlForm: return Say(txt::kNetUrlNotUrlForm);
    case NetUrlFault::UnknownKind: return Say(txt::kNetUrlUnknownKind);
    case NetUrlFault::UserInfo: return Say(txt::kNetUrlUserInfo);
    case NetUrlFault::NoHost: return Say(txt::kNetUrlNoHost);
    case NetUrlFault::BadHost: return Say(txt::kNetUrlBadHost);
    case NetUrlFault::Ipv6Brackets: return Say(txt::kNetUrlIpv6Brackets);
    case NetUrlFault::NoPort: return Say(txt::kNetUrlNoPort);
    case NetUrlFault::BadPort: return Say(txt::kNetUrlBadPort);
    case NetUrlFault::Trailing: return Say(txt::kNetUrlTrailing);
  }
  return {};
}

// A port meant as a network port's URL that is none: it cannot be opened (exit 2), and the
// message says how the address is wrong instead of calling it a missing device.
std::optional<ParseError> MalformedPort(const std::string& port) {
  if (const auto message = MalformedPortMessage(port)) return ParseError{kPortFailed, *message};
  return std::nullopt;
}

// Takes the full name or just its last character, with case as written. The pointer leads into the
// model table, so nobody frees it; nullptr means no match. The names must not be empty, since the
// last character is cut from them.
const ModuleModel* ModelLetter(const std::string& text) {
  for (const ModuleModel& m : ModuleModels()) {
    const std::string name = m.name;
    if (text == name || text == name.substr(name.size() - 1)) return &m;
  }
  return nullptr;
}

// Global options; returns an error, or nullopt once the command word is reached.
std::optional<ParseError> ParseGlobal(Cursor& c, Options& o) {
  std::set<std::string> given;  // an option twice is a fault, never the last one winning
  // The first word without "--" ends the global options and is the command. Values given as
  // separate words have been stepped over by then, so they are not mistaken for it.
  while (!c.Done() && c.Peek().starts_with("--")) {
    const auto [name, inlineValue] = SplitOption(c.args[c.at++]);
    // The insert stands first so that each name is recorded. An unknown name is left out of this
    // test, because its first appearance is already refused further down.
    if (!given.insert(name).second && (name == "--json" || name == "--verbose" || name == "--broadcast" ||
                                       name == "--version" || TakesValue(name))) {
      return Usage(Say(txt::kCliOptionTwice, {name}));
    }
    const auto value = [&]() { return TakeValue(c, name, inlineValue); };
    const auto flag = [&](bool& target) -> std::optional<ParseError> {
      if (inlineValue) return Usage(Say(txt::kCliOptionTakesNoValue, {name}));
      target = true;
      return std::nullopt;
    };
    std::optional<std::string> v;
    if (name == "--json") { if (auto e = flag(o.json)) return e; continue; }
    if (name == "--verbose") { if (auto e = flag(o.verbose)) return e; continue; }
    if (name == "--broadcast") { if (auto e = flag(o.broadcast)) return e; continue; }
    // A bare --help has been answered before ParseGlobal runs. What reaches this line is the form
    // "--help=text", which flag refuses.
    if (name == "--help") { if (auto e = flag(o.help)) return e; continue; }
    if (name == "--version") { if (auto e = flag(o.version)) return e; continue; }
    // From here on the name is one of kValueOptions, so the chain below needs no final else.
    if (!TakesValue(name)) return Usage(Say(txt::kCliUnknownOption, {name}));
    v = value();
    if (!v) return Usage(Say(txt::kCliOptionNeedsValue, {name}));
    if (name == "--port") {
      if (v->empty()) return Usage(Say(txt::kCliPortEmpty));
      if (auto e = MalformedPort(*v)) return e;
      o.port = *v;
    } else if (name == "--rate") {
      const auto rate = WholeIn(*v, 1, 1'000'000'000);
      // The upper limit in WholeIn keeps the number within 32 bits before the cast. BaudToCode
      // then refuses, with a negative code, a rate that has none.
      if (!rate || BaudToCode(static_cast<std::int32_t>(*rate)) < 0) return Usage(Say(txt::kCliBadRate, {*v}));
      o.rate = static_cast<std::int32_t>(*rate);
    } else if (name == "--parity") {
      const std::map<std::string, int> parities{{"none", 0}, {"odd", 1}, {"even", 2}};
      if (!parities.contains(*v)) return Usage(Say(txt::kCliBadParity, {*v}));
      o.parityIndex = parities.at(*v);
    } else if (name == "--stop-bits") {
      if (*v == "1.5") return Usage(Say(txt::kCliStopBitsOneAndHalf));
      if (*v != "1" && *v != "2") return Usage(Say(txt::kCliBadStopBits, {*v}));
      o.stopBitsIndex = *v == "1" ? 0 : 1;
    } else if (name == "--station") {
      const std::optional<double> number = ParseFieldNumber(*v);
      // The number is parsed as a double, so the comparison with floor is what refuses 5.5.
      // Station 0 passes here; whether a command may use it is settled at the end of ParseOptions.
      if (!number || *number < 0 || *number > 255 || *number != std::floor(*number)) {
        return Usage(Say(txt::kCliBadStation, {*v}));
      }
      o.station = static_cast<int>(*number);
    } else if (name == "--model") {
      o.model = ModelLetter(*v);
      if (o.model == nullptr) return Usage(Say(txt::kCliBadModel, {*v}));
    } else if (name == "--timeout-ms") {
      const auto ms = WholeIn(*v, 1, 600'000);
      if (!ms) return Usage(Say(txt::kCliBadTimeout, {*v}));
      o.timeoutMs = static_cast<std::uint32_t>(*ms);
    } else if (name == "--extra-ms") {
      const auto ms = WholeIn(*v, 0, 60'000);
      if (!ms) return Usage(Say(txt::kCliBadExtraMs, {*v}));
      o.extraMs = static_cast<std::uint32_t>(*ms);
    } else if (name == "--lang") {
      o.language = LanguageFromCode(*v);
      if (!o.language) return Usage(Say(txt::kCliBadLanguage, {*v}));
    } else if (name == "--operator") {
      o.operatorName = *v;
    } else if (name == "--records") {
      // The result holds either a target or the text of the fault, which is shown as a usage
      // error.
      auto target = records::ParseRecordsTarget(*v);
      if (const auto* bad = std::get_if<std::string>(&target)) return Usage(*bad);
      o.records = std::get<records::RecordsTarget>(target);
    }
  }
  return std::nullopt;
}

// Reads the names after read, or the name=value pairs after write, into o.settings in the order
// given. Nothing is opened or sent, so a fault in the last pair stops the run before the first is
// written.
std::optional<ParseError> ParseSettingNames(Cursor& c, Options& o, bool withValues) {
  while (!c.Done()) {
    const std::string item = c.args[c.at++];
    const std::size_t eq = item.find('=');
    if (withValues && eq == std::string::npos) return Usage(Say(txt::kCliWriteNeedsPair, {item}));
    const std::string key = withValues ? item.substr(0, eq) : item;
    std::optional<NamedSetting> named = Named(key);
    if (!named) return Usage(Say(txt::kCliUnknownSetting, {key, KnownNames()}));
    const auto sameKey = [&key](const NamedSetting& n) { return n.key == key; };
    if (std::any_of(o.settings.begin(), o.settings.end(), sameKey)) return Usage(Say(txt::kCliSettingTwice, {key}));
    if (withValues) {
      // This must come before the next step, which dereferences the setting.
      if (named->setting == nullptr) return Usage(Say(txt::kCliReadOnly, {key}));
      // Which values are valid can depend on the model. It is known by now, because --model is a
      // global option and stands before the command.
      const auto word = SettingFromText(*named->setting, item.substr(eq + 1), *o.model);
      if (const auto* bad = std::get_if<SettingValueError>(&word)) {
        // Text of the wrong kind is a usage fault; a value of the right kind that cannot be
        // accepted has an exit code of its own.
        return ParseError{bad->kind == SettingValueError::Kind::NotOfKind ? kUsage : kBadValue, bad->message};
      }
      named->value = std::get<std::uint16_t>(word);
    }
    o.settings.push_back(*named);
  }
  // Only write needs at least one entry. A read without names goes through with an empty list.
  if (withValues && o.settings.empty()) return Usage(Say(txt::kCliWriteNeedsOne));
  return std::nullopt;
}

// 2027-01-04, 2027-01-04T08:00 or 2027-01-04T08:00:30: a local time as --since takes it.
bool LocalDateTime(const std::string& text) {
  static constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:dd";
  // The three lengths are the date alone (10), with hours and minutes (16) and with seconds (19).
  // They also keep the index below within kShape.
  if (text.size() != 10 && text.size() != 16 && text.size() != 19) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    // Only the shape is compared: 2027-99-99 passes, and RunHistory leaves the conversion to the
    // host, which may still refuse it.
    if (kShape[i] == 'd' ? !digit : text[i] != kShape[i]) return false;
  }
  return true;
}

// history's and report's options. nullopt: not one of theirs; an empty message: taken.
std::optional<ParseError> ParseHistoryOption(Cursor& c, Options& o, const std::string& name,
                                             const std::optional<std::string>& inlineValue) {
  const bool history = o.command == Command::History;
  const bool report = o.command == Command::Report;
  if (!history && !report) return std::nullopt;
  const auto value = [&]() { return TakeValue(c, name, inlineValue); };
  if (name == "--hardware-id") {
    const auto v = value();
    const auto id = v ? WholeIn(*v, 0, 65535) : std::nullopt;
    if (!id) return Usage(Say(txt::kCliBadHardwareId, {v.value_or("")}));
    o.hardwareId = *id;
  } else if (history && name == "--station") {
    const auto v = value();
    const auto station = v ? WholeIn(*v, 0, 255) : std::nullopt;
    if (!station) return Usage(Say(txt::kCliBadStation, {v.value_or("")}));
    o.historyStation = static_cast<int>(*station);
  } else if (history && name == "--since") {
    const auto v = value();
    if (!v || !LocalDateTime(*v)) return Usage(Say(txt::kCliBadSince, {v.value_or("")}));
    o.since = *v;
  } else if (history && name == "--json" && !inlineValue) {
    // This sets the same field as the global --json, so history takes it before or after the
    // command word. "--json=1" does not match and ends as an option the command does not take.
    o.json = true;
  } else if (report && (name == "--pdf" || name == "--html")) {
    const auto v = value();
    if (!v || v->empty()) return Usage(Say(txt::kCliOptionNeedsValue, {name}));
    (name == "--pdf" ? o.pdf : o.html) = *v;
  } else {
    return std::nullopt;
  }
  // A filled result with an empty message means taken. The caller looks at the message, not at the
  // code, so every real fault must carry text.
  return ParseError{kOk, {}};
}

// The command's own options ("--module", "--stations 1-5"), then nothing else.
std::optional<ParseError> ParseCommandOptions(Cursor& c, Options& o, const std::string& command) {
  // This set is separate from the one in ParseGlobal: it catches an option repeated after the
  // command word, not one given once on either side of it.
  std::set<std::string> given;
  while (!c.Done()) {
    std::string name = c.args[c.at++];
    std::optional<std::string> inlineValue;
    // Only words with "--" are split, so a file called a=b.json keeps its whole name.
    if (const std::size_t eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
      inlineValue = name.substr(eq + 1);
      name.resize(eq);
    }
    if (name.starts_with("--") && !given.insert(name).second) return Usage(Say(txt::kCliOptionTwice, {name}));
    const auto value = [&]() { return TakeValue(c, name, inlineValue); };
    const bool temps = o.command == Command::Temps;
    const bool live = o.command == Command::Live;
    const bool apply = o.command == Command::Apply;
    // The bus options are tried first. A filled outer optional means the name was theirs, and a
    // filled inner one is its fault. So live --stations ends here, while apply --stations, unknown
    // to ParseBusOption, goes on to its own branch below.
    if (auto bus = ParseBusOption(o, name, value)) {
      if (*bus) return *bus;
    } else if ((temps || live) && name == "--module" && !inlineValue) {
      o.withModule = true;
    } else if (apply && name == "--include-line-settings" && !inlineValue) {
      o.includeLineSettings = true;
    } else if (apply && name == "--dry-run" && !inlineValue) {
      o.dryRun = true;
    } else if (apply && name == "--stations") {
      const auto v = value();
      const auto stations = v ? ProfileSession::ParseStations(*v) : std::nullopt;
      if (!stations) return Usage(Say(txt::kCliBadStations, {v.value_or("")}));
      o.stations = *stations;
    } else if (live && name == "--interval") {
      const auto v = value();
      const std::optional<double> s = v ? ParseFieldNumber(*v) : std::nullopt;
      // The interval is in seconds, from 0.05 (50 ms) up to 86400 (24 hours).
      if (!s || *s < 0.05 || *s > 86400) return Usage(Say(txt::kCliBadInterval, {v.value_or("")}));
      o.intervalS = *s;
    } else if (live && name == "--count") {
      const auto v = value();
      const auto n = v ? WholeIn(*v, 1, 1'000'000'000) : std::nullopt;
      if (!n) return Usage(Say(txt::kCliBadCount, {v.value_or("")}));
      o.count = *n;
    } else if (const auto fault = ParseHistoryOption(c, o, name, inlineValue)) {
      if (!fault->message.empty()) return *fault;
    } else if ((o.command == Command::Save || apply) && o.file.empty() && !name.starts_with("--")) {
      o.file = name;
    } else {
      return Usage(Say(txt::kCliCommandDoesNotTake, {command, name}));
    }
  }
  // RunReport uses the hardware id without a test and names one saved file, so the id and at least
  // one path are required here.
  if (o.command == Command::Report && (!o.hardwareId || (o.pdf.empty() && o.html.empty()))) {
    return Usage(Say(txt::kCliReportNeeds));
  }
  if ((o.command == Command::Save || o.command == Command::Apply) && o.file.empty()) {
    return Usage(Say(txt::kCliCommandNeedsFile, {command}));
  }
  // Comes last because it compares options that may stand in any order on the line.
  return CheckBusOptions(o);
}

// Serves the station 0 rule in ParseOptions alone. A command added here can address station 0 only
// together with --broadcast.
bool WritesToModule(Command c) {
  return c == Command::Write || c == Command::Apply || c == Command::Restart || c == Command::ResetLine;
}

}  // namespace

std::variant<Options, ParseError> ParseOptions(const std::vector<std::string>& args) {
  Options o;
  // Set before any parsing, so that o.model is not null in any result; later code dereferences it
  // without a test.
  o.model = &ModuleModels()[0];
  // Help goes ahead of all checks, so a line that is faulty elsewhere still gets the usage.
  if (AsksForHelp(args)) {
    o.help = true;
    return o;
  }
  Cursor c{args};
  if (auto e = ParseGlobal(c, o)) return *e;
  if (o.help || o.version) return o;
  if (c.Done()) return Usage(Say(txt::kCliMissingCommand));
  const std::string command = c.args[c.at++];
  const auto found = Commands().find(command);
  if (found == Commands().end()) return Usage(Say(txt::kCliUnknownCommand, {command}));
  o.command = found->second;
  std::optional<ParseError> error;
  // Words after read and write are all taken as setting names, so an option placed there is
  // refused as an unknown setting.
  if (o.command == Command::Read) error = ParseSettingNames(c, o, false);
  else if (o.command == Command::Write) error = ParseSettingNames(c, o, true);
  else error = ParseCommandOptions(c, o, command);
  if (error) return *error;
  const bool needsPort = o.command != Command::Ports && o.command != Command::Scan &&
                         o.command != Command::History && o.command != Command::Report;
  if (needsPort && o.port.empty()) return Usage(Say(txt::kCliCommandNeedsPort, {command}));
  // A station list from apply replaces --station, so station 0 matters only when that list is
  // empty.
  if (WritesToModule(o.command) && o.station == 0 && !o.broadcast && o.stations.empty()) {
    return Usage(Say(txt::kCliStationZeroNeedsBroadcast, {command}));
  }
  return o;
}

// nullopt covers both a plain device name and a well-formed URL; it does not say that the port
// exists.
std::optional<std::string> MalformedPortMessage(const std::string& port) {
  if (!LooksLikeNetPortUrl(port)) return std::nullopt;
  const auto parsed = ParseNetPortUrlOrFault(port);
  if (const auto* fault = std::get_if<NetUrlFault>(&parsed)) return Say(txt::kCliPortMalformed, {port, UrlFaultText(*fault)});
  return std::nullopt;
}

std::string UsageText() { return Say(txt::kCliUsage); }

// Walks the global options the way ParseGlobal does but reports no fault. The code is returned
// unchecked, and of several --lang the last one counts, where ParseGlobal would refuse the line.
std::optional<std::string> LanguageGiven(const std::vector<std::string>& args) {
  std::optional<std::string> code;
  for (std::size_t at = 0; at < args.size() && (args[at].starts_with("--") || args[at] == "-h"); ++at) {
    const auto [name, inlineValue] = SplitOption(args[at]);
    std::optional<std::string> value = inlineValue;
    // The value's word has to be stepped over. In "--operator ann --lang de" the loop would
    // otherwise stop at "ann" and miss the language.
    if (!value && TakesValue(name) && at + 1 < args.size()) value = args[++at];
    if (name == "--lang" && value) code = value;
  }
  return code;
}

}  // namespace tqm::cli
