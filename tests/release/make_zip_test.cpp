// make_zip, the tool that packs the release: the date it gives the entries, and what it
// refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/release/zip_reading.h"
#include "tests/support/run_tool.h"
#include "tests/support/scratch_dir.h"

namespace {

using release_test::DosMoment;
using testing_support::ReadAll;
using testing_support::RunTool;

class MakeZipTest : public testing_support::ScratchDirTest {
 protected:
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(In(name), std::ios::binary) << text;
  }
};

TEST_F(MakeZipTest, DatesTheEntriesWithTheMomentInUtcToTwoSecondsWithinWhatDosHolds) {
  struct Case {
    const char* seconds;
    DosMoment dated;
  };
  const Case cases[] = {
      {"1797847435", {2026, 12, 21, 10, 3, 54}},    // an odd second goes down
      {"951782400\n", {2000, 2, 29, 0, 0, 0}},      // a leap day, a line end after the figure
      {"315532800", {1980, 1, 1, 0, 0, 0}},         // the first moment DOS holds
      {"0", {1980, 1, 1, 0, 0, 0}},                 // before it
      {"4354819199", {2107, 12, 31, 23, 59, 58}},   // the last moment DOS holds
      {"99999999999", {2107, 12, 31, 23, 59, 58}},  // after it
  };
  Write("A.TXT", "some text\r\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    Write("date", c.seconds);
    // A zone far from UTC, which must not show in the archive.
    const auto run = RunTool("TZ=XST-14 " MAKE_ZIP, "--date-from " + In("date") + " --output " +
                                                        In("T.ZIP") + " " + In("A.TXT"));
    ASSERT_EQ(run.status, 0) << run.out;
    const auto zip = release_test::ReadZip(ReadAll(In("T.ZIP")));
    ASSERT_EQ(zip.entries.size(), 1u);
    const auto& entry = zip.entries[0].central;
    EXPECT_EQ(release_test::DosMomentOf(entry.dos_date, entry.dos_time), c.dated);
  }
}

TEST_F(MakeZipTest, RefusesWhatItCannotPackWithAMessageAndLeavesNoArchive) {
  Write("date", "1797847435");
  Write("bad-date", "yesterday");
  Write("A.TXT", "text");
  Write("a.txt", "text");
  Write("TOOLONGNAME.TXT", "text");
  struct Case {
    std::string arguments;
    int status;
    std::string message;
  };
  const std::string dated = "--date-from " + In("date") + " ";
  const Case cases[] = {
      {dated + In("MISSING.COM"), 1, "cannot read " + In("MISSING.COM")},
      {dated + In("a.txt"), 1, "a.txt is not a DOS name"},
      {dated + In("TOOLONGNAME.TXT"), 1, "TOOLONGNAME.TXT is not a DOS name"},
      {"--date-from " + In("none") + " " + In("A.TXT"), 1, "cannot read the date"},
      {"--date-from " + In("bad-date") + " " + In("A.TXT"), 1, "not hold a count of seconds"},
      {dated, 2, "usage: make_zip"},
      {dated + "--level 9 " + In("A.TXT"), 2, "unknown option --level"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const auto run = RunTool(MAKE_ZIP, "--output " + In("T.ZIP") + " " + c.arguments);
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
    EXPECT_FALSE(std::filesystem::exists(In("T.ZIP")));
    EXPECT_FALSE(std::filesystem::exists(In("T.ZIP.part")));
  }
  const auto unwritable =
      RunTool(MAKE_ZIP, dated + "--output " + In("no/such/T.ZIP") + " " + In("A.TXT"));
  EXPECT_EQ(unwritable.status, 1);
  EXPECT_NE(unwritable.out.find(In("no/such/T.ZIP") + ": cannot write"), std::string::npos)
      << unwritable.out;
}

}  // namespace
