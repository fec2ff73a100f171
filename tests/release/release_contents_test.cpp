// The release as a sysop uploads it: INTRO.ZIP read back from its raw bytes, and FILE_ID.DIZ.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <ctime>
#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "tests/release/zip_reading.h"
#include "tests/support/run_tool.h"
#include "tests/support/scratch_dir.h"

namespace {

using release_test::DosMoment;
using release_test::DosMomentOf;
using testing_support::ReadAll;

std::string TextOf(const std::vector<uint8_t>& bytes) {
  return {bytes.begin(), bytes.end()};
}

// The date the release should carry, found the way docs/reference.md says: SOURCE_DATE_EPOCH,
// else the committer date of HEAD when the source is a git checkout, else 1980-01-01 00:00:00.
int64_t ExpectedReleaseSeconds() {
  if (const char* epoch = getenv("SOURCE_DATE_EPOCH")) return std::stoll(epoch);
  const std::string source = "'" SOURCE_DIR "'";
  const auto top = testing_support::RunTool("git", "-C " + source + " rev-parse --show-toplevel");
  if (top.status == 0 &&
      std::filesystem::equivalent(top.out.substr(0, top.out.find('\n')), SOURCE_DIR)) {
    const auto date = testing_support::RunTool("git", "-C " + source + " log -1 --format=%ct");
    if (date.status == 0) return std::stoll(date.out);
  }
  return 315532800;
}

DosMoment UtcMomentOf(int64_t seconds) {
  const std::time_t moment = seconds;
  std::tm utc{};
  gmtime_r(&moment, &utc);
  return {utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
          utc.tm_hour,        utc.tm_min,     utc.tm_sec / 2 * 2};
}

TEST(ReleaseZipTest, HoldsIntroComAndFileIdDizAsTheUnzippersOfDosReadThem) {
  const release_test::ZipArchive zip = release_test::ReadZip(ReadAll(RELEASE_ZIP));
  EXPECT_EQ(zip.disk, 0);
  EXPECT_EQ(zip.central_directory_disk, 0);
  EXPECT_EQ(zip.entries_on_disk, 4);
  EXPECT_EQ(zip.comment_length, 0);
  ASSERT_EQ(zip.entries.size(), 4u);
  EXPECT_EQ(zip.entries[0].central.name, "INTRO.COM");
  EXPECT_EQ(zip.entries[0].contents, ReadAll(INTRO_COM));
  EXPECT_EQ(zip.entries[1].central.name, "FILE_ID.DIZ");
  EXPECT_EQ(zip.entries[1].contents, ReadAll(RELEASE_DIZ));
  // And the board's logon screen, as intro-maker makes it for the intro's own board.
  EXPECT_EQ(zip.entries[2].central.name, "INTRO.ANS");
  EXPECT_EQ(zip.entries[2].contents, ReadAll(RELEASE_MADE_DIR "/INTRO.ANS"));
  EXPECT_EQ(zip.entries[3].central.name, "INTRO.ASC");
  EXPECT_EQ(zip.entries[3].contents, ReadAll(RELEASE_MADE_DIR "/INTRO.ASC"));

  const DosMoment commit_date = UtcMomentOf(ExpectedReleaseSeconds());
  for (const release_test::ZipEntry& entry : zip.entries) {
    SCOPED_TRACE(entry.central.name);
    for (const release_test::EntryHeader* header : {&entry.local, &entry.central}) {
      EXPECT_TRUE(header->method == 0 || header->method == 8) << header->method;
      EXPECT_LE(header->version_needed, 20);
      // Only the deflate level may be flagged: no encryption, data descriptor or UTF-8 name.
      EXPECT_EQ(header->flags & ~0x0006, 0) << header->flags;
      EXPECT_EQ(header->extra_length, 0);
      EXPECT_EQ(DosMomentOf(header->dos_date, header->dos_time), commit_date);
    }
    EXPECT_EQ(entry.local.name, entry.central.name);
    EXPECT_EQ(entry.local.method, entry.central.method);
    EXPECT_EQ(entry.local.crc, entry.central.crc);
    EXPECT_EQ(entry.local.compressed_size, entry.central.compressed_size);
    EXPECT_EQ(entry.local.size, entry.central.size);
    EXPECT_EQ(entry.version_made_by >> 8, 0) << "made on DOS";
    EXPECT_EQ(entry.external_attributes >> 16, 0u) << "no Unix mode";
    EXPECT_EQ(entry.comment_length, 0);
    EXPECT_EQ(entry.start_disk, 0);
  }
}

TEST(ReleaseZipTest, FileIdDizIsInABoardsShapeWithTheVersionAndTheSizeOfIntroCom) {
  const std::string diz = TextOf(ReadAll(RELEASE_DIZ));
  ASSERT_FALSE(diz.empty());
  ASSERT_TRUE(diz.ends_with("\r\n"));
  std::vector<std::string> lines;
  for (std::size_t start = 0, end; start < diz.size(); start = end + 2) {
    end = diz.find("\r\n", start);
    lines.push_back(diz.substr(start, end - start));
  }
  EXPECT_LE(lines.size(), 10u);
  for (const std::string& line : lines) {
    EXPECT_LE(line.size(), 45u) << line;
    EXPECT_FALSE(line.empty()) << "no blank line";
    EXPECT_FALSE(line.starts_with(" ")) << "flush left, not centred: " << line;
    for (const char c : line) EXPECT_TRUE(c >= 32 && c <= 126) << int(uint8_t(c)) << " in " << line;
  }
  // "NAME vX.Y - what it is", with the version the build has.
  const std::string name_and_version = "Stonegate ViRK WHQ v" VERSION " - ";
  EXPECT_TRUE(std::regex_match(VERSION, std::regex("[0-9]+\\.[0-9]+")));
  EXPECT_TRUE(lines.front().starts_with(name_and_version)) << lines.front();
  EXPECT_GT(lines.front().size(), name_and_version.size()) << lines.front();
  for (const char* said : {"VGA", "386", "286", "DOSBox", "Any key", "Ctrl-Break"})
    EXPECT_NE(diz.find(said), std::string::npos) << said;
  std::smatch size;
  ASSERT_TRUE(std::regex_search(diz, size, std::regex("([0-9]+) bytes")));
  EXPECT_EQ(std::stoull(size[1]), std::filesystem::file_size(INTRO_COM));
}

}  // namespace
