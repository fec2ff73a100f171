#include "tester/random_scenario.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <random>
#include <string_view>
#include <vector>

#include "pc/keys.h"

namespace tester {

namespace {

// What a random scenario is made of. Runs are kept short, so that thousands of them fit into
// a test: most end within 120 passes, a few go on to 400.
constexpr int kShortRun = 120;
constexpr int kLongRun = 400;

// The named keys that type a character (Enter, Esc, ...), or the extended keys (Up, F1, ...).
std::vector<std::string> NamedKeys(bool extended) {
  std::vector<std::string> names;
  for (const std::string& name : pc::NamedKeys())
    if ((pc::KeyByName(name)->character == 0) == extended) names.push_back(name);
  return names;
}

std::vector<std::string> PrintableKeyNames() {
  std::vector<std::string> names;
  for (char c = 33; c < 127; ++c)
    if (pc::KeyForCharacter(c)) names.push_back(std::string(1, c));
  return names;
}

std::vector<std::string> CtrlKeyNames() {
  std::vector<std::string> names;
  for (char c = 'A'; c <= 'Z'; ++c) names.push_back(std::string("Ctrl-") + c);
  return names;
}

// Draws from a generator whose sequence the C++ standard fixes, with no distribution class in
// between (their results differ between standard libraries).
class Draw {
 public:
  Draw(uint64_t seed, uint64_t index) {
    std::seed_seq sequence{uint32_t(seed), uint32_t(seed >> 32), uint32_t(index),
                           uint32_t(index >> 32)};
    engine_.seed(sequence);
  }
  // 0 .. n-1
  int Below(int n) { return int(engine_() % uint64_t(n)); }
  // lowest .. highest
  int Between(int lowest, int highest) { return lowest + Below(highest - lowest + 1); }
  bool Chance(int percent) { return Below(100) < percent; }
  template <typename List>
  const auto& OneOf(const List& list) {
    return list[size_t(Below(int(std::size(list))))];
  }

 private:
  std::mt19937_64 engine_;
};

pc::KeyEntry RandomKey(Draw& draw) {
  static const std::vector<std::string> printable = PrintableKeyNames();
  static const std::vector<std::string> plain = NamedKeys(false);
  static const std::vector<std::string> extended = NamedKeys(true);
  static const std::vector<std::string> ctrl = CtrlKeyNames();
  std::string name;
  switch (draw.Below(4)) {
    case 0:
      name = draw.OneOf(printable);
      break;
    case 1:
      name = draw.OneOf(plain);
      break;
    case 2:
      name = draw.OneOf(extended);
      break;
    default:
      name = draw.OneOf(ctrl);
      break;
  }
  return *pc::KeyByName(name);
}

// A pass for a key: typed ahead, or any pass of the run and a little past its end.
int RandomKeyPass(Draw& draw, int last_pass) {
  return draw.Chance(25) ? 0 : draw.Between(1, last_pass + 10);
}

bool SafeInShell(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("_:./,+=@%-").find(c) != std::string_view::npos;
}

}  // namespace

std::string ShellWord(const std::string& word) {
  if (!word.empty() && std::all_of(word.begin(), word.end(), SafeInShell)) return word;
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string ShellLine(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& word : words) line += (line.empty() ? "" : " ") + ShellWord(word);
  return line;
}

Scenario RandomScenario(uint64_t seed, uint64_t index) {
  Draw draw(seed, index);
  Scenario scenario;
  scenario.last_pass = draw.Chance(85) ? draw.Between(1, kShortRun) : draw.Between(1, kLongRun);

  const int single_keys = draw.OneOf(std::array{0, 0, 1, 1, 1, 2, 3, 5});
  for (int i = 0; i < single_keys; ++i)
    scenario.keys.push_back({RandomKeyPass(draw, scenario.last_pass), RandomKey(draw)});
  // A burst at one pass, at times more than the buffer's 15 entries.
  if (draw.Chance(15)) {
    const int pass = RandomKeyPass(draw, scenario.last_pass);
    const int count = draw.Between(2, int(pc::KeyboardBuffer::kCapacity) + 8);
    for (int i = 0; i < count; ++i) scenario.keys.push_back({pass, RandomKey(draw)});
  }
  std::stable_sort(scenario.keys.begin(), scenario.keys.end(),
                   [](const ScheduledKey& a, const ScheduledKey& b) { return a.pass < b.pass; });

  const int break_kind = draw.Below(10);
  if (break_kind < 3) {
    scenario.break_pass = draw.Between(1, scenario.last_pass + 5);
  } else if (break_kind < 5 && !scenario.keys.empty()) {
    // Right after the intro takes its key: the poll that sees it ends the pass, and the key
    // read belongs to the next.
    scenario.break_pass = std::max(scenario.keys.front().pass, 1) + 1;
  }
  return scenario;
}

std::string IntroRunOptions(const Scenario& scenario) {
  return ShellLine(IntroRunArguments(scenario));
}

}  // namespace tester
