#include "util/hex.h"

namespace util {

std::string Hex(uint32_t value, int digits, HexLetters letters) {
  const char* const kDigits =
      letters == HexLetters::kUpper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string text;
  for (; digits > 0 || value != 0; --digits, value >>= 4) text.insert(0, 1, kDigits[value & 15]);
  return text;
}

}  // namespace util
