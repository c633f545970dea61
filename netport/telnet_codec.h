// Telnet as a client of a serial device server speaks it: data with 0xFF doubled, the option
// negotiation answered (binary and suppress-go-ahead taken, everything else refused), and the
// COM-PORT-OPTION (44) whose requests set the far line's rate and framing and whose answers
// (request code + 100, the value in force) the server sends back.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "codec/frame.h"

namespace tqm::telnet {

inline constexpr std::uint8_t kIac = 255;
inline constexpr std::uint8_t kDont = 254;
inline constexpr std::uint8_t kDo = 253;
inline constexpr std::uint8_t kWont = 252;
inline constexpr std::uint8_t kWill = 251;
inline constexpr std::uint8_t kSb = 250;
inline constexpr std::uint8_t kSe = 240;

inline constexpr std::uint8_t kOptionBinary = 0;
inline constexpr std::uint8_t kOptionSuppressGoAhead = 3;
inline constexpr std::uint8_t kOptionComPort = 44;

// COM-PORT-OPTION commands, client to server; the server answers each with code + 100.
enum class ComPortCommand : std::uint8_t {
  SetBaudRate = 1,  // 4 bytes, network order
  SetDataSize = 2,  // 5..8
  SetParity = 3,    // 1 none, 2 odd, 3 even
  SetStopSize = 4,  // 1 one, 2 two, 3 one and a half
  SetControl = 5,
  PurgeData = 12,
};
inline constexpr std::uint8_t kServerAnswerOffset = 100;
inline constexpr std::uint8_t kParityNone = 1;
inline constexpr std::uint8_t kParityOdd = 2;
inline constexpr std::uint8_t kParityEven = 3;
inline constexpr std::uint8_t kStopOne = 1;
inline constexpr std::uint8_t kStopTwo = 2;

// Data bytes as they go on the connection: every 0xFF doubled.
Bytes EscapeData(std::span<const std::uint8_t> data);

// IAC SB 44 <command> <value> IAC SE; the rate takes four bytes, the other settings one.
Bytes ComPortRequest(ComPortCommand command, std::uint32_t value);

// A server's answer to a COM-PORT-OPTION request (or a notification it sends on its own).
struct ComPortAnswer {
  std::uint8_t code = 0;  // the request's code + 100
  std::uint32_t value = 0;
  bool operator==(const ComPortAnswer&) const = default;
};

// Splits what a server sends into data, the answers to give and the COM-PORT-OPTION's answers.
// Sequences split across Feed calls are taken up where they stopped.
class Decoder {
 public:
  struct Output {
    Bytes data;
    Bytes reply;  // negotiation answers to send back at once
  };
  // What the client says first: it will speak the COM-PORT-OPTION and binary, and asks the
  // server for binary and suppress-go-ahead, so every byte value passes and no line ends are
  // rewritten. The server's agreement to these then needs no further word.
  Bytes Opening();
  void Feed(std::span<const std::uint8_t> in, Output& out);

  // Set once the server has said DO or DONT to the COM-PORT-OPTION.
  std::optional<bool> ComPortAccepted() const { return comPortAccepted_; }
  // The answers received since the last call, in order.
  std::vector<ComPortAnswer> TakeComPortAnswers();

 private:
  enum class State { Data, Iac, Option, Sub, SubIac };
  void Negotiate(std::uint8_t verb, std::uint8_t option, Bytes& reply);
  void EndSubnegotiation();

  State state_ = State::Data;
  std::uint8_t verb_ = 0;
  Bytes sub_;
  // Which options each side has agreed to, so an answer is given once and never loops.
  std::array<bool, 256> localOn_{};
  std::array<bool, 256> remoteOn_{};
  std::optional<bool> comPortAccepted_;
  std::vector<ComPortAnswer> answers_;
};

}  // namespace tqm::telnet
