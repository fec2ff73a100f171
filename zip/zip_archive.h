// A ZIP archive that the unzippers of MS-DOS open (PKZIP 2.0 and later), made in memory: each
// entry stored or deflated, whichever is smaller, no extra fields, no data descriptors, no
// ZIP64, "version needed to extract" 2.0 at most, the attributes of a file made on DOS, and
// one date and time for all.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "zip/dos_date_time.h"

namespace zip {

struct ZipEntry {
  std::string name;  // as DOS names it: upper case, 8.3
  std::vector<uint8_t> bytes;
};

// The largest entry such an archive holds: its sizes are 32-bit.
inline constexpr uint64_t MaxEntrySize = 0xFFFFFFFF;
// What an entry of more than MaxEntrySize bytes is told.
std::string EntryTooLarge(const std::string& name);

// What keeps `entries` from fitting such an archive, which has no ZIP64: more entries than
// its directory counts (65,535), or more bytes than its 32-bit sizes and offsets reach. Empty
// when they fit.
std::string ZipLimitProblem(const std::vector<ZipEntry>& entries);

// The archive's bytes: the entries in order, then the central directory and its end. The
// entries must fit (ZipLimitProblem).
std::vector<uint8_t> ZipArchive(const std::vector<ZipEntry>& entries, DosDateTime modified);

}  // namespace zip
