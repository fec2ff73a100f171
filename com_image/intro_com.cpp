#include "com_image/intro_com.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>

#include "com_image/com_file.h"
#include "message/message_rules.h"

namespace com_image {

namespace {

// Where `bytes` stand in `image`, when they stand there once.
std::optional<std::size_t> OnlyPlaceOf(std::span<const uint8_t> image,
                                       std::span<const uint8_t> bytes) {
  const auto at = std::search(image.begin(), image.end(), bytes.begin(), bytes.end());
  if (at == image.end() ||
      std::search(at + 1, image.end(), bytes.begin(), bytes.end()) != image.end())
    return std::nullopt;
  return std::size_t(at - image.begin());
}

// The code the compiler makes of the driver's SetDacColor(TextColor, 63, 63, 0): the index
// 181 (B5h) out to port 3C8h, then 63 out to 3C9h twice and, as EAX = 0, the 0.
// clang-format off
constexpr uint8_t kOwnTextColorCode[] = {
    0xB0, 0xB5,        // mov al, B5h
    0xBA, 0xC8, 0x03,  // mov dx, 3C8h
    0xEE,              // out dx, al
    0xB0, 0x3F,        // mov al, 63
    0xBA, 0xC9, 0x03,  // mov dx, 3C9h
    0xEE,              // out dx, al
    0xBA, 0xC9, 0x03,  // mov dx, 3C9h
    0xEE,              // out dx, al
    0x66, 0x31, 0xC0,  // xor eax, eax
    0xBA, 0xC9, 0x03,  // mov dx, 3C9h
    0xEE,              // out dx, al
};
// clang-format on
constexpr std::size_t kIndexCode = 6;

// The colour writes of `text` in place of the intro's own, each channel its own `mov al`, in as
// many bytes, leaving EAX, DX and the flags as the intro's own code leaves them.
std::array<uint8_t, std::size(kOwnTextColorCode) - kIndexCode> TextColorCode(Rgb text) {
  // clang-format off
  return {
      0xB0, text.red,    // mov al, red
      0xBA, 0xC9, 0x03,  // mov dx, 3C9h
      0xEE,              // out dx, al
      0xB0, text.green,  // mov al, green
      0xEE,              // out dx, al
      0xB0, text.blue,   // mov al, blue
      0xEE,              // out dx, al
      0x66, 0x31, 0xC0,  // xor eax, eax
      0x90, 0x90,        // nop; nop
  };
  // clang-format on
}

// Puts `colors` into `image`, the program image linked with the intro's own; or a message.
std::string PatchColors(std::vector<uint8_t>& image, const IntroColors& colors) {
  const IntroColors own;
  if (colors.bar_end != own.bar_end) {
    const BarRamp own_ramp = RampTowardsWhite(own.bar_end);
    const auto at = OnlyPlaceOf(image, own_ramp);
    if (!at) return "the program has no one place for the bars' colours";
    const BarRamp ramp = RampTowardsWhite(colors.bar_end);
    std::copy(ramp.begin(), ramp.end(), image.begin() + std::ptrdiff_t(*at));
  }
  if (colors.text != own.text) {
    const auto at = OnlyPlaceOf(image, kOwnTextColorCode);
    if (!at) return "the program has no one place for the text's colour";
    const auto code = TextColorCode(colors.text);
    std::copy(code.begin(), code.end(), image.begin() + std::ptrdiff_t(*at + kIndexCode));
  }
  return "";
}

}  // namespace

std::string OwnMessage(const IntroParts& parts) {
  if (parts.text_room.empty() || parts.text_room[0] >= parts.text_room.size()) return "";
  return std::string(parts.text_room.begin() + 1, parts.text_room.begin() + 1 + parts.text_room[0]);
}

std::variant<std::vector<uint8_t>, std::string> IntroCom(const IntroParts& parts,
                                                         std::string_view message,
                                                         const IntroColors& colors) {
  if (std::string error = message::MessageError(message); !error.empty()) return error;
  if (message.size() + 1 > parts.text_room.size())
    return "the program has room for " + std::to_string(parts.text_room.size() - 1) +
           " characters only";
  std::vector<uint8_t> image(parts.program.begin(), parts.program.end());
  if (std::string error = PatchColors(image, colors); !error.empty()) return error;
  image.push_back(uint8_t(message.size()));
  image.insert(image.end(), message.begin(), message.end());
  return com_image::ComFile(parts.unpacker, image, parts.origin);
}

}  // namespace com_image
