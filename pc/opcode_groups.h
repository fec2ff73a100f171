// Groups of the 386's prefixes and two-byte opcodes (0Fh xx), as both the CPU model (which CPU
// came with an instruction) and the X86 runner's instruction lengths read them.
#pragma once

#include <cstdint>

namespace pc {

// The prefixes of the 8086: a segment (ES, CS, SS, DS), LOCK, REPNE, REP.
constexpr bool Is8086Prefix(uint8_t byte) {
  switch (byte) {
    case 0x26:
    case 0x2E:
    case 0x36:
    case 0x3E:
    case 0xF0:
    case 0xF2:
    case 0xF3:
      return true;
    default:
      return false;
  }
}

// The 386's own: the FS and GS segments, the operand size and the address size.
constexpr bool Is386Prefix(uint8_t byte) {
  return byte >= 0x64 && byte <= 0x67;
}

// PUSH FS, POP FS, PUSH GS, POP GS: no operand.
constexpr bool IsFsGsPushOrPop(uint8_t second) {
  return second == 0xA0 || second == 0xA1 || second == 0xA8 || second == 0xA9;
}

// BT, SHLD and SHRD by CL, BTS, IMUL, LSS, BTR, LFS, LGS, MOVZX, BTC, BSF, BSR, MOVSX: a ModRM
// and no immediate.
constexpr bool IsModrmOnly386Opcode(uint8_t second) {
  switch (second) {
    case 0xA3:
    case 0xA5:
    case 0xAB:
    case 0xAD:
    case 0xAF:
      return true;
    default:
      return (second >= 0xB2 && second <= 0xB7) || (second >= 0xBB && second <= 0xBF);
  }
}

}  // namespace pc
