#include "tests/release/zip_reading.h"

#include <zlib.h>

namespace release_test {

namespace {

constexpr uint32_t LocalHeaderSignature = 0x04034b50;
constexpr uint32_t CentralHeaderSignature = 0x02014b50;
constexpr uint32_t EndRecordSignature = 0x06054b50;
constexpr std::size_t EndRecordSize = 22;
constexpr uint16_t Stored = 0, Deflated = 8;

// Little-endian fields read one after another, with a bounds check on each.
class FieldReader {
 public:
  FieldReader(const std::vector<uint8_t>& bytes, std::size_t at) : bytes_(bytes), at_(at) {}
  uint16_t U16() { return static_cast<uint16_t>(Take(2)); }
  uint32_t U32() { return static_cast<uint32_t>(Take(4)); }
  std::string Text(std::size_t length) {
    Need(length);
    std::string text(bytes_.begin() + at_, bytes_.begin() + at_ + length);
    at_ += length;
    return text;
  }
  void Skip(std::size_t length) {
    Need(length);
    at_ += length;
  }
  std::size_t at() const { return at_; }

 private:
  void Need(std::size_t length) const {
    if (at_ + length > bytes_.size()) throw ZipError("a header runs past the end of the archive");
  }
  uint64_t Take(int count) {
    Need(count);
    uint64_t value = 0;
    for (int i = 0; i < count; ++i) value |= uint64_t(bytes_[at_ + i]) << (8 * i);
    at_ += count;
    return value;
  }
  const std::vector<uint8_t>& bytes_;
  std::size_t at_;
};

void Expect(bool condition, const std::string& what) {
  if (!condition) throw ZipError(what);
}

// The fields from "version needed" to "extra field length", then the name after the rest.
EntryHeader ReadSharedFields(FieldReader& in, uint16_t& name_length) {
  EntryHeader header{};
  header.version_needed = in.U16();
  header.flags = in.U16();
  header.method = in.U16();
  header.dos_time = in.U16();
  header.dos_date = in.U16();
  header.crc = in.U32();
  header.compressed_size = in.U32();
  header.size = in.U32();
  name_length = in.U16();
  header.extra_length = in.U16();
  return header;
}

std::vector<uint8_t> Contents(const std::vector<uint8_t>& bytes, std::size_t at,
                              const EntryHeader& header) {
  Expect(at + header.compressed_size <= bytes.size(), header.name + ": data past the end");
  const uint8_t* data = bytes.data() + at;
  std::vector<uint8_t> contents;
  if (header.method == Stored) {
    Expect(header.compressed_size == header.size, header.name + ": stored sizes differ");
    contents.assign(data, data + header.size);
  } else {
    Expect(header.method == Deflated, header.name + ": neither stored nor deflated");
    contents.resize(header.size);
    z_stream stream{};
    Expect(inflateInit2(&stream, -MAX_WBITS) == Z_OK, "zlib: cannot start inflating");
    stream.next_in = const_cast<uint8_t*>(data);
    stream.avail_in = header.compressed_size;
    stream.next_out = contents.data();
    stream.avail_out = header.size;
    const int result = inflate(&stream, Z_FINISH);
    const bool whole = result == Z_STREAM_END && stream.avail_in == 0 && stream.avail_out == 0;
    inflateEnd(&stream);
    Expect(whole, header.name + ": the deflated data does not inflate to its size exactly");
  }
  Expect(crc32(0, contents.data(), contents.size()) == header.crc, header.name + ": bad CRC");
  return contents;
}

}  // namespace

DosMoment DosMomentOf(uint16_t dos_date, uint16_t dos_time) {
  return {1980 + (dos_date >> 9), (dos_date >> 5) & 15, dos_date & 31,
          dos_time >> 11,         (dos_time >> 5) & 63, (dos_time & 31) * 2};
}

void PrintTo(const DosMoment& m, std::ostream* out) {
  *out << m.year << "-" << m.month << "-" << m.day << " " << m.hour << ":" << m.minute << ":"
       << m.second;
}

ZipArchive ReadZip(const std::vector<uint8_t>& bytes) {
  Expect(bytes.size() >= EndRecordSize, "too short for a ZIP archive");
  FieldReader end(bytes, bytes.size() - EndRecordSize);
  Expect(end.U32() == EndRecordSignature, "the archive does not end with its end record");
  ZipArchive archive{};
  archive.disk = end.U16();
  archive.central_directory_disk = end.U16();
  archive.entries_on_disk = end.U16();
  archive.entries_in_all = end.U16();
  const uint32_t directory_size = end.U32();
  const uint32_t directory_offset = end.U32();
  archive.comment_length = end.U16();
  Expect(uint64_t(directory_offset) + directory_size == bytes.size() - EndRecordSize,
         "something lies between the central directory and its end record");

  FieldReader central(bytes, directory_offset);
  std::size_t next_local = 0;
  for (int i = 0; i < archive.entries_in_all; ++i) {
    ZipEntry entry{};
    Expect(central.U32() == CentralHeaderSignature, "a central header has no signature");
    entry.version_made_by = central.U16();
    uint16_t name_length = 0;
    entry.central = ReadSharedFields(central, name_length);
    entry.comment_length = central.U16();
    entry.start_disk = central.U16();
    central.Skip(2);  // internal attributes
    entry.external_attributes = central.U32();
    entry.local_offset = central.U32();
    entry.central.name = central.Text(name_length);
    central.Skip(entry.central.extra_length + entry.comment_length);

    Expect(entry.local_offset == next_local, entry.central.name + ": not right after the last");
    FieldReader local(bytes, entry.local_offset);
    Expect(local.U32() == LocalHeaderSignature, entry.central.name + ": no local header");
    entry.local = ReadSharedFields(local, name_length);
    entry.local.name = local.Text(name_length);
    local.Skip(entry.local.extra_length);
    entry.contents = Contents(bytes, local.at(), entry.local);
    next_local = local.at() + entry.local.compressed_size;
    archive.entries.push_back(std::move(entry));
  }
  Expect(central.at() == directory_offset + directory_size,
         "the central directory is not as long as its end record says");
  Expect(next_local == directory_offset, "something lies between the entries and the directory");
  return archive;
}

}  // namespace release_test
