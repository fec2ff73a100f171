// What a key typed on the web page does: the browser's names for a key going down, handed
// to the PC keyboard's table (keyboard/key_actions.h), which says what each does.
//
// A KeyboardEvent names a key twice: `code` is its place on the keyboard ("KeyA", "Numpad8",
// "Pause") and `key` what it gives with the layout, Shift and Num Lock ("a", "A", "ArrowUp",
// "8"). The place names the keys that type no character; a letter is the letter the layout
// gives, as in the window; and a `key` that is one character, typed without Ctrl or Alt, is
// text, as the window's text input. The browser has applied Num Lock already: a keypad key
// that gives one character has Num Lock on, and `modifiers.num_lock` is set from that.
#pragma once

#include <string_view>

#include "keyboard/key_actions.h"

namespace web {

keyboard::KeyAction ActionForDomKey(std::string_view code, std::string_view key,
                                    keyboard::Modifiers modifiers);

}  // namespace web
