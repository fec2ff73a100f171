// Runs a command-line tool of the project as a script would, for tests of its contract.
#pragma once

#include <string>

namespace testing_support {

struct ToolOutcome {
  int status;       // the exit status, or -1 when the tool did not exit normally
  std::string out;  // standard output and standard error, together
};

ToolOutcome RunTool(const std::string& tool, const std::string& arguments);

// A case of a tool's answer: the arguments it is given and what its message says.
struct ArgumentsAndMessage {
  const char* arguments;
  const char* message;
};

}  // namespace testing_support
