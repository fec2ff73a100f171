// What a key typed on a PC keyboard does to the intro: the entry the keyboard would put into
// the BIOS buffer (as int 16h function 00h returns it), Ctrl-Break, or the front end's own
// Alt+Enter, which switches full screen. One table for every front end: each names its keys
// in its own terms (SDL key codes in the window, the browser's key codes on the web page) and
// hands them over as a Key with the modifiers held.
//
// Printable characters arrive as text rather than as keys: the text follows the user's
// keyboard layout and Shift state, and the scan code is that of the US key that carries the
// character. Everything else comes from the key going down: Enter, Esc, Tab, Backspace, the
// extended keys (cursor block, keypad with Num Lock off, F1..F12) with character 0, and Ctrl
// with a letter as the control character 01h..1Ah.
#pragma once

#include <cstdint>

#include "pc/keyboard_buffer.h"

namespace keyboard {

// The keys that do something other than type a character. A letter key is the letter its
// layout gives, so that Ctrl with it is the control character of that letter.
enum class Key : uint8_t {
  kOther,
  kEnter,
  kKeypadEnter,
  kEscape,
  kTab,
  kBackspace,
  kUp,
  kDown,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kPageUp,
  kPageDown,
  kInsert,
  kDelete,
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
  kKeypad0,
  kKeypad1,
  kKeypad2,
  kKeypad3,
  kKeypad4,
  kKeypad5,
  kKeypad6,
  kKeypad7,
  kKeypad8,
  kKeypad9,
  kKeypadPeriod,
  kPause,
  kScrollLock,
  kLetterA,  // kLetterA + 0..25: the letters A..Z, in order
  kLetterZ = kLetterA + 25,
};

// The letter key of 'a'..'z' or 'A'..'Z'; kOther for anything else.
Key LetterKey(char letter);

struct Modifiers {
  bool ctrl = false;
  bool alt = false;
  bool num_lock = false;
};

struct KeyAction {
  enum class Kind { kNothing, kBiosKey, kCtrlBreak, kToggleFullScreen };
  Kind kind = Kind::kNothing;
  pc::KeyEntry entry;  // for kBiosKey
  bool operator==(const KeyAction&) const = default;
};

// A key going down, with the modifiers held.
KeyAction ActionForKeyDown(Key key, Modifiers modifiers);
// Text typed, in UTF-8: one printable ASCII character is its key; anything else is nothing.
KeyAction ActionForText(const char* text);

}  // namespace keyboard
