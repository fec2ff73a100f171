#include "zip/zip_archive.h"

#include <array>
#include <optional>

#include "zip/deflate.h"

namespace zip {

namespace {

constexpr uint32_t LocalHeaderSignature = 0x04034B50;
constexpr uint32_t CentralHeaderSignature = 0x02014B50;
constexpr uint32_t EndOfCentralDirectorySignature = 0x06054B50;
// Made on MS-DOS (high byte 0) by a writer of the format's version 6.3.
constexpr uint16_t VersionMadeBy = 63;
constexpr uint16_t VersionToStore = 10;    // 1.0
constexpr uint16_t VersionToInflate = 20;  // 2.0
constexpr uint16_t MethodStored = 0;
constexpr uint16_t MethodDeflated = 8;
constexpr uint16_t FlagMaximumCompression = 0x0002;  // bits 1..2 of a deflated entry: level 9
constexpr uint32_t DosArchiveAttribute = 0x20;

uint32_t Crc32(const std::vector<uint8_t>& bytes) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> entries{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int bit = 0; bit < 8; ++bit) c = (c & 1) != 0 ? 0xEDB88320 ^ (c >> 1) : c >> 1;
      entries[i] = c;
    }
    return entries;
  }();
  uint32_t crc = 0xFFFFFFFF;
  for (const uint8_t byte : bytes) crc = table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFF;
}

class LittleEndian {
 public:
  explicit LittleEndian(std::vector<uint8_t>& out) : out_(out) {}
  void U16(uint16_t v) {
    out_.push_back(uint8_t(v));
    out_.push_back(uint8_t(v >> 8));
  }
  void U32(uint32_t v) {
    U16(uint16_t(v));
    U16(uint16_t(v >> 16));
  }
  void Bytes(const auto& bytes) { out_.insert(out_.end(), bytes.begin(), bytes.end()); }

 private:
  std::vector<uint8_t>& out_;
};

// An entry as it goes into the archive.
struct Packed {
  const ZipEntry* entry;
  uint16_t method;
  std::vector<uint8_t> data;  // stored or deflated
  uint32_t crc;
  uint32_t local_offset;
};

Packed PackEntry(const ZipEntry& entry) {
  std::optional<std::vector<uint8_t>> deflated = Deflated(entry.bytes);
  // A packed program does not get smaller: stored, it is what DOS copies out.
  if (deflated && deflated->size() < entry.bytes.size())
    return {&entry, MethodDeflated, std::move(*deflated), Crc32(entry.bytes), 0};
  return {&entry, MethodStored, entry.bytes, Crc32(entry.bytes), 0};
}

// The fields that the local header and the central directory's header share, from the version
// needed to extract to the extra field's length.
void SharedFields(LittleEndian& out, const Packed& packed, DosDateTime modified) {
  const bool deflated = packed.method == MethodDeflated;
  out.U16(deflated ? VersionToInflate : VersionToStore);
  out.U16(deflated ? FlagMaximumCompression : 0);
  out.U16(packed.method);
  out.U16(modified.time);
  out.U16(modified.date);
  out.U32(packed.crc);
  out.U32(uint32_t(packed.data.size()));
  out.U32(uint32_t(packed.entry->bytes.size()));
  out.U16(uint16_t(packed.entry->name.size()));
  out.U16(0);  // no extra field
}

}  // namespace

std::string EntryTooLarge(const std::string& name) {
  return name + " is 4 GiB or more, too large for a ZIP archive without ZIP64";
}

std::string ZipLimitProblem(const std::vector<ZipEntry>& entries) {
  constexpr uint64_t MaxEntries = 0xFFFF;
  constexpr uint64_t MaxOffset = 0xFFFFFFFF;
  constexpr uint64_t LocalHeaderSize = 30;
  constexpr uint64_t CentralHeaderSize = 46;
  constexpr uint64_t EndSize = 22;
  if (entries.size() > MaxEntries)
    return std::to_string(entries.size()) +
           " entries, more than a ZIP archive without ZIP64 holds (" + std::to_string(MaxEntries) +
           ")";
  // An entry is stored where deflating does not make it smaller: its own size bounds it.
  uint64_t size = EndSize;
  for (const ZipEntry& entry : entries) {
    if (entry.bytes.size() > MaxEntrySize) return EntryTooLarge(entry.name);
    size += LocalHeaderSize + CentralHeaderSize + 2 * entry.name.size() + entry.bytes.size();
  }
  if (size > MaxOffset)
    return "the entries come to 4 GiB or more, too much for a ZIP archive without ZIP64";
  return "";
}

std::vector<uint8_t> ZipArchive(const std::vector<ZipEntry>& entries, DosDateTime modified) {
  std::vector<uint8_t> archive;
  LittleEndian out(archive);
  std::vector<Packed> packed;
  for (const ZipEntry& entry : entries) {
    packed.push_back(PackEntry(entry));
    packed.back().local_offset = uint32_t(archive.size());
    out.U32(LocalHeaderSignature);
    SharedFields(out, packed.back(), modified);
    out.Bytes(entry.name);
    out.Bytes(packed.back().data);
  }
  const auto directory_offset = uint32_t(archive.size());
  for (const Packed& entry : packed) {
    out.U32(CentralHeaderSignature);
    out.U16(VersionMadeBy);
    SharedFields(out, entry, modified);
    out.U16(0);  // no comment
    out.U16(0);  // the first disk
    out.U16(0);  // no internal attributes
    out.U32(DosArchiveAttribute);
    out.U32(entry.local_offset);
    out.Bytes(entry.entry->name);
  }
  const auto directory_size = uint32_t(archive.size() - directory_offset);
  out.U32(EndOfCentralDirectorySignature);
  out.U16(0);  // this disk
  out.U16(0);  // the directory's disk
  out.U16(uint16_t(packed.size()));
  out.U16(uint16_t(packed.size()));
  out.U32(directory_size);
  out.U32(directory_offset);
  out.U16(0);  // no comment
  return archive;
}

}  // namespace zip
