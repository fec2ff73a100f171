// One run of the intro on the page, from its start to its end, and what the page sees of it.
//
// The browser's thread cannot block, so the page runs the program a piece at a time (its
// start, then its passes, then its end: intro/intro.h), from one animation frame to the next:
// each frame runs the passes that are due, a few at most and for a few milliseconds at most,
// and then hands the thread back.
//
// Live (no script): the page is the emulated PC's host (pc/host.h): every frame the VGA scans
// is scanned into the page's picture, whatever the program does, in the canvas's pixel format,
// and put on the canvas once the animation frame's passes have run; the emulated clock is held
// to the browser's by running a pass only when the wall has caught up with it; keys typed on
// the page reach the BIOS buffer.
//
// Scripted (?frames, ?key, ?break in the address): the tester's scenario (tester/scenario.h),
// on virtual time as fast as the browser goes, showing a picture each animation frame; the
// canvas ends with the picture that `intro-run --png` gives for the last pass.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "keyboard/key_actions.h"
#include "pc/host.h"
#include "pc/machine.h"
#include "pc/native_runner.h"
#include "pc/wall_pacer.h"
#include "tester/pass_counter.h"
#include "tester/scenario.h"

namespace web {

class PageRun : public pc::Host, public pc::MachineObserver {
 public:
  // The longest a frame's passes keep the browser's thread, give or take one pass.
  static constexpr double kLongestHoldMs = 20;
  // The most passes a live run catches up on in one animation frame.
  static constexpr int kMostPassesAFrame = 4;

  // `script` is none for a live run.
  PageRun(std::optional<tester::Scenario> script, pc::SteppedProgram program);
  ~PageRun() override;
  PageRun(const PageRun&) = delete;
  PageRun& operator=(const PageRun&) = delete;

  // Runs what is due at this animation frame and shows it: true while the run goes on; once
  // it has ended (or failed), it has told the page how.
  bool Frame();

  // Ends the live run, if one is running, at its next animation frame, with no end screen.
  static void StopLiveRun();

  // What a key going down on the page does, for the page: kNothing, or kBiosKey and
  // kCtrlBreak when the intro took it, or kToggleFullScreen.
  static keyboard::KeyAction::Kind KeyDown(std::string_view code, std::string_view key,
                                           keyboard::Modifiers modifiers);

  // The live run's host: it paces itself, a pass at a time, so the machine never waits.
  pc::PixelFormat pixel_format() const override { return pc::kRgbaBytes; }
  uint32_t* ScreenBuffer(int width, int height) override;
  void FrameScanned(const pc::ScannedFrame& frame) override;

  // The live run's passes.
  void PortRead(uint16_t port) override { pass_counter_.PortRead(port); }
  void ServiceCalled(uint8_t number, const pc::Registers& regs) override;
  void CtrlBreakFinished() override { ctrl_break_seen_ = true; }

 private:
  // Runs the next piece of the program: true when the program has ended.
  bool RunNextPiece();
  // Whether another pass may run in this animation frame, which began at `began`.
  bool PassDue(int passes_run, double began);
  void Finish();
  void PictureTaken(int pass, const pc::Picture& frame);
  // Makes the page's picture `frame`, all of it to be shown again.
  void Keep(const pc::Picture& frame);
  void ShowLatest();
  void ReportRunning();
  void TakeKey(const keyboard::KeyAction& action);

  static inline PageRun* live_run_ = nullptr;

  std::optional<tester::Scenario> script_;
  pc::SteppedProgram program_;
  pc::Machine machine_;
  pc::NativeRunner runner_{machine_};
  pc::WallPacer pacer_;
  std::unique_ptr<tester::ScenarioRun> scenario_run_;
  std::unique_ptr<pc::HostAttachment> attachment_;
  enum class Stage { kStart, kPasses, kEnd, kOver } stage_ = Stage::kStart;
  bool stop_requested_ = false;
  // Live: the first animation frame shows the first pass's picture, which the VGA scans while
  // the next pass waits for the retrace; the wall's clock starts once it is shown.
  bool first_frame_ = true;
  bool first_picture_scanned_ = false;
  int passes_done_ = 0;
  tester::PassCounter pass_counter_;
  int passes_ = 0;
  bool ctrl_break_seen_ = false;
  bool keep_next_picture_ = true;  // scripted: the next picture goes on the canvas
  // The latest picture, as the canvas takes it, and its rows changed since it was last put
  // on the canvas (from, to: none when from >= to).
  std::vector<uint32_t> rgba_;
  int width_ = 0;
  int height_ = 0;
  int changed_from_ = 0;
  int changed_to_ = 0;
};

}  // namespace web
