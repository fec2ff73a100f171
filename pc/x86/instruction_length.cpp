#include "pc/x86/instruction_length.h"

#include "pc/opcode_groups.h"

namespace pc {

namespace {

bool IsPrefix(uint8_t byte) {
  return Is8086Prefix(byte) || Is386Prefix(byte);
}

// What follows a one-byte opcode: whether a ModRM byte, and the immediate's size, where 'w'
// stands for a word (a double word with the operand-size prefix).
struct Operands {
  bool modrm;
  int immediate;  // bytes, or kWord
};
constexpr int kWord = -1;

std::optional<Operands> OneByteOperands(uint8_t opcode) {
  if (opcode < 0x40 && (opcode & 7) < 4) return Operands{true, 0};  // ALU r/m forms
  if (opcode < 0x40 && (opcode & 7) == 4) return Operands{false, 1};
  if (opcode < 0x40 && (opcode & 7) == 5) return Operands{false, kWord};
  if (opcode < 0x60) return Operands{false, 0};  // segment pushes, BCD, INC, DEC, PUSH, POP
  if (opcode == 0x60 || opcode == 0x61) return Operands{false, 0};  // PUSHA, POPA
  if (opcode == 0x62 || opcode == 0x63) return Operands{true, 0};   // BOUND, ARPL
  if (opcode >= 0x6C && opcode <= 0x6F) return Operands{false, 0};  // INS, OUTS
  if (opcode == 0x68) return Operands{false, kWord};  // PUSH and IMUL with an immediate
  if (opcode == 0x69) return Operands{true, kWord};
  if (opcode == 0x6A) return Operands{false, 1};
  if (opcode == 0x6B) return Operands{true, 1};
  if (opcode >= 0x70 && opcode <= 0x7F) return Operands{false, 1};  // Jcc
  if (opcode == 0x80 || opcode == 0x82 || opcode == 0x83) return Operands{true, 1};
  if (opcode == 0x81) return Operands{true, kWord};
  if (opcode >= 0x84 && opcode <= 0x8F) return Operands{true, 0};
  if (opcode >= 0x90 && opcode <= 0x99) return Operands{false, 0};
  if (opcode >= 0x9B && opcode <= 0x9F) return Operands{false, 0};
  if (opcode >= 0xA4 && opcode <= 0xA7) return Operands{false, 0};  // string instructions
  if (opcode >= 0xAA && opcode <= 0xAF) return Operands{false, 0};
  if (opcode == 0xA8) return Operands{false, 1};
  if (opcode == 0xA9) return Operands{false, kWord};
  if (opcode >= 0xB0 && opcode <= 0xB7) return Operands{false, 1};
  if (opcode >= 0xB8 && opcode <= 0xBF) return Operands{false, kWord};
  switch (opcode) {
    case 0xC0:
    case 0xC1:
    case 0xC6:
      return Operands{true, 1};
    case 0xC7:
      return Operands{true, kWord};
    case 0xC2:  // RET and RETF with a count
    case 0xCA:
      return Operands{false, 2};
    case 0xC3:
    case 0xC9:
    case 0xCB:
    case 0xCC:
    case 0xCE:
    case 0xCF:
    case 0xD6:
    case 0xD7:
      return Operands{false, 0};
    case 0xC4:  // LES, LDS
    case 0xC5:
      return Operands{true, 0};
    case 0xC8:  // ENTER
      return Operands{false, 3};
    case 0xCD:  // INT n, AAM, AAD
    case 0xD4:
    case 0xD5:
      return Operands{false, 1};
    default:
      break;
  }
  if (opcode >= 0xD0 && opcode <= 0xD3) return Operands{true, 0};   // shifts
  if (opcode >= 0xD8 && opcode <= 0xDF) return Operands{true, 0};   // x87
  if (opcode >= 0xE0 && opcode <= 0xE7) return Operands{false, 1};  // LOOP, JCXZ, IN, OUT
  if (opcode == 0xE8 || opcode == 0xE9) return Operands{false, kWord};
  if (opcode == 0xEB) return Operands{false, 1};
  if (opcode >= 0xEC && opcode <= 0xEF) return Operands{false, 0};
  if (opcode == 0xF1 || opcode == 0xF4 || opcode == 0xF5) return Operands{false, 0};
  if (opcode >= 0xF8 && opcode <= 0xFD) return Operands{false, 0};
  if (opcode == 0xF6 || opcode == 0xF7 || opcode == 0xFE || opcode == 0xFF)
    return Operands{true, 0};  // TEST's immediate is added below
  return std::nullopt;         // 9Ah, EAh, A0h..A3h: handled by the caller
}

// The 386's two-byte opcodes (0Fh xx).
std::optional<Operands> TwoByteOperands(uint8_t opcode) {
  if (opcode <= 0x03) return Operands{true, 0};
  if (opcode == 0x06 || opcode == 0x08 || opcode == 0x09) return Operands{false, 0};
  if (opcode >= 0x20 && opcode <= 0x26 && opcode != 0x25) return Operands{true, 0};
  if (opcode >= 0x80 && opcode <= 0x8F) return Operands{false, kWord};  // Jcc with a word
  if (opcode >= 0x90 && opcode <= 0x9F) return Operands{true, 0};       // SETcc
  if (IsFsGsPushOrPop(opcode)) return Operands{false, 0};
  if (IsModrmOnly386Opcode(opcode)) return Operands{true, 0};
  if (opcode == 0xA4 || opcode == 0xAC || opcode == 0xBA) return Operands{true, 1};
  return std::nullopt;
}

// The bytes of a ModRM operand after the ModRM byte: SIB and displacement.
std::optional<size_t> AddressBytes(std::span<const uint8_t> code, size_t modrm_at, bool wide) {
  if (modrm_at >= code.size()) return std::nullopt;
  const uint8_t modrm = code[modrm_at];
  const int mod = modrm >> 6, rm = modrm & 7;
  if (mod == 3) return 0;
  if (!wide) return mod == 1 ? 1 : mod == 2 || rm == 6 ? 2 : 0;
  size_t bytes = 0;
  int base = rm;
  if (rm == 4) {  // a SIB byte
    if (modrm_at + 1 >= code.size()) return std::nullopt;
    bytes = 1;
    base = code[modrm_at + 1] & 7;
  }
  if (mod == 1) return bytes + 1;
  if (mod == 2 || base == 5) return bytes + 4;
  return bytes;
}

}  // namespace

std::optional<size_t> InstructionLength(std::span<const uint8_t> code) {
  bool wide_operand = false, wide_address = false;
  size_t at = 0;
  for (; at < code.size() && IsPrefix(code[at]); ++at) {
    wide_operand = wide_operand || code[at] == 0x66;
    wide_address = wide_address || code[at] == 0x67;
  }
  if (at >= code.size()) return std::nullopt;
  const uint8_t opcode = code[at++];
  const size_t word = wide_operand ? 4 : 2;
  size_t length = 0;
  if (opcode == 0x9A || opcode == 0xEA) {  // far CALL and JMP: offset and segment
    length = at + word + 2;
  } else if (opcode >= 0xA0 && opcode <= 0xA3) {  // MOV with a memory offset
    length = at + (wide_address ? 4 : 2);
  } else {
    std::optional<Operands> operands;
    if (opcode == 0x0F) {
      if (at >= code.size()) return std::nullopt;
      operands = TwoByteOperands(code[at++]);
    } else {
      operands = OneByteOperands(opcode);
    }
    if (!operands) return std::nullopt;
    length = at;
    if (operands->modrm) {
      const auto address = AddressBytes(code, at, wide_address);
      if (!address) return std::nullopt;
      const int reg = (code[at] >> 3) & 7;
      length += 1 + *address;
      if (opcode == 0xF6 && reg < 2) length += 1;     // TEST r/m8, imm8
      if (opcode == 0xF7 && reg < 2) length += word;  // TEST r/m16, imm16
    }
    length += operands->immediate == kWord ? word : size_t(operands->immediate);
  }
  if (length > code.size()) return std::nullopt;
  return length;
}

}  // namespace pc
