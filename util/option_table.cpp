#include "util/option_table.h"

#include <algorithm>

#include "util/json_string.h"

namespace util {

std::string UnknownOption(std::string_view word) {
  return "unknown option " + Escaped(word, kShownEscapes);
}

std::string UnexpectedArgument(std::string_view word) {
  return "unexpected argument " + Quoted(word);
}

std::string NeedsValue(std::string_view name) {
  return std::string(name) + " needs a value";
}

std::string GivenTwice(std::string_view name) {
  return std::string(name) + " is given twice; it takes one value";
}

std::string GivenOptions::Note(const Option& option) {
  if (!option.repeatable && std::count(given_.begin(), given_.end(), &option))
    return GivenTwice(option.name);
  given_.push_back(&option);
  return "";
}

bool GivenOptions::Has(std::string_view name) const {
  return std::any_of(given_.begin(), given_.end(),
                     [&](const Option* option) { return name == option->name; });
}

std::string ReadWords(const std::vector<std::string>& words,
                      const std::function<const Option*(std::string_view name)>& find,
                      GivenOptions& given, const TakeOption& take, const TakeArgument& argument) {
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (!word.starts_with("--")) {
      const std::string message = argument ? argument(word) : UnexpectedArgument(word);
      if (!message.empty()) return message;
      continue;
    }
    const Option* option = find(word);
    if (!option) return UnknownOption(word);
    if (option->form && i + 1 == words.size()) return NeedsValue(word);
    const std::string& value = option->form ? words[++i] : word;
    if (std::string message = given.Note(*option); !message.empty()) return message;
    if (std::string message = take(*option, value); !message.empty()) return message;
  }
  return "";
}

std::string ReadOptions(const std::vector<std::string>& words, std::span<const Option> table,
                        const TakeOption& take, const TakeArgument& argument) {
  GivenOptions given;
  const auto find = [&](std::string_view name) -> const Option* {
    for (const Option& option : table)
      if (name == option.name) return &option;
    return nullptr;
  };
  return ReadWords(words, find, given, take, argument);
}

std::variant<uint64_t, std::string> WholeNumber(std::string_view name, const std::string& text,
                                                uint64_t lowest, uint64_t highest,
                                                uint64_t largest) {
  const std::string option(name);
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
    return option + ": " + Quoted(text) + " is not a whole number";
  uint64_t value = 0;
  for (const char c : text) {
    const auto digit = uint64_t(c - '0');
    if (digit > largest || value > (largest - digit) / 10)
      return option + ": " + text + " is too large (at most " + std::to_string(largest) + ")";
    value = value * 10 + digit;
  }
  if (value < lowest || value > highest)
    return option + ": " + text + " is out of range (" + std::to_string(lowest) + ".." +
           std::to_string(highest) + ")";
  return value;
}

std::string OptionHelp(const Option& option, std::string_view help, std::size_t column) {
  std::string lines;
  std::string line = std::string("  ") + option.name;
  if (option.form) line += std::string(" ") + option.form;
  line.resize(std::max(column, line.size() + 2), ' ');
  size_t start = 0;
  bool first_word = true;
  while (start <= help.size()) {
    const size_t end = std::min(help.find_first_of(" \n", start), help.size());
    const std::string_view word = help.substr(start, end - start);
    if (!first_word && line.size() + 1 + word.size() > kHelpWidth) {
      lines += line + "\n";
      line = std::string(column, ' ') + std::string(word);
    } else {
      line += (first_word ? "" : " ") + std::string(word);
    }
    first_word = false;
    if (end < help.size() && help[end] == '\n') {
      lines += line + "\n";
      line = std::string(column, ' ');
      first_word = true;
    }
    start = end + 1;
  }
  return lines + line + "\n";
}

std::string OptionsHelp(std::span<const Option> table, std::size_t column) {
  std::string help;
  for (const Option& option : table)
    help += OptionHelp(option, option.help ? option.help : "", column);
  return help;
}

}  // namespace util
