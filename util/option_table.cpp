#include "util/option_table.h"

#include <algorithm>
#include <optional>
#include <utility>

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

std::string TakesNot(std::string_view name, std::string_view form, std::string_view value) {
  return std::string(name) + " takes " + std::string(form) + ", not " + Quoted(value);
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

namespace {

// A rule's range as lowest and highest: "1..16", or "1.." up to `largest`; none for words.
std::optional<std::pair<uint64_t, uint64_t>> NumberRange(const char* range, uint64_t largest) {
  const std::string_view text = range ? range : "0..";
  const size_t dots = text.find("..");
  if (dots == std::string_view::npos) return std::nullopt;
  const auto number = [](std::string_view digits) {
    uint64_t value = 0;
    for (const char c : digits) value = value * 10 + uint64_t(c - '0');
    return value;
  };
  const std::string_view highest = text.substr(dots + 2);
  return std::pair(number(text.substr(0, dots)), highest.empty() ? largest : number(highest));
}

// A rule's words: "on|off|auto" as {"on", "off", "auto"}.
std::vector<std::string_view> WordsIn(std::string_view range) {
  std::vector<std::string_view> words;
  for (size_t start = 0; start <= range.size();) {
    const size_t bar = std::min(range.find('|', start), range.size());
    words.push_back(range.substr(start, bar - start));
    start = bar + 1;
  }
  return words;
}

// Those words as a sentence names them: "on, off or auto".
std::string WordsOf(std::string_view range) {
  const auto words = WordsIn(range);
  std::string sentence;
  for (size_t i = 0; i < words.size(); ++i)
    sentence += std::string(i == 0                  ? ""
                            : i + 1 == words.size() ? " or "
                                                    : ", ") +
                std::string(words[i]);
  return sentence;
}

bool IsOneOf(std::string_view range, std::string_view word) {
  const auto words = WordsIn(range);
  return std::find(words.begin(), words.end(), word) != words.end();
}

void Replace(std::string& text, std::string_view what, std::string_view with) {
  if (const size_t at = text.find(what); at != std::string::npos)
    text.replace(at, what.size(), with);
}

}  // namespace

std::string HelpOf(const Option& option, const OptionRule& rule, std::string_view fallback) {
  std::string help = option.help ? option.help : "";
  if (rule.range)
    Replace(help, "{range}", NumberRange(rule.range, 0) ? rule.range : WordsOf(rule.range));
  Replace(help, "{default}", fallback);
  return help;
}

std::variant<uint64_t, std::string> OptionValue::Number(uint64_t largest) const {
  const auto [lowest, highest] = *NumberRange(rule.range, largest);
  return WholeNumber(option.name, text, lowest, highest, largest);
}

std::string RuleError(const Option& option, const OptionRule& rule, const std::string& text) {
  if (rule.filled && text.empty()) return NeedsValue(option.name);
  if (option.form && rule.range && !NumberRange(rule.range, 0) && !IsOneOf(rule.range, text))
    return TakesNot(option.name, WordsOf(rule.range), text);
  return "";
}

}  // namespace util
