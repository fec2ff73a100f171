// The native intro's message, for intro-run --message and the web page: what the runs that
// follow scroll.
#pragma once

#include <string>
#include <string_view>

namespace maker {

// Puts `text`, which MessageError (maker/message_rules.h) takes, into the native intro's
// ScrollText; its length byte becomes the text's length.
void UseMessageInNativeIntro(std::string_view text);
// The text the native intro scrolls now.
std::string NativeIntroMessage();

}  // namespace maker
