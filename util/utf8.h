// Characters of UTF-8 text, one at a time.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace util {

struct Utf8Character {
  std::optional<char32_t> code_point;  // none: the byte there starts no valid UTF-8 sequence
  std::size_t bytes;                   // its length; 1 where there is none
};

// The character that starts at `text[at]`, which must be inside `text`. Overlong forms,
// surrogates and code points past U+10FFFF are no valid UTF-8.
Utf8Character Utf8CharacterAt(std::string_view text, std::size_t at);

}  // namespace util
