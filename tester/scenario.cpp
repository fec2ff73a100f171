#include "tester/scenario.h"

#include <algorithm>

#include "pc/fault.h"

namespace tester {

namespace {

constexpr uint16_t kInputStatusPort = 0x3DA;
constexpr size_t kFrameBytes = pc::VgaCard::kGraphicsWidth * pc::VgaCard::kGraphicsHeight;
constexpr uint8_t kKeyboardService = 0x16;
constexpr uint8_t kKeyPoll = 0x01;
constexpr uint8_t kKeyRead = 0x00;
// Emptying even a full buffer, as a program does after a Ctrl-Break, takes one poll an entry
// and a last one that finds it empty.
constexpr int kPollsToEmptyTheBuffer = int(pc::KeyboardBuffer::kCapacity) + 1;

class ScenarioObserver : public pc::MachineObserver, public pc::FrameSink {
 public:
  ScenarioObserver(const Scenario& scenario, pc::Machine& machine, ScenarioResult& result)
      : scenario_(scenario), machine_(machine), result_(result) {}

  void PortWritten(uint16_t port, uint8_t value) override {
    if (scenario_.trace) result_.trace.push_back({pass_, port, value});
  }

  void PortRead(uint16_t port) override {
    if (pass_ == 0 && port == kInputStatusPort) pass_ = 1;
  }

  void ServiceCalled(uint8_t number, const pc::Registers& regs) override {
    // Once the program has taken its key, no pass ends and no scheduled key is typed any
    // more: a program that goes on polling would wait for ever.
    const bool keyboard = number == kKeyboardService;
    if (keyboard && regs.ah() == kKeyPoll && key_taken_ &&
        ++polls_after_key_ > kPollsToEmptyTheBuffer)
      throw pc::RunFault(
          "the program goes on polling the keyboard after taking its key, for keys that can "
          "never come");
    const bool key_read = keyboard && regs.ah() == kKeyRead;
    const bool poll = keyboard && regs.ah() == kKeyPoll && !key_taken_;
    if (poll && pass_ == 0) pass_ = 1;  // a program that never waits for the retrace
    if (key_read) key_taken_ = true;
    const bool breaking =
        pass_ > 0 && scenario_.break_pass == pass_ && !break_delivered_ && !key_read;
    if (breaking) {
      break_delivered_ = true;
      machine_.RequestCtrlBreak();
    }
    if (!poll) return;
    // The keys of this pass come after its Ctrl-Break, which empties the buffer.
    for (const ScheduledKey& key : scenario_.keys)
      if (key.pass == pass_) {
        if (breaking)
          keys_after_break_.push_back(key.entry);
        else
          machine_.keyboard().Push(key.entry);
      }
    if (std::count(scenario_.dump_passes.begin(), scenario_.dump_passes.end(), pass_))
      result_.dumps[pass_] = TakeDump(machine_);
    if (scenario_.wants_picture && scenario_.wants_picture(pass_))
      passes_awaiting_picture_.push_back(pass_);
    result_.passes = pass_;
    if (pass_ == scenario_.frames)
      machine_.RequestStop();
    else
      ++pass_;
  }

  void CtrlBreakFinished() override {
    ctrl_break_seen_ = true;
    for (const pc::KeyEntry& entry : keys_after_break_) machine_.keyboard().Push(entry);
    keys_after_break_.clear();
  }

  void FrameScanned(const pc::Frame& frame) override {
    for (int pass : passes_awaiting_picture_) scenario_.picture_taken(pass, frame);
    passes_awaiting_picture_.clear();
  }

  // Pictures still owed at the end are scanned as the frame would go on.
  void FinishPictures() {
    if (!passes_awaiting_picture_.empty()) machine_.vga().FinishFrame();
  }

  bool key_taken() const { return key_taken_; }
  // A Ctrl-Break of the scenario's, or one that someone pressed (a front end's key).
  bool ctrl_break_seen() const { return break_delivered_ || ctrl_break_seen_; }

 private:
  const Scenario& scenario_;
  pc::Machine& machine_;
  ScenarioResult& result_;
  int pass_ = 0;
  bool key_taken_ = false;
  int polls_after_key_ = 0;
  bool break_delivered_ = false;
  bool ctrl_break_seen_ = false;
  std::vector<pc::KeyEntry> keys_after_break_;
  std::vector<int> passes_awaiting_picture_;
};

// What ended the run: the program after taking a key, Ctrl-Break (the program ended with 255
// after one), the run's last pass, or the program on its own.
std::string EndOf(std::optional<uint8_t> exit_code, bool key_taken, bool ctrl_break_seen) {
  if (!exit_code) return "frames";
  if (ctrl_break_seen && *exit_code == 255) return "break";
  return key_taken ? "key" : "exit";
}

}  // namespace

ScenarioResult RunScenario(const Scenario& scenario, pc::Machine& machine,
                           const std::function<void()>& program) {
  ScenarioResult result;
  ScenarioObserver observer(scenario, machine, result);
  for (const ScheduledKey& key : scenario.keys)
    if (key.pass == 0) machine.keyboard().Push(key.entry);
  struct Attachment {
    pc::Machine& machine;
    ~Attachment() {
      machine.SetObserver(nullptr);
      machine.vga().AttachSink(nullptr, 0);
    }
  } attachment{machine};
  machine.SetObserver(&observer);
  if (scenario.wants_picture) machine.vga().AttachSink(&observer, machine.clock().Now());

  program();

  observer.FinishPictures();
  result.exit_code = machine.dos().exit_code();
  result.ended = EndOf(result.exit_code, observer.key_taken(), observer.ctrl_break_seen());
  result.video_mode = machine.vga().mode();
  result.keys_left.assign(machine.keyboard().entries().begin(), machine.keyboard().entries().end());
  result.teletype = machine.bios().teletype();
  return result;
}

std::vector<uint8_t> Dump::bytes() const {
  std::vector<uint8_t> all = frame_memory;
  all.insert(all.end(), dac.begin(), dac.end());
  return all;
}

Dump TakeDump(const pc::Machine& machine) {
  Dump dump;
  dump.frame_memory.assign(machine.memory().frame(), machine.memory().frame() + kFrameBytes);
  for (const pc::DacColor& color : machine.vga().dac().entries())
    dump.dac.insert(dump.dac.end(), {color.red, color.green, color.blue});
  return dump;
}

}  // namespace tester
