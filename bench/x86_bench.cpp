// INTRO.COM under the X86 runner on virtual time.
//
// IntroComJointCycle: passes per second over the joint cycle of bars and scroller (29,400
// passes). IntroComInstructions: the x86 instructions the program executes, per pass, split
// into the retrace wait (the instructions between one read of 3DAh and the next, with no other
// port access or call between them) and the rest, which is the work a real CPU must fit into
// each frame. Each iteration of a REP string instruction counts as one instruction.
#include <benchmark/benchmark.h>

#include "pc/x86/x86_runner.h"
#include "tester/pass_counter.h"
#include "tester/scenario.h"

namespace {

constexpr int kJointCycle = 29'400;

const std::vector<uint8_t>& IntroCom() {
  static const std::vector<uint8_t> image = pc::ReadProgramFile(INTRO_COM);
  return image;
}

void IntroComJointCycle(benchmark::State& state) {
  for (auto _ : state) {
    pc::Machine machine;
    tester::Scenario scenario;
    scenario.last_pass = kJointCycle;
    pc::X86Runner runner(machine, IntroCom());
    const auto result = tester::RunScenario(scenario, machine, [&] { runner.Run(); });
    benchmark::DoNotOptimize(result.passes);
  }
  state.counters["passes_per_second"] = benchmark::Counter(
      double(kJointCycle) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(IntroComJointCycle)->Unit(benchmark::kMillisecond)->UseRealTime();

// Counts passes as the tester does (tester/pass_counter.h) and stops the run after `passes`
// of them.
class InstructionSplit : public pc::MachineObserver {
 public:
  InstructionSplit(pc::Machine& machine, const pc::X86Runner& runner, int passes)
      : machine_(machine), runner_(runner), passes_(passes) {}

  void PortRead(uint16_t port) override {
    pass_counter_.PortRead(port);
    if (port != tester::PassCounter::kInputStatusPort) return NotStatusRead();
    const uint64_t now = runner_.instructions_executed();
    if (!first_pass_start_) first_pass_start_ = now;
    if (last_status_read_) retrace_wait_ += now - *last_status_read_;
    last_status_read_ = now;
  }
  void PortWritten(uint16_t, uint8_t) override { NotStatusRead(); }
  void ServiceCalled(uint8_t number, const pc::Registers& regs) override {
    NotStatusRead();
    if (pass_counter_.ServiceCalled(number, regs) != tester::PassCounter::Call::kPoll) return;
    if (pass_counter_.pass() == passes_) {
      loop_instructions_ = runner_.instructions_executed() - first_pass_start_.value_or(0);
      machine_.RequestStop();
    }
    pass_counter_.EndPass();
  }

  uint64_t startup() const { return first_pass_start_.value_or(0); }
  uint64_t loop() const { return loop_instructions_; }
  uint64_t retrace_wait() const { return retrace_wait_; }

 private:
  void NotStatusRead() { last_status_read_.reset(); }

  pc::Machine& machine_;
  const pc::X86Runner& runner_;
  int passes_;
  tester::PassCounter pass_counter_;
  std::optional<uint64_t> first_pass_start_, last_status_read_;
  uint64_t loop_instructions_ = 0, retrace_wait_ = 0;
};

void IntroComInstructions(benchmark::State& state) {
  constexpr int kPasses = 1'176;
  uint64_t startup = 0, loop = 0, wait = 0;
  for (auto _ : state) {
    pc::Machine machine;
    pc::X86Runner runner(machine, IntroCom());
    runner.CountInstructions(true);
    InstructionSplit split(machine, runner, kPasses);
    machine.SetObserver(&split);
    runner.Run();
    startup = split.startup();
    loop = split.loop();
    wait = split.retrace_wait();
  }
  state.counters["startup"] = double(startup);
  state.counters["per_pass"] = double(loop) / kPasses;
  state.counters["retrace_wait_per_pass"] = double(wait) / kPasses;
  state.counters["rest_per_pass"] = double(loop - wait) / kPasses;
}
BENCHMARK(IntroComInstructions)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
