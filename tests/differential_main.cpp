// differential: a long series of random scenarios on the native build and on INTRO.COM, for
// runs longer than the tests make. Prints the first scenario that differs, or that breaks an
// invariant, as the intro-run options that run it again, and exits with status 1; otherwise 0.
#include <cstdio>

#include "tester/random_scenario.h"
#include "tests/support/differential.h"
#include "tests/support/series.h"
#include "util/tool_answers.h"

namespace {

const std::string kUsage =
    "usage: differential [--seed S] [--count N] [--jobs J] | --help | --version\n"
    "Runs N random scenarios of series S on the native build and on INTRO.COM, in J\n"
    "processes, and compares the runs.\n" +
    testing_support::SeriesOptionsHelp();

constexpr char kAgree[] = "agree";

}  // namespace

int main(int argc, char** argv) {
  const util::ToolAnswers answers("differential", kUsage);
  const auto parsed = testing_support::ParseSeriesOptions(argc, argv);
  if (const auto* asked = std::get_if<std::string>(&parsed)) return answers.Answer(*asked);
  const auto& options = std::get<testing_support::SeriesOptions>(parsed);
  const auto series = testing_support::RunSeries(
      "differential", options,
      [&](uint64_t index) {
        const std::string problem =
            testing_support::CheckScenario(tester::RandomScenario(options.seed, index));
        return problem.empty() ? std::string(kAgree) : problem;
      },
      [](const std::string& outcome) { return outcome != kAgree; });

  if (series.failed) {
    const tester::Scenario scenario = tester::RandomScenario(options.seed, *series.failed);
    std::printf("scenario %llu of seed %llu: %s\n  intro-run %s\n",
                (unsigned long long)*series.failed, (unsigned long long)options.seed,
                series.failure.c_str(), tester::IntroRunOptions(scenario).c_str());
  }
  std::printf("%llu scenarios of seed %llu in %.1f s on %d jobs: %s\n",
              (unsigned long long)series.done, (unsigned long long)options.seed, series.seconds,
              options.jobs, series.failed ? "a difference" : "no difference");
  return series.failed ? 1 : 0;
}
