// REP MOVSB and REP STOSB into frame memory, done on the host in one step; and REP OUTSB,
// whose writes the X86 runner makes on the host one after the other.
//
// Under Unicorn every byte such an instruction puts into frame memory is a load and a store
// through callbacks, about 70 ns a byte. The X86 runner looks for these instructions where a
// translation block starts (a repeated string instruction loops back to its own address, so
// every iteration after the first starts a block) and does the remaining iterations here,
// leaving CX at zero so that the CPU goes on to the next instruction. It takes only an
// instruction whose every access is plainly allowed: the bytes go to frame memory, which holds
// no code for a write to invalidate, and come from within the 1 MiB. Anything else is left to
// the CPU, which faults where it always did.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>

#include "pc/memory.h"

namespace pc {

enum class Segment { kEs, kCs, kSs, kDs, kFs, kGs };

struct ByteString {
  enum class Kind { kMove, kStore, kOutput };
  Kind kind;
  // Where a move or an output reads from: DS, unless a prefix overrides it. A store writes
  // ES:DI.
  Segment source = Segment::kDs;
};

inline constexpr uint8_t kRepPrefix = 0xF3;

// The segment override prefixes, in Segment's order.
inline constexpr uint8_t kSegmentPrefixes[] = {0x26, 0x2E, 0x36, 0x3E, 0x64, 0x65};

constexpr std::optional<Segment> SegmentOverride(uint8_t prefix) {
  for (size_t segment = 0; segment < std::size(kSegmentPrefixes); ++segment)
    if (kSegmentPrefixes[segment] == prefix) return Segment(segment);
  return std::nullopt;
}

// The bytes that can begin one of these instructions: REP and the segment overrides.
constexpr bool MayStartRepeatedByteString(uint8_t byte) {
  return byte == kRepPrefix || SegmentOverride(byte).has_value();
}

// The instruction at `address` if it is REP MOVSB, REP STOSB or REP OUTSB with 16-bit
// addresses and no prefix besides one segment override.
std::optional<ByteString> DecodeRepeatedByteString(const Memory& memory, uint32_t address);

// The registers such an instruction uses, in and out.
struct ByteStringRegisters {
  uint16_t count;  // CX
  uint16_t source_segment, source_offset;
  uint16_t es, di;
  uint8_t al;
  bool direction_down;  // DF
};

// Runs a move's or a store's remaining iterations on the machine's memory when every byte it
// writes is in frame memory and every byte it reads is in the 1 MiB, with DF clear and no
// offset wrapping around its segment; then returns the registers as the CPU would leave them
// (CX zero, SI and DI past the bytes). Otherwise changes nothing and returns nothing.
std::optional<ByteStringRegisters> RunInFrameMemory(const ByteString& instruction,
                                                    const ByteStringRegisters& regs,
                                                    Memory& memory);

}  // namespace pc
