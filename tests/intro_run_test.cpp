// intro-run's contract, as scripts use it: options, outputs, summary and exit status.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>

#include "tester/png_file.h"
#include "tester/run_options.h"
#include "tests/support/run_tool.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

using Outcome = testing_support::ToolOutcome;

Outcome RunTool(const std::string& arguments) {
  return testing_support::RunTool(INTRO_RUN, arguments);
}

using testing_support::ArgumentsAndMessage;
using testing_support::ReadAll;

using IntroRunTest = testing_support::ScratchDirTest;

TEST_F(IntroRunTest, PrintsTheSummaryOfARun) {
  const Outcome run = RunTool("--key 4:a --key 4:B --key 4:Up");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "{\"exit_code\": 0, \"ended\": \"key\", \"passes\": 4, \"video_mode\": 3, "
            "\"keys_left\": [[66, 48], [0, 72]], \"teletype\": \"\"}\n");
  const Outcome broken = RunTool("--break 2");
  EXPECT_NE(broken.out.find(
                "\"exit_code\": 255, \"ended\": \"break\", \"passes\": 2, \"video_mode\": 19"),
            std::string::npos)
      << broken.out;
  EXPECT_NE(broken.out.find("\"teletype\": \"^C\\u000d\\u000a\""), std::string::npos) << broken.out;
  const Outcome stopped = RunTool("--frames 3");
  EXPECT_NE(stopped.out.find("\"exit_code\": null, \"ended\": \"frames\", \"passes\": 3"),
            std::string::npos)
      << stopped.out;
}

TEST_F(IntroRunTest, BadOptionsSayWhatIsWrongThenWhereToFindHelpAndStatus2) {
  const ArgumentsAndMessage cases[] = {
      {"--frames 0", "--frames: 0 is out of range (1..100000000)"},
      {"--frames x", "--frames: \"x\" is not a whole number"},
      {"--frames 99999999999999", "--frames: 99999999999999 is too large (at most 100000000)"},
      {"--key 3", "--key takes F:KEY, not \"3\""},
      {"--key 1:Nope", "--key: unknown key \"Nope\""},
      {"--dump 0:x", "--dump: 0 is out of range"},
      {"--png 5", "--png takes F:FILE"},
      {"--bogus", "unknown option --bogus"},
      {"--bogus 1", "unknown option --bogus"},
      {"stray", "unexpected argument \"stray\""},
      {"--trace", "--trace needs a value"},
      {"--scale 17", "--scale: 17 is out of range (1..16)"},
      {"--message ''", "--message: the message is empty: it takes 1 to 255 characters"},
      {"--message \"$(printf 'a\\tb')\"",
       "--message: character 2 of the message, U+0009, a control"},
      {"--message x --com INTRO.COM", "--message is for the native intro; a DOS program has"},
      // What would not show as itself is quoted escaped: here U+202E, which turns text around.
      {"--frames \"$(printf '\\342\\200\\2565')\"", "--frames: \"\\u202e5\" is not a whole number"},
      {"--message \"$(printf 'a\\342\\200\\250')\"",
       "--message: character 2 of the message, \"\\u2028\" (U+2028)"},
      {"--frames 3 --frames 4", "--frames is given twice; it takes one value"},
      {"--com a --com b", "--com is given twice"},
      {"--aspect 16:9", "--aspect takes 4:3, not \"16:9\""},
      {"--gif x.gif --scale 2 --aspect 4:3", "--aspect and --scale exclude each other"},
      {"--video x.avi", "--video: x.avi does not end in .mp4, .webm or .mkv"},
      {"--video x.mkv --fps 0", "--fps: 0 is out of range (1..240)"},
      {"--gif x.gif --fps 60", "--fps is for --video"},
      // An option that shapes a capture or a picture, without that output.
      {"--scale 3", "--scale is for --gif"},
      {"--video x.mp4 --scale 2", "--scale is for --gif"},
      {"--from 5 --to 9", "--from is for --gif and --video"},
      {"--png 3:p.png --to 9", "--to is for --gif and --video"},
      {"--aspect 4:3", "--aspect is for --png and --gif"},
      {"--video x.mp4 --aspect 4:3", "--aspect is for --png and --gif (a video is 4:3 already)"},
      {"--fps 60", "--fps is for --video"},
      // A capture that the run would end before: refused before anything runs.
      {"--frames 8 --video x.webm --to 11",
       "--frames 8 ends the run before --to 11; without --frames the run lasts to it"},
      {"--frames 8 --gif x.gif", "--frames 8 ends the run before the capture's last pass, 1176"},
      {"--message Hi --gif x.gif --frames 15",
       "--frames 15 ends the run before the capture's last pass, 16 (one round of the text)"},
      {"--gif x.gif --from 9 --to 3", "--from must not come after --to 3"},
      {"--message Hi --gif x.gif --from 17",
       "--from must not come after the capture's last pass, 16 (one round of the text); give --to"},
      {"--com INTRO.COM --cpu 486", "--cpu takes 8086, 286 or 386, not \"486\""},
      {"--cpu 286", "--cpu is for --com"},
      {"--cpu 386", "--cpu is for --com"},
      {"--terminal-colors 16", "--terminal-colors is for --terminal"},
      {"--terminal-utf8", "--terminal-utf8 is for --terminal"},
      {"--terminal-repeat", "--terminal-repeat is for --terminal"},
      {"--terminal t.ans --terminal-colors 88",
       "--terminal-colors takes palette, 256 or 16, not \"88\""},
      {"--terminal t.ans --gif t.ans", "--gif t.ans and --terminal t.ans name the same file"},
  };
  for (const ArgumentsAndMessage& c : cases) {
    const Outcome run = RunTool(c.arguments);
    EXPECT_EQ(run.status, 2) << c.arguments;
    EXPECT_EQ(run.out.rfind(std::string("intro-run: ") + c.message, 0), 0u) << run.out;
    EXPECT_TRUE(run.out.ends_with("\nTry 'intro-run --help' for more information.\n")) << run.out;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 2) << run.out;
  }
}

