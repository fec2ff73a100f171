// intro-door over the two connections a board hands it, a pseudo-terminal and a socket: a
// key ends it with status 0 and the terminal put back, the answers choose the tier and are
// never a key (nor is one that comes late), a terminal that never answers gets the cells
// tier, the end of the connection and a reader that stops reading end it soon; and its
// options.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/run_tool.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

const std::string kClosing = "\x1b]104\x1b\\\x1b[0m\x1b[2J\x1b[H\x1b[?7h\x1b[?25h";
// What SyncTERM answers: CTerm's attributes (palette by OSC 4, extended palette), the cursor
// after the repeat (REP works), the device attributes.
const std::string kSyncTermAnswers =
    "\x1b[<0;1;2;3;4;5;6;7c\x1b[1;4R\x1b[=67;84;101;114;109;1;324c";

enum class Link { kPty, kSocket };

// The door on one end of a connection; the test is the terminal at the other.
class Door {
 public:
  Door(Link link, const std::vector<std::string>& arguments) {
    std::vector<std::string> argv = {INTRO_DOOR};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> args;
    for (auto& word : argv) args.push_back(word.data());
    args.push_back(nullptr);
    if (link == Link::kPty) {
      pid_ = forkpty(&terminal_, nullptr, nullptr, nullptr);
      if (pid_ == 0) {
        execv(args[0], args.data());
        _exit(127);
      }
    } else {
      int ends[2];
      socketpair(AF_UNIX, SOCK_STREAM, 0, ends);
      terminal_ = ends[0];
      door_side_ = ends[1];
      // As the socket is before the door sets it up: once it runs, the door shares its flags.
      flags_at_start_ = fcntl(door_side_, F_GETFL);
      socklen_t size = sizeof buffer_at_start_;
      getsockopt(door_side_, SOL_SOCKET, SO_SNDBUF, &buffer_at_start_, &size);
      pid_ = fork();
      if (pid_ == 0) {
        dup2(door_side_, 0);
        dup2(door_side_, 1);
        execv(args[0], args.data());
        _exit(127);
      }
    }
    started_ = Clock::now();
  }
  ~Door() {
    if (!status_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(terminal_);
    if (door_side_ >= 0) close(door_side_);
  }

  // Reads what the door sent, for `duration` or until it ends its output.
  void Read(std::chrono::milliseconds duration) {
    const auto until = Clock::now() + duration;
    while (Clock::now() < until) {
      pollfd fd = {terminal_, POLLIN, 0};
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
      if (poll(&fd, 1, int(left.count()) + 1) <= 0) continue;
      char bytes[65536];
      const ssize_t got = read(terminal_, bytes, sizeof bytes);
      if (got <= 0) return;
      if (!first_bytes_at_) first_bytes_at_ = Clock::now();
      out_.append(bytes, size_t(got));
    }
  }
  // Reads until what the door sent holds `what`, for `limit` at most.
  void ReadUntil(const std::string& what, std::chrono::milliseconds limit) {
    const auto until = Clock::now() + limit;
    while (out_.find(what) == std::string::npos && Clock::now() < until) Read(10ms);
  }
  void Type(const std::string& bytes) {
    ASSERT_EQ(write(terminal_, bytes.data(), bytes.size()), ssize_t(bytes.size()));
  }
  // Waits for the door to end, reading what it sends; its exit status, or -1.
  int End(std::chrono::milliseconds limit, bool reading = true) {
    const auto until = Clock::now() + limit;
    while (Clock::now() < until) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = status;
        ended_ = Clock::now();
        if (reading) Read(200ms);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      if (reading)
        Read(20ms);
      else
        std::this_thread::sleep_for(20ms);
    }
    return -1;
  }
  void CloseTerminalSide(Link link) {
    if (link == Link::kSocket) {
      close(door_side_);
      door_side_ = -1;
      shutdown(terminal_, SHUT_WR);
    } else {
      close(terminal_);
      terminal_ = open("/dev/null", O_RDONLY);
    }
  }
  void Signal(int number) { kill(pid_, number); }
  // How the door ended: its exit status, or 128 and the signal that ended it.
  int how() const { return WIFEXITED(*status_) ? WEXITSTATUS(*status_) : 128 + WTERMSIG(*status_); }
  // The door's end of a socket, as the board keeps it.
  int door_side() const { return door_side_; }
  // The socket's file flags and send buffer before the door started.
  int flags_at_start() const { return flags_at_start_; }
  int buffer_at_start() const { return buffer_at_start_; }
  const std::string& out() const { return out_; }
  Clock::duration lasted() const { return ended_ - started_; }

 private:
  pid_t pid_ = -1;
  int terminal_ = -1;
  int door_side_ = -1;
  int flags_at_start_ = 0, buffer_at_start_ = 0;
  std::optional<int> status_;
  Clock::time_point started_, ended_;
  std::optional<Clock::time_point> first_bytes_at_;
  std::string out_;
};

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

