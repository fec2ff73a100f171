#include "pc/keys.h"

#include <array>
#include <cstring>

namespace pc {

namespace {

struct NamedKey {
  const char* name;
  KeyEntry entry;
};

constexpr NamedKey kNamedKeys[] = {
    {"Enter", {0x0D, 0x1C}}, {"Esc", {0x1B, 0x01}},       {"Space", {0x20, 0x39}},
    {"Tab", {0x09, 0x0F}},   {"Backspace", {0x08, 0x0E}}, {"Up", {0, 0x48}},
    {"Down", {0, 0x50}},     {"Left", {0, 0x4B}},         {"Right", {0, 0x4D}},
    {"Home", {0, 0x47}},     {"End", {0, 0x4F}},          {"PgUp", {0, 0x49}},
    {"PgDn", {0, 0x51}},     {"Ins", {0, 0x52}},          {"Del", {0, 0x53}},
    {"F1", {0, 0x3B}},       {"F2", {0, 0x3C}},           {"F3", {0, 0x3D}},
    {"F4", {0, 0x3E}},       {"F5", {0, 0x3F}},           {"F6", {0, 0x40}},
    {"F7", {0, 0x41}},       {"F8", {0, 0x42}},           {"F9", {0, 0x43}},
    {"F10", {0, 0x44}},      {"F11", {0, 0x85}},          {"F12", {0, 0x86}},
};

// Each key of the main block: its scan code, the character unshifted and with Shift.
struct KeyCap {
  uint8_t scan_code;
  char plain;
  char shifted;
};

constexpr KeyCap kKeyCaps[] = {
    {0x02, '1', '!'}, {0x03, '2', '@'},  {0x04, '3', '#'}, {0x05, '4', '$'}, {0x06, '5', '%'},
    {0x07, '6', '^'}, {0x08, '7', '&'},  {0x09, '8', '*'}, {0x0A, '9', '('}, {0x0B, '0', ')'},
    {0x0C, '-', '_'}, {0x0D, '=', '+'},  {0x10, 'q', 'Q'}, {0x11, 'w', 'W'}, {0x12, 'e', 'E'},
    {0x13, 'r', 'R'}, {0x14, 't', 'T'},  {0x15, 'y', 'Y'}, {0x16, 'u', 'U'}, {0x17, 'i', 'I'},
    {0x18, 'o', 'O'}, {0x19, 'p', 'P'},  {0x1A, '[', '{'}, {0x1B, ']', '}'}, {0x1E, 'a', 'A'},
    {0x1F, 's', 'S'}, {0x20, 'd', 'D'},  {0x21, 'f', 'F'}, {0x22, 'g', 'G'}, {0x23, 'h', 'H'},
    {0x24, 'j', 'J'}, {0x25, 'k', 'K'},  {0x26, 'l', 'L'}, {0x27, ';', ':'}, {0x28, '\'', '"'},
    {0x29, '`', '~'}, {0x2B, '\\', '|'}, {0x2C, 'z', 'Z'}, {0x2D, 'x', 'X'}, {0x2E, 'c', 'C'},
    {0x2F, 'v', 'V'}, {0x30, 'b', 'B'},  {0x31, 'n', 'N'}, {0x32, 'm', 'M'}, {0x33, ',', '<'},
    {0x34, '.', '>'}, {0x35, '/', '?'},  {0x39, ' ', ' '},
};

}  // namespace

std::optional<KeyEntry> KeyForCharacter(char character) {
  for (const KeyCap& cap : kKeyCaps)
    if (cap.plain == character || cap.shifted == character)
      return KeyEntry{uint8_t(character), cap.scan_code};
  return std::nullopt;
}

std::optional<KeyEntry> KeyByName(const std::string& name) {
  if (name.size() == 1) return KeyForCharacter(name[0]);
  for (const NamedKey& key : kNamedKeys)
    if (name == key.name) return key.entry;
  if (name.size() == 6 && name.compare(0, 5, "Ctrl-") == 0 && name[5] >= 'A' && name[5] <= 'Z') {
    const auto letter = KeyForCharacter(name[5]);
    return KeyEntry{uint8_t(name[5] - 'A' + 1), letter->scan_code};
  }
  return std::nullopt;
}

const std::vector<std::string>& NamedKeys() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const NamedKey& key : kNamedKeys) all.push_back(key.name);
    return all;
  }();
  return names;
}

std::string NameOfKey(KeyEntry entry) {
  for (const NamedKey& key : kNamedKeys)
    if (key.entry == entry) return key.name;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const std::string name = std::string("Ctrl-") + letter;
    if (KeyByName(name) == entry) return name;
  }
  const auto character = char(entry.character);
  if (character > ' ' && character < 127 && KeyForCharacter(character) == entry)
    return std::string(1, character);
  return "";
}

const std::string& KeyNamesHelp() {
  static const std::string help = [] {
    // The function keys as one range, where the first of them stands.
    std::string names, first_function_key, last_function_key;
    size_t function_keys_at = 0;
    for (const NamedKey& key : kNamedKeys) {
      const std::string name = key.name;
      if (name.size() > 1 && name[0] == 'F' && name[1] >= '0' && name[1] <= '9') {
        if (first_function_key.empty()) {
          first_function_key = name;
          function_keys_at = names.size();
        }
        last_function_key = name;
        continue;
      }
      names += " " + name;
    }
    if (!first_function_key.empty())
      names.insert(function_keys_at, " " + first_function_key + ".." + last_function_key);
    return "a printable character, or one of" + names + " Ctrl-A..Ctrl-Z";
  }();
  return help;
}

}  // namespace pc
