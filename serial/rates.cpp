/*
 * Converts rates and codes both ways by scanning kRateCodes.
 */
#include "serial/rates.h"

namespace tqm {

std::int16_t BaudToCode(std::int32_t rate) {
  for (const auto& row : kRateCodes) {
    if (row.rate == rate) return row.code;
  }
  // Not 0, which is the code for 50.
  return -1;
}

std::int32_t CodeToBaud(int code) {
  for (const auto& row : kRateCodes) {
    if (row.code == code) return row.rate;
  }
  return -1;
}

}  // namespace tqm
