// What the window makes of keys: the BIOS entries a PC keyboard would give, Ctrl-Break, and
// the window's own Alt+Enter.
#include "apps/intro/key_mapping.h"

#include <gtest/gtest.h>

namespace {

using intro_window::KeyAction;
using Kind = KeyAction::Kind;

KeyAction Bios(uint8_t character, uint8_t scan_code) {
  return {Kind::kBiosKey, {character, scan_code}};
}
const KeyAction kNothing{};
const KeyAction kCtrlBreak{Kind::kCtrlBreak, {}};
const KeyAction kToggleFullScreen{Kind::kToggleFullScreen, {}};

struct KeyDownCase {
  const char* what;
  SDL_Keycode key;
  uint16_t modifiers;
  KeyAction expected;
};

const KeyDownCase kKeyDownCases[] = {
    {"Enter", SDLK_RETURN, 0, Bios(0x0D, 0x1C)},
    {"keypad Enter", SDLK_KP_ENTER, 0, Bios(0x0D, 0x1C)},
    {"Esc", SDLK_ESCAPE, 0, Bios(0x1B, 0x01)},
    {"Tab", SDLK_TAB, 0, Bios(0x09, 0x0F)},
    {"Backspace", SDLK_BACKSPACE, 0, Bios(0x08, 0x0E)},
    {"Up", SDLK_UP, 0, Bios(0, 0x48)},
    {"Down", SDLK_DOWN, 0, Bios(0, 0x50)},
    {"Left", SDLK_LEFT, 0, Bios(0, 0x4B)},
    {"Right", SDLK_RIGHT, 0, Bios(0, 0x4D)},
    {"Home", SDLK_HOME, 0, Bios(0, 0x47)},
    {"End", SDLK_END, 0, Bios(0, 0x4F)},
    {"PgUp", SDLK_PAGEUP, 0, Bios(0, 0x49)},
    {"PgDn", SDLK_PAGEDOWN, 0, Bios(0, 0x51)},
    {"Ins", SDLK_INSERT, 0, Bios(0, 0x52)},
    {"Del", SDLK_DELETE, 0, Bios(0, 0x53)},
    {"F1", SDLK_F1, 0, Bios(0, 0x3B)},
    {"F10", SDLK_F10, 0, Bios(0, 0x44)},
    {"F11", SDLK_F11, 0, Bios(0, 0x85)},
    {"F12", SDLK_F12, 0, Bios(0, 0x86)},
    {"Shift+Up is still Up", SDLK_UP, KMOD_LSHIFT, Bios(0, 0x48)},
    {"keypad 8, Num Lock off", SDLK_KP_8, 0, Bios(0, 0x48)},
    {"keypad period, Num Lock off", SDLK_KP_PERIOD, 0, Bios(0, 0x53)},
    {"keypad 8, Num Lock on: comes as text", SDLK_KP_8, KMOD_NUM, kNothing},
    {"Ctrl+A", SDLK_a, KMOD_LCTRL, Bios(0x01, 0x1E)},
    {"Ctrl+Z", SDLK_z, KMOD_RCTRL, Bios(0x1A, 0x2C)},
    {"Ctrl+Shift+C", SDLK_c, KMOD_LCTRL | KMOD_LSHIFT, Bios(0x03, 0x2E)},
    {"Ctrl+Pause", SDLK_PAUSE, KMOD_LCTRL, kCtrlBreak},
    {"Ctrl+Scroll Lock", SDLK_SCROLLLOCK, KMOD_RCTRL, kCtrlBreak},
    {"Pause alone", SDLK_PAUSE, 0, kNothing},
    {"Alt+Enter", SDLK_RETURN, KMOD_LALT, kToggleFullScreen},
    {"Alt+keypad Enter", SDLK_KP_ENTER, KMOD_RALT, kToggleFullScreen},
    {"a letter: comes as text", SDLK_a, 0, kNothing},
    {"Space: comes as text", SDLK_SPACE, 0, kNothing},
    {"Shift alone", SDLK_LSHIFT, KMOD_LSHIFT, kNothing},
    {"Ctrl+Alt+letter", SDLK_a, KMOD_LCTRL | KMOD_LALT, kNothing},
};

TEST(KeyMappingTest, KeysGoingDown) {
  for (const KeyDownCase& c : kKeyDownCases)
    EXPECT_EQ(intro_window::ActionForKeyDown(c.key, c.modifiers), c.expected) << c.what;
}

struct TextCase {
  const char* text;
  KeyAction expected;
};

const TextCase kTextCases[] =
    {
        {"a", Bios('a', 0x1E)}, {"A", Bios('A', 0x1E)}, {"!", Bios('!', 0x02)},
        {" ", Bios(' ', 0x39)}, {"~", Bios('~', 0x29)}, {"8", Bios('8', 0x09)},
        {"\xC3\xA9", kNothing},  // é: no key of a US keyboard gives it
        {"ab", kNothing},       {"", kNothing},
};

TEST(KeyMappingTest, TypedText) {
  for (const TextCase& c : kTextCases)
    EXPECT_EQ(intro_window::ActionForText(c.text), c.expected) << '"' << c.text << '"';
}

}  // namespace
