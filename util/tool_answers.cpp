#include "util/tool_answers.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "util/project_identity.h"

namespace util {

std::string WriteToStandardOutput(std::string_view text) {
  std::cout.flush();
  if (std::fflush(stdout) != 0) return std::strerror(errno);
  for (size_t written = 0; written < text.size();) {
    const ssize_t n = write(STDOUT_FILENO, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::strerror(n < 0 ? errno : EIO);
    written += size_t(n);
  }
  return {};
}

int ToolAnswers::Fail(const std::string& message) const {
  std::cerr << name_ << ": " << message << "\n";
  return 1;
}

int ToolAnswers::UsageError(const std::string& message) const {
  std::cerr << name_ << ": " << message << "\nTry '" << name_ << " --help' for more information.\n";
  return 2;
}

int ToolAnswers::Answer(const std::string& parsed) const {
  if (parsed != kHelpAsked && parsed != kVersionAsked) return UsageError(parsed);
  const std::string text =
      parsed == kHelpAsked ? std::string(usage_) : std::string(name_) + " " + INTRO_VERSION + "\n";
  if (const std::string error = WriteToStandardOutput(text); !error.empty())
    return Fail("cannot write to standard output: " + error);
  return 0;
}

}  // namespace util
