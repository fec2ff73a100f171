#include "apps/web/dom_keys.h"

#include <string>

namespace web {

namespace {

using keyboard::Key;

struct DomKey {
  std::string_view code;
  Key key;
};

constexpr DomKey kDomKeys[] = {
    {"Enter", Key::kEnter},
    {"NumpadEnter", Key::kKeypadEnter},
    {"Escape", Key::kEscape},
    {"Tab", Key::kTab},
    {"Backspace", Key::kBackspace},
    {"ArrowUp", Key::kUp},
    {"ArrowDown", Key::kDown},
    {"ArrowLeft", Key::kLeft},
    {"ArrowRight", Key::kRight},
    {"Home", Key::kHome},
    {"End", Key::kEnd},
    {"PageUp", Key::kPageUp},
    {"PageDown", Key::kPageDown},
    {"Insert", Key::kInsert},
    {"Delete", Key::kDelete},
    {"F1", Key::kF1},
    {"F2", Key::kF2},
    {"F3", Key::kF3},
    {"F4", Key::kF4},
    {"F5", Key::kF5},
    {"F6", Key::kF6},
    {"F7", Key::kF7},
    {"F8", Key::kF8},
    {"F9", Key::kF9},
    {"F10", Key::kF10},
    {"F11", Key::kF11},
    {"F12", Key::kF12},
    {"Numpad0", Key::kKeypad0},
    {"Numpad1", Key::kKeypad1},
    {"Numpad2", Key::kKeypad2},
    {"Numpad3", Key::kKeypad3},
    {"Numpad4", Key::kKeypad4},
    {"Numpad5", Key::kKeypad5},
    {"Numpad6", Key::kKeypad6},
    {"Numpad7", Key::kKeypad7},
    {"Numpad8", Key::kKeypad8},
    {"Numpad9", Key::kKeypad9},
    {"NumpadDecimal", Key::kKeypadPeriod},
    {"Pause", Key::kPause},
    {"ScrollLock", Key::kScrollLock},
};

Key KeyOf(std::string_view code, std::string_view key) {
  if (key.size() == 1 && keyboard::LetterKey(key[0]) != Key::kOther)
    return keyboard::LetterKey(key[0]);
  // A layout without Latin letters: the place of the key names the letter.
  if (code.size() == 4 && code.substr(0, 3) == "Key") return keyboard::LetterKey(code[3]);
  for (const DomKey& known : kDomKeys)
    if (known.code == code) return known.key;
  return Key::kOther;
}

}  // namespace

keyboard::KeyAction ActionForDomKey(std::string_view code, std::string_view key,
                                    keyboard::Modifiers modifiers) {
  modifiers.num_lock = key.size() == 1;
  const auto action = keyboard::ActionForKeyDown(KeyOf(code, key), modifiers);
  if (action.kind != keyboard::KeyAction::Kind::kNothing || modifiers.ctrl || modifiers.alt)
    return action;
  return keyboard::ActionForText(std::string(key).c_str());
}

}  // namespace web
