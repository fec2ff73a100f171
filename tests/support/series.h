// A long series of numbered checks spread over worker processes, for the command-line tools
// that run random scenarios and mutated programs. Processes, not threads: the native build of
// the intro keeps its state in static variables, so one process runs one intro at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace testing_support {

struct SeriesOptions {  // their defaults from the table in series.cpp
  uint64_t seed;
  uint64_t count;
  int jobs;
};

// Reads --seed S, --count N and --jobs J (default: the number of cores), each at most once;
// or gives back what is wrong with the arguments, or "--help" or "--version" when asked
// (util::ToolAnswers answers each).
std::variant<SeriesOptions, std::string> ParseSeriesOptions(int argc, char** argv);
// Those options' lines in a tool's --help.
std::string SeriesOptionsHelp();

struct SeriesResult {
  uint64_t done = 0;
  std::map<std::string, uint64_t> outcomes;  // how many checks ended each way
  std::optional<uint64_t> failed;            // the lowest-numbered failure seen
  std::string failure;                       // and its outcome
  double seconds = 0;
};

// Runs check(0) .. check(count - 1) in `jobs` processes, printing progress to standard error
// under `name`. A check returns its outcome, one line; when is_failure says that outcome is a
// failure, the series stops soon after.
SeriesResult RunSeries(const std::string& name, const SeriesOptions& options,
                       const std::function<std::string(uint64_t)>& check,
                       const std::function<bool(const std::string&)>& is_failure);

}  // namespace testing_support
