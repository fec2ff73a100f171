#include "pc/cpu_model.h"

#include "pc/fault.h"
#include "pc/opcode_groups.h"

namespace pc {

namespace {

constexpr uint16_t kBits12To15 = 0xF000;  // IOPL, NT and the reserved bit 15
constexpr uint16_t kReservedBit15 = 0x8000;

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

// ARPL, one of the 286's protected-mode instructions.
constexpr uint8_t k286Opcode = 0x63;
// MOV to and from a segment register: its ModRM's reg field names it, 4 and 5 FS and GS.
constexpr uint8_t kMoveFromSegment = 0x8C, kMoveToSegment = 0x8E;

// The CPUs in the order they came, as far as names of instructions go; the three models
// stand among them.
constexpr std::string_view kCpus[] = {"8086",        "186",      "286",         "386",
                                      "486",         "Pentium",  "Pentium MMX", "Pentium Pro",
                                      "Pentium III", "Pentium 4"};
constexpr std::string_view kNoCpu = "";  // an opcode that none of them has

int RankOf(std::string_view cpu) {
  for (size_t i = 0; i < std::size(kCpus); ++i)
    if (kCpus[i] == cpu) return int(i);
  return int(std::size(kCpus));
}

int Reg(uint8_t modrm) {
  return (modrm >> 3) & 7;
}
bool RegisterOperand(uint8_t modrm) {
  return modrm >> 6 == 3;
}

// The first CPU that has the two-byte opcode 0Fh `second`, where `modrm` is the byte after
// it (which picks the instruction in a group).
std::string_view FirstCpuOfTwoByteOpcode(uint8_t second, uint8_t modrm) {
  if (IsFsGsPushOrPop(second) || IsModrmOnly386Opcode(second)) return "386";
  switch (second) {
    case 0x00:  // SLDT .. VERW
    case 0x02:  // LAR
    case 0x03:  // LSL
    case 0x06:  // CLTS
      return "286";
    case 0x01:  // SGDT .. LMSW, and INVLPG; with a register operand, later CPUs' own
      if (Reg(modrm) == 5) return kNoCpu;
      if (Reg(modrm) == 7) return RegisterOperand(modrm) ? kNoCpu : "486";
      if (RegisterOperand(modrm) && Reg(modrm) != 4 && Reg(modrm) != 6) return kNoCpu;
      return "286";
    case 0x08:  // INVD
    case 0x09:  // WBINVD
    case 0xA2:  // CPUID
    case 0xB0:  // CMPXCHG
    case 0xB1:
    case 0xC0:  // XADD
    case 0xC1:
      return "486";
    case 0x20:  // MOV from and to a control register: CR0, CR2, CR3; CR4 came with the Pentium
    case 0x22:
      if (Reg(modrm) == 4) return "Pentium";
      return Reg(modrm) == 1 || Reg(modrm) > 4 ? kNoCpu : "386";
    case 0x21:  // MOV from and to a debug register
    case 0x23:
    case 0x24:  // MOV from and to a test register
    case 0x26:
    case 0xA4:  // SHLD and SHRD with an immediate count
    case 0xAC:
      return "386";
    case 0xBA:  // BT, BTS, BTR, BTC with an immediate
      return Reg(modrm) >= 4 ? "386" : kNoCpu;
    case 0x30:  // WRMSR, RDTSC, RDMSR, RSM
    case 0x31:
    case 0x32:
    case 0xAA:
      return "Pentium";
    case 0xC7:  // CMPXCHG8B
      return Reg(modrm) == 1 && !RegisterOperand(modrm) ? "Pentium" : kNoCpu;
    case 0x33:  // RDPMC
    case 0x1F:  // the long NOP
      return "Pentium Pro";
    case 0xAE:  // FXSAVE .. STMXCSR, LFENCE, MFENCE, SFENCE, CLFLUSH
      if (RegisterOperand(modrm))
        return Reg(modrm) == 7 ? "Pentium III" : Reg(modrm) >= 5 ? "Pentium 4" : kNoCpu;
      return Reg(modrm) == 7                      ? "Pentium 4"
             : Reg(modrm) >= 2 && Reg(modrm) <= 3 ? "Pentium III"
                                                  : kNoCpu;
    default:
      break;
  }
  if (second >= 0x80 && second <= 0x9F) return "386";          // Jcc with a word, SETcc
  if (second >= 0xC8 && second <= 0xCF) return "486";          // BSWAP
  if (second >= 0x40 && second <= 0x4F) return "Pentium Pro";  // CMOVcc
  if ((second >= 0x60 && second <= 0x7F) || second >= 0xD0) return "Pentium MMX";
  return kNoCpu;
}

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
  std::size_t at = OpcodeAt(code);
  if (cpu == CpuModel::k386)  // its own prefixes too
    while (at < code.size() && (Is8086Prefix(code[at]) || NameOf386Prefix(code[at]))) ++at;
  if (at == code.size()) return std::nullopt;
  const uint8_t opcode = code[at];
  if (const char* prefix = NameOf386Prefix(opcode))
    return MissingInstruction{"386", std::string(prefix) + " " + Hex(opcode, 2)};
  const auto bytes = [&](std::size_t count) {
    std::string text = count == 1 ? "byte" : "bytes";
    for (std::size_t i = at; i < at + count && i < code.size(); ++i) text += " " + Hex(code[i], 2);
    return text;
  };
  const auto byte_after = [&](std::size_t offset) {
    return at + offset < code.size() ? code[at + offset] : uint8_t{0};
  };
  const int rank = RankOf(NameOf(cpu));
  if (opcode == 0x0F) {
    if (cpu == CpuModel::k8086) return std::nullopt;  // POP CS
    const std::string_view first = FirstCpuOfTwoByteOpcode(byte_after(1), byte_after(2));
    if (RankOf(first) <= rank) return std::nullopt;
    return MissingInstruction{first, bytes(2)};
  }
  if ((opcode == kMoveFromSegment || opcode == kMoveToSegment) && rank < RankOf("386") &&
      (Reg(byte_after(1)) == 4 || Reg(byte_after(1)) == 5))
    return MissingInstruction{"386", bytes(2)};
  if (cpu == CpuModel::k8086 && Is186Opcode(opcode)) return MissingInstruction{"186", bytes(1)};
  if (cpu == CpuModel::k8086 && opcode == k286Opcode) return MissingInstruction{"286", bytes(1)};
  return std::nullopt;
}

std::string MissingInstructionFault(CpuModel cpu, const MissingInstruction& missing,
                                    const std::string& where) {
  const std::string kind = missing.first_cpu.empty()
                               ? std::string("an instruction")
                               : "a " + std::string(missing.first_cpu) + " instruction";
  return "the program ran " + kind + " at " + where + " (" + missing.what + "), which this PC's " +
         std::string(NameOf(cpu)) + " does not have";
}

bool IsPushFlags(std::span<const uint8_t> code) {
  constexpr uint8_t kPushFlags = 0x9C;
  const std::size_t at = OpcodeAt(code);
  return at < code.size() && code[at] == kPushFlags;
}

std::optional<size_t> PopCsLength(CpuModel cpu, std::span<const uint8_t> code) {
  const std::size_t at = OpcodeAt(code);
  if (cpu != CpuModel::k8086 || at == code.size() || code[at] != 0x0F) return std::nullopt;
  return at + 1;
}

std::optional<uint16_t> LoadsEflagsFromStackAt(std::span<const uint8_t> code) {
  constexpr uint8_t kPopFlags = 0x9D, kInterruptReturn = 0xCF;
  bool operand_size = false;
  std::size_t at = 0;
  for (; at < code.size() && (Is8086Prefix(code[at]) || NameOf386Prefix(code[at])); ++at)
    operand_size = operand_size || code[at] == 0x66;
  if (!operand_size || at == code.size()) return std::nullopt;
  if (code[at] == kPopFlags) return 0;
  if (code[at] == kInterruptReturn) return 8;  // above EIP and CS
  return std::nullopt;
}

}  // namespace pc
