// intro-maker as a sysop runs it: the files it writes, the same as the release's for the
// intro's own text (the release is its run) and, for the page, the web build's own; the board's
// details in FILE_ID.DIZ and the ZIP's name; the GIF and the video of the text in a loop;
// and its refusals: of its options, and of a folder where its files cannot land whole and
// together.
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

extern "C" {
#include <libavformat/avformat.h>
}

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <string>

#include "capture/looping_passes.h"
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

// The frames of a video of one stream, as FFmpeg reads them; -1 when it cannot open it.
int FramesOfVideo(const std::string& path) {
  AVFormatContext* format = nullptr;
  if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return -1;
  int frames = 0;
  AVPacket* packet = av_packet_alloc();
  for (; av_read_frame(format, packet) >= 0; av_packet_unref(packet)) ++frames;
  av_packet_free(&packet);
  avformat_close_input(&format);
  return frames;
}

class IntroMakerTest : public testing_support::ScratchDirTest {
 protected:
  // intro-maker with `arguments`, writing into the scratch folder's out/, the ZIP dated `epoch`,
  // without the GIF and the video.
  testing_support::ToolOutcome Make(const std::string& arguments,
                                    const std::string& epoch = "1700000000") {
    return MakeWithMedia("--no-media " + arguments, epoch);
  }
  testing_support::ToolOutcome MakeWithMedia(const std::string& arguments,
                                             const std::string& epoch = "1700000000") {
    return testing_support::RunTool(
        "env",
        "SOURCE_DATE_EPOCH=" + epoch + " " INTRO_MAKER " --output " + In("out") + " " + arguments);
  }
  std::string DizOf(const std::string& arguments) {
    const auto made = Make("--message x " + arguments);
    EXPECT_EQ(made.status, 0) << made.out;
    return TextOf(Made("FILE_ID.DIZ"));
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
  // out/ emptied, then `commands` run in it (a fatal failure where they fail).
  void PrepareOut(const std::string& commands) {
    fs::remove_all(In("out"));
    fs::create_directory(In("out"));
    const auto prepared = RunScript("cd out && " + commands);
    ASSERT_EQ(prepared.status, 0) << prepared.out;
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
  // The ZIP `name` in out/, which holds exactly the program `com`, FILE_ID.DIZ and the logon
  // screen (STEM.ANS and STEM.ASC, the ZIP's own stem) as they stand beside it.
  release_test::ZipArchive ZipOfTheFiles(const std::string& name,
                                         const std::string& com = "INTRO.COM") const {
    release_test::ZipArchive zip = release_test::ReadZip(Made(name));
    const std::string stem = name.substr(0, name.find('.'));
    const std::string names[] = {com, "FILE_ID.DIZ", stem + ".ANS", stem + ".ASC"};
    EXPECT_EQ(zip.entries.size(), std::size(names));
    if (zip.entries.size() != std::size(names)) return {};
    for (std::size_t i = 0; i < std::size(names); ++i) {
      EXPECT_EQ(zip.entries[i].central.name, names[i]);
      EXPECT_EQ(zip.entries[i].contents, Made(names[i]));
    }
    return zip;
  }
  // intro-maker's closing line for these files in out/, each with its size.
  std::string WrittenLine(std::initializer_list<const char*> names) const {
    std::string line = "intro-maker: " + In("out") + ":";
    for (const char* name : names)
      line += std::string(line.back() == ':' ? " " : ", ") + name + " (" +
              std::to_string(Made(name).size()) + " bytes)";
    return line + "\n";
  }
};

// The release is intro-maker's run on the intro's own text, dated as the release: the same files
// as a sysop's run gives, and the intro's own INTRO.COM and page in them.
TEST_F(IntroMakerTest, TheIntrosOwnTextGivesTheReleasesFilesByteForByte) {
  const std::string release_date = TextOf(ReadAll(RELEASE_DATE_FILE));
  const auto made = Make("--message " + tester::ShellWord(testing_support::ExpectedMessage()) +
                             " --ad-version " VERSION,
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
  EXPECT_EQ(made.out, WrittenLine({"INTRO.COM", "FILE_ID.DIZ", "INTRO.ZIP", "INTRO.ANS",
                                   "INTRO.ASC", "logon.png", "INTROA.ANS", "intro.html"}));
  EXPECT_EQ(std::distance(fs::directory_iterator(In("out")), fs::directory_iterator()), 8);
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
    // Its files take their names from the board's.
    const std::vector<uint8_t> com = Made("DARKSTOR.COM");
    const std::string diz = TextOf(Made("FILE_ID.DIZ"));
    EXPECT_TRUE(diz.starts_with(kBoard + " v1.0 - BBS ad\r\n")) << diz;
    for (std::size_t start = 0, end; start < diz.size(); start = end + 2) {
      end = diz.find("\r\n", start);
      EXPECT_LE(end - start, 45u) << diz.substr(start, end - start);
    }
    EXPECT_NE(diz.find("DARKSTOR.COM, " + std::to_string(com.size()) + " bytes,"),
              std::string::npos)
        << diz;

    const release_test::ZipArchive zip = ZipOfTheFiles("DARKSTOR.ZIP", "DARKSTOR.COM");
    ASSERT_EQ(zip.entries.size(), 4u);
    EXPECT_EQ(
        release_test::DosMomentOf(zip.entries[0].central.dos_date, zip.entries[0].central.dos_time),
        (release_test::DosMoment{2023, 11, 14, 22, 13, 20}));

    // The page holds the text as a JSON string and the name as HTML text, neither able to end
    // the element it stands in.
    const std::string page = TextOf(Made("darkstor.html"));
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

// The sysop's whole ad from one command: the board's details in FILE_ID.DIZ, its colours in
// INTRO.COM and the pictures, its files under names of its own, and the GIF and the video of
// the text in a loop.
TEST_F(IntroMakerTest, MakesTheBoardsAdWithItsDetailsAndItsLoopAsGifAndVideo) {
  const std::string kMessage = "CALL THE RUSTY MODEM BBS!";
  // 25 characters come round with the bars in 200 passes; a loop lasts at least the 320 that
  // a letter takes to cross the screen (looping_media_test.cpp has the loop itself).
  const int passes = 400;
  const capture::PassRange range = capture::LoopingPasses(kMessage);
  ASSERT_EQ(range.to - range.from + 1, passes);
  const std::string details =
      " --board 'The Rusty Modem' --ad-version 2.1 --telnet bbs.example.net:2323 --sysop Ann "
      "--nodes 2 --since 1994 --about 'Home of the rusty files'";
  const auto made = MakeWithMedia("--message " + tester::ShellWord(kMessage) + details +
                                  " --bar-color red --text-color 0,63,63");
  ASSERT_EQ(made.status, 0) << made.out;

  const std::vector<uint8_t> com = Made("RUSTYMOD.COM");
  const std::string diz = TextOf(Made("FILE_ID.DIZ"));
  EXPECT_EQ(diz,
            "The Rusty Modem v2.1 - BBS ad\r\n"
            "Telnet: bbs.example.net:2323\r\n"
            "Sysop: Ann\r\n"
            "2 nodes, online since 1994\r\n"
            "Home of the rusty files\r\n"
            "The board's advertisement intro for DOS\r\n"
            "RUSTYMOD.COM, " +
                std::to_string(com.size()) +
                " bytes, VGA mode 13h\r\n"
                "RUSTYMOD.ANS and .ASC: the logon screen\r\n"
                "Needs a 386 or later with VGA, or DOSBox;\r\n"
                "on a 286 or older it says so and exits\r\n");
  ZipOfTheFiles("RUSTYMOD.ZIP", "RUSTYMOD.COM");
  // 4:3 at 640 x 480, a picture every other pass; the video as intro-run --message --video
  // writes it over the same passes, a frame a pass.
  int error = 0;
  GifFileType* gif = DGifOpenFileName(In("out/intro.gif").c_str(), &error);
  ASSERT_NE(gif, nullptr);
  ASSERT_EQ(DGifSlurp(gif), GIF_OK);
  EXPECT_EQ(gif->SWidth, 640);
  EXPECT_EQ(gif->SHeight, 480);
  EXPECT_EQ(gif->ImageCount, passes / 2);
  // Red bars (63, 7, 7 at their ends) and cyan text in the GIF's colours, which the intro's
  // own have none of.
  bool red = false, cyan = false;
  for (int i = 0; i < gif->ImageCount; ++i) {
    const ColorMapObject* map = gif->SavedImages[i].ImageDesc.ColorMap
                                    ? gif->SavedImages[i].ImageDesc.ColorMap
                                    : gif->SColorMap;
    for (int c = 0; map && c < map->ColorCount; ++c) {
      const GifColorType color = map->Colors[c];
      red = red || (color.Red > 240 && color.Green < 40 && color.Blue < 40);
      cyan = cyan || (color.Red < 10 && color.Green > 240 && color.Blue > 240);
    }
  }
  EXPECT_TRUE(red);
  EXPECT_TRUE(cyan);
  DGifCloseFile(gif, &error);
  EXPECT_EQ(FramesOfVideo(In("out/intro.mp4")), passes);

  // Ten files, each named in the closing line with its size, and nothing else.
  EXPECT_EQ(made.out, WrittenLine({"RUSTYMOD.COM", "FILE_ID.DIZ", "RUSTYMOD.ZIP", "RUSTYMOD.ANS",
                                   "RUSTYMOD.ASC", "logon.png", "RUSTYMOA.ANS", "rustymod.html",
                                   "intro.gif", "intro.mp4"}));
  EXPECT_EQ(std::distance(fs::directory_iterator(In("out")), fs::directory_iterator()), 10);
  // The same details in the intro's own colours give another program.
  ASSERT_EQ(Make("--message " + tester::ShellWord(kMessage) + details).status, 0);
  EXPECT_NE(Made("RUSTYMOD.COM"), com);
  // --compose writes the text from the details.
  ASSERT_EQ(Make("--compose" + details).status, 0);
  EXPECT_NE(TextOf(Made("rustymod.html"))
                .find("\"The Rusty Modem ... telnet bbs.example.net:2323 ... your sysop Ann ... 2 "
                      "nodes, online since 1994 ... \""),
            std::string::npos);
}

// FILE_ID.DIZ keeps the lines about the board and as much of what the file is and needs as its
// 10 lines hold, a sentence whole or not at all.
TEST_F(IntroMakerTest, FileIdDizTakesUpTo9LinesAboutTheBoardAndAsManyOfItsOwnAsFit) {
  const std::string own[] = {
      "The board's advertisement intro for DOS", "NNNNNNNN.COM, ",
      "NNNNNNNN.ANS and .ASC: the logon screen", "Needs a 386 or later with VGA, or DOSBox;",
      "on a 286 or older it says so and exits",  "Four raster bars and a one-line scroller",
      "Any key ends it, Ctrl-Break too",
  };
  struct Case {
    int about;
    std::vector<int> own_kept;  // of `own`, in order
  };
  const Case cases[] = {
      {3, {0, 1, 2, 3, 4, 5}},  // the last sentence goes
      {5, {0, 1, 2, 5}},        // the sentence of two lines goes, the one after it fits
      {9, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.about);
    // The longest of each: a name of 30 and a version of 4 make a first line of 45.
    std::string arguments = "--board " + std::string(30, 'N') + " --ad-version 10.5";
    std::vector<std::string> about;
    for (int i = 0; i < c.about; ++i) {
      about.push_back(std::to_string(i) + std::string(44, 'a'));
      arguments += " --about " + about.back();
    }
    const std::string diz = DizOf(arguments);
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; start < diz.size(); start = end + 2) {
      end = diz.find("\r\n", start);
      ASSERT_NE(end, std::string::npos) << "every line ends in CR LF";
      lines.push_back(diz.substr(start, end - start));
    }
    ASSERT_EQ(lines.size(), 1 + about.size() + c.own_kept.size()) << diz;
    EXPECT_EQ(lines[0], std::string(30, 'N') + " v10.5 - BBS ad");
    EXPECT_EQ(lines[0].size(), 45u);
    for (std::size_t i = 0; i < about.size(); ++i) EXPECT_EQ(lines[1 + i], about[i]);
    for (std::size_t i = 0; i < c.own_kept.size(); ++i)
      EXPECT_TRUE(lines[1 + about.size() + i].starts_with(own[c.own_kept[i]]))
          << lines[1 + about.size() + i];
  }
}

TEST_F(IntroMakerTest, DatesTheZipNowWithoutSourceDateEpoch) {
  const auto made = testing_support::RunTool(
      "env", "-u SOURCE_DATE_EPOCH " INTRO_MAKER " --no-media --message x --output " + In("out"));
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
      // FILE_ID.DIZ's lines start flush left, and end at their last character.
      {"--message x --board ' My BBS '",
       "--board: the board's name begins with a space: it takes none at its start or end"},
      {"--message x --board '   '", "--board: the board's name begins with a space"},
      {"--message x --board 'My BBS '", "--board: the board's name ends with a space"},
      {"--message x --ad-version 2",
       "--ad-version: the ad's version, \"2\", is not X.Y: digits, a dot and digits, 4 "
       "characters at most, such as 1.0 or 2.11"},
      {"--message x --ad-version 10.11", "the ad's version, \"10.11\", is not X.Y"},
      {"--message x --ad-version v2.1", "the ad's version, \"v2.1\", is not X.Y"},
      {"--message x --ad-version 2.", "the ad's version, \"2.\", is not X.Y"},
      {"--message x --about ''",
       "--about: line 1 about the board is empty: it takes 1 to 45 characters"},
      {"--message x --about ok --about " + std::string(46, 'a'),
       "--about: line 2 about the board is 46 characters long: it takes 1 to 45 characters"},
      {"--message x --about '  Sysop: Ann'", "--about: line 1 about the board begins with a space"},
      {"--message x --about 'Sysop: Ann '", "--about: line 1 about the board ends with a space"},
      {"--message x --about " + tester::ShellWord("Sysop: Ren\xc3\xa9"),
       "--about: character 11 of line 1 about the board, \"\xc3\xa9\" (U+00E9), is not printable"},
      {"--message x" +
           [] {
             std::string ten;
             for (int i = 0; i < 10; ++i) ten += " --about line" + std::to_string(i);
             return ten;
           }(),
       "--about: there are 10 lines about the board: FILE_ID.DIZ has room for 9 after its first "
       "line"},
      {"--message x --zip rusty.zip",
       "--zip: the archive's name, \"rusty.zip\", is not an upper-case 8.3 DOS name ending in "
       ".ZIP, such as RUSTY.ZIP"},
      {"--message x --zip RUSTY.ARJ", "the archive's name, \"RUSTY.ARJ\", is not an upper-case"},
      {"--message x --zip RUSTYBBS1.ZIP", "the archive's name, \"RUSTYBBS1.ZIP\", is not"},
      {"--message x --zip 'MY BBS.ZIP'", "the archive's name, \"MY BBS.ZIP\", is not"},
      {"--message x --zip 'A\xe5.ZIP'", "the archive's name, \"A\\u00e5.ZIP\", is not"},
      {"--message x --zip CON.ZIP",
       "--zip: the archive's name, \"CON.ZIP\", is the name of a DOS device, which no DOS can "
       "keep as a file"},
      {"--message x --telnet bbs.example.net:0",
       "--telnet: the telnet address, \"bbs.example.net:0\", is not HOST or HOST:PORT"},
      {"--message x --nodes 0", "--nodes: the number of nodes, \"0\", is not a whole number"},
      {"--message x --since 1994 --about a --about b --about c --about d --about e --about f "
       "--about g --about h --about i",
       "--about: there are 9 lines about the board and 1 of its details: FILE_ID.DIZ has room "
       "for 9"},
      {"--message x --bar-color pink",
       "--bar-color: the bars' colour, \"pink\", is neither a colour's name (blue, yellow"},
      {"--message x --text-color 64,0,0", "--text-color: the text's colour, \"64,0,0\", is"},
      {"--message x --com NUL.COM",
       "--com: the program's name, \"NUL.COM\", is the name of a DOS device"},
      {"--message x --com RUSTY.EXE", "--com: the program's name, \"RUSTY.EXE\", is not an"},
      {"--message x --compose", "--compose makes the message: it takes no --message"},
      {"", "intro-maker: needs --message (or --compose) and --output"},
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
      {"(ulimit -f 50; $M --no-media --message new --output out >/dev/null)",
       "intro-maker: out/INTROA.ANS: cannot write: File too large\n"},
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
      // Before the GIF and the video take their while.
      {"mkfifo intro.mp4", "intro-maker: out/intro.mp4 is a FIFO, not a plain file"},
      {"ln -s INTRO.ZIP intro.html",
       "intro-maker: out/INTRO.ZIP and out/intro.html name the same file (through a link); each "
       "output needs one of its own\n"},
      {"echo old > INTRO.COM && ln INTRO.COM FILE_ID.DIZ",
       "intro-maker: out/INTRO.COM and out/FILE_ID.DIZ name the same file"},
      // In a shared folder anyone could plant such a link, for a file of the user's elsewhere.
      {"ln -s ../victim FILE_ID.DIZ",
       "intro-maker: out/FILE_ID.DIZ is a link that leads out of its folder: nothing is written "
       "through it\n"},
      {"ln -s \"$PWD/../victim\" intro.gif",
       "intro-maker: out/intro.gif is a link that leads out of its folder"},
  };
  const std::string kVictim = "the user's own\n";
  std::ofstream(In("victim")) << kVictim;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prepare);
    ASSERT_NO_FATAL_FAILURE(PrepareOut(c.prepare));
    const auto before = Folder();
    const auto made = RunScript("timeout 20 $M --message x --output out");
    EXPECT_EQ(made.status, 1);
    EXPECT_EQ(made.out.rfind(c.message, 0), 0u) << made.out;
    EXPECT_EQ(Folder(), before);
    EXPECT_EQ(ReadAll(In("victim")), std::vector<uint8_t>(kVictim.begin(), kVictim.end()));
  }
}

