// A command line read against a table of a tool's options: for each its name, the form of its
// value (none for a switch), its help, the values it takes, its default and whether it may be
// given again; and, in a tool's own table (OptionRow), the field its value goes into. Every
// tool says the same for the same mistake, in a line that names the option (util::ToolAnswers
// adds the hint to --help), and shows its options in --help the same way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace util {

struct Option {
  const char* name;  // "--output"
  const char* form;  // of its value, as --help shows it: "DIR"; nullptr for a switch
  // Its text in --help, where a line feed starts a line of its own; nullptr where the tool's
  // usage tells of its options in words of its own.
  const char* help;
  bool repeatable = false;  // false: given twice, it is a mistake
};

// What an option's value may be, and what it is when the option is not given: a row of a
// tool's table (OptionRow) has one, and its help's {range} and {default} stand for them
// ("1..16", "on, off or auto"; "1").
struct OptionRule {
  // A number's range, "1..16" (lowest..highest) or "1.." (no more than its field holds), or
  // the words the value is one of, "on|off|auto"; nullptr: any value.
  const char* range = nullptr;
  // The value its field takes before the command line is read, as the command line gives it;
  // nullptr: the field's own.
  const char* fallback = nullptr;
  bool repeatable = false;  // as Option's
  bool filled = false;      // true: an empty value is none (NeedsValue)
};

// The one wording of each mistake.
std::string UnknownOption(std::string_view word);       // unknown option --x
std::string UnexpectedArgument(std::string_view word);  // unexpected argument "x"
std::string NeedsValue(std::string_view name);          // --x needs a value
std::string GivenTwice(std::string_view name);          // --x is given twice; it takes one value
// --x takes FORM, not "y"
std::string TakesNot(std::string_view name, std::string_view form, std::string_view value);

// The options a command line has given so far.
class GivenOptions {
 public:
  // Notes `option`: GivenTwice when it takes one value and was given before, else "".
  std::string Note(const Option& option);
  bool Has(std::string_view name) const;
  bool empty() const { return given_.empty(); }

 private:
  std::vector<const Option*> given_;
};

// What a tool does with an option and its value (a switch's value is its own name), and with
// a word that is no option: an empty string, or a message that ends the reading.
using TakeOption = std::function<std::string(const Option& option, const std::string& value)>;
using TakeArgument = std::function<std::string(const std::string& word)>;

// Reads `words`, the command line after the program's name. A word that starts with "--" is an
// option, found by `find`, and the word after it its value when it takes one; `given` notes
// each, and `take` gets it. Any other word goes to `argument`; without one, it is unexpected.
// Returns the first mistake or message, or an empty string.
std::string ReadWords(const std::vector<std::string>& words,
                      const std::function<const Option*(std::string_view name)>& find,
                      GivenOptions& given, const TakeOption& take,
                      const TakeArgument& argument = nullptr);

// A value that is a whole number lowest..highest, none larger than `largest`; or what is wrong,
// naming the option: "--jobs: 0 is out of range (1..1024)".
std::variant<uint64_t, std::string> WholeNumber(std::string_view name, const std::string& text,
                                                uint64_t lowest, uint64_t highest,
                                                uint64_t largest);

// An option's lines in --help: its name and form, then `help` from `column` on, its words
// wrapped at kHelpWidth and at its own line feeds.
inline constexpr std::size_t kHelpWidth = 96;
std::string OptionHelp(const Option& option, std::string_view help, std::size_t column);
// Its help with {range} and {default} filled in from `rule` and `fallback`, its default.
std::string HelpOf(const Option& option, const OptionRule& rule, std::string_view fallback);

// The largest number an option with an int field takes: far more than any count the tools
// need, so that a figure with too many digits is a mistake rather than an overflow.
inline constexpr uint64_t kLargestIntOption = 100'000'000;

// An option's value as its field reads it.
struct OptionValue {
  const Option& option;
  const OptionRule& rule;
  const std::string& text;

  // The value as a whole number in the rule's range, none larger than `largest`; or what is
  // wrong.
  std::variant<uint64_t, std::string> Number(uint64_t largest) const;
};

// Where a tool's option goes in what the tool reads its command line into (Target): how its
// value is read into it, and, for a tool that writes command lines, how the target's values
// are written back (one a time the option is given; a switch's value is any one word).
template <class Target>
struct OptionField {
  using Read = std::function<std::string(const OptionValue& value, Target& target)>;
  using Write = std::function<std::vector<std::string>(const Option& option, const Target& target)>;
  OptionField(Read read, Write write = nullptr) : read(std::move(read)), write(std::move(write)) {}

  Read read;
  Write write;
};

// The number a number's field holds, itself or as an optional.
template <class Field>
struct NumberOf {
  using type = Field;
};
template <class Number>
struct NumberOf<std::optional<Number>> {
  using type = Number;
};

