// mutants: a long series of INTRO.COM with random bytes changed, each under intro-run --com,
// for runs longer than the tests make. Prints how the runs ended, by kind; a run that crashed,
// hung or printed anything but a summary or one fault message stops the series, is kept as a
// file beside the working folder's others and printed as the command that runs it again.
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "pc/x86/x86_runner.h"
#include "tester/random_scenario.h"
#include "tests/support/mutant.h"
#include "tests/support/series.h"
#include "util/output_file.h"
#include "util/tool_answers.h"

namespace {

const std::string kUsage =
    "usage: mutants [--seed S] [--count N] [--jobs J] | --help | --version\n"
    "Runs N mutants of INTRO.COM of series S under intro-run --com, in J processes, and counts\n"
    "how they ended.\n" +
    testing_support::SeriesOptionsHelp();

std::string MutantFile(const std::filesystem::path& folder, uint64_t seed, uint64_t index) {
  return (folder / ("mutant-" + std::to_string(seed) + "-" + std::to_string(index) + ".com"))
      .string();
}

}  // namespace

int main(int argc, char** argv) {
  const util::ToolAnswers answers("mutants", kUsage);
  const auto parsed = testing_support::ParseSeriesOptions(argc, argv);
  if (const auto* asked = std::get_if<std::string>(&parsed)) return answers.Answer(*asked);
  const auto& options = std::get<testing_support::SeriesOptions>(parsed);
  const std::vector<uint8_t> image = pc::ReadProgramFile(INTRO_COM);
  const auto scratch =
      std::filesystem::temp_directory_path() / ("intro-mutants-" + std::to_string(getpid()));
  std::filesystem::create_directories(scratch);

  const auto series = testing_support::RunSeries(
      "mutants", options,
      [&](uint64_t index) {
        const std::string path = MutantFile(scratch, options.seed, index);
        if (auto error =
                util::WriteFileWhole(path, testing_support::Mutant(image, options.seed, index));
            !error.empty())
          return "failure: " + error;
        const auto end = testing_support::RunMutant(
            INTRO_RUN, path, testing_support::MutantRunArguments(options.seed, index),
            testing_support::kMutantTimeLimit);
        std::filesystem::remove(path);
        return end.how;
      },
      [](const std::string& how) { return how.rfind("failure", 0) == 0; });
  std::filesystem::remove_all(scratch);

  for (const auto& [how, count] : series.outcomes)
    std::printf("%8llu  %s\n", (unsigned long long)count, how.c_str());
  if (series.failed) {
    const auto mutant = testing_support::Mutant(image, options.seed, *series.failed);
    const std::string kept = MutantFile(".", options.seed, *series.failed);
    util::WriteFileWhole(kept, mutant);
    std::vector<std::string> words{INTRO_RUN, "--com", kept};
    for (const auto& argument : testing_support::MutantRunArguments(options.seed, *series.failed))
      words.push_back(argument);
    const std::string command = tester::ShellLine(words);
    std::printf("mutant %llu of seed %llu (%s): %s\n  %s\n", (unsigned long long)*series.failed,
                (unsigned long long)options.seed,
                testing_support::ChangedBytes(image, mutant).c_str(), series.failure.c_str(),
                command.c_str());
  }
  std::printf("%llu mutants of seed %llu in %.1f s on %d jobs: %s\n",
              (unsigned long long)series.done, (unsigned long long)options.seed, series.seconds,
              options.jobs, series.failed ? "a failure" : "each ended with a summary or a fault");
  return series.failed ? 1 : 0;
}
