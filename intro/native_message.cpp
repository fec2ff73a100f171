#include "intro/native_message.h"

#include <algorithm>
#include <cstdint>

#include "message/message_rules.h"
#include "scroller/scroller.h"

namespace native_intro {

static_assert(ScrollTextRoom == 1 + message::MaxMessageLength,
              "the intro holds the longest message");

void UseMessageInNativeIntro(std::string_view text) {
  ScrollText[0] = uint8_t(text.size());
  std::copy(text.begin(), text.end(), ScrollText + 1);
}

}  // namespace native_intro
