// An output named as one of the descriptors a tool was given (`-`, /dev/stdout, /dev/fd/1,
// /proc/self/fd/1, /dev/stderr) is written through that descriptor as the shell opened it:
// into a pipe, or after what a file `>>` appends to already holds, never replacing it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/run_tool.h"
#include "tests/support/scratch_dir.h"

namespace {

using Outcome = testing_support::ToolOutcome;

class StreamOutputsTest : public testing_support::ScratchDirTest {
 protected:
  Outcome Shell(const std::string& script) {
    return testing_support::RunTool(
        "cd " + dir_.string() + " && R=" INTRO_RUN " && Z=" MAKE_ZIP " && {", script + "; }");
  }
  std::string Text(const std::string& name) {
    const auto bytes = testing_support::ReadAll(In(name));
    return std::string(bytes.begin(), bytes.end());
  }
};

TEST_F(StreamOutputsTest, AStreamOutputIsWrittenThroughAsTheShellOpenedIt) {
  std::ofstream(In("date")) << "315532800\n";
  std::ofstream(In("A.TXT")) << "a file to pack\n";
  // What each tool writes to a plain file, and what it prints besides (intro-run's summary).
  ASSERT_EQ(Shell("$R --frames 2 --trace trace > summary").status, 0);
  ASSERT_EQ(Shell("$Z --date-from date --output zip A.TXT").status, 0);

  struct Tool {
    const char* command;      // OUT stands for the output's name
    std::string output;       // what the output holds
    std::string then_stdout;  // what standard output gets after it
  };
  const Tool tools[] = {
      {"$R --frames 2 --trace OUT", Text("trace"), Text("summary")},
      {"$Z --date-from date --output OUT A.TXT", Text("zip"), ""},
  };
  struct Case {
    const char* name;
    const char* redirect;  // where the stream goes that the log gets
  };
  const Case cases[] = {
      {"-", ">> log"},
      {"/dev/stdout", ">> log"},
      {"/dev/fd/1", ">> log"},
      {"/proc/self/fd/1", ">> log"},
      {"/dev/stdout", "| cat >> log"},
      {"/dev/fd/1", "| cat >> log"},
      {"/proc/self/fd/1", "| cat >> log"},
      {"/dev/stderr", "2>> log >/dev/null"},
      {"/dev/stderr", "2>&1 >/dev/null | cat >> log"},
  };
  for (const Tool& tool : tools)
    for (const Case& c : cases) {
      std::string command = tool.command;
      command.replace(command.find("OUT"), 3, c.name);
      std::ofstream(In("log")) << "PRECIOUS\n";
      const Outcome run = Shell(command + " " + c.redirect);
      EXPECT_EQ(run.status, 0) << command << " " << c.redirect << ": " << run.out;
      const bool stdout_too = std::string(c.name) != "/dev/stderr";
      EXPECT_TRUE(Text("log") == "PRECIOUS\n" + tool.output + (stdout_too ? tool.then_stdout : ""))
          << command << " " << c.redirect << ": " << Text("log").substr(0, 200);
    }
}

}  // namespace
