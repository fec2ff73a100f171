// Reading a file whole from a stream: a FIFO is read to its end, however slowly it comes, and
// one that gives nothing for the wait (no program writes to it, or its writer stops) is given
// up instead of holding the reader for ever.
#include "util/read_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/scratch_dir.h"

namespace {

using namespace std::chrono_literals;

class ReadFileTest : public testing_support::ScratchDirTest {};

TEST_F(ReadFileTest, AStreamThatGivesNothingForTheWaitIsGivenUp) {
  struct Case {
    const char* what;
    bool writer;                      // a program opens the FIFO for writing
    std::vector<std::string> writes;  // what it writes, a part every quarter of the wait
    bool closes;                      // and then it closes the FIFO, which ends the stream
  };
  const Case cases[] = {
      {"no program writes to it", false, {}, false},
      {"its writer holds it open and writes nothing", true, {}, false},
      {"its writer writes a part and stops", true, {"1797"}, false},
      {"its writer writes it whole and closes it", true, {"1797847435\n"}, true},
      {"its writer writes it in parts, longer than the wait in all",
       true,
       {"17", "97", "84", "74", "35", "\n"},
       true},
  };
  constexpr std::chrono::milliseconds kWait = 1s;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string fifo = In("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::promise<void> read_done;
    std::thread writer;
    if (c.writer)
      writer = std::thread([&, done = read_done.get_future()] {
        const int file = open(fifo.c_str(), O_WRONLY);  // once the reader has opened it
        ASSERT_GE(file, 0);
        for (const std::string& part : c.writes) {
          ASSERT_EQ(write(file, part.data(), part.size()), ssize_t(part.size()));
          std::this_thread::sleep_for(kWait / 4);
        }
        if (!c.closes) done.wait();
        close(file);
      });
    const auto start = std::chrono::steady_clock::now();
    const util::FileRead read = util::ReadFileWhole(fifo, 64, false, kWait);
    const auto took = std::chrono::steady_clock::now() - start;
    read_done.set_value();
    if (writer.joinable()) writer.join();
    if (c.closes) {
      ASSERT_TRUE(read) << read.Message();
      std::string whole;
      for (const std::string& part : c.writes) whole += part;
      EXPECT_EQ(std::string(read.bytes.begin(), read.bytes.end()), whole);
    } else {
      EXPECT_EQ(read.problem, util::FileRead::Problem::kStalled);
      EXPECT_EQ(read.Message(), "gave nothing to read for 1 s (a FIFO that no program writes to?)");
      EXPECT_GE(took, kWait);
      EXPECT_LT(took, kWait + 2s);
    }
    unlink(fifo.c_str());
  }
}

}  // namespace
