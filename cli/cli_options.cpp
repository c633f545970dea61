// Options, commands and setting names: everything a command line can get wrong, refused before
// anything is opened or sent.
#include "cli/cli_options.h"

#include <cmath>
#include <functional>
#include <map>

#include "codec/numbers.h"
#include "console/field_numbers.h"
#include "profiles/profile_session.h"
#include "protocol/registers.h"
#include "serial/rates.h"

namespace tqm::cli {
namespace {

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
      {"reset-line", Command::ResetLine}};
  return commands;
}

ParseError Usage(std::string message) { return {kUsage, std::move(message) + " (tqm4820-cli --help 列出用法)"}; }

// The value of an option given as "--name value" or "--name=value".
struct Cursor {
  const std::vector<std::string>& args;
  std::size_t at = 0;
  bool Done() const { return at >= args.size(); }
  const std::string& Peek() const { return args[at]; }
};

std::optional<std::string> TakeValue(Cursor& c, const std::string& name, std::optional<std::string> inline_) {
  if (inline_) return inline_;
  if (c.Done()) return std::nullopt;
  (void)name;
  return c.args[c.at++];
}

std::optional<long> WholeIn(const std::string& text, long low, long high) {
  const auto number = ParseWholeNumber(text);
  if (!number || *number < low || *number > high) return std::nullopt;
  return *number;
}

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

const ModuleModel* ModelLetter(const std::string& text) {
  for (const ModuleModel& m : ModuleModels()) {
    const std::string name = m.name;
    if (text == name || text == name.substr(name.size() - 1)) return &m;
  }
  return nullptr;
}

