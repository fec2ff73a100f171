// Two small loops on a port that a program of this kind runs hundreds of times a frame, which
// the X86 runner serves on the host in one batch, as emulators skip idle loops. Each is
// recognised by what its instructions do, whatever program runs them:
//
//   a poll:           [mov dx, imm16]  in al, dx  test al, imm8  jz/jnz <the loop's start>
//   a run of writes:  out dx, al  loop <the loop's start>
//
// Under Unicorn each iteration is a block, a call of the block hook and a port hook; on the
// host it is one port access. The runner makes the very same accesses through the machine, one
// at a time and each guarded as the CPU's would be, and leaves the loop's last iteration to the
// CPU, so that the registers, the flags and the next instruction are the CPU's own.
#pragma once

#include <cstdint>
#include <optional>

#include "pc/memory.h"

namespace pc {

struct PortPoll {
  std::optional<uint16_t> port;  // the `mov dx, imm16` at its start, if any
  uint8_t mask;                  // test al, mask
  bool loops_while_zero;         // jz (else jnz)
  uint8_t instructions;          // an iteration's: 3, or 4 with the `mov dx`

  // Whether the CPU goes round again after reading `value`.
  bool LoopsOn(uint8_t value) const { return ((value & mask) == 0) == loops_while_zero; }
};

// The bytes a poll can begin with: `mov dx, imm16` and `in al, dx`.
inline constexpr uint8_t kPortPollFirstBytes[] = {0xBA, 0xEC};
// The poll loop that starts at `address`, with 16-bit addresses and no prefix, if it is one.
std::optional<PortPoll> DecodePortPoll(const Memory& memory, uint32_t address);

// Whether `out dx, al` followed by `loop` back to it starts at `address`.
bool IsPortWriteLoop(const Memory& memory, uint32_t address);
inline constexpr uint8_t kPortWriteLoopFirstByte = 0xEE;
inline constexpr uint8_t kPortWriteLoopInstructions = 2;

// The longest of these loops, in bytes: the CPU must reach all of them without its IP
// wrapping around the segment.
inline constexpr uint16_t kLongestPortLoop = 8;

}  // namespace pc
