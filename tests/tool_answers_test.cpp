// Every program of the project answers as a Unix tool does: --help with its usage on standard
// output, --version with "NAME VERSION", both with status 0; a bad option with one line naming
// it and a hint to --help, on standard error, with status 2; an option that takes one value
// is such an error when given twice, in the same words in every program; an answer that
// cannot be written is a failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/subprocess.h"

namespace {

using namespace std::chrono_literals;

struct Program {
  std::string name;                  // as its messages name it
  std::vector<std::string> command;  // how it is started
  bool has_own_options = true;       // false: options other than --help and --version go on
};

std::vector<Program> Programs() {
  const std::string top = SOURCE_DIR;
  std::vector<Program> programs = {
      {"intro", {INTRO}},
      {"intro-run", {INTRO_RUN}},
      {"intro-maker", {INTRO_MAKER}},
      {"intro-door", {INTRO_DOOR}},
      {"make_zip", {MAKE_ZIP}},
      {"differential", {DIFFERENTIAL}},
      {"mutants", {MUTANTS}},
      {"./run", {top + "/run"}},
      {"./test", {top + "/test"}, false},  // they go to ctest
  };
  for (const char* script : {"gif_capture.sh", "run_memory.sh", "soak.sh", "video_capture.sh",
                             "window_cpu.sh", "door_cpu.sh", "x86_vs_native.sh"})
    programs.push_back({std::string("bench/") + script, {top + "/bench/" + script}});
  programs.push_back({"scripts/door_in_xterm.sh", {top + "/scripts/door_in_xterm.sh"}});
  programs.push_back({"scripts/ansimation_in_xterm.sh", {top + "/scripts/ansimation_in_xterm.sh"}});
  if (std::string(NODE_PROGRAM) != "")
    for (const char* script : {"web_page.mjs", "maker_page.mjs"})
      programs.push_back(
          {std::string("node bench/") + script, {NODE_PROGRAM, top + "/bench/" + script}});
  return programs;
}

testing_support::ProcessEnd RunWith(const Program& program, std::vector<std::string> arguments) {
  std::vector<std::string> command = program.command;
  command.insert(command.end(), arguments.begin(), arguments.end());
  return testing_support::RunProcess(command, 60s);
}

TEST(ToolAnswersTest, EachProgramAnswersHelpVersionAndABadOption) {
  for (const Program& program : Programs()) {
    SCOPED_TRACE(program.name);
    const auto help = RunWith(program, {"--help"});
    EXPECT_EQ(help.exit_status, 0);
    EXPECT_EQ(help.out.rfind("usage: ", 0), 0u) << help.out;
    EXPECT_EQ(help.err, "");

    const auto version = RunWith(program, {"--version"});
    EXPECT_EQ(version.exit_status, 0);
    EXPECT_EQ(version.out, program.name + " " + PROJECT_VERSION + "\n");
    EXPECT_EQ(version.err, "");

    if (!program.has_own_options) continue;
    const auto bad = RunWith(program, {"--no-such-option"});
    EXPECT_EQ(bad.exit_status, 2);
    EXPECT_EQ(bad.out, "");
    const size_t line_end = bad.err.find('\n');
    EXPECT_NE(bad.err.substr(0, line_end).find(program.name + ": "), std::string::npos) << bad.err;
    EXPECT_NE(bad.err.substr(0, line_end).find("--no-such-option"), std::string::npos) << bad.err;
    EXPECT_EQ(bad.err.substr(line_end + 1),
              "Try '" + program.name + " --help' for more information.\n");
  }
}

// Standard output that cannot take the answer (a full disk): status 1 and one line on standard
// error that says why, not a usage or a version that a script reads as given.
TEST(ToolAnswersTest, AnAnswerThatCannotBeWrittenFails) {
  std::vector<Program> programs = Programs();
  if (std::string(NODE_PROGRAM) != "")
    programs.push_back(
        {"static_server", {NODE_PROGRAM, std::string(SOURCE_DIR) + "/scripts/static_server.mjs"}});
  for (const Program& program : programs)
    for (const char* option : {"--help", "--version"}) {
      SCOPED_TRACE(program.name + " " + option);
      std::vector<std::string> command = {"/bin/sh", "-c", "exec \"$@\" >/dev/full", "sh"};
      command.insert(command.end(), program.command.begin(), program.command.end());
      command.push_back(option);
      const auto answer = testing_support::RunProcess(command, 60s);
      EXPECT_EQ(answer.exit_status, 1);
      EXPECT_NE(answer.err.find("No space left on device\n"), std::string::npos) << answer.err;
      EXPECT_EQ(std::count(answer.err.begin(), answer.err.end(), '\n'), 1) << answer.err;
    }
}

TEST(ToolAnswersTest, AnOptionTakingOneValueGivenTwiceIsAUsageError) {
  struct Twice {
    std::string program, option, first, second;
  };
  std::vector<Twice> cases = {
      {"intro-run", "--frames", "5", "7"},        {"intro-run", "--break", "5", "6"},
      {"intro-maker", "--message", "A", "B"},     {"intro-maker", "--board", "A", "B"},
      {"intro-door", "--seconds", "1", "2"},      {"intro-door", "--palette", "on", "off"},
      {"make_zip", "--output", "A.ZIP", "B.ZIP"},
  };
  // The series tools' options, the same for each.
  for (const char* series : {"differential", "mutants"})
    for (const char* option : {"--seed", "--count", "--jobs"})
      cases.push_back({series, option, "1", "2"});
  const auto programs = Programs();
  for (const Twice& c : cases) {
    SCOPED_TRACE(c.program + " " + c.option);
    const auto program = std::find_if(programs.begin(), programs.end(),
                                      [&](const Program& p) { return p.name == c.program; });
    ASSERT_NE(program, programs.end());
    const auto twice = RunWith(*program, {c.option, c.first, c.option, c.second});
    EXPECT_EQ(twice.exit_status, 2);
    EXPECT_EQ(twice.out, "");
    EXPECT_EQ(twice.err, c.program + ": " + c.option +
                             " is given twice; it takes one value\nTry '" + c.program +
                             " --help' for more information.\n");
  }
}

}  // namespace
