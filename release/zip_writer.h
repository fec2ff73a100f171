// Writing a ZIP archive that the unzippers of MS-DOS open: stored or deflated entries, no
// extra fields, no data descriptors, no ZIP64, all with one fixed date and time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "release/dos_date_time.h"

namespace release {

struct ZipEntry {
  std::string name;  // as DOS names it: upper case, 8.3
  std::vector<uint8_t> bytes;
};

// Writes the entries, in order, to `path`, whole or not at all. Each entry is deflated where
// that makes it smaller, else stored. Returns an empty string on success, else a message.
std::string WriteZip(const std::string& path, const std::vector<ZipEntry>& entries,
                     DosDateTime modified);

}  // namespace release
