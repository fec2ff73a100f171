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

TEST_F(MakeZipTest, RefusesWhatItCannotPackWithOneMessageAndLeavesNoArchive) {
  Write("date", "1797847435");
  Write("bad-date", "yesterday");
  Write("A.TXT", "text");
  Write("a.txt", "text");
  Write("TOOLONGNAME.TXT", "text");
  std::filesystem::create_directories(In("SUB"));
  Write("SUB/A.TXT", "other text");
  std::filesystem::create_symlink("/dev/zero", In("ZERO"));
  struct Case {
    std::string arguments;
    int status;
    std::string message;
  };
  const std::string dated = "--date-from " + In("date") + " ";
  std::vector<Case> cases = {
      {dated + In("MISSING.COM"), 1,
       "cannot read " + In("MISSING.COM") + ": No such file or directory"},
      {dated + In("SUB"), 1, "cannot read " + In("SUB") + ": it is a folder"},
      {dated + In("ZERO"), 1, "cannot read " + In("ZERO") + ": it is not a plain file"},
      {dated + In("a.txt"), 1,
       "a.txt is not a DOS name (upper case, at most 8 characters, a dot, 3)"},
      // A byte that is no UTF-8 (a Latin-1 name) is written as a byte, never sent raw.
      {dated + In("\xe5.TXT"), 1,
       "\\u00e5.TXT is not a DOS name (upper case, at most 8 characters, a dot, 3)"},
      {dated + In("TOOLONGNAME.TXT"), 1,
       "TOOLONGNAME.TXT is not a DOS name (upper case, at most 8 characters, a dot, 3)"},
      {dated + In("A.TXT") + " " + In("SUB/A.TXT"), 1,
       "A.TXT would be packed twice, from " + In("A.TXT") + " and " + In("SUB/A.TXT")},
      {"--date-from " + In("none") + " " + In("A.TXT"), 1,
       "cannot read the date from " + In("none") + ": No such file or directory"},
      {"--date-from " + In("SUB") + " " + In("A.TXT"), 1,
       "cannot read the date from " + In("SUB") + ": it is a folder"},
      {"--date-from " + In("bad-date") + " " + In("A.TXT"), 1,
       In("bad-date") + " does not hold a count of seconds since 1970"},
      {"--date-from /dev/zero " + In("A.TXT"), 1,
       "/dev/zero does not hold a count of seconds since 1970"},
      {dated, 2, "needs --date-from, --output and at least one file"},
      {dated + "--level 9 " + In("A.TXT"), 2, "unknown option --level"},
      {dated + "-l " + In("A.TXT"), 2, "unknown option -l"},
      {dated + In("A.TXT") + " --output", 2, "--output needs a value"},
      {"--date-from '' " + In("A.TXT"), 2, "--date-from needs a value"},
      {dated + dated + In("A.TXT"), 2, "--date-from is given twice; it takes one value"},
      {dated + "--output " + In("U.ZIP") + " " + In("A.TXT"), 2,
       "--output is given twice; it takes one value"},
  };
  // DOS opens a device for these names, with any extension.
  for (const char* device :
       {"CON", "NUL.TXT", "AUX", "PRN.DOC", "COM1", "COM9.C", "LPT1", "LPT9"}) {
    Write(device, "text");
    cases.push_back(
        {dated + In(device), 1,
         std::string(device) + " is the name of a DOS device, which no DOS can extract as a file"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const auto run = RunTool(MAKE_ZIP, "--output " + In("T.ZIP") + " " + c.arguments);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, "make_zip: " + c.message + "\n" +
                           (c.status == 2 ? "Try 'make_zip --help' for more information.\n" : ""));
    EXPECT_FALSE(std::filesystem::exists(In("T.ZIP")));
    EXPECT_FALSE(std::filesystem::exists(In("T.ZIP.part")));
    EXPECT_FALSE(std::filesystem::exists(In("U.ZIP")));
  }
  const auto unwritable =
      RunTool(MAKE_ZIP, dated + "--output " + In("no/such/T.ZIP") + " " + In("A.TXT"));
  EXPECT_EQ(unwritable.status, 1);
  EXPECT_NE(unwritable.out.find(In("no/such/T.ZIP") + ": cannot write"), std::string::npos)
      << unwritable.out;
}

TEST_F(MakeZipTest, RefusesAnArchiveOverOneOfItsInputsAndLeavesItAsItWas) {
  Write("date", "1797847435");
  Write("A.TXT", "text");
  std::filesystem::create_symlink("A.TXT", In("L.ZIP"));
  const std::string dated = "--date-from " + In("date") + " ";
  const std::pair<std::string, std::string> cases[] = {
      {dated + "--output " + In("A.TXT") + " " + In("A.TXT"), In("A.TXT")},
      {dated + "--output " + In("L.ZIP") + " " + In("A.TXT"), In("A.TXT")},  // through a link
      {dated + "--output " + In("date") + " " + In("A.TXT"), In("date")},    // its date
  };
  for (const auto& [arguments, input] : cases) {
    SCOPED_TRACE(arguments);
    const auto run = RunTool(MAKE_ZIP, arguments);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("would overwrite " + input + ", which it is made from\n"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(ReadAll(In("A.TXT")), std::vector<uint8_t>({'t', 'e', 'x', 't'}));
    EXPECT_EQ(ReadAll(In("date")).size(), 10u);
  }
}

// An archive larger than `ulimit -f` allows (SIGXFSZ): one message and status 1, the archive
// it would replace as it was, and no temporary file beside it.
TEST_F(MakeZipTest, AnArchivePastTheFileSizeLimitLeavesTheOldOne) {
  Write("date", "1797847435");
  std::string noise;  // 200 KB that deflate cannot shrink
  for (uint32_t i = 0, x = 1; i < 200000; ++i) noise += char((x = x * 1664525 + 1013904223) >> 24);
  Write("BIG.BIN", noise);
  Write("T.ZIP", "old");
  const auto run =
      RunTool("(ulimit -f 100; " MAKE_ZIP,
              "--date-from " + In("date") + " --output " + In("T.ZIP") + " " + In("BIG.BIN") + ")");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "make_zip: " + In("T.ZIP") + ": cannot write: File too large\n");
  EXPECT_EQ(ReadAll(In("T.ZIP")), std::vector<uint8_t>({'o', 'l', 'd'}));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_),
                          std::filesystem::directory_iterator()),
            3);
}

TEST_F(MakeZipTest, AnswersHelpAndVersionOnStandardOutput) {
  // Standard output alone: standard error goes nowhere.
  const auto help = RunTool("(" MAKE_ZIP, "--help 2>/dev/null)");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.find("usage: make_zip --date-from DATE_FILE --output ARCHIVE FILE...\n"), 0u)
      << help.out;
  const auto version = RunTool("(" MAKE_ZIP, "--version 2>/dev/null)");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "make_zip " PROJECT_VERSION "\n");
}

}  // namespace
