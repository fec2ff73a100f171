#include "apps/web/page_run.h"

#include <algorithm>

#include "apps/web/dom_keys.h"
#include "apps/web/page_bridge.h"
#include "pc/fault.h"
#include "pc/host_attachment.h"
#include "pc/native_runner.h"

namespace web {

namespace {

// The longest a run keeps the browser's thread: then it shows where it is and lets the page
// breathe (paint, take keys), whether it is scripted or live and behind the wall.
constexpr double kLongestHoldMs = 30;

}  // namespace

PageRun::PageRun(std::optional<tester::Scenario> script, void (*program)())
    : script_(std::move(script)), program_(program) {}

void PageRun::RunProgram() {
  pc::NativeRunner(machine_).Run(program_);
}

void PageRun::Run() {
  ReportRunStarted();
  tester::ScenarioResult result;
  try {
    result = script_ ? RunScripted() : RunLive();
  } catch (const pc::RunFault& fault) {
    ReportError((std::string("The run failed: ") + fault.what()).c_str(), true);
    return;
  }
  passes_ = result.passes;
  // A run stopped by ?frames shows the picture of its last pass, as intro-run --png gives it;
  // an ended one shows the screen as the program left it.
  if (result.exit_code) Keep(machine_.Picture());
  ShowLatest();
  ReportState(passes_, result.video_mode, result.exit_code ? *result.exit_code : -1,
              result.ended.c_str());
  if (result.exit_code) ReportEnd(*result.exit_code, result.teletype.c_str());
}

tester::ScenarioResult PageRun::RunLive() {
  const pc::HostAttachment attachment(machine_, this, this);
  // The page's keys go to this run for as long as it runs.
  struct LiveRun {
    explicit LiveRun(PageRun* run) { live_run_ = run; }
    ~LiveRun() { live_run_ = nullptr; }
  } live_run{this};
  last_yield_ = WallMilliseconds();
  RunProgram();
  tester::ScenarioResult result;
  result.exit_code = machine_.exit_code();
  result.ended = tester::EndOf(result.exit_code, pass_counter_.key_taken(), ctrl_break_seen_);
  result.passes = passes_;
  result.video_mode = machine_.video_mode();
  result.teletype = machine_.teletype();
  return result;
}

tester::ScenarioResult PageRun::RunScripted() {
  tester::Scenario scenario = *script_;
  scenario.wants_picture = [](int) { return true; };
  scenario.picture_taken = [this](int pass, const pc::Picture& frame) {
    PictureTaken(pass, frame);
  };
  last_yield_ = WallMilliseconds();
  return tester::RunScenario(scenario, machine_, [this] { RunProgram(); });
}

void PageRun::ServiceCalled(uint8_t number, const pc::Registers& regs) {
  if (pass_counter_.ServiceCalled(number, regs) != tester::PassCounter::Call::kPoll) return;
  passes_ = pass_counter_.pass();
  pass_counter_.EndPass();
}

uint32_t* PageRun::ScreenBuffer(int width, int height) {
  if (width != width_ || height != height_) {
    width_ = width;
    height_ = height;
    rgba_.assign(size_t(width) * size_t(height), 0);
  }
  return rgba_.data();
}

// The rows changed since the canvas was last drawn on: the browser then composites no more
// than the band from the first of them to the last.
void PageRun::FrameScanned(const pc::ScannedFrame& frame) {
  const std::vector<int>& rows = *frame.changed_rows;
  if (rows.empty()) return;
  changed_from_ = std::min(changed_from_, rows.front());
  changed_to_ = std::max(changed_to_, rows.back() + 1);
}

// Until the wall clock reaches the emulated clock, the page waits for animation frames.
void PageRun::WaitForWall(pc::Nanoseconds) {
  Yield();
}

// Each frame, due or late, goes on the canvas, which the browser paints when it next has the
// thread. A run behind the wall never waits for it, so it hands the thread back here.
void PageRun::FrameDue() {
  ShowLatest();
  ReportRunning();
  if (WallMilliseconds() - last_yield_ >= kLongestHoldMs) Yield();
}

void PageRun::Yield() {
  AwaitAnimationFrame();
  last_yield_ = WallMilliseconds();
}

void PageRun::PictureTaken(int pass, const pc::Picture& frame) {
  passes_ = pass;
  // A scripted run goes as fast as it can: it shows a picture now and then, and its last.
  if (pass == script_->last_pass) return Keep(frame);
  if (WallMilliseconds() - last_yield_ < kLongestHoldMs) return;
  Keep(frame);
  ShowLatest();
  ReportRunning();
  Yield();
}

void PageRun::Keep(const pc::Picture& frame) {
  ScreenBuffer(frame.width, frame.height);
  std::transform(frame.rgb.begin(), frame.rgb.end(), rgba_.begin(),
                 [](uint32_t rgb) { return pc::kRgbaBytes.FromRgb(rgb); });
  changed_from_ = 0;
  changed_to_ = height_;
}

void PageRun::ShowLatest() {
  if (changed_from_ >= changed_to_) return;
  ShowPicture(rgba_.data(), width_, height_, changed_from_, changed_to_ - changed_from_);
  changed_from_ = height_;
  changed_to_ = 0;
}

void PageRun::ReportRunning() {
  ReportState(passes_, machine_.video_mode(), -1, nullptr);
}

void PageRun::StopLiveRun() {
  if (live_run_) live_run_->machine_.RequestStop();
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
  if (action.kind == keyboard::KeyAction::Kind::kCtrlBreak)
    machine_.PressCtrlBreak();
  else
    machine_.PressKey(action.entry);
}

}  // namespace web
