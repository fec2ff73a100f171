// The raster bars, seen at the DAC ports and in the DAC itself.
#include "bars/bars.h"

#include <gtest/gtest.h>

#include "tests/support/reference.h"
#include "tests/support/run.h"

namespace {

using testing_support::Build;
using testing_support::ExpectedBarEntries;

TEST(WaveTableTest, HoldsTheRoundedSinePath) {
  BuildWaveTable();
  struct Sample {
    int step, entry;
  };
  const Sample samples[] = {{1, 84},   {2, 86},   {9, 103},  {10, 106}, {19, 126}, {20, 128},
                            {25, 138}, {29, 144}, {30, 146}, {39, 156}, {40, 157}, {46, 160},
                            {47, 161}, {50, 161}, {54, 160}, {75, 138}, {99, 84},  {100, 81},
                            {101, 78}, {125, 24}, {146, 2},  {147, 1},  {150, 1},  {175, 24},
                            {199, 78}, {200, 81}};
  for (const Sample& s : samples) EXPECT_EQ(WaveTable[s.step], s.entry) << "step " << s.step;
  for (int i = 1; i <= 200; ++i) {
    ASSERT_EQ(WaveTable[i], testing_support::ExpectedWaveTable()[size_t(i)]) << "step " << i;
    const int next = WaveTable[i == 200 ? 1 : i + 1];
    EXPECT_LE(std::abs(next - WaveTable[i]), 3) << "step " << i;
    if (i <= 100) {
      EXPECT_EQ(WaveTable[i] + WaveTable[i + 100], 162) << "step " << i;
    }
    if (i <= 99) {
      EXPECT_EQ(WaveTable[i], WaveTable[100 - i]) << "step " << i;
    }
  }
}

class BarsTest : public testing_support::EachBuildTest {};

// The index writes of pass `pass`, in order, and the number of data writes after each.
std::vector<std::pair<int, int>> DacRuns(const std::vector<tester::PortWrite>& trace, int pass) {
  std::vector<std::pair<int, int>> runs;
  for (const auto& write : trace) {
    if (write.pass != pass) continue;
    if (write.port == 0x3C8) {
      runs.push_back({write.value, 0});
    } else if (write.port == 0x3C9 && !runs.empty()) {
      ++runs.back().second;
    } else {
      ADD_FAILURE() << "pass " << pass << " wrote port " << write.port;
    }
  }
  return runs;
}

TEST_P(BarsTest, EachPassErasesAndDrawsFourBarsInOrderOf45Values) {
  tester::Scenario scenario = testing_support::RunFor(162);
  scenario.trace = true;
  const auto result = Run(scenario);
  using Runs = std::vector<std::pair<int, int>>;
  EXPECT_EQ(
      DacRuns(result.trace, 1),
      (Runs{
          {103, 45}, {106, 45}, {126, 45}, {128, 45}, {144, 45}, {146, 45}, {156, 45}, {157, 45}}));
  // Bar 4 reaches step 200 (entry 81) in pass 161, and wraps to step 1 (entry 84) in pass 162.
  EXPECT_EQ(DacRuns(result.trace, 161)[7].first, 81);
  EXPECT_EQ(DacRuns(result.trace, 162)[6].first, 81);
  EXPECT_EQ(DacRuns(result.trace, 162)[7].first, 84);
  for (int pass = 1; pass <= 161; ++pass) {
    const auto runs = DacRuns(result.trace, pass);
    ASSERT_EQ(runs.size(), 8u) << "pass " << pass;
    for (int bar = 1; bar <= 4; ++bar) {
      const int step = testing_support::BarStep(bar, pass);
      EXPECT_EQ(runs[size_t(2 * bar - 1)].first, testing_support::ExpectedWaveTable()[size_t(step)])
          << "pass " << pass;
    }
  }
}

TEST_P(BarsTest, TheDacShowsTheLastRunCoveringEachEntryAndRepeatsEvery200Passes) {
  tester::Scenario scenario = testing_support::RunFor(402);
  for (int pass : {1, 2, 50, 161, 162, 171, 200, 201, 202, 250, 361, 400, 401, 402})
    scenario.dump_passes.push_back(pass);
  const auto result = Run(scenario);
  for (const auto& [pass, dump] : result.dumps) {
    const auto expected = ExpectedBarEntries(pass);
    for (int e = 1; e <= 180; ++e) {
      const pc::DacColor actual{dump.dac[size_t(3 * e)], dump.dac[size_t(3 * e + 1)],
                                dump.dac[size_t(3 * e + 2)]};
      ASSERT_EQ(actual, expected[size_t(e)]) << "pass " << pass << " entry " << e;
    }
    if (result.dumps.count(pass + 200)) {
      EXPECT_EQ(dump.dac, result.dumps.at(pass + 200).dac) << "pass " << pass;
    }
  }
  // The first pass: entry 156 is erased by bar 4 inside bar 3, and 157..160 show bar 4's top.
  const auto& first = result.dumps.at(1).dac;
  EXPECT_EQ(first[156 * 3], 0);
  EXPECT_EQ(first[155 * 3], 63 - 8 * 2);  // bar 3, triplet 10
  EXPECT_EQ(first[157 * 3], 7);           // bar 4, triplet 1
  EXPECT_EQ(first[160 * 3], 31);          // bar 4, triplet 4
}

TEST_P(BarsTest, RowsNeverChangeAndEntriesOutsideTheBarsStayPut) {
  tester::Scenario scenario = testing_support::RunFor(230);
  scenario.dump_passes = {1, 77, 230};
  const auto result = Run(scenario);
  const auto& first = result.dumps.at(1);
  for (int pass : {77, 230}) {
    const auto& later = result.dumps.at(pass);
    EXPECT_TRUE(std::equal(first.frame_memory.begin(), first.frame_memory.begin() + 185 * 320,
                           later.frame_memory.begin()));
    EXPECT_TRUE(std::equal(first.frame_memory.begin() + 193 * 320, first.frame_memory.end(),
                           later.frame_memory.begin() + 193 * 320));
    EXPECT_TRUE(
        std::equal(first.dac.begin() + 176 * 3, first.dac.end(), later.dac.begin() + 176 * 3));
    EXPECT_EQ(std::vector<uint8_t>(later.dac.begin(), later.dac.begin() + 3),
              (std::vector<uint8_t>{0, 0, 0}));
  }
}

TEST_P(BarsTest, TheRetraceWaitPacesOnePassPerDisplayedFrame) {
  Run(testing_support::RunFor(700));
  // Pass p's palette writes follow the retrace at the end of frame p - 1; its poll comes
  // before frame p is shown.
  EXPECT_EQ(machine.clock().Now() / pc::kFrameTime, 699);
}

INSTANTIATE_FOR_EACH_BUILD(BarsTest);

}  // namespace
