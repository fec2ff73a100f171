#include "tester/scenario.h"

#include <algorithm>

#include "pc/fault.h"
#include "pc/host_attachment.h"
#include "tester/pass_counter.h"

namespace tester {

namespace {

constexpr size_t kFrameBytes = size_t(pc::kGraphicsMode.width) * size_t(pc::kGraphicsMode.height);
// Emptying even a full buffer, as a program does after a Ctrl-Break, takes one poll an entry
// and a last one that finds it empty.
constexpr int kPollsToEmptyTheBuffer = int(pc::KeyboardBuffer::kCapacity) + 1;

// The host of a scenario that wants pictures: the scan-out goes into one picture, which is
// handed over, once a frame has been scanned, for each pass that awaits it.
}  // namespace

class ScenarioRun::Pictures : public pc::Host {
 public:
  Pictures(const Scenario& scenario, pc::Machine& machine)
      : scenario_(scenario), machine_(machine) {}

  // The picture scanned out next is that of `pass` too.
  void Await(int pass) { passes_awaiting_picture_.push_back(pass); }

  // Pictures still owed at the end are scanned as the frame would go on.
  void FinishPictures() {
    if (!passes_awaiting_picture_.empty()) machine_.FinishFrame();
  }

  uint32_t* ScreenBuffer(int width, int height) override {
    picture_.width = width;
    picture_.height = height;
    picture_.rgb.resize(size_t(width) * size_t(height));
    return picture_.rgb.data();
  }

  void FrameScanned(const pc::ScannedFrame&) override {
    for (int pass : passes_awaiting_picture_) scenario_.picture_taken(pass, picture_);
    passes_awaiting_picture_.clear();
  }

 private:
  const Scenario& scenario_;
  pc::Machine& machine_;
  std::vector<int> passes_awaiting_picture_;
  pc::Picture picture_;
};

// Follows the program's passes and does at each what the scenario asks: its keys, its
// Ctrl-Break, its dumps, its pictures and the end of the run.
class ScenarioRun::Observer : public pc::MachineObserver {
 public:
  Observer(const Scenario& scenario, pc::Machine& machine, ScenarioResult& result,
           Pictures& pictures)
      : scenario_(scenario), machine_(machine), result_(result), pictures_(pictures) {}

  void PortWritten(uint16_t port, uint8_t value) override {
    if (scenario_.trace) result_.trace.push_back({passes_.pass(), port, value});
    if (scenario_.port_written) scenario_.port_written({passes_.pass(), port, value});
  }

  void PortRead(uint16_t port) override { passes_.PortRead(port); }

  void ServiceCalled(uint8_t number, const pc::Registers& regs) override {
    // Once the program has taken its key, no pass ends and no scheduled key is typed any
    // more: a program that goes on polling would wait for ever.
    if (passes_.key_taken() && number == PassCounter::kKeyboardService &&
        regs.ah() == PassCounter::kKeyPoll && ++polls_after_key_ > kPollsToEmptyTheBuffer)
      throw pc::RunFault(
          "the program goes on polling the keyboard after taking its key, for keys that can "
          "never come");
    const PassCounter::Call call = passes_.ServiceCalled(number, regs);
    const int pass = passes_.pass();
    const bool breaking = pass > 0 && scenario_.break_pass == pass && !break_delivered_ &&
                          call != PassCounter::Call::kKeyRead;
    if (breaking) {
      break_delivered_ = true;
      machine_.PressCtrlBreak();
    }
    if (call != PassCounter::Call::kPoll) return;
    // The keys of this pass come after its Ctrl-Break, which empties the buffer.
    for (const ScheduledKey& key : scenario_.keys)
      if (key.pass == pass) {
        if (breaking)
          keys_after_break_.push_back(key.entry);
        else
          machine_.PressKey(key.entry);
      }
    if (std::count(scenario_.dump_passes.begin(), scenario_.dump_passes.end(), pass))
      result_.dumps[pass] = TakeDump(machine_);
    if (scenario_.wants_picture && scenario_.wants_picture(pass)) pictures_.Await(pass);
    result_.passes = pass;
    if (pass == scenario_.last_pass)
      machine_.RequestStop();
    else
      passes_.EndPass();
  }

  void CtrlBreakFinished() override {
    ctrl_break_seen_ = true;
    for (const pc::KeyEntry& entry : keys_after_break_) machine_.PressKey(entry);
    keys_after_break_.clear();
  }

  bool key_taken() const { return passes_.key_taken(); }
  // A Ctrl-Break of the scenario's, or one that someone pressed (a front end's key).
  bool ctrl_break_seen() const { return break_delivered_ || ctrl_break_seen_; }

 private:
  const Scenario& scenario_;
  pc::Machine& machine_;
  ScenarioResult& result_;
  Pictures& pictures_;
  PassCounter passes_;
  int polls_after_key_ = 0;
  bool break_delivered_ = false;
  bool ctrl_break_seen_ = false;
  std::vector<pc::KeyEntry> keys_after_break_;
};

ScenarioRun::ScenarioRun(const Scenario& scenario, pc::Machine& machine)
    : machine_(machine),
      pictures_(std::make_unique<Pictures>(scenario, machine)),
      observer_(std::make_unique<Observer>(scenario, machine, result_, *pictures_)) {
  for (const ScheduledKey& key : scenario.keys)
    if (key.pass == 0) machine.PressKey(key.entry);
  attachment_ = std::make_unique<pc::HostAttachment>(
      machine, scenario.wants_picture ? pictures_.get() : nullptr, observer_.get());
}

ScenarioRun::~ScenarioRun() = default;

ScenarioResult ScenarioRun::Finish() {
  pictures_->FinishPictures();
  attachment_.reset();
  ScenarioResult result = std::move(result_);
  result.exit_code = machine_.exit_code();
  result.ended = EndOf(result.exit_code, observer_->key_taken(), observer_->ctrl_break_seen());
  result.video_mode = machine_.video_mode();
  result.keys_left.assign(machine_.keyboard().entries().begin(),
                          machine_.keyboard().entries().end());
  result.teletype = machine_.teletype();
  result.teletype_left_out = machine_.teletype_left_out();
  return result;
}

ScenarioResult RunScenario(const Scenario& scenario, pc::Machine& machine,
                           const std::function<void()>& program) {
  ScenarioRun run(scenario, machine);
  program();
  return run.Finish();
}

std::string EndOf(std::optional<uint8_t> exit_code, bool key_taken, bool ctrl_break_seen) {
  if (!exit_code) return "frames";
  if (ctrl_break_seen && *exit_code == 255) return "break";
  return key_taken ? "key" : "exit";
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
