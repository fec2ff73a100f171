#include "zip/zip_writer.h"

#include "util/output_file.h"

namespace zip {

std::string WriteZip(const std::string& path, const std::vector<ZipEntry>& entries,
                     DosDateTime modified) {
  if (const std::string problem = ZipLimitProblem(entries); !problem.empty())
    return path + ": cannot write: " + problem;
  return util::WriteFileWhole(path, ZipArchive(entries, modified));
}

}  // namespace zip
