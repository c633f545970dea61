/*
 * Encodes client data and COM-PORT-OPTION requests, and decodes the server's stream one byte at a
 * time. Feed runs a state machine that puts plain bytes in Output.data, hands option verbs to
 * Negotiate, which writes to Output.reply, and gathers subnegotiations for EndSubnegotiation to
 * turn into queued answers. The state, verb and partial subnegotiation stay in the decoder between
 * calls. Opening belongs before the first Feed, as it records the options it offers and asks for.
 */
#include "netport/telnet_codec.h"

namespace tqm::telnet {
namespace {

constexpr std::uint8_t kSubnegotiationLimit = 64;  // longer ones are someone else's, dropped

bool ServerMayEnable(std::uint8_t option) {
  return option == kOptionBinary || option == kOptionSuppressGoAhead;
}

bool WeMayEnable(std::uint8_t option) {
  return option == kOptionBinary || option == kOptionSuppressGoAhead || option == kOptionComPort;
}

// One byte at a time: g++ 12 at -O3 misreads an initializer-list insert into an empty vector as
// an overflow.
void Append(Bytes& out, std::uint8_t verb, std::uint8_t option) {
  out.push_back(kIac);
  out.push_back(verb);
  out.push_back(option);
}

}  // namespace

Bytes EscapeData(std::span<const std::uint8_t> data) {
  Bytes out;
  out.reserve(data.size() + 4);
  for (const std::uint8_t b : data) {
    out.push_back(b);
    if (b == kIac) out.push_back(kIac);
  }
  return out;
}

Bytes Decoder::Opening() {
  // Marked as on before the server agrees, so its DO or WILL for these finds no change in
  // Negotiate and draws no reply.
  localOn_[kOptionComPort] = localOn_[kOptionBinary] = true;
  remoteOn_[kOptionBinary] = remoteOn_[kOptionSuppressGoAhead] = true;
  Bytes out;
  Append(out, kWill, kOptionComPort);
  Append(out, kWill, kOptionBinary);
  Append(out, kDo, kOptionBinary);
  Append(out, kDo, kOptionSuppressGoAhead);
  return out;
}

Bytes ComPortRequest(ComPortCommand command, std::uint32_t value) {
  Bytes payload;
  if (command == ComPortCommand::SetBaudRate) {
    payload = {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
               static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
  } else {
    payload = {static_cast<std::uint8_t>(value)};
  }
  Bytes out = {kIac, kSb, kOptionComPort, static_cast<std::uint8_t>(command)};
  // Only the value is escaped, since the framing IACs must stay single: a rate of 65280 is 00 00
  // FF 00 and goes out as 00 00 FF FF 00.
  const Bytes escaped = EscapeData(payload);
  out.insert(out.end(), escaped.begin(), escaped.end());
  out.push_back(kIac);
  out.push_back(kSe);
  return out;
}

void Decoder::Feed(std::span<const std::uint8_t> in, Output& out) {
  for (const std::uint8_t b : in) {
    switch (state_) {
      case State::Data:
        if (b == kIac) {
          state_ = State::Iac;
        } else {
          out.data.push_back(b);
        }
        break;
      case State::Iac:
        if (b == kIac) {
          out.data.push_back(kIac);
          state_ = State::Data;
        } else if (b >= kWill && b <= kDont) {
          verb_ = b;
          state_ = State::Option;
        } else if (b == kSb) {
          sub_.clear();
          state_ = State::Sub;
        } else {
          state_ = State::Data;  // NOP, GA, break and the like carry nothing for us
        }
        break;
      case State::Option:
        Negotiate(verb_, b, out.reply);
        state_ = State::Data;
        break;
      case State::Sub:
        if (b == kIac) {
          state_ = State::SubIac;
        } else if (sub_.size() < kSubnegotiationLimit) {
          // Bytes beyond the limit are discarded, but the state still runs to IAC SE, so the rest
          // is not mistaken for data.
          sub_.push_back(b);
        }
        break;
      case State::SubIac:
        if (b == kSe) {
          EndSubnegotiation();
          state_ = State::Data;
        } else {
          // A doubled IAC stands for one 255 in the value; a byte other than IAC or SE is dropped
          // and gathering goes on.
          if (b == kIac && sub_.size() < kSubnegotiationLimit) sub_.push_back(kIac);
          state_ = State::Sub;
        }
        break;
    }
  }
}

// Answers only a change of state, so two sides that both follow this never loop.
void Decoder::Negotiate(std::uint8_t verb, std::uint8_t option, Bytes& reply) {
  switch (verb) {
    case kWill:
      if (remoteOn_[option]) return;
      if (ServerMayEnable(option)) {
        remoteOn_[option] = true;
        Append(reply, kDo, option);
      } else {
        Append(reply, kDont, option);
      }
      return;
    case kWont:
      if (!remoteOn_[option]) return;
      remoteOn_[option] = false;
      Append(reply, kDont, option);
      return;
    case kDo:
      // Recorded before the early return, because Opening has already set localOn_ for this option
      // and the server's DO would otherwise leave no trace.
      if (option == kOptionComPort) comPortAccepted_ = true;
      if (localOn_[option]) return;
      if (WeMayEnable(option)) {
        localOn_[option] = true;
        Append(reply, kWill, option);
      } else {
        Append(reply, kWont, option);
      }
      return;
    case kDont:
      if (option == kOptionComPort) comPortAccepted_ = false;
      if (!localOn_[option]) return;
      localOn_[option] = false;
      Append(reply, kWont, option);
      return;
    default:
      return;
  }
}

void Decoder::EndSubnegotiation() {
  if (sub_.size() < 2 || sub_[0] != kOptionComPort || sub_[1] < kServerAnswerOffset) return;
  ComPortAnswer answer{sub_[1], 0};
  // At most four bytes, high byte first: 00 00 25 80 gives 9600, a single 08 gives 8, and no value
  // bytes leave 0.
  for (std::size_t i = 2; i < sub_.size() && i < 6; ++i) answer.value = (answer.value << 8) | sub_[i];
  answers_.push_back(answer);
}

std::vector<ComPortAnswer> Decoder::TakeComPortAnswers() {
  std::vector<ComPortAnswer> taken;
  taken.swap(answers_);
  return taken;
}

}  // namespace tqm::telnet
