#include "com_image/intro_com.h"

#include "com_image/com_file.h"
#include "message/message_rules.h"

namespace com_image {

std::string OwnMessage(const IntroParts& parts) {
  if (parts.text_room.empty() || parts.text_room[0] >= parts.text_room.size()) return "";
  return std::string(parts.text_room.begin() + 1, parts.text_room.begin() + 1 + parts.text_room[0]);
}

std::variant<std::vector<uint8_t>, std::string> IntroCom(const IntroParts& parts,
                                                         std::string_view message) {
  if (std::string error = message::MessageError(message); !error.empty()) return error;
  if (message.size() + 1 > parts.text_room.size())
    return "the program has room for " + std::to_string(parts.text_room.size() - 1) +
           " characters only";
  std::vector<uint8_t> image(parts.program.begin(), parts.program.end());
  image.push_back(uint8_t(message.size()));
  image.insert(image.end(), message.begin(), message.end());
  return com_image::ComFile(parts.unpacker, image, parts.origin);
}

}  // namespace com_image
