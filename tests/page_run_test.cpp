// The web page's run (apps/web/page_run.h) on the host, with a page of the test's own that
// calls it at each of its animation frames, as the browser does: however slow the device and
// however long the script, no frame keeps the thread for long, since a page that kept it
// would stall the tab, keys and all; and a live run still puts its frames on the canvas.
#include "apps/web/page_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "apps/web/page_bridge.h"
#include "intro/intro.h"
#include "tests/fixtures/retrace_waiter.h"

namespace {

using WallClock = std::chrono::steady_clock;

// What the page saw of the run.
struct PageSeen {
  int pictures = 0;
  bool lit_pixel_shown = false;  // anything but black
  int passes = 0;
  std::vector<std::string> errors;
} seen;

// The browser's animation frames, at 60 a second.
constexpr auto kDisplayFrame = std::chrono::microseconds(16'667);

}  // namespace

namespace web {

void ShowPicture(const uint32_t* rgba, int width, int height, int, int) {
  ++seen.pictures;
  const uint32_t black = pc::kRgbaBytes.FromRgb(0);
  seen.lit_pixel_shown |= std::any_of(rgba, rgba + size_t(width) * size_t(height),
                                      [black](uint32_t pixel) { return pixel != black; });
}
void ReportRunStarted() {}
void ReportState(int passes, int, int, const char*) {
  seen.passes = passes;
}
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

}  // namespace web

namespace {

struct FramesSeen {
  int frames = 0;
  WallClock::duration longest{};
};

// Calls the run at each animation frame until it ends, or for `most_frames`.
FramesSeen RunFrames(web::PageRun& run, int most_frames) {
  FramesSeen frames;
  for (bool going = true; going && frames.frames < most_frames; ++frames.frames) {
    const auto start = WallClock::now();
    going = run.Frame();
    frames.longest = std::max(frames.longest, WallClock::now() - start);
    std::this_thread::sleep_until(start - start.time_since_epoch() % kDisplayFrame + kDisplayFrame);
  }
  return frames;
}

constexpr auto kLongestHold = std::chrono::milliseconds(50);

TEST(PageRunTest, ALiveRunShowsItsFramesAndHandsTheThreadBackWhetherItKeepsUpOrNot) {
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
    web::PageRun run(std::nullopt, kSteppedRetraceWaiter);
    const FramesSeen frames = RunFrames(run, 1000);
    EXPECT_EQ(seen.errors, std::vector<std::string>{});
    // The 70 frames, each brighter than the last, reach the canvas as they are due: most of
    // them, however slow the device; a fast one takes about a second for them, as the PC.
    EXPECT_GE(seen.pictures, 35);
    if (device.frame_cost_ms == 0) {
      EXPECT_GE(frames.frames, 55);
    }
    EXPECT_LT(frames.longest, kLongestHold)
        << "held for " << std::chrono::duration<double, std::milli>(frames.longest).count()
        << " ms";
  }
  retrace_waiter_frame_cost_ms = 0;
}

const pc::SteppedProgram kIntro = {[] {
                                     StartUp();
                                     PrepareIntro();
                                   },
                                   RunPass, EndIntro};

// The first pass's bars are scanned out while the second waits for the retrace: the page runs
// both at once rather than show a black screen for a frame.
TEST(PageRunTest, ALiveRunShowsTheFirstPassesBarsInItsFirstFrame) {
  seen = {};
  web::PageRun run(std::nullopt, kIntro);
  EXPECT_TRUE(run.Frame());
  EXPECT_EQ(seen.pictures, 1);
  EXPECT_TRUE(seen.lit_pixel_shown);
  EXPECT_EQ(seen.passes, 2);
}

TEST(PageRunTest, AScriptedRunGoesAsFastAsItMayButHandsTheThreadBackEachFrame) {
  seen = {};
  tester::Scenario script;
  script.last_pass = 100'000;
  web::PageRun run(script, kIntro);
  const FramesSeen frames = RunFrames(run, 20);
  EXPECT_EQ(frames.frames, 20);  // still going
  EXPECT_EQ(seen.errors, std::vector<std::string>{});
  // Far more than a pass a frame, and a picture each frame.
  EXPECT_GT(seen.passes, 20 * 4);
  EXPECT_GE(seen.pictures, 20);
  EXPECT_LT(frames.longest, kLongestHold)
      << "held for " << std::chrono::duration<double, std::milli>(frames.longest).count() << " ms";
}

}  // namespace
