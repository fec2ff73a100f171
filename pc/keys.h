// The keys of a US PC keyboard and the (character, scan code) entries they put into the BIOS
// buffer, as int 16h function 00h returns them: printable keys with their character, extended
// keys (cursor and function keys) with character 0, Ctrl with a letter as the control
// character 01h..1Ah.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pc/keyboard_buffer.h"

namespace pc {

// A key and the characters it types, unshifted and with Shift (0 for an extended key).
struct PcKey {
  uint8_t scan_code;
  uint8_t character;
  uint8_t shifted;
  // The name KeyByName takes for it; none for a key that is named by its character.
  const char* name = nullptr;

  constexpr KeyEntry entry() const { return {character, scan_code}; }
};

// The keys with a name: those that type a character (Enter, Esc, Space, Tab, Backspace), then
// the extended keys, in that order. Shift changes none of them.
namespace key {
inline constexpr PcKey kEnter{0x1C, 0x0D, 0x0D, "Enter"};
inline constexpr PcKey kEsc{0x01, 0x1B, 0x1B, "Esc"};
inline constexpr PcKey kSpace{0x39, ' ', ' ', "Space"};
inline constexpr PcKey kTab{0x0F, 0x09, 0x09, "Tab"};
inline constexpr PcKey kBackspace{0x0E, 0x08, 0x08, "Backspace"};
inline constexpr PcKey kUp{0x48, 0, 0, "Up"};
inline constexpr PcKey kDown{0x50, 0, 0, "Down"};
inline constexpr PcKey kLeft{0x4B, 0, 0, "Left"};
inline constexpr PcKey kRight{0x4D, 0, 0, "Right"};
inline constexpr PcKey kHome{0x47, 0, 0, "Home"};
inline constexpr PcKey kEnd{0x4F, 0, 0, "End"};
inline constexpr PcKey kPgUp{0x49, 0, 0, "PgUp"};
inline constexpr PcKey kPgDn{0x51, 0, 0, "PgDn"};
inline constexpr PcKey kIns{0x52, 0, 0, "Ins"};
inline constexpr PcKey kDel{0x53, 0, 0, "Del"};
inline constexpr PcKey kF1{0x3B, 0, 0, "F1"};
inline constexpr PcKey kF2{0x3C, 0, 0, "F2"};
inline constexpr PcKey kF3{0x3D, 0, 0, "F3"};
inline constexpr PcKey kF4{0x3E, 0, 0, "F4"};
inline constexpr PcKey kF5{0x3F, 0, 0, "F5"};
inline constexpr PcKey kF6{0x40, 0, 0, "F6"};
inline constexpr PcKey kF7{0x41, 0, 0, "F7"};
inline constexpr PcKey kF8{0x42, 0, 0, "F8"};
inline constexpr PcKey kF9{0x43, 0, 0, "F9"};
inline constexpr PcKey kF10{0x44, 0, 0, "F10"};
inline constexpr PcKey kF11{0x85, 0, 0, "F11"};
inline constexpr PcKey kF12{0x86, 0, 0, "F12"};
}  // namespace key

// One printable character ("a", "A", "5", "?"), or a key name: Enter Esc Space Tab
// Backspace Up Down Left Right Home End PgUp PgDn Ins Del F1..F12 Ctrl-A..Ctrl-Z.
std::optional<KeyEntry> KeyByName(const std::string& name);

// The entry of a printable character (codes 32..126).
std::optional<KeyEntry> KeyForCharacter(char character);

// Ctrl with the letter 'A'..'Z': its control character, with the letter key's scan code.
KeyEntry CtrlLetter(char letter);

// The name KeyByName takes for an entry ("a", "Space", "Up", "Ctrl-C"), or an empty string
// for an entry no key name gives.
std::string NameOfKey(KeyEntry entry);

// What KeyByName accepts, for usage messages: "a printable character, or one of Enter ...".
const std::string& KeyNamesHelp();

// Those names, as KeyByName knows them (without the Ctrl-letters), in the order of the keys
// above.
const std::vector<std::string>& NamedKeys();

}  // namespace pc
