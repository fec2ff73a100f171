// The web page's run (apps/web/page_run.h) on the host, with a page of the test's own: live on
// a device slower than the PC, the run is behind the wall and never waits for it, and still
// puts its frames on the canvas and hands the browser its thread now and then, as on a device
// that keeps up; a page that kept the thread would stall the tab, keys and all.
#include "apps/web/page_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "apps/web/page_bridge.h"
#include "tests/fixtures/retrace_waiter.h"

namespace {

using WallClock = std::chrono::steady_clock;

// What the page saw of the run.
struct PageSeen {
  std::vector<WallClock::time_point> thread_handed_back;
  int pictures = 0;
  std::vector<std::string> errors;
} seen;

// The browser's animation frames, at 60 a second.
constexpr auto kDisplayFrame = std::chrono::microseconds(16'667);

}  // namespace

namespace web {

void ShowPicture(const uint32_t*, int, int, int, int) {
  ++seen.pictures;
}
void ReportRunStarted() {}
void ReportState(int, int, int, const char*) {}
void ReportEnd(int, const char*) {}
void ReportError(const char* message, bool) {
  seen.errors.push_back(message);
}
std::optional<std::string> PageMessage() {
  return std::nullopt;
}
std::vector<std::pair<std::string, std::string>> AddressParameters() {
  return {};
}
double WallMilliseconds() {
  return std::chrono::duration<double, std::milli>(WallClock::now().time_since_epoch()).count();
}
void AwaitAnimationFrame() {
  const auto now = WallClock::now();
  seen.thread_handed_back.push_back(now);
  std::this_thread::sleep_until(now - now.time_since_epoch() % kDisplayFrame + kDisplayFrame);
}
void AwaitRestart() {}

}  // namespace web

namespace {

TEST(PageRunTest, ALiveRunShowsItsFramesAndLetsThePageBreatheWhetherItKeepsUpOrNot) {
  struct Device {
    const char* name;
    int frame_cost_ms;
  };
  // A frame of the PC lasts 14.3 ms: the first device keeps up and waits for the wall, the
  // second falls behind it at once.
  for (const Device device : {Device{"fast", 0}, Device{"slower than the PC", 20}}) {
    SCOPED_TRACE(device.name);
    seen = {};
    retrace_waiter_frame_cost_ms = device.frame_cost_ms;
    const auto start = WallClock::now();
    web::PageRun(std::nullopt, RetraceWaiter).Run();
    const auto end = WallClock::now();
    EXPECT_EQ(seen.errors, std::vector<std::string>{});
    // The 70 frames, each brighter than the last, reach the canvas as they are due: most of
    // them, however slow the device.
    EXPECT_GE(seen.pictures, 35);
    // The thread goes back to the browser at least every few of the device's frames.
    std::vector<WallClock::time_point> moments = {start};
    moments.insert(moments.end(), seen.thread_handed_back.begin(), seen.thread_handed_back.end());
    moments.push_back(end);
    WallClock::duration longest{};
    for (size_t i = 1; i < moments.size(); ++i)
      longest = std::max(longest, moments[i] - moments[i - 1]);
    EXPECT_LT(longest, std::chrono::milliseconds(150))
        << "held for " << std::chrono::duration<double, std::milli>(longest).count() << " ms";
  }
  retrace_waiter_frame_cost_ms = 0;
}

}  // namespace
