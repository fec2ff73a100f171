// Writing a ZIP archive for MS-DOS (zip/zip_archive.h) to a file.
#pragma once

#include <string>
#include <vector>

#include "zip/zip_archive.h"

namespace zip {

// Writes the archive of `entries` to `path`, whole or not at all. Returns an empty string on
// success, else a message that names the file.
std::string WriteZip(const std::string& path, const std::vector<ZipEntry>& entries,
                     DosDateTime modified);

}  // namespace zip
