// intro-maker as a sysop runs it: the four files it writes, the same as the release's for the
// intro's own text (the release is its run) and, for the page, the web build's own, and its
// refusals: of its options, and of a folder where its files cannot land whole and together.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <string>

#include "tester/random_scenario.h"
#include "tests/release/zip_reading.h"
#include "tests/support/reference.h"
#include "tests/support/run_tool.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadAll;

std::string TextOf(const std::vector<uint8_t>& bytes) {
  return {bytes.begin(), bytes.end()};
}

std::string Digest(const std::string& bytes) {
  return std::to_string(bytes.size()) + " bytes, hash " +
         std::to_string(std::hash<std::string>()(bytes));
}

class IntroMakerTest : public testing_support::ScratchDirTest {
 protected:
  // intro-maker with `arguments`, writing into the scratch folder's out/, the ZIP dated `epoch`.
  testing_support::ToolOutcome Make(const std::string& arguments,
                                    const std::string& epoch = "1700000000") {
    return testing_support::RunTool(
        "env",
        "SOURCE_DATE_EPOCH=" + epoch + " " INTRO_MAKER " --output " + In("out") + " " + arguments);
  }
  std::vector<uint8_t> Made(const std::string& name) const { return ReadAll(dir_ / "out" / name); }
  // `script` in the scratch folder, with the words standard error gives, "$M" standing for
  // intro-maker and "$F" for the file_call_faults library.
  testing_support::ToolOutcome RunScript(const std::string& script) {
    return testing_support::RunTool("cd " + dir_.string() +
                                        " && export M=" INTRO_MAKER " F=" FILE_CALL_FAULTS
                                        " SOURCE_DATE_EPOCH=1700000000 && {",
                                    script + "; }");
  }
  // What out/ holds: each name with its size and a hash of its bytes (a link: where it leads;
  // a FIFO: "FIFO").
  std::map<std::string, std::string> Folder() const {
    std::map<std::string, std::string> held;
    for (const auto& entry : fs::directory_iterator(dir_ / "out"))
      held[entry.path().filename().string()] =
          entry.is_symlink() ? "-> " + fs::read_symlink(entry.path()).string()
          : entry.is_fifo()  ? "FIFO"
                             : Digest(TextOf(ReadAll(entry.path())));
    return held;
  }
};

// The release is intro-maker's run on the intro's own text, dated as the release: the same files
// as a sysop's run gives, and the intro's own INTRO.COM and page in them.
TEST_F(IntroMakerTest, TheIntrosOwnTextGivesTheReleasesFilesByteForByte) {
  const std::string release_date = TextOf(ReadAll(RELEASE_DATE_FILE));
  const auto made = Make("--message " + tester::ShellWord(testing_support::ExpectedMessage()),
                         release_date.substr(0, release_date.find('\n')));
  ASSERT_EQ(made.status, 0) << made.out;
  EXPECT_EQ(Made("INTRO.COM"), ReadAll(INTRO_COM));
  EXPECT_EQ(Made("FILE_ID.DIZ"), ReadAll(RELEASE_DIZ));
  EXPECT_EQ(Made("INTRO.ZIP"), ReadAll(RELEASE_ZIP));
#ifdef WEB_INTRO_HTML
  // The page keeps its message null, as the web build's own page holds it: the release's page.
  EXPECT_EQ(Made("intro.html"), ReadAll(WEB_INTRO_HTML));
  EXPECT_EQ(Made("intro.html"), ReadAll(RELEASE_MADE_DIR "/intro.html"));
#endif
  EXPECT_EQ(made.out, "intro-maker: " + In("out") + ": INTRO.COM (" +
                          std::to_string(fs::file_size(INTRO_COM)) +
                          " bytes), FILE_ID.DIZ, INTRO.ZIP, intro.html\n");
}

