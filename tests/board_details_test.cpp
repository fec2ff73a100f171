// A board's details: what each takes and the one message it gives otherwise, the lines of
// FILE_ID.DIZ they make and the scroller text made of them.
#include "maker/board_details.h"

#include <gtest/gtest.h>

#include <string>

#include "maker/board_ad.h"
#include "maker/file_id_diz.h"
#include "message/ascii_forms.h"

namespace {

const maker::DetailField& Field(std::string_view name) {
  for (const maker::DetailField& field : maker::DetailFields())
    if (field.name == name) return field;
  throw std::invalid_argument(std::string(name));
}

TEST(BoardDetailsTest, EachDetailTakesItsFormAndNothingElse) {
  struct Case {
    const char* field;
    std::string value;
    const char* error;  // how the message starts; "" when the value is fine
  };
  const Case cases[] = {
      {"telnet", "", ""},  // not given
      {"telnet", "bbs.rustymodem.net:2323", ""},
      {"telnet", "10.0.0.1", ""},
      {"telnet", "bbs.rustymodem.net:0", "the telnet address, \"bbs.rustymodem.net:0\", is not"},
      {"telnet", "rusty:65536", "the telnet address, \"rusty:65536\", is not HOST or HOST:PORT"},
      {"telnet", "-rusty.net", "the telnet address, \"-rusty.net\", is not"},
      {"telnet", "rusty..net", "the telnet address, \"rusty..net\", is not"},
      {"ssh", "rusty.net:22", ""},
      {"ssh", "rusty net", "the SSH address, \"rusty net\", is not"},
      {"web", "https://rustymodem.net/bbs?x=1", ""},
      {"web", "rustymodem.net", ""},
      {"web", "javascript:alert(1)", "the web address, \"javascript:alert(1)\", is not a web"},
      {"web", "rusty.net/\"onclick", "the web address, \"rusty.net/\"onclick\", is not"},
      {"phone", "+1 (555) 010-0100", ""},
      {"phone", "call me", "the phone number, \"call me\", is not a phone number"},
      {"sysop", "Rusty Nail", ""},
      {"sysop", " Rusty", "the sysop's name begins with a space"},
      {"sysop", std::string(31, 'R'),
       "the sysop's name is 31 characters long: it takes 1 to 30 characters"},
      {"software", "Mystic\tBBS", "character 7 of the software, U+0009, a control character"},
      {"nodes", "2", ""},
      {"nodes", "999", ""},
      {"nodes", "0", "the number of nodes, \"0\", is not a whole number from 1 to 999"},
      {"nodes", "02", "the number of nodes, \"02\", is not"},
      {"nodes", "1000", "the number of nodes is 4 characters long: it takes 1 to 3"},
      {"since", "1994", ""},
      {"since", "1977", "the year since, \"1977\", is not a year from 1978 to 2099"},
      {"hours", "22:00-06:00", ""},
      {"networks", "FidoNet, fsxNet", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.value);
    const std::string error = maker::DetailError(Field(c.field), c.value);
    if (*c.error == '\0')
      EXPECT_EQ(error, "");
    else
      EXPECT_TRUE(error.starts_with(c.error)) << error;
  }
}

TEST(BoardDetailsTest, TheLongestValuesMakeLinesThatFitFileIdDiz) {
  maker::BoardDetails longest;
  for (const maker::DetailField& field : maker::DetailFields()) {
    std::string value(field.max_length, '9');
    if (field.name == std::string_view("since")) value = "2099";
    if (field.name == std::string_view("telnet") || field.name == std::string_view("ssh") ||
        field.name == std::string_view("web"))
      value = std::string(field.max_length - 6, 'h') + ".n:999";
    longest.*field.value = value;
    EXPECT_EQ(maker::DetailError(field, value), "") << field.name;
  }
  const auto lines = maker::DetailLines(longest);
  EXPECT_EQ(lines.size(), maker::MaxAboutLines);
  for (const std::string& line : lines) EXPECT_LE(line.size(), maker::MaxFileIdDizLineLength);
}

TEST(BoardDetailsTest, MakeFileIdDizLinesAndAScrollerText) {
  maker::BoardAd ad;
  ad.board_name = "The Rusty Modem";
  ad.details.telnet = "bbs.rustymodem.net:2323";
  ad.details.sysop = "Rusty";
  ad.details.nodes = "1";
  ad.details.since = "1994";
  ad.details.networks = "FidoNet";
  ad.about = {"Home of the rusty files"};
  const std::string diz = maker::FileIdDiz(ad, 991);
  EXPECT_TRUE(
      diz.starts_with("The Rusty Modem v1.0 - BBS ad\r\n"
                      "Telnet: bbs.rustymodem.net:2323\r\n"
                      "Sysop: Rusty\r\n"
                      "1 node, online since 1994\r\n"
                      "Networks: FidoNet\r\n"
                      "Home of the rusty files\r\n"))
      << diz;
  EXPECT_EQ(maker::ComposedMessage(ad.board_name, ad.details),
            "The Rusty Modem ... telnet bbs.rustymodem.net:2323 ... your sysop Rusty ... 1 node, "
            "online since 1994 ... on FidoNet ... ");
  ad.details = {};
  ad.details.since = "2001";
  EXPECT_EQ(maker::DetailLines(ad.details), std::vector<std::string>{"Online since 2001"});
}

TEST(BoardDetailsTest, TheComposedTextKeepsToTheMessagesLengthAndRules) {
  maker::BoardDetails details;
  for (const maker::DetailField& field : maker::DetailFields())
    details.*field.value = std::string(field.max_length, 'x');
  const std::string text = maker::ComposedMessage(std::string(30, 'N'), details);
  EXPECT_EQ(message::MessageError(text), "");
  EXPECT_TRUE(text.starts_with(std::string(30, 'N') + " ... telnet ")) << text;
}

TEST(BoardDetailsTest, TheDetailsAndTheLinesAboutTheBoardShareFileIdDizsNineLines) {
  maker::BoardAd ad;
  ad.details.telnet = ad.details.ssh = ad.details.web = "a.net";
  ad.about.assign(6, "line");
  EXPECT_EQ(maker::FirstFieldError("text", ad), std::nullopt);
  ad.about.push_back("one too many");
  const auto error = maker::FirstFieldError("text", ad);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->option, "--about");
  EXPECT_EQ(error->message,
            "there are 7 lines about the board and 3 of its details: FILE_ID.DIZ has room for 9 "
            "after its first line");
  ad.details.nodes = "x";
  EXPECT_EQ(maker::FirstFieldError("text", ad)->option, "--nodes");
}

}  // namespace

