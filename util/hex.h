// Numbers in hexadecimal, as every message and escape of the project writes them.
#pragma once

#include <cstdint>
#include <string>

namespace util {

enum class HexLetters { kUpper, kLower };

// `value` in hex, at least `digits` long with zeros in front, never cut: Hex(0x3DA, 4) is
// "03DA", Hex(0x10FFFF, 4) "10FFFF".
std::string Hex(uint32_t value, int digits, HexLetters letters = HexLetters::kUpper);

}  // namespace util
