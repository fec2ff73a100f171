#include "apps/web/address_script.h"

#include "pc/keys.h"
#include "tester/run_options.h"
#include "util/json_string.h"
#include "util/option_table.h"

namespace web {

const char kAddressScriptForms[] = "?frames=N, ?key=F:KEY and ?break=F";

namespace {

const util::Option kFrames{"--frames", "N", nullptr};
const util::Option kKey{"--key", "F:KEY", nullptr, true};
const util::Option kBreak{"--break", "F", nullptr};

// A whole number lowest.. into `out`; or what is wrong.
std::string NumberInto(const util::Option& option, const std::string& digits, int& out,
                       int lowest) {
  const auto parsed = util::WholeNumber(option.name, digits, lowest, tester::kLargestOptionNumber,
                                        tester::kLargestOptionNumber);
  if (const auto* message = std::get_if<std::string>(&parsed)) return *message;
  out = int(std::get<uint64_t>(parsed));
  return "";
}

// "F:KEY": the key enters the BIOS buffer just before the poll of pass F (0: before the start).
std::string KeyInto(const std::string& text, tester::Scenario& script) {
  const size_t colon = text.find(':');
  if (colon == std::string::npos || colon + 1 == text.size())
    return std::string(kKey.name) + " takes " + kKey.form + ", not " + util::Quoted(text);
  tester::ScheduledKey key;
  if (std::string error = NumberInto(kKey, text.substr(0, colon), key.pass, 0); !error.empty())
    return error;
  const std::string name = text.substr(colon + 1);
  const auto entry = pc::KeyByName(name);
  if (!entry) return "--key: unknown key " + util::Quoted(name) + "; use " + pc::KeyNamesHelp();
  key.entry = *entry;
  script.keys.push_back(key);
  return "";
}

}  // namespace

std::variant<std::optional<tester::Scenario>, std::string> AddressScript(
    const std::vector<std::pair<std::string, std::string>>& parameters) {
  tester::Scenario script;
  util::GivenOptions given;
  for (const auto& [name, value] : parameters) {
    const util::Option* option = name == "frames"  ? &kFrames
                                 : name == "key"   ? &kKey
                                 : name == "break" ? &kBreak
                                                   : nullptr;
    if (!option) continue;
    std::string error = given.Note(*option);
    if (error.empty()) {
      if (option == &kFrames)
        error = NumberInto(kFrames, value, script.last_pass, 1);
      else if (option == &kKey)
        error = KeyInto(value, script);
      else
        error = NumberInto(kBreak, value, script.break_pass.emplace(), 1);
    }
    if (!error.empty()) return error;
  }
  if (given.empty()) return std::nullopt;
  return script;
}

}  // namespace web
