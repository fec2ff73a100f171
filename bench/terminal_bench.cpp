// The terminal's stream over one round of the intro's text (588 frames, every other pass of
// 1,176), in each tier: the bytes of the first frame (every cell painted), of an average frame
// and of the largest, and the time a frame takes to encode.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "intro/intro.h"
#include "pc/native_runner.h"
#include "terminal/terminal_capture.h"
#include "terminal/terminal_stream.h"
#include "tester/scenario.h"

namespace {

void OneRound(benchmark::State& state, terminal::StreamStyle style) {
  std::vector<size_t> sizes;
  double encoding_seconds = 0;
  for (auto _ : state) {
    sizes.clear();
    encoding_seconds = 0;
    terminal::TerminalStream stream(style);
    tester::Scenario scenario;
    scenario.last_pass = tester::kDefaultPasses;
    scenario.wants_picture = [](int pass) { return pass % terminal::kPassesAFrame == 0; };
    scenario.picture_taken = [&](int, const pc::Picture& picture) {
      const auto start = std::chrono::steady_clock::now();
      sizes.push_back(stream.Frame(picture).size());
      encoding_seconds +=
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    pc::Machine machine;
    pc::NativeRunner runner(machine);
    tester::RunScenario(scenario, machine, [&] { runner.Run([] { StartIntro(); }); });
  }
  size_t total = 0;
  for (size_t size : sizes) total += size;
  state.counters["frames"] = double(sizes.size());
  state.counters["first_frame_bytes"] = double(sizes.front());
  state.counters["average_bytes"] = double(total) / double(sizes.size());
  state.counters["largest_bytes"] = double(*std::max_element(sizes.begin() + 1, sizes.end()));
  state.counters["encode_us_a_frame"] = 1e6 * encoding_seconds / double(sizes.size());
}

using terminal::Charset;
using terminal::Tier;
BENCHMARK_CAPTURE(OneRound, palette, {Tier::kPalette, Charset::kCp437, false})->Iterations(1);
BENCHMARK_CAPTURE(OneRound, palette_rep, {Tier::kPalette, Charset::kCp437, true})->Iterations(1);
BENCHMARK_CAPTURE(OneRound, cells16, {Tier::kCells16, Charset::kCp437, false})->Iterations(1);
BENCHMARK_CAPTURE(OneRound, cells16_rep, {Tier::kCells16, Charset::kCp437, true})->Iterations(1);
BENCHMARK_CAPTURE(OneRound, cells16_utf8, {Tier::kCells16, Charset::kUtf8, false})->Iterations(1);
BENCHMARK_CAPTURE(OneRound, cells16_utf8_rep, {Tier::kCells16, Charset::kUtf8, true})
    ->Iterations(1);
BENCHMARK_CAPTURE(OneRound, palette_utf8_rep, {Tier::kPalette, Charset::kUtf8, true})
    ->Iterations(1);
BENCHMARK_CAPTURE(OneRound, cells256, {Tier::kCells256, Charset::kCp437, false})->Iterations(1);
BENCHMARK_CAPTURE(OneRound, cells256_rep, {Tier::kCells256, Charset::kCp437, true})->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
