/*
 * Walks a block one instruction at a time and lists where the emulator would part from the
 * emulated CPU. InstructionLength sets the pace, so each check sees bytes that start an
 * instruction. A fault or a wrap ends the walk; a load of EFLAGS does not. CheckedBlocks keeps the
 * bytes of blocks already looked at, one block to a slot.
 */
#include "pc/x86/block_check.h"

#include <algorithm>

#include "pc/fault.h"
#include "pc/x86/instruction_length.h"

namespace pc {

namespace {

constexpr uint32_t kSegmentSize = 0x10000;
constexpr size_t kLongestInstruction = 15;

std::string Far(uint16_t segment, uint32_t offset) {
  return Hex(segment, 4) + ":" + Hex(offset & 0xFFFF, 4);
}

// MOV to a debug register (0Fh 23h), after any prefixes.
bool SetsDebugRegister(std::span<const uint8_t> code) {
  // Skips the prefixes: 66h 0Fh 23h finds the opcode at index 1. Code of prefixes alone leaves no
  // bytes, and the size test below then prevents the indexing.
  const auto opcode = std::find_if(code.begin(), code.end(), [](uint8_t byte) {
    return byte != 0x26 && byte != 0x2E && byte != 0x36 && byte != 0x3E && byte != 0xF0 &&
           byte != 0xF2 && byte != 0xF3 && (byte < 0x64 || byte > 0x67);
  });
  return code.end() - opcode >= 2 && opcode[0] == 0x0F && opcode[1] == 0x23;
}

}  // namespace

std::vector<CodeProblem> ProblemsOfBlock(CpuModel cpu, const Memory& memory, uint16_t cs,
                                         uint32_t address, uint32_t size) {
  std::vector<CodeProblem> problems;
  const uint32_t base = Linear(cs, 0);
  for (uint32_t at = address; at < address + size && at < Memory::kSize;) {
    const uint32_t offset = at - base;
    if (offset >= kSegmentSize) {
      problems.push_back({CodeProblem::Kind::kWrap, at, {}});
      break;
    }
    // Cut at the end of memory, not of the block, so that the last instruction is decoded from all
    // its bytes.
    const auto code =
        std::span(memory.data() + at, std::min<size_t>(kLongestInstruction, Memory::kSize - at));
    const std::string where = Far(cs, offset);
    if (cpu == CpuModel::k386) {
      if (const auto missing = InstructionMissingFrom(cpu, code)) {
        problems.push_back(
            {CodeProblem::Kind::kFault, at, MissingInstructionFault(cpu, *missing, where)});
        break;
      }
      if (SetsDebugRegister(code)) {
        problems.push_back({CodeProblem::Kind::kFault, at,
                            "the program set a debug register at " + where +
                                " (bytes 0Fh 23h), which the X86 runner does not support"});
        break;
      }
      if (const auto stack_offset = LoadsEflagsFromStackAt(code))
        problems.push_back({CodeProblem::Kind::kClearLaterFlags, at, {}, *stack_offset});
    }
    const auto length = InstructionLength(code);
    if (!length) break;  // the CPU raises invalid opcode there, or the block ends before it
    // Two bytes at FFFEh end at 10000h and pass; three fault.
    if (offset + *length > kSegmentSize) {
      problems.push_back(
          {CodeProblem::Kind::kFault, at,
           "the program ran an instruction across the end of its segment at " + where});
      break;
    }
    at += uint32_t(*length);
  }
  return problems;
}

void CheckedBlocks::Remember(const Memory& memory, uint32_t address, uint32_t size) {
  Entry& entry = entries_[Slot(address)];
  // The same address means that its bytes or size differ, provided Unchanged was asked first;
  // another address in the slot is replaced and not counted.
  if (entry.address == address) ++changes_;
  entry.address = address;
  entry.bytes.assign(memory.data() + address, memory.data() + address + size);
}

}  // namespace pc
