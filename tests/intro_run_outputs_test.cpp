// intro-run's outputs as a careful user relies on them: two outputs never share a file nor
// overwrite the program run, a failed or interrupted run writes none of them (nor any part of
// them, when the last cannot take its name), and a long run keeps to the same memory and to a
// few open files. Each for the native build and INTRO.COM under --com alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "tests/support/run_tool.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

using Outcome = testing_support::ToolOutcome;
using testing_support::ArgumentsAndMessage;
using testing_support::ReadAll;

class IntroRunOutputsTest : public testing_support::ScratchDirTest {
 protected:
  void SetUp() override {
    ScratchDirTest::SetUp();
    fs::copy_file(INTRO_COM, In("I.COM"));
    std::ofstream(In("old.png")) << "old";
  }
  Outcome Run(const std::string& arguments) {
    return testing_support::RunTool("cd " + dir_.string() + " && " INTRO_RUN, arguments);
  }
  // `script` in the scratch folder, with the words standard error gives, "$R" standing for
  // intro-run.
  Outcome RunScript(const std::string& script) {
    return testing_support::RunTool("cd " + dir_.string() + " && R=" INTRO_RUN " && {",
                                    script + "; }");
  }
  std::set<std::string> Files() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_))
      names.insert(entry.path().filename().string());
    return names;
  }
  // What the scratch folder holds before a run.
  const std::set<std::string> kBefore = {"I.COM", "old.png"};
};

const char* const kBuilds[] = {"", "--com I.COM "};

TEST_F(IntroRunOutputsTest, OutputsOfOneFileOrOverTheProgramAreOptionErrors) {
  fs::create_symlink("old.png", In("link.png"));
  fs::create_symlink("I.COM", In("LINK.COM"));
  const ArgumentsAndMessage cases[] = {
      {"--png 5:x --gif x --to 9", "--png 5:x and --gif x name the same file"},
      {"--trace x --gif ./x --to 9", "--trace x and --gif ./x name the same file"},
      {"--png 2:x --png 3:x", "--png 2:x and --png 3:x name the same file"},
      {"--dump 2:x --dump 3:sub/../x", "--dump 2:x and --dump 3:sub/../x name the same file"},
      {"--png 2:old.png --trace link.png", "--trace link.png and --png 2:old.png name the same"},
      {"--video x.mkv --to 9 --trace x.mkv", "--trace x.mkv and --video x.mkv name the same file"},
      {"--trace - --png 2:-", "--trace - and --png 2:- name the same file"},
      {"--com I.COM --png 5:I.COM", "--png 5:I.COM would overwrite the program that --com"},
      {"--com LINK.COM --trace ./I.COM", "--trace ./I.COM would overwrite the program"},
  };
  fs::create_directory(In("sub"));
  for (const ArgumentsAndMessage& c : cases) {
    const Outcome run = Run(std::string("--frames 9 ") + c.arguments);
    EXPECT_EQ(run.status, 2) << c.arguments << ": " << run.out;
    EXPECT_EQ(run.out.rfind(std::string("intro-run: ") + c.message, 0), 0u) << run.out;
    EXPECT_EQ(Files(), (std::set<std::string>{"I.COM", "old.png", "link.png", "LINK.COM", "sub"}))
        << c.arguments << ": nothing written";
    EXPECT_EQ(ReadAll(In("I.COM")), ReadAll(INTRO_COM)) << c.arguments;
  }
  // What goes to a character device corrupts no file.
  const Outcome null = Run("--frames 3 --trace /dev/null --png 2:/dev/null --gif /dev/null --to 3");
  EXPECT_EQ(null.status, 0) << null.out;
}

TEST_F(IntroRunOutputsTest, AFailedRunWritesNoneOfItsOutputs) {
  const ArgumentsAndMessage cases[] = {
      {"--png 5:a.png --png 20:b.png", "b.png: the run ended before pass 20"},
      {"--png 5:old.png --dump 20:d.bin", "d.bin: the run ended before pass 20"},
      {"--trace t.txt --dump 3:d.bin --gif g.gif --to 20", "g.gif: the run ended before pass 19"},
      {"--video v.mkv --png 2:old.png --to 12", "v.mkv: the run ended before pass 12"},
  };
  for (const char* build : kBuilds)
    for (const ArgumentsAndMessage& c : cases) {
      const Outcome run = Run(std::string("--break 10 ") + build + c.arguments);
      EXPECT_EQ(run.status, 1) << build << c.arguments;
      EXPECT_NE(run.out.find(c.message), std::string::npos) << build << c.arguments << run.out;
      EXPECT_EQ(Files(), kBefore) << build << c.arguments << ": nothing written";
      EXPECT_EQ(ReadAll(In("old.png")), std::vector<uint8_t>({'o', 'l', 'd'}));
    }
}

