// Runs of a tool that fail as a user may meet them: one message, and no file left behind.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <span>
#include <string>

#include "tests/support/run_tool.h"

namespace testing_support {

struct FailingRun {
  const char* what;
  std::string arguments;
  std::string message;  // what the message says after the tool's name
};

// Each run of `tool` ends with status 1 and one message, its name and then `message`, and
// leaves `folder` empty: no file, not even a temporary one.
inline void ExpectFailingRunsLeaveNothing(const std::string& tool, std::span<const FailingRun> runs,
                                          const std::filesystem::path& folder) {
  const std::string name = std::filesystem::path(tool).filename().string();
  for (const FailingRun& c : runs) {
    const ToolOutcome run = RunTool(tool, c.arguments);
    EXPECT_EQ(run.status, 1) << c.what;
    EXPECT_EQ(run.out.rfind(name + ": " + c.message, 0), 0u) << c.what << ": " << run.out;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << "one message: " << run.out;
    EXPECT_TRUE(std::filesystem::is_empty(folder))
        << c.what << ": no file, not even a temporary one";
  }
}

}  // namespace testing_support
