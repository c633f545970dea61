/*
 * A constant table, built on first use and indexed without a range check: c must be 0..5.
 */
#include <cstddef>

#include "plot/live_plot.h"

namespace tqm {

QColor LiveChannelColor(int c) {
  static const std::array<QColor, kLiveChannels> colors = {
      QColor(0x1f, 0x77, 0xb4), QColor(0xd6, 0x27, 0x28), QColor(0x2c, 0xa0, 0x2c),
      QColor(0xff, 0x7f, 0x0e), QColor(0x94, 0x67, 0xbd), QColor(0x8c, 0x56, 0x4b)};
  return colors[static_cast<std::size_t>(c)];
}

}  // namespace tqm
