#include "capture/looping_passes.h"

#include <numeric>

#include "bars/bars.h"
#include "pc/timing.h"
#include "tester/run_options.h"
#include "vga/vga.h"

namespace capture {

static_assert(kLoopingLength * tester::kPassesACharacter == WaveLength);

namespace {
// A period longer than this makes a capture too large to post: one round stands for it.
constexpr pc::Nanoseconds kLongestPeriod = 60'000'000'000;
}  // namespace

PassRange LoopingPasses(std::string_view message) {
  const int round = tester::kPassesACharacter * int(message.size());
  int period = std::lcm(int(WaveLength), round);
  if (period * pc::kFrameTime > kLongestPeriod) period = round;
  const int crossing = vga::ScreenWidth;
  const int passes = (crossing + period - 1) / period * period;
  // The first letter at the left edge: its first column was drawn ScreenWidth - 1 passes
  // before, at the first pass of a round.
  const size_t first_letter = message.find_first_not_of(' ');
  const int before_it = first_letter == std::string_view::npos ? 0 : int(first_letter);
  PassRange range;
  range.from = vga::ScreenWidth + tester::kPassesACharacter * before_it;
  range.to = range.from + passes - 1;
  return range;
}

std::string PaddedToLoop(std::string_view message) {
  std::string padded(message);
  padded.resize((padded.size() + kLoopingLength - 1) / kLoopingLength * kLoopingLength, ' ');
  return padded;
}

}  // namespace capture
