#include "maker/file_id_diz.h"

#include "util/project_identity.h"

namespace maker {

std::string FileIdDiz(std::string_view board_name, std::size_t com_size) {
  const std::string lines[] = {
      std::string(board_name) + " v" INTRO_VERSION_MAJOR_MINOR " - BBS ad",
      "The board's advertisement intro for DOS",
      "INTRO.COM, " + std::to_string(com_size) + " bytes, VGA mode 13h",
      "Four raster bars and a one-line scroller",
      "Needs a 386 or later with VGA, or DOSBox;",
      "on a 286 or older it says so and exits",
      "Any key ends it, Ctrl-Break too",
  };
  std::string diz;
  for (const std::string& line : lines) diz += line + "\r\n";
  return diz;
}

}  // namespace maker
