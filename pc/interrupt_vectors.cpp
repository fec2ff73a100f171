#include "pc/interrupt_vectors.h"

namespace pc {

void InterruptVectors::Reset() {
  constexpr uint8_t kIret = 0xCF;
  for (int number = 0; number < 256; ++number) {
    Set(uint8_t(number), BiosEntry(uint8_t(number)));
    memory_.at(Linear(Memory::kRomSegment, uint16_t(kBiosEntryOffset + number))) = kIret;
  }
}

uint32_t InterruptVectors::Get(uint8_t number) const {
  const uint32_t address = uint32_t{number} * 4;
  return uint32_t{memory_.Word(address + 2)} << 16 | memory_.Word(address);
}

void InterruptVectors::Set(uint8_t number, uint32_t vector) {
  const uint32_t address = uint32_t{number} * 4;
  memory_.SetWord(address, uint16_t(vector));
  memory_.SetWord(address + 2, uint16_t(vector >> 16));
}

}  // namespace pc
