// What a key typed into the window does: SDL's names for keys and modifiers, handed to the
// PC keyboard's table (keyboard/key_actions.h), which says what each does.
#pragma once

#include <SDL_keycode.h>

#include <cstdint>

#include "keyboard/key_actions.h"

namespace intro_window {

using keyboard::KeyAction;

// A key going down, with the modifiers (KMOD_*) held.
KeyAction ActionForKeyDown(SDL_Keycode key, uint16_t modifiers);
// Text typed, in UTF-8 (SDL's text input).
inline KeyAction ActionForText(const char* text) {
  return keyboard::ActionForText(text);
}

}  // namespace intro_window
