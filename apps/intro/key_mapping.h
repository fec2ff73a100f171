// What a key typed into the window does: the entry a PC keyboard would put into the BIOS
// buffer (as int 16h function 00h returns it), Ctrl-Break, or the window's own Alt+Enter.
//
// Printable characters arrive as SDL text input rather than as key codes: the text follows the
// user's keyboard layout and Shift state, and the scan code is that of the US key that carries
// the character. Everything else comes from the key going down: Enter, Esc, Tab, Backspace,
// the extended keys (cursor block, keypad with Num Lock off, F1..F12) with character 0, and
// Ctrl with a letter as the control character 01h..1Ah.
#pragma once

#include <SDL_keycode.h>

#include <cstdint>

#include "pc/keyboard_buffer.h"

namespace intro_window {

struct KeyAction {
  enum class Kind { kNothing, kBiosKey, kCtrlBreak, kToggleFullScreen };
  Kind kind = Kind::kNothing;
  pc::KeyEntry entry;  // for kBiosKey
  bool operator==(const KeyAction&) const = default;
};

// A key going down, with the modifiers (KMOD_*) held.
KeyAction ActionForKeyDown(SDL_Keycode key, uint16_t modifiers);
// Text typed, in UTF-8: one printable ASCII character is its key; anything else is nothing.
KeyAction ActionForText(const char* text);

}  // namespace intro_window
