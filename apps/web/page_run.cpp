#include "apps/web/page_run.h"

#include <algorithm>
#include <utility>

#include "apps/web/dom_keys.h"
#include "apps/web/page_bridge.h"
#include "pc/fault.h"
#include "pc/host_attachment.h"

namespace web {

namespace {
// The page's wall, which both bounds how long a frame keeps the thread and paces the run.
pc::Nanoseconds NanosecondsOf(double wall_ms) {
  return pc::Nanoseconds(wall_ms * 1e6);
}
}  // namespace

PageRun::PageRun(std::optional<tester::Scenario> script, pc::SteppedProgram program)
    : script_(std::move(script)), program_(program) {
  ReportRunStarted();
  if (script_) {
    // A scripted run goes as fast as it can: it shows a picture each animation frame, and
    // its last.
    script_->wants_picture = [](int) { return true; };
    script_->picture_taken = [this](int pass, const pc::Picture& frame) {
      PictureTaken(pass, frame);
    };
    scenario_run_ = std::make_unique<tester::ScenarioRun>(*script_, machine_);
  } else {
    attachment_ = std::make_unique<pc::HostAttachment>(machine_, this, this);
    // The page's keys go to this run for as long as it runs.
    live_run_ = this;
  }
}

PageRun::~PageRun() {
  if (live_run_ == this) live_run_ = nullptr;
}

bool PageRun::Frame() {
  if (stage_ == Stage::kOver) return false;
  const double began = WallMilliseconds();
  try {
    if (stop_requested_) {
      Finish();
      return false;
    }
    for (int passes_run = 0; stage_ != Stage::kOver;) {
      if (stage_ == Stage::kPasses && !PassDue(passes_run++, began)) break;
      if (RunNextPiece()) Finish();
    }
  } catch (const pc::RunFault& fault) {
    stage_ = Stage::kOver;
    scenario_run_.reset();
    attachment_.reset();
    live_run_ = nullptr;
    ReportError((std::string("The run failed: ") + fault.what()).c_str(), true);
    return false;
  }
  if (stage_ == Stage::kOver) return false;
  ShowLatest();
  ReportRunning();
  keep_next_picture_ = true;
  if (std::exchange(first_frame_, false))
    pacer_.Lead(machine_.clock().Now(), NanosecondsOf(WallMilliseconds()));
  return true;
}

bool PageRun::RunNextPiece() {
  switch (stage_) {
    case Stage::kStart:
      stage_ = Stage::kPasses;
      return runner_.RunPiece(program_.start);
    case Stage::kPasses: {
      bool last = false;
      const bool ended = runner_.RunPiece([&] { last = program_.pass(); });
      ++passes_done_;
      if (last) stage_ = Stage::kEnd;
      return ended;
    }
    case Stage::kEnd:
      if (!runner_.RunPiece(program_.end))
        throw pc::RunFault("the program returned without ending through DOS");
      return true;
    case Stage::kOver:
      break;
  }
  return true;
}

// The first pass of a frame always runs; then a scripted run goes on for as long as it may
// keep the thread, and a live one while the wall has caught up with the emulated clock (in
// its first frame, until the first pass's picture is in).
bool PageRun::PassDue(int passes_run, double began) {
  const double wall_ms = WallMilliseconds();
  if (passes_run > 0 && wall_ms - began >= kLongestHoldMs) return false;
  if (script_) return true;
  if (passes_run >= kMostPassesAFrame) return false;
  if (first_frame_) return !first_picture_scanned_;
  return pacer_.Lead(machine_.clock().Now(), NanosecondsOf(wall_ms)) <= 0;
}

void PageRun::Finish() {
  stage_ = Stage::kOver;
  tester::ScenarioResult result;
  if (scenario_run_) {
    result = scenario_run_->Finish();
    scenario_run_.reset();
  } else {
    attachment_.reset();
    live_run_ = nullptr;
    result.exit_code = machine_.exit_code();
    result.ended = tester::EndOf(result.exit_code, pass_counter_.key_taken(), ctrl_break_seen_);
    result.passes = passes_;
    result.video_mode = machine_.video_mode();
    result.teletype = machine_.teletype();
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
  if (passes_done_ > 0) first_picture_scanned_ = true;
  const std::vector<int>& rows = *frame.changed_rows;
  if (rows.empty()) return;
  changed_from_ = std::min(changed_from_, rows.front());
  changed_to_ = std::max(changed_to_, rows.back() + 1);
}

void PageRun::PictureTaken(int pass, const pc::Picture& frame) {
  passes_ = pass;
  if (pass != script_->last_pass && !keep_next_picture_) return;
  keep_next_picture_ = false;
  Keep(frame);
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
  if (live_run_) live_run_->stop_requested_ = true;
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
