#include "tests/support/run_tool.h"

#include <sys/wait.h>

#include <cstdio>

namespace testing_support {

ToolOutcome RunTool(const std::string& tool, const std::string& arguments) {
  const std::string command = tool + " " + arguments + " 2>&1";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {-1, "cannot start " + tool};
  std::string out;
  char buffer[4096];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

}  // namespace testing_support
