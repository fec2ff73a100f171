// A picture as the VGA scanned it out, and the interface through which pictures leave the
// emulated PC. The core knows no window or image library: front ends implement FrameSink.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pc {

struct Frame {
  int width = 320;
  int height = 200;
  // 0xRRGGBB, eight bits a component, row by row from the top.
  std::vector<uint32_t> rgb = std::vector<uint32_t>(320 * 200, 0);

  uint32_t at(int x, int y) const { return rgb[size_t(y) * size_t(width) + size_t(x)]; }
  bool operator==(const Frame&) const = default;
};

class FrameSink {
 public:
  virtual ~FrameSink() = default;
  // Called when the beam has scanned the last shown line of a frame.
  virtual void FrameScanned(const Frame& frame) = 0;
};

// A six-bit DAC level as an eight-bit one (63 -> 255).
inline constexpr uint32_t Level8(uint8_t level6) {
  return uint32_t(level6 << 2 | level6 >> 4);
}

}  // namespace pc