class DoorOver : public testing::TestWithParam<Link> {};

TEST_P(DoorOver, AKeyEndsItWithTheTerminalPutBack) {
  Door door(GetParam(), {});
  // Answered as a terminal answers: once the questions have come.
  door.ReadUntil("\x1b[c", 2000ms);
  door.Type(kSyncTermAnswers);
  door.Read(600ms);
  const size_t before_key = door.out().size();
  door.Type("q");
  EXPECT_EQ(door.End(1000ms), 0);
  EXPECT_LT(door.lasted(), 2s);
  const std::string& out = door.out();
  EXPECT_GT(before_key, 2000u) << "frames came before the key";
  EXPECT_NE(out.find("\x1b]4;16;rgb:"), std::string::npos) << "SyncTERM gets the palette tier";
  EXPECT_NE(out.find("\x1b[79b"), std::string::npos) << "and the repeat";
  EXPECT_TRUE(EndsWith(out, kClosing));
  EXPECT_EQ(out.find('\xff'), std::string::npos);
  if (GetParam() == Link::kSocket) {
    int buffer_after = 0;
    socklen_t size = sizeof buffer_after;
    getsockopt(door.door_side(), SOL_SOCKET, SO_SNDBUF, &buffer_after, &size);
    EXPECT_EQ(fcntl(door.door_side(), F_GETFL), door.flags_at_start()) << "blocking again";
    EXPECT_EQ(buffer_after, door.buffer_at_start());
  }
}

TEST_P(DoorOver, ATerminalThatNeverAnswersGetsTheCellsTier) {
  Door door(GetParam(), {"--seconds", "1"});
  door.Read(300ms);
  EXPECT_LT(door.out().size(), 100u) << "no frame before the answers' time is up";
  EXPECT_EQ(door.End(3000ms), 0);
  const std::string& out = door.out();
  EXPECT_GT(out.size(), 5000u);
  EXPECT_EQ(out.find("\x1b]4;"), std::string::npos) << "no palette change";
  EXPECT_EQ(out.find("38;5;"), std::string::npos) << "16 colours";
  EXPECT_EQ(out.find("\x1b[79b"), std::string::npos) << "no repeat it has not shown";
  EXPECT_TRUE(EndsWith(out, kClosing));
}

TEST_P(DoorOver, AnAnswerThatComesLateIsNoKey) {
  Door door(GetParam(), {"--seconds", "2", "--palette", "off"});
  door.Read(900ms);
  door.Type("\x1b[?62;22c");
  door.Type(kSyncTermAnswers);
  EXPECT_EQ(door.End(3000ms), 0);
  EXPECT_GT(door.lasted(), 1900ms) << "the answers did not end it; the time did";
  EXPECT_TRUE(EndsWith(door.out(), kClosing));
}

TEST_P(DoorOver, TheEndOfTheConnectionEndsItAtOnce) {
  Door door(GetParam(), {"--seconds", "60"});
  door.Read(800ms);
  door.CloseTerminalSide(GetParam());
  const auto closed = Clock::now();
  EXPECT_EQ(door.End(2000ms, false), 0);
  EXPECT_LT(Clock::now() - closed, 1s);
}

TEST_P(DoorOver, ASignalEndsItWithTheTerminalPutBack) {
  for (const int number : {SIGHUP, SIGTERM}) {
    Door door(GetParam(), {"--seconds", "60"});
    door.Read(700ms);
    door.Signal(number);
    door.End(2000ms);
    EXPECT_EQ(door.how(), number == SIGHUP ? 0 : 128 + SIGTERM) << "a hang-up is an end as any";
    EXPECT_TRUE(EndsWith(door.out(), kClosing)) << number;
  }
}

TEST_P(DoorOver, AReaderThatStopsReadingEndsIt) {
  Door door(GetParam(), {"--seconds", "60"});
  // Nothing read: once what the connection holds is full, nothing more is taken.
  EXPECT_EQ(door.End(4000ms, false), 0);
}

INSTANTIATE_TEST_SUITE_P(Links, DoorOver, testing::Values(Link::kPty, Link::kSocket),
                         [](const auto& info) {
                           return info.param == Link::kPty ? "Pty" : "Socket";
                         });

TEST(DoorOptions, AMistakeGetsOneLineAndStatus2) {
  for (const std::string arguments :
       {"--palette maybe", "--seconds 0", "--message ''", "--message café",
        "--message a --message-file /dev/null", "--utf8 --utf8", "--frames 3"}) {
    const auto outcome = testing_support::RunTool(INTRO_DOOR, arguments);
    EXPECT_EQ(outcome.status, 2) << arguments;
    EXPECT_EQ(outcome.out.rfind("intro-door: ", 0), 0u) << arguments << ": " << outcome.out;
  }
  const auto missing = testing_support::RunTool(INTRO_DOOR, "--message-file /no/such/file");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out, "intro-door: /no/such/file: no such file\n");
}

}  // namespace
