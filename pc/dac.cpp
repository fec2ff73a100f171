#include "pc/dac.h"

namespace pc {

// Our own start-up palette, the same for every mode: the sixteen text colours, a grey ramp,
// then a colour wheel. No entry but 0 is black, so a program that shows rows before it has
// set their colours shows them in colour.
void Dac::LoadDefaultPalette() {
  for (int i = 0; i < 16; ++i) {
    const uint8_t low = (i & 8) ? 21 : 0;
    const uint8_t high = (i & 8) ? 63 : 42;
    auto level = [&](int bit) { return uint8_t((i & bit) ? high : low); };
    entries_[i] = {level(4), level(2), level(1)};
  }
  entries_[6].green = 21;  // brown rather than dark yellow
  for (int i = 16; i < 32; ++i) {
    const auto grey = uint8_t(4 + (i - 16) * 59 / 15);
    entries_[i] = {grey, grey, grey};
  }
  for (int i = 32; i < 256; ++i) {
    const int hue = (i - 32) % 24;
    const int shade = (i - 32) / 24;  // 0..9, darker as it grows
    const int top = 63 - shade * 5;
    const int rise = top * (hue % 8) / 8;
    const auto up = uint8_t(rise), down = uint8_t(top - rise), full = uint8_t(top);
    const uint8_t floor = 4;
    switch (hue / 8) {
      case 0:
        entries_[i] = {full, up, floor};
        break;
      case 1:
        entries_[i] = {down, full, up};
        break;
      default:
        entries_[i] = {up, down, full};
        break;
    }
    if (entries_[i] == DacColor{}) entries_[i].blue = floor;
  }
  for (int i = 0; i < 256; ++i) UpdateLookup(i);
  write_index_ = read_index_ = 0;
  write_component_ = read_component_ = 0;
}

uint8_t& Dac::Component(DacColor& color, int component) {
  return component == 0 ? color.red : component == 1 ? color.green : color.blue;
}

void Dac::UpdateLookup(int index) {
  const DacColor& c = entries_[index];
  palette_lookup_[index] = format_.Pack(Level8(c.red), Level8(c.green), Level8(c.blue));
}

uint32_t Dac::rgb(int index) const {
  const DacColor& c = entries_[index];
  return kRgbWord.Pack(Level8(c.red), Level8(c.green), Level8(c.blue));
}

void Dac::SetPixelFormat(const PixelFormat& format) {
  format_ = format;
  for (int i = 0; i < 256; ++i) UpdateLookup(i);
}

void Dac::WriteIndex(uint8_t index) {
  write_index_ = index;
  write_component_ = 0;
}

void Dac::ReadIndex(uint8_t index) {
  read_index_ = index;
  read_component_ = 0;
}

void Dac::WriteData(uint8_t value) {
  Component(entries_[write_index_], write_component_) = value & 0x3F;
  UpdateLookup(write_index_);
  if (++write_component_ == 3) {
    write_component_ = 0;
    ++write_index_;
  }
}

uint8_t Dac::ReadData() {
  const uint8_t value = Component(entries_[read_index_], read_component_);
  if (++read_component_ == 3) {
    read_component_ = 0;
    ++read_index_;
  }
  return value;
}

}  // namespace pc
