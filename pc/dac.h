// The VGA's colour look-up table (DAC): 256 entries of red, green and blue, six bits each.
//
//   3C7h  write: read index; the next three reads of 3C9h give that entry, then the next
//   3C8h  write: write index, and the component counter back to red; read: the write index
//   3C9h  write: the next component (red, green, blue) of the entry at the write index; after
//         blue the write index moves on to the next entry (255 wraps to 0)
//         read: the next component of the entry at the read index, advancing likewise
// Only the low six bits of a written value are kept.
#pragma once

#include <array>
#include <cstdint>

#include "pc/picture.h"

namespace pc {

struct DacColor {
  uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const DacColor&) const = default;
};

class Dac {
 public:
  void LoadDefaultPalette();
  void WriteIndex(uint8_t index);
  void ReadIndex(uint8_t index);
  uint8_t write_index() const { return write_index_; }
  void WriteData(uint8_t value);
  uint8_t ReadData();

  const DacColor& entry(int index) const { return entries_[index]; }
  // The look-up table from a colour index to the pixel scan-out writes for it: the entry at
  // eight bits a component, in the front end's pixel format. Kept up to date with every
  // write, so composing a picture is one look-up a pixel.
  const uint32_t* palette_lookup() const { return palette_lookup_.data(); }
  // The entry as 0xRRGGBB.
  uint32_t rgb(int index) const;
  void SetPixelFormat(const PixelFormat& format);
  const std::array<DacColor, 256>& entries() const { return entries_; }

 private:
  static uint8_t& Component(DacColor& color, int component);
  void UpdateLookup(int index);

  std::array<DacColor, 256> entries_{};
  PixelFormat format_;
  std::array<uint32_t, 256> palette_lookup_{};
  uint8_t write_index_ = 0;
  uint8_t write_component_ = 0;
  uint8_t read_index_ = 0;
  uint8_t read_component_ = 0;
};

}  // namespace pc
