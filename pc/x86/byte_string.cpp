#include "pc/x86/byte_string.h"

namespace pc {

namespace {

constexpr uint8_t kRepPrefix = 0xF3;
constexpr uint8_t kMoveBytesOpcode = 0xA4;
constexpr uint8_t kStoreBytesOpcode = 0xAA;
constexpr uint32_t kFrameStart = Linear(Memory::kFrameSegment, 0);
constexpr uint32_t kFrameEnd = kFrameStart + 0x10000;

std::optional<Segment> SegmentOverride(uint8_t prefix) {
  switch (prefix) {
    case 0x26:
      return Segment::kEs;
    case 0x2E:
      return Segment::kCs;
    case 0x36:
      return Segment::kSs;
    case 0x3E:
      return Segment::kDs;
    case 0x64:
      return Segment::kFs;
    case 0x65:
      return Segment::kGs;
    default:
      return std::nullopt;
  }
}

bool IsSegmentOverride(uint8_t byte) {
  return SegmentOverride(byte).has_value();
}

// `count` bytes from segment:offset, with no wrap of the offset at 64 KiB.
bool FitsSegment(uint16_t offset, uint16_t count) {
  return uint32_t{offset} + count <= 0x10000;
}

}  // namespace

// Called at the start of every block: most are turned away by their first byte.
std::optional<ByteString> DecodeRepeatedByteString(const Memory& memory, uint32_t address) {
  uint8_t byte = memory.at(address);
  if (byte != kRepPrefix && !IsSegmentOverride(byte)) return std::nullopt;
  std::optional<Segment> source;  // a segment override, before or after the REP prefix
  if (byte != kRepPrefix) {
    source = SegmentOverride(byte);
    byte = memory.at(++address);
    if (byte != kRepPrefix) return std::nullopt;
  }
  byte = memory.at(++address);
  if (!source && (source = SegmentOverride(byte))) byte = memory.at(++address);
  if (byte != kMoveBytesOpcode && byte != kStoreBytesOpcode) return std::nullopt;
  return ByteString{byte == kMoveBytesOpcode ? ByteString::Kind::kMove : ByteString::Kind::kStore,
                    source.value_or(Segment::kDs)};
}

std::optional<ByteStringRegisters> RunInFrameMemory(const ByteString& instruction,
                                                    const ByteStringRegisters& regs,
                                                    Memory& memory) {
  const uint16_t count = regs.count;
  if (count == 0 || regs.direction_down || !FitsSegment(regs.di, count)) return std::nullopt;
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
  // One byte at a time in ascending order, as the CPU does: an overlapping move repeats bytes
  // where memmove would not.
  for (uint32_t i = 0; i < count; ++i) bytes[destination + i] = bytes[source + i];
  after.source_offset = uint16_t(regs.source_offset + count);
  return after;
}

}  // namespace pc
