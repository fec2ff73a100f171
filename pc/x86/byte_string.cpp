#include "pc/x86/byte_string.h"

#include <cstring>

namespace pc {

namespace {

constexpr uint8_t kMoveBytesOpcode = 0xA4;
constexpr uint8_t kStoreBytesOpcode = 0xAA;
constexpr uint8_t kOutputBytesOpcode = 0x6E;
constexpr uint32_t kFrameStart = Linear(Memory::kFrameSegment, 0);
constexpr uint32_t kFrameEnd = kFrameStart + 0x10000;

// `count` bytes from segment:offset, with no wrap of the offset at 64 KiB.
bool FitsSegment(uint16_t offset, uint16_t count) {
  return uint32_t{offset} + count <= 0x10000;
}

std::optional<ByteString::Kind> KindOf(uint8_t opcode) {
  switch (opcode) {
    case kMoveBytesOpcode:
      return ByteString::Kind::kMove;
    case kStoreBytesOpcode:
      return ByteString::Kind::kStore;
    case kOutputBytesOpcode:
      return ByteString::Kind::kOutput;
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<ByteString> DecodeRepeatedByteString(const Memory& memory, uint32_t address) {
  uint8_t byte = memory.at(address);
  if (!MayStartRepeatedByteString(byte)) return std::nullopt;
  std::optional<Segment> source;  // a segment override, before or after the REP prefix
  if (byte != kRepPrefix) {
    source = SegmentOverride(byte);
    byte = memory.at(++address);
    if (byte != kRepPrefix) return std::nullopt;
  }
  byte = memory.at(++address);
  if (!source && (source = SegmentOverride(byte))) byte = memory.at(++address);
  const auto kind = KindOf(byte);
  if (!kind) return std::nullopt;
  return ByteString{*kind, source.value_or(Segment::kDs)};
}

std::optional<ByteStringRegisters> RunInFrameMemory(const ByteString& instruction,
                                                    const ByteStringRegisters& regs,
                                                    Memory& memory) {
  const uint16_t count = regs.count;
  if (instruction.kind == ByteString::Kind::kOutput || count == 0 || regs.direction_down ||
      !FitsSegment(regs.di, count))
    return std::nullopt;
  const uint32_t destination = Linear(regs.es, regs.di);
  if (destination < kFrameStart || destination + count > kFrameEnd) return std::nullopt;

  ByteStringRegisters after = regs;
  after.count = 0;
  after.di = uint16_t(regs.di + count);
  uint8_t* bytes = memory.data();
  if (instruction.kind == ByteString::Kind::kStore) {
    for (uint32_t i = 0; i < count; ++i) bytes[destination + i] = regs.al;
    return after;
  }
  const uint32_t source = Linear(regs.source_segment, regs.source_offset);
  if (!FitsSegment(regs.source_offset, count) || source + count > Memory::kSize)
    return std::nullopt;
  // One byte at a time in ascending order, as the CPU does: a move to a higher address that
  // overlaps its source repeats bytes where memmove would not. Any other move is memmove's.
  if (destination > source && destination < source + count)
    for (uint32_t i = 0; i < count; ++i) bytes[destination + i] = bytes[source + i];
  else
    std::memmove(bytes + destination, bytes + source, count);
  after.source_offset = uint16_t(regs.source_offset + count);
  return after;
}

}  // namespace pc
