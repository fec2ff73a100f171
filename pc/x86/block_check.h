// What the X86 runner looks for in a block of code before the CPU runs it, where the x86
// emulator would run it otherwise than the emulated PC's CPU: an instruction the 386 lacks (the
// emulator is a later CPU) or that the emulator cannot run (a write to a debug register, on
// which it crashes), POPFD and IRETD on the 386 (whose EFLAGS has no AC or ID), and code past
// the end of its segment (the emulator goes on into the next 64 KiB; the CPU wraps its IP).
//
// Blocks found clean are remembered with their bytes, so a block that runs again is looked at
// once; one whose bytes have changed since (code that modifies itself) is looked at afresh, and
// counted: the emulator keeps every translation of such code until its cache is flushed.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "pc/cpu_model.h"
#include "pc/memory.h"

namespace pc {

struct CodeProblem {
  enum class Kind {
    kFault,            // the run ends before the instruction, with `fault`
    kWrap,             // IP has passed the segment's end: it goes on at IP - 10000h
    kClearLaterFlags,  // the instruction loads EFLAGS from SS:SP + stack_offset: clear AC, ID
  };
  Kind kind;
  uint32_t address;  // linear
  std::string fault;
  uint16_t stack_offset = 0;
};

// The problems of the block of `size` bytes at linear `address`, which runs with this CS.
std::vector<CodeProblem> ProblemsOfBlock(CpuModel cpu, const Memory& memory, uint16_t cs,
                                         uint32_t address, uint32_t size);

class CheckedBlocks {
 public:
  // Whether the block was remembered with the bytes it has now. The block lies within the
  // memory, as for Remember.
  bool Unchanged(const Memory& memory, uint32_t address, uint32_t size) const {
    const Entry& entry = entries_[Slot(address)];
    return entry.address == address && entry.bytes.size() == size &&
           std::equal(entry.bytes.begin(), entry.bytes.end(), memory.data() + address);
  }
  void Remember(const Memory& memory, uint32_t address, uint32_t size);
  // How many remembered blocks have been found changed.
  uint64_t changes() const { return changes_; }

 private:
  struct Entry {
    uint32_t address = ~0u;
    std::vector<uint8_t> bytes;
  };
  static constexpr int kSlotBits = 12;
  static uint32_t Slot(uint32_t address) { return (address * 2654435761u) >> (32 - kSlotBits); }

  std::vector<Entry> entries_ = std::vector<Entry>(size_t(1) << kSlotBits);
  uint64_t changes_ = 0;
};

}  // namespace pc
