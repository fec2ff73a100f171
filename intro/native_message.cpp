#include "intro/native_message.h"

#include <algorithm>
#include <cstdint>

#include "bars/bars.h"
#include "message/message_rules.h"
#include "scroller/scroller.h"

namespace native_intro {

static_assert(ScrollTextRoom == 1 + message::MaxMessageLength,
              "the intro holds the longest message");

void UseMessageInNativeIntro(std::string_view text) {
  ScrollText.bytes[0] = uint8_t(text.size());
  std::copy(text.begin(), text.end(), ScrollText.bytes + 1);
}

void UseColorsInNativeIntro(const com_image::IntroColors& colors) {
  const com_image::BarRamp ramp = com_image::RampTowardsWhite(colors.bar_end);
  static_assert(sizeof(BarColors) == std::tuple_size_v<com_image::BarRamp>);
  std::copy(ramp.begin(), ramp.end(), BarColors);
  TextRgb[0] = colors.text.red;
  TextRgb[1] = colors.text.green;
  TextRgb[2] = colors.text.blue;
}

}  // namespace native_intro
