// Random scenarios on both builds: a fixed series, split into shards that CTest runs side by
// side; and the intro-run options written for a scenario, which must run it again.
#include "tests/support/differential.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "pc/keys.h"
#include "tester/random_scenario.h"
#include "tester/report.h"
#include "tests/support/run.h"
#include "tests/support/run_tool.h"

namespace {

constexpr uint64_t kSeed = 20241;
constexpr uint64_t kScenarios = 3000;
constexpr int kShards = 12;

class DifferentialTest : public ::testing::TestWithParam<int> {};

TEST_P(DifferentialTest, BuildsAgreeAndKeepTheInvariants) {
  for (uint64_t i = uint64_t(GetParam()); i < kScenarios; i += kShards) {
    const tester::Scenario scenario = tester::RandomScenario(kSeed, i);
    const std::string problem = testing_support::CheckScenario(scenario);
    ASSERT_EQ(problem, "") << "scenario " << i << " of seed " << kSeed << "\n  intro-run "
                           << tester::IntroRunOptions(scenario);
  }
}

INSTANTIATE_TEST_SUITE_P(Shards, DifferentialTest, ::testing::Range(0, kShards));

// Without these the series would compare little: each kind of situation comes up often.
TEST(RandomScenarioTest, TheFixedSeriesHoldsEachKindOfSituation) {
  std::map<std::string, int> seen;
  for (uint64_t i = 0; i < kScenarios; ++i) {
    const tester::Scenario s = tester::RandomScenario(kSeed, i);
    std::map<int, int> keys_at;
    for (const auto& key : s.keys) {
      ++keys_at[key.pass];
      if (key.pass == 0) ++seen["typed ahead"];
      if (key.entry.character == 0) ++seen["extended"];
      if (pc::NameOfKey(key.entry).rfind("Ctrl-", 0) == 0) ++seen["ctrl-letter"];
    }
    for (const auto& [pass, count] : keys_at)
      if (count > int(pc::KeyboardBuffer::kCapacity)) ++seen["buffer overflows"];
    if (s.break_pass) {
      ++seen["ctrl-break"];
      if (!s.keys.empty() && *s.break_pass == std::max(s.keys.front().pass, 1) + 1)
        ++seen["break right after the key"];
    }
    if (s.keys.empty() && !s.break_pass) ++seen["runs out of frames"];
  }
  for (const char* kind : {"typed ahead", "extended", "ctrl-letter", "buffer overflows",
                           "ctrl-break", "break right after the key", "runs out of frames"})
    EXPECT_GE(seen[kind], 50) << kind;
}

// The options are what a person gets to reproduce a difference: through a shell, intro-run
// must run the very scenario.
TEST(RandomScenarioTest, IntroRunOptionsRunTheSameScenario) {
  for (uint64_t i = 0; i < 40; ++i) {
    const tester::Scenario scenario = tester::RandomScenario(kSeed, i);
    pc::Machine machine;
    const auto result =
        testing_support::RunIntroOn(testing_support::Build::kNative, machine, scenario);
    const auto run = testing_support::RunTool(INTRO_RUN, tester::IntroRunOptions(scenario));
    EXPECT_EQ(run.status, 0) << tester::IntroRunOptions(scenario);
    EXPECT_EQ(run.out, tester::SummaryJson(result) + "\n") << tester::IntroRunOptions(scenario);
  }
}

// A mutant's command line holds key names such as "'" and "56:'" too.
TEST(RandomScenarioTest, AShellReadsQuotedWordsBackAsTheyWere) {
  const std::vector<std::string> words{"56:'", "5:&", "it's a $HOME", "", "--frames", "a\"b\\c"};
  const auto run = testing_support::RunTool("printf '%s|'", tester::ShellLine(words));
  std::string expected;
  for (const std::string& word : words) expected += word + "|";
  EXPECT_EQ(run.out, expected) << tester::ShellLine(words);
}

TEST(RandomScenarioTest, EveryKeyHasTheNameItIsGivenBy) {
  for (const char* name : {"a", "A", "~", "'", "Space", "Enter", "Up", "F12", "Ctrl-C", "Ctrl-M"})
    EXPECT_EQ(pc::NameOfKey(*pc::KeyByName(name)), name);
}

}  // namespace
