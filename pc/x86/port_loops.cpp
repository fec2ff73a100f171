/*
 * Compares bytes in memory with two fixed loop shapes, a port poll and a run of port writes. Each
 * decoder accepts a loop only when its closing jump lands on the address it was given. Neither
 * changes memory.
 */
#include "pc/x86/port_loops.h"

namespace pc {

namespace {

constexpr uint8_t kMoveDxImmediate = kPortPollFirstBytes[0];
constexpr uint8_t kInAlDx = kPortPollFirstBytes[1];
constexpr uint8_t kTestAlImmediate = 0xA8;
constexpr uint8_t kJumpIfZero = 0x74;
constexpr uint8_t kJumpIfNotZero = 0x75;
constexpr uint8_t kOutDxAl = kPortWriteLoopFirstByte;
constexpr uint8_t kLoop = 0xE2;

// Whether a short jump whose displacement byte is at `address`, ending `length` bytes after
// the loop's start, leads back to that start.
bool JumpsBack(const Memory& memory, uint32_t address, uint32_t length) {
  // The displacement counts from the jump's end: -5 (FBh) for a bare poll, -8 (F8h) with the `mov
  // dx`.
  return int8_t(memory.at(address)) == -int(length);
}

}  // namespace

std::optional<PortPoll> DecodePortPoll(const Memory& memory, uint32_t address) {
  // Asks for 8 bytes even for a 5-byte poll, so no read below passes the end of memory.
  if (address + kLongestPortLoop > Memory::kSize) return std::nullopt;
  PortPoll poll{};
  uint32_t at = address;
  poll.instructions = 3;
  if (memory.at(at) == kMoveDxImmediate) {
    poll.port = memory.Word(at + 1);
    poll.instructions = 4;
    at += 3;
  }
  if (memory.at(at) != kInAlDx || memory.at(at + 1) != kTestAlImmediate) return std::nullopt;
  poll.mask = memory.at(at + 2);
  const uint8_t jump = memory.at(at + 3);
  if (jump != kJumpIfZero && jump != kJumpIfNotZero) return std::nullopt;
  poll.loops_while_zero = jump == kJumpIfZero;
  if (!JumpsBack(memory, at + 4, at + 5 - address)) return std::nullopt;
  return poll;
}

bool IsPortWriteLoop(const Memory& memory, uint32_t address) {
  return address + kLongestPortLoop <= Memory::kSize && memory.at(address) == kOutDxAl &&
         memory.at(address + 1) == kLoop && JumpsBack(memory, address + 2, 3);
}

}  // namespace pc
