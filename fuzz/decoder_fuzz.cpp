// The reply decoder for every command on arbitrary reply bytes, through the console core as the
// window drives it: a command button is pressed, the bytes arrive on the line, the channel reports
// the reply and the reply timer decodes it. Half of the replies get a valid check appended, so the
// decoding paths behind the check are reached. A reply must be logged exactly when its check
// holds, and the temperature fields must show the reply's value.
#include <cstdint>
#include <string>

#include "codec/frame.h"
#include "fuzz/fuzz_check.h"
#include "console/commands.h"
#include "console/decoder.h"
#include "tests/support/console_rig.h"

namespace {

using tqm::fuzz::Require;
using tqm::Bytes;
using tqm::Control;
using tqm::DecodeRule;

constexpr std::size_t kHeaderBytes = 4;  // command, flags, channel/relay, model
constexpr std::size_t kMaxReply = 4096;

// Tenths written out from first principles: sign, whole part, one decimal digit.
std::string ExpectedTenths(std::int16_t tenths, bool alwaysOneDecimal) {
  const int magnitude = tenths < 0 ? -tenths : tenths;
  std::string text = (tenths < 0 ? "-" : "") + std::to_string(magnitude / 10);
  if (alwaysOneDecimal || magnitude % 10 != 0) text += "." + std::to_string(magnitude % 10);
  return text;
}

std::int16_t ValueAt(const Bytes& reply, std::size_t i) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(reply[i] << 8 | reply[i + 1]));
}

std::string ExpectedTemperature(std::int16_t tenths, bool oneDecimal) {
  return tenths == -2048 ? "错误" : ExpectedTenths(tenths, oneDecimal);
}

// The fields whose text follows from the reply alone.
void CheckFields(tqm::test::FakeView& view, std::int32_t code, const Bytes& reply) {
  const auto row = tqm::DecodeRowFor(code);
  if (!row || (reply[1] & 0x80) != 0) return;
  static constexpr Control kTemperatures[] = {Control::PT_T1, Control::PT_T2, Control::PT_T3,
                                              Control::PT_T4, Control::PT_T5, Control::PT_T6};
  switch (row->rule) {
    case DecodeRule::TemperatureOneDecimal:
      if (reply.size() >= 7) {
        Require(view.Text(row->field) == ExpectedTemperature(ValueAt(reply, 3), true),
                "a channel temperature shows its value with one decimal");
      }
      break;
    case DecodeRule::TemperatureGeneral:
      if (reply.size() >= 7) {
        Require(view.Text(row->field) == ExpectedTemperature(ValueAt(reply, 3), false),
                "the module temperature shows its value");
      }
      break;
    case DecodeRule::AllTemperatures:
      if (reply.size() >= 17) {
        for (std::size_t k = 0; k < 6; ++k) {
          Require(view.Text(kTemperatures[k]) == ExpectedTemperature(ValueAt(reply, 2 * k + 3), true),
                  "each of the six temperatures shows its own value");
        }
      }
      break;
    case DecodeRule::UnsignedWord:
      if (reply.size() >= 7) {
        Require(view.Text(row->field) == std::to_string(reply[3] * 256 + reply[4]),
                "the hardware identifier shows bytes 3 and 4");
      }
      break;
    default:
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kHeaderBytes) return 0;
  const auto buttons = tqm::CommandButtons();
  const tqm::CommandId command = buttons[data[0] % buttons.size()].id;
  const bool appendCheck = (data[1] & 1) != 0;

  tqm::test::ConsoleRig rig;
  tqm::ConsoleCore& core = rig.LoadAndOpen(1);
  rig.view.SetText(Control::Slaveaddr, "1");
  // The selections the commands read: channel, relay, model (3 leaves a typed model text).
  rig.view.SetListIndex(Control::CHx, data[2] % 7 == 6 ? -1 : data[2] % 7);
  rig.view.SetListIndex(Control::DACch, (data[2] >> 4) % 3 == 2 ? -1 : (data[2] >> 4) % 3);
  if (data[3] % 4 == 3) {
    rig.view.Type(Control::Model, "Combo1");
  } else {
    rig.view.Choose(Control::Model, data[3] % 4);
  }
  rig.view.SetListIndex(Control::IN_Type, (data[3] >> 2) % 3 == 2 ? -1 : (data[3] >> 2) % 3);
  core.CommandClicked(command);
  const std::int32_t code = core.PendingCommand();

  Bytes reply(data + kHeaderBytes, data + std::min(size, kHeaderBytes + kMaxReply));
  if (appendCheck) reply = tqm::AppendCheck(std::move(reply));

  const std::string before = core.MonitorText();
  rig.sio.Feed(1, reply);
  // One reply: read, more than 100 ms of silence, OnComm, then the 300 ms reply timer.
  rig.runtime.AdvanceBy(2000);
  Require(core.Comm().DataLen() == 0, "the decoder takes every gathered byte");

  const bool valid =
      reply.size() >= 2 && reply.size() <= 0x7FFF &&
      tqm::CheckCRC(reply, static_cast<std::int16_t>(reply.size()));
  const std::string& after = core.MonitorText();
  if (!valid) {
    const std::string shown =
        reply.empty() ? "" : "接收(校验错误): \r\n" + tqm::GetHEXString(reply) + "\r\n";
    Require(after == before + shown, "bytes whose check fails are shown as such, and only that");
    return 0;
  }
  const std::string logged = "接收: \r\n" + tqm::GetHEXString(reply) + "\r\n";
  Require(after.compare(0, before.size(), before) == 0 &&
              after.compare(before.size(), logged.size(), logged) == 0,
          "a valid reply is logged after what was there");
  CheckFields(rig.view, code, reply);
  return 0;
}
