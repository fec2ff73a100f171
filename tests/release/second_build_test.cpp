// Two builds of the same source in different folders, at different times and in different
// time zones, give the same INTRO.COM and INTRO.ZIP, byte for byte.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <thread>

#include "tests/support/run_tool.h"
#include "tests/support/scratch_dir.h"

namespace {

using testing_support::ReadAll;
using testing_support::RunTool;

using SecondBuildTest = testing_support::ScratchDirTest;

std::string Quoted(const std::string& text) {
  return "'" + text + "'";
}

TEST_F(SecondBuildTest, InAnotherFolderGivesTheSameIntroComAndIntroZip) {
  const std::string build = In("second build");
  // Only what the release's two files need (no web page, which their intro-maker does not
  // need); the date comes as it came to the first build.
  const auto configure = RunTool(
      "TZ=XST-14 " CMAKE_COMMAND,
      "-S " + Quoted(SOURCE_DIR) + " -B " + Quoted(build) + " -G " + Quoted(CMAKE_GENERATOR) +
          " -DCMAKE_CXX_COMPILER=" + Quoted(CXX_COMPILER) +
          " -DCMAKE_BUILD_TYPE=" + Quoted(BUILD_TYPE) + " -DBUILD_TESTING=OFF -DEMCMAKE_PROGRAM=");
  ASSERT_EQ(configure.status, 0) << configure.out;
  const auto made = RunTool("TZ=XST-14 " CMAKE_COMMAND,
                            "--build " + Quoted(build) + " --target release_zip -j " +
                                std::to_string(std::max(1u, std::thread::hardware_concurrency())));
  ASSERT_EQ(made.status, 0) << made.out;

  EXPECT_EQ(ReadAll(build + "/INTRO.COM"), ReadAll(INTRO_COM));
  const auto zip = ReadAll(build + "/release/INTRO.ZIP");
  EXPECT_FALSE(zip.empty());
  EXPECT_EQ(zip, ReadAll(RELEASE_ZIP));
}

}  // namespace
