// The CPU of the PC that the X86 runner emulates: a 386 (what the x86 emulator is), or an
// 8086 or a 286 as far as a DOS program can tell them apart in real mode:
// - FLAGS bits 12..15 as PUSHF gives them: an 8086 has them set for good, a 286 in real mode
//   clear for good, a 386 holds IOPL and NT (bits 12..14) as they were written;
// - the instructions it has: an 8086 has neither the 186's (PUSHA, ENTER, shifts by an
//   immediate ...) nor the 286's (0Fh xx), a 286 none of the 386's (the prefixes 64h..67h,
//   the opcodes 0Fh 07h and up).
// Every instruction an 8086 or a 286 has runs as the 386 runs it.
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

// An instruction that a CPU does not have: the first CPU that has it ("186", "286" or "386")
// and what of it is new there ("the operand-size prefix 66h", "bytes 0Fh B6h").
struct MissingInstruction {
  std::string_view first_cpu;
  std::string what;
};
// For the instruction whose bytes begin `code`: nothing when `cpu` has it.
std::optional<MissingInstruction> InstructionMissingFrom(CpuModel cpu,
                                                         std::span<const uint8_t> code);
// Whether that instruction is PUSHF.
bool IsPushFlags(std::span<const uint8_t> code);

}  // namespace pc
