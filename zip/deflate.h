// Deflating an entry of an archive, where this build can.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zip {

// The raw deflate stream of `bytes` at the highest level, as a ZIP entry holds it; nothing in
// a build without a deflater (the web page's), whose archives store every entry.
std::optional<std::vector<uint8_t>> Deflated(std::span<const uint8_t> bytes);

}  // namespace zip
