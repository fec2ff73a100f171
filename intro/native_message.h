// The native intro's message and colours, for intro-run --message, intro-maker's pictures and
// the web pages: what the runs that follow show.
#pragma once

#include <string>
#include <string_view>

#include "com_image/intro_colors.h"

namespace native_intro {

// Puts `text`, which MessageError (message/message_rules.h) takes, into the native intro's
// ScrollText; its length byte becomes the text's length.
void UseMessageInNativeIntro(std::string_view text);

// Gives the native intro's bars and text `colors`.
void UseColorsInNativeIntro(const com_image::IntroColors& colors);

}  // namespace native_intro