// The field that `get` gives of a target (a member pointer, or a function that gives the field
// of a target, const or not), read by its type: a bool is set when given (a switch, or an
// option whose one value is its form, "4:3"); a number (int, uint64_t, double) is a whole
// number in the option's range; a string is the value itself; an optional is one of these,
// set when given; a vector of strings takes each value in turn.
template <class Target, class Get>
OptionField<Target> Into(Get get) {
  using Field = std::remove_cvref_t<decltype(std::invoke(get, std::declval<Target&>()))>;
  const auto read = [get](const OptionValue& value, Target& target) -> std::string {
    Field& into = std::invoke(get, target);
    if constexpr (std::is_same_v<Field, std::vector<std::string>>) {
      into.push_back(value.text);
    } else if constexpr (std::is_same_v<Field, bool>) {
      if (value.option.form && value.text != value.option.form)
        return TakesNot(value.option.name, value.option.form, value.text);
      into = true;
    } else if constexpr (std::is_same_v<Field, std::string> ||
                         std::is_same_v<Field, std::optional<std::string>>) {
      into = value.text;
    } else {
      using Number = typename NumberOf<Field>::type;
      const uint64_t largest = std::is_same_v<Number, uint64_t>
                                   ? std::numeric_limits<uint64_t>::max()
                                   : kLargestIntOption;
      const auto number = value.Number(largest);
      if (const auto* error = std::get_if<std::string>(&number)) return *error;
      into = Number(std::get<uint64_t>(number));
    }
    return "";
  };
  const auto write = [get](const Option& option, const Target& target) -> std::vector<std::string> {
    const Field& from = std::invoke(get, target);
    if constexpr (std::is_same_v<Field, std::vector<std::string>>) {
      return from;
    } else if constexpr (std::is_same_v<Field, bool>) {
      if (!from) return {};
      return {option.form ? option.form : ""};
    } else if constexpr (std::is_same_v<Field, std::string>) {
      return {from};
    } else if constexpr (std::is_same_v<Field, std::optional<std::string>>) {
      return from ? std::vector<std::string>{*from} : std::vector<std::string>{};
    } else if constexpr (std::is_arithmetic_v<Field>) {
      return {std::to_string(from)};
    } else {
      return from ? std::vector<std::string>{std::to_string(*from)} : std::vector<std::string>{};
    }
  };
  return {read, write};
}
template <class Target, class Member>
OptionField<Target> Into(Member Target::*member) {
  return Into<Target>([member](auto& target) -> auto& { return target.*member; });
}

// For --help and --version, which a tool answers at once: the reading ends with the option's
// name (util::ToolAnswers::Answer takes it).
template <class Target>
OptionField<Target> Answer() {
  return {[](const OptionValue& value, Target&) { return std::string(value.option.name); }};
}

// An option of a tool's table: the option and where it goes.
template <class Target>
struct OptionRow : Option {
  OptionRow(const char* name, const char* form, const char* help, OptionField<Target> field,
            OptionRule rule = {})
      : Option{name, form, help, rule.repeatable}, rule(rule), field(std::move(field)) {}
  OptionRule rule;
  OptionField<Target> field;
};

// Its help, its {default} the rule's fallback, or else the value that a target of the tool
// holds before its command line is read (`fresh`), as the row writes it.
template <class Target>
std::string HelpOf(const OptionRow<Target>& row, const Target& fresh) {
  std::vector<std::string> fallback;
  if (row.rule.fallback)
    fallback = {row.rule.fallback};
  else if (row.field.write)
    fallback = row.field.write(row, fresh);
  return HelpOf(row, row.rule, fallback.empty() ? "" : fallback.front());
}

// The lines of every row of a tool's table, their help as HelpOf gives it.
template <class Target>
std::string OptionsHelp(const std::vector<OptionRow<Target>>& table, std::size_t column) {
  const Target fresh{};
  std::string help;
  for (const OptionRow<Target>& row : table) help += OptionHelp(row, HelpOf(row, fresh), column);
  return help;
}

// What is wrong with `text` as a value of `option` by `rule` (empty where it must be filled,
// not one of its words), or "".
std::string RuleError(const Option& option, const OptionRule& rule, const std::string& text);

// Reads `text` into `target` as `row` takes it.
template <class Target>
std::string ReadRow(const OptionRow<Target>& row, const std::string& text, Target& target) {
  if (std::string error = RuleError(row, row.rule, text); !error.empty()) return error;
  return row.field.read({row, row.rule, text}, target);
}

// Each option's default (its rule's fallback) read into `target`.
template <class Target>
void ReadDefaults(const std::vector<OptionRow<Target>>& table, Target& target) {
  for (const OptionRow<Target>& row : table)
    if (row.rule.fallback) ReadRow(row, row.rule.fallback, target);
}

// The row named `name`, or none.
template <class Target>
const OptionRow<Target>* FindRow(const std::vector<OptionRow<Target>>& table,
                                 std::string_view name) {
  for (const OptionRow<Target>& row : table)
    if (name == row.name) return &row;
  return nullptr;
}

// Reads `words` into `target` (its defaults read already), each option as its row takes it and
// noted in `given`; any other word goes to `argument`, without which it is unexpected. Returns
// the first mistake, or "".
template <class Target>
std::string ReadInto(const std::vector<std::string>& words,
                     const std::vector<OptionRow<Target>>& table, Target& target,
                     GivenOptions& given, const TakeArgument& argument = nullptr) {
  const auto find = [&](std::string_view name) -> const Option* { return FindRow(table, name); };
  const auto take = [&](const Option& option, const std::string& value) {
    return ReadRow(static_cast<const OptionRow<Target>&>(option), value, target);
  };
  return ReadWords(words, find, given, take, argument);
}
template <class Target>
std::string ReadInto(const std::vector<std::string>& words,
                     const std::vector<OptionRow<Target>>& table, Target& target,
                     const TakeArgument& argument = nullptr) {
  GivenOptions given;
  return ReadInto(words, table, target, given, argument);
}

// The arguments that give `target` again, one a word, in the table's order: each row that
// writes, but not with its default.
template <class Target>
std::vector<std::string> ArgumentsOf(const std::vector<OptionRow<Target>>& table,
                                     const Target& target) {
  std::vector<std::string> arguments;
  for (const OptionRow<Target>& row : table) {
    if (!row.field.write) continue;
    for (const std::string& value : row.field.write(row, target)) {
      if (row.rule.fallback && value == row.rule.fallback) continue;
      arguments.push_back(row.name);
      if (row.form) arguments.push_back(value);
    }
  }
  return arguments;
}

}  // namespace util
