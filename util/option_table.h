// A command line read against a table of a tool's options: for each its name, the form of its
// value (none for a switch), its help, and whether it may be given again. Every tool says the
// same for the same mistake, in a line that names the option (util::ToolAnswers adds the hint
// to --help), and shows its options in --help the same way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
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

// The one wording of each mistake.
std::string UnknownOption(std::string_view word);       // unknown option --x
std::string UnexpectedArgument(std::string_view word);  // unexpected argument "x"
std::string NeedsValue(std::string_view name);          // --x needs a value
std::string GivenTwice(std::string_view name);          // --x is given twice; it takes one value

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
// The same over a table of options.
std::string ReadOptions(const std::vector<std::string>& words, std::span<const Option> table,
                        const TakeOption& take, const TakeArgument& argument = nullptr);

// A value that is a whole number lowest..highest, none larger than `largest`; or what is wrong,
// naming the option: "--jobs: 0 is out of range (1..1024)".
std::variant<uint64_t, std::string> WholeNumber(std::string_view name, const std::string& text,
                                                uint64_t lowest, uint64_t highest,
                                                uint64_t largest);

// An option's lines in --help: its name and form, then `help` from `column` on, its words
// wrapped at kHelpWidth and at its own line feeds.
inline constexpr std::size_t kHelpWidth = 96;
std::string OptionHelp(const Option& option, std::string_view help, std::size_t column);
// Those of every option in `table`.
std::string OptionsHelp(std::span<const Option> table, std::size_t column);

}  // namespace util