// Every output written, then the last cannot take its name (a rename refused, as onto a bind
// mount's target, put into intro-run by the file_call_faults library; with hard links or
// without, as on FAT) or the summary cannot be written: the outputs before it get back what
// they replaced, the new ones are gone, and nothing is left beside them.
TEST_F(IntroRunOutputsTest, WhenOneOutputCannotLandTheOthersAreAsTheyWere) {
  std::ofstream(In("old.gif")) << "old";
  struct Case {
    const char* environment;
    const char* arguments;  // and where standard output goes
    const char* message;
  };
  const Case cases[] = {
      {"FAULT_RENAME_ONTO=b.png", "--gif old.gif --to 3 --png 5:b.png --trace t.txt >/dev/null",
       "intro-run: b.png: cannot write: Device or resource busy\n"},
      {"FAULT_RENAME_ONTO=old.png FAULT_NO_LINKS=1",
       "--gif old.gif --to 3 --dump 2:d.bin --png 5:old.png >/dev/null",
       "intro-run: old.png: cannot write: Device or resource busy\n"},
      {"FAULT_RENAME_ONTO=d.bin", "--gif old.gif --to 3 --dump 2:d.bin --png 5:old.png >/dev/null",
       "intro-run: d.bin: cannot write: Device or resource busy\n"},
      {"", "--gif old.gif --to 3 --png 1:x.png >/dev/full",
       "intro-run: cannot write the summary: No space left on device\n"},
  };
  for (const char* build : kBuilds)
    for (const Case& c : cases) {
      const Outcome run = RunScript(std::string("env LD_PRELOAD=" FILE_CALL_FAULTS " ") +
                                    c.environment + " $R --frames 10 " + build + c.arguments);
      EXPECT_EQ(run.status, 1) << build << c.arguments;
      EXPECT_EQ(run.out, c.message) << build << c.arguments;
      EXPECT_EQ(Files(), (std::set<std::string>{"I.COM", "old.png", "old.gif"}))
          << build << c.arguments << ": nothing written";
      EXPECT_EQ(ReadAll(In("old.png")), std::vector<uint8_t>({'o', 'l', 'd'}));
      EXPECT_EQ(ReadAll(In("old.gif")), std::vector<uint8_t>({'o', 'l', 'd'}));
    }
}

// A reader that goes away (SIGPIPE) or a file past the size limit of `ulimit -f` (SIGXFSZ):
// the output that meets it fails with one message, and status 1, as for a full disk; the run
// leaves no temporary file, and writes none of its other outputs.
TEST_F(IntroRunOutputsTest, AReaderGoneOrAFileTooLargeFailsTheRunAndLeavesNoFile) {
  struct Case {
    const char* script;  // `$R ARGS` is intro-run with the build and the run's options
    const char* message;
  };
  const Case cases[] = {
      {"($R ARGS --trace - ; echo status $? >&2) | head -1 >/dev/null",
       "intro-run: -: cannot write: Broken pipe\nstatus 1\n"},
      {"($R ARGS --gif - --to 290; echo status $? >&2) | head -c 100 >/dev/null",
       "intro-run: -: cannot write: Broken pipe\nstatus 1\n"},
      {"mkfifo f && (head -c 100 f >/dev/null &) && $R ARGS --trace f >/dev/null; "
       "echo status $? >&2; rm f",
       "intro-run: f: cannot write: Broken pipe\nstatus 1\n"},
      {"(ulimit -f 100; $R ARGS --video v.mkv --to 300 >/dev/null; echo status $? >&2)",
       "intro-run: v.mkv: cannot write: File too large\nstatus 1\n"},
      {"(ulimit -f 20; $R ARGS --trace t.txt --gif g.gif --to 300 >/dev/null; echo status $? >&2)",
       "intro-run: t.txt: cannot write: File too large\nstatus 1\n"},
  };
  for (const std::string build : kBuilds)
    for (const Case& c : cases) {
      std::string script = c.script;
      script.replace(script.find("ARGS"), 4, "--frames 300 " + build + "--png 250:x.png");
      const Outcome run = RunScript(script);
      EXPECT_EQ(run.out, c.message) << script;
      EXPECT_EQ(Files(), kBefore) << script << ": nothing written";
      for (const std::string& name : Files())
        if (!kBefore.contains(name)) fs::remove(In(name));
    }
}

