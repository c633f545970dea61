#include "protocol/function_codes.h"

namespace tqm::fn {

const char* FunctionName(std::uint8_t function) {
  switch (function) {
    case kReadRegisters: return "读寄存器";
    case kWriteRegister: return "写单个寄存器";
    case kWriteRegisters: return "写多个寄存器";
    default: return "未知功能";
  }
}

const char* ExceptionMeaning(std::uint8_t code) {
  switch (code) {
    case kIllegalFunction: return "非法功能";
    case kIllegalAddress: return "非法数据地址";
    case kIllegalValue: return "非法数据值";
    case kDeviceFailure: return "从站设备故障";
    default: return "未知异常";
  }
}

}  // namespace tqm::fn
