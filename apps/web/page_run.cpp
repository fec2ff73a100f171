#include "apps/web/page_run.h"

#include <algorithm>
#include <limits>

#include "apps/web/dom_keys.h"
#include "apps/web/page_bridge.h"
#include "intro/intro.h"
#include "pc/fault.h"
#include "pc/native_runner.h"

namespace web {

namespace {

// A live run behind the wall clock by more than this (the page was hidden, and the browser
// gave it no animation frames) goes on from the present instead of racing to catch up.
constexpr double kMaxLagMs = 100;
// A scripted run shows where it is and lets the page breathe this often.
constexpr double kScriptedBurstMs = 30;

// 0xRRGGBB as the canvas stores it: the bytes red, green, blue, 255 in memory order.
uint32_t CanvasPixel(uint32_t rgb) {
  return 0xFF000000u | (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16;
}

}  // namespace

PageRun::PageRun(std::optional<tester::Scenario> script) : script_(std::move(script)) {}

void PageRun::Run() {
  tester::Scenario scenario = script_.value_or(tester::Scenario{});
  if (!script_) scenario.frames = std::numeric_limits<int>::max();
  scenario.wants_picture = [](int) { return true; };
  scenario.picture_taken = [this](int pass, const pc::Frame& frame) { PictureTaken(pass, frame); };
  if (!script_) {
    live_run_ = this;
    // The intro reads a key only once one is waiting; should it wait anyway, it sleeps.
    machine_.bios().SetKeyWait([] {
      AwaitAnimationFrame();
      return true;
    });
  }
  struct LiveRunEnd {
    ~LiveRunEnd() { live_run_ = nullptr; }
  } live_run_end;

  last_yield_ = WallMilliseconds();
  tester::ScenarioResult result;
  try {
    result = tester::RunScenario(scenario, machine_,
                                 [this] { pc::NativeRunner(machine_).Run([] { StartIntro(); }); });
  } catch (const pc::RunFault& fault) {
    ReportError((std::string("The run failed: ") + fault.what()).c_str(), true);
    return;
  }
  passes_ = result.passes;
  // A run stopped by ?frames shows the picture of its last pass, as intro-run --png gives it;
  // an ended one shows the screen as the program left it.
  if (result.exit_code) Keep(machine_.vga().Picture());
  ShowLatest();
  ReportState(passes_, result.video_mode, result.exit_code ? *result.exit_code : -1,
              result.ended.c_str());
  if (result.exit_code) ReportEnd(*result.exit_code, result.teletype.c_str());
}

void PageRun::PictureTaken(int pass, const pc::Frame& frame) {
  passes_ = pass;
  if (!script_) {
    WaitForWallClock();
    Keep(frame);
    return;
  }
  // A scripted run goes as fast as it can: it shows a picture now and then, and its last.
  if (pass == script_->frames) return Keep(frame);
  if (WallMilliseconds() - last_yield_ < kScriptedBurstMs) return;
  Keep(frame);
  ShowLatest();
  ReportRunning();
  AwaitAnimationFrame();
  last_yield_ = WallMilliseconds();
}

// The picture just scanned out is due when the wall clock reaches the emulated clock; until
// then each animation frame shows the one before it.
void PageRun::WaitForWallClock() {
  const double scanned_at = double(machine_.clock().Now()) / 1e6;
  // The first picture is shown at once, as if the PC had been switched on before the page
  // came: its start-up, a black screen, need not keep the page waiting.
  if (!on_wall_clock_) {
    on_wall_clock_ = true;
    origin_ = WallMilliseconds() - scanned_at;
    return;
  }
  for (;;) {
    const double lead = scanned_at - (WallMilliseconds() - origin_);
    if (lead <= 0) {
      if (lead < -kMaxLagMs) origin_ -= lead;  // skip the lost time
      return;
    }
    ShowLatest();
    ReportRunning();
    AwaitAnimationFrame();
  }
}

// Only the rows that differ from the picture on the canvas are put there again: the browser
// then composites no more than the band from the first of them to the last, and in the intro
// most rows stay the same from one frame to the next.
void PageRun::Keep(const pc::Frame& frame) {
  if (frame.width != width_ || frame.height != height_) {
    width_ = frame.width;
    height_ = frame.height;
    rgba_.assign(frame.rgb.size(), 0);
    changed_from_ = 0;
    changed_to_ = height_;
  }
  // The size in locals: the compiler cannot tell that the pixels stored here never change the
  // members, and with them as the loop's bound it would do one pixel at a time.
  const size_t width = size_t(width_);
  for (int y = 0; y < height_; ++y) {
    const uint32_t* rgb = &frame.rgb[size_t(y) * width];
    uint32_t* shown = &rgba_[size_t(y) * width];
    // One pass with no early exit, which the compiler does many pixels at a time.
    uint32_t differing = 0;
    for (size_t x = 0; x < width; ++x) {
      const uint32_t pixel = CanvasPixel(rgb[x]);
      differing |= pixel ^ shown[x];
      shown[x] = pixel;
    }
    if (differing == 0) continue;
    changed_from_ = std::min(changed_from_, y);
    changed_to_ = std::max(changed_to_, y + 1);
  }
}

void PageRun::ShowLatest() {
  if (changed_from_ >= changed_to_) return;
  ShowPicture(rgba_.data(), width_, height_, changed_from_, changed_to_ - changed_from_);
  changed_from_ = height_;
  changed_to_ = 0;
}

void PageRun::ReportRunning() {
  ReportState(passes_, machine_.vga().mode(), -1, nullptr);
}

keyboard::KeyAction::Kind PageRun::KeyDown(std::string_view code, std::string_view key,
                                           keyboard::Modifiers modifiers) {
  using Kind = keyboard::KeyAction::Kind;
  const keyboard::KeyAction action = ActionForDomKey(code, key, modifiers);
  if (action.kind == Kind::kToggleFullScreen) return action.kind;
  if (!live_run_ || action.kind == Kind::kNothing) return Kind::kNothing;
  live_run_->TakeKey(action);
  return action.kind;
}

void PageRun::TakeKey(const keyboard::KeyAction& action) {
  if (action.kind == keyboard::KeyAction::Kind::kCtrlBreak) {
    machine_.RequestCtrlBreak();
  } else {
    machine_.keyboard().Push(action.entry);
  }
}

}  // namespace web
