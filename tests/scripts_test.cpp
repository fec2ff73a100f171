// ./test and ./run, the two commands, on a stub of what they call: cmake, dpkg-query, npm and
// apt-get stand in for the real ones (nothing is installed or built), and BUILD_DIR is a
// folder of the test's own, whose one test passes. So ./test never runs this suite again
// from inside it, and ./run shows the real window program's answer without writing a GIF.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"
#include "tests/support/subprocess.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class ScriptsTest : public testing_support::ScratchDirTest {
 protected:
  void SetUp() override {
    ScratchDirTest::SetUp();
    fs::create_directories(In("bin"));
    // Each stub notes how it was called in a log of its own.
    for (const char* tool : {"cmake", "npm", "sudo", "apt-get"})
      Script("bin/" + std::string(tool),
             "echo \"$*\" >> " + In(std::string(tool) + ".log") +
                 (std::string(tool) == "cmake" || std::string(tool) == "npm" ? "" : "; exit 1"));
    Script("bin/dpkg-query", "printf 'install ok installed'");
    fs::create_directories(In("build/apps/intro"));
    std::ofstream(In("build/CTestTestfile.cmake")) << "add_test(stub_test /bin/true)\n";
    fs::create_symlink(INTRO, In("build/apps/intro/intro"));
    Script("build/apps/intro-run", "echo \"$*\" >> " + In("intro-run.log"));
  }

  void Script(const std::string& name, const std::string& body) {
    std::ofstream(In(name)) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(In(name), fs::perms::owner_all);
  }

  std::string Log(const std::string& tool) const {
    std::ifstream log(In(tool + ".log"));
    return std::string(std::istreambuf_iterator<char>(log), {});
  }

  // The script run with the stubs first on PATH, no display but `display`, and `arguments`.
  testing_support::ProcessEnd Run(const std::string& script, const std::string& display,
                                  const std::vector<std::string>& arguments) {
    std::vector<std::string> command = {"/usr/bin/env",
                                        "-u",
                                        "DISPLAY",
                                        "-u",
                                        "WAYLAND_DISPLAY",
                                        "-u",
                                        "WAYLAND_SOCKET",
                                        "-u",
                                        "SDL_VIDEODRIVER",
                                        "PATH=" + In("bin") + ":" + std::getenv("PATH"),
                                        "BUILD_DIR=" + In("build")};
    if (!display.empty()) command.push_back("DISPLAY=" + display);
    command.push_back(std::string(SOURCE_DIR) + "/" + script);
    command.insert(command.end(), arguments.begin(), arguments.end());
    return testing_support::RunProcess(command, 60s);
  }
};

// ctest lets any word through: ./test checks its options itself, before anything is built.
TEST_F(ScriptsTest, TestRefusesABadOptionBeforeBuildingAndFailsWhereNoTestIsFound) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string message;  // with status 2, all of standard error; else a line ctest writes
    bool built;
  };
  const std::string hint = "Try './test --help' for more information.\n";
  const Case cases[] = {
      {{"--bogus"}, 2, "./test: unknown option --bogus\n" + hint, false},
      {{"-R", "stub", "-x"}, 2, "./test: unknown option -x\n" + hint, false},
      {{"-j", "4", "-R"}, 2, "./test: option -R needs a value\n" + hint, false},
      {{"stub"},
       2,
       "./test: unexpected argument stub (it takes ctest's options only)\n" + hint,
       false},
      {{"-R", "nomatch"}, 8, "No tests were found!!!", true},
      {{"-R", "stub", "-j2", "--output-on-failure", "--repeat", "until-fail:2"},
       0,
       "100% tests passed, 0 tests failed out of 1",
       true},
  };
  for (const Case& c : cases) {
    std::string shown = "./test";
    for (const std::string& argument : c.arguments) shown += " " + argument;
    SCOPED_TRACE(shown);
    fs::remove(In("cmake.log"));
    const auto end = Run("test", "", c.arguments);
    EXPECT_EQ(end.exit_status, c.status) << end.out << end.err;
    if (c.status == 2) {
      EXPECT_EQ(end.err, c.message);
    } else {
      EXPECT_NE((end.out + end.err).find(c.message), std::string::npos) << end.out << end.err;
    }
    EXPECT_EQ(!Log("cmake").empty(), c.built) << Log("cmake");
    EXPECT_EQ(Log("apt-get") + Log("sudo"), "");
  }
}

// A display that is named but not there, as one that is not named, gives the GIF.
TEST_F(ScriptsTest, RunShowsTheGifWhereTheDisplayCannotBeOpened) {
  // A display number that nothing here serves.
  int number = 7391;
  while (fs::exists("/tmp/.X11-unix/X" + std::to_string(number))) ++number;
  for (const std::string& display : {std::string(), ":" + std::to_string(number)}) {
    SCOPED_TRACE("DISPLAY=" + display);
    fs::remove(In("intro-run.log"));
    const auto end = Run("run", display, {});
    EXPECT_EQ(end.exit_status, 0) << end.err;
    EXPECT_NE(end.out.find("No display here, so the intro is an animated GIF instead"),
              std::string::npos)
        << end.out;
    EXPECT_EQ(Log("intro-run"), "--gif intro.gif\n");
    EXPECT_EQ(end.err, "");
  }
}

}  // namespace
