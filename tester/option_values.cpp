/*
 * Parses option texts into values; each function returns an empty string on success and otherwise
 * a message. ScheduledKeyInto splits its text through PassAndRestInto, which has NumberInto read
 * the pass.
 */
#include "tester/option_values.h"

#include "pc/keys.h"
#include "util/json_string.h"
#include "util/option_table.h"

namespace tester {

std::string NumberInto(const char* option, const std::string& digits, int& out, int lowest,
                       int highest) {
  const auto parsed = util::WholeNumber(option, digits, lowest, highest, kLargestOptionNumber);
  if (const auto* message = std::get_if<std::string>(&parsed)) return *message;
  out = int(std::get<uint64_t>(parsed));
  return "";
}

std::string PassAndRestInto(const char* option, const char* form, const std::string& text,
                            int& pass, int lowest, std::string& rest) {
  const size_t colon = text.find(':');
  // Something must follow the colon, so "12:" is refused as "12" is; ":x" gets past this test and
  // leaves the empty number to NumberInto.
  if (colon == std::string::npos || colon + 1 == text.size())
    return std::string(option) + " takes " + form + ", not " + util::Quoted(text);
  // Only the first colon splits: "5:a:b" leaves "a:b". The rest is stored before the number is
  // checked, so it changes even when an error is returned.
  rest = text.substr(colon + 1);
  return NumberInto(option, text.substr(0, colon), pass, lowest);
}

std::string ScheduledKeyInto(const char* option, const char* form, const std::string& text,
                             ScheduledKey& key) {
  std::string name;
  if (std::string error = PassAndRestInto(option, form, text, key.pass, 0, name); !error.empty())
    return error;
  const auto entry = pc::KeyByName(name);
  if (!entry)
    return std::string(option) + ": unknown key " + util::Quoted(name) + "; use " +
           pc::KeyNamesHelp();
  key.entry = *entry;
  return "";
}

}  // namespace tester
