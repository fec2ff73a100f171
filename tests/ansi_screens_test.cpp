// The board's logon screen and ANSImation: the SAUCE read back, the bytes every ANSI-BBS
// terminal reads alike, the layout for names long and short, and the pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "ansi_screens/ansi_encoding.h"
#include "ansi_screens/ansimation.h"
#include "ansi_screens/sauce.h"
#include "ansi_screens/terminal_picture.h"
#include "maker/board_screens.h"
#include "terminal/cell_encoder.h"
#include "terminal/colors.h"
#include "tester/png_file.h"

namespace {

using ansi_screens::Cell;
using ansi_screens::NameStyle;
using ansi_screens::Screen;

constexpr int64_t kJanuary2027 = 1798761600;  // 2027-01-01 00:00:00 UTC

maker::BoardAd RustyModem() {
  maker::BoardAd ad;
  ad.board_name = "The Rusty Modem";
  ad.details.telnet = "rustymodem.example.net:2323";
  ad.details.sysop = "Night Owl";
  ad.details.nodes = "2";
  ad.details.since = "1994";
  ad.zip_name = "RUSTYMOD.ZIP";
  return ad;
}

constexpr char kRustyText[] =
    "Files, doors and FidoNet echomail since the days of 2400 baud. Call tonight!";

// The row text of a screen, CP437 codes as they are.
std::string RowText(const Screen& screen, int row) {
  std::string text;
  for (int column = 0; column < ansi_screens::kColumns; ++column)
    text += char(screen.at(row, column).character);
  return text;
}

// The row and column where `text` starts on the screen; -1, -1 when it is nowhere.
std::pair<int, int> Find(const Screen& screen, const std::string& text) {
  for (int row = 0; row < ansi_screens::kRows; ++row)
    if (const auto at = RowText(screen, row).find(text); at != std::string::npos)
      return {row, int(at)};
  return {-1, -1};
}

// What every ANSI-BBS terminal reads alike: no FFh (telnet's IAC), no end-of-file byte before
// the SAUCE, no line feed without its carriage return, and, played, no warning (no wrap relied
// on, no scroll, no sequence or character a terminal may not know).
void ExpectSafeBytes(const std::string& file) {
  const auto sauce_at = file.rfind('\x1a');
  ASSERT_NE(sauce_at, std::string::npos);
  EXPECT_EQ(file.find('\xff'), std::string::npos);
  EXPECT_EQ(file.find('\x1a'), sauce_at);
  for (std::size_t at = file.find('\n'); at != std::string::npos; at = file.find('\n', at + 1))
    EXPECT_TRUE(at > 0 && file[at - 1] == '\r') << "a bare line feed at " << at;
  EXPECT_EQ(ansi_screens::PlayFile(file).warnings, std::vector<std::string>());
}

TEST(LogonScreen, SauceReadsBackForEachBoard) {
  struct Case {
    std::string name, sysop, zip;
    int64_t seconds;
    std::string date, author;
  };
  const Case cases[] = {
      {"The Rusty Modem", "Night Owl", "RUSTYMOD.ZIP", kJanuary2027, "20270101", "Night Owl"},
      {"X", "", "INTRO.ZIP", 0, "19700101", ""},
      // SAUCE holds 20 characters of the author.
      {"The Longest Board Name Allowed", "A Sysop With A Long Handle", "LONGNAME.ZIP", 4102444799,
       "20991231", "A Sysop With A Long"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    maker::BoardAd ad = RustyModem();
    ad.board_name = c.name;
    ad.details.sysop = c.sysop;
    ad.zip_name = c.zip;
    const maker::LogonFiles files = maker::MakeLogonFiles(kRustyText, ad, c.seconds);
    EXPECT_EQ(files.ans_name, c.zip.substr(0, c.zip.size() - 4) + ".ANS");
    EXPECT_EQ(files.asc_name, c.zip.substr(0, c.zip.size() - 4) + ".ASC");
    const auto sauce = ansi_screens::ReadSauce(files.ans);
    ASSERT_TRUE(sauce);
    EXPECT_EQ(sauce->title, c.name);
    EXPECT_EQ(sauce->author, c.author);
    EXPECT_EQ(sauce->date, c.date);
    EXPECT_EQ(sauce->data_type, 1);  // characters
    EXPECT_EQ(sauce->file_type, ansi_screens::SauceFileType::kAnsi);
    EXPECT_EQ(sauce->file_size, files.ans.size() - 1 - ansi_screens::kSauceRecordSize);
    EXPECT_EQ(sauce->columns, 80);
    EXPECT_EQ(sauce->rows, 25);
    // No bright background is used, so no iCE colours; eight-pixel letters.
    EXPECT_EQ(sauce->flags, ansi_screens::kSauceEightPixelLetters);
    EXPECT_EQ(sauce->font, "IBM VGA");
    EXPECT_LE(files.ans.size(), maker::MaxLogonScreenBytes);
    ExpectSafeBytes(files.ans);
  }
}

TEST(LogonScreen, ReadSauceRefusesWhatIsNoRecord) {
  EXPECT_FALSE(ansi_screens::ReadSauce("plain text"));
  std::string file = ansi_screens::WithSauce("x", {});
  file[file.size() - ansi_screens::kSauceRecordSize] = 'X';  // "XAUCE00"
  EXPECT_FALSE(ansi_screens::ReadSauce(file));
}

TEST(LogonScreen, PlaysBackAsLaidOutAndNamesLargeWhereTheyFit) {
  struct Case {
    std::string name;
    NameStyle style;
  };
  const Case cases[] = {
      {"Rusty", NameStyle::kBigOneLine},
      {"The Rusty Modem", NameStyle::kBigTwoLines},
      {"Stonegate Underground Archives", NameStyle::kPlain},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    maker::BoardAd ad = RustyModem();
    ad.board_name = c.name;
    const auto logon = ansi_screens::LayOutLogonScreen(maker::CardOf(kRustyText, ad));
    EXPECT_EQ(logon.name_style, c.style);
    const std::string ans = ansi_screens::EncodeScreen(logon.screen);
    const ansi_screens::PlayedFile played = ansi_screens::PlayFile(ans);
    EXPECT_TRUE(played.warnings.empty());
    EXPECT_TRUE(played.screen == logon.screen);
    // The plain name is written as it is; the details and the text wherever the name leaves.
    EXPECT_EQ(Find(logon.screen, c.name).first == -1, c.style != NameStyle::kPlain);
    const auto [telnet_row, telnet_column] = Find(logon.screen, "Telnet");
    EXPECT_EQ(telnet_column, 2);
    EXPECT_EQ(Find(logon.screen, "rustymodem.example.net:2323"), std::pair(telnet_row, 12));
    EXPECT_EQ(Find(logon.screen, "Sysop").first, telnet_row + 1);
    EXPECT_EQ(Find(logon.screen, "Files, doors and FidoNet echomail").second, 43);
    // The bottom row is left to the board's prompt.
    EXPECT_EQ(RowText(logon.screen, 24), std::string(80, ' '));
  }
}

TEST(LogonScreen, EveryDetailAndTheLongestTextFitUnderAPlainName) {
  maker::BoardAd ad = RustyModem();
  ad.details = {"a.example:23",
                "b.example:22",
                "c.example",
                "+1 555 0100",
                "Night Owl",
                "Mystic BBS",
                "2",
                "1994",
                "24/7",
                "FidoNet, fsxNet, AgoraNet"};
  ad.about = {"One more line", "And another"};
  const std::string text(255, 'w');
  const maker::LogonFiles files = maker::MakeLogonFiles(text, ad, kJanuary2027);
  ExpectSafeBytes(files.ans);
  const auto played = ansi_screens::PlayFile(files.ans);
  EXPECT_EQ(Find(played.screen, "Networks").second, 2);
  EXPECT_EQ(Find(played.screen, "And another").second, 12);
}

TEST(LogonScreen, PlainTextKeepsTheWordsWithinTheLine) {
  const maker::LogonFiles files = maker::MakeLogonFiles(kRustyText, RustyModem(), kJanuary2027);
  const std::string& asc = files.asc;
  EXPECT_EQ(asc.find('\x1b'), std::string::npos);
  EXPECT_NE(asc.find("  Telnet    rustymodem.example.net:2323"), std::string::npos);
  EXPECT_NE(asc.find("tonight!"), std::string::npos);
  std::size_t start = 0;
  for (std::size_t end = asc.find("\r\n"); end != std::string::npos;
       start = end + 2, end = asc.find("\r\n", start)) {
    EXPECT_LT(end - start, 80u) << asc.substr(start, end - start);
    EXPECT_EQ(asc.substr(start, end - start).find('\n'), std::string::npos);
  }
  EXPECT_EQ(start, asc.size()) << "every line ends in CR LF";
}

TEST(TerminalPicture, WarnsOfWhatATerminalMayShowOtherwise) {
  struct Case {
    std::string bytes, warning;
  };
  const Case cases[] = {
      {"a\nb", "a line feed without a carriage return"},
      {"\xff", "telnet's IAC"},
      {std::string(81, 'x'), "relies on the wrap"},
      {"\x1b[25;80Hx", "scrolls"},
      {"\x1b[?7l", "unknown sequence"},
      {"\x1b[38;5;1m", "unknown SGR 38"},
      {"\x1b[1J", "other than the whole screen"},
      {"\x80", "has no glyph"},
      {"\x1b[1;3", "cut short"},
  };
  for (const Case& c : cases) {
    const auto warnings = ansi_screens::PlayFile(c.bytes).warnings;
    ASSERT_EQ(warnings.size(), 1u) << c.bytes;
    EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
  }
  EXPECT_TRUE(ansi_screens::PlayFile("\x1b[0;8*r\r\n\x1b[1;5;31;44mx\x1b[0;0*r").warnings.empty());
}

TEST(TerminalPicture, DrawsVgaTextModeCells) {
  const auto played = ansi_screens::PlayFile("\x1b[1;31;44m\xdb\x1b[0m\x1b[2;2H\xdf");
  const pc::Picture picture = ansi_screens::DrawScreen(played.screen);
  EXPECT_EQ(picture.width, 640);
  EXPECT_EQ(picture.height, 400);
  EXPECT_EQ(picture.at(0, 0), 0xFF5555u);   // a full block in light red
  EXPECT_EQ(picture.at(8, 16), 0xAAAAAAu);  // the upper half in light grey
  EXPECT_EQ(picture.at(8, 24), 0x000000u);  // and the lower half black
  pc::Picture decoded;
  EXPECT_TRUE(tester::DecodePng(tester::EncodePng(picture), decoded));
  EXPECT_TRUE(decoded == picture);
}

// A picture of the intro's size in one colour.
pc::Picture Plain(uint32_t rgb) {
  pc::Picture picture;
  picture.rgb.assign(picture.rgb.size(), rgb);
  return picture;
}

TEST(Ansimation, IsPacedWithinItsBudgetAndEndsOnTheLogonScreen) {
  const auto logon = ansi_screens::LayOutLogonScreen(maker::CardOf(kRustyText, RustyModem()));
  ansi_screens::AnsimationMaker maker(logon.screen, maker::LogonSauce(RustyModem(), 0));
  // Pictures that change every cell each time, 70 a second, until the file is full.
  int taken = 0;
  for (int pass = 0; pass < 70 * 60; ++pass, ++taken)
    if (!maker.Add(Plain(pass % 2 ? 0xFFFFFF : 0x0000AA), pass / 70.0)) break;
  EXPECT_LT(taken, 70 * 60) << "it fills up";
  const std::string file = maker.Finish();
  EXPECT_LE(file.size(), ansi_screens::kMaxAnsimationBytes);
  EXPECT_GT(file.size(), ansi_screens::kMaxAnsimationBytes - 4000);
  EXPECT_EQ(file.rfind(ansi_screens::kSpeed38400, 0), 0u);
  const auto sauce = ansi_screens::ReadSauce(file);
  ASSERT_TRUE(sauce);
  EXPECT_EQ(sauce->file_type, ansi_screens::SauceFileType::kAnsimation);
  EXPECT_EQ(sauce->title, "The Rusty Modem");
  const std::string content = file.substr(0, sauce->file_size);
  EXPECT_TRUE(content.ends_with(std::string(ansi_screens::kSpeedUnlimited)));
  ExpectSafeBytes(file);
  EXPECT_TRUE(ansi_screens::PlayFile(file).screen == logon.screen);
}

TEST(Ansimation, SendsAPictureOnlyOnceTheLineHasCaughtUp) {
  const Screen blank;
  ansi_screens::AnsimationMaker at_once(blank, {}), paced(blank, {});
  // Two pictures at the same moment: the second waits for the line, at 38,400 bps.
  at_once.Add(Plain(0x0000AA), 0);
  paced.Add(Plain(0x0000AA), 0);
  paced.Add(Plain(0xFFFFFF), 0);
  EXPECT_EQ(paced.Finish(), at_once.Finish());
}

// The parameters of every SGR in `bytes`, in order.
std::vector<int> SgrParameters(const std::string& bytes) {
  std::vector<int> parameters;
  for (std::size_t at = bytes.find("\x1b["); at != std::string::npos;
       at = bytes.find("\x1b[", at + 1)) {
    const std::size_t end = bytes.find_first_not_of("0123456789;", at + 2);
    if (end == std::string::npos || bytes[end] != 'm') continue;
    std::size_t from = at + 2;
    for (std::size_t semicolon; from <= end; from = semicolon + 1) {
      semicolon = std::min(bytes.find(';', from), end);
      parameters.push_back(semicolon == from ? 0 : std::stoi(bytes.substr(from, semicolon - from)));
    }
  }
  return parameters;
}

// The two colours a played cell shows, in SGR's order (the encoder's), top first.
std::pair<int, int> HalvesShown(const Cell& cell) {
  constexpr int kSgrOfVga[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  const int fg = kSgrOfVga[cell.foreground], bg = kSgrOfVga[cell.background];
  switch (cell.character) {
    case ansi_screens::cp437::kUpperHalf:
      return {fg, bg};
    case ansi_screens::cp437::kLowerHalf:
      return {bg, fg};
    case ansi_screens::cp437::kFullBlock:
      return {fg, fg};
    default:
      return {bg, bg};
  }
}

// The cells tier of the terminal front end, as the project's own ANSI-BBS terminal plays it:
// frame after frame in which some of the bars' half-rows and of the scroll band's pixels take
// any of the 16 colours, in both forms of a bright foreground. After each frame every cell
// shows its colours (two bright halves that differ: the lower one dark), which holds only if
// the encoder knows what bold and its reset left set.
TEST(CellColours, EveryFrameShowsInEitherFormOfBrightForeground) {
  using terminal::BrightForeground;
  for (const BrightForeground form : {BrightForeground::kBold, BrightForeground::kAixterm}) {
    SCOPED_TRACE(form == BrightForeground::kBold ? "bold" : "aixterm");
    terminal::CellEncoder encoder(
        {terminal::ColorCount::k16, terminal::Charset::kCp437, false, form}, 0,
        terminal::kRows - 2);
    std::mt19937 random(33);
    const auto colour = [&] { return terminal::kTextModeColors[random() % 16]; };
    pc::Picture picture = Plain(0xFFFF55);  // at first bright, before bold is set
    std::string bytes = "\x1b[0m\x1b[2J\x1b[H";
    for (int frame = 0; frame < 40; ++frame) {
      if (frame > 0) {
        for (int half_row = 0; half_row < 2 * terminal::kBarRows; ++half_row)
          if (random() % 4 == 0)
            std::fill_n(picture.rgb.begin() + half_row * terminal::kRowsAHalfRow * picture.width,
                        terminal::kRowsAHalfRow * picture.width, colour());
        for (int y = terminal::kBandTop; y < terminal::kBandTop + 2 * terminal::kBandRows; ++y)
          for (int x = terminal::kBandLeft; x < picture.width; ++x)
            if (random() % 3 == 0) picture.rgb[std::size_t(y * picture.width + x)] = colour();
      }
      const terminal::CellPicture cells = terminal::CellsOf(picture);
      encoder.Encode(cells, bytes);
      const auto played = ansi_screens::PlayFile(bytes);
      ASSERT_EQ(played.warnings, std::vector<std::string>());
      for (int row = 0; row < terminal::kRows - 1; ++row)
        for (int column = 0; column < terminal::kColumns; ++column) {
          const terminal::HalfBlocks& cell = terminal::CellAt(cells, row, column);
          const int top = terminal::NearestColor(cell.top, terminal::ColorCount::k16);
          int bottom = terminal::NearestColor(cell.bottom, terminal::ColorCount::k16);
          if (top != bottom && top >= 8 && bottom >= 8) bottom -= 8;
          ASSERT_EQ(HalvesShown(played.screen.at(row, column)), std::make_pair(top, bottom))
              << "frame " << frame << ", cell " << row << "," << column;
        }
    }
    const std::vector<int> parameters = SgrParameters(bytes);
    const bool aixterm = std::ranges::any_of(parameters, [](int p) { return p >= 90; });
    EXPECT_EQ(aixterm, form == BrightForeground::kAixterm);
    EXPECT_EQ(std::ranges::count(parameters, 1) > 0, form == BrightForeground::kBold);
  }
}

}  // namespace
