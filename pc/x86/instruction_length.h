// How many bytes an instruction of 16-bit code has, prefixes (a 386's too) and all: for the
// X86 runner, which looks through a block of code before the CPU runs it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace pc {

// The length of the instruction whose bytes begin `code`, as a 386 decodes it in a 16-bit
// code segment; nothing for an opcode that the 386 does not have, or when `code` ends first.
std::optional<size_t> InstructionLength(std::span<const uint8_t> code);

}  // namespace pc