// Global options; returns an error, or nullopt once the command word is reached.
std::optional<ParseError> ParseGlobal(Cursor& c, Options& o) {
  while (!c.Done() && c.Peek().starts_with("--")) {
    std::string name = c.args[c.at++];
    std::optional<std::string> inlineValue;
    if (const std::size_t eq = name.find('='); eq != std::string::npos) {
      inlineValue = name.substr(eq + 1);
      name.resize(eq);
    }
    const auto value = [&]() { return TakeValue(c, name, inlineValue); };
    const auto flag = [&](bool& target) -> std::optional<ParseError> {
      if (inlineValue) return Usage("选项 " + name + " 不带值");
      target = true;
      return std::nullopt;
    };
    std::optional<std::string> v;
    if (name == "--json") { if (auto e = flag(o.json)) return e; continue; }
    if (name == "--verbose") { if (auto e = flag(o.verbose)) return e; continue; }
    if (name == "--broadcast") { if (auto e = flag(o.broadcast)) return e; continue; }
    if (name == "--help") { if (auto e = flag(o.help)) return e; continue; }
    if (name == "--version") { if (auto e = flag(o.version)) return e; continue; }
    const bool known = name == "--port" || name == "--rate" || name == "--parity" || name == "--stop-bits" ||
                       name == "--station" || name == "--model" || name == "--timeout-ms";
    if (!known) return Usage("未知选项 " + name);
    v = value();
    if (!v) return Usage("选项 " + name + " 缺少值");
    if (name == "--port") {
      if (v->empty()) return Usage("--port 的值为空");
      o.port = *v;
    } else if (name == "--rate") {
      const auto rate = WholeIn(*v, 1, 1'000'000'000);
      if (!rate || BaudToCode(static_cast<std::int32_t>(*rate)) < 0) return Usage("--rate 的值 " + *v + " 不是可用的波特率");
      o.rate = static_cast<std::int32_t>(*rate);
    } else if (name == "--parity") {
      const std::map<std::string, int> parities{{"none", 0}, {"odd", 1}, {"even", 2}};
      if (!parities.contains(*v)) return Usage("--parity 的值 " + *v + " 无效, 应为 none, odd 或 even");
      o.parityIndex = parities.at(*v);
    } else if (name == "--stop-bits") {
      if (*v == "1.5") return Usage("--stop-bits 1.5: 本软件的串口只支持 1 或 2 个停止位");
      if (*v != "1" && *v != "2") return Usage("--stop-bits 的值 " + *v + " 无效, 应为 1 或 2");
      o.stopBitsIndex = *v == "1" ? 0 : 1;
    } else if (name == "--station") {
      const std::optional<double> number = ParseFieldNumber(*v);
      if (!number || *number < 0 || *number > 255 || *number != std::floor(*number)) {
        return Usage("--station 的值 " + *v + " 不是 0~255 之间的站地址");
      }
      o.station = static_cast<int>(*number);
    } else if (name == "--model") {
      o.model = ModelLetter(*v);
      if (o.model == nullptr) return Usage("--model 的值 " + *v + " 无效, 应为 R, P 或 K");
    } else if (name == "--timeout-ms") {
      const auto ms = WholeIn(*v, 1, 600'000);
      if (!ms) return Usage("--timeout-ms 的值 " + *v + " 不是 1~600000 之间的毫秒数");
      o.timeoutMs = static_cast<std::uint32_t>(*ms);
    }
  }
  return std::nullopt;
}

std::optional<ParseError> ParseSettingNames(Cursor& c, Options& o, bool withValues) {
  while (!c.Done()) {
    const std::string item = c.args[c.at++];
    const std::size_t eq = item.find('=');
    if (withValues && eq == std::string::npos) return Usage("write 需要 名称=值, 而不是 " + item);
    const std::string key = withValues ? item.substr(0, eq) : item;
    std::optional<NamedSetting> named = Named(key);
    if (!named) return Usage("未知的参数名称 " + key + "; 可用: " + KnownNames());
    if (withValues) {
      if (named->setting == nullptr) return Usage(key + " 是只读的");
      const auto word = SettingFromText(*named->setting, item.substr(eq + 1), *o.model);
      if (const auto* bad = std::get_if<SettingValueError>(&word)) {
        return ParseError{bad->kind == SettingValueError::Kind::NotOfKind ? kUsage : kBadValue, bad->message};
      }
      named->value = std::get<std::uint16_t>(word);
    }
    o.settings.push_back(*named);
  }
  if (withValues && o.settings.empty()) return Usage("write 需要至少一个 名称=值");
  return std::nullopt;
}

// The command's own options ("--module", "--stations 1-5"), then nothing else.
std::optional<ParseError> ParseCommandOptions(Cursor& c, Options& o, const std::string& command) {
  while (!c.Done()) {
    std::string name = c.args[c.at++];
    std::optional<std::string> inlineValue;
    if (const std::size_t eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
      inlineValue = name.substr(eq + 1);
      name.resize(eq);
    }
    const auto value = [&]() { return TakeValue(c, name, inlineValue); };
    const bool temps = o.command == Command::Temps;
    const bool live = o.command == Command::Live;
    const bool apply = o.command == Command::Apply;
    if ((temps || live) && name == "--module" && !inlineValue) {
      o.withModule = true;
    } else if (apply && name == "--include-line-settings" && !inlineValue) {
      o.includeLineSettings = true;
    } else if (apply && name == "--stations") {
      const auto v = value();
      const auto stations = v ? ProfileSession::ParseStations(*v) : std::nullopt;
      if (!stations) return Usage("--stations 的值 " + v.value_or("") + " 无效, 应为 1~254 的站地址列表, 如 1-5,8");
      o.stations = *stations;
    } else if (live && name == "--interval") {
      const auto v = value();
      const std::optional<double> s = v ? ParseFieldNumber(*v) : std::nullopt;
      if (!s || *s < 0.05 || *s > 86400) return Usage("--interval 的值 " + v.value_or("") + " 不是 0.05~86400 之间的秒数");
      o.intervalS = *s;
    } else if (live && name == "--count") {
      const auto v = value();
      const auto n = v ? WholeIn(*v, 1, 1'000'000'000) : std::nullopt;
      if (!n) return Usage("--count 的值 " + v.value_or("") + " 不是正整数");
      o.count = *n;
    } else if ((o.command == Command::Save || apply) && o.file.empty() && !name.starts_with("--")) {
      o.file = name;
    } else {
      return Usage("命令 " + command + " 不认识 " + name);
    }
  }
  if ((o.command == Command::Save || o.command == Command::Apply) && o.file.empty()) {
    return Usage("命令 " + command + " 需要文件名");
  }
  return std::nullopt;
}

bool WritesToModule(Command c) {
  return c == Command::Write || c == Command::Apply || c == Command::Restart || c == Command::ResetLine;
}

}  // namespace

std::variant<Options, ParseError> ParseOptions(const std::vector<std::string>& args) {
  Options o;
  o.model = &ModuleModels()[0];
  Cursor c{args};
  if (auto e = ParseGlobal(c, o)) return *e;
  if (o.help || o.version) return o;
  if (c.Done()) return Usage("缺少命令");
  const std::string command = c.args[c.at++];
  const auto found = Commands().find(command);
  if (found == Commands().end()) return Usage("未知命令 " + command);
  o.command = found->second;
  std::optional<ParseError> error;
  if (o.command == Command::Read) error = ParseSettingNames(c, o, false);
  else if (o.command == Command::Write) error = ParseSettingNames(c, o, true);
  else error = ParseCommandOptions(c, o, command);
  if (error) return *error;
  const bool needsPort = o.command != Command::Ports && o.command != Command::Scan;
  if (needsPort && o.port.empty()) return Usage("命令 " + command + " 需要 --port");
  if (WritesToModule(o.command) && o.station == 0 && !o.broadcast && o.stations.empty()) {
    return Usage("站地址 0 会被总线上的每个模块接收: 命令 " + command + " 需要 --broadcast 才会写入站 0");
  }
  return o;
}

std::string UsageText() {
  return "用法: tqm4820-cli [选项] 命令 [参数]\n"
         "\n"
         "选项:\n"
         "  --port P              COMn、设备路径 (/dev/ttyUSB0) 或网络串口地址\n"
         "  --rate BPS            波特率 (9600)\n"
         "  --parity none|odd|even  校验 (none)\n"
         "  --stop-bits 1|2       停止位 (1)\n"
         "  --station N           站地址 0~255 (1); 写入站 0 需要 --broadcast\n"
         "  --broadcast           允许写入站 0\n"
         "  --model R|P|K         型号 (R)\n"
         "  --json                机器可读的输出 (JSON)\n"
         "  --timeout-ms N        每个请求等待应答的时间, 之后重试一次\n"
         "  --verbose             在标准错误上显示收发的每一帧\n"
         "  --help, --version\n"
         "\n"
         "命令:\n"
         "  ports                          列出串口\n"
         "  scan                           自动查找模块\n"
         "  read [名称...]                 读取全部或指定参数\n"
         "  temps [--module]               读取六路温度 (及模块温度)\n"
         "  write 名称=值...               写入并读回\n"
         "  save 文件                      读取全部参数并保存为配置文件\n"
         "  apply 文件 [--stations 列表] [--include-line-settings]\n"
         "                                 写入不同的参数并读回; 列表如 1-5,8\n"
         "  live [--interval 秒] [--count N] [--module]\n"
         "                                 以 CSV 输出实时温度\n"
         "  restart | reset-line           重启模块 | 通信参数复位\n"
         "\n"
         "参数名称: station, rate, parity, stop_bits, backlight, input_type, chN.enabled, chN.offset,\n"
         "  relayN.mode, relayN.source, relayN.upper, relayN.lower; 只读: hardware_id, module_temperature\n"
         "退出码: 0 成功, 1 用法错误, 2 串口错误, 3 无应答, 4 模块异常应答, 5 读回不符,\n"
         "  6 配置文件或参数值无效, 7 应答校验错误或不符, 130 已中断\n";
}

}  // namespace tqm::cli
