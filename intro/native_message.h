// The native intro's message, for intro-run --message and the web page: what the runs that
// follow scroll.
#pragma once

#include <string>
#include <string_view>

namespace native_intro {

// Puts `text`, which MessageError (message/message_rules.h) takes, into the native intro's
// ScrollText; its length byte becomes the text's length.
void UseMessageInNativeIntro(std::string_view text);

}  // namespace native_intro
