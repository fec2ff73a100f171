#include "apps/intro/key_mapping.h"

namespace intro_window {

namespace {

using keyboard::Key;

struct SdlKey {
  SDL_Keycode sdl;
  Key key;
};

constexpr SdlKey kSdlKeys[] = {
    {SDLK_RETURN, Key::kEnter},
    {SDLK_KP_ENTER, Key::kKeypadEnter},
    {SDLK_ESCAPE, Key::kEscape},
    {SDLK_TAB, Key::kTab},
    {SDLK_BACKSPACE, Key::kBackspace},
    {SDLK_UP, Key::kUp},
    {SDLK_DOWN, Key::kDown},
    {SDLK_LEFT, Key::kLeft},
    {SDLK_RIGHT, Key::kRight},
    {SDLK_HOME, Key::kHome},
    {SDLK_END, Key::kEnd},
    {SDLK_PAGEUP, Key::kPageUp},
    {SDLK_PAGEDOWN, Key::kPageDown},
    {SDLK_INSERT, Key::kInsert},
    {SDLK_DELETE, Key::kDelete},
    {SDLK_F1, Key::kF1},
    {SDLK_F2, Key::kF2},
    {SDLK_F3, Key::kF3},
    {SDLK_F4, Key::kF4},
    {SDLK_F5, Key::kF5},
    {SDLK_F6, Key::kF6},
    {SDLK_F7, Key::kF7},
    {SDLK_F8, Key::kF8},
    {SDLK_F9, Key::kF9},
    {SDLK_F10, Key::kF10},
    {SDLK_F11, Key::kF11},
    {SDLK_F12, Key::kF12},
    {SDLK_KP_0, Key::kKeypad0},
    {SDLK_KP_1, Key::kKeypad1},
    {SDLK_KP_2, Key::kKeypad2},
    {SDLK_KP_3, Key::kKeypad3},
    {SDLK_KP_4, Key::kKeypad4},
    {SDLK_KP_5, Key::kKeypad5},
    {SDLK_KP_6, Key::kKeypad6},
    {SDLK_KP_7, Key::kKeypad7},
    {SDLK_KP_8, Key::kKeypad8},
    {SDLK_KP_9, Key::kKeypad9},
    {SDLK_KP_PERIOD, Key::kKeypadPeriod},
    {SDLK_PAUSE, Key::kPause},
    {SDLK_SCROLLLOCK, Key::kScrollLock},
};

Key KeyOf(SDL_Keycode sdl) {
  // SDL's key codes of the letter keys are the lower-case letters of the layout.
  if (sdl >= SDLK_a && sdl <= SDLK_z) return keyboard::LetterKey(char(sdl));
  for (const SdlKey& known : kSdlKeys)
    if (known.sdl == sdl) return known.key;
  return Key::kOther;
}

}  // namespace

KeyAction ActionForKeyDown(SDL_Keycode key, uint16_t modifiers) {
  return keyboard::ActionForKeyDown(KeyOf(key), {.ctrl = bool(modifiers & KMOD_CTRL),
                                                 .alt = bool(modifiers & KMOD_ALT),
                                                 .num_lock = bool(modifiers & KMOD_NUM)});
}

}  // namespace intro_window
