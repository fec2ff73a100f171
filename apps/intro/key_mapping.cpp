#include "apps/intro/key_mapping.h"

#include <string>

#include "pc/keys.h"

namespace intro_window {

namespace {

struct NamedKey {
  SDL_Keycode key;
  const char* name;  // as pc::KeyByName knows it
};

constexpr NamedKey kNamedKeys[] = {
    {SDLK_RETURN, "Enter"},
    {SDLK_KP_ENTER, "Enter"},
    {SDLK_ESCAPE, "Esc"},
    {SDLK_TAB, "Tab"},
    {SDLK_BACKSPACE, "Backspace"},
    {SDLK_UP, "Up"},
    {SDLK_DOWN, "Down"},
    {SDLK_LEFT, "Left"},
    {SDLK_RIGHT, "Right"},
    {SDLK_HOME, "Home"},
    {SDLK_END, "End"},
    {SDLK_PAGEUP, "PgUp"},
    {SDLK_PAGEDOWN, "PgDn"},
    {SDLK_INSERT, "Ins"},
    {SDLK_DELETE, "Del"},
    {SDLK_F1, "F1"},
    {SDLK_F2, "F2"},
    {SDLK_F3, "F3"},
    {SDLK_F4, "F4"},
    {SDLK_F5, "F5"},
    {SDLK_F6, "F6"},
    {SDLK_F7, "F7"},
    {SDLK_F8, "F8"},
    {SDLK_F9, "F9"},
    {SDLK_F10, "F10"},
    {SDLK_F11, "F11"},
    {SDLK_F12, "F12"},
};

// The keypad with Num Lock off is a second cursor block; with it on, its digits come as text.
constexpr NamedKey kKeypadKeys[] = {
    {SDLK_KP_8, "Up"},   {SDLK_KP_2, "Down"},     {SDLK_KP_4, "Left"}, {SDLK_KP_6, "Right"},
    {SDLK_KP_7, "Home"}, {SDLK_KP_1, "End"},      {SDLK_KP_9, "PgUp"}, {SDLK_KP_3, "PgDn"},
    {SDLK_KP_0, "Ins"},  {SDLK_KP_PERIOD, "Del"},
};

KeyAction BiosKey(const std::string& name) {
  const auto entry = pc::KeyByName(name);
  if (!entry) return {};
  return {KeyAction::Kind::kBiosKey, *entry};
}

}  // namespace

KeyAction ActionForKeyDown(SDL_Keycode key, uint16_t modifiers) {
  const bool ctrl = modifiers & KMOD_CTRL;
  const bool alt = modifiers & KMOD_ALT;
  if (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))
    return {KeyAction::Kind::kToggleFullScreen, {}};
  // Ctrl+Pause is Ctrl-Break; keyboards without a Pause key give it as Ctrl+Scroll Lock.
  if (ctrl && (key == SDLK_PAUSE || key == SDLK_SCROLLLOCK))
    return {KeyAction::Kind::kCtrlBreak, {}};
  if (ctrl && !alt && key >= SDLK_a && key <= SDLK_z)
    return BiosKey(std::string("Ctrl-") + char('A' + (key - SDLK_a)));
  for (const NamedKey& named : kNamedKeys)
    if (named.key == key) return BiosKey(named.name);
  if (!(modifiers & KMOD_NUM))
    for (const NamedKey& named : kKeypadKeys)
      if (named.key == key) return BiosKey(named.name);
  return {};
}

KeyAction ActionForText(const char* text) {
  if (!text || text[0] == '\0' || text[1] != '\0') return {};
  return BiosKey(std::string(1, text[0]));
}

}  // namespace intro_window
