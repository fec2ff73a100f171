#include "maker/file_id_diz.h"

#include <utility>

namespace maker {

// The template's text, built in from release/FILE_ID.DIZ.in.
extern const char FileIdDizTemplate[];

std::string FileIdDiz(std::string_view board_name, std::size_t com_size) {
  const std::string size = std::to_string(com_size);
  const std::pair<std::string_view, std::string_view> values[] = {
      {"BOARD_NAME", board_name}, {"INTRO_COM_SIZE", size}, {"VERSION", DIZ_VERSION}};
  // As CMake's configure_file(@ONLY) reads it: @NAME@ becomes the value, a name it does not
  // know becomes nothing; every line end becomes CR LF.
  const std::string_view text = FileIdDizTemplate;
  std::string diz;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '@') {
      const std::size_t end = text.find('@', at + 1);
      const std::string_view name = text.substr(at + 1, end - at - 1);
      if (end != std::string_view::npos && !name.empty() &&
          name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ_0123456789") == name.npos) {
        for (const auto& [key, value] : values)
          if (key == name) diz += value;
        at = end;
        continue;
      }
    }
    if (text[at] == '\n')
      diz += "\r\n";
    else if (text[at] != '\r')
      diz += text[at];
  }
  return diz;
}

}  // namespace maker
