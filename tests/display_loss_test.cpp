// The intro's window on an X server of the test's own (Xvfb), lost while the intro runs: the
// server ends, another client destroys the window, or the client is killed (as xkill does).
// Each ends the intro with one line on standard error and status 1.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "tests/support/subprocess.h"

// Last: Xlib's macros (None, Bool) would rename what the headers above declare.
#include <X11/Xlib.h>

namespace {

using namespace std::chrono_literals;

// Xvfb on a display number that it picks itself; none where Xvfb is not installed.
class OwnXServer {
 public:
  OwnXServer() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      freopen("/dev/null", "w", stderr);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24", "-nolisten",
             "tcp", nullptr);
      _exit(127);
    }
    close(fds[1]);
    // Xvfb writes the number, then a line feed, and dies if the pipe is closed in between.
    std::string number;
    char c;
    while (pid_ > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  ~OwnXServer() { Stop(); }

  const std::string& display() const { return display_; }
  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// The first top-level window shown on `display`, waited for up to 30 s.
std::optional<Window> ShownWindow(Display* display) {
  for (auto deadline = std::chrono::steady_clock::now() + 30s;
       std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(50ms)) {
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
      continue;
    std::optional<Window> shown;
    for (unsigned i = 0; i < count && !shown; ++i) {
      XWindowAttributes attributes;
      if (XGetWindowAttributes(display, children[i], &attributes) &&
          attributes.map_state == IsViewable)
        shown = children[i];
    }
    if (children) XFree(children);
    if (shown) return shown;
  }
  return std::nullopt;
}

enum class Loss { kServerEnds, kWindowDestroyed, kClientKilled };

struct LossCase {
  Loss loss;
  const char* line;  // the start of the one line the intro prints
};

TEST(IntroProgramTest, ALostDisplayEndsItInOneLineWithStatus1) {
  const LossCase cases[] = {
      {Loss::kServerEnds, "intro: the display went away\n"},
      {Loss::kWindowDestroyed, "intro: the window went away ("},
      {Loss::kClientKilled, "intro: the display went away\n"},
  };
  for (const LossCase& c : cases) {
    SCOPED_TRACE(int(c.loss));
    OwnXServer server;
    if (server.display().empty()) GTEST_SKIP() << "Xvfb is not installed";
    std::thread loser([&] {
      Display* display = XOpenDisplay(server.display().c_str());
      ASSERT_NE(display, nullptr);
      const auto window = ShownWindow(display);
      EXPECT_TRUE(window) << "the intro showed no window";
      std::this_thread::sleep_for(300ms);  // the intro is drawing
      if (window && c.loss == Loss::kWindowDestroyed) XDestroyWindow(display, *window);
      if (window && c.loss == Loss::kClientKilled) XKillClient(display, *window);
      XCloseDisplay(display);
      if (c.loss == Loss::kServerEnds) server.Stop();
    });
    const auto end =
        testing_support::RunProcess({"/usr/bin/env", "-u", "SDL_VIDEODRIVER", "-u",
                                     "WAYLAND_DISPLAY", "DISPLAY=" + server.display(), INTRO},
                                    60s);
    loser.join();
    EXPECT_FALSE(end.timed_out);
    EXPECT_EQ(end.exit_status, 1) << end.err;
    EXPECT_EQ(end.err.rfind(c.line, 0), 0u) << end.err;
    EXPECT_EQ(std::count(end.err.begin(), end.err.end(), '\n'), 1) << end.err;
  }
}

}  // namespace
