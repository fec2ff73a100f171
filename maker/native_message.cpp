#include "maker/native_message.h"

#include <algorithm>
#include <cstdint>

#include "maker/message_rules.h"
#include "scroller/scroller.h"

namespace maker {

static_assert(ScrollTextRoom == 1 + MaxMessageLength, "the intro holds the longest message");

void UseMessageInNativeIntro(std::string_view text) {
  ScrollText[0] = uint8_t(text.size());
  std::copy(text.begin(), text.end(), ScrollText + 1);
}

std::string NativeIntroMessage() {
  return std::string(reinterpret_cast<const char*>(ScrollText) + 1, ScrollText[0]);
}

}  // namespace maker
