// What a command-line tool of the project says when it does not run: its --help and --version,
// a usage error and a failure, the same way in every tool.
#pragma once

#include <string>
#include <string_view>

namespace util {

// "--help" and "--version" as a parser gives them back instead of options.
inline constexpr char kHelpAsked[] = "--help";
inline constexpr char kVersionAsked[] = "--version";

// Writes `text` to standard output, after what was printed before, all of it there once this
// returns: an empty string, or why it could not be ("No space left on device").
std::string WriteToStandardOutput(std::string_view text);

class ToolAnswers {
 public:
  // `name` as the user types it, `usage` the text --help prints.
  ToolAnswers(std::string_view name, std::string_view usage) : name_(name), usage_(usage) {}

  // "NAME: message" on standard error; returns status 1.
  int Fail(const std::string& message) const;
  // "NAME: message" and where to find help, on standard error; returns status 2.
  int UsageError(const std::string& message) const;
  // For what a parser gave instead of options: the usage (kHelpAsked) or "NAME VERSION"
  // (kVersionAsked) on standard output with status 0 (1 and a failure when it cannot be
  // written there), else the usage error.
  int Answer(const std::string& parsed) const;

 private:
  std::string_view name_;
  std::string_view usage_;
};

}  // namespace util