TEST_F(IntroRunTest, HelpAndVersionGoToStandardOutputWithStatus0) {
  const Outcome help = RunTool("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("usage: intro-run", 0), 0u) << help.out;
  for (const char* option :
       {"--frames N", "--key F:KEY", "--break F", "--dump F:FILE", "--png F:FILE", "--trace FILE",
        "--gif FILE", "--from A", "--to B", "--scale K", "--aspect 4:3", "--video FILE", "--fps N",
        "--com FILE", "--cpu MODEL", "--help", "--version"})
    EXPECT_NE(help.out.find(std::string("  ") + option + " "), std::string::npos) << option;
  EXPECT_NE(help.out.find("F1..F12"), std::string::npos) << "the key names";
  const Outcome version = RunTool("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(std::regex_match(version.out, std::regex("intro-run [0-9]+\\.[0-9]+\n")))
      << version.out;
}

// The options written back are the options read: generated command lines (random scenarios,
// mutants) run what they say.
TEST(RunOptionsTest, OptionsWrittenBackReadAsTheSame) {
  const std::vector<std::vector<std::string>> command_lines = {
      {},
      {"--frames", "37", "--key", "0:a", "--key", "5:'", "--key", "5:Ctrl-C", "--break", "12"},
      {"--key", "3:Space", "--key", "9:F12", "--dump", "2:d.bin", "--png", "4:p.png", "--png",
       "5:q.png", "--trace", "t.txt", "--com", "INTRO.COM", "--cpu", "286"},
      {"--gif", "a.gif", "--from", "3", "--to", "9", "--scale", "2", "--help", "--version"},
      {"--png", "1:p.png", "--aspect", "4:3", "--video", "v.mkv", "--fps", "60"},
  };
  for (const auto& arguments : command_lines) {
    const auto parsed = tester::ParseOptions(arguments);
    ASSERT_TRUE(std::holds_alternative<tester::Options>(parsed)) << std::get<std::string>(parsed);
    const auto written = tester::ArgumentsOf(std::get<tester::Options>(parsed));
    const auto reread = tester::ParseOptions(written);
    ASSERT_TRUE(std::holds_alternative<tester::Options>(reread));
    EXPECT_EQ(tester::ArgumentsOf(std::get<tester::Options>(reread)), written);
    for (const std::string& argument : arguments)
      EXPECT_NE(std::find(written.begin(), written.end(), argument), written.end()) << argument;
  }
}

// The page takes from its address only the options of a run, and leaves other parameters.
TEST(RunOptionsTest, TheAddressGivesTheOptionsOfARunAndNoOthers) {
  using Parameters = std::vector<std::pair<std::string, std::string>>;
  const auto none = tester::ParseAddressOptions(Parameters{{"utm_source", "x"}});
  ASSERT_TRUE(std::holds_alternative<std::optional<tester::Options>>(none));
  EXPECT_FALSE(std::get<std::optional<tester::Options>>(none));
  const auto script = tester::ParseAddressOptions(
      Parameters{{"frames", "9"}, {"key", "3:Up"}, {"png", "1:x.png"}, {"break", "4"}});
  ASSERT_TRUE(std::holds_alternative<std::optional<tester::Options>>(script));
  EXPECT_EQ(tester::ArgumentsOf(*std::get<std::optional<tester::Options>>(script)),
            (std::vector<std::string>{"--frames", "9", "--key", "3:Up", "--break", "4"}));
  const auto bad = tester::ParseAddressOptions(Parameters{{"frames", "x"}});
  ASSERT_TRUE(std::holds_alternative<std::string>(bad));
  EXPECT_EQ(std::get<std::string>(bad), "--frames: \"x\" is not a whole number");
  EXPECT_EQ(tester::AddressOptionsHelp(), "?frames=N, ?key=F:KEY and ?break=F");
}

TEST_F(IntroRunTest, AnOutputThatCannotBeWrittenIsStatus1AndLeavesNothing) {
  const std::string missing_dir = In("no/such/dir/d.bin");
  const Outcome run = RunTool("--frames 2 --dump 1:" + missing_dir);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find(missing_dir), std::string::npos) << run.out;
  const Outcome late = RunTool("--frames 2 --dump 5:" + In("late.bin"));
  EXPECT_EQ(late.status, 1);
  EXPECT_FALSE(fs::exists(In("late.bin")));
  EXPECT_TRUE(fs::is_empty(dir_)) << "no temporary file is left behind";

  // A summary that cannot be written (a full disk) is a failure too, in both builds.
  for (const std::string build : {"", " --com " INTRO_COM}) {
    const Outcome full =
        testing_support::RunTool("{ " INTRO_RUN, "--frames 2" + build + " >/dev/full; }");
    EXPECT_EQ(full.status, 1) << build;
    EXPECT_EQ(full.out, "intro-run: cannot write the summary: No space left on device\n") << build;
  }
}

// `-` is standard output, for each kind of output: its bytes come first, then the summary,
// and the native build and INTRO.COM give the same.
TEST_F(IntroRunTest, EachOutputMayBeStandardOutput) {
  const std::pair<const char*, std::string> cases[] = {
      {"--dump 1:-", ""},
      {"--png 1:-", "\x89PNG\r\n"},
      {"--trace -", "0 3c8 1\n"},
      {"--gif - --to 2", "GIF89a"},
      {"--terminal -", "\x1b[?7l\x1b[?25l"},
  };
  for (const auto& [options, starts] : cases) {
    const std::string arguments = "--frames 2 " + std::string(options) + " >" + In("out");
    const Outcome native = RunTool(arguments);
    const auto out = ReadAll(In("out"));
    const Outcome dos = RunTool(std::string("--com ") + INTRO_COM + " " + arguments);
    EXPECT_EQ(native.status, 0) << options << ": " << native.out;
    EXPECT_EQ(dos.status, 0) << options << ": " << dos.out;
    EXPECT_EQ(ReadAll(In("out")), out) << options;
    const std::string text(out.begin(), out.end());
    EXPECT_EQ(text.substr(0, starts.size()), starts) << options;
    const size_t summary = text.rfind("{\"exit_code\": null, \"ended\": \"frames\"");
    ASSERT_NE(summary, std::string::npos) << options;
    EXPECT_EQ(text.find('\n', summary), text.size() - 1) << options << ": the summary comes last";
    if (std::string(options).starts_with("--dump")) {
      EXPECT_EQ(summary, 64000u + 768u);
    }
  }
  EXPECT_EQ(fs::directory_iterator(dir_)->path().filename(), "out") << "nothing else written";
}

TEST_F(IntroRunTest, DumpTraceAndPictureAgree) {
  const Outcome run = RunTool("--frames 400 --dump 400:" + In("d.bin") +
                              " --png 400:" + In("p.png") + " --trace " + In("t.txt"));
  ASSERT_EQ(run.status, 0) << run.out;
  const auto dump = ReadAll(In("d.bin"));
  ASSERT_EQ(dump.size(), 64000u + 768u);
  pc::Picture picture;
  ASSERT_TRUE(tester::DecodePng(ReadAll(In("p.png")), picture));
  ASSERT_EQ(picture.width, 320);
  ASSERT_EQ(picture.height, 200);
  for (int i = 0; i < 64000; ++i) {
    const uint8_t* color = &dump[64000 + 3 * size_t(dump[size_t(i)])];
    const uint32_t expected =
        pc::Level8(color[0]) << 16 | pc::Level8(color[1]) << 8 | pc::Level8(color[2]);
    ASSERT_EQ(picture.rgb[size_t(i)], expected) << "pixel " << i;
  }
  std::ifstream trace(In("t.txt"));
  std::string line;
  const std::regex form("(0|[1-9][0-9]*) (3c8|3c9) [0-9a-f]{1,2}");
  int lines = 0;
  while (std::getline(trace, line)) {
    ASSERT_TRUE(std::regex_match(line, form)) << line;
    ++lines;
  }
  EXPECT_EQ(lines, 724 + 400 * 368);
}

TEST_F(IntroRunTest, ComRunsTheDosProgramAndNamesAFileItCannotRun) {
  const Outcome missing = RunTool("--com " + In("NOPE.COM"));
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out, "intro-run: " + In("NOPE.COM") + ": no such file\n");
  std::ofstream(In("BAD.COM"), std::ios::binary) << "\xFF\xFF";  // an invalid instruction
  const Outcome bad = RunTool("--com " + In("BAD.COM"));
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.out.find("invalid instruction at 1000h:0100h"), std::string::npos) << bad.out;

  for (const char* arguments : {"--key 3:a", "--break 4 --frames 9", "--frames 5"}) {
    const Outcome native = RunTool(arguments);
    const Outcome dos = RunTool(std::string("--com ") + INTRO_COM + " " + arguments);
    EXPECT_EQ(dos.status, 0) << arguments;
    EXPECT_EQ(dos.out, native.out) << arguments;
  }
}

