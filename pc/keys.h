// The (character, scan code) entries a US PC keyboard puts into the BIOS buffer, as int 16h
// function 00h returns them: printable keys with their character, extended keys (cursor and
// function keys) with character 0, Ctrl with a letter as the control character 01h..1Ah.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pc/keyboard_buffer.h"

namespace pc {

// One printable character ("a", "A", "5", "?"), or a key name: Enter Esc Space Tab
// Backspace Up Down Left Right Home End PgUp PgDn Ins Del F1..F12 Ctrl-A..Ctrl-Z.
std::optional<KeyEntry> KeyByName(const std::string& name);

// The entry of a printable character (codes 32..126).
std::optional<KeyEntry> KeyForCharacter(char character);

// The name KeyByName takes for an entry ("a", "Space", "Up", "Ctrl-C"), or an empty string
// for an entry no key name gives.
std::string NameOfKey(KeyEntry entry);

// What KeyByName accepts, for usage messages: "a printable character, or one of Enter ...".
const std::string& KeyNamesHelp();

// Those names, as KeyByName knows them (without the Ctrl-letters), in its order: the keys
// that type a character (Enter, Esc, Space, Tab, Backspace), then the extended keys.
const std::vector<std::string>& NamedKeys();

}  // namespace pc