TEST_F(IntroMakerTest, PacksTheTextIntoIntroComAndNamesTheBoardInFileIdDizAndThePage) {
  // The longest name, and characters that HTML and JSON give a meaning to.
  const std::string kBoard = "<Dark & Stormy> 30 characters!";
  ASSERT_EQ(kBoard.size(), 30u);
  // Texts of the shortest and the longest length, with characters that mean something in HTML.
  const std::string texts[] = {"!", "</script><!-- & \"quoted\" \\ 'single' -->",
                               std::string(255, '~')};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    const auto made =
        Make("--board " + tester::ShellWord(kBoard) + " --message " + tester::ShellWord(text));
    ASSERT_EQ(made.status, 0) << made.out;
    const std::vector<uint8_t> com = Made("INTRO.COM");
    const std::string diz = TextOf(Made("FILE_ID.DIZ"));
    EXPECT_TRUE(diz.starts_with(kBoard + " v" VERSION " - BBS ad\r\n")) << diz;
    for (std::size_t start = 0, end; start < diz.size(); start = end + 2) {
      end = diz.find("\r\n", start);
      EXPECT_LE(end - start, 45u) << diz.substr(start, end - start);
    }
    EXPECT_NE(diz.find("INTRO.COM, " + std::to_string(com.size()) + " bytes,"), std::string::npos)
        << diz;

    const release_test::ZipArchive zip = release_test::ReadZip(Made("INTRO.ZIP"));
    ASSERT_EQ(zip.entries.size(), 2u);
    EXPECT_EQ(zip.entries[0].central.name, "INTRO.COM");
    EXPECT_EQ(zip.entries[0].contents, com);
    EXPECT_EQ(zip.entries[1].central.name, "FILE_ID.DIZ");
    EXPECT_EQ(TextOf(zip.entries[1].contents), diz);
    EXPECT_EQ(
        release_test::DosMomentOf(zip.entries[0].central.dos_date, zip.entries[0].central.dos_time),
        (release_test::DosMoment{2023, 11, 14, 22, 13, 20}));

    // The page holds the text as a JSON string and the name as HTML text, neither able to end
    // the element it stands in.
    const std::string page = TextOf(Made("intro.html"));
    std::string json = "\"";
    for (const char c : text) {
      if (c == '<')
        json += "\\u003c";
      else if (c == '>')
        json += "\\u003e";
      else if (c == '&')
        json += "\\u0026";
      else if (c == '"' || c == '\\')
        json += std::string("\\") + c;
      else
        json += c;
    }
    EXPECT_NE(
        page.find("<script id=\"intro-message\" type=\"application/json\">" + json + "\"</script>"),
        std::string::npos);
    // The title and what link previews show name the board.
    const std::string name = "&lt;Dark &amp; Stormy&gt; 30 characters!";
    for (const std::string& place :
         {"<title>" + name + "</title>", "<meta property=\"og:title\" content=\"" + name + "\">",
          "<meta name=\"description\" content=\"" + name + " &#8212; ",
          "<meta property=\"og:description\" content=\"" + name + " &#8212; "})
      EXPECT_NE(page.find(place), std::string::npos) << place;
  }
}

TEST_F(IntroMakerTest, DatesTheZipNowWithoutSourceDateEpoch) {
  const auto made = testing_support::RunTool(
      "env", "-u SOURCE_DATE_EPOCH " INTRO_MAKER " --message x --output " + In("out"));
  ASSERT_EQ(made.status, 0) << made.out;
  const auto entry = release_test::ReadZip(Made("INTRO.ZIP")).entries.at(0).central;
  const release_test::DosMoment dated = release_test::DosMomentOf(entry.dos_date, entry.dos_time);
  std::tm when{};
  when.tm_year = dated.year - 1900, when.tm_mon = dated.month - 1, when.tm_mday = dated.day;
  when.tm_hour = dated.hour, when.tm_min = dated.minute, when.tm_sec = dated.second;
  const auto seconds_ago = std::time(nullptr) - timegm(&when);
  EXPECT_GE(seconds_ago, 0);
  EXPECT_LT(seconds_ago, 120);
}