// What cannot be a .COM program is refused with one message, without reading more of it
// than the largest program: memory is limited to 1 GiB here, so reading all of an endless
// device or a sparse 1.5 GB file would end in an abort instead.
TEST_F(IntroRunTest, ComRefusesWhatCannotBeAProgramWithoutReadingItAll) {
  std::ofstream(In("HUGE.COM")).close();
  fs::resize_file(In("HUGE.COM"), 1536u << 20);  // sparse: it takes no room on the disk
  const std::pair<std::string, const char*> cases[] = {
      {"/dev/zero", "/dev/zero: is too large for a .COM program (more than 65278 bytes)"},
      {In("HUGE.COM"),
       "HUGE.COM: of 1610612736 bytes is too large for a .COM program (at most 65278)"},
      {dir_.string(), ": is a directory"},
  };
  for (const auto& [path, message] : cases) {
    const Outcome run = testing_support::RunTool("ulimit -v 1048576; " INTRO_RUN, "--com " + path);
    EXPECT_EQ(run.status, 1) << path << ": " << run.out;
    EXPECT_NE(run.out.find(message), std::string::npos) << path << ": " << run.out;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << path << ": " << run.out;
  }
}

// Programs that are not the intro still end, and say how: on their own, at the last pass, or
// as a fault when they stop polling the keyboard or poll on after taking their key.
TEST_F(IntroRunTest, EveryDosProgramEndsAndSaysHow) {
  struct Case {
    const char* name;
    std::vector<uint8_t> code;
    int status;
    const char* out;
    const char* options = "";
  };
  const Case cases[] = {
      {"exits on its own",
       {0xB8, 0x00, 0x4C, 0xCD, 0x21},  // mov ax, 4C00h; int 21h
       0,
       "\"exit_code\": 0, \"ended\": \"exit\", \"passes\": 0"},
      {"polls for ever",
       {0xB4, 0x01, 0xCD, 0x16, 0xEB, 0xFA},  // mov ah, 01h; int 16h; jmp $-4
       0,
       "\"exit_code\": null, \"ended\": \"frames\", \"passes\": 30"},
      {"spins",
       {0xEB, 0xFE},  // jmp $
       1,
       "s of CPU time (0.000 s of machine time) without polling the keyboard (int 16h), at "
       "1000h:0100h"},
      // A far call through a register, which the x86 emulator aborts on instead of trapping.
      {"calls far through a register",
       {0xFF, 0xE8},
       1,
       "the x86 emulator aborted on code of the program that it cannot translate"},
      // 60,000 characters through DOS, five times: the summary keeps the first 65,536.
      {"prints a long string over and over",
       {0xBF, 0x00, 0x02,        // mov di, 0200h
        0xB9, 0x60, 0xEA,        // mov cx, 60000
        0xB0, 0x41, 0xF3, 0xAA,  // mov al, 'A'; rep stosb
        0xC6, 0x05, 0x24,        // mov byte [di], '$'
        0xBB, 0x05, 0x00,        // mov bx, 5
        0xB4, 0x09,              // mov ah, 09h
        0xBA, 0x00, 0x02,        // mov dx, 0200h
        0xCD, 0x21,              // int 21h
        0x4B, 0x75, 0xF6,        // dec bx; jnz back to mov ah, 09h
        0xB8, 0x00, 0x4C, 0xCD, 0x21},
       0,
       "AAAA\", \"teletype_left_out\": 234464}"},
      {"reads a port for ever",
       {0xBA, 0xDA, 0x03, 0xEC, 0xEB, 0xFD},  // in al, dx (3DAh) for ever
       1,
       "the program ran 1.000 s of machine time without polling the keyboard (int 16h), at "
       "1000h:0103h"},
      {"takes a key, then polls for ever",
       {0xB4, 0x00, 0xCD, 0x16, 0xB4, 0x01, 0xCD, 0x16, 0xEB, 0xFA},  // int 16h 00h, then 01h
       1,
       "the program goes on polling the keyboard after taking its key, for keys that can never "
       "come at 1000h:0106h",
       "--key 0:a"},
  };
  for (const Case& c : cases) {
    std::ofstream(In("P.COM"), std::ios::binary)
        .write(reinterpret_cast<const char*>(c.code.data()), std::streamsize(c.code.size()));
    const Outcome run = RunTool("--frames 30 " + std::string(c.options) + " --com " + In("P.COM"));
    EXPECT_EQ(run.status, c.status) << c.name << ": " << run.out;
    EXPECT_NE(run.out.find(c.out), std::string::npos) << c.name << ": " << run.out;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << c.name << ": one line";
  }
}

