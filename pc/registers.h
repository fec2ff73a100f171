// The CPU registers a BIOS or DOS call reads and writes.
#pragma once

#include <cstdint>

namespace pc {

struct Registers {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0, ds = 0, es = 0;
  bool zero_flag = false;

  uint8_t ah() const { return uint8_t(ax >> 8); }
  uint8_t al() const { return uint8_t(ax); }
  uint8_t bl() const { return uint8_t(bx); }
};

}  // namespace pc