TEST_F(IntroMakerTest, RefusesWithOneMessageAndWritesNothing) {
  struct Case {
    std::string arguments;
    std::string message;
  };
  const Case cases[] = {
      {"--message ''", "intro-maker: --message: the message is empty: it takes 1 to 255"},
      {"--message " + std::string(256, 'x'), "--message: the message is 256 characters long"},
      {"--message " + tester::ShellWord("caf\xc3\xa9"),
       "--message: character 4 of the message, \"\xc3\xa9\" (U+00E9), is not printable ASCII"},
      {"--message " + tester::ShellWord("tab\there"), "character 4 of the message, U+0009"},
      {"--message x --board ''", "--board: the board's name is empty"},
      {"--message x --board " + std::string(31, 'B'), "the board's name is 31 characters"},
      {"", "intro-maker: needs --message and --output"},
      {"--message x --message y", "--message is given twice; it takes one value"},
      {"--message", "intro-maker: --message needs a value"},
      {"--message x --level 9", "unknown option --level"},
      {"--message x stray", "unexpected argument \"stray\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const auto made = Make(c.arguments);
    EXPECT_EQ(made.status, 2);
    EXPECT_NE(made.out.find(c.message), std::string::npos) << made.out;
    EXPECT_NE(made.out.find("Try 'intro-maker --help'"), std::string::npos);
    EXPECT_FALSE(fs::exists(In("out")));
  }

  const auto bad_date = Make("--message x", "yesterday");
  EXPECT_EQ(bad_date.status, 1);
  EXPECT_EQ(bad_date.out,
            "intro-maker: SOURCE_DATE_EPOCH is \"yesterday\", not a count of seconds since 1970\n");
  EXPECT_FALSE(fs::exists(In("out")));

  // A folder in the way of intro.html, the last file: none of the three before it is written,
  // and the INTRO.COM of an earlier run stays as it was.
  fs::create_directories(In("out/intro.html/inside"));
  std::ofstream(In("out/INTRO.COM")) << "old";
  const auto blocked = Make("--message x");
  EXPECT_EQ(blocked.status, 1);
  EXPECT_NE(blocked.out.find("intro.html"), std::string::npos) << blocked.out;
  EXPECT_EQ(TextOf(Made("INTRO.COM")), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(In("out")), fs::directory_iterator()), 2);
}

// The files of an earlier run in the folder, and then one file that cannot take its name (a
// rename refused, as onto a bind mount's target: put into intro-maker by the file_call_faults
// library; with hard links or without, as on FAT), one that cannot be written whole (past
// `ulimit -f`), or a last line that cannot be written: status 1, one message, and the folder as
// it was.
TEST_F(IntroMakerTest, WhenOneFileCannotLandTheFolderIsAsItWas) {
  ASSERT_EQ(Make("--message 'an earlier run'").status, 0);
  const auto before = Folder();
  // Each script, and what it says.
  const std::pair<const char*, const char*> cases[] = {
      {"LD_PRELOAD=$F FAULT_RENAME_ONTO=INTRO.COM $M --message new --output out >/dev/null",
       "intro-maker: out/INTRO.COM: cannot write: Device or resource busy\n"},
      {"LD_PRELOAD=$F FAULT_RENAME_ONTO=INTRO.ZIP $M --message new --output out >/dev/null",
       "intro-maker: out/INTRO.ZIP: cannot write: Device or resource busy\n"},
      {"LD_PRELOAD=$F FAULT_RENAME_ONTO=intro.html $M --message new --output out >/dev/null",
       "intro-maker: out/intro.html: cannot write: Device or resource busy\n"},
      {"LD_PRELOAD=$F FAULT_NO_LINKS=1 FAULT_RENAME_ONTO=INTRO.ZIP $M --message new --output out "
       ">/dev/null",
       "intro-maker: out/INTRO.ZIP: cannot write: Device or resource busy\n"},
      {"LD_PRELOAD=$F FAULT_NO_LINKS=1 FAULT_RENAME_ONTO=intro.html $M --message new --output "
       "out >/dev/null",
       "intro-maker: out/intro.html: cannot write: Device or resource busy\n"},
      {"(ulimit -f 50; $M --message new --output out >/dev/null)",
       "intro-maker: out/intro.html: cannot write: File too large\n"},
      {"$M --message new --output out >/dev/full",
       "intro-maker: cannot write to standard output: No space left on device\n"},
  };
  for (const auto& [script, message] : cases) {
    SCOPED_TRACE(script);
    const auto made = RunScript(script);
    EXPECT_EQ(made.status, 1);
    EXPECT_EQ(made.out, message);
    EXPECT_EQ(Folder(), before);
  }
}

