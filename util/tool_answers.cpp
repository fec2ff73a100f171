#include "util/tool_answers.h"

#include <iostream>

#include "util/project_identity.h"

namespace util {

int ToolAnswers::Fail(const std::string& message) const {
  std::cerr << name_ << ": " << message << "\n";
  return 1;
}

int ToolAnswers::UsageError(const std::string& message) const {
  std::cerr << name_ << ": " << message << "\nTry '" << name_ << " --help' for more information.\n";
  return 2;
}

int ToolAnswers::Answer(const std::string& parsed) const {
  if (parsed == kHelpAsked) {
    std::cout << usage_;
    return 0;
  }
  if (parsed == kVersionAsked) {
    std::cout << name_ << " " << INTRO_VERSION << "\n";
    return 0;
  }
  return UsageError(parsed);
}

}  // namespace util
