// What the PC keyboard's table makes of keys: the BIOS entries a PC keyboard would give,
// Ctrl-Break, and the front ends' own Alt+Enter; and how the window (SDL) and the web page
// (the browser's key events) name the keys they hand to it.
#include "apps/intro/key_mapping.h"

#include <gtest/gtest.h>

#include "apps/web/dom_keys.h"
#include "keyboard/key_actions.h"

namespace {

using keyboard::Key;
using keyboard::KeyAction;
using keyboard::Modifiers;
using Kind = KeyAction::Kind;

KeyAction Bios(uint8_t character, uint8_t scan_code) {
  return {Kind::kBiosKey, {character, scan_code}};
}
const KeyAction kNothing{};
const KeyAction kCtrlBreak{Kind::kCtrlBreak, {}};
const KeyAction kToggleFullScreen{Kind::kToggleFullScreen, {}};

constexpr Modifiers kNone{};
constexpr Modifiers kCtrl{.ctrl = true};
constexpr Modifiers kAlt{.alt = true};
constexpr Modifiers kNumLock{.num_lock = true};

// A key as a front end names it, the modifiers held with it, and what it should give.
template <typename KeyName, typename ModifiersHeld>
struct KeyCase {
  const char* what;
  KeyName key;
  ModifiersHeld modifiers;
  KeyAction expected;
};
using KeyDownCase = KeyCase<Key, Modifiers>;

const KeyDownCase kKeyDownCases[] = {
    {"Enter", Key::kEnter, kNone, Bios(0x0D, 0x1C)},
    {"keypad Enter", Key::kKeypadEnter, kNone, Bios(0x0D, 0x1C)},
    {"Esc", Key::kEscape, kNone, Bios(0x1B, 0x01)},
    {"Tab", Key::kTab, kNone, Bios(0x09, 0x0F)},
    {"Backspace", Key::kBackspace, kNone, Bios(0x08, 0x0E)},
    {"Up", Key::kUp, kNone, Bios(0, 0x48)},
    {"Down", Key::kDown, kNone, Bios(0, 0x50)},
    {"Left", Key::kLeft, kNone, Bios(0, 0x4B)},
    {"Right", Key::kRight, kNone, Bios(0, 0x4D)},
    {"Home", Key::kHome, kNone, Bios(0, 0x47)},
    {"End", Key::kEnd, kNone, Bios(0, 0x4F)},
    {"PgUp", Key::kPageUp, kNone, Bios(0, 0x49)},
    {"PgDn", Key::kPageDown, kNone, Bios(0, 0x51)},
    {"Ins", Key::kInsert, kNone, Bios(0, 0x52)},
    {"Del", Key::kDelete, kNone, Bios(0, 0x53)},
    {"F1", Key::kF1, kNone, Bios(0, 0x3B)},
    {"F10", Key::kF10, kNone, Bios(0, 0x44)},
    {"F11", Key::kF11, kNone, Bios(0, 0x85)},
    {"F12", Key::kF12, kNone, Bios(0, 0x86)},
    {"keypad 8, Num Lock off", Key::kKeypad8, kNone, Bios(0, 0x48)},
    {"keypad period, Num Lock off", Key::kKeypadPeriod, kNone, Bios(0, 0x53)},
    {"keypad 8, Num Lock on: comes as text", Key::kKeypad8, kNumLock, kNothing},
    {"Ctrl+A", keyboard::LetterKey('a'), kCtrl, Bios(0x01, 0x1E)},
    {"Ctrl+Z", keyboard::LetterKey('Z'), kCtrl, Bios(0x1A, 0x2C)},
    {"Ctrl+C", keyboard::LetterKey('c'), kCtrl, Bios(0x03, 0x2E)},
    {"Ctrl+Pause", Key::kPause, kCtrl, kCtrlBreak},
    {"Ctrl+Scroll Lock", Key::kScrollLock, kCtrl, kCtrlBreak},
    {"Pause alone", Key::kPause, kNone, kNothing},
    {"Alt+Enter", Key::kEnter, kAlt, kToggleFullScreen},
    {"Alt+keypad Enter", Key::kKeypadEnter, kAlt, kToggleFullScreen},
    {"a letter: comes as text", keyboard::LetterKey('a'), kNone, kNothing},
    {"another key", Key::kOther, kNone, kNothing},
    {"Ctrl+Alt+letter", keyboard::LetterKey('a'), {.ctrl = true, .alt = true}, kNothing},
};

TEST(KeyMappingTest, KeysGoingDown) {
  for (const KeyDownCase& c : kKeyDownCases)
    EXPECT_EQ(keyboard::ActionForKeyDown(c.key, c.modifiers), c.expected) << c.what;
}

TEST(KeyMappingTest, OnlyLettersAreLetterKeys) {
  EXPECT_EQ(keyboard::LetterKey('@'), Key::kOther);
  EXPECT_EQ(keyboard::LetterKey('['), Key::kOther);
  EXPECT_EQ(keyboard::LetterKey('`'), Key::kOther);
  EXPECT_EQ(keyboard::LetterKey('{'), Key::kOther);
  EXPECT_EQ(keyboard::LetterKey('q'), keyboard::LetterKey('Q'));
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
    EXPECT_EQ(keyboard::ActionForText(c.text), c.expected) << '"' << c.text << '"';
}

using SdlCase = KeyCase<SDL_Keycode, uint16_t>;

const SdlCase kSdlCases[] = {
    {"Enter", SDLK_RETURN, 0, Bios(0x0D, 0x1C)},
    {"Shift+Up is still Up", SDLK_UP, KMOD_LSHIFT, Bios(0, 0x48)},
    {"F12", SDLK_F12, 0, Bios(0, 0x86)},
    {"keypad period, Num Lock off", SDLK_KP_PERIOD, 0, Bios(0, 0x53)},
    {"keypad 8, Num Lock on", SDLK_KP_8, KMOD_NUM, kNothing},
    {"Ctrl+Shift+C", SDLK_c, KMOD_LCTRL | KMOD_LSHIFT, Bios(0x03, 0x2E)},
    {"right Ctrl+Z", SDLK_z, KMOD_RCTRL, Bios(0x1A, 0x2C)},
    {"Ctrl+Pause", SDLK_PAUSE, KMOD_LCTRL, kCtrlBreak},
    {"Ctrl+Scroll Lock", SDLK_SCROLLLOCK, KMOD_RCTRL, kCtrlBreak},
    {"Alt+keypad Enter", SDLK_KP_ENTER, KMOD_RALT, kToggleFullScreen},
    {"Space: comes as text", SDLK_SPACE, 0, kNothing},
    {"Shift alone", SDLK_LSHIFT, KMOD_LSHIFT, kNothing},
};

TEST(KeyMappingTest, WindowNamesItsKeys) {
  for (const SdlCase& c : kSdlCases)
    EXPECT_EQ(intro_window::ActionForKeyDown(c.key, c.modifiers), c.expected) << c.what;
}

struct DomCase {
  const char* what;
  const char* code;
  const char* key;
  Modifiers modifiers;
  KeyAction expected;
};

const DomCase kDomCases[] = {
    {"Enter", "Enter", "Enter", kNone, Bios(0x0D, 0x1C)},
    {"a letter is text", "KeyA", "a", kNone, Bios('a', 0x1E)},
    {"with Shift", "KeyA", "A", kNone, Bios('A', 0x1E)},
    {"a shifted digit", "Digit1", "!", kNone, Bios('!', 0x02)},
    {"AltGr's character (the page drops Ctrl and Alt for AltGr)", "Digit2", "@", kNone,
     Bios('@', 0x03)},
    {"Space", "Space", " ", kNone, Bios(' ', 0x39)},
    {"Shift+Up is still Up", "ArrowUp", "ArrowUp", kNone, Bios(0, 0x48)},
    {"F11", "F11", "F11", kNone, Bios(0, 0x85)},
    {"keypad 8, Num Lock off", "Numpad8", "ArrowUp", kNone, Bios(0, 0x48)},
    {"keypad 8, Num Lock on", "Numpad8", "8", kNone, Bios('8', 0x09)},
    {"keypad period, Num Lock off", "NumpadDecimal", "Delete", kNone, Bios(0, 0x53)},
    {"Ctrl+C", "KeyC", "c", kCtrl, Bios(0x03, 0x2E)},
    {"Ctrl with the layout's letter (AZERTY's A)", "KeyQ", "a", kCtrl, Bios(0x01, 0x1E)},
    {"Ctrl with a letter of a non-Latin layout", "KeyZ", "\xD1\x8F", kCtrl, Bios(0x1A, 0x2C)},
    {"Ctrl+Pause (the browser says Cancel)", "Pause", "Cancel", kCtrl, kCtrlBreak},
    {"Ctrl+Scroll Lock", "ScrollLock", "ScrollLock", kCtrl, kCtrlBreak},
    {"Pause alone", "Pause", "Pause", kNone, kNothing},
    {"Alt+keypad Enter", "NumpadEnter", "Enter", kAlt, kToggleFullScreen},
    {"Alt with a letter is no text", "KeyA", "a", kAlt, kNothing},
    {"a character no US key gives", "KeyE", "\xC3\xA9", kNone, kNothing},
    {"a dead key", "BracketLeft", "Dead", kNone, kNothing},
    {"Shift alone", "ShiftLeft", "Shift", kNone, kNothing},
};

TEST(KeyMappingTest, PageNamesItsKeys) {
  for (const DomCase& c : kDomCases)
    EXPECT_EQ(web::ActionForDomKey(c.code, c.key, c.modifiers), c.expected) << c.what;
}

}  // namespace
