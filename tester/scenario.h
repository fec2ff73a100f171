// A scripted run of the intro on the emulated PC, observed from outside as the hardware sees
// it: the tester that intro-run, the tests and the benchmarks share.
//
// Passes are counted as pass_counter.h says. A program that polls more often after taking its
// key than emptying a full buffer needs ends the run with a fault, as no key can come any more.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "message/intro_message.h"
#include "pc/host_attachment.h"
#include "pc/keyboard_buffer.h"
#include "pc/machine.h"
#include "pc/picture.h"

namespace tester {

// One round of the scroller over the intro's own text.
inline constexpr int kDefaultPasses = message::kIntroMessagePasses;

struct ScheduledKey {
  int pass = 0;  // enters the buffer just before the poll of this pass; 0: before the start
  pc::KeyEntry entry;
};

struct PortWrite {
  int pass = 0;
  uint16_t port = 0;
  uint8_t value = 0;
  bool operator==(const PortWrite&) const = default;
};

struct Scenario {
  int last_pass =
      kDefaultPasses;  // stop at the poll of this pass if nothing has ended the run (--frames)
  std::vector<ScheduledKey> keys;
  // Ctrl-Break arrives during this pass, before its poll; when the program has taken its key
  // by then, right after that key read.
  std::optional<int> break_pass;
  std::vector<int> dump_passes;  // frame memory and DAC after these passes
  // The picture scanned out right after each pass for which `wants_picture` is true.
  std::function<bool(int)> wants_picture;
  std::function<void(int, const pc::Picture&)> picture_taken;
  bool trace = false;  // each port write into ScenarioResult::trace
  // Each port write as it comes, for a trace that goes to a file as the run goes.
  std::function<void(const PortWrite&)> port_written;
};

struct Dump {
  std::vector<uint8_t> frame_memory;  // 64,000 bytes
  std::vector<uint8_t> dac;           // 768 bytes: red, green, blue of entries 0..255
  std::vector<uint8_t> bytes() const;
};

struct ScenarioResult {
  std::optional<uint8_t> exit_code;  // none when the run was stopped
  // "key" (the program ended after taking a key), "break" (it ended with 255 after a
  // Ctrl-Break), "frames" (the run was stopped) or "exit" (it ended on its own)
  std::string ended;
  int passes = 0;
  uint8_t video_mode = 0;
  std::vector<pc::KeyEntry> keys_left;
  std::string teletype;  // its first pc::Bios::kTeletypeKept characters
  uint64_t teletype_left_out = 0;
  std::map<int, Dump> dumps;
  std::vector<PortWrite> trace;
};

// Runs `program` (a runner's Run on `machine`) under the scenario. Faults propagate.
ScenarioResult RunScenario(const Scenario& scenario, pc::Machine& machine,
                           const std::function<void()>& program);

// The same for a program that its host runs a piece at a time (the web page): the scenario
// follows `machine` from construction, its keys for before the start typed, until Finish,
// which the host calls once the program has ended or been stopped. `scenario` must outlive it.
class ScenarioRun {
 public:
  ScenarioRun(const Scenario& scenario, pc::Machine& machine);
  ~ScenarioRun();
  ScenarioRun(const ScenarioRun&) = delete;
  ScenarioRun& operator=(const ScenarioRun&) = delete;

  ScenarioResult Finish();

 private:
  class Observer;
  class Pictures;
  pc::Machine& machine_;
  ScenarioResult result_;
  std::unique_ptr<Pictures> pictures_;
  std::unique_ptr<Observer> observer_;
  std::unique_ptr<pc::HostAttachment> attachment_;
};

Dump TakeDump(const pc::Machine& machine);

// What ended a run, as ScenarioResult::ended tells it: the program after taking a key,
// Ctrl-Break (the program ended with 255 after one), the run's last pass (no exit code), or
// the program on its own.
std::string EndOf(std::optional<uint8_t> exit_code, bool key_taken, bool ctrl_break_seen);

}  // namespace tester
