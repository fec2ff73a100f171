// The CPU of the PC that the X86 runner emulates: a 386, an 8086 or a 286, as far as a DOS
// program can tell them apart in real mode (the x86 emulator itself is a later CPU):
// - FLAGS bits 12..15 as PUSHF gives them: an 8086 has them set for good, a 286 in real mode
//   clear for good, a 386 holds IOPL and NT (bits 12..14) as they were written; and EFLAGS
//   bits 18 (AC) and 21 (ID), which a 486 and a Pentium added, stay clear on the 386;
// - the instructions it has: an 8086 has neither the 186's (PUSHA, ENTER, shifts by an
//   immediate ...) nor the 286's, and its 0Fh is POP CS; a 286 has none of the 386's (the
//   prefixes 64h..67h, FS and GS, most two-byte opcodes), a 386 none of a later CPU's (CPUID,
//   BSWAP, RDTSC, CMOV ...). An instruction a CPU lacks is named by the first CPU that has it.
// Every instruction an 8086 or a 286 has runs as the 386 runs it, but POP CS.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace pc {

enum class CpuModel { k8086, k286, k386 };

// "8086", "286" or "386".
std::string_view NameOf(CpuModel cpu);
std::optional<CpuModel> CpuModelByName(std::string_view name);

// FLAGS as `cpu` pushes them, from the 386's.
uint16_t PushedFlags(CpuModel cpu, uint16_t flags);

// An instruction that a CPU does not have: the first CPU that has it ("186", "286", "386",
// "486", "Pentium", "Pentium MMX", "Pentium Pro", "Pentium III", "Pentium 4"; empty for one
// of none of them) and what of it is new there ("the operand-size prefix 66h", "bytes 0Fh B6h").
struct MissingInstruction {
  std::string_view first_cpu;
  std::string what;
};
// For the instruction whose bytes begin `code`: nothing when `cpu` has it.
std::optional<MissingInstruction> InstructionMissingFrom(CpuModel cpu,
                                                         std::span<const uint8_t> code);
// "the program ran a 486 instruction at 1000h:0100h (bytes 0Fh C8h), which this PC's 386
// does not have", where `where` is "1000h:0100h".
std::string MissingInstructionFault(CpuModel cpu, const MissingInstruction& missing,
                                    const std::string& where);
// Whether that instruction is PUSHF.
bool IsPushFlags(std::span<const uint8_t> code);
// Whether it is the 8086's POP CS (0Fh), and how many bytes it has with its prefixes.
std::optional<size_t> PopCsLength(CpuModel cpu, std::span<const uint8_t> code);
// Whether it is POPFD or IRETD, which load EFLAGS from the stack: at this offset from SP.
std::optional<uint16_t> LoadsEflagsFromStackAt(std::span<const uint8_t> code);
// The bits of EFLAGS that the 386 does not have: AC (18) and ID (21).
inline constexpr uint32_t kLaterEflagsBits = (1u << 18) | (1u << 21);

}  // namespace pc
