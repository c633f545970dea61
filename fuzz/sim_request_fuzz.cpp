// The virtual module on whatever a master may send: a byte stream cut into requests by the framer
// at arbitrary times, every request handled by the module and shaped by the responder under any
// fault. Half of the generated requests carry a valid check, so the register handlers are reached.
// The framer must neither lose nor invent bytes, every answer must be a well-formed frame for the
// station asked, and the module's settings must stay within what its registers allow. A small
// share of inputs goes to the command-line parser instead.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "codec/frame.h"
#include "fuzz/fuzz_check.h"
#include "protocol/frame_shape.h"
#include "sim/framer.h"
#include "sim/module.h"
#include "sim/options.h"
#include "sim/responder.h"

namespace {

using tqm::Bytes;
using tqm::fuzz::Require;
namespace sim = tqm::sim;

// The upper bound keeps the size within the signed 16-bit length handed to CheckCRC: 0x8000 bytes
// would turn into -32768. Anything under three bytes counts as no frame.
bool IsFrame(const Bytes& b) {
  return b.size() >= 3 && b.size() <= 0x7FFF && tqm::CheckCRC(b, static_cast<std::int16_t>(b.size()));
}

// What any answer of the module to `request` must look like.
void CheckReply(const Bytes& request, const Bytes& reply) {
  Require(IsFrame(reply), "every answer carries a valid check");
  Require(reply[0] == request[0], "an answer names the station that was asked");
  const std::uint8_t function = request[1];
  // A request whose function already has the top bit set, such as 0x83, is left unchanged by the
  // OR, so an answer repeating it takes this branch too and must be five bytes long.
  if (reply[1] == (function | 0x80)) {
    Require(reply.size() == 5, "an exception reply is station, function, code and check");
    return;
  }
  Require(reply[1] == function, "an answer repeats the function it answers");
  switch (function) {
    case 0x03:
      // A request for five registers has 0 and 5 in bytes 4 and 5; its answer counts 10 data bytes
      // and is 15 long. The product is compared as an int, so a count of 128 or more can never
      // match the one-byte field.
      Require(reply.size() == 5u + reply[2] && reply[2] == 2 * request[5] && request[4] == 0,
              "a read answers with two bytes per register asked");
      break;
    case 0x06:
      Require(reply == request, "a single write is answered by its echo");
      break;
    case 0x10:
      Require(reply.size() == 8 && std::equal(reply.begin(), reply.begin() + 6, request.begin()),
              "a multiple write is answered by its first six bytes");
      break;
    default:
      Require(false, "an unknown function is answered only by an exception");
  }
}

void CheckSettings(const sim::Module& module) {
  const sim::ModuleState& s = module.State();
  for (const sim::LineSettings* line : {&s.stored, &s.active}) {
    Require(line->rateIndex < tqm::kModuleRates.size(), "the rate is a position of the rate list");
    Require(line->parity <= 2 && line->stopBits <= 2, "parity and stop bits stay in their lists");
  }
  Require(sim::ModelTakesInputType(s.model, s.inputType), "the input type is one the model takes");
  Require(module.ActiveRate() > 0, "the module speaks at a rate of its list");
}

// A request as a master would build it: station, function, fields, and (half of the time) the check.
Bytes NextRequest(FuzzedDataProvider& in) {
  // Functions listed twice are drawn twice as often: 0x03 and 0x06 each come up in two of seven
  // picks. CheckReply accepts only an exception for 0x01.
  static constexpr std::uint8_t kFunctions[] = {0x03, 0x06, 0x10, 0x03, 0x06, 0x01, 0x83};
  static constexpr std::uint16_t kAddresses[] = {0x0000, 0x001E, 0x001F, 0x0020, 0x0021, 0x0022,
                                                 0x0023, 0x0025, 0x0027, 0x0028, 0x002D, 0x00DC,
                                                 0x0109, 0x0258, 0x02F8, 0x0384, 0x0398, 0x03AC,
                                                 0x03C0, 0x03D4, 0x03D5, 0xFFFF};
  // Braces evaluate their items from left to right, so the station is always drawn before the
  // function and a saved input keeps its meaning.
  Bytes r{in.ConsumeBool() ? std::uint8_t{1} : in.ConsumeIntegral<std::uint8_t>(),
          in.PickValueInArray(kFunctions)};
  const std::uint16_t address = in.ConsumeBool() ? in.PickValueInArray(kAddresses)
                                                 : in.ConsumeIntegral<std::uint16_t>();
  r.push_back(static_cast<std::uint8_t>(address >> 8));
  r.push_back(static_cast<std::uint8_t>(address & 0xFF));
  const Bytes rest = in.ConsumeBytes<std::uint8_t>(in.ConsumeIntegralInRange(0, 40));
  r.insert(r.end(), rest.begin(), rest.end());
  return in.ConsumeBool() ? tqm::AppendCheck(std::move(r)) : r;
}

class SimHarness {
 public:
  // Members are built in the order they are declared, not the order written here. The options and
  // the module draw from in_, the responder needs both of them, and the framer's gap is drawn
  // last; reordering the fields would break this or change what a saved input does.
  explicit SimHarness(FuzzedDataProvider& in)
      : in_(in), options_(Options()), module_(InitialState()), responder_(module_, options_),
        framer_(sim::FrameGapUs(in.ConsumeIntegral<std::int32_t>())) {}

