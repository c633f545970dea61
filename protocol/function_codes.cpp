/*
 * Turns function and exception codes into words from the text catalogue, asked for at each call,
 * with a fallback entry for codes outside the lists.
 */
#include "protocol/function_codes.h"

#include "texts/catalogue.h"

namespace tqm::fn {

// Takes the function without the exception bit: 0x83 would read as unknown, so a refusal's byte
// goes through AnsweredFunction first.
std::string FunctionName(std::uint8_t function) {
  switch (function) {
    case kReadRegisters: return Say(txt::kFunctionReadRegisters);
    case kWriteRegister: return Say(txt::kFunctionWriteRegister);
    case kWriteRegisters: return Say(txt::kFunctionWriteRegisters);
    default: return Say(txt::kFunctionUnknown);
  }
}

std::string ExceptionMeaning(std::uint8_t code) {
  switch (code) {
    case kIllegalFunction: return Say(txt::kExceptionIllegalFunction);
    case kIllegalAddress: return Say(txt::kExceptionIllegalAddress);
    case kIllegalValue: return Say(txt::kExceptionIllegalValue);
    case kDeviceFailure: return Say(txt::kExceptionDeviceFailure);
    default: return Say(txt::kExceptionUnknown);
  }
}

}  // namespace tqm::fn
