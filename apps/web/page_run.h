// One run of the intro on the page, from its start to its end, and what the page sees of it.
//
// Live (no script): the emulated PC runs on the browser's clock at its own 70.09 frames a
// second, and each animation frame of the browser shows the latest picture scanned out by
// then; keys typed on the page reach the BIOS buffer. The emulated clock itself is virtual and
// held to the wall here, since the page has no thread to sleep: where it runs ahead, the run
// waits for the next animation frame.
//
// Scripted (?frames, ?key, ?break in the address): intro-run's scenario, on virtual time as
// fast as the browser goes, showing a picture now and then; the canvas ends with the picture
// that `intro-run --png` gives for the last pass.
//
// Either way the run is a scenario of the tester's (tester/scenario.h): it counts the passes,
// and its picture after every pass is what the canvas shows.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "apps/keyboard/key_actions.h"
#include "pc/frame.h"
#include "pc/machine.h"
#include "tester/scenario.h"

namespace web {

class PageRun {
 public:
  // `script` is none for a live run.
  explicit PageRun(std::optional<tester::Scenario> script);
  PageRun(const PageRun&) = delete;
  PageRun& operator=(const PageRun&) = delete;

  // Runs the intro to its end and tells the page how it ended.
  void Run();

  // What a key going down on the page does, for the page: kNothing, or kBiosKey and
  // kCtrlBreak when the intro took it, or kToggleFullScreen.
  static keyboard::KeyAction::Kind KeyDown(std::string_view code, std::string_view key,
                                           keyboard::Modifiers modifiers);

 private:
  void PictureTaken(int pass, const pc::Frame& frame);
  void WaitForWallClock();
  void Keep(const pc::Frame& frame);
  void ShowLatest();
  void ReportRunning();
  void TakeKey(const keyboard::KeyAction& action);

  static inline PageRun* live_run_ = nullptr;

  std::optional<tester::Scenario> script_;
  pc::Machine machine_;
  int passes_ = 0;
  // The latest picture, as the canvas takes it, and its rows changed since it was last put
  // on the canvas (from, to: none when from >= to).
  std::vector<uint32_t> rgba_;
  int width_ = 0;
  int height_ = 0;
  int changed_from_ = 0;
  int changed_to_ = 0;
  // Wall time (ms) at which the emulated clock was at 0, from the first picture on; moved on
  // after a stall.
  bool on_wall_clock_ = false;
  double origin_ = 0;
  double last_yield_ = 0;
};

}  // namespace web