  void Run() {
    // Each turn draws at least one byte, for the choice of the time step, so the loop ends with
    // the input.
    while (in_.remaining_bytes() > 0) {
      nowUs_ += in_.ConsumeBool() ? in_.ConsumeIntegralInRange<std::uint64_t>(0, 3000)
                                  : in_.ConsumeIntegralInRange<std::uint64_t>(0, 10'000'000);
      const Bytes chunk = in_.ConsumeBool() ? NextRequest(in_)
                                            : in_.ConsumeBytes<std::uint8_t>(in_.ConsumeIntegralInRange(0, 300));
      // A chunk may reach the module in two reads with a pause between them.
      const std::size_t cut = in_.ConsumeIntegralInRange<std::size_t>(0, chunk.size());
      Feed(std::span(chunk).first(cut));
      nowUs_ += in_.ConsumeIntegralInRange<std::uint64_t>(0, 3000);
      Feed(std::span(chunk).subspan(cut));
      if (auto frame = framer_.Idle(nowUs_)) Handle(*frame);
    }
    // Bytes still held after the last chunk are flushed by asking as if 1000 seconds had passed.
    // Without this, an unfinished request would be missing from framed_ below.
    if (auto frame = framer_.Idle(nowUs_ + 1'000'000'000)) Handle(*frame);
    Require(framed_ == sent_, "the framer hands on every byte, in order");
  }

 private:
  sim::ModuleState InitialState() {
    sim::ModuleState s;
    s.model = static_cast<sim::Model>(in_.ConsumeIntegralInRange(0, 2));
    // CheckSettings demands an input type that fits the model, so the start state takes the
    // default of the model just drawn, not an arbitrary value.
    s.inputType = sim::DefaultInputType(s.model);
    s.driftTenths = in_.ConsumeIntegral<std::int16_t>();
    s.driftPeriodMs = in_.ConsumeIntegral<std::uint32_t>();
    s.resetWindowMs = in_.ConsumeIntegralInRange<std::uint32_t>(0, 5000);
    for (auto& t : s.temperatures) t = in_.ConsumeIntegral<std::int16_t>();
    for (auto& o : s.offsets) o = in_.ConsumeIntegral<std::int16_t>();
    s.faulty[0] = in_.ConsumeBool();
    return s;
  }

  sim::ResponderOptions Options() {
    static constexpr sim::Fault kFaults[] = {sim::Fault::None,     sim::Fault::None,
                                             sim::Fault::Silent,   sim::Fault::Split,
                                             sim::Fault::BadCheck, sim::Fault::Garbage,
                                             sim::Fault::Exception};
    sim::ResponderOptions o;
    o.fault = in_.PickValueInArray(kFaults);
    // Drawn whatever the fault is, so changing the fault does not shift the input bytes read after
    // it.
    o.exceptionCode = in_.ConsumeIntegral<std::uint8_t>();
    return o;
  }

  void Feed(std::span<const std::uint8_t> bytes) {
    // The bytes must be recorded before the framer sees them, because Handle compares its frames
    // with sent_ inside the loop below.
    sent_.insert(sent_.end(), bytes.begin(), bytes.end());
    for (const Bytes& frame : framer_.Feed(bytes, nowUs_)) Handle(frame);
  }

  void Handle(const Bytes& frame) {
    Require(!frame.empty(), "the framer gives no empty frames");
    const auto expected = tqm::ExpectedRequestLength(frame);
    if (expected) Require(frame.size() <= *expected, "a frame of known length is never longer");
    framed_.insert(framed_.end(), frame.begin(), frame.end());
    // This proves after each frame that framed_ is a beginning of sent_; only the comparison at
    // the end of Run shows that nothing is left over.
    Require(std::equal(framed_.begin(), framed_.end(), sent_.begin()),
            "frames are the bytes sent, in order");

    // Asked before Respond, so the verdict belongs to the state the frame met and not to settings
    // that the request itself may change.
    const bool heard = module_.Hears(frame);
    const std::uint64_t nowMs = nowUs_ / 1000;
    const auto pieces = responder_.Respond(frame, nowMs);
    // Checked before the early return, so frames the module does not hear must leave valid
    // settings too.
    CheckSettings(module_);
    if (!heard) {
      Require(pieces.empty(), "a frame the module does not hear gets no answer");
      return;
    }
    Bytes reply;
    for (const auto& piece : pieces) reply.insert(reply.end(), piece.bytes.begin(), piece.bytes.end());
    if (options_.fault == sim::Fault::Silent) Require(pieces.empty(), "a silent module answers nothing");
    // Longer frames may go unanswered, but an answer to one is still checked below.
    if (options_.fault == sim::Fault::None && frame.size() <= 256) {
      Require(!pieces.empty(), "a request the module hears is answered");
    }
    // The pieces were joined above, so a split answer has to pass as one whole frame. Under
    // Garbage the content is not checked at all.
    if (options_.fault == sim::Fault::None || options_.fault == sim::Fault::Split || options_.fault == sim::Fault::Exception) {
      if (!pieces.empty()) CheckReply(frame, reply);
    }
    if (options_.fault == sim::Fault::BadCheck && !pieces.empty()) {
      Require(!IsFrame(reply), "a damaged answer fails its check");
    }
  }

  FuzzedDataProvider& in_;
  sim::ResponderOptions options_;
  sim::Module module_;
  sim::Responder responder_;
  sim::RequestFramer framer_;
  std::uint64_t nowUs_ = 0;
  Bytes sent_;
  Bytes framed_;
};

// Arguments separated by NUL bytes.
void ParseArguments(std::string_view text) {
  std::vector<std::string_view> args;
  // Running up to and including the size keeps empty arguments: an empty text gives one, and "a"
  // followed by NUL gives "a" and an empty one. A missing NUL makes find return npos, which min
  // turns into the end of the text.
  for (std::size_t pos = 0; pos <= text.size();) {
    const std::size_t end = std::min(text.find('\0', pos), text.size());
    args.push_back(text.substr(pos, end - pos));
    pos = end + 1;
  }
  const sim::ParsedOptions parsed = sim::ParseOptions(args);
  // Refused arguments leave no config; accepted ones must describe a module that already meets the
  // rules checked after every request.
  if (parsed.config) {
    const sim::Module module(parsed.config->module);
    CheckSettings(module);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  if (data[0] == 0xFF) {
    ParseArguments(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    return 0;
  }
  // The first byte is not skipped here, so it also serves as input to the harness.
  FuzzedDataProvider in(data, size);
  SimHarness harness(in);
  harness.Run();
  return 0;
}
