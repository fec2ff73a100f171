// Reading a file whole from a stream: a FIFO is read to its end when it comes in time, and one
// that gives nothing for the wait (no program writes to it, or its writer stops) or does not
// end within the whole time allowed (a trickle) is given up instead of holding the reader for
// ever, with a message that says which.
#include "util/read_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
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
    const char* message = "";         // why it is given up, unless it closes: how it begins
  };
  constexpr const char* kNothing =
      "gave nothing to read for 1 s (a FIFO that no program writes to?)";
  const Case cases[] = {
      {"no program writes to it", false, {}, false, kNothing},
      {"its writer holds it open and writes nothing", true, {}, false, kNothing},
      {"its writer writes a part and stops",
       true,
       {"1797"},
       false,
       "gave 4 bytes, then nothing for 1 s, without coming to its end (a FIFO that its writer "
       "keeps open?)"},
      {"its writer trickles, a byte every quarter of the wait, past the whole time allowed", true,
       std::vector<std::string>(16, "7"), false,
       "did not come to its end within 3 s ("},  // and about 12 bytes by then
      {"its writer writes it whole and closes it", true, {"1797847435\n"}, true},
      {"its writer writes it in parts, longer than the wait in all",
       true,
       {"17", "97", "84", "74", "35", "\n"},
       true},
  };
  constexpr std::chrono::milliseconds kWait = 1s, kInAll = 3s;
  std::signal(SIGPIPE, SIG_IGN);  // a trickle goes on a little after the reader has given up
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
          if (write(file, part.data(), part.size()) < 0) break;  // the reader has given up
          std::this_thread::sleep_for(kWait / 4);
        }
        if (!c.closes) done.wait();
        close(file);
      });
    const auto start = std::chrono::steady_clock::now();
    const util::FileRead read = util::ReadFileWhole(fifo, 64, false, kWait, kInAll);
    const auto took = std::chrono::steady_clock::now() - start;
    read_done.set_value();
    if (writer.joinable()) writer.join();
    if (c.closes) {
      ASSERT_TRUE(read) << read.Message();
      std::string whole;
      for (const std::string& part : c.writes) whole += part;
      EXPECT_EQ(std::string(read.bytes.begin(), read.bytes.end()), whole);
    } else {
      EXPECT_EQ(read.Message().substr(0, std::string(c.message).size()), c.message);
      EXPECT_GE(took, kWait);
      EXPECT_LT(took, kInAll + 2s);
    }
    unlink(fifo.c_str());
  }
}

}  // namespace
