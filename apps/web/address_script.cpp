#include "apps/web/address_script.h"

#include "tester/option_values.h"
#include "util/option_table.h"

namespace web {

const char kAddressScriptForms[] = "?frames=N, ?key=F:KEY and ?break=F";

namespace {

const util::Option kFrames{"--frames", "N", nullptr};
const util::Option kKey{"--key", "F:KEY", nullptr, true};
const util::Option kBreak{"--break", "F", nullptr};

// One parameter's value into `script`.
std::string ReadInto(const util::Option& option, const std::string& value,
                     tester::Scenario& script) {
  if (&option == &kFrames) return tester::NumberInto(option.name, value, script.last_pass, 1);
  if (&option == &kBreak)
    return tester::NumberInto(option.name, value, script.break_pass.emplace(), 1);
  tester::ScheduledKey key;
  std::string error = tester::ScheduledKeyInto(option.name, option.form, value, key);
  if (error.empty()) script.keys.push_back(key);
  return error;
}

}  // namespace

std::variant<std::optional<tester::Scenario>, std::string> AddressScript(
    const std::vector<std::pair<std::string, std::string>>& parameters) {
  tester::Scenario script;
  util::GivenOptions given;
  for (const auto& [name, value] : parameters) {
    const util::Option* option = nullptr;
    for (const util::Option* known : {&kFrames, &kKey, &kBreak})
      if (name == known->name + 2) option = known;
    if (!option) continue;
    std::string error = given.Note(*option);
    if (error.empty()) error = ReadInto(*option, value, script);
    if (!error.empty()) return error;
  }
  if (given.empty()) return std::nullopt;
  return script;
}

}  // namespace web
