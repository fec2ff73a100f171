// The start-up as the hardware sees it: the writes before the first frame, the screen layout
// the effects rely on, and a screen that stays black until the bars first light.
#include <gtest/gtest.h>

#include "tests/support/run.h"

namespace {

using testing_support::Build;

class StartupTest : public testing_support::EachBuildTest {};

TEST_P(StartupTest, BlacksOutEntries1To180OneByOneThenSetsTheTextColour) {
  tester::Scenario scenario = testing_support::RunFor(1);
  scenario.trace = true;
  const auto result = Run(scenario);

  std::vector<tester::PortWrite> expected;
  for (int i = 1; i <= 180; ++i) {
    expected.push_back({0, 0x3C8, uint8_t(i)});
    for (int c = 0; c < 3; ++c) expected.push_back({0, 0x3C9, 0});
  }
  expected.insert(expected.end(), {{0, 0x3C8, 181}, {0, 0x3C9, 63}, {0, 0x3C9, 63}, {0, 0x3C9, 0}});
  std::vector<tester::PortWrite> startup;
  for (const auto& write : result.trace)
    if (write.pass == 0) startup.push_back(write);
  EXPECT_EQ(startup, expected);
}

TEST_P(StartupTest, PaintsRowR0To179WithIndexRPlus1AndLeavesTheRestClear) {
  tester::Scenario scenario = testing_support::RunFor(1);
  scenario.dump_passes = {1};
  const auto result = Run(scenario);
  const auto& memory = result.dumps.at(1).frame_memory;
  for (int y = 0; y < 200; ++y) {
    const bool band = y >= 185 && y <= 192;
    for (int x = 0; x < (band ? 319 : 320); ++x)
      ASSERT_EQ(memory[size_t(y * 320 + x)], y < 180 ? y + 1 : 0) << "x " << x << " y " << y;
  }
  const auto& dac = result.dumps.at(1).dac;
  EXPECT_EQ(std::vector<uint8_t>(dac.begin() + 181 * 3, dac.begin() + 182 * 3),
            (std::vector<uint8_t>{63, 63, 0}));
  EXPECT_EQ(std::vector<uint8_t>(dac.begin(), dac.begin() + 3), (std::vector<uint8_t>{0, 0, 0}));
  EXPECT_EQ(result.video_mode, 0x13);
}

// Looks at the whole picture each time something on the screen may change, until the
// first palette write of the first pass.
class BlackScreenWatch : public pc::MachineObserver {
 public:
  explicit BlackScreenWatch(pc::Machine& machine) : machine_(machine) {}
  void PortRead(uint16_t port) override { in_loop_ |= port == 0x3DA; }
  void PortWritten(uint16_t, uint8_t) override { Look(); }
  void ServiceCalled(uint8_t number, const pc::Registers&) override {
    if (in_loop_ && number == 0x16) machine_.RequestStop();
    if (!in_loop_ && number == 0x10) mode_set_seen_ = true;
  }
  int looks = 0;
  int lit_pixels = 0;

 private:
  void Look() {
    if (!mode_set_seen_ || finished_) return;
    finished_ = in_loop_;  // the first write of the loop is the last look
    ++looks;
    for (uint32_t rgb : machine_.vga().Picture().rgb) lit_pixels += rgb != 0;
  }
  pc::Machine& machine_;
  bool in_loop_ = false, mode_set_seen_ = false, finished_ = false;
};

TEST_P(StartupTest, TheScreenIsBlackFromTheModeSetUntilTheFirstPaletteWrite) {
  BlackScreenWatch watch(machine);
  machine.SetObserver(&watch);
  RunProgramOn(GetParam(), machine);
  EXPECT_EQ(watch.looks, 724 + 1);
  EXPECT_EQ(watch.lit_pixels, 0);
}

INSTANTIATE_FOR_EACH_BUILD(StartupTest);

}  // namespace
