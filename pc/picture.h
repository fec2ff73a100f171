// A picture as the VGA scanned it out, and how a front end stores a pixel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pc {

struct Picture {
  int width = 320;
  int height = 200;
  // 0xRRGGBB, eight bits a component, row by row from the top.
  std::vector<uint32_t> rgb = std::vector<uint32_t>(320 * 200, 0);

  uint32_t at(int x, int y) const { return rgb[size_t(y) * size_t(width) + size_t(x)]; }
  bool operator==(const Picture&) const = default;
};

// A six-bit DAC level as an eight-bit one (63 -> 255).
inline constexpr uint32_t Level8(uint8_t level6) {
  return uint32_t(level6 << 2 | level6 >> 4);
}

// A pixel as a front end stores it: a 32-bit word with each eight-bit component at its own
// shift, and bits that are always set (an opaque alpha).
struct PixelFormat {
  int red_shift = 16;
  int green_shift = 8;
  int blue_shift = 0;
  uint32_t always_set = 0;

  constexpr uint32_t Pack(uint32_t red8, uint32_t green8, uint32_t blue8) const {
    return red8 << red_shift | green8 << green_shift | blue8 << blue_shift | always_set;
  }
  // From 0xRRGGBB.
  constexpr uint32_t FromRgb(uint32_t rgb) const {
    return Pack(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF);
  }
  bool operator==(const PixelFormat&) const = default;
};

// 0xRRGGBB in a word: pc::Picture's pixels, and SDL's RGB888.
inline constexpr PixelFormat kRgbWord{};
// The bytes red, green, blue, 255 in memory order on a little-endian host: a canvas's pixels.
inline constexpr PixelFormat kRgbaBytes{0, 8, 16, 0xFF000000u};

}  // namespace pc
