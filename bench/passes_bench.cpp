// Passes per second of the native build on virtual time. The joint cycle of bars and
// scroller is 29,400 passes (the least common multiple of 200 and 1176).
#include <benchmark/benchmark.h>

#include "intro/intro.h"
#include "pc/native_runner.h"
#include "tester/scenario.h"

namespace {

void NativeJointCycle(benchmark::State& state) {
  constexpr int kPasses = 29'400;
  for (auto _ : state) {
    pc::Machine machine;
    tester::Scenario scenario;
    scenario.last_pass = kPasses;
    pc::NativeRunner runner(machine);
    const auto result =
        tester::RunScenario(scenario, machine, [&] { runner.Run([] { StartIntro(); }); });
    benchmark::DoNotOptimize(result.passes);
  }
  state.counters["passes_per_second"] =
      benchmark::Counter(double(kPasses) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(NativeJointCycle)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