// A new set beside an earlier ad's files that it does not replace: intro-maker leaves them, and
// names them on standard error (and only them: not a ZIP of the board's own).
TEST_F(IntroMakerTest, NamesTheFilesAnEarlierAdLeftBesideTheNewSet) {
  struct Case {
    const char* before;     // in out/
    const char* arguments;  // of the new run
    const char* left;       // named, or none
  };
  const Case cases[] = {
      {"$M --message old --output . >/dev/null", "--no-media", "\"intro.gif\", \"intro.mp4\""},
      {"$M --message old --output . --no-media >/dev/null", "--no-media --zip NEWAD.ZIP",
       "\"INTRO.ZIP\""},
      {"$M --message old --output . --no-media --zip OLD.ZIP >/dev/null && echo x > FILES.ZIP",
       "--no-media", "\"OLD.ZIP\""},
      {"$M --message old --output . --no-media >/dev/null && echo x > FILES.ZIP", "--no-media",
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    ASSERT_NO_FATAL_FAILURE(PrepareOut(c.before));
    const auto files = Folder();
    const auto made =
        RunScript(std::string("$M --message new --output out ") + c.arguments + " >/dev/null");
    EXPECT_EQ(made.status, 0) << made.out;
    EXPECT_EQ(made.out, c.left ? "intro-maker: out: left from before, and not of this ad: " +
                                     std::string(c.left) +
                                     " (remove them if they were an earlier ad's)\n"
                               : "");
    for (const auto& [name, held] : files)
      if (name.starts_with("intro.") || name.ends_with("ZIP")) {
        EXPECT_TRUE(Folder().count(name)) << name << " stays";
      }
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
  WriteLines("run.sh", script);
  const auto run = RunScript("bash run.sh");
  EXPECT_EQ(run.out, "status 143\n");
}

TEST_F(IntroMakerTest, HelpAndVersionGoToStandardOutput) {
  const auto help = testing_support::RunTool(INTRO_MAKER, "--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with(
      "usage: intro-maker (--message TEXT | --compose) [--board NAME] [--ad-version X.Y]\n"));
  // Each of the board's details is an option, with its longest value.
  EXPECT_NE(help.out.find("--telnet HOST:PORT"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("--networks NAMES"), std::string::npos) << help.out;
  const auto version = testing_support::RunTool(INTRO_MAKER, "--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "intro-maker " PROJECT_VERSION "\n");
}

}  // namespace
