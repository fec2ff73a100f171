// Reading a ZIP archive from its raw bytes, for tests: every header field as written, and
// each entry's contents inflated with zlib. Independent of the library that wrote it.
#pragma once

#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace release_test {

// The fields a local header and a central directory header share.
struct EntryHeader {
  uint16_t version_needed;
  uint16_t flags;
  uint16_t method;
  uint16_t dos_time;
  uint16_t dos_date;
  uint32_t crc;
  uint32_t compressed_size;
  uint32_t size;
  std::string name;
  uint16_t extra_length;
};

struct ZipEntry {
  EntryHeader local;
  EntryHeader central;
  uint16_t version_made_by;
  uint16_t comment_length;
  uint16_t start_disk;
  uint32_t external_attributes;
  uint32_t local_offset;
  std::vector<uint8_t> contents;  // stored or inflated
};

struct ZipArchive {
  std::vector<ZipEntry> entries;  // in the order of the central directory
  uint16_t disk, central_directory_disk, entries_on_disk, entries_in_all, comment_length;
};

struct ZipError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A DOS date and time word taken apart.
struct DosMoment {
  int year, month, day, hour, minute, second;
  bool operator==(const DosMoment&) const = default;
};
DosMoment DosMomentOf(uint16_t dos_date, uint16_t dos_time);
void PrintTo(const DosMoment& moment, std::ostream* out);  // for test messages

// Reads an archive laid out as one plain ZIP with nothing else in it: the entries one after
// another from the first byte, each a local header and its data, then the central directory,
// then its end record with the archive's last byte. Throws ZipError for anything else, and
// for contents that do not inflate to their size or do not match their CRC.
ZipArchive ReadZip(const std::vector<uint8_t>& bytes);

}  // namespace release_test
