// The function codes the tool and the module speak, the bit that marks a refusal, and the
// exception codes with what they mean. One definition for the tool and the virtual module.
#pragma once

#include <cstdint>
#include <string>

namespace tqm::fn {

inline constexpr std::uint8_t kReadRegisters = 0x03;  // station, 03, first, count
inline constexpr std::uint8_t kWriteRegister = 0x06;  // station, 06, register, value
inline constexpr std::uint8_t kWriteRegisters = 0x10;  // station, 10, first, count, bytes, values

// Set in a reply's function byte when the module refuses the request: station, function | 80,
// exception code, check.
inline constexpr std::uint8_t kExceptionBit = 0x80;

// Exception codes.
inline constexpr std::uint8_t kIllegalFunction = 0x01;
inline constexpr std::uint8_t kIllegalAddress = 0x02;
inline constexpr std::uint8_t kIllegalValue = 0x03;
inline constexpr std::uint8_t kDeviceFailure = 0x04;

constexpr bool IsException(std::uint8_t functionByte) { return (functionByte & kExceptionBit) != 0; }
// The function a reply answers, with the exception bit cleared.
constexpr std::uint8_t AnsweredFunction(std::uint8_t functionByte) {
  return static_cast<std::uint8_t>(functionByte & ~kExceptionBit);
}
constexpr std::uint8_t ExceptionFunction(std::uint8_t function) {
  return static_cast<std::uint8_t>(function | kExceptionBit);
}

// In the chosen language: 03 -> "读寄存器", 06 -> "写单个寄存器", 10 -> "写多个寄存器", any other
// -> "未知功能".
std::string FunctionName(std::uint8_t function);
// In the chosen language: 02 -> "非法数据地址"; a code without a meaning -> "未知异常".
std::string ExceptionMeaning(std::uint8_t code);

}  // namespace tqm::fn
