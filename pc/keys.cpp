#include "pc/keys.h"

namespace pc {

namespace {

// Every key: the named ones, then the rest of the main block, named by their characters.
constexpr PcKey kKeys[] = {
    key::kEnter,      key::kEsc,         key::kSpace,      key::kTab,         key::kBackspace,
    key::kUp,         key::kDown,        key::kLeft,       key::kRight,       key::kHome,
    key::kEnd,        key::kPgUp,        key::kPgDn,       key::kIns,         key::kDel,
    key::kF1,         key::kF2,          key::kF3,         key::kF4,          key::kF5,
    key::kF6,         key::kF7,          key::kF8,         key::kF9,          key::kF10,
    key::kF11,        key::kF12,         {0x02, '1', '!'}, {0x03, '2', '@'},  {0x04, '3', '#'},
    {0x05, '4', '$'}, {0x06, '5', '%'},  {0x07, '6', '^'}, {0x08, '7', '&'},  {0x09, '8', '*'},
    {0x0A, '9', '('}, {0x0B, '0', ')'},  {0x0C, '-', '_'}, {0x0D, '=', '+'},  {0x10, 'q', 'Q'},
    {0x11, 'w', 'W'}, {0x12, 'e', 'E'},  {0x13, 'r', 'R'}, {0x14, 't', 'T'},  {0x15, 'y', 'Y'},
    {0x16, 'u', 'U'}, {0x17, 'i', 'I'},  {0x18, 'o', 'O'}, {0x19, 'p', 'P'},  {0x1A, '[', '{'},
    {0x1B, ']', '}'}, {0x1E, 'a', 'A'},  {0x1F, 's', 'S'}, {0x20, 'd', 'D'},  {0x21, 'f', 'F'},
    {0x22, 'g', 'G'}, {0x23, 'h', 'H'},  {0x24, 'j', 'J'}, {0x25, 'k', 'K'},  {0x26, 'l', 'L'},
    {0x27, ';', ':'}, {0x28, '\'', '"'}, {0x29, '`', '~'}, {0x2B, '\\', '|'}, {0x2C, 'z', 'Z'},
    {0x2D, 'x', 'X'}, {0x2E, 'c', 'C'},  {0x2F, 'v', 'V'}, {0x30, 'b', 'B'},  {0x31, 'n', 'N'},
    {0x32, 'm', 'M'}, {0x33, ',', '<'},  {0x34, '.', '>'}, {0x35, '/', '?'},
};

bool IsPrintable(char character) {
  return character >= ' ' && character < 127;
}

}  // namespace

std::optional<KeyEntry> KeyForCharacter(char character) {
  if (!IsPrintable(character)) return std::nullopt;
  for (const PcKey& key : kKeys)
    if (key.character == uint8_t(character) || key.shifted == uint8_t(character))
      return KeyEntry{uint8_t(character), key.scan_code};
  return std::nullopt;
}

KeyEntry CtrlLetter(char letter) {
  return {uint8_t(letter - 'A' + 1), KeyForCharacter(letter)->scan_code};
}

std::optional<KeyEntry> KeyByName(const std::string& name) {
  if (name.size() == 1) return KeyForCharacter(name[0]);
  for (const PcKey& key : kKeys)
    if (key.name && name == key.name) return key.entry();
  if (name.size() == 6 && name.compare(0, 5, "Ctrl-") == 0 && name[5] >= 'A' && name[5] <= 'Z')
    return CtrlLetter(name[5]);
  return std::nullopt;
}

const std::vector<std::string>& NamedKeys() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const PcKey& key : kKeys)
      if (key.name) all.push_back(key.name);
    return all;
  }();
  return names;
}

std::string NameOfKey(KeyEntry entry) {
  for (const PcKey& key : kKeys)
    if (key.name && key.entry() == entry) return key.name;
  for (char letter = 'A'; letter <= 'Z'; ++letter)
    if (CtrlLetter(letter) == entry) return std::string("Ctrl-") + letter;
  const auto character = char(entry.character);
  if (KeyForCharacter(character) == entry) return std::string(1, character);
  return "";
}

const std::string& KeyNamesHelp() {
  static const std::string help = [] {
    // The function keys as one range, where the first of them stands.
    std::string names, first_function_key, last_function_key;
    size_t function_keys_at = 0;
    for (const std::string& name : NamedKeys()) {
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
