// One run of the intro on the page, from its start to its end, and what the page sees of it.
//
// Live (no script): the page is the emulated PC's host (pc/host.h): every frame the VGA scans
// is scanned into the page's picture, whatever the program does, in the canvas's pixel format,
// and put on the canvas when it is due; the emulated clock is held to the browser's, the page
// waiting for animation frames where it runs ahead, and handing the browser its thread now and
// then where it falls behind (a device slower than the PC); keys typed on the page reach the
// BIOS buffer.
//
// Scripted (?frames, ?key, ?break in the address): the tester's scenario (tester/scenario.h),
// on virtual time as fast as the browser goes, showing a picture now and then; the canvas ends
// with the picture that `intro-run --png` gives for the last pass.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "keyboard/key_actions.h"
#include "pc/host.h"
#include "pc/machine.h"
#include "tester/pass_counter.h"
#include "tester/scenario.h"

namespace web {

class PageRun : public pc::Host, public pc::MachineObserver {
 public:
  // `script` is none for a live run; `program` is the program to run, built for the host.
  PageRun(std::optional<tester::Scenario> script, void (*program)());
  PageRun(const PageRun&) = delete;
  PageRun& operator=(const PageRun&) = delete;

  // Runs the intro to its end and tells the page how it ended.
  void Run();

  // Ends the live run, if one is running, at the program's next BIOS or DOS call.
  static void StopLiveRun();

  // What a key going down on the page does, for the page: kNothing, or kBiosKey and
  // kCtrlBreak when the intro took it, or kToggleFullScreen.
  static keyboard::KeyAction::Kind KeyDown(std::string_view code, std::string_view key,
                                           keyboard::Modifiers modifiers);

  // The live run's host.
  bool live() const override { return true; }
  pc::PixelFormat pixel_format() const override { return pc::kRgbaBytes; }
  uint32_t* ScreenBuffer(int width, int height) override;
  void FrameScanned(const pc::ScannedFrame& frame) override;
  void WaitForWall(pc::Nanoseconds lead) override;
  void FrameDue() override;

  // The live run's passes.
  void PortRead(uint16_t port) override { pass_counter_.PortRead(port); }
  void ServiceCalled(uint8_t number, const pc::Registers& regs) override;
  void CtrlBreakFinished() override { ctrl_break_seen_ = true; }

 private:
  tester::ScenarioResult RunLive();
  tester::ScenarioResult RunScripted();
  void PictureTaken(int pass, const pc::Picture& frame);
  // Makes the page's picture `frame`, all of it to be shown again.
  void Keep(const pc::Picture& frame);
  void ShowLatest();
  void ReportRunning();
  // Hands the browser its thread until its next animation frame.
  void Yield();
  void TakeKey(const keyboard::KeyAction& action);

  static inline PageRun* live_run_ = nullptr;

  void RunProgram();

  std::optional<tester::Scenario> script_;
  void (*program_)();
  pc::Machine machine_;
  tester::PassCounter pass_counter_;
  int passes_ = 0;
  bool ctrl_break_seen_ = false;
  // The latest picture, as the canvas takes it, and its rows changed since it was last put
  // on the canvas (from, to: none when from >= to).
  std::vector<uint32_t> rgba_;
  int width_ = 0;
  int height_ = 0;
  int changed_from_ = 0;
  int changed_to_ = 0;
  double last_yield_ = 0;  // when the browser last had the thread, in its milliseconds
};

}  // namespace web
