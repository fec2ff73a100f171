#include "keyboard/key_actions.h"

#include "pc/keys.h"

namespace keyboard {

namespace {

// The front end's key for each PC key that it types from the key going down.
struct PcKeyOf {
  Key key;
  pc::PcKey pc_key;
};

constexpr PcKeyOf kPcKeys[] = {
    {Key::kEnter, pc::key::kEnter},
    {Key::kKeypadEnter, pc::key::kEnter},
    {Key::kEscape, pc::key::kEsc},
    {Key::kTab, pc::key::kTab},
    {Key::kBackspace, pc::key::kBackspace},
    {Key::kUp, pc::key::kUp},
    {Key::kDown, pc::key::kDown},
    {Key::kLeft, pc::key::kLeft},
    {Key::kRight, pc::key::kRight},
    {Key::kHome, pc::key::kHome},
    {Key::kEnd, pc::key::kEnd},
    {Key::kPageUp, pc::key::kPgUp},
    {Key::kPageDown, pc::key::kPgDn},
    {Key::kInsert, pc::key::kIns},
    {Key::kDelete, pc::key::kDel},
    {Key::kF1, pc::key::kF1},
    {Key::kF2, pc::key::kF2},
    {Key::kF3, pc::key::kF3},
    {Key::kF4, pc::key::kF4},
    {Key::kF5, pc::key::kF5},
    {Key::kF6, pc::key::kF6},
    {Key::kF7, pc::key::kF7},
    {Key::kF8, pc::key::kF8},
    {Key::kF9, pc::key::kF9},
    {Key::kF10, pc::key::kF10},
    {Key::kF11, pc::key::kF11},
    {Key::kF12, pc::key::kF12},
};

// The keypad with Num Lock off is a second cursor block; with it on, its digits come as text.
constexpr PcKeyOf kKeypadKeys[] = {
    {Key::kKeypad8, pc::key::kUp},   {Key::kKeypad2, pc::key::kDown},
    {Key::kKeypad4, pc::key::kLeft}, {Key::kKeypad6, pc::key::kRight},
    {Key::kKeypad7, pc::key::kHome}, {Key::kKeypad1, pc::key::kEnd},
    {Key::kKeypad9, pc::key::kPgUp}, {Key::kKeypad3, pc::key::kPgDn},
    {Key::kKeypad0, pc::key::kIns},  {Key::kKeypadPeriod, pc::key::kDel},
};

KeyAction BiosKey(pc::KeyEntry entry) {
  return {KeyAction::Kind::kBiosKey, entry};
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
    return BiosKey(pc::CtrlLetter(char('A' + (int(key) - int(Key::kLetterA)))));
  for (const PcKeyOf& typed : kPcKeys)
    if (typed.key == key) return BiosKey(typed.pc_key.entry());
  if (!modifiers.num_lock)
    for (const PcKeyOf& typed : kKeypadKeys)
      if (typed.key == key) return BiosKey(typed.pc_key.entry());
  return {};
}

KeyAction ActionForText(const char* text) {
  if (!text || text[0] == '\0' || text[1] != '\0') return {};
  const auto entry = pc::KeyForCharacter(text[0]);
  if (!entry) return {};
  return BiosKey(*entry);
}

}  // namespace keyboard
