// The web page's run (apps/web/page_run.h) on the host, with a page of the test's own that
// calls it at each of its animation frames, as the browser does: however slow the device and
// however long the script, no frame keeps the thread for long, since a page that kept it
// would stall the tab, keys and all; and a live run still puts its frames on the canvas.
// The page's wall is the test's own clock, which the test's frames and the device's costs
// move, so that a loaded machine changes nothing of what the run decides.
#include "apps/web/page_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "apps/web/page_bridge.h"
#include "intro/intro.h"
#include "tests/fixtures/retrace_waiter.h"

namespace {

// What the page saw of the run.
struct PageSeen {
  int pictures = 0;
  bool lit_pixel_shown = false;  // anything but black
  int passes = 0;
  std::vector<std::string> errors;
} seen;

// The browser's animation frames, at 60 a second.
constexpr double kDisplayFrameMs = 1000.0 / 60;

// The page's wall, in milliseconds. Each reading moves it on a little, as work does between
// two readings of a real clock: a scripted run that reads it at every pass sees time pass.
double wall_ms = 0;
constexpr double kReadingMs = 0.1;
// What a pass of the device costs besides its wait (RetraceWaiter's frame cost).
double pass_cost_ms = 0;
void SpendPassCost() {
  wall_ms += pass_cost_ms;
}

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
  return wall_ms += kReadingMs;
}

}  // namespace web

namespace {

struct FramesSeen {
  int frames = 0;
  double longest_ms = 0;
};

// Calls the run at each animation frame until it ends, or for `most_frames`.
FramesSeen RunFrames(web::PageRun& run, int most_frames) {
  FramesSeen frames;
  for (bool going = true; going && frames.frames < most_frames; ++frames.frames) {
    const double start = wall_ms;
    going = run.Frame();
    frames.longest_ms = std::max(frames.longest_ms, wall_ms - start);
    wall_ms = (std::floor(wall_ms / kDisplayFrameMs) + 1) * kDisplayFrameMs;  // the next frame
  }
  return frames;
}

constexpr double kLongestHoldMs = 50;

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
    pass_cost_ms = device.frame_cost_ms;
    retrace_waiter_frame_cost = SpendPassCost;
    web::PageRun run(std::nullopt, kSteppedRetraceWaiter);
    const FramesSeen frames = RunFrames(run, 1000);
    EXPECT_EQ(seen.errors, std::vector<std::string>{});
    // The 70 frames, each brighter than the last, reach the canvas as they are due: most of
    // them, however slow the device; a fast one takes about a second for them, as the PC.
    EXPECT_GE(seen.pictures, 35);
    if (device.frame_cost_ms == 0) {
      EXPECT_GE(frames.frames, 55);
    }
    EXPECT_LT(frames.longest_ms, kLongestHoldMs) << "held for " << frames.longest_ms << " ms";
  }
  retrace_waiter_frame_cost = nullptr;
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
  EXPECT_LT(frames.longest_ms, kLongestHoldMs) << "held for " << frames.longest_ms << " ms";
}

}  // namespace
