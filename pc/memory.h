// The real-mode address space: 1 MiB, shared by the devices and the program.
//
//   00000h  interrupt vectors, 4 bytes each (offset, then segment)
//   10000h  the program's segment, 1000h (PSP at offset 0, image at 0100h)
//   A0000h  frame memory of the 320 x 200 mode
//   B8000h  text memory of the 80 x 25 mode
//   F0000h  ROM: the BIOS service entries and the 8 x 8 font at F000:FA6Eh
#pragma once

#include <cstdint>
#include <vector>

namespace pc {

inline constexpr uint32_t Linear(uint16_t segment, uint16_t offset) {
  return (uint32_t{segment} << 4) + offset;
}

class Memory {
 public:
  static constexpr uint32_t kSize = 1u << 20;
  static constexpr uint16_t kProgramSegment = 0x1000;
  static constexpr uint16_t kFrameSegment = 0xA000;
  static constexpr uint16_t kTextSegment = 0xB800;
  static constexpr uint16_t kRomSegment = 0xF000;
  static constexpr uint16_t kFontOffset = 0xFA6E;

  Memory() : bytes_(kSize, 0) {}

  uint8_t* data() { return bytes_.data(); }
  const uint8_t* data() const { return bytes_.data(); }

  // Real-mode addresses wrap at 1 MiB, as on an 8086 with the A20 line off.
  uint8_t& at(uint32_t address) { return bytes_[address & (kSize - 1)]; }
  uint8_t at(uint32_t address) const { return bytes_[address & (kSize - 1)]; }

  uint8_t* frame() { return &bytes_[Linear(kFrameSegment, 0)]; }
  const uint8_t* frame() const { return &bytes_[Linear(kFrameSegment, 0)]; }
  uint8_t* text() { return &bytes_[Linear(kTextSegment, 0)]; }
  const uint8_t* text() const { return &bytes_[Linear(kTextSegment, 0)]; }
  const uint8_t* font() const { return &bytes_[Linear(kRomSegment, kFontOffset)]; }

  uint16_t Word(uint32_t address) const { return uint16_t(at(address) | at(address + 1) << 8); }
  void SetWord(uint32_t address, uint16_t value) {
    at(address) = uint8_t(value);
    at(address + 1) = uint8_t(value >> 8);
  }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace pc
