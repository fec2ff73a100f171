#include "pc/cpu_model.h"

#include "pc/fault.h"

namespace pc {

namespace {

constexpr uint16_t kBits12To15 = 0xF000;  // IOPL, NT and the reserved bit 15
constexpr uint16_t kReservedBit15 = 0x8000;

// The prefixes of the 8086: a segment (ES, CS, SS, DS), LOCK, REPNE, REP.
bool Is8086Prefix(uint8_t byte) {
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

const char* NameOf386Prefix(uint8_t byte) {
  switch (byte) {
    case 0x64:
      return "the FS segment prefix";
    case 0x65:
      return "the GS segment prefix";
    case 0x66:
      return "the operand-size prefix";
    case 0x67:
      return "the address-size prefix";
    default:
      return nullptr;
  }
}

// Where the opcode stands after the 8086's prefixes (the 386's are opcodes to an older CPU).
std::size_t OpcodeAt(std::span<const uint8_t> code) {
  std::size_t at = 0;
  while (at < code.size() && Is8086Prefix(code[at])) ++at;
  return at;
}

// The opcodes the 186 added: PUSHA, POPA, BOUND, PUSH and IMUL with an immediate, INS, OUTS,
// shifts by an immediate count, ENTER and LEAVE.
bool Is186Opcode(uint8_t byte) {
  return (byte >= 0x60 && byte <= 0x62) || (byte >= 0x68 && byte <= 0x6F) || byte == 0xC0 ||
         byte == 0xC1 || byte == 0xC8 || byte == 0xC9;
}

// The 286's two-byte opcodes (0Fh 00h..06h: the protected-mode instructions, SMSW, LMSW, CLTS);
// the 386 added the rest.
constexpr uint8_t kLast286TwoByteOpcode = 0x06;
// ARPL, one of the 286's protected-mode instructions.
constexpr uint8_t k286Opcode = 0x63;

}  // namespace

std::string_view NameOf(CpuModel cpu) {
  switch (cpu) {
    case CpuModel::k8086:
      return "8086";
    case CpuModel::k286:
      return "286";
    case CpuModel::k386:
      break;
  }
  return "386";
}

std::optional<CpuModel> CpuModelByName(std::string_view name) {
  for (CpuModel cpu : {CpuModel::k8086, CpuModel::k286, CpuModel::k386})
    if (name == NameOf(cpu)) return cpu;
  return std::nullopt;
}

uint16_t PushedFlags(CpuModel cpu, uint16_t flags) {
  switch (cpu) {
    case CpuModel::k8086:
      return flags | kBits12To15;
    case CpuModel::k286:
      return flags & ~kBits12To15;
    case CpuModel::k386:
      break;
  }
  return flags & ~kReservedBit15;
}

std::optional<MissingInstruction> InstructionMissingFrom(CpuModel cpu,
                                                         std::span<const uint8_t> code) {
  if (cpu == CpuModel::k386) return std::nullopt;
  const std::size_t at = OpcodeAt(code);
  if (at == code.size()) return std::nullopt;
  const uint8_t opcode = code[at];
  if (const char* prefix = NameOf386Prefix(opcode))
    return MissingInstruction{"386", std::string(prefix) + " " + Hex(opcode, 2)};
  const auto bytes = [&](std::size_t count) {
    std::string text = count == 1 ? "byte" : "bytes";
    for (std::size_t i = at; i < at + count && i < code.size(); ++i) text += " " + Hex(code[i], 2);
    return text;
  };
  if (opcode == 0x0F) {
    const bool of_286 = at + 1 < code.size() && code[at + 1] <= kLast286TwoByteOpcode;
    if (of_286 && cpu == CpuModel::k286) return std::nullopt;
    return MissingInstruction{of_286 ? "286" : "386", bytes(2)};
  }
  if (cpu == CpuModel::k8086 && Is186Opcode(opcode)) return MissingInstruction{"186", bytes(1)};
  if (cpu == CpuModel::k8086 && opcode == k286Opcode) return MissingInstruction{"286", bytes(1)};
  return std::nullopt;
}

bool IsPushFlags(std::span<const uint8_t> code) {
  constexpr uint8_t kPushFlags = 0x9C;
  const std::size_t at = OpcodeAt(code);
  return at < code.size() && code[at] == kPushFlags;
}

}  // namespace pc
