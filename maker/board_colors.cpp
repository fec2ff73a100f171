/*
 * Reads a colour's text into 6-bit channels, trying the table of names first and three numbers
 * between commas after it. ColorError asks the same reader and lists the names from the same
 * table, so the message and the reading stay in step.
 */
#include "maker/board_colors.h"

#include "util/json_string.h"

namespace maker {

namespace {

constexpr ColorChoice kChoices[] = {
    {"blue", {0, 0, 63}},   {"yellow", {63, 63, 0}}, {"red", {63, 0, 0}},
    {"green", {0, 63, 0}},  {"cyan", {0, 63, 63}},   {"magenta", {63, 0, 63}},
    {"amber", {63, 42, 0}}, {"purple", {42, 0, 63}}, {"white", {63, 63, 63}},
};

// A channel: 0 to 63, digits alone, no leading zero.
std::optional<uint8_t> ChannelOf(std::string_view text) {
  // Two digits at most keep the value under 100 before the range test. "0" passes, "07" does not.
  if (text.empty() || text.size() > 2 || (text.size() == 2 && text[0] == '0')) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > 63) return std::nullopt;
  return uint8_t(value);
}

}  // namespace

std::span<const ColorChoice> ColorChoices() {
  return kChoices;
}

std::optional<com_image::Rgb> ColorOf(std::string_view text) {
  // The match is exact, case included: "Blue" goes on to be read as numbers and fails for want of
  // a comma.
  for (const ColorChoice& choice : kChoices)
    if (text == choice.name) return choice.rgb;
  uint8_t channels[3];
  for (int i = 0; i < 3; ++i) {
    // The third channel takes the rest of the text, so a fourth number can't slip by: "1,2,3,4"
    // leaves "3,4", which ChannelOf refuses.
    const std::size_t comma = i < 2 ? text.find(',') : text.size();
    if (comma == text.npos) return std::nullopt;
    const auto channel = ChannelOf(text.substr(0, comma));
    if (!channel) return std::nullopt;
    channels[i] = *channel;
    text.remove_prefix(i < 2 ? comma + 1 : comma);
  }
  return com_image::Rgb{channels[0], channels[1], channels[2]};
}

std::string ColorError(std::string_view what, std::string_view text) {
  if (ColorOf(text)) return "";
  std::string names;
  for (const ColorChoice& choice : kChoices)
    names += std::string(names.empty() ? "" : ", ") + choice.name;
  return std::string(what) + ", " + util::Quoted(text) + ", is neither a colour's name (" + names +
         ") nor R,G,B, each 0 to 63, such as 63,42,0";
}

std::string RgbText(com_image::Rgb rgb) {
  return std::to_string(rgb.red) + "," + std::to_string(rgb.green) + "," + std::to_string(rgb.blue);
}

}  // namespace maker
