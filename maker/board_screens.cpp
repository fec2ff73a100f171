/*
 * Turns an ad and its message into the logon screen's two files. CardOf gathers what is to be
 * shown, the layout makes one screen of it, and that screen is written once with colours and SAUCE
 * and once as plain text, so both show the same layout.
 */
#include "maker/board_screens.h"

#include "ansi_screens/ansi_encoding.h"
#include "ansi_screens/text_colours.h"

namespace maker {

ansi_screens::BoardCard CardOf(std::string_view message, const BoardAd& ad) {
  ansi_screens::BoardCard card;
  card.name = ad.board_name;
  card.text = std::string(message);
  const BoardDetails& details = ad.details;
  const std::pair<const char*, const std::string*> shown[] = {
      {"Telnet", &details.telnet},    {"SSH", &details.ssh},     {"Web", &details.web},
      {"Phone", &details.phone},      {"Sysop", &details.sysop}, {"Software", &details.software},
      {"Nodes", &details.nodes},      {"Since", &details.since}, {"Hours", &details.hours},
      {"Networks", &details.networks}};
  for (const auto& [label, value] : shown)
    if (!value->empty()) card.details.push_back({label, *value});
  // Lines about the board follow the details, with an empty label.
  for (const std::string& line : ad.about) card.details.push_back({"", line});
  const com_image::IntroColors colours = ColorsOf(ad);
  card.bars = {com_image::RampTowardsWhite(colours.bar_end)};
  // Widens 6 bits to 8 by repeating the top two bits at the bottom, so the ends stay exact: 63
  // gives 252 + 3 = 255, 42 gives 170, 0 stays 0.
  const auto level8 = [](uint8_t level6) { return uint32_t(level6 << 2 | level6 >> 4); };
  card.text_colour = ansi_screens::NearestTextColour(
      level8(colours.text.red) << 16 | level8(colours.text.green) << 8 | level8(colours.text.blue));
  // A text colour nearest to black is raised to dark grey, so the card never asks for black text.
  if (card.text_colour == ansi_screens::kBlack) card.text_colour = ansi_screens::kDarkGrey;
  return card;
}

std::string ScreenStem(const BoardAd& ad) {
  const std::string zip = ZipNameOf(ad);
  // The stem follows the ZIP's name, given or made, and not the program's. A name without a dot is
  // kept whole.
  return zip.substr(0, zip.rfind('.'));
}

ansi_screens::SauceRecord LogonSauce(const BoardAd& ad, int64_t seconds) {
  ansi_screens::SauceRecord sauce;
  sauce.title = ad.board_name;
  sauce.author = ad.details.sysop;
  sauce.date = ansi_screens::SauceDate(seconds);
  return sauce;
}

LogonFiles MakeLogonFiles(std::string_view message, const BoardAd& ad, int64_t seconds) {
  const ansi_screens::LogonScreen logon = ansi_screens::LayOutLogonScreen(CardOf(message, ad));
  const ansi_screens::SauceRecord sauce = LogonSauce(ad, seconds);
  const std::string stem = ScreenStem(ad);
  // The values follow the order of LogonFiles' members; the two names and the two contents are all
  // strings, so a swap would still compile.
  return {stem + ".ANS", stem + ".ASC",
          ansi_screens::WithSauce(ansi_screens::EncodeScreen(logon.screen), sauce),
          ansi_screens::PlainText(logon.screen), logon.screen};
}

}  // namespace maker