// With core files allowed, a run whose emulator aborts leaves none in the working folder.
TEST_F(IntroRunTest, AFaultingRunLeavesNoCoreFile) {
  const uint8_t aborts[] = {0xFF, 0xE8};  // jmp far ax: the x86 emulator aborts on it
  std::ofstream(In("P.COM"), std::ios::binary)
      .write(reinterpret_cast<const char*>(aborts), sizeof aborts);
  const Outcome run = testing_support::RunTool(
      "cd " + dir_.string() + " && ulimit -c unlimited && " + INTRO_RUN, "--frames 5 --com P.COM");
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_EQ(run.out,
            "intro-run: the run failed: the x86 emulator aborted on code of the program that it "
            "cannot translate\n");
  for (const auto& entry : fs::directory_iterator(dir_))
    EXPECT_EQ(entry.path().filename(), "P.COM") << "left behind";
}

// A .COM may end by a near `ret` (to the `int 20h` at PSP:0000h), by `int 20h` or by int 21h
// function 00h: each ends it with code 0, on its own, as on DOS.
TEST_F(IntroRunTest, ADosProgramEndsWithCode0ByEachWayDosOffers) {
  for (const char* ending : {"RET", "INT20", "INT21_00"}) {
    const std::string program = std::string(DOS_FIXTURES) + "/END_" + ending + ".COM";
    const Outcome run = RunTool("--frames 5 --com " + program);
    EXPECT_EQ(run.status, 0) << ending << ": " << run.out;
    EXPECT_NE(run.out.find("\"exit_code\": 0, \"ended\": \"exit\", \"passes\": 0, "
                           "\"video_mode\": 19"),
              std::string::npos)
        << ending << ": " << run.out;
  }
}

