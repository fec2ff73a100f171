// The progress line of a long capture fits the terminal it is drawn on: redrawn with "\r" at
// each step, a line as wide as the terminal or wider would wrap, and every redraw would leave a
// line behind it, flooding the screen.
#include "capture/progress_line.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace {

TEST(ProgressLineTest, TheLineFitsTheTerminalsWidthAndSaysAsMuchAsFits) {
  const std::string what = "writing out/intro.gif";
  struct Case {
    int width;  // 0: a terminal that does not say
    bool last;
    const char* line;
  };
  const Case cases[] = {
      {0, false, "writing out/intro.gif: 12 of 300 pictures, 7 s left"},
      {80, false, "writing out/intro.gif: 12 of 300 pictures, 7 s left"},
      {80, true, "writing out/intro.gif: 12 of 300 pictures, 7 s in all"},
      {51, false, "12 of 300 pictures, 7 s left"},
      {30, false, "12 of 300 pictures, 7 s left"},
      {29, false, "12 of 300 pictures, 7 s left"},
      {28, false, "12/300, 7 s left"},
      {17, false, "12/300, 7 s left"},
      {16, false, "12/300"},
      {4, false, "12/"},
      {1, false, ""},
  };
  for (const Case& c : cases) {
    const std::string line = capture::ProgressText(what, 12, 300, 7, c.last, c.width);
    EXPECT_EQ(line, c.line) << c.width;
    if (c.width > 0) {
      EXPECT_LT(int(line.size()), c.width) << c.width;
    }
  }
}

// intro-run writing a video of a few seconds with its standard error on a terminal 30 columns
// wide: it draws its progress, and every line it draws fits.
TEST(ProgressLineTest, OnANarrowTerminalEachRedrawStaysOnItsLine) {
  const std::string folder = testing::TempDir() + "progress-" + std::to_string(getpid());
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  struct winsize size {};
  size.ws_col = 30;
  size.ws_row = 24;
  int terminal = -1;
  const pid_t child = forkpty(&terminal, nullptr, nullptr, &size);
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    const std::string video = folder + "/v.mp4";
    execl(INTRO_RUN, INTRO_RUN, "--frames", "1000", "--to", "1000", "--video", video.c_str(),
          nullptr);
    _exit(127);
  }
  std::string shown;
  char bytes[4096];
  for (;;) {
    const ssize_t n = read(terminal, bytes, sizeof bytes);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // EIO once the child has gone
    shown.append(bytes, size_t(n));
  }
  close(terminal);
  int status = 0;
  waitpid(child, &status, 0);
  std::remove((folder + "/v.mp4").c_str());
  rmdir(folder.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown;
  int redraws = 0;
  size_t start = 0;
  while (start < shown.size()) {
    size_t end = shown.find_first_of("\r\n", start);
    if (end == std::string::npos) end = shown.size();
    std::string line = shown.substr(start, end - start);
    if (const size_t clear = line.find("\033[K"); clear != std::string::npos) {
      line.erase(clear);
      ++redraws;
    }
    EXPECT_LT(line.size(), 30u) << "\"" << line << "\"";
    start = end + 1;
  }
  EXPECT_GT(redraws, 0) << shown;
}

}  // namespace
