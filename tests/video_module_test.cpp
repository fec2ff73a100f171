// intro-run and its video module: FFmpeg's libraries are mapped only for --video; the module
// is found from the executable, in the build and installed; one that is missing or does not
// fit is one message and status 1, before anything is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "tests/support/run_tool.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

using Outcome = testing_support::ToolOutcome;
using VideoModuleTest = testing_support::ScratchDirTest;

// The FFmpeg libraries named in what comes in, one a line.
const char kFfmpegLibraries[] =
    "grep -oE 'lib(avcodec|avformat|avutil|swscale)[.]so[.0-9]*' | sort -u";

TEST_F(VideoModuleTest, FfmpegIsMappedOnlyForAVideo) {
  EXPECT_EQ(testing_support::RunTool("ldd", INTRO_RUN " | " + std::string(kFfmpegLibraries)).out,
            "");
  // run.sh OPTIONS: the FFmpeg libraries that intro-run has mapped while it runs (it waits on
  // its trace, a FIFO, until this reads it).
  std::ofstream(In("run.sh")) << "mkfifo trace\n"
                              << INTRO_RUN " --frames 20 --trace trace \"$@\" >/dev/null &\n"
                              << "exec 3<trace\n"
                              << "head -c 1 <&3 >/dev/null\n"
                              << "cat /proc/$!/maps | " << kFfmpegLibraries << "\n"
                              << "cat <&3 >/dev/null\n"
                              << "wait $!\n";
  const std::string run_sh = "cd " + dir_.string() + " && timeout 60 sh run.sh";
  const Outcome plain = testing_support::RunTool(run_sh, "");
  EXPECT_EQ(plain.out, "") << "without --video";
  const Outcome video = testing_support::RunTool(run_sh, "--to 20 --video v.mkv");
  EXPECT_NE(video.out.find("libavcodec.so"), std::string::npos) << "with --video: " << video.out;
}

// intro-run installed (bin/ and lib/intro-run/), its module replaced by each case's.
TEST_F(VideoModuleTest, TheModuleIsFoundFromTheExecutableAndAWrongOneStopsTheRunBeforeItStarts) {
  const fs::path prefix = dir_ / "usr";
  ASSERT_EQ(testing_support::RunTool(CMAKE_COMMAND,
                                     "--install " CMAKE_BINARY_DIR " --prefix " + prefix.string())
                .status,
            0);
  const fs::path module = prefix / "lib/intro-run/intro-run-video.so";
  ASSERT_TRUE(fs::is_regular_file(module));
  // A link to the program in another folder, as in a PATH: the module stays beside the program.
  fs::create_directory(dir_ / "links");
  fs::create_symlink(prefix / "bin/intro-run", dir_ / "links/intro-run");
  fs::create_directory(dir_ / "out");
  const std::string outputs = " --frames 3 --to 3 --trace out/t.txt --video out/v.mkv";

  for (const char* program : {"usr/bin/intro-run", "links/intro-run"}) {
    const Outcome run = testing_support::RunTool("cd " + dir_.string() + " && " + program, outputs);
    EXPECT_EQ(run.status, 0) << program << ": " << run.out;
    EXPECT_TRUE(fs::is_regular_file(dir_ / "out/v.mkv")) << program;
    fs::remove_all(dir_ / "out");
    fs::create_directory(dir_ / "out");
  }

  // intro-maker beside it, as it is installed with it, loads the same module for intro.mp4.
  fs::copy_file(INTRO_MAKER, prefix / "bin/intro-maker");
  fs::copy_file(module, In("intro-run-video.so"));
  struct Case {
    const char* what;
    const char* module;  // copied in, or none
    const char* message;
  };
  const Case cases[] = {
      {"missing", nullptr, "cannot open shared object file"},
      {"not a shared object", "junk", "invalid ELF header"},
      {"without the entry", MODULE_WITHOUT_ENTRY, "undefined symbol: intro_run_video_encoder_1"},
      // Whole, it would be mapped past the end of the file, and the first touch of those pages
      // would end the process with SIGBUS.
      {"cut short", "cut", ": the file is cut short: 5000 bytes of at least "},
  };
  struct Program {
    const char* name;
    std::string arguments;
  };
  const Program programs[] = {{"intro-run", outputs},
                              {"intro-maker", " --message hi --output out"}};
  for (const Program& p : programs)
    for (const Case& c : cases) {
      fs::remove(module);
      if (c.module && std::string(c.module) == "junk")
        std::ofstream(module) << std::string(256, '#');
      else if (c.module && std::string(c.module) == "cut")
        fs::copy_file(In("intro-run-video.so"), module), fs::resize_file(module, 5000);
      else if (c.module)
        fs::copy_file(c.module, module);
      const Outcome run =
          testing_support::RunTool("cd " + dir_.string() + " && usr/bin/" + p.name, p.arguments);
      EXPECT_EQ(run.status, 1) << p.name << ", " << c.what;
      const std::string start =
          std::string(p.name) + ": cannot load the video module: " + module.string() + ": ";
      EXPECT_EQ(run.out.rfind(start, 0), 0u) << p.name << ", " << c.what << ": " << run.out;
      EXPECT_NE(run.out.find(c.message), std::string::npos)
          << p.name << ", " << c.what << ": " << run.out;
      EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << c.what << ": " << run.out;
      EXPECT_TRUE(fs::is_empty(dir_ / "out")) << p.name << ", " << c.what << ": nothing written";
    }
  fs::remove(module);
  const std::string program = "cd " + dir_.string() + " && usr/bin/intro-run";
  // Without --video the module is not needed.
  EXPECT_EQ(testing_support::RunTool(program, "--frames 3").status, 0);
}

}  // namespace
