#include "intro/intro.h"
#include "vga/vga.h"

namespace {
constexpr uint16_t DacWriteIndexPort = 0x3C8;
constexpr uint16_t DacDataPort = 0x3C9;
}  // namespace

void SetVideoMode(uint8_t mode) {
  vga::BiosSetVideoMode(mode);
}

void SetDacColor(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
  vga::OutByte(DacWriteIndexPort, index);
  vga::OutByte(DacDataPort, red);
  vga::OutByte(DacDataPort, green);
  vga::OutByte(DacDataPort, blue);
}
