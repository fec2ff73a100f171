// How the intro ends: keys typed ahead or during the run, extended keys, Ctrl-C, Ctrl-Break
// at several moments, and no key at all.
#include <gtest/gtest.h>

#include "pc/keys.h"
#include "tests/support/run.h"

namespace {

using testing_support::Build;

tester::ScheduledKey Key(int pass, const char* name) {
  return {pass, *pc::KeyByName(name)};
}

struct EndCase {
  const char* name;
  std::vector<tester::ScheduledKey> keys;
  std::optional<int> break_pass;
  std::optional<uint8_t> exit_code;
  const char* ended;
  int passes;
  uint8_t video_mode;
  std::vector<pc::KeyEntry> keys_left;
  const char* teletype;
  uint8_t start_mode = 0x03;
};
void PrintTo(const EndCase& c, std::ostream* out) {
  *out << c.name;
}

const EndCase kEndCases[] = {
    {"TypedAheadRunsOnePass", {Key(0, "a")}, {}, 0, "key", 1, 0x03, {}, ""},
    {"OnlyTheFirstOfSeveralKeysIsTaken",
     {Key(5, "a"), Key(5, "b"), Key(5, "Esc")},
     {},
     0,
     "key",
     5,
     0x03,
     {{'b', 0x30}, {0x1B, 0x01}},
     ""},
    {"ExtendedKeyEndsLikeAnyOther", {Key(3, "Up")}, {}, 0, "key", 3, 0x03, {}, ""},
    {"FunctionKeyLeavesTheNextKeyWaiting",
     {Key(2, "F1"), Key(2, "x")},
     {},
     0,
     "key",
     2,
     0x03,
     {{'x', 0x2D}},
     ""},
    {"CtrlCIsAnOrdinaryKey", {Key(4, "Ctrl-C")}, {}, 0, "key", 4, 0x03, {}, ""},
    {"CtrlBreakEndsWith255InTheGraphicsMode", {}, 7, 255, "break", 7, 0x13, {}, "^C\r\n"},
    {"CtrlBreakDiscardsTheKeysWaiting",
     {Key(6, "a"), Key(6, "b")},
     6,
     255,
     "break",
     6,
     0x13,
     {},
     "^C\r\n"},
    {"CtrlBreakAfterTheKeyReadEndsOnTheTextScreen",
     {Key(3, "Enter")},
     4,
     255,
     "break",
     3,
     0x03,
     {},
     "^C\r\n"},
    {"NoKeyRunsUntilStopped", {}, {}, {}, "frames", 50, 0x13, {}, ""},
    {"TheEndSelectsTextModeFromAnyMode", {Key(2, "q")}, {}, 0, "key", 2, 0x03, {}, "", 0x13},
};

class EndTest : public ::testing::TestWithParam<std::tuple<Build, EndCase>> {};

TEST_P(EndTest, EndsAsAPcUserExpects) {
  const auto& [build, c] = GetParam();
  pc::Machine machine;
  if (c.start_mode != 0x03) machine.vga().SetMode(c.start_mode, 0);
  tester::Scenario scenario = testing_support::RunFor(50);
  scenario.keys = c.keys;
  scenario.break_pass = c.break_pass;
  const auto result = RunIntroOn(build, machine, scenario);
  EXPECT_EQ(result.exit_code, c.exit_code);
  EXPECT_EQ(result.ended, c.ended);
  EXPECT_EQ(result.passes, c.passes);
  EXPECT_EQ(result.video_mode, c.video_mode);
  EXPECT_EQ(result.keys_left, c.keys_left);
  EXPECT_EQ(result.teletype, c.teletype);
  if (result.exit_code) {
    EXPECT_EQ(machine.vectors().Get(0x1B), pc::InterruptVectors::BiosEntry(0x1B))
        << "the Ctrl-Break vector is put back";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, EndTest,
                         ::testing::Combine(::testing::ValuesIn(testing_support::AllBuilds()),
                                            ::testing::ValuesIn(kEndCases)),
                         [](const auto& info) {
                           return testing_support::BuildName(std::get<0>(info.param)) + "_" +
                                  std::get<1>(info.param).name;
                         });

class CtrlBreakScreenTest : public testing_support::EachBuildTest {};

// "^C" lands at the top left of the graphics screen, in the text colour, over the colour rows.
TEST_P(CtrlBreakScreenTest, WritesCaretCAtTheTopLeftInTheTextColour) {
  tester::Scenario scenario = testing_support::RunFor(50);
  scenario.break_pass = 3;
  Run(scenario);
  const uint8_t* frame = machine.memory().frame();
  for (int cell = 0; cell < 2; ++cell) {
    const uint8_t* glyph = machine.memory().font() + 8 * (cell == 0 ? '^' : 'C');
    for (int row = 0; row < 8; ++row)
      for (int column = 0; column < 8; ++column) {
        const bool lit = glyph[row] & (0x80 >> column);
        ASSERT_EQ(frame[row * 320 + cell * 8 + column], lit ? 181 : 0)
            << "cell " << cell << " row " << row;
      }
  }
  EXPECT_EQ(frame[16], 1) << "nothing beyond the two characters is drawn";
  EXPECT_EQ(machine.vga().dac().entry(181), (pc::DacColor{63, 63, 0}));
}

INSTANTIATE_FOR_EACH_BUILD(CtrlBreakScreenTest);

}  // namespace
