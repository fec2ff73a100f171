#include "intro/intro.h"
#include "vga/vga.h"

void SetVideoMode(uint8_t mode) {
  vga::BiosSetVideoMode(mode);
}

void SetDacColor(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
  vga::OutByte(vga::DacWriteIndexPort, index);
  vga::OutByte(vga::DacDataPort, red);
  vga::OutByte(vga::DacDataPort, green);
  vga::OutByte(vga::DacDataPort, blue);
}