// On an 8086 or a 286 INTRO.COM says so and ends with code 1, before it writes a port; the
// INTRO.COM of before that check faults on the 286 at its first instruction of the 386; and
// on the 386 it runs as it does when no CPU is named.
TEST_F(IntroRunTest, IntroComOnEachCpu) {
  for (const char* cpu : {"8086", "286"}) {
    const Outcome run =
        RunTool(std::string("--trace ") + In("t.txt") + " --com " INTRO_COM " --cpu " + cpu);
    EXPECT_EQ(run.status, 0) << cpu << ": " << run.out;
    EXPECT_EQ(run.out,
              "{\"exit_code\": 1, \"ended\": \"exit\", \"passes\": 0, \"video_mode\": 3, "
              "\"keys_left\": [], \"teletype\": \"Needs a 386 or later.\\u000d\\u000a\"}\n")
        << cpu;
    EXPECT_TRUE(ReadAll(In("t.txt")).empty()) << cpu;
  }
  const Outcome before = RunTool("--com " BEFORE_CPU_CHECK_COM " --cpu 286");
  EXPECT_EQ(before.status, 1);
  EXPECT_EQ(before.out,
            "intro-run: the run failed: the program ran a 386 instruction at 1000h:010Eh (bytes "
            "0Fh 83h), which this PC's 286 does not have\n");
  const std::string scenario = "--frames 300 --key 200:a --com " INTRO_COM " --trace ";
  const Outcome named = RunTool(scenario + In("386.txt") + " --cpu 386");
  const Outcome unnamed = RunTool(scenario + In("default.txt"));
  EXPECT_EQ(named.status, 0) << named.out;
  EXPECT_EQ(named.out, unnamed.out);
  EXPECT_EQ(ReadAll(In("386.txt")), ReadAll(In("default.txt")));
}

// Whatever set the CPU up before, a program starts with the registers as DOS leaves them:
// START.COM ends with the number of the first that is not (tests/dos/program_start.S).
TEST_F(IntroRunTest, ADosProgramStartsWithTheRegistersAsDosLeavesThem) {
  const Outcome run = RunTool("--frames 5 --com " + std::string(DOS_FIXTURES) + "/START.COM");
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("\"exit_code\": 0, \"ended\": \"exit\""), std::string::npos) << run.out;
}

// The emulated PC has no maths coprocessor, as most of the PCs that called a board.
TEST_F(IntroRunTest, ADosProgramThatRunsAnX87InstructionFaults) {
  const Outcome run = RunTool("--frames 5 --com " + std::string(DOS_FIXTURES) + "/X87.COM");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            "intro-run: the run failed: the program ran an x87 instruction at 1000h:0100h, and "
            "this PC has no maths coprocessor\n");
}

}  // namespace
