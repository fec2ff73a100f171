// The interrupt vector table at address 0: 256 far addresses (offset, then segment), and the
// BIOS's own entry for each number at F000:E000h + number, an IRET in the ROM.
//
// Every vector starts out at its BIOS entry. A call whose vector still leads there is served
// by the emulated PC's devices; a vector that the program has changed is entered as the CPU
// would.
#pragma once

#include <cstdint>

#include "pc/memory.h"

namespace pc {

class InterruptVectors {
 public:
  static constexpr uint16_t kBiosEntryOffset = 0xE000;

  explicit InterruptVectors(Memory& memory) : memory_(memory) {}

  // Points every vector at its BIOS entry and puts the entries' IRETs into the ROM.
  void Reset();

  // A vector as a far address: segment << 16 | offset.
  uint32_t Get(uint8_t number) const;
  void Set(uint8_t number, uint32_t vector);

  static uint32_t BiosEntry(uint8_t number) {
    return uint32_t{Memory::kRomSegment} << 16 | (kBiosEntryOffset + number);
  }
  bool LeadsToBios(uint8_t number) const { return Get(number) == BiosEntry(number); }

 private:
  Memory& memory_;
};

}  // namespace pc
