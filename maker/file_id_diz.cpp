#include "maker/file_id_diz.h"

#include "maker/board_screens.h"

namespace maker {

std::string FileIdDiz(const BoardAd& ad, std::size_t com_size) {
  std::string diz = ad.board_name + " v" + ad.version + " - BBS ad\r\n";
  const std::vector<std::string> details = DetailLines(ad.details);
  for (const std::string& line : details) diz += line + "\r\n";
  for (const std::string& line : ad.about) diz += line + "\r\n";
  // What the file is and needs, a sentence of one or two lines at a time, in the order a
  // reader wants them.
  const std::string size_line =
      ComNameOf(ad) + ", " + std::to_string(com_size) + " bytes, VGA mode 13h";
  const std::string screen_line = ScreenStem(ad) + ".ANS and .ASC: the logon screen";
  const std::string_view sentences[][2] = {
      {"The board's advertisement intro for DOS"},
      {size_line},
      {screen_line},
      {"Needs a 386 or later with VGA, or DOSBox;", "on a 286 or older it says so and exits"},
      {"Four raster bars and a one-line scroller"},
      {"Any key ends it, Ctrl-Break too"},
  };
  std::size_t lines = 1 + details.size() + ad.about.size();
  for (const auto& sentence : sentences) {
    const std::size_t count = sentence[1].empty() ? 1 : 2;
    if (lines + count > MaxFileIdDizLines) continue;
    for (std::size_t i = 0; i < count; ++i) diz.append(sentence[i]).append("\r\n");
    lines += count;
  }
  return diz;
}

}  // namespace maker
