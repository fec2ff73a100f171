#include "tests/support/mutant.h"

#include <random>
#include <regex>

#include "tester/random_scenario.h"
#include "tests/support/subprocess.h"

namespace testing_support {

namespace {

constexpr int kLongestMutantRun = 60;

std::mt19937_64 Engine(uint64_t seed, uint64_t index) {
  // Apart from the scenarios of the same seed and index.
  std::seed_seq sequence{uint32_t(seed), uint32_t(seed >> 32), uint32_t(index),
                         uint32_t(index >> 32), 0x6D757461u};
  return std::mt19937_64(sequence);
}

// The message with each number in it (an address, a byte, a time) as "#", so that faults of
// one kind read alike.
std::string WithoutNumbers(const std::string& message) {
  static const std::regex number(R"(\b([0-9A-Fa-f]*[0-9][0-9A-Fa-f.]*h?|[0-9A-F]+h)\b)");
  std::string text = std::regex_replace(message, number, "#");
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

// The value of "ended" in a summary line.
std::string EndedOf(const std::string& summary) {
  const std::string key = "\"ended\": \"";
  const size_t at = summary.find(key);
  if (at == std::string::npos) return "";
  const size_t from = at + key.size();
  return summary.substr(from, summary.find('"', from) - from);
}

bool OneLine(const std::string& text) {
  return !text.empty() && text.back() == '\n' && text.find('\n') == text.size() - 1;
}

}  // namespace

std::vector<uint8_t> Mutant(const std::vector<uint8_t>& image, uint64_t seed, uint64_t index) {
  auto engine = Engine(seed, index);
  std::vector<uint8_t> mutant = image;
  const int changes = 1 + int(engine() % 4);
  for (int i = 0; i < changes; ++i) {
    uint8_t& byte = mutant[engine() % mutant.size()];
    byte = uint8_t(byte + 1 + engine() % 255);  // never its old value
  }
  return mutant;
}

std::string ChangedBytes(const std::vector<uint8_t>& image, const std::vector<uint8_t>& mutant) {
  std::string changes;
  for (size_t i = 0; i < image.size() && i < mutant.size(); ++i)
    if (image[i] != mutant[i])
      changes += std::string(changes.empty() ? "" : ", ") + "byte " + std::to_string(i) + ": " +
                 std::to_string(image[i]) + " -> " + std::to_string(mutant[i]);
  return changes;
}

std::vector<std::string> MutantRunArguments(uint64_t seed, uint64_t index) {
  tester::Scenario scenario = tester::RandomScenario(seed, index);
  scenario.last_pass = std::min(scenario.last_pass, kLongestMutantRun);
  return tester::IntroRunArguments(scenario);
}

MutantEnd RunMutant(const std::string& intro_run, const std::string& mutant_path,
                    const std::vector<std::string>& arguments, std::chrono::milliseconds limit) {
  std::vector<std::string> argv{intro_run, "--com", mutant_path};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  const ProcessEnd end = RunProcess(argv, limit);
  if (!end.started) return {MutantEndKind::kFailure, "failure: cannot start " + intro_run};
  if (end.timed_out)
    return {MutantEndKind::kFailure,
            "failure: no end within " + std::to_string(limit.count() / 1000) + " s"};
  if (end.signal)
    return {MutantEndKind::kFailure, "failure: killed by signal " + std::to_string(end.signal)};
  if (end.exit_status == 0 && end.err.empty() && OneLine(end.out) && end.out[0] == '{' &&
      !EndedOf(end.out).empty())
    return {MutantEndKind::kSummary, "summary, ended " + EndedOf(end.out)};
  if (end.exit_status == 1 && end.out.empty() && OneLine(end.err) &&
      end.err.rfind("intro-run: ", 0) == 0)
    return {MutantEndKind::kFault, "fault: " + WithoutNumbers(end.err.substr(11))};
  return {MutantEndKind::kFailure, "failure: status " + std::to_string(end.exit_status) +
                                       ", output \"" + end.out + "\", errors \"" + end.err + "\""};
}

}  // namespace testing_support
