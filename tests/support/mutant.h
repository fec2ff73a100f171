// INTRO.COM with random bytes changed, run under `intro-run --com` in a process of its own:
// whatever the bytes, the runner must end with a JSON summary or with one fault message,
// never crash and never hang.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// Mutant `index` of the series `seed`: `image` with one to four bytes changed to other values.
std::vector<uint8_t> Mutant(const std::vector<uint8_t>& image, uint64_t seed, uint64_t index);

// What the mutant changed, for a message: "byte 291: 45 -> 103, byte 17: 0 -> 1".
std::string ChangedBytes(const std::vector<uint8_t>& image, const std::vector<uint8_t>& mutant);

// The arguments of intro-run for mutant `index`: a short random scenario, up to 60 passes.
std::vector<std::string> MutantRunArguments(uint64_t seed, uint64_t index);

enum class MutantEndKind { kSummary, kFault, kFailure };

struct MutantEnd {
  MutantEndKind kind = MutantEndKind::kFailure;
  // How it ended, without the numbers that differ from run to run: "summary, ended frames",
  // "fault: the run failed: the CPU raised divide error at", "failure: killed by signal 11".
  std::string how;
};

// Runs intro-run on the mutant's file with the given arguments; a run that does not end
// within `limit` is killed and is a failure.
MutantEnd RunMutant(const std::string& intro_run, const std::string& mutant_path,
                    const std::vector<std::string>& arguments, std::chrono::milliseconds limit);

// A generous limit: a run of up to 60 passes takes well under a second, and the runner ends
// a program that stops polling the keyboard within about a second of its CPU time.
inline constexpr std::chrono::milliseconds kMutantTimeLimit{10'000};

}  // namespace testing_support
