#include "zip/zip_writer.h"

#include <new>

#include "util/output_file.h"

namespace zip {

std::string WriteZip(const std::string& path, const std::vector<ZipEntry>& entries,
                     DosDateTime modified) {
  if (const std::string problem = ZipLimitProblem(entries); !problem.empty())
    return path + ": cannot write: " + problem;
  // The archive is made in memory, beside the entries: large ones may not leave room for it.
  std::vector<uint8_t> archive;
  try {
    archive = ZipArchive(entries, modified);
  } catch (const std::bad_alloc&) {
    return path + ": cannot write: there is not enough memory to make the archive";
  }
  return util::WriteFileWhole(path, archive);
}

}  // namespace zip
