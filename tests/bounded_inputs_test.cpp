// Inputs that would hold a tool for ever or take all its memory: a FIFO that no program writes
// to, as the file a tool reads whole, and files too large for what the tool makes of them.
// Each is refused with one message and status 1, within seconds and within 1 GiB of memory
// (here the limit of the tool's address space: reading one of them whole would abort).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"
#include "tests/support/subprocess.h"

namespace {

using namespace std::chrono_literals;

class BoundedInputsTest : public testing_support::ScratchDirTest {};

TEST_F(BoundedInputsTest, AnInputThatWouldHangOrExhaustAToolIsRefusedInBoundedTimeAndMemory) {
  ASSERT_EQ(mkfifo(In("FIFO").c_str(), 0600), 0);
  std::ofstream(In("date")) << "1797847435\n";
  // Sparse: they take no room on the disk.
  std::ofstream(In("HUGE.BIN")).close();
  std::filesystem::resize_file(In("HUGE.BIN"), uint64_t(5) << 30);
  std::ofstream(In("LARGE.BIN")).close();
  std::filesystem::resize_file(In("LARGE.BIN"), uint64_t(3) << 30);
  struct Case {
    const char* what;
    std::vector<std::string> command;
    std::string message;
  };
  const std::string zip = In("T.ZIP");
  const std::string no_end = "gave nothing to read for 3 s (a FIFO that no program writes to?)";
  const Case cases[] = {
      {"intro-run --com a FIFO",
       {INTRO_RUN, "--com", In("FIFO")},
       "intro-run: " + In("FIFO") + ": " + no_end},
      {"make_zip --date-from a FIFO",
       {MAKE_ZIP, "--date-from", In("FIFO"), "--output", zip, In("date")},
       "make_zip: cannot read the date from " + In("FIFO") + ": " + no_end},
      {"make_zip, a file of 5 GiB",
       {MAKE_ZIP, "--date-from", In("date"), "--output", zip, In("HUGE.BIN")},
       "make_zip: HUGE.BIN is 4 GiB or more, too large for a ZIP archive without ZIP64"},
      {"make_zip, a file of 3 GiB, more than the memory",
       {MAKE_ZIP, "--date-from", In("date"), "--output", zip, In("LARGE.BIN")},
       "make_zip: cannot read " + In("LARGE.BIN") +
           ": it is too large to hold in memory (3221225472 bytes)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> command = {"/bin/sh", "-c", "ulimit -v 1048576; exec \"$0\" \"$@\""};
    command.insert(command.end(), c.command.begin(), c.command.end());
    const auto start = std::chrono::steady_clock::now();
    const auto end = testing_support::RunProcess(command, 20s);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    EXPECT_FALSE(end.timed_out);
    EXPECT_EQ(end.signal, 0);
    EXPECT_EQ(end.exit_status, 1);
    EXPECT_EQ(end.out, "");
    EXPECT_EQ(end.err, c.message + "\n");
    EXPECT_FALSE(std::filesystem::exists(zip));
  }
}

}  // namespace
