// INTRO.COM with random bytes changed, under intro-run --com: a fixed series, in shards that
// CTest runs side by side. Each run must end with a summary or one fault message.
#include <gtest/gtest.h>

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

}  // namespace
