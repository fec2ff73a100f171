// The ZIP writer's limits: an archive without ZIP64 counts its entries in 16 bits and its
// sizes and offsets in 32, so what does not fit is refused rather than written corrupt.
#include "zip/zip_archive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"
#include "zip/zip_writer.h"

namespace {

std::vector<zip::ZipEntry> EmptyEntries(size_t count) {
  std::vector<zip::ZipEntry> entries(count);
  for (size_t i = 0; i < count; ++i) entries[i].name = "F" + std::to_string(i);
  return entries;
}

TEST(ZipArchiveTest, HoldsAsManyEntriesAsItsDirectoryCountsAndRefusesOneMore) {
  EXPECT_EQ(zip::ZipLimitProblem(EmptyEntries(65535)), "");
  EXPECT_EQ(zip::ZipLimitProblem(EmptyEntries(65536)),
            "65536 entries, more than a ZIP archive without ZIP64 holds (65535)");
}

class ZipWriterTest : public testing_support::ScratchDirTest {};

TEST_F(ZipWriterTest, WritesNothingForEntriesThatDoNotFit) {
  const std::string path = In("MANY.ZIP");
  EXPECT_EQ(
      zip::WriteZip(path, EmptyEntries(65536), zip::DosDateTime{}),
      path + ": cannot write: 65536 entries, more than a ZIP archive without ZIP64 holds (65535)");
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
