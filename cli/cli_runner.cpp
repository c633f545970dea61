// Each command over the console core: what it sends is the core's, what it prints and which exit
// code it gives is decided here.
#include "cli/cli_runner.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "cli/apply_record.h"
#include "cli/cli_bus.h"
#include "cli/cli_text.h"
#include "cli/cli_view.h"
#include "codec/frame.h"
#include "codec/numbers.h"
#include "console/decoder.h"
#include "discovery/auto_comm.h"
#include "files/files.h"
#include "live/live_csv.h"
#include "protocol/registers.h"
#include "serial/rates.h"
#include "texts/catalogue.h"

namespace tqm::cli {
namespace {

using Json = nlohmann::ordered_json;

// Lets a value that is already JSON text be nested as a value instead of a quoted string. parse
// throws on malformed text, so it is meant for text made by the program itself.
Json Raw(const std::string& jsonText) { return Json::parse(jsonText); }

// Tenths as a JSON number with the decoder's shortest text.
Json Degrees(std::int16_t tenths) { return Raw(FormatGeneral(tenths)); }

// NotTried maps to kOk because a request that was never sent is no failure of its own: the request
// that stopped the list carries the code.
int ExitFor(SeqOutcome outcome) {
  switch (outcome) {
    case SeqOutcome::Value:
    case SeqOutcome::NotTried: return kOk;
    case SeqOutcome::Silence: return kNoAnswer;
    case SeqOutcome::Exception: return kException;
    case SeqOutcome::BadCheck:
    case SeqOutcome::Mismatch: return kBadReply;
    case SeqOutcome::Cancelled: return kInterrupted;
    case SeqOutcome::PortClosed: return kPortFailed;
  }
  return kOk;
}

// Words an outcome for people. Outcomes without a command-line text of their own, Cancelled among
// them, fall back to OutcomeText.
std::string ResultText(const SeqResult& r, const std::string& port) {
  switch (r.outcome) {
    case SeqOutcome::Silence: return Say(txt::kCliNoAnswer);
    case SeqOutcome::Exception: return Say(txt::kCliException, {OutcomeText(r)});
    case SeqOutcome::BadCheck: return Say(txt::kCliBadCheck);
    case SeqOutcome::Mismatch: return Say(txt::kCliMismatch);
    case SeqOutcome::PortClosed: return Say(txt::kCliPortGone, {port});
    default: return OutcomeText(r);
  }
}

// The hardware identifier a read of its register gave; nullopt when the module did not answer it.
std::optional<std::int64_t> IdentifierOf(const SeqResult& r) {
  // The test for empty words keeps words[0] in range.
  if (r.outcome != SeqOutcome::Value || r.words.empty()) return std::nullopt;
  return r.words[0];
}

std::string ReadOnlyName(const std::string& key) {
  return key == "hardware_id" ? Say(txt::kCliHardwareId) : ModuleTemperatureName();
}

}  // namespace

// Wraps the host's two output functions before the core is built. The wrappers and the monitor
// handler capture `this`, so the runner must stay at its address for as long as they can be
// called. progressErr_ keeps the unwrapped error writer: the progress line goes through it,
// because the wrapped one would clear the line first.
Runner::Runner(Host host, Options options, int portNumber)
    : host_(std::move(host)), options_(std::move(options)), portNumber_(portNumber),
      view_(std::make_unique<CliView>()), parts_(std::make_unique<CliHostParts>()) {
  // A result or message never lands on top of the progress line: it is cleared first.
  progressErr_ = host_.err;
  host_.out = [this, write = std::move(host_.out)](const std::string& text) -> std::string {
    // Once a write has failed, further text is dropped and reported as written, so OutputLost runs
    // for the first failure and not again for each later line.
    if (outputLost_) return {};
    ClearProgress();
    std::string why = write(text);
    // A non-empty string is the reason the write failed. OutputLost ends the run inside this call,
    // so code that follows a host_.out() may find the run already finished.
    if (!why.empty()) OutputLost(why);
    return why;
  };
  host_.err = [this, print = std::move(host_.err)](const std::string& text) {
    ClearProgress();
    print(text);
  };
  view_->onMonitorLine = [this](const std::string& line) {
    if (options_.verbose) host_.err(line + "\n");
  };
  // Only ports and scan need the list, whose making opens every port: the other commands touch
  // the named port alone (another program's line is left as it is, and the start is quicker).
  const bool needsList = options_.command == Command::Ports || options_.command == Command::Scan;
  core_ = std::make_unique<ConsoleCore>(ConsoleDeps{host_.serial, host_.runtime, *parts_, *parts_, needsList}, *view_);
}

// The order matters: the bus command and the subscriptions call into the session and the core, and
// the session was built on the core's sequencer. Each goes before what it uses.
Runner::~Runner() {
  bus_.reset();
  subscriptions_.clear();
  listEnd_.Reset();
  session_.reset();
  core_.reset();
}

// The first call decides the exit code and later ones do nothing, so a late callback cannot report
// a second end. finished_ is set before the host is told, in case the host's function leads back
// here. Stopping the timer keeps live from starting another sample.
void Runner::Finish(int code) {
  if (finished_) return;
  finished_ = true;
  if (sampleTimer_) sampleTimer_->Stop();
  host_.finished(code);
}

// The result, already printed, says it for --json: people get the reason on standard error.
void Runner::FailAfterResult(int code, const std::string& message) {
  if (finished_) return;
  host_.err("tqm4820-cli: " + message + "\n");
  Finish(code);
}

// A script must never take a cut-off output for a result: the run ends here, said where it can be.
void Runner::OutputLost(const std::string& why) {
  // Set even when the run has already finished, so that nothing more is written after the cut.
  outputLost_ = true;
  if (finished_) return;
  host_.err("tqm4820-cli: " + Say(txt::kCliCannotWriteOutput, {why}) + "\n");
  if (session_ && session_->Busy()) session_->Stop();  // a batch goes on to no next station
  Finish(kBadValue);
}

// For failures where no result has been printed yet: with --json, standard output gets an object
// with "error" and "exit", and in both modes standard error gets the message. Once a result is
// out, FailAfterResult is used instead, or a script would find a second object behind it.
void Runner::Fail(int code, const std::string& message) {
  if (finished_) return;
  if (options_.json) {
    Json error;
    error["error"] = message;
    error["exit"] = code;
    // If this write fails, OutputLost has already ended the run with kBadValue, and the Finish
    // below changes nothing.
    host_.out(error.dump() + "\n");
  }
  host_.err("tqm4820-cli: " + message + "\n");
  Finish(code);
}

// Builds the session, connects the ends of lists and starts the one command. The commands mostly
// return as soon as their first request is under way; the rest of the run happens in callbacks
// from the sequencer, the session or the timer, until Finish is reached.
void Runner::Start() {
  core_->Load();
  session_ = std::make_unique<ProfileSession>(
      core_->Sequencer(), ProfileSession::Hooks{[this] { return options_.model; }, host_.now});
  // Progress is drawn for session jobs alone; the lists sent through RunList show none.
  subscriptions_.push_back(session_->Changed.Subscribe([this] {
    if (host_.progress && session_->Busy()) ShowProgress();
  }));
  subscriptions_.push_back(
      session_->StationDone.Subscribe([this](std::uint8_t station, SeqEnd end) { OnBatchStation(station, end); }));
  // Subscribed after the session, so a session's job has taken its list's end when this runs.
  listEnd_ = core_->Sequencer().Ended.Subscribe([this](SeqEnd end) {
    if (listDone_) {
      // Moved out before the call because the callback may start another list: the identifier read
      // in Confirmed goes on to SendConfirmed, which stores a new listDone_. Clearing it
      // afterwards would lose that one.
      auto done = std::move(listDone_);
      listDone_ = nullptr;
      done(end);
      return;
    }
    if (!sessionWaiting_ || session_->Busy()) return;  // a batch goes on to its next station
    sessionWaiting_ = false;
    ClearProgress();
    // Moved out first: the next step may set a new one while this one runs.
    auto after = std::move(afterSession_);
    afterSession_ = nullptr;
    if (after) after();
  });
  ConfigureSequencer();

  // These two leave before Open, as they work on the list of ports and not on the one named port.
  if (options_.command == Command::Ports) return Ports();
  if (options_.command == Command::Scan) return Scan();
  if (!Open()) return;
  // A bus command ends through these two callbacks, so the rule that the first end counts holds
  // for it too.
  if (IsBusCommand(options_)) {
    bus_ = std::make_unique<BusCommand>(host_, options_, *core_, *view_, [this](int code) { Finish(code); },
                                        [this](int code, const std::string& message) { Fail(code, message); });
    return bus_->Start();
  }
  switch (options_.command) {
    case Command::Read: return Read();
    case Command::Temps: return Temps();
    case Command::Write: return Write();
    case Command::Save: return Save();
    case Command::Apply: return Apply();
    case Command::Live: return Live();
    case Command::Restart: return Confirmed(reg::kRestart, reg::kRestartConfirm, Say(txt::kCliRestart));
    case Command::ResetLine: return Confirmed(reg::kCommReset, reg::kCommResetConfirm, Say(txt::kCliResetLine));
    default: return;
  }
}

// The command line's requests end when their reply is whole, and wait --timeout-ms when given.
void Runner::ConfigureSequencer() { core_->Sequencer().SetWholeReplyTimeoutMs(options_.timeoutMs); }

// A network port is named by its URL even when it was given as a COM number; any other port is
// named as typed.
std::string Runner::PortShown() const {
  const std::string url = NetworkUrlOf(host_.serial.ports, portNumber_);
  return url.empty() ? options_.port : url;
}

// Searches the port entries that could not be used, each a number, '=' and a URL, for the one that
// belongs to portNumber_. In "3 = x" the '=' is at 2 and the part handed to MalformedPortMessage
// starts at 4. Entries without '=' or with another number are passed over.
std::optional<std::string> Runner::MalformedMapEntry() const {
  if (host_.serial.ports == nullptr) return std::nullopt;
  for (const std::string& entry : host_.serial.ports->MalformedPorts()) {
    const std::size_t eq = entry.find('=');
    if (eq == std::string::npos || ParseBlankedWholeNumber(entry.substr(0, eq)) != portNumber_) continue;
    const std::size_t url = entry.find_first_not_of(' ', eq + 1);
    // With nothing but blanks after the '=', the search gives npos; entry.size() is used in its
    // place, because substr throws for a start beyond the end.
    return MalformedPortMessage(entry.substr(url == std::string::npos ? entry.size() : url));
  }
  return std::nullopt;
}

// Opens the port the way the window does: the line settings are put into the view's controls and
// the open button is clicked. On false the run has already failed with its message, so the caller
// has only to return.
bool Runner::Open() {
  stage_ = Say(txt::kCliStageOpen);
  // Extra answer time belongs to network ports, so a value above 0 for a local port is a usage
  // fault, found before the port is touched. An explicit 0 is accepted anywhere.
  if (options_.extraMs.value_or(0) > 0 && NetworkUrlOf(host_.serial.ports, portNumber_).empty()) {
    Fail(kUsage, Say(txt::kCliExtraMsLocal));
    return false;
  }
  view_->SetText(Control::ComboPort, "COM" + std::to_string(portNumber_));
  view_->SetText(Control::Combt, std::to_string(options_.rate));
  view_->SetListIndex(Control::StopBit, options_.stopBitsIndex);
  view_->SetListIndex(Control::Parity, options_.parityIndex);
  std::string reason;
  // The reason for a failed opening is taken from the monitor lines written during the click. The
  // temporary handler keeps the last line and passes each one on to the usual handler.
  const auto keep = std::move(view_->onMonitorLine);
  view_->onMonitorLine = [&reason, &keep](const std::string& line) {
    reason = line;
    keep(line);
  };
  core_->OpenClicked();
  // Put back at once: the temporary handler refers to the locals reason and keep, which are gone
  // when this function returns.
  view_->onMonitorLine = keep;
  if (core_->Comm().PortOpen()) return true;
  // Asked first, since a malformed entry for this port says more than the failure to open it.
  if (const auto malformed = MalformedMapEntry()) {
    Fail(kPortFailed, *malformed);
    return false;
  }
  const std::string prefix = Lead(txt::kOpenFailed);
  // The lead of the window's message is cut off because the remainder is placed inside
  // kCliCannotOpen.
  if (reason.starts_with(prefix)) reason.erase(0, prefix.size());
  // A device path or URL given with --port is named as given, never by the number it got; COMn
  // keeps the device behind it ("COM3 (/dev/ttyUSB0)").
  std::string given = options_.port;
  // Upper case makes "com3" count as COM3. The unsigned char parameter matters for paths with
  // bytes above 127: std::toupper is undefined for negative values other than EOF.
  std::transform(given.begin(), given.end(), given.begin(), [](unsigned char c) { return std::toupper(c); });
  const std::string name = PortName(host_.serial.ports, portNumber_);
  if (given != "COM" + std::to_string(portNumber_) && reason.starts_with(name)) {
    reason.replace(0, name.size(), PortShown());
  }
  // Without any monitor line the reason is empty, and the port's name stands in for it.
  Fail(kPortFailed, Say(txt::kCliCannotOpen, {reason.empty() ? PortShown() : reason}));
  return false;
}

// The station and its requests: "读取 站 4: 13/28", "批量写入 站 4: 13/45".
void Runner::ShowProgress() {
  const RequestSequencer& seq = core_->Sequencer();
  if (seq.Total() == 0) return;  // the station's list is not there yet (the session holds the line first)
  std::size_t done = 0;
  // Counts every request that has an outcome, failures included: 12 values and one silence out of
  // 28 show as 13/28.
  for (const SeqResult& r : seq.Results()) done += r.outcome != SeqOutcome::NotTried ? 1 : 0;
  const std::size_t total = seq.Total();
  // The session's station comes first because in a batch it changes from station to station;
  // Station() serves until the session names one.
  const std::string station = std::to_string(session_->ModuleStation().value_or(Station()));
  const std::string line = stage_ + " " + Say(txt::kCliStationProgress, {station, std::to_string(done), std::to_string(total)});
  // Measured in screen columns, not bytes: a Chinese character takes three bytes in UTF-8 but two
  // columns, and padding by bytes would overrun the line.
  const std::size_t width = DisplayWidth(line);
  // Padded over a longer line shown before.
  progressErr_("\r" + line + std::string(progressWidth_ > width ? progressWidth_ - width : 0, ' '));
  // Keeps the widest line shown since the last clearing. After one of 30 columns, a line of 26
  // gets 4 blanks and the width stays 30, which is also what ClearProgress wipes.
  progressWidth_ = std::max(width, progressWidth_);
}

void Runner::ClearProgress() {
  // With no line on screen nothing is written, so standard error gets no stray carriage returns
  // when progress is off.
  if (progressWidth_ == 0) return;
  progressErr_("\r" + std::string(progressWidth_, ' ') + "\r");
  progressWidth_ = 0;
}

// Sends a list of the runner's own. `done` runs from the Ended handler in Start() with the way the
// list ended, and finds the outcomes in the sequencer's Results(), in the order of the requests.
// If the sequencer refuses the list, `done` is dropped and the run fails here.
void Runner::RunList(std::vector<SeqRequest> requests, std::function<void(SeqEnd)> done) {
  // Stored before the list starts, so that it is in place whenever the end arrives.
  listDone_ = std::move(done);
  if (!core_->Sequencer().Start(std::move(requests), nullptr, SeqPath::WholeReply)) {
    listDone_ = nullptr;
    Fail(kPortFailed, Say(txt::kCliCannotSend));
  }
}

// Gives the exit code and message of the first request that went wrong, or kOk and an empty text.
// Requests not tried are skipped, as they only follow from an earlier failure.
std::pair<int, std::string> Runner::FirstFailure(const std::vector<SeqResult>& results) const {
  for (const SeqResult& r : results) {
    if (r.outcome != SeqOutcome::Value && r.outcome != SeqOutcome::NotTried) {
      return {ExitFor(r.outcome), ResultText(r, PortShown())};
    }
  }
  return {kOk, {}};
}

// Two passes, so that a fault in any row outranks a difference: if row 2 differs and row 5 met
// silence, the result is kNoAnswer with row 5's message. Within a pass, the order of `rows`
// decides.
std::pair<int, std::string> Runner::RowsFailure(const std::vector<std::size_t>& rows) const {
  for (std::size_t i : rows) {
    const ProfileRow& row = session_->Rows()[i];
    if (row.fault) return {ExitFor(*row.fault), SettingName(ProfileSettings()[i]) + ": " + row.state};
  }
  for (std::size_t i : rows) {
    const ProfileRow& row = session_->Rows()[i];
    if (row.differs) return {kDiffers, SettingName(ProfileSettings()[i]) + ": " + row.state};
  }
  return {kOk, {}};
}

// ---- ports and scan --------------------------------------------------------------------------

void Runner::Ports() {
  Json list = Json::array();
  std::string text;
  for (int i = 0; i < view_->ListCount(Control::ComboPort); ++i) {
    const std::string name = view_->ListItem(Control::ComboPort, i);
    const int number = core_->ListedPortNumber(i);
    // Without a port list from the host, device and description stay blank and the name is still
    // listed.
    const PortDescription d = host_.serial.ports ? host_.serial.ports->Describe(number) : PortDescription{};
    list.push_back(Json{{"port", name}, {"device", d.devicePath}, {"description", d.description}});
    text += Padded(name, 8) + Padded(d.devicePath, 24) + d.description + "\n";
  }
  if (options_.json) {
    host_.out(Json{{"ports", list}}.dump() + "\n");
  } else {
    host_.out(text.empty() ? Say(txt::kCliNoPorts) + "\n" : text);
  }
  Finish(kOk);
}

// A network port by its URL, a local one as "COMn" (the scanner tries both among ports 1..16).
std::string Runner::ScanPortName(std::int32_t port) const {
  const std::string url = NetworkUrlOf(host_.serial.ports, port);
  return url.empty() ? "COM" + std::to_string(port) : url;
}

void Runner::Scan() {
  stage_ = Say(txt::kCliStageScan);
  // The scanner tries a raw TCP port once, at the panel's rate (its line's rate is the server's).
  view_->SetText(Control::Combt, std::to_string(options_.rate));
  core_->ScanClicked();
  cAutoComm* scanner = core_->Scanner();
  // Shared because the callbacks below outlive this function: the reply handler stores the find,
  // and the monitor handler prints it when the scan ends.
  auto found = std::make_shared<std::optional<Json>>();
  subscriptions_.push_back(scanner->EndDetect.Subscribe([this](std::int32_t port, std::int32_t rate, bool ok) {
    if (options_.json) {
      host_.out(Json{{"attempt", {{"port", ScanPortName(port)}, {"rate", rate}, {"answered", ok}}}}.dump() + "\n");
    } else if (host_.progress) {
      host_.err(ScanPortName(port) + " " + std::to_string(rate) + ": " + Say(ok ? txt::kScanAnswered : txt::kScanTimedOut) + "\n");
    }
  }));
  // The station is taken by position: three leading bytes, of which the third is the byte count
  // 10, then five registers of two bytes, 13 in all. The fourth register fills bytes 9 and 10,
  // high byte first, so its low byte is reply[10]. A reply of another shape leaves the station
  // null.
  subscriptions_.push_back(scanner->RecvData.Subscribe([this, scanner, found](const Bytes& reply, bool&) {
    const int port = scanner->ComPort();
    Json result{{"found", true}, {"port", ScanPortName(port)}, {"device", ""}, {"rate", scanner->Baudrate()},
                {"station", nullptr}};
    if (host_.serial.ports) result["device"] = host_.serial.ports->Describe(port).devicePath;
    // The probe reads registers 0000 to 0004; the fourth is the station address in use.
    if (reply.size() >= 13 && reply[2] == 10) result["station"] = reply[10];
    *found = result;
  }));
  // Replaces the constructor's handler, hence the repeated echo for --verbose. The end of the scan
  // is recognised by the text of its last line, so kScanFinished has to be worded exactly as the
  // core writes it.
  view_->onMonitorLine = [this, found](const std::string& line) {
    if (options_.verbose) host_.err(line + "\n");
    if (line != Say(txt::kScanFinished)) return;
    if (!found->has_value()) return Fail(kNoAnswer, Say(txt::kCliNoModuleFound));
    const Json& r = **found;
    if (options_.json) {
      host_.out(r.dump() + "\n");
    } else {
      const std::string device = r["device"].get<std::string>();
      const std::string name = r["port"].get<std::string>();
      // The device is added in brackets only when it says something the name does not.
      const std::string port = name + (device.empty() || device == name ? "" : " (" + device + ")");
      host_.out(Say(txt::kCliFound, {port, std::to_string(r["rate"].get<int>())}) +
                (r["station"].is_null() ? "" : Say(txt::kCliFoundStation, {std::to_string(r["station"].get<int>())})) +
                "\n");
    }
    Finish(kOk);
  };
}

// ---- read, temps, write ----------------------------------------------------------------------

void Runner::Read() {
  if (options_.settings.empty()) {
    // ReadAll calls this only when every row holds a value, and the dereferences of `module` below
    // depend on that.
    ReadAll([this] {
      if (options_.json) {
        host_.out(*session_->SaveText());
      } else {
        std::string text;
        for (std::size_t i = 0; i < kProfileSettingCount; ++i) {
          const SettingInfo& s = ProfileSettings()[i];
          text += Row(SettingName(s), SettingKey(s), SettingText(s, *session_->Rows()[i].module, options_.model));
        }
        const auto id = session_->ModuleHardwareId();
        const auto temperature = session_->ModuleTemperature();
        text += Row(Say(txt::kCliHardwareId), "hardware_id", id ? std::to_string(*id) : "-");
        text += Row(ModuleTemperatureName(), "module_temperature",
                    temperature ? FormatGeneral(*temperature) : Say(txt::kSensorFault));
        host_.out(text);
      }
      Finish(kOk);
    });
    return;
  }
  ReadNamed();
}

// Reads every setting into the session; `then` runs once all were read, else the run fails with
// the first failure's code.
void Runner::ReadAll(std::function<void()> then) {
  stage_ = Say(txt::kCliStageRead);
  afterSession_ = [this, then = std::move(then)] {
    // All rows are judged here, whereas after an apply only the planned ones are.
    std::vector<std::size_t> all(kProfileSettingCount);
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
    const auto [code, message] = RowsFailure(all);
    // A read that was cut short can leave rows with neither a value nor a fault. RowsFailure sees
    // nothing wrong in them, so they are looked for separately and end as kNoAnswer.
    const bool complete = std::all_of(session_->Rows().begin(), session_->Rows().end(),
                                      [](const ProfileRow& r) { return r.module.has_value(); });
    // Recorded before the checks below, so that an incomplete read leaves a record too.
    if (host_.records) host_.records->ReadAll(*session_, options_.station, code != kOk ? code : complete ? kOk : kNoAnswer);
    if (code != kOk || !complete) {
      return Fail(code != kOk ? code : kNoAnswer, Say(txt::kCliReadIncomplete, {std::to_string(options_.station), message}));
    }
    // Returning here skips `then`: no file is saved and no profile written when the module's input
    // type does not fit --model.
    if (!InputTypeFitsModel(*session_->Rows()[SettingRow(SettingKind::InputType)].module)) return;
    then();
  };
  if (!session_->Read(Station())) return Fail(kPortFailed, session_->Status());
  // Set after Read() has accepted the job: a refused one has no end to wait for. The end must
  // therefore come later, through the sequencer, and not from within Read().
  sessionWaiting_ = true;
}

void Runner::ReadNamed() {
  std::vector<SeqRequest> requests;
  // One request for each name, in the order given, so that result i belongs to setting i in the
  // loops below.
  for (const NamedSetting& n : options_.settings) requests.push_back(SeqRequest::Read(Station(), n.address));
  stage_ = Say(txt::kCliStageRead);
  RunList(std::move(requests), [this](SeqEnd) {
    const auto& results = core_->Sequencer().Results();
    // Comes before any use of words[0], because a failed request may have no words.
    if (const auto [code, message] = FirstFailure(results); code != kOk) return Fail(code, message);
    // A pass of its own ahead of the output, since the texts below are worded for --model and must
    // not be made for a module that does not fit it.
    for (std::size_t i = 0; i < options_.settings.size(); ++i) {
      if (options_.settings[i].address == reg::kInputType && !InputTypeFitsModel(results[i].words[0])) return;
    }
    Json object;
    std::string text;
    for (std::size_t i = 0; i < options_.settings.size(); ++i) {
      const NamedSetting& n = options_.settings[i];
      const std::uint16_t word = results[i].words[0];
      if (n.setting != nullptr) {
        object[n.key] = Raw(SettingJson(*n.setting, word));
        text += Row(SettingName(*n.setting), n.key, SettingText(*n.setting, word, options_.model));
      } else if (n.address == reg::kHardwareId) {
        object[n.key] = word;
        text += Row(ReadOnlyName(n.key), n.key, std::to_string(word));
      } else {
        // Registers arrive as unsigned words, and the cast brings back the sign: 0xFF9C is 65436
        // as a word and -100 as tenths, that is -10.0 degrees.
        const auto tenths = static_cast<std::int16_t>(word);
        const bool fault = tenths == reg::kSensorFault;
        // null in place of the fault marker, so that a script cannot take the marker for a
        // temperature.
        object[n.key] = fault ? Json(nullptr) : Degrees(tenths);
        text += Row(ReadOnlyName(n.key), n.key, fault ? Say(txt::kSensorFault) : FormatGeneral(tenths));
      }
    }
    host_.out(options_.json ? object.dump() + "\n" : text);
    Finish(kOk);
  });
}

void Runner::Temps() {
  // All channels come from one request and so fill results[0]; the module's own temperature is
  // results[1], there only with --module.
  std::vector<SeqRequest> requests{SeqRequest::Read(Station(), reg::kChannelTemperature, reg::kChannels)};
  if (options_.withModule) requests.push_back(SeqRequest::Read(Station(), reg::kModuleTemperature));
  stage_ = Say(txt::kCliStageTemps);
  RunList(std::move(requests), [this](SeqEnd) {
    const auto& results = core_->Sequencer().Results();
    if (const auto [code, message] = FirstFailure(results); code != kOk) return Fail(code, message);
    Json channels = Json::array();
    Json faulty = Json::array();
    std::string text;
    // At least 10 columns, and otherwise the module line's name plus one blank, so that the values
    // line up in either language.
    const std::size_t column = std::max<std::size_t>(10, DisplayWidth(ModuleTemperatureName()) + 1);
    for (int c = 0; c < reg::kChannels; ++c) {
      const auto tenths = static_cast<std::int16_t>(results[0].words[static_cast<std::size_t>(c)]);
      const bool fault = tenths == reg::kSensorFault;
      channels.push_back(fault ? Json(nullptr) : Degrees(tenths));
      // Channels are counted from 0 in the reply and from 1 for the reader: index 2 is listed as
      // 3.
      if (fault) faulty.push_back(c + 1);
      text += Padded("CH" + std::to_string(c + 1), column) + (fault ? Say(txt::kSensorFault) : FormatOneDecimal(tenths)) + "\n";
    }
    Json object{{"station", options_.station}, {"channels", channels}, {"faulty", faulty}, {"module", nullptr}};
    if (options_.withModule) {
      const std::int16_t tenths = results[1].Signed();
      const bool fault = tenths == reg::kSensorFault;
      object["module"] = fault ? Json(nullptr) : Degrees(tenths);
      text += Padded(ModuleTemperatureName(), column) + (fault ? Say(txt::kSensorFault) : FormatGeneral(tenths)) + "\n";
    }
    host_.out(options_.json ? object.dump() + "\n" : text);
    Finish(kOk);
  });
}

void Runner::Write() {
  // All writes go first and all read-backs follow in the same order. With three settings, requests
  // 0 to 2 are the writes, 3 to 5 their read-backs, and 6 the hardware identifier if it is wanted.
  std::vector<SeqRequest> requests;
  for (const NamedSetting& n : options_.settings) requests.push_back(SeqRequest::Write(Station(), n.address, *n.value));
  for (const NamedSetting& n : options_.settings) requests.push_back(SeqRequest::Read(Station(), n.address));
  // Last: a module silent to it has had its writes and read-backs (line settings take effect at
  // the restart, so it still answers here).
  const bool identify = IdentifiesModule();
  if (identify) requests.push_back(SeqRequest::Read(Station(), reg::kHardwareId));
  stage_ = Say(txt::kCliStageWrite);
  RunList(std::move(requests), [this, identify](SeqEnd) {
    const auto& all = core_->Sequencer().Results();
    const std::size_t count = options_.settings.size();
    // Leaves out the identifier's result, so that a module silent to that last request does not
    // turn a good write into a failure; its record then has no identifier.
    const std::vector<SeqResult> results(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(2 * count));
    Json list = Json::array();
    std::string text;
    bool differs = false;
    for (std::size_t i = 0; i < count; ++i) {
      const NamedSetting& n = options_.settings[i];
      const SeqResult& written = results[i];
      const SeqResult& back = results[count + i];
      Json entry{{"name", n.key}, {"written", Raw(SettingJson(*n.setting, *n.value))}};
      std::string state;
      if (written.outcome != SeqOutcome::Value || back.outcome != SeqOutcome::Value) {
        // Whatever failed, the entry has the manual's keys: what was read back (null when
        // nothing was) and that it is not verified.
        const bool writeFailed = written.outcome != SeqOutcome::Value;
        entry["read_back"] = back.outcome == SeqOutcome::Value ? Raw(SettingJson(*n.setting, back.words[0])) : Json(nullptr);
        entry["verified"] = false;
        // If the write failed, its outcome is the one reported, whatever the read-back did; the
        // value read is still shown above.
        entry["result"] = OutcomeWord(writeFailed ? written.outcome : back.outcome);
        state = writeFailed ? Say(txt::kProfileWriteFailed, {OutcomeText(written)})
                            : Say(txt::kProfileReadBackFailed, {OutcomeText(back)});
      } else {
        const bool same = SameSetting(*n.setting, back.words[0], *n.value);
        differs = differs || !same;
        entry["read_back"] = Raw(SettingJson(*n.setting, back.words[0]));
        entry["verified"] = same;
        entry["result"] = same ? "ok" : "differs";
        state = same ? Say(txt::kProfileVerified)
                     : Say(txt::kProfileVerifyFailed, {SettingText(*n.setting, back.words[0], options_.model)});
      }
      list.push_back(entry);
      text += Row(SettingName(*n.setting), n.key, SettingText(*n.setting, *n.value, options_.model) + "  " + state);
    }
    // A request that failed outranks a difference, so kDiffers is given only when FirstFailure
    // found nothing.
    auto [code, message] = FirstFailure(results);
    if (code == kOk && differs) {
      code = kDiffers;
      message = Say(txt::kCliReadBackDiffers);
    }
    // Recorded before printing: a lost output ends the run, and the write has reached the module
    // all the same.
    if (host_.records) host_.records->Wrote(options_.station, identify ? IdentifierOf(all.back()) : std::nullopt, code, list.dump());
    host_.out(options_.json ? Json{{"station", options_.station}, {"result", code}, {"settings", list}}.dump() + "\n"
                            : text);
    if (code != kOk) return FailAfterResult(code, message);
    Finish(kOk);
  });
}

// The identifier costs one more request and serves only the records, so it is read only when they
// are kept. Station 0 is the broadcast address, where no single module can be named.
bool Runner::IdentifiesModule() const { return host_.records != nullptr && options_.station != 0; }

// Shared by restart and reset-line, which both write one confirming value to one register. With
// records kept, the steps are the identifier read, SendConfirmed and ConfirmedDone; otherwise the
// write goes out at once.
void Runner::Confirmed(std::uint16_t address, std::uint16_t value, const std::string& what) {
  stage_ = what;
  if (!IdentifiesModule()) return SendConfirmed(address, value, what, std::nullopt);
  // Read before: a module restarting, or back at its factory line settings, answers here no more.
  // A module silent to it still gets the command; its record then names no module.
  RunList({SeqRequest::Read(Station(), reg::kHardwareId)}, [this, address, value, what](SeqEnd end) {
    const std::optional<std::int64_t> id = IdentifierOf(core_->Sequencer().Results().front());
    // With the port gone the command cannot be sent. The sequencer still holds the identifier
    // read, and ConfirmedDone takes the failure from it.
    if (end == SeqEnd::PortClosed) return ConfirmedDone(what, id);
    SendConfirmed(address, value, what, id);
  });
}

void Runner::SendConfirmed(std::uint16_t address, std::uint16_t value, const std::string& what,
                           std::optional<std::int64_t> hardwareId) {
  RunList({SeqRequest::Write(Station(), address, value)}, [this, what, hardwareId](SeqEnd) { ConfirmedDone(what, hardwareId); });
}

void Runner::ConfirmedDone(const std::string& what, std::optional<std::int64_t> hardwareId) {
  // Judges the last list that ran: the write, or the identifier read when the port closed during
  // it.
  const auto [code, message] = FirstFailure(core_->Sequencer().Results());
  if (host_.records) {
    host_.records->Confirmed(options_.command == Command::Restart ? records::action::kRestart : records::action::kResetLine,
                             options_.station, hardwareId, code);
  }
  if (code != kOk) return Fail(code, message);
  host_.out(options_.json ? Json{{"station", options_.station}, {"command", options_.command == Command::Restart
                                                                                 ? "restart"
                                                                                 : "reset-line"},
                                 {"result", 0}}.dump() + "\n"
                          : Say(txt::kCliConfirmed, {what, std::to_string(options_.station)}) + "\n");
  Finish(kOk);
}

// ---- profiles: save, apply, batch ------------------------------------------------------------

void Runner::Save() {
  // A folder that does not exist, or a device where the file belongs, is found before the module
  // is read, not after a minute of reading.
  if (const std::string problem = files::SaveTargetProblem(options_.file); !problem.empty()) {
    return Fail(kBadValue, Say(txt::kCliCannotSave, {options_.file, problem}));
  }
  ReadAll([this] {
    const auto text = session_->SaveText();
    std::string error;
    // Nothing is written without a text, and the session's status then gives the reason; otherwise
    // writeFile has put its own into `error`.
    if (!text || !host_.writeFile(options_.file, *text, error)) {
      return Fail(kBadValue, Say(txt::kCliCannotSave, {options_.file, text ? error : session_->Status()}));
    }
    host_.out(options_.json ? Json{{"saved", options_.file}, {"station", options_.station},
                                   {"model", options_.model->name}}.dump() + "\n"
                            : Say(txt::kCliSaved, {options_.file, std::to_string(options_.station),
                                                         options_.model->name}) + "\n");
    Finish(kOk);
  });
}

// The file is read, parsed and checked against --model before any request goes out, so a bad file
// leaves the module untouched. A dry run leaves before the record and the write.
void Runner::Apply() {
  std::string text;
  std::string error;
  if (!host_.readFile(options_.file, text, error)) return Fail(kBadValue, Say(txt::kCliCannotReadFile, {options_.file, error}));
  if (const auto bad = session_->Open(text)) return Fail(kBadValue, options_.file + ": " + *bad);
  if (!FileFitsModel()) return;
  if (options_.dryRun) return DryRun();
  if (host_.records) host_.records->ProfileFile(options_.file, text);
  if (options_.stations.empty()) return ApplyOne();
  ApplyBatch();
}

void Runner::ApplyOne() {
  // Kept as a function because it runs at one of two moments: straight away for a broadcast, or as
  // the step after a complete read, so that a module which could not be read in full is not
  // written to.
  const auto write = [this] {
    stage_ = Say(txt::kCliStageWrite);
    afterSession_ = [this] {
      // Only the rows planned for writing are judged; the others cannot change the exit code.
      const auto [code, message] = RowsFailure(session_->Planned());
      const Json record = StationRecord(*session_, Station(), code, *options_.model, host_.now());
      if (host_.records) {
        const auto id = session_->ModuleHardwareId();
        host_.records->Applied(records::action::kApply, options_.station, records::EventHardwareId(id),
                               code, record.dump());
      }
      if (options_.json) {
        host_.out(record.dump() + "\n");
      } else {
        host_.out(session_->Status() + "\n");
      }
      if (code != kOk) return FailAfterResult(code, message);
      Finish(kOk);
    };
    if (!session_->Write(Station(), options_.includeLineSettings)) return Fail(kPortFailed, session_->Status());
    // A job that is not busy after Write() has sent nothing, so no list will end to call the next
    // step, and it is called here by hand.
    if (session_->Busy()) {
      sessionWaiting_ = true;
    } else {
      auto after = std::move(afterSession_);  // the module already holds the profile
      after();
    }
  };
  if (options_.station == 0) return write();  // a broadcast is not read first: every module answers
  ReadAll(write);
}

void Runner::ApplyBatch() {
  stage_ = Say(txt::kCliStageBatch);
  afterSession_ = [this] {
    // A station's handler may have ended the run already, because the port went or the output was
    // lost; a second summary must not follow.
    if (finished_) return;
    PrintBatchSummary(batchExit_);
    if (batchExit_ != kOk) return FailAfterResult(batchExit_, Say(txt::kCliBatchFailed));
    Finish(kOk);
  };
  session_->SetBatchReadsHardwareId(true);  // each station's JSON line names the module that took the profile
  // As one station's apply, a module whose input type --model lacks is not written to.
  session_->SetBatchInputTypeCheck([this](std::uint16_t word) { return InputTypeFault(word); });
  if (!session_->Batch(options_.stations, options_.includeLineSettings)) return Fail(kPortFailed, session_->Status());
  sessionWaiting_ = true;
}

void Runner::PrintBatchSummary(int code) {
  // Counts the stations asked for, not those reached: a batch of five that loses its port at the
  // third still says 5 in total.
  const std::size_t total = options_.stations.size();
  Json summary{{"summary", {{"stations", total}, {"succeeded", batchSucceeded_}, {"result", code}}}};
  host_.out(options_.json ? summary.dump() + "\n"
                          : Say(txt::kCliBatchDone, {std::to_string(total), std::to_string(batchSucceeded_)}) + "\n");
}

// Called by the session as each station ends. It turns the station's outcome into an exit code,
// updates the batch's counts and reports the station; the summary comes later from afterSession_,
// except when the port has gone.
void Runner::OnBatchStation(std::uint8_t station, SeqEnd end) {
  if (finished_) return;
  if (end == SeqEnd::PortClosed) {
    // The batch ends here, so the step waiting in afterSession_ must not run as well.
    sessionWaiting_ = false;
    const std::string last = lastStationDone_ ? Say(txt::kCliLastStationDone, {std::to_string(*lastStationDone_)})
                                              : Say(txt::kCliNoStationDone);
    ReportBatchStation(station, kPortFailed);  // what reached the module before the line went
    PrintBatchSummary(kPortFailed);  // the summary line says the result: the reason goes to standard error
    return FailAfterResult(kPortFailed, Say(txt::kCliBatchPortGone, {PortShown(), std::to_string(station), last}));
  }
  const std::optional<std::string>& refusal = session_->StationRefusal();
  // A cancelled station without a refusal was stopped by Ctrl-C or a lost output, which report
  // themselves. A refused one can also end as cancelled, so it goes on to be recorded.
  if (end == SeqEnd::Cancelled && !refusal) return;
  const auto [code, message] = RowsFailure(session_->Planned());
  // Silence while no planned row shows a fault means the station went quiet at another request,
  // such as the read of its identifier. Without this case it would count as a success.
  int stationCode = end == SeqEnd::Silence && code == kOk ? kNoAnswer : code;
  if (refusal) stationCode = kBadValue;  // the module is not of --model: nothing was written to it
  if (stationCode == kOk) ++batchSucceeded_;
  // The batch keeps the code of its first failing station: stations ending 0, 5 and 3 make it exit
  // with 5.
  if (batchExit_ == kOk) batchExit_ = stationCode;
  // Set for failed and refused stations too, so the messages name the last station dealt with, not
  // the last success.
  lastStationDone_ = station;
  ReportBatchStation(station, stationCode);
}

// The station's JSON line (or its summary line) and its record.
void Runner::ReportBatchStation(std::uint8_t station, int code) {
  Json record = StationRecord(*session_, station, code, *options_.model, host_.now());
  if (const auto& refusal = session_->StationRefusal()) record["refused"] = *refusal;
  if (host_.records) {
    // Each station's list read its hardware identifier first.
    const auto id = session_->ModuleHardwareId();
    host_.records->Applied(records::action::kBatchStation, station, records::EventHardwareId(id),
                           code, record.dump());
  }
  // Relies on the session having added this station's line to its summary before it reported the
  // station.
  host_.out(options_.json ? record.dump() + "\n"
                          : session_->Summary().back() + "\n");
}

// ---- live ------------------------------------------------------------------------------------

void Runner::Live() {
  stage_ = Say(txt::kCliStageLive);
  host_.out(options_.json ? std::string{} : CsvHeader());
  sampleTimer_ = host_.runtime.CreateTimer();
  // Seconds become whole milliseconds, rounded to the nearest by adding 0.5 before the cast cuts
  // the fraction: 0.2996 s is 299.6, then 300.1, and so 300.
  sampleTimer_->SetInterval(static_cast<std::uint32_t>(options_.intervalS * 1000.0 + 0.5));
  subscriptions_.push_back(sampleTimer_->Tick.Subscribe([this] {
    // A tick that finds the previous sample still under way is dropped, not queued: a slow module
    // stretches the interval instead of piling up requests.
    if (!core_->Sequencer().Busy()) LiveSample();
  }));
  sampleTimer_->Start();
  // The first sample is taken at once rather than after one interval.
  LiveSample();
}

void Runner::LiveSample() {
  std::vector<SeqRequest> requests{SeqRequest::Read(Station(), reg::kChannelTemperature, reg::kChannels)};
  if (options_.withModule) requests.push_back(SeqRequest::Read(Station(), reg::kModuleTemperature));
  // Taken before sending, so a sample carries the moment it was asked for, however long the reply
  // or the timeout takes.
  const SampleTime at = host_.wallClock();
  RunList(std::move(requests), [this, at](SeqEnd end) {
    // samples_ counts completed samples, so the one cut off is the next: after four complete ones
    // the message says 5.
    if (end == SeqEnd::PortClosed) return Fail(kPortFailed, Say(txt::kCliLivePortGone, {PortShown(), std::to_string(samples_ + 1)}));
    if (end == SeqEnd::Cancelled) return;
    const auto& results = core_->Sequencer().Results();
    tqm::LiveSample sample;
    sample.time = at;
    // Silence does not end a live run: the sample is still printed, as unanswered, and the next
    // one is tried.
    sample.answered = results[0].outcome == SeqOutcome::Value;
    if (sample.answered) {
      for (int c = 0; c < kLiveChannels; ++c) {
        sample.channels[static_cast<std::size_t>(c)] = static_cast<std::int16_t>(results[0].words[static_cast<std::size_t>(c)]);
      }
    }
    if (options_.withModule && results.size() > 1 && results[1].outcome == SeqOutcome::Value) {
      sample.moduleRead = true;
      sample.module = results[1].Signed();
    }
    if (options_.json) {
      Json channels = Json::array();
      for (int c = 0; c < kLiveChannels; ++c) {
        channels.push_back(sample.HasValue(c) ? Degrees(sample.channels[static_cast<std::size_t>(c)]) : Json(nullptr));
      }
      host_.out(Json{{"time", IsoLocalTime(at)}, {"answered", sample.answered}, {"channels", channels},
                     {"module", sample.HasModule() ? Degrees(sample.module) : Json(nullptr)}}.dump() + "\n");
    } else {
      host_.out(CsvRecord(sample));
    }
    if (sample.answered) ++answeredSamples_;
    // The increment sits in the condition and so happens only when --count is given; the branch
    // below counts for runs without it. Unanswered samples count as well: with --count 3 the third
    // one ends the run.
    if (options_.count && ++samples_ >= *options_.count) {
      // One answered sample is enough for kOk.
      if (answeredSamples_ == 0) return Fail(kNoAnswer, Say(txt::kCliLiveNeverAnswered, {std::to_string(samples_)}));
      Finish(kOk);
    } else if (!options_.count) {
      ++samples_;
    }
  });
}

// ---- Ctrl-C ----------------------------------------------------------------------------------

std::string Runner::Where() const {
  const RequestSequencer& seq = core_->Sequencer();
  // A bus command keeps its own account of where it stands.
  if (bus_) return bus_->Stage();
  // Adds one detail to the stage, by the first case that fits: the last station of a batch, the
  // request under way in a list, or the number of samples between two live readings.
  std::string where = stage_;
  if (!options_.stations.empty()) {
    where += lastStationDone_ ? Say(txt::kCliWhereLastStation, {std::to_string(*lastStationDone_)})
                              : Say(txt::kCliWhereNoStation);
  } else if (seq.Busy()) {
    where += Say(txt::kCliWhereRequest, {std::to_string(seq.Working() + 1), std::to_string(seq.Total())});
  } else if (options_.command == Command::Live) {
    where += Say(txt::kCliWhereSamples, {std::to_string(samples_)});
  }
  return where;
}

// The reply to the frame in flight is taken first, as "停止" takes it (within the request's
// timeout): the program ends, and the port closes, on a line that has gone quiet. A second Ctrl-C
// does not wait. Nothing more is sent either way.
void Runner::Interrupt() {
  if (finished_) return;
  RequestSequencer& sequencer = core_->Sequencer();
  // The first Ctrl-C left a callback in listDone_ if a reply was still due, so cancelling the list
  // runs it and the program ends now.
  if (interrupted_) {
    sequencer.Cancel();  // its end fails the run, as the first Ctrl-C arranged
    return;
  }
  interrupted_ = true;
  // Worded before anything is stopped, because Where() reads the sequencer's present state.
  const std::string message = Say(txt::kCliInterrupted, {Where()});
  if (bus_) bus_->Interrupt();
  // With these two cleared, the end of the interrupted list no longer leads to the command's next
  // step or to its result.
  sessionWaiting_ = false;
  listDone_ = nullptr;
  // The session is stopped ahead of the sequencer, so that a batch does not start its next station
  // when the current list ends.
  if (session_ && session_->Busy()) session_->Stop();
  sequencer.CancelAfterArrivingReply();
  // Still busy means that a reply is awaited: its arrival or timeout ends the list, and the new
  // callback then fails the run. If nothing was in flight, no end will come, and the run fails
  // straight away below.
  if (sequencer.Busy()) {
    listDone_ = [this, message](SeqEnd) { Fail(kInterrupted, message); };
    return;
  }
  Fail(kInterrupted, message);
}

}  // namespace tqm::cli
