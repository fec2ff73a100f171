#include "keyboard/key_actions.h"

#include <string>

#include "pc/keys.h"

namespace keyboard {

namespace {

struct NamedKey {
  Key key;
  const char* name;  // as pc::KeyByName knows it
};

constexpr NamedKey kNamedKeys[] = {
    {Key::kEnter, "Enter"},
    {Key::kKeypadEnter, "Enter"},
    {Key::kEscape, "Esc"},
    {Key::kTab, "Tab"},
    {Key::kBackspace, "Backspace"},
    {Key::kUp, "Up"},
    {Key::kDown, "Down"},
    {Key::kLeft, "Left"},
    {Key::kRight, "Right"},
    {Key::kHome, "Home"},
    {Key::kEnd, "End"},
    {Key::kPageUp, "PgUp"},
    {Key::kPageDown, "PgDn"},
    {Key::kInsert, "Ins"},
    {Key::kDelete, "Del"},
    {Key::kF1, "F1"},
    {Key::kF2, "F2"},
    {Key::kF3, "F3"},
    {Key::kF4, "F4"},
    {Key::kF5, "F5"},
    {Key::kF6, "F6"},
    {Key::kF7, "F7"},
    {Key::kF8, "F8"},
    {Key::kF9, "F9"},
    {Key::kF10, "F10"},
    {Key::kF11, "F11"},
    {Key::kF12, "F12"},
};

// The keypad with Num Lock off is a second cursor block; with it on, its digits come as text.
constexpr NamedKey kKeypadKeys[] = {
    {Key::kKeypad8, "Up"},       {Key::kKeypad2, "Down"}, {Key::kKeypad4, "Left"},
    {Key::kKeypad6, "Right"},    {Key::kKeypad7, "Home"}, {Key::kKeypad1, "End"},
    {Key::kKeypad9, "PgUp"},     {Key::kKeypad3, "PgDn"}, {Key::kKeypad0, "Ins"},
    {Key::kKeypadPeriod, "Del"},
};

KeyAction BiosKey(const std::string& name) {
  const auto entry = pc::KeyByName(name);
  if (!entry) return {};
  return {KeyAction::Kind::kBiosKey, *entry};
}

bool IsLetter(Key key) {
  return key >= Key::kLetterA && key <= Key::kLetterZ;
}

}  // namespace

Key LetterKey(char letter) {
  if (letter >= 'a' && letter <= 'z') return Key(int(Key::kLetterA) + (letter - 'a'));
  if (letter >= 'A' && letter <= 'Z') return Key(int(Key::kLetterA) + (letter - 'A'));
  return Key::kOther;
}

KeyAction ActionForKeyDown(Key key, Modifiers modifiers) {
  if (modifiers.alt && (key == Key::kEnter || key == Key::kKeypadEnter))
    return {KeyAction::Kind::kToggleFullScreen, {}};
  // Ctrl+Pause is Ctrl-Break; keyboards without a Pause key give it as Ctrl+Scroll Lock.
  if (modifiers.ctrl && (key == Key::kPause || key == Key::kScrollLock))
    return {KeyAction::Kind::kCtrlBreak, {}};
  if (modifiers.ctrl && !modifiers.alt && IsLetter(key))
    return BiosKey(std::string("Ctrl-") + char('A' + (int(key) - int(Key::kLetterA))));
  for (const NamedKey& named : kNamedKeys)
    if (named.key == key) return BiosKey(named.name);
  if (!modifiers.num_lock)
    for (const NamedKey& named : kKeypadKeys)
      if (named.key == key) return BiosKey(named.name);
  return {};
}

KeyAction ActionForText(const char* text) {
  if (!text || text[0] == '\0' || text[1] != '\0') return {};
  return BiosKey(std::string(1, text[0]));
}

}  // namespace keyboard