namespace {

TEST(BoardNamesTest, TheFilesTakeAnEightThreeNameMadeFromTheBoardsOwn) {
  const std::pair<const char*, const char*> cases[] = {
      {"The Rusty Modem", "RUSTYMOD"},
      {"Rusty Nail", "RUSTYNAI"},
      {"a BBS", "BBS"},
      {"THE END", "END"},
      {"The", "THE"},
      {"Con", "CONBBS"},
      {"LPT1", "LPT1BBS"},
      {"!!!", "BBS"},
      {"2 Live", "2LIVE"},
      {message::DefaultBoardName, "INTRO"},  // the build's own ad keeps INTRO.COM and INTRO.ZIP
  };
  for (const auto& [board, base] : cases) EXPECT_EQ(maker::BaseNameOf(board), base) << board;
  maker::BoardAd ad;
  ad.board_name = "The Rusty Modem";
  EXPECT_EQ(maker::ZipNameOf(ad), "RUSTYMOD.ZIP");
  EXPECT_EQ(maker::ComNameOf(ad), "RUSTYMOD.COM");
  EXPECT_EQ(maker::PageNameOf(ad), "rustymod.html");
  ad.com_name = "RUSTY.COM";
  ad.zip_name = "AD.ZIP";
  EXPECT_EQ(maker::ZipNameOf(ad), "AD.ZIP");
  EXPECT_EQ(maker::PageNameOf(ad), "rusty.html");
  // A name the rules refuse, as the page has it while it is typed, still names a page.
  for (const char* typed : {"R", "RU.", ".", "RUSTY.C"}) {
    ad.com_name = typed;
    EXPECT_FALSE(maker::PageNameOf(ad).empty()) << typed;
  }
}

TEST(BoardColorsTest, AColourIsANameOrSixBitRgb) {
  EXPECT_EQ(maker::ColorOf("blue"), (com_image::Rgb{0, 0, 63}));
  EXPECT_EQ(maker::ColorOf("63,42,0"), (com_image::Rgb{63, 42, 0}));
  EXPECT_EQ(maker::ColorOf("0,0,0"), (com_image::Rgb{0, 0, 0}));
  for (const char* wrong : {"", "Blue", "64,0,0", "1,2", "1,2,3,4", "01,2,3", "1, 2, 3", "-1,0,0"})
    EXPECT_EQ(maker::ColorOf(wrong), std::nullopt) << wrong;
  EXPECT_EQ(maker::ColorError("the bars' colour", "pink"),
            "the bars' colour, \"pink\", is neither a colour's name (blue, yellow, red, green, "
            "cyan, magenta, amber, purple, white) nor R,G,B, each 0 to 63, such as 63,42,0");
}

TEST(AsciiFormsTest, TypographicCharactersHaveAsciiForms) {
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"Caf\u00e9 \u2014 \u201cRusty\u201d\u2019s \u2026", "Cafe - \"Rusty\"'s ..."},
      {"\u00c6gir \u00df \u00f8", "AEgir ss o"},
      {"plain", std::nullopt},          // nothing to change
      {"\u20ac5", std::nullopt},        // the euro sign has no ASCII form
      {"a\tb\u2014", std::nullopt},     // nor has a tab
      {"bad \xe9 byte", std::nullopt},  // nor a byte that is no UTF-8
  };
  for (const auto& [text, ascii] : cases) EXPECT_EQ(message::AsciiForm(text), ascii) << text;
}

}  // namespace