// A FIFO among the names would hold intro-maker until a reader came, then take INTRO.COM's bytes
// whatever came after; a name linked to another would take both files' bytes. Each is refused
// before any file is written, within seconds.
TEST_F(IntroMakerTest, RefusesAFolderWhereAFileIsNoPlainFileOrTwoAreOne) {
  struct Case {
    const char* prepare;  // in out/
    const char* message;
  };
  const Case cases[] = {
      {"mkfifo INTRO.ZIP",
       "intro-maker: out/INTRO.ZIP is a FIFO, not a plain file: intro-maker writes each of its "
       "files whole, as a plain file\n"},
      {"ln -s /dev/null FILE_ID.DIZ", "intro-maker: out/FILE_ID.DIZ is a character device"},
      {"ln -s INTRO.ZIP intro.html",
       "intro-maker: out/INTRO.ZIP and out/intro.html name the same file (through a link); each "
       "output needs one of its own\n"},
      {"echo old > INTRO.COM && ln INTRO.COM FILE_ID.DIZ",
       "intro-maker: out/INTRO.COM and out/FILE_ID.DIZ name the same file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prepare);
    fs::remove_all(In("out"));
    fs::create_directory(In("out"));
    const auto prepared = RunScript(std::string("cd out && ") + c.prepare);
    ASSERT_EQ(prepared.status, 0) << prepared.out;
    const auto before = Folder();
    const auto made = RunScript("timeout 20 $M --message x --output out");
    EXPECT_EQ(made.status, 1);
    EXPECT_EQ(made.out.rfind(c.message, 0), 0u) << made.out;
    EXPECT_EQ(Folder(), before);
  }
}

// A signal while intro-maker writes its files (held, by the file_call_faults library, as it
// opens intro.html's temporary file, the last): it ends by the signal, and leaves neither the
// files before it nor their temporary files.
TEST_F(IntroMakerTest, ASignalLeavesNoFile) {
  fs::create_directory(In("out"));
  const char* const script[] = {
      "set -m  # its own process group: the signal goes to it alone",
      "exec 2>/dev/null  # and no word of the shell's on its end",
      "LD_PRELOAD=$F FAULT_STALL_OPEN=intro.html.part $M --message x --output out >/dev/null 2>&1 "
      "&",
      "p=$!",
      "for i in $(seq 400); do [ -e out/INTRO.ZIP.part$p ] && break; sleep 0.025; done",
      "kill -TERM $p",
      "wait $p",
      "echo status $?",
      "ls out",
  };
  std::ofstream run_sh(In("run.sh"));
  for (const char* line : script) run_sh << line << "\n";
  run_sh.close();
  const auto run = RunScript("bash run.sh");
  EXPECT_EQ(run.out, "status 143\n");
}

TEST_F(IntroMakerTest, HelpAndVersionGoToStandardOutput) {
  const auto help = testing_support::RunTool(INTRO_MAKER, "--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(
      help.out.starts_with("usage: intro-maker --message TEXT [--board NAME] --output DIR\n"));
  const auto version = testing_support::RunTool(INTRO_MAKER, "--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "intro-maker " PROJECT_VERSION "\n");
}

}  // namespace