// A picture for each of a hundred passes, with at most 64 files open: each is written as its
// pass comes, and none holds a file open for the rest of the run.
TEST_F(IntroRunOutputsTest, MoreOutputsThanOpenFilesAreAllWritten) {
  std::string pngs;
  for (int pass = 1; pass <= 100; ++pass)
    pngs += " --png " + std::to_string(pass) + ":" + std::to_string(pass) + ".png";
  for (const std::string build : kBuilds) {
    const Outcome run =
        RunScript("ulimit -n 64 && $R --frames 101 " + build + pngs + " >/dev/null");
    EXPECT_EQ(run.status, 0) << build << run.out;
    EXPECT_EQ(Files().size(), kBefore.size() + 100) << build;
    const std::vector<uint8_t> last = ReadAll(In("100.png"));
    EXPECT_EQ(std::vector<uint8_t>(last.begin(), last.begin() + std::min<size_t>(4, last.size())),
              (std::vector<uint8_t>{0x89, 'P', 'N', 'G'}))
        << build;
    for (int pass = 1; pass <= 100; ++pass) fs::remove(In(std::to_string(pass) + ".png"));
  }
}

// SIGINT or SIGTERM, sent to intro-run alone once it has started writing a long GIF: it
// removes its temporary file, ends the child that runs INTRO.COM, and ends by the signal, as
// the shell sees (128 + the signal's number).
TEST_F(IntroRunOutputsTest, ASignalLeavesNoFileAndNoChildAndEndsTheRunByIt) {
  fs::create_directory(In("out"));
  // run.sh SIGNAL OPTIONS: how many children intro-run had, its status, the children that
  // run on and the files left.
  const char* const script[] = {
      "set -m  # its own process group: the signal goes to it alone",
      "exec 2>/dev/null  # and no word of the shell's on its end",
      INTRO_RUN " $2 --frames 100000 --gif out/g.gif --to 100000 >/dev/null 2>&1 &",
      "p=$!",
      "for i in $(seq 400); do [ -s out/g.gif.part$p ] && break; sleep 0.025; done",
      "children=$(cat /proc/$p/task/$p/children)",
      "echo children $(echo $children | wc -w)",
      "kill -$1 $p",
      "wait $p",
      "echo status $?",
      "for c in $children; do kill -0 $c 2>/dev/null && echo child $c runs on; done",
      "ls out",
  };
  WriteLines("run.sh", script);
  const std::pair<const char*, const char*> signals[] = {{"INT", "status 130\n"},
                                                         {"TERM", "status 143\n"}};
  for (const std::string build : kBuilds)
    for (const auto& [signal, status] : signals) {
      const Outcome run = testing_support::RunTool("cd " + dir_.string() + " && bash run.sh",
                                                   std::string(signal) + " '" + build + "'");
      const std::string children = build.empty() ? "children 0\n" : "children 1\n";
      EXPECT_EQ(run.out, children + status) << build << "SIG" << signal;
    }
}

// The trace goes to its file as the run goes: 60,000 passes (700 MB of trace, held in memory
// it was more than half a gigabyte) run within 512 MiB of address space. The native build
// only: the x86 emulator alone reserves more.
TEST_F(IntroRunOutputsTest, ALongTraceRunsInTheSameMemory) {
  const Outcome run =
      testing_support::RunTool("cd " + dir_.string() + " && ulimit -v 524288 && " INTRO_RUN,
                               "--frames 60000 --trace /dev/null");
  EXPECT_EQ(run.status, 0) << run.out;
}

}  // namespace
