// INTRO.COM with random bytes changed, under intro-run --com: a fixed series, in shards that
// CTest runs side by side. Each run must end with a summary or one fault message.
#include <gtest/gtest.h>

#include <filesystem>

#include "pc/x86/x86_runner.h"
#include "tests/support/mutant.h"
#include "tests/support/scratch_dir.h"
#include "util/output_file.h"

namespace {

constexpr uint64_t kSeed = 515;
constexpr uint64_t kMutants = 480;
constexpr int kShards = 8;

class MutationTest : public testing_support::ScratchDirTest,
                     public ::testing::WithParamInterface<int> {};

std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += " " + word;
  return text;
}

TEST_P(MutationTest, EachMutantEndsWithASummaryOrOneFault) {
  const std::vector<uint8_t> image = pc::ReadProgramFile(INTRO_COM);
  for (uint64_t i = uint64_t(GetParam()); i < kMutants; i += kShards) {
    const std::vector<uint8_t> mutant = testing_support::Mutant(image, kSeed, i);
    const std::string path = In("mutant.com");
    ASSERT_EQ(util::WriteFileWhole(path, mutant), "");
    const auto arguments = testing_support::MutantRunArguments(kSeed, i);
    const auto end =
        testing_support::RunMutant(INTRO_RUN, path, arguments, testing_support::kMutantTimeLimit);
    EXPECT_NE(end.kind, testing_support::MutantEndKind::kFailure)
        << "mutant " << i << " of seed " << kSeed << " ("
        << testing_support::ChangedBytes(image, mutant) << "), arguments" << Joined(arguments)
        << ": " << end.how;
  }
}

INSTANTIATE_TEST_SUITE_P(Shards, MutationTest, ::testing::Range(0, kShards));

// The harness itself, with stand-ins for intro-run: only a summary or one fault message pass.
using MutantEndTest = testing_support::ScratchDirTest;

TEST_F(MutantEndTest, OnlyASummaryOrOneFaultMessagePass) {
  using Kind = testing_support::MutantEndKind;
  struct Case {
    const char* script;
    Kind kind;
    const char* how;
  };
  const Case cases[] = {
      {"echo '{\"exit_code\": 0, \"ended\": \"key\"}'", Kind::kSummary, "summary, ended key"},
      {"echo 'intro-run: the run failed: bad at 1000h:0104h' >&2; exit 1", Kind::kFault,
       "fault: the run failed: bad at #:#"},
      {"echo 'intro-run: one' >&2; echo 'intro-run: two' >&2; exit 1", Kind::kFailure, ""},
      {"echo '{}'; echo 'intro-run: late' >&2", Kind::kFailure, ""},
      {"echo 'intro-run: no summary'", Kind::kFailure, ""},
      {"kill -SEGV $$", Kind::kFailure, "failure: killed by signal 11"},
      {"exec sleep 30", Kind::kFailure, "failure: no end within 0 s"},
  };
  for (const Case& c : cases) {
    const std::string stand_in = In("intro-run");
    ASSERT_EQ(util::WriteFileWhole(stand_in, "#!/bin/sh\n" + std::string(c.script) + "\n"), "");
    std::filesystem::permissions(stand_in, std::filesystem::perms::owner_all);
    const auto end =
        testing_support::RunMutant(stand_in, In("M.COM"), {}, std::chrono::milliseconds(300));
    EXPECT_EQ(end.kind, c.kind) << c.script << ": " << end.how;
    if (*c.how) {
      EXPECT_EQ(end.how, c.how) << c.script;
    }
  }
}

}  // namespace
