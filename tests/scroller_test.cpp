// The text scroller, seen in frame memory: what the band holds after a pass.
#include "scroller/scroller.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/support/reference.h"
#include "tests/support/run.h"

namespace {

using testing_support::BandOf;
using testing_support::Build;
using testing_support::ExpectedBand;

TEST(ScrollTextTest, IsTheBoardsMessageWithItsLengthByte) {
  ASSERT_EQ(ScrollText.bytes[0], 147);
  const std::string text(reinterpret_cast<const char*>(ScrollText.bytes) + 1, 147);
  EXPECT_EQ(text, testing_support::ExpectedMessage());
  const std::string number = text.substr(31, 12);
  for (size_t i = 0; i < number.size(); ++i)
    EXPECT_TRUE((i == 3 || i == 7) ? number[i] == '.' : number[i] >= '0' && number[i] <= '9')
        << number;
}

class ScrollerTest : public testing_support::EachBuildTest {};

// Passes around the entry of the text, the glyph boundaries, the wrap and a whole period.
const int kPasses[] = {1,    2,    8,    9,    10,   319,  320,  321,  1000,
                       1168, 1169, 1176, 1177, 1178, 1496, 1497, 2352, 2353};

TEST_P(ScrollerTest, TheBandHoldsTheLast320ColumnsDrawn) {
  tester::Scenario scenario = testing_support::RunFor(2353);
  scenario.dump_passes.assign(std::begin(kPasses), std::end(kPasses));
  const auto result = Run(scenario);
  for (int pass : kPasses) {
    const auto& memory = result.dumps.at(pass).frame_memory;
    ASSERT_EQ(BandOf(memory), ExpectedBand(machine, pass)) << "after pass " << pass;
    const std::set<uint8_t> values(memory.begin() + 185 * 320, memory.begin() + 193 * 320);
    EXPECT_TRUE(values.size() <= 2 && !values.count(1)) << "only 0 and 181 in the band";
    for (int x = 0; x < 320; ++x) {
      ASSERT_EQ(memory[size_t(184 * 320 + x)], 0) << "row 184, pass " << pass;
      ASSERT_EQ(memory[size_t(193 * 320 + x)], 0) << "row 193, pass " << pass;
    }
  }
}

TEST_P(ScrollerTest, TextEntersAtTheRightAndTheMessageRepeatsEvery1176Passes) {
  tester::Scenario scenario = testing_support::RunFor(1496);
  scenario.dump_passes = {1, 319, 320, 1176, 1496};
  const auto result = Run(scenario);
  auto column_lit = [&](int pass, int x) {
    const auto& memory = result.dumps.at(pass).frame_memory;
    for (int y = 185; y < 193; ++y)
      if (memory[size_t(y * 320 + x)] != 0) return true;
    return false;
  };
  // Position 1 is glyph column 0 of the first full stop: the dot's left column is blank or lit,
  // but nothing left of x = 319 is lit after the first pass.
  for (int x = 0; x < 319; ++x) ASSERT_FALSE(column_lit(1, x)) << x;
  // After pass 319 x = 0 is still blank; the first column reaches it in pass 320.
  EXPECT_EQ(BandOf(result.dumps.at(320).frame_memory), ExpectedBand(machine, 320));
  // The 21 trailing spaces: the last 168 columns drawn by pass 1176 are blank.
  for (int x = 320 - 168; x < 320; ++x) ASSERT_FALSE(column_lit(1176, x)) << x;
  bool full_stop = false;
  for (int x = 320 - 176; x < 320 - 168; ++x) full_stop |= column_lit(1176, x);
  EXPECT_TRUE(full_stop) << "the closing full stop stands just left of the gap";
  // A whole period later the band looks the same.
  EXPECT_EQ(BandOf(result.dumps.at(1496).frame_memory), ExpectedBand(machine, 320));
}

INSTANTIATE_FOR_EACH_BUILD(ScrollerTest);

}  // namespace
